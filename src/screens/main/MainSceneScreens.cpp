#include "screens/main/MainSceneScreens.h"

#include "screens/main/GamePanel.h"
#include "screens/main/MainPanel.h"
#include "screens/main/MainSceneUIManager.h"

namespace Quillo::Screens {

void BuildMainSceneScreens(ScreenBuild& build) {
  // The heads-up panel first, so that everything else draws over it.
  MainPanel& main = MainPanel::Build(build.canvasRoot, build.main);
  FakeMainPanel& fake = FakeMainPanel::Build(build.canvasRoot);
  fake.mainPanel = &main;
  GamePanel& game = GamePanel::Build(build.canvasRoot, build.main);
  build.panels.push_back(&main);
  build.panels.push_back(&fake);
  build.panels.push_back(&game);
}

} // namespace Quillo::Screens
