// Quillo Golf: parse the flags, make the application, register the scenes, run.
#include "app/GameScenes.h"
#include "app/LaunchOptions.h"
#include "engine/core/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RemoteSettings.h"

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
  if (options.headless) {
    // Nobody is at the screen: note the page instead of starting a browser on the machine.
    Engine::Browser::SetOpener([](const std::string& address) {
      Engine::Log::Info("browser", "headless: would open '{}'", address);
      return true;
    });
  } else {
    Engine::Haptics::Init();
  }

  Engine::ApplicationOptions appOptions;
  appOptions.headless = options.headless;
  appOptions.seed = static_cast<std::uint64_t>(options.seed);
  Engine::Application app(appOptions);

  Quillo::RegisterGameScenes(app.scenes());
  const std::string first = options.scene.empty() ? "InitScene" : options.scene;
  if (!app.scenes().LoadSceneNow(first)) {
    std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], first.c_str());
    return 2;
  }
  long long frames = options.frames;
  if (frames < 0 && options.headless) frames = 1;
  int code = app.Run(static_cast<int>(frames));
  Engine::Log::Info("app", "ran {} frames", app.time().frameCount());
  preferences.Save();
  Engine::Haptics::Shutdown();
  Engine::Preferences::SetShared(nullptr);
  return code;
}
