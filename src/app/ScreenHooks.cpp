#include "app/ScreenHooks.h"

#include "app/ApplicationManager.h"
#include "app/MainSceneManager.h"
#include "app/ShellHooks.h"
#include "data/GameDatas.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/runtime/Application.h"
#include "feedback/UISounds.h"
#include "ui/PushButton.h"
#include "ui/ScreenOverlays.h"
#include "ui/UIDump.h"

namespace Quillo {

namespace {
// The overlays outlive scene loads, so the first call builds them in whatever scene is active then.
void EnsureOverlays(Engine::Application& app, float splashSeconds) {
  if (!UI::LoadingScreen::singleton()) UI::LoadingScreen::Create(app.scenes().activeScene(), splashSeconds);
  if (!UI::BlackScreen::singleton()) UI::BlackScreen::Create(app.scenes().activeScene());
}
} // namespace

void InstallScreenHooks(Engine::Application& app) {
  ShellHooks::Hooks& hooks = ShellHooks::Current();
  Engine::Application* application = &app;
  hooks.showSplash = [application](float minimumSeconds) {
    EnsureOverlays(*application, minimumSeconds);
    UI::LoadingScreen::ShowSplashScreen();
    UI::LoadingScreen::HideSplashScreen(); // it stays up for its minimum time, then fades
  };
  auto defaultShow = hooks.showLoadingScreen;
  hooks.showLoadingScreen = [application, defaultShow](const std::string& text) {
    if (defaultShow) defaultShow(text); // the shell still remembers it for its own checks
    EnsureOverlays(*application, 0);
    UI::LoadingScreen::Show(text);
  };
  auto defaultHide = hooks.hideLoadingScreen;
  hooks.hideLoadingScreen = [defaultHide] {
    if (defaultHide) defaultHide();
    UI::LoadingScreen::Hide();
  };
  hooks.buildUIDump = [](Engine::Application& a) {
    nlohmann::json dump = UI::BuildUIDump(a);
    // In the main scene: the balances the screens show, exactly (the texts use the short number format).
    if (auto* main = dynamic_cast<Scene::MainSceneManager*>(ApplicationManager::currentSceneManager())) {
      GameDatas& d = main->datas();
      dump["balances"] = {{"world", d.selectedWorldId()},
                          {"coins", d.coins()},
                          {"diamonds", d.diamonds()},
                          {"strength", d.GetUpgradeLevel(0)},
                          {"speed", d.GetUpgradeLevel(1)},
                          {"bounce", d.GetUpgradeLevel(2)},
                          {"jackpotProgression", d.jackpotProgression()},
                          {"gamesOver", main->gamesOver()}};
    }
    return dump;
  };
  hooks.findVisibleControl = [](Engine::Application& a, const std::string& name) {
    return UI::FindVisibleControl(a, name);
  };
  hooks.keyPressed = [](Engine::Application& a, const std::string& key) {
    static const std::pair<const char*, Engine::NavKey> keys[] = {{"tab", Engine::NavKey::Next},
                                                                  {"left", Engine::NavKey::Left},
                                                                  {"right", Engine::NavKey::Right},
                                                                  {"up", Engine::NavKey::Up},
                                                                  {"down", Engine::NavKey::Down}};
    for (const auto& [name, nav] : keys) {
      if (key == name) {
        a.input().QueueNav(nav);
        return true;
      }
    }
    return false; // escape, space and enter go through the back key and the primary tap
  };
  UI::PushButton::clickSound() = [] { Feedback::UISounds::PlayClickSound(); };
}

} // namespace Quillo
