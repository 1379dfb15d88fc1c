#include "screens/collection/ShopPanel.h"

#include "data/GameAssets.h"
#include "data/GameDatas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "feedback/UISounds.h"
#include "screens/MainSceneOps.h"
#include "screens/collection/CollectionWidgets.h"
#include "sdk/OVCulture.h"
#include "ui/MathHelper.h"
#include "ui/PushButton.h"

namespace Quillo::Scene::MainScene::UI {

using CollectionWidgets::Label;
using CollectionWidgets::Place;
using CollectionWidgets::Stretch;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Tweening::Tween;
using Quillo::Helpers::MathHelper;

namespace {
constexpr float FadeTime = 0.2f;
}

Engine::Event<ShopItemAsset::Id>& ShopCardHC::onBuyProduct() {
  static Engine::Event<ShopItemAsset::Id> event;
  return event;
}

void ShopCardHC::Setup(const ShopItemAsset& item, ShopItemAsset::Id id, Quillo::UI::PushButton& buy,
                       Engine::UI::Text* name, Engine::UI::Text* price, Engine::UI::Text* amount) {
  m_productID = id;
  m_buyButton = &buy;
  const Orvane::OVCulture& culture = Orvane::OVCulture::Current();
  if (name) name->SetText(CollectionWidgets::Term(item.name));
  if (price) price->SetText(MathHelper::FormatNumber(item.hardCurrencyPrice, 0, culture));
  if (amount) amount->SetText(MathHelper::FormatNumber(item.softCurrencyAmount, 0, culture));
  buy.onClick.Subscribe([this] { onBuyProduct().Raise(m_productID); });
}

ShopPanel& ShopPanel::Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main) {
  GameObject& go = Stretch(scene, Quillo::Screens::ScreenNames::ShopPanel, parent);
  go.AddComponent<Engine::UI::Image>().SetColor({0.231f, 0.165f, 0.247f, 0.6f});
  auto& group = go.AddComponent<Engine::UI::CanvasGroup>();
  group.alpha = 0;
  auto& panel = go.AddComponent<ShopPanel>();
  panel.m_main = &main;
  panel.m_canvasGroup = &group;

  GameObject& card = Place(scene, "ShopCard", go.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1160});
  CollectionWidgets::Panel(card);
  Label(Place(scene, "ShopTitle", card.transform(), {0.5f, 1}, {0, -120}, {800, 120}),
        CollectionWidgets::Term("shop_title"), 80);
  panel.SetBackButton(&CollectionWidgets::CloseButton(scene, "ShopBackButton", card.transform(), {1, 1}, {-50, -50}));
  GameObject& coins = Place(scene, "ShopCoins", card.transform(), {0.5f, 1}, {-200, -260}, {360, 100});
  auto& coinIcon =
      Place(scene, "ShopCoinIcon", coins.transform(), {0, 0.5f}, {50, 0}, {88, 88}).AddComponent<Engine::UI::Image>();
  coinIcon.SetSprite("art/ui/coin");
  coinIcon.raycastTarget = false;
  panel.m_coinText = &Label(Place(scene, "ShopCoinText", coins.transform(), {0, 0.5f}, {220, 0}, {240, 90}), "0", 56);
  GameObject& gems = Place(scene, "ShopDiamonds", card.transform(), {0.5f, 1}, {200, -260}, {360, 100});
  auto& gemIcon =
      Place(scene, "ShopDiamondIcon", gems.transform(), {0, 0.5f}, {50, 0}, {88, 88}).AddComponent<Engine::UI::Image>();
  gemIcon.SetSprite("art/ui/diamond");
  gemIcon.raycastTarget = false;
  panel.m_diamondText =
      &Label(Place(scene, "ShopDiamondText", gems.transform(), {0, 0.5f}, {220, 0}, {240, 90}), "0", 56);

  // The game sells one pack, the chest of gold (the catalogue's first); other packs are not offered.
  const auto& items = main.assets().shopItems;
  if (!items.empty()) {
    const ShopItemAsset& item = items.front();
    GameObject& pack = Place(scene, "ShopPackChestOfGold", card.transform(), {0.5f, 0.5f}, {0, -110}, {760, 700});
    CollectionWidgets::Panel(pack).SetColor({1.0f, 0.88f, 0.62f, 1});
    auto* name = &Label(Place(scene, "ShopPackName", pack.transform(), {0.5f, 1}, {0, -90}, {680, 100}), "", 60);
    GameObject& chest = Place(scene, "ShopPackPicture", pack.transform(), {0.5f, 0.5f}, {0, 60}, {240, 240});
    auto& chestImage = chest.AddComponent<Engine::UI::Image>();
    chestImage.SetSprite("art/ui/coin");
    chestImage.SetPreserveAspect(true);
    chestImage.raycastTarget = false;
    auto* amount = &Label(Place(scene, "ShopPackAmount", pack.transform(), {0.5f, 0}, {0, 230}, {600, 90}), "", 64);
    auto& buy =
        CollectionWidgets::Button(scene, "ShopBuyButton0", pack.transform(), {0.5f, 0}, {0, 100}, "", {420, 144});
    GameObject& buyIcon = Place(scene, "ShopBuyIcon", buy.transform(), {1, 0.5f}, {-60, 4}, {72, 72});
    auto& gem = buyIcon.AddComponent<Engine::UI::Image>();
    gem.SetSprite("art/ui/diamond");
    gem.SetPreserveAspect(true);
    gem.raycastTarget = false;
    auto& cardComponent = pack.AddComponent<ShopCardHC>();
    cardComponent.Setup(item, ShopItemAsset::Id::ChestOfGold, buy, name, buy.label(), amount);
  }
  panel.m_coinParticles = &Place(scene, "ShopCoinParticles", card.transform(), {0.5f, 0.5f}, {0, -50}, {260, 260});
  auto& burst = panel.m_coinParticles->AddComponent<Engine::UI::Image>();
  burst.SetSprite("art/fx/sparkle");
  burst.SetColor(CollectionWidgets::Gold);
  burst.raycastTarget = false;
  panel.m_coinParticles->SetActive(false);
  return panel;
}

void ShopPanel::Start() {
  if (!m_buyHandle)
    m_buyHandle = ShopCardHC::onBuyProduct().Subscribe([this](ShopItemAsset::Id id) { BuyProduct(id); });
}

void ShopPanel::OnDestroy() {
  // A panel of an earlier scene must not answer the next scene's cards (it would charge twice).
  if (m_buyHandle) ShopCardHC::onBuyProduct().Unsubscribe(m_buyHandle);
  m_buyHandle = 0;
  AUIPanel::OnDestroy();
}

void ShopPanel::OnEnable() {
  if (!m_main) return;
  if (!m_buyHandle) Start();
  m_leaving = false;
  WriteTexts();
  Tween::KillByTarget(this);
  Tween::To(this, m_canvasGroup->alpha, 1.0f, FadeTime).SetUpdate(true);
}

void ShopPanel::WriteTexts() {
  GameDatas& datas = m_main->datas();
  m_diamondText->SetText(MathHelper::ConvertToEgineeringNotation(std::uint64_t(std::max(0, datas.diamonds()))));
  m_coinText->SetText(MathHelper::ConvertToEgineeringNotation(datas.coins()));
}

void ShopPanel::UpdateCurrencies() {
  m_main->UpdateCurrencies();
  WriteTexts();
}

void ShopPanel::OnBackButtonPressed() {
  if (m_leaving) return; // the fade is already on its way
  m_leaving = true;
  m_main->UpdateCurrencies();
  Tween::KillByTarget(this);
  Tween::To(this, m_canvasGroup->alpha, 0.0f, FadeTime).SetUpdate(true).OnComplete([this] {
    if (UIManager() && gameObject().activeInHierarchy()) AUIPanel::OnBackButtonPressed();
  });
}

void ShopPanel::BuyProduct(ShopItemAsset::Id id) {
  if (!gameObject().activeInHierarchy() || m_leaving) return;
  if (id != ShopItemAsset::Id::ChestOfGold) return;
  const auto& items = m_main->assets().shopItems;
  if (items.empty()) return;
  const ShopItemAsset& item = items.front();
  GameDatas& datas = m_main->datas();
  if (datas.diamonds() < item.hardCurrencyPrice || item.hardCurrencyPrice < 0 || item.softCurrencyAmount < 0) return;
  datas.SetDiamonds(datas.diamonds() - item.hardCurrencyPrice);
  datas.SetCoins(datas.coins() + std::uint64_t(item.softCurrencyAmount));
  datas.SaveDatas();
  WriteTexts();
  m_main->UpdateCurrencies();
  PlayCoins();
  Quillo::Feedback::UISounds::PlayCoinGainSound();
}

void ShopPanel::PlayCoins() {
  GameObject& burst = *m_coinParticles;
  burst.SetActive(true);
  burst.transform().SetLocalScale({0.2f, 0.2f, 1});
  Tween::Scale(burst.transform(), 1.4f, 0.35f)
      .SetEase(Engine::Tweening::Ease::OutBack)
      .SetUpdate(true)
      .OnComplete([&burst] { burst.SetActive(false); });
}

std::string ShopPanel::coinText() const { return m_coinText->text(); }
std::string ShopPanel::diamondText() const { return m_diamondText->text(); }
float ShopPanel::alpha() const { return m_canvasGroup->alpha; }

} // namespace Quillo::Scene::MainScene::UI
