// The rating popup's two steps and its stars, the leave-game confirmation, and the watcher that counts game
// starts for the rating prompt and asks when it is due, back at the tee with nothing else open.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "screens/system/RatingPopup.h"
#include "screens/system/SystemBuilders.h"
#include "screens/system/SystemScreens.h"
#include "screens/system/SystemWidgets.h"
#include "ui/PushButton.h"
#include "ui/UIManager.h"

namespace Quillo::Screens {

using namespace SystemUI;
using Engine::GameObject;

namespace {
std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}

// Counts every drive for the rating prompt and opens the popup when the prompt is due.
class RatingWatcher final : public Engine::Component {
public:
  IMainScene* main = nullptr;
  RatingPopup* popup = nullptr;
  void Start() override {
    if (GameManager* gm = main ? main->gameManager() : nullptr) {
      m_game = Engine::Ref<GameManager>(gm);
      m_handle = gm->onStartGame.Subscribe([] { RatingPrompt::RecordGameStart(); });
    }
  }
  void OnDestroy() override {
    // The game manager may have gone first when the scene closes.
    if (GameManager* gm = m_game.Get(); gm && m_handle) gm->onStartGame.Unsubscribe(m_handle);
  }
  void Update() override {
    if (!main || !popup || ++m_frames < 30) return;
    m_frames = 0;
    UI::AUIManager& ui = main->ui();
    GameManager* gm = main->gameManager();
    const bool atTee = !gm || (!gm->playing() && gm->gameState() == GameManager::GameState::None);
    if (atTee && !ui.activePopup() && ui.currentPanel() == ui.rootPanel() && !popup->gameObject().activeSelf() &&
        RatingPrompt::ShouldPrompt())
      main->OpenPopupNamed(ScreenNames::RatingPopup);
  }

private:
  Engine::Ref<GameManager> m_game;
  Engine::EventHandle m_handle = 0;
  int m_frames = 0;
};
} // namespace

RatingPopup& BuildRatingAndLeavePopups(ScreenBuild& build) {
  Engine::Scene& scene = build.scene;
  GameObject& root = Backdrop(scene, "RatingPopup", build.canvasRoot);
  auto& popup = root.AddComponent<RatingPopup>();
  GameObject& card = Card(scene, "RatingCard", root.transform(), {0, 0}, {900, 820});
  Engine::Transform& c = card.transform();

  GameObject& stars = Place(scene, "RatingStars", c, {0.5f, 1}, {0, -150}, {700, 130});
  for (int i = 0; i < 5; ++i) {
    GameObject& star = Place(scene, "RatingStar" + std::to_string(i), stars.transform(), {0.5f, 0.5f},
                             {-240 + 120.0f * static_cast<float>(i), 0}, {110, 110});
    auto& image = star.AddComponent<Engine::UI::Image>();
    image.SetSprite("art/fx/sparkle");
    image.SetColor(Gold);
    image.raycastTarget = false;
  }
  popup.m_topLayout = &stars;

  GameObject& like = Place(scene, "RatingLikeStep", c, {0.5f, 0.5f}, {0, -60}, {900, 600});
  Label(Place(scene, "RatingLikeText", like.transform(), {0.5f, 0.5f}, {0, 90}, {760, 200}),
        Term("rate_like", "Do you like Quillo Golf?"), 60);
  popup.m_yesLikeButton =
      &Button(scene, "RatingLikeYesButton", like.transform(), {0.5f, 0}, {-200, 130}, "YES", {340, 144});
  popup.m_noLikeButton =
      &Button(scene, "RatingLikeNoButton", like.transform(), {0.5f, 0}, {200, 130}, "NO", {340, 144});
  popup.m_likeLayout = &like;

  GameObject& rate = Place(scene, "RatingRateStep", c, {0.5f, 0.5f}, {0, -60}, {900, 600});
  Label(Place(scene, "RatingRateText", rate.transform(), {0.5f, 0.5f}, {0, 90}, {760, 200}),
        Term("rate_ask", "Would you rate it in the store? It helps us a lot!"), 52);
  popup.m_yesRateButton =
      &Button(scene, "RatingRateYesButton", rate.transform(), {0.5f, 0}, {-200, 130}, "YES", {340, 144});
  popup.m_noRateButton =
      &Button(scene, "RatingRateNoButton", rate.transform(), {0.5f, 0}, {200, 130}, "NO", {340, 144});
  popup.m_rateLayout = &rate;
  rate.SetActive(false);
  popup.Setup(build.main);
  build.popups.push_back(&popup);

  GameObject& leaveRoot = Backdrop(scene, "LeaveGamePopup", build.canvasRoot);
  auto& leave = leaveRoot.AddComponent<LeaveGamePopup>();
  leave.main = &build.main;
  GameObject& leaveCard = Card(scene, "LeaveGameCard", leaveRoot.transform(), {0, 0}, {900, 640});
  Label(Place(scene, "LeaveGameText", leaveCard.transform(), {0.5f, 0.5f}, {0, 90}, {760, 240}),
        Term("leave_game", "Leave Quillo Golf?"), 64);
  UI::PushButton& accept = Button(scene, "LeaveGameAcceptButton", leaveCard.transform(), {0.5f, 0}, {-200, 140},
                                  Term("yes", "YES"), {340, 144});
  UI::PushButton& decline = Button(scene, "LeaveGameDeclineButton", leaveCard.transform(), {0.5f, 0}, {200, 140},
                                   Term("no", "NO"), {340, 144});
  leave.SetButtons(&accept, &decline);
  leave.SetCloseButton(&CloseButton(scene, "LeaveGameCloseButton", leaveCard.transform()));
  decline.onClick.Subscribe([&leave] { leave.Close(); });
  build.popups.push_back(&leave);

  auto& watcher = build.canvasRoot.gameObject().AddComponent<RatingWatcher>();
  watcher.main = &build.main;
  watcher.popup = &popup;
  return popup;
}

} // namespace Quillo::Screens
