#pragma once
// Where code that predates the application manager finds the player's data: the application manager owns
// and loads it now (ApplicationManager::datas()); this forwards to it.
#include "data/GameDatas.h"

namespace Quillo {

class PlayerDataLoader final {
public:
  // The running game's player data; null before the init scene has started.
  static GameDatas* datas();
};

} // namespace Quillo
