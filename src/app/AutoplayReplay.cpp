#include "app/AutoplayReplay.h"

#include "app/Autoplay.h"
#include "app/LaunchOptions.h"
#include "app/ReplayRecorder.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "gameplay/Replay.h"
#include "sdk/OVRemoteConfig.h"
#include "world/PlanetManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace Quillo {

// An id outside the catalogue gives an empty name, and a world without planet files is named by
// its number.
std::string WorldName(const GameAssets& assets, int worldId) {
  if (worldId < 0 || worldId >= static_cast<int>(assets.planets.size())) return {};
  const auto& prefabs = assets.planets[static_cast<std::size_t>(worldId)].prefabs;
  if (prefabs.empty()) return std::to_string(worldId);
  std::string name = prefabs.front();
  if (name.rfind("planets/", 0) == 0) name = name.substr(8);
  // Cuts at the last underscore, so planets/ice_cave_2 becomes ice_cave.
  if (const auto cut = name.rfind('_'); cut != std::string::npos) name = name.substr(0, cut);
  return name;
}

std::string PlanetHashOf(const std::string& planetPrefab) {
  const auto text = Engine::ResourceStore::Shared().ReadText(planetPrefab + ".json");
  return text ? PlanetFileHash(*text) : std::string();
}

namespace {

// A game recorded without an autoplay line (in a window) ends as it did when its distance, landing, hole
// score and coins are the recorded ones.
bool SameResult(const Replay::Result& recorded, const std::string& line, bool orbit) {
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return false;
  return j.value("distance", -1) == recorded.distance &&
         (orbit ? std::string("Orbit") : j.value("landing", std::string())) == recorded.landing &&
         j.value("holeScore", std::string()) == recorded.holeScore && j.value("lastEarnedCoins", -1) == recorded.coins;
}

std::string ResultText(const Replay::Result& r) {
  return "distance " + std::to_string(r.distance) + ", landing " + r.landing + ", hole score " + r.holeScore +
         ", coins " + std::to_string(r.coins);
}

// Where a replayed flight first left the recorded one (kept to the hundredth of a unit, as the file keeps it).
std::string FlightDifference(const std::vector<Engine::Vec2>& recorded, const std::vector<Engine::Vec2>& played) {
  const auto cm = [](float v) { return std::lround(v * 100.0f); };
  const std::size_t n = std::min(recorded.size(), played.size());
  for (std::size_t i = 0; i < n; ++i)
    if (cm(recorded[i].x) != cm(played[i].x) || cm(recorded[i].y) != cm(played[i].y))
      return "the flight left the recorded one at physics step " + std::to_string(i) + " of the drive (" +
             std::to_string(recorded[i].x) + ", " + std::to_string(recorded[i].y) + " recorded, " +
             std::to_string(played[i].x) + ", " + std::to_string(played[i].y) + " played)";
  return "the flight kept to the recorded one for its " + std::to_string(n) + " physics steps (" +
         std::to_string(recorded.size()) + " recorded, " + std::to_string(played.size()) + " played)";
}

// Returns the exit code so that a failed check can report and leave in one statement.
int Refuse(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "quillo-golf: the replay %s cannot be played: %s\n", file.c_str(), why.c_str());
  Engine::Log::Warn("replay", "the replay {} cannot be played: {}", file, why);
  return 2;
}

} // namespace

int RunAutoplayReplay(Engine::Application& app, const LaunchOptions& options, const Replay* given) {
  const std::string file = given ? std::string("(given)") : options.replay;
  Replay replay;
  if (given) {
    replay = *given;
  } else {
    Replay::Parsed parsed = Replay::ReadFile(options.replay);
    if (!parsed.replay) return Refuse(file, parsed.error);
    replay = std::move(*parsed.replay);
  }
  if (replay.version != QUILLO_VERSION)
    return Refuse(file, "it was recorded by version " + replay.version + ", this is version " + QUILLO_VERSION);

  GameConfig config = GameConfig::Load();
  GameAssets assets = GameAssets::Load();
  const int worlds = static_cast<int>(assets.planets.size());
  if (replay.worldId >= worlds || WorldName(assets, replay.worldId) != replay.world)
    return Refuse(file, "its world \"" + replay.world + "\" is not in this game's catalogue");
  const std::string planet =
      assets.planets[static_cast<std::size_t>(replay.worldId)].Prefab(config.game.planetDifficulty);
  if (planet != replay.planet)
    return Refuse(file, "it was played on the planet " + replay.planet + ", this world's planet is " + planet);
  const std::string hash = PlanetHashOf(planet);
  if (hash.empty()) return Refuse(file, "the planet file of " + planet + " cannot be read");
  if (hash != replay.planetHash)
    return Refuse(file, "the planet " + planet + " has changed since the game was recorded");
  for (int w : replay.unlocked)
    if (w >= worlds) return Refuse(file, "it unlocks world " + std::to_string(w) + ", which is not in the catalogue");
  if (replay.ball >= static_cast<int>(assets.balls.size()))
    return Refuse(file, "its ball " + std::to_string(replay.ball) + " is not in the catalogue");

  // The world is dressed exactly as the recorded one was.
  app.SetScreenSize(replay.screenWidth, replay.screenHeight);
  app.random().Seed(replay.runSeed);
  PlanetManager::DecorationRandom().SetState(replay.decorations);

  Engine::Preferences ownPreferences;
  Engine::Preferences* previousShared = &Engine::Preferences::Shared();
  Engine::Preferences::SetShared(&ownPreferences);
  struct RestoreShared {
    Engine::Preferences* previous;
    ~RestoreShared() { Engine::Preferences::SetShared(previous); }
  } restoreShared{previousShared};
  GameDatas datas(std::string(), ownPreferences);
  for (int w : replay.unlocked)
    datas.UnlockWorld(w);
  datas.UnlockWorld(replay.worldId);
  datas.SetSelectedWorldId(replay.worldId);
  for (int type = 0; type < Autoplay::UpgradeCount; ++type)
    datas.SetUpgradeLevel(type, replay.levels[static_cast<std::size_t>(type)]);
  datas.SetSelectedBallId(replay.ball);
  datas.SetSelectedCharacterType(replay.golferType);
  datas.SetSelectedCharacterId(replay.golfer);
  datas.SetCoins(replay.coins);
  datas.SetWorldBestScore(replay.worldId, replay.best);
  for (int g = 0; g < replay.goal; ++g)
    datas.IncrementWorldCurrentGoal(replay.worldId);

  GameContext context;
  context.config = &config;
  context.assets = &assets;
  context.datas = &datas;
  context.preferences = &ownPreferences;
  context.remoteString = [](const std::string& key) -> std::optional<std::string> {
    if (!Orvane::OVRemoteConfig::GetValueByKey(key)) return std::nullopt;
    return Orvane::OVRemoteConfig::GetStringValue(key);
  };
  Autoplay::Settings settings;
  settings.games = 1;
  std::string planetName = planet;
  if (planetName.rfind("planets/", 0) == 0) planetName = planetName.substr(8);
  settings.planet = planetName;
  settings.datas = &datas;
  settings.prices = &config.game;
  settings.script = &replay;
  std::string line;
  settings.output = [&line](const std::string& l) {
    line = l;
    std::fwrite(l.data(), 1, l.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  GameManager* gm = nullptr;
  ReplayRecorder* flight = nullptr; // the replayed flight, to tell where it left a recorded one
  app.scenes().RegisterScene("Replay", [&](Engine::Scene& scene) {
    GameplaySceneOptions sceneOptions;
    sceneOptions.withEffects = !options.headless;
    GameplayScene built = BuildGameplayScene(scene, context, sceneOptions);
    gm = built.gameManager;
    if (!replay.ghost.empty()) {
      ReplayRecorder::Setup setup;
      setup.gameManager = gm;
      flight = &scene.CreateObject("ReplayFlight").AddComponent<ReplayRecorder>(setup);
    }
    scene.CreateObject("Autoplay").AddComponent<Autoplay>(built, settings);
  });
  // The game clock brought to where it stood when the recorded game's first frame began (the birds bob on it,
  // the green times a ball on it), in empty frames before the game is built.
  app.time().timeScale = 1;
  if (app.time().timeNs() > replay.clockNs)
    Engine::Log::Warn("replay", "the clock is already past the recorded game's; the replay may part from it");
  // One long frame nearly all the way (a window would draw each frame), then one to the very nanosecond.
  const float longestFrame = app.time().maximumDeltaTime;
  app.time().maximumDeltaTime = 1e9f;
  if (const std::int64_t left = replay.clockNs - app.time().timeNs(); left > 1'000'000)
    app.RunFrame(static_cast<double>(left - 1'000'000) / 1e9);
  for (std::int64_t left = replay.clockNs - app.time().timeNs(); left > 0; left = replay.clockNs - app.time().timeNs())
    app.RunFrame(static_cast<double>(left) / 1e9);
  app.time().maximumDeltaTime = longestFrame;
  if (!app.scenes().LoadSceneNow("Replay")) return 1;
  app.time().timeScale = replay.timeScale; // as the recorded game's first frame began
  // Frame by frame as long as the recorded ones; a game never outlasts its last input by more than the
  // autoplay's give-up time and the end-of-game wait.
  const std::int64_t lastInput = replay.inputs.empty() ? 0 : replay.inputs.back().frame;
  const long long limit = lastInput + 60LL * 130;
  const std::int64_t fixedFrameNs = Engine::Time::ToNs(1.0 / 60.0);
  const double longest = static_cast<double>(app.time().maximumDeltaTime);
  auto next = std::chrono::steady_clock::now();
  for (long long i = 0; i < limit && !app.quitRequested(); ++i) {
    const std::int64_t ns = replay.FrameLengthNs(i);
    // The length the recorded frame was given: a window's clock reads whole nanoseconds, a headless run's is
    // 1/60 s, and a frame cut to the longest one was longer still.
    double seconds = static_cast<double>(ns) / 1e9;
    if (ns == Engine::Time::ToNs(longest))
      seconds = longest;
    else if (!replay.wallClock && ns == fixedFrameNs)
      seconds = 1.0 / 60.0;
    app.RunFrame(seconds);
    if (!options.headless) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
      std::this_thread::sleep_until(next);
    }
  }
  const bool orbit = gm && !gm->destroyed() && gm->isPlayingOrbitalShot();
  const std::string flightDifference = flight ? FlightDifference(replay.ghost, flight->last().ghost) : std::string();
  app.scenes().activeScene().DestroyAllNow();
  if (line.empty()) {
    std::fprintf(stderr, "quillo-golf: the replay %s did not come to an end\n", file.c_str());
    return 1;
  }
  if (!replay.result.line.empty() ? line != replay.result.line : !SameResult(replay.result, line, orbit)) {
    std::fprintf(stderr, "quillo-golf: the replay %s ended differently from the recorded game:\n  recorded %s\n",
                 file.c_str(),
                 replay.result.line.empty() ? ResultText(replay.result).c_str() : replay.result.line.c_str());
    if (!flightDifference.empty()) std::fprintf(stderr, "  %s\n", flightDifference.c_str());
    return 1;
  }
  return 0;
}

} // namespace Quillo
