#pragma once
// The club house: the collection screen. Three tabs list the golfers, the balls and the worlds as cards in
// scrolling grids, built once at scene start. The player previews any card (a locked one shows what it would
// be and how to get it), selects an unlocked golfer or ball, buys a ball with diamonds (the shop opens when
// they are short), takes a random golfer for a rewarded video, or travels to another unlocked world.
//
// The selection the save names is checked against the catalogue when the cards are built: a golfer, ball or
// world the catalogue no longer has falls back to the starting golfer, the plain ball or the first world the
// player has (logged), so the screen never previews a missing item.
#include "screens/collection/ShopCards.h"
#include "ui/UIPanel.h"

#include <vector>

namespace Engine {
class Scene;
}
namespace Engine::UI {
class Image;
class Text;
class ScrollRect;
class RectTransform;
class GridLayoutGroup;
} // namespace Engine::UI
namespace Quillo::Screens {
class IMainScene;
}

namespace Quillo::Scene::MainScene::UI {

// Where a grid's content goes (its anchored Y) to bring `card` to the middle of the view, clamped to the
// grid's ends.
float ScrollTarget(const Engine::UI::ScrollRect& scroll, const Engine::UI::RectTransform& card);

class ClubHousePanel final : public Quillo::UI::AUIPanel {
public:
  enum class Tab { Characters, Balls, Worlds };

  // Builds the panel's layout (no cards yet) under `parent`.
  static ClubHousePanel& Build(Engine::Scene& scene, Engine::Transform& parent, Quillo::Screens::IMainScene& main);

  // Once at scene start: checks the saved selection and builds every card while the panel is hidden.
  void Init();
  // A golfer of the normal list was unlocked by a goal.
  void OnCharacterUnlocked(int characterId);
  // The selected world changed (travel): the world cards follow.
  void OnWorldUpdate();
  // The random-golfer offer: a rewarded video, then a golfer nobody has yet.
  void GetRandomeChar();
  void UpdateCoins();
  void UpdateDiamonds();

  void OpenTab(Tab tab);
  void OnCharacterSelect(int id, AShopCard::Type type, bool force);
  void OnBallSelect(int id);
  void BuyBall();
  void OnWorldSelect(int id);
  void Travel();

  void OnEnable() override;
  void Update() override;

  // --- what the screen shows (tests and tools) -------------------------------------------------------------
  Tab currentTab() const { return m_currentPanel; }
  AShopCard* CharacterCard(AShopCard::Type type, int id) const;
  AShopCard* BallCard(int id) const;
  AShopCard* WorldCard(int id) const;
  int cardCount() const;
  int previewedCharacter() const { return m_characterSelectedCardId; }
  AShopCard::Type previewedCharacterType() const { return m_lastCharacterType; }
  int previewedBall() const { return m_ballSelectedCard; }
  int previewedWorld() const { return m_worldSelectedCard; }
  std::string missionText() const;
  bool missionShown() const;
  bool buyShown() const;
  std::string buyText() const;
  bool travelShown() const;
  bool randomCharShown() const;
  std::string characterCounter() const;
  float characterFill() const;
  std::string worldCounter() const;
  float worldFill() const;
  std::string coinText() const;
  std::string diamondText() const;
  const CollectionWidgets::Picture& preview() const { return m_preview; }
  const CollectionWidgets::Picture& worldPreview() const { return m_worldPreview; }

private:
  struct Parts;
  void BuildLayout(Engine::Scene& scene, Quillo::Screens::IMainScene& main);
  void KeepSelectionInCatalogue();
  template <typename Card> Card& MakeCard(Engine::Transform& content, const std::string& name);
  void ShowTabContent(Tab tab);
  std::string CharacterMission();
  void ShowPreview(int kind, int id, AShopCard::Type type);
  void ShowMission(const std::string& text, Engine::Color color);
  // The previewed golfer's or world's name under the preview, where no mission line is shown.
  void ShowItemName();
  void ScrollTo(Engine::UI::ScrollRect* scroll, AShopCard* card);
  AShopCard* CharacterCardOrNull(AShopCard::Type type, int id) const;

  Quillo::Screens::IMainScene* m_main = nullptr;
  Engine::Scene* m_scene = nullptr;
  std::vector<SkinShopCardCharacter*> m_characterCards; // by golfer id; null for disabled golfers
  std::vector<SkinShopCardCharacter*> m_premiumCharacterCards;
  SkinShopCardCharacter* m_instagramCharacterCard = nullptr;
  std::vector<SkinShopCardBall*> m_ballCards;
  std::vector<SkinShopCardWorld*> m_worldCards;
  Engine::GameObject* m_soonCard = nullptr;
  Tab m_currentPanel = Tab::Characters;
  int m_characterSelectedCardId = 0;
  AShopCard::Type m_lastCharacterType = AShopCard::Type::Normal;
  int m_ballSelectedCard = 0;
  int m_worldSelectedCard = 0;
  bool m_initialised = false;
  bool m_travelRequested = false;
  bool m_videoPending = false;
  int m_openTabInFrames = -1; // the character tab opens one frame after showing
  Engine::EventHandle m_worldHandle = 0;

  // Scene objects (set by BuildLayout).
  Engine::UI::Text *m_coinCountText = nullptr, *m_diamondCountText = nullptr, *m_missionText = nullptr;
  Engine::UI::Text* m_itemNameText = nullptr;
  Engine::UI::Text *m_characterProgressionText = nullptr, *m_worldProgressionText = nullptr;
  Engine::UI::Image *m_characterProgressionFillBar = nullptr, *m_worldProgressionFillBar = nullptr;
  Engine::GameObject *m_characterPanel = nullptr, *m_ballPanel = nullptr, *m_worldPanel = nullptr;
  Engine::UI::ScrollRect *m_characterScrollRect = nullptr, *m_ballScrollRect = nullptr, *m_worldScrollRect = nullptr;
  Engine::GameObject* m_shopButtonsOutline = nullptr;
  Quillo::UI::PushButton *m_shopButton = nullptr, *m_buyButton = nullptr, *m_travelButton = nullptr;
  Quillo::UI::PushButton *m_characterShopButton = nullptr, *m_ballShopButton = nullptr, *m_worldShopButton = nullptr;
  Engine::GameObject* RondomCharButton = nullptr;
  Engine::GameObject* m_teeImage = nullptr;
  Engine::GameObject* m_previewArea = nullptr;
  CollectionWidgets::Picture m_preview;      // the golfer or ball being previewed
  CollectionWidgets::Picture m_worldPreview; // the world behind it, or the world being previewed
};

} // namespace Quillo::Scene::MainScene::UI
