// Eco frames in a headless run on the wall clock as a window runs. On a first start's consent panel nothing
// moves: the screen settles within a quarter second, and from then on a frame is drawn only when its picture
// changes or the window asks for one. In the main scene the aim arrow swings until the player taps, which
// keeps every frame coming; the club house covers all of that, so its screen settles too, and the player's
// next key wakes the frames at once.
#include "PlatformTempFolder.h"

#include "app/ApplicationManager.h"
#include "app/EcoFrames.h"
#include "app/GameScenes.h"
#include "app/SceneManagers.h"
#include "app/ScreenHooks.h"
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

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace {

class EcoFrames : public ::testing::Test {
public:
  void Start(bool consent) {
    m_previousFolder = Engine::DataFolder::Path();
    Engine::DataFolder::Init(m_folder.path());
    m_prefs = std::make_unique<Engine::Preferences>(m_folder.File("prefs.json"));
    Engine::Preferences::SetShared(m_prefs.get());
    Engine::Clock::Fake(1750000000, /*frozen=*/true);
    Quillo::ShellHooks::Reset();
    Quillo::Scene::InitSceneManager::askConsent = consent;
    Quillo::ApplicationManager::greetOnStart = false; // no daily gift over the screens measured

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
    Quillo::InstallScreenHooks(app);
    Quillo::RegisterGameScenes(app.scenes());
    ASSERT_TRUE(m_driver->LoadScene("InitScene"));
    // The start-up's splash and fades, on the fixed clock (quicker).
    m_driver->Seconds(3);
  }
  void TearDown() override {
    if (m_driver) Stop();
  }
  void Stop() {
    m_driver.reset();
    Quillo::Scene::InitSceneManager::askConsent = false;
    Quillo::ApplicationManager::greetOnStart = true;
    Quillo::ShellHooks::Reset();
    Engine::Clock::SetSource(nullptr);
    Engine::Preferences::SetShared(nullptr);
    Engine::DataFolder::Init(m_previousFolder);
  }

  Engine::Application& app() { return m_driver->app(); }
  std::string currentPanel() {
    const nlohmann::json dump = Quillo::ShellHooks::Current().buildUIDump(app());
    const auto it = dump.find("currentPanel");
    return it != dump.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  // The main scene (the consent not asked), its start-up's fades over on the fixed clock (quicker).
  void StartInTheMainScene() {
    Start(/*consent=*/false);
    ASSERT_TRUE(m_driver->FramesUntil([this] { return app().scenes().activeScene().name() == "MainScene"; }, 600));
    m_driver->Seconds(2);
    ASSERT_EQ(currentPanel(), "FakeMainPanel");
  }
  // Runs until ten frames in a row have been eco frames (at most five seconds of frames).
  bool Settle() {
    for (int frames = 0; frames < 300; frames += 10) {
      const long long eco = app().ecoFrameCount();
      app().Run(10);
      if (app().ecoFrameCount() - eco == 10) return true;
    }
    return false;
  }
  // A tap on a control through the real-time loop, as a window's events come.
  void Tap(const std::string& control) {
    const std::optional<Engine::Vec2> at = Quillo::ShellHooks::Current().findVisibleControl(app(), control);
    ASSERT_TRUE(at) << control;
    m_driver->PointerDown(*at);
    app().Run(1);
    m_driver->PointerUp(*at);
    app().Run(1);
  }

  PlatformTest::TempFolder m_folder;
  std::string m_previousFolder;
  std::unique_ptr<Engine::Preferences> m_prefs;
  std::unique_ptr<Engine::Testing::HeadlessDriver> m_driver;
  Engine::Render::RenderSystem* m_render = nullptr;
};

TEST_F(EcoFrames, TheConsentPanelSettlesAndItsIdleFramesAreNotDrawnAgain) {
  Start(/*consent=*/true);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(app().scenes().activeScene().name(), "InitScene");
  ASSERT_NE(m_driver->Find("ConsentCanvas/GDPRPanel/GDPRPopupAccepted"), nullptr);
  EXPECT_EQ(app().WhatIsChanging(), "") << app().TweenedObject();

  const long long drawn = m_render->framesDrawn(), held = m_render->framesHeld(), eco = app().ecoFrameCount();
  app().Run(30);
  EXPECT_EQ(app().ecoFrameCount() - eco, 30) << "every frame of a still screen is an eco frame";
  EXPECT_EQ(m_render->framesDrawn(), drawn) << "a still screen is not drawn again";
  EXPECT_EQ(m_render->framesHeld() - held, 30);
}

// A still screen whose picture changes all the same (something no probe knows of moved) is drawn and wakes
// the frames until it is still again; one whose window lost its picture is drawn once more and stays idle.
TEST_F(EcoFrames, AnIdleScreenIsDrawnAgainOnlyWhenItsPictureChangesOrTheWindowAsks) {
  struct Case {
    const char* what;
    std::function<void(EcoFrames&)> happen;
    long long drawn, eco; // frames drawn, and eco frames, of the next two
  };
  const Case cases[] = {
      {"nothing", [](EcoFrames&) {}, 0, 2},
      {"a text changed by the game's own clock",
       [](EcoFrames& t) {
         Engine::GameObject* text = t.m_driver->Find("ConsentCanvas/GDPRPanel/GDPRText");
         ASSERT_NE(text, nullptr);
         text->GetComponent<Engine::UI::Text>()->SetText("Tap Accept to play.");
       },
       2, 0},
      {"the window uncovered", [](EcoFrames& t) { t.app().input().QueueRedraw(); }, 1, 2},
  };
  Start(/*consent=*/true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(app().WhatIsChanging(), "");
    const long long drawn = m_render->framesDrawn(), eco = app().ecoFrameCount();
    c.happen(*this);
    app().Run(2);
    EXPECT_EQ(m_render->framesDrawn() - drawn, c.drawn);
    EXPECT_EQ(app().ecoFrameCount() - eco, c.eco);
  }
}

// Before a drive the arrow swings on the main panel: every frame is drawn, none waits.
TEST_F(EcoFrames, TheMainPanelBeforeADriveKeepsEveryFrame) {
  StartInTheMainScene();
  app().Run(30);
  EXPECT_NE(app().WhatIsChanging(), "");
  const long long drawn = m_render->framesDrawn(), eco = app().ecoFrameCount();
  app().Run(30);
  EXPECT_EQ(app().ecoFrameCount(), eco);
  EXPECT_EQ(m_render->framesDrawn() - drawn, 30);
}

// The club house covers the main panel: the arrow swings on under it, yet nothing on screen changes, so the
// frames settle and are not drawn again. The back key closes it: the arrow shows again and from that very
// frame on every frame comes and is drawn.
TEST_F(EcoFrames, TheClubHouseSettlesOverTheSwingingArrowAndABackKeyWakesItAtOnce) {
  StartInTheMainScene();
  Tap("ClubHouseButton");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(currentPanel(), "ClubHousePanel");
  EXPECT_NE(app().WhatIsChanging(), "") << "the arrow still swings under the club house";
  const long long drawn = m_render->framesDrawn(), held = m_render->framesHeld(), eco = app().ecoFrameCount();
  app().Run(20);
  EXPECT_EQ(app().ecoFrameCount() - eco, 20);
  EXPECT_EQ(m_render->framesDrawn(), drawn);
  EXPECT_EQ(m_render->framesHeld() - held, 20);

  m_driver->Back();
  const long long ecoBefore = app().ecoFrameCount(), drawnBefore = m_render->framesDrawn();
  app().Run(30);
  EXPECT_EQ(currentPanel(), "FakeMainPanel");
  EXPECT_EQ(app().ecoFrameCount(), ecoBefore) << "no frame waits once the player acts";
  EXPECT_EQ(m_render->framesDrawn() - drawnBefore, 30);
}

} // namespace
