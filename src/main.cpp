// Quillo Golf: parse the flags, make the application, register the scenes, run.
#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "app/LaunchOptions.h"
#include "app/PlayerDataLoader.h"
#include "app/ProgressReport.h"
#include "app/ScriptedTaps.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/localization/Localization.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Host.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "sdk/OrvaneSDK.h"

#include <cstdlib>

int main(int argc, char** argv) {
  Quillo::LaunchOptions options;
  if (int code = options.Parse(argc, argv); code >= 0) return code;

  // The clock first, so every later step (log names, corrupt-file names) already reads the faked date.
  if (options.fakeUtc) Engine::Clock::Fake(*options.fakeUtc);
  Engine::DataFolder::Init(options.dataDir);
  Engine::Log::Configure(Engine::DataFolder::File("quillo.log"), /*quietConsole=*/false);
  Engine::Log::Info("app", "Quillo Golf {}, data in {}", QUILLO_VERSION, Engine::DataFolder::Path());
  Engine::Preferences preferences(Engine::DataFolder::File("prefs.json"));
  Engine::Preferences::SetShared(&preferences);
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

  Engine::ApplicationOptions appOptions;
  appOptions.headless = options.headless;
  appOptions.seed = static_cast<std::uint64_t>(options.seed);
  appOptions.screenWidth = options.width;
  appOptions.screenHeight = options.height;
  Engine::Application app(appOptions);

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
  } else if (!options.screenshot.empty()) {
    device = Engine::Render::RenderDevice::CreateOffscreen(options.width, options.height);
  }
  auto& render = static_cast<Engine::Render::RenderSystem&>(
      app.AddSystem(std::make_unique<Engine::Render::RenderSystem>(app, device)));
  render.drawEveryFrame = !options.headless;
  // Headless runs are autoplay at many times real speed: they stay silent without touching the sound device.
  app.AddSystem(std::make_unique<Engine::Audio::AudioSystem>(app, !options.headless));
  if (!options.tapAt.empty()) {
    // A finger on the upper play area, clear of where the screens put their buttons.
    app.AddSystem(std::make_unique<Quillo::ScriptedTaps>(app, options.tapAt, Engine::Vec2{0.4f, 0.3f}));
  }

  Quillo::RegisterGameScenes(app.scenes());
  if (options.autoplay > 0) {
    // Plays the drives by itself and prints one line per game; the save file is left as it was.
    const int code = Quillo::RunAutoplay(app, options, preferences);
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
  Engine::Host::SetProgressReport([] { return Quillo::ProgressReport(Engine::DataFolder::File("product.sav")); });
  long long frames = options.frames;
  if (frames < 0 && options.headless) frames = 1;
  int code = 0;
  if (!options.screenshot.empty() && frames > 0) {
    code = app.Run(static_cast<int>(frames - 1));
    render.RequestCapture();
    if (code == 0) code = app.Run(1);
  } else {
    code = Engine::Host::RunFrames(app, static_cast<int>(frames));
  }
  if (!options.screenshot.empty()) {
    auto shot = render.TakeCapture();
    Engine::Render::Image image = shot ? std::move(*shot) : render.CaptureNow();
    if (image.empty() || !image.SavePng(options.screenshot)) {
      std::fprintf(stderr, "%s: no screenshot written to %s\n", argv[0], options.screenshot.c_str());
      if (code == 0) code = 1;
    } else {
      Engine::Log::Info("app", "screenshot {}x{} written to {}", image.width, image.height, options.screenshot);
    }
  }
  Engine::Log::Info("app", "ran {} frames", app.time().frameCount());
  Engine::Localization::Shared().KeepLanguageIn(nullptr);
  preferences.Save();
  Engine::Haptics::Shutdown();
  Engine::Preferences::SetShared(nullptr);
  return code;
}
