#include "screens/system/QuietPopups.h"

#include "data/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "screens/MainSceneOps.h"
#include "screens/system/SystemBuilders.h"
#include "screens/system/SystemWidgets.h"
#include "sdk/QP_QuietObject.h"
#include "ui/PushButton.h"
#include "ui/UIManager.h"

namespace Quillo::Screens {

using namespace SystemUI;
using Engine::GameObject;

namespace {
std::string Term(const std::string& key, const std::string& fallback) {
  return Engine::Localization::Shared().TryGetTerm(key).value_or(fallback);
}
// The bubble's opening: the card grows from nothing with a little overshoot.
void BubbleOpen(Engine::Transform& card) {
  card.SetLocalScale({0, 0, 1});
  Engine::Tweening::Tween::Scale(card, 1.0f, 0.35f).SetEase(Engine::Tweening::Ease::OutBack).SetUpdate(true);
}
} // namespace

void ForceUpdatePopup::Setup() {
  if (m_storeButton) m_storeButton->onClick.Subscribe([] { Orvane::QP_QuietObject::OpenStore(); });
}

void ForceUpdatePopup::OnEnable() {
  AUIPopup::OnEnable();
  if (transform().childCount() > 0) BubbleOpen(*transform().GetChild(0));
}

void ConnectivityPopup::OnEnable() {
  AUIPopup::OnEnable();
  if (transform().childCount() > 0) BubbleOpen(*transform().GetChild(0));
}

void QuietPopupsWatcher::Update() {
  Orvane::QP_QuietObject* quiet = Orvane::QP_QuietObject::instance();
  if (!manager && main) manager = &main->ui();
  if (!manager || !quiet) return;
  // The update request wins over everything, the missing connection over every other popup.
  if (updatePopup && quiet->updatePopupOpen()) {
    if (!updatePopup->gameObject().activeSelf()) {
      updatePopup->transform().SetAsLastSibling();
      manager->OpenPopup(*updatePopup);
    }
    return;
  }
  if (!internetPopup) return;
  const bool wanted = quiet->internetPopupOpen(), shown = internetPopup->gameObject().activeSelf();
  if (wanted && !shown) {
    internetPopup->transform().SetAsLastSibling();
    manager->OpenPopup(*internetPopup);
  } else if (!wanted && shown) {
    manager->CloseActivePopup(true);
    if (internetPopup->gameObject().activeSelf()) internetPopup->Close();
  }
}

void BuildQuietPopups(ScreenBuild& build) {
  Engine::Scene& scene = build.scene;
  GameObject& updateRoot = Backdrop(scene, "ForceUpdatePopup", build.canvasRoot, 0.85f);
  auto& update = updateRoot.AddComponent<ForceUpdatePopup>();
  GameObject& updateCard = Card(scene, "ForceUpdateCard", updateRoot.transform(), {0, 0}, {900, 760});
  Label(Place(scene, "ForceUpdateTitle", updateCard.transform(), {0.5f, 1}, {0, -130}, {780, 120}),
        Term("update_title", "UPDATE NEEDED"), 68);
  Label(Place(scene, "ForceUpdateMessage", updateCard.transform(), {0.5f, 0.5f}, {0, 40}, {760, 260}),
        Term("update_text", "A new version of Quillo Golf is out. Update the game to keep playing."), 46)
      .SetBold(false);
  update.m_storeButton = &Button(scene, "ForceUpdateStoreButton", updateCard.transform(), {0.5f, 0}, {0, 150},
                                 Term("update_button", "UPDATE"), {460, 150});
  update.Setup();
  build.popups.push_back(&update);

  GameObject& netRoot = Backdrop(scene, "ConnectivityPopup", build.canvasRoot, 0.85f);
  auto& net = netRoot.AddComponent<ConnectivityPopup>();
  GameObject& netCard = Card(scene, "ConnectivityCard", netRoot.transform(), {0, 0}, {900, 640});
  Label(Place(scene, "ConnectivityTitle", netCard.transform(), {0.5f, 1}, {0, -130}, {780, 120}),
        Term("no_connection_title", "NO CONNECTION"), 68);
  Label(Place(scene, "ConnectivityMessage", netCard.transform(), {0.5f, 0.5f}, {0, -30}, {760, 300}),
        Term("no_connection_text", "Quillo Golf needs the internet. Check your connection; the game goes on by "
                                   "itself once it is back."),
        46)
      .SetBold(false);
  build.popups.push_back(&net);

  auto& watcher = build.canvasRoot.gameObject().AddComponent<QuietPopupsWatcher>();
  watcher.main = &build.main;
  watcher.updatePopup = &update;
  watcher.internetPopup = &net;
  // The running version, for an update check that waited for it.
  if (auto* quiet = Orvane::QP_QuietObject::FindOrCreate())
    quiet->SetApplicationVersion(build.main.config().application.version);
}

} // namespace Quillo::Screens
