#pragma once
// Loads the player's data when the game starts (settings first, then the save file, written back at once) and
// saves whatever changed when the game stops. It lives on the boot scene's manager object and survives scene
// changes, so the data stays loaded for the whole run. The application manager takes this over once it exists.
#include "data/GameDatas.h"
#include "engine/core/Component.h"

#include <memory>

namespace Quillo {

class PlayerDataLoader final : public Engine::Component {
public:
  void Awake() override;
  void OnDestroy() override;

  // The running game's player data; null before the boot scene has started.
  static GameDatas* datas();

private:
  std::unique_ptr<GameDatas> m_datas;
};

} // namespace Quillo
