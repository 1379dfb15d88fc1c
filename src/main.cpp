// Quillo Golf: parse the flags, make the application, register the scenes, run.
#include "app/ApplicationManager.h"
#include "app/Autoplay.h"
#include "app/DriveLoop.h"
#include "app/EcoFrames.h"
#include "app/GameScenes.h"
#include "app/GameplayScene.h"
#include "app/InputScript.h"
#include "app/LaunchOptions.h"
#include "app/PlayerDataLoader.h"
#include "app/ProgressReport.h"
#include "app/SceneManagers.h"
#include "app/ScreenHooks.h"
#include "app/ScriptedTaps.h"
#include "app/ShellHooks.h"
#include "data/GameAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Host.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "gameplay/GameContext.h"
#include "sdk/OrvaneSDK.h"
#include "ui/UIDump.h"
#include "world/PlanetManager.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Quillo::LaunchOptions options;
  if (int code = options.Parse(argc, argv); code >= 0) return code;
  // A script is read whole before anything starts: a bad line stops the run before it changes the save.
  std::vector<Quillo::ScriptAction> script;
  if (!options.input.empty()) {
    const std::optional<std::string> text = Engine::Files::ReadAll(options.input);
    if (!text) {
      std::fprintf(stderr, "%s: cannot read the script %s\n", argv[0], options.input.c_str());
      return 2;
    }
    Quillo::ScriptParseResult parsed = Quillo::ParseInputScript(*text);
    if (parsed.errorLine > 0) {
      std::fprintf(stderr, "%s:%d: %s\n", options.input.c_str(), parsed.errorLine, parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.actions);
  }

  // The clock first, so every later step (log names, corrupt-file names) already reads the faked date.
  if (options.fakeUtc) Engine::Clock::Fake(*options.fakeUtc);
  if (std::string error; !Engine::DataFolder::Init(options.dataDir, &error)) {
    std::fprintf(stderr, "%s: --data-dir: %s\n", argv[0], error.c_str());
    return 2;
  }
  if (std::string error; !Quillo::CheckOutputPaths(options, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
    return 2;
  }
  Engine::Log::Configure(Engine::DataFolder::File("quillo.log"), /*quietConsole=*/false);
  Engine::Log::Info("app", "Quillo Golf {}, data in {}", QUILLO_VERSION, Engine::DataFolder::Path());
  Engine::Preferences preferences(Engine::DataFolder::File("prefs.json"));
  Engine::Preferences::SetShared(&preferences);
  if (options.offline) Engine::Reachability::SetOverride(false);
  Engine::RemoteSettings::Shared().Refresh();
  // The language the player chose last time, else the system's.
  Engine::Localization::Shared().KeepLanguageIn(&preferences, Engine::SystemInfo::SystemLanguage());
  if (options.headless) {
    // Nobody is at the screen: note the page instead of starting a browser on the machine.
    Engine::Browser::SetOpener([](const std::string& address) {
      Engine::Log::Info("browser", "headless: would open '{}'", address);
      return true;
    });
  } else {
    Engine::Haptics::Init();
  }

  // The publisher SDK's per-run overrides; the signing key only ever comes from the environment.
  Orvane::OVRunOptions sdkOptions;
  sdkOptions.remoteConfigUrl = options.remoteConfigUrl;
  sdkOptions.caFile = options.caFile;
  if (const char* key = std::getenv("QUILLO_SIGNING_KEY"); key && *key) sdkOptions.signingKey = std::string(key);
  if (auto mode = Orvane::OrvaneSDK::ParseRewardedMode(options.rewarded)) sdkOptions.rewarded = *mode;
  Orvane::OrvaneSDK::SetRunOptions(std::move(sdkOptions));

  Quillo::DriveLoop::SetRunOptions(
      {options.debug, options.dayTime, options.autoplay > 0 ? std::string() : options.world});

  Engine::ApplicationOptions appOptions;
  appOptions.headless = options.headless;
  appOptions.seed = static_cast<std::uint64_t>(options.seed);
  appOptions.screenWidth = options.width;
  appOptions.screenHeight = options.height;
  appOptions.realTimeClock = options.realTime;
  appOptions.ecoFrames = options.eco;
  Engine::Application app(appOptions);
  // Headless runs make pictures and playtests: the same seed dresses the planet (clouds, grass, birds) the same
  // way. A window keeps the machine's randomness, so each start looks a little different.
  if (options.headless)
    PlanetManager::DecorationRandom().Seed(static_cast<std::uint64_t>(options.seed) * 0x9E3779B97F4A7C15ull);

  // A window draws every frame; headless draws only when a screenshot is wanted, and then only that frame.
  std::shared_ptr<Engine::Render::RenderDevice> device;
  if (!options.headless) {
    Engine::Window::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    Engine::Host::AdjustWindowSize(wo.width, wo.height);
    auto& window = static_cast<Engine::Window&>(app.AddSystem(std::make_unique<Engine::Window>(app, wo)));
    if (!window.isOpen()) {
      std::fprintf(stderr, "%s: could not open a window (try --headless)\n", argv[0]);
      return 1;
    }
    device = window.device();
  } else if (!options.screenshot.empty() || options.exitWhenReady || options.realTime) {
    device = Engine::Render::RenderDevice::CreateOffscreen(options.width, options.height);
  }
  auto& render = static_cast<Engine::Render::RenderSystem&>(
      app.AddSystem(std::make_unique<Engine::Render::RenderSystem>(app, device)));
  // A start-up measurement and a real-time run draw every frame, as a window would.
  render.drawEveryFrame = !options.headless || options.exitWhenReady || options.realTime;
  // Headless runs are autoplay at many times real speed: they stay silent without touching the sound device.
  // One on the wall clock plays at the device's pace, so it is heard (or recorded) as a window would be.
  app.AddSystem(std::make_unique<Engine::Audio::AudioSystem>(app, !options.headless || options.realTime));
  if (!options.tapAt.empty()) {
    app.AddSystem(std::make_unique<Quillo::ScriptedTaps>(app, options.tapAt, options.tapPoint));
  }

  // The picture asked for with --screenshot: a failure to write it fails the run.
  auto writeScreenshot = [&](std::optional<Engine::Render::Image> shot, int code) {
    Engine::Render::Image image = shot ? std::move(*shot) : render.CaptureNow();
    if (image.empty() || !image.SavePng(options.screenshot)) {
      std::fprintf(stderr, "%s: no screenshot written to %s\n", argv[0], options.screenshot.c_str());
      return code == 0 ? 1 : code;
    }
    Engine::Log::Info("app", "screenshot {}x{} written to {}", image.width, image.height, options.screenshot);
    return code;
  };

  if (!script.empty()) app.AddSystem(std::make_unique<Quillo::InputScriptPlayer>(app, std::move(script)));
  // Somebody can answer the consent panel: a player at the window, or a script.
  Quillo::Scene::InitSceneManager::askConsent = !options.headless || !options.input.empty();
  Quillo::ApplicationManager::greetOnStart = Quillo::Scene::InitSceneManager::askConsent;
  if (options.exitWhenReady) {
    // The frame after the main scene reports ready is the first one that takes the player's input.
    auto ready = std::make_shared<bool>(false);
    Quillo::Scene::ASceneManager::onSceneReady.Subscribe([ready, &app] {
      if (app.scenes().activeScene().name() == "MainScene") *ready = true;
    });
    app.onFrameEnd.Subscribe([ready, &app, started, armed = std::make_shared<bool>(false)] {
      if (!*ready) return;
      if (!*armed) {
        *armed = true;
        return;
      }
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      std::printf("ready %.1f\n", ms);
      std::fflush(stdout);
      app.RequestQuit();
    });
  }

  Quillo::InstallActivityProbes(app);
  Quillo::InstallScreenHooks(app);
  if (!options.world.empty() && options.autoplay <= 0) {
    // An unknown world is a mistake on the command line, told before anything opens.
    Quillo::GameAssets assets = Quillo::GameAssets::Load();
    Quillo::GameContext context;
    context.assets = &assets;
    if (Quillo::FindWorld(context, options.world) < 0) {
      std::fprintf(stderr, "%s: no world '%s' in the catalogue\n", argv[0], options.world.c_str());
      return 2;
    }
  }
  Quillo::RegisterGameScenes(app.scenes());
  if (!options.replay.empty()) {
    // One recorded game played again; its line as the autoplay printed it.
    const int code = Quillo::RunAutoplayReplay(app, options);
    Engine::Localization::Shared().KeepLanguageIn(nullptr);
    Engine::Haptics::Shutdown();
    Engine::Preferences::SetShared(nullptr);
    return code;
  }
  if (options.autoplay > 0) {
    // Plays the drives by itself and prints one line per game; the save file is left as it was.
    // With --frames and --screenshot: a picture of that moment of play.
    int code = Quillo::RunAutoplay(app, options, preferences, [&render, &options] {
      if (!options.screenshot.empty()) render.RequestCapture();
    });
    if (!options.screenshot.empty() && options.frames > 0) {
      auto shot = render.TakeCapture();
      if (!shot || shot->empty() || !shot->SavePng(options.screenshot)) {
        std::fprintf(stderr, "%s: no screenshot written to %s\n", argv[0], options.screenshot.c_str());
        if (code == 0) code = 1;
      }
    }
    Engine::Localization::Shared().KeepLanguageIn(nullptr);
    preferences.Save();
    Engine::Haptics::Shutdown();
    Engine::Preferences::SetShared(nullptr);
    return code;
  }
  const std::string first = options.scene.empty() ? "InitScene" : options.scene;
  if (!app.scenes().LoadSceneNow(first)) {
    std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], first.c_str());
    return 2;
  }
  // A page never returns from its frame loop: it saves what changed every half second and when the tab is
  // hidden or closed (on the desktop these do nothing; the scene's unload and the lines below save).
  // Both savers return at once when nothing changed.
  Engine::Host::OnSuspend([&preferences] {
    if (Quillo::GameDatas* datas = Quillo::PlayerDataLoader::datas()) datas->SaveDatas();
    preferences.Save();
  });
  // The page's report: the saved progress, and the panel and popup on screen (a page's test plays by them).
  Engine::Host::SetProgressReport([&app] {
    nlohmann::json report = nlohmann::json::parse(Quillo::ProgressReport(Engine::DataFolder::File("product.sav")));
    const nlohmann::json ui = Quillo::UI::BuildUIDump(app);
    report["panel"] = ui.value("currentPanel", nlohmann::json());
    report["popup"] = ui.value("activePopup", nlohmann::json());
    return report.dump();
  });
  long long frames = options.frames;
  // Headless runs one frame unless told; one that waits for the main scene, or runs on the wall clock, runs on.
  if (frames < 0 && options.headless && !options.exitWhenReady && !options.realTime) frames = 1;
  int code = 0;
  if (!options.screenshot.empty() && frames > 0) {
    code = app.Run(static_cast<int>(frames - 1));
    render.RequestCapture();
    if (code == 0) code = app.Run(1);
  } else {
    code = Engine::Host::RunFrames(app, static_cast<int>(frames));
  }
  if (!options.screenshot.empty()) code = writeScreenshot(render.TakeCapture(), code);
  if (!options.uiDump.empty() && !Quillo::ShellHooks::WriteUIDump(app, options.uiDump) && code == 0) code = 1;
  Engine::Log::Info("app", "ran {} frames", app.time().frameCount());
  Engine::Localization::Shared().KeepLanguageIn(nullptr);
  preferences.Save();
  Engine::Haptics::Shutdown();
  Engine::Preferences::SetShared(nullptr);
  return code;
}
