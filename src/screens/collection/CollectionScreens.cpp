#include "screens/collection/CollectionScreens.h"

#include "screens/collection/CharacterUnlockPopup.h"
#include "screens/collection/ClubHousePanel.h"
#include "screens/collection/OrbitScreens.h"
#include "screens/collection/RewardScreens.h"
#include "screens/collection/ShopPanel.h"

namespace Quillo::Screens {

void BuildCollectionScreens(ScreenBuild& build) {
  namespace Screens = Quillo::Scene::MainScene::UI;
  Engine::Scene& scene = build.scene;
  Engine::Transform& root = build.canvasRoot;
  build.panels.push_back(&Screens::ClubHousePanel::Build(scene, root, build.main));
  build.panels.push_back(&Screens::OrbitPanel::Build(scene, root, build.main));
  build.panels.push_back(&Screens::ChristmasPanel::Build(scene, root, build.main));
  // The shop comes after the club house so it draws above it when the club house sends the player there.
  build.panels.push_back(&Screens::ShopPanel::Build(scene, root, build.main));
  build.popups.push_back(&Screens::NewWorldPopup::Build(scene, root, build.main));
  build.popups.push_back(&Screens::CharacterUnlockPopup::Build(scene, root, build.main));
  build.popups.push_back(&Screens::DailyGiftPopup::Build(scene, root, build.main));
  build.popups.push_back(&Screens::GoldenBallPopup::Build(scene, root, build.main));
}

} // namespace Quillo::Screens
