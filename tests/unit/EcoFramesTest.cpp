// Eco frames on a first start's consent panel, in a headless run on the wall clock as a window runs: the screen
// settles within a quarter second, and from then on a frame is drawn only when its picture changes or the
// window asks for one. Nothing on the panel moves, so the idle game stops drawing altogether.
#include "PlatformTempFolder.h"

#include "app/EcoFrames.h"
#include "app/GameScenes.h"
#include "app/SceneManagers.h"
#include "app/ShellHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class EcoFrames : public ::testing::Test {
public:
  void SetUp() override {
    m_previousFolder = Engine::DataFolder::Path();
    Engine::DataFolder::Init(m_folder.path());
    m_prefs = std::make_unique<Engine::Preferences>(m_folder.File("prefs.json"));
    Engine::Preferences::SetShared(m_prefs.get());
    Engine::Clock::Fake(1750000000, /*frozen=*/true);
    Quillo::ShellHooks::Reset();
    Quillo::Scene::InitSceneManager::askConsent = true;

    Engine::ApplicationOptions options = Engine::Testing::HeadlessDriver::DefaultOptions();
    options.realTimeClock = true;
    options.ecoFrames = true;
    options.ecoFrameSeconds = 0.02; // short waits keep the test quick; the decisions are the same
    m_driver = std::make_unique<Engine::Testing::HeadlessDriver>(options);
    Engine::Application& app = m_driver->app();
    auto device = std::shared_ptr<Engine::Render::RenderDevice>(
        Engine::Render::RenderDevice::CreateOffscreen(540, 960, /*forceSoftware=*/true));
    m_render = static_cast<Engine::Render::RenderSystem*>(
        &app.AddSystem(std::make_unique<Engine::Render::RenderSystem>(app, device)));
    Quillo::InstallActivityProbes(app);
    Quillo::RegisterGameScenes(app.scenes());
    ASSERT_TRUE(m_driver->LoadScene("InitScene"));
  }
  void TearDown() override {
    m_driver.reset();
    Quillo::Scene::InitSceneManager::askConsent = false;
    Quillo::ShellHooks::Reset();
    Engine::Clock::SetSource(nullptr);
    Engine::Preferences::SetShared(nullptr);
    Engine::DataFolder::Init(m_previousFolder);
  }

  Engine::Application& app() { return m_driver->app(); }

  PlatformTest::TempFolder m_folder;
  std::string m_previousFolder;
  std::unique_ptr<Engine::Preferences> m_prefs;
  std::unique_ptr<Engine::Testing::HeadlessDriver> m_driver;
  Engine::Render::RenderSystem* m_render = nullptr;
};

TEST_F(EcoFrames, TheConsentPanelSettlesAndItsIdleFramesAreNotDrawnAgain) {
  // A second on the wall clock: the start-up's fades are over and the panel waits for the player.
  app().Run(60);
  ASSERT_EQ(app().scenes().activeScene().name(), "InitScene");
  ASSERT_NE(m_driver->Find("ConsentCanvas/GDPRPanel/GDPRPopupAccepted"), nullptr);
  EXPECT_EQ(app().WhatIsChanging(), "");
  EXPECT_GT(app().ecoFrameCount(), 20);

  const long long drawn = m_render->framesDrawn(), held = m_render->framesHeld(), eco = app().ecoFrameCount();
  app().Run(30);
  EXPECT_EQ(app().ecoFrameCount() - eco, 30) << "every frame of a still screen is an eco frame";
  EXPECT_EQ(m_render->framesDrawn(), drawn) << "a still screen is not drawn again";
  EXPECT_EQ(m_render->framesHeld() - held, 30);
}

// A still screen whose picture changes all the same, or whose window lost its picture, is drawn once more and
// then held again.
TEST_F(EcoFrames, AnIdleScreenIsDrawnAgainOnlyWhenItsPictureChangesOrTheWindowAsks) {
  struct Case {
    const char* what;
    std::function<void(EcoFrames&)> happen;
    long long drawnAfter; // frames drawn by the next two frames
  };
  const Case cases[] = {
      {"nothing", [](EcoFrames&) {}, 0},
      {"a text changed by the game's own clock",
       [](EcoFrames& t) {
         Engine::GameObject* text = t.m_driver->Find("ConsentCanvas/GDPRPanel/GDPRText");
         ASSERT_NE(text, nullptr);
         text->GetComponent<Engine::UI::Text>()->SetText("Tap Accept to play.");
       },
       1},
      {"the window uncovered", [](EcoFrames& t) { t.app().input().QueueRedraw(); }, 1},
  };
  app().Run(60);
  ASSERT_EQ(app().WhatIsChanging(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app().Run(2);
    const long long drawn = m_render->framesDrawn();
    c.happen(*this);
    app().Run(2);
    EXPECT_EQ(m_render->framesDrawn() - drawn, c.drawnAfter);
  }
}

} // namespace
