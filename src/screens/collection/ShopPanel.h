#pragma once
// The shop: diamonds for coins. One card per coin pack the game sells; a pack pays its diamond price once and
// adds its coins to the selected world's wallet (coins are kept per world). The panel fades in when shown and
// fades out before going back.
#include "data/GameAssetsRecords.h"
#include "engine/core/Event.h"
#include "ui/UIPanel.h"

#include <string>

namespace Engine {
class Scene;
class Transform;
class GameObject;
} // namespace Engine
namespace Engine::UI {
class CanvasGroup;
class Text;
} // namespace Engine::UI
namespace Quillo::UI {
class PushButton;
}
namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI {

// One pack's card: its name, its diamond price and its coins; the buy button raises onBuyProduct.
class ShopCardHC final : public Engine::Component {
public:
  // Raised by every card's buy button, with the card's pack.
  static Engine::Event<ShopItemAsset::Id>& onBuyProduct();

  void Setup(const ShopItemAsset& item, ShopItemAsset::Id id, Quillo::UI::PushButton& buy, Engine::UI::Text* name,
             Engine::UI::Text* price, Engine::UI::Text* amount);
  ShopItemAsset::Id m_productID = ShopItemAsset::Id::ChestOfGold;
  Quillo::UI::PushButton* m_buyButton = nullptr;
};

class ShopPanel final : public Quillo::UI::AUIPanel {
public:
  static ShopPanel& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);

  void UpdateCurrencies();
  // Back fades the panel out first; the history goes back when the fade ends.
  void OnBackButtonPressed() override;
  void BuyProduct(ShopItemAsset::Id id);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  std::string coinText() const;
  std::string diamondText() const;
  float alpha() const;
  bool leaving() const { return m_leaving; }

private:
  void WriteTexts();
  void PlayCoins();

  Quillo::Screens::IMainScene* m_main = nullptr;
  Engine::UI::CanvasGroup* m_canvasGroup = nullptr;
  Engine::UI::Text *m_diamondText = nullptr, *m_coinText = nullptr;
  Engine::GameObject* m_coinParticles = nullptr;
  Engine::EventHandle m_buyHandle = 0;
  bool m_leaving = false;
};

} // namespace Quillo::Scene::MainScene::UI
