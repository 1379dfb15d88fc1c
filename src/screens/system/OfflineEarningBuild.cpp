// The offline earnings popup's layout (a card that slides up from below: title, the counting amount, collect
// and the triple button with its "x3" badge) and the one-time notification question.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/system/OfflineEarningPopup.h"
#include "screens/system/SystemBuilders.h"
#include "screens/system/SystemWidgets.h"
#include "ui/PushButton.h"
#include "ui/UICurrencyUpdater.h"

namespace Quillo::Screens {

using namespace SystemUI;
using Engine::GameObject;

namespace {
std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}
} // namespace

OfflineEarningPopup& BuildOfflineEarningPopups(ScreenBuild& build) {
  Engine::Scene& scene = build.scene;
  GameObject& root = Backdrop(scene, "OfflineEarningPopup", build.canvasRoot);
  auto& popup = root.AddComponent<OfflineEarningPopup>();
  GameObject& card = Card(scene, "OfflineEarningCard", root.transform(), {0, 0}, {940, 900});
  Engine::Transform& c = card.transform();
  Label(Place(scene, "OfflineEarningTitle", c, {0.5f, 1}, {0, -130}, {820, 120}),
        Term("offline_earnings", "OFFLINE EARNINGS"), 72);
  Label(Place(scene, "OfflineEarningSubtitle", c, {0.5f, 1}, {0, -240}, {820, 90}),
        Term("offline_earnings_away", "Your golfers kept playing while you were away"), 40)
      .SetBold(false);
  GameObject& amount = Place(scene, "OfflineEarningAmountText", c, {0.5f, 0.5f}, {0, 60}, {800, 160});
  auto& amountText = Label(amount, "0", 120, Gold);
  amountText.SetEffect(Engine::UI::Text::Effect::Outline, Ink, {4, -4});
  auto& counter = amount.AddComponent<UI::UICurrencyUpdater>();
  counter.SetField(&amountText);
  popup.m_coinGainText = &counter;

  popup.m_collectCoinsButton =
      &Button(scene, "OfflineEarningCollectButton", c, {0.5f, 0}, {-210, 170}, Term("collect", "COLLECT"), {380, 150});
  // Three times the coins for a rewarded video: the video sign and "x3", as on the end-of-game card.
  UI::PushButton& triple = Button(scene, "OfflineEarningTripleButton", c, {0.5f, 0}, {210, 170},
                                  Term("endgame_triple", "x3"), {380, 150}, 64);
  auto& video = Place(scene, "OfflineEarningTripleVideo", triple.transform(), {0, 0.5f}, {88, 4}, {100, 76})
                    .AddComponent<Engine::UI::Image>();
  video.SetSprite("art/ui/endgame/video_icon");
  video.SetPreserveAspect(true);
  video.raycastTarget = false;
  popup.m_collectCoinsRewardButton = &triple;
  GameObject& badge = Place(scene, "OfflineEarningMultiplierText", c, {0.5f, 0.5f}, {300, 60}, {200, 140});
  popup.m_multiplierNumberText = &Label(badge, "x3", 90, Leaf);
  popup.m_multiplierNumberText->SetEffect(Engine::UI::Text::Effect::Outline, Cream, {4, -4});
  badge.SetActive(false);
  popup.m_panel = &c;
  popup.Setup(build.main);
  build.popups.push_back(&popup);

  // The question asked once after the first offline earnings.
  GameObject& askRoot = Backdrop(scene, "OfflineEarningNotificationPopup", build.canvasRoot);
  auto& ask = askRoot.AddComponent<OfflineEarningNotificationPopup>();
  ask.main = &build.main;
  GameObject& askCard = Card(scene, "OfflineEarningNotificationCard", askRoot.transform(), {0, 0}, {900, 700});
  Label(Place(scene, "OfflineEarningNotificationText", askCard.transform(), {0.5f, 0.5f}, {0, 110}, {760, 300}),
        Term("notification_question", "Tell me when coins are waiting for me?"), 56);
  UI::PushButton& yes = Button(scene, "OfflineEarningNotificationAccept", askCard.transform(), {0.5f, 0}, {-200, 150},
                               Term("yes", "YES"), {340, 144});
  UI::PushButton& no = Button(scene, "OfflineEarningNotificationDecline", askCard.transform(), {0.5f, 0}, {200, 150},
                              Term("no", "NO"), {340, 144});
  ask.SetButtons(&yes, &no);
  ask.SetCloseButton(&no);
  build.popups.push_back(&ask);
  return popup;
}

} // namespace Quillo::Screens
