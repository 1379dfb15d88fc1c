#include "app/Autoplay.h"

#include "app/LaunchOptions.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "sdk/OVRemoteConfig.h"
#include "gameplay/Ball.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "gameplay/ShotArea.h"
#include "gameplay/AimArrow.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace Quillo {
namespace {

const char* StateName(GameManager::GameState s) {
  switch (s) {
  case GameManager::GameState::None: return "None";
  case GameManager::GameState::Fairway: return "Fairway";
  case GameManager::GameState::Green: return "Green";
  case GameManager::GameState::InHole: return "InHole";
  }
  return "?";
}

const char* HoleName(GameManager::HoleScores s) {
  switch (s) {
  case GameManager::HoleScores::None: return "None";
  case GameManager::HoleScores::Birdie: return "Birdie";
  case GameManager::HoleScores::Eagle: return "Eagle";
  case GameManager::HoleScores::Albatros: return "Albatros";
  }
  return "?";
}

double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

int CountDestroyed(WorldElement::WorldElementType type) {
  int n = 0;
  for (const auto& ref : WorldElement::deactivatedElements())
    if (const WorldElement* e = ref.Get(); e && e->worldElementType() == type) ++n;
  return n;
}

} // namespace

void Autoplay::Start() {
  m_random.Seed(app().random().NextU32());
  GameManager& gm = *m_scene.gameManager;
  m_landHandle = gm.onWorldLanding.Subscribe([this](WorldElement::WorldElementType t) {
    m_lastLanding = t;
    m_landed = true;
  });
  m_greenHandle = gm.onFirstGreenLanding.Subscribe([this] { m_green.Begin(); });
  m_otherGreenHandle = gm.onOtherGreenLanding.Subscribe([this] { m_green.OnPuttRested(); });
  m_overHandle = gm.onGameOver.Subscribe([this] { m_gameOver = true; });
  NextGame();
}

void Autoplay::OnDestroy() {
  if (!m_scene.gameManager || m_scene.gameManager->destroyed()) return;
  m_scene.gameManager->onWorldLanding.Unsubscribe(m_landHandle);
  m_scene.gameManager->onFirstGreenLanding.Unsubscribe(m_greenHandle);
  m_scene.gameManager->onOtherGreenLanding.Unsubscribe(m_otherGreenHandle);
  m_scene.gameManager->onGameOver.Unsubscribe(m_overHandle);
}

void Autoplay::NextGame() {
  m_phase = Phase::WaitArmed;
  m_frames = 0;
  m_flightStart = -1;
  m_green = AutoplayGreen(m_settings.green);
  m_gameOver = m_timedOut = m_landed = false;
  m_lastLanding = WorldElement::WorldElementType::Fair;
}

void Autoplay::Update() {
  if (done()) return;
  GameManager& gm = *m_scene.gameManager;
  ++m_frames;
  switch (m_phase) {
  case Phase::WaitArmed:
    if (gm.armed()) {
      m_tapIn = m_random.Range(0, m_settings.tapWindowFrames);
      m_phase = Phase::WaitTap;
    }
    break;
  case Phase::WaitTap:
    if (m_tapIn-- <= 0) {
      app().input().QueuePrimary(); // a tap, as the keyboard makes one
      m_flightStart = m_frames;
      m_phase = Phase::InPlay;
    }
    break;
  case Phase::InPlay:
    if (m_gameOver) {
      Report();
      if (done()) {
        app().RequestQuit();
        return;
      }
      gm.ResetGame();
      if (m_scene.arrow) m_scene.arrow->ResetGame();
      NextGame();
      return;
    }
    if (!gm.playing()) break; // stopped: waiting for the end of the game
    if (m_green.active() && m_scene.ball) m_green.Update(app(), gm, *m_scene.ball);
    if (!gm.playing()) break;
    if (m_frames - m_flightStart > static_cast<long long>(m_settings.maxGameSeconds * 60.0)) {
      m_timedOut = true;
      gm.StopGame();
    }
    break;
  }
}

void Autoplay::Report() {
  GameManager& gm = *m_scene.gameManager;
  const Ball* ball = m_scene.ball;
  std::string landing;
  if (gm.holeScore() != GameManager::HoleScores::None)
    landing = "Hole";
  else if (ball && ball->isInWater())
    landing = "Water";
  else if (gm.gameState() == GameManager::GameState::Green)
    landing = "Green";
  else
    landing = m_landed ? WorldElement::TypeName(m_lastLanding) : "None";

  ++m_played;
  nlohmann::ordered_json line;
  line["game"] = m_played;
  line["world"] = m_settings.planet;
  line["arrowAngle"] = Rounded(gm.shotAngle());
  line["perfect"] = gm.isPerfectShot();
  line["distance"] = gm.distance();
  line["lastEarnedCoins"] = gm.lastEarnedCoins();
  line["landing"] = landing;
  line["holeScore"] = HoleName(gm.holeScore());
  line["state"] = StateName(gm.gameState());
  line["frames"] = m_frames;
  line["obstaclesBroken"] = CountDestroyed(WorldElement::WorldElementType::Obstacle);
  line["putts"] = m_green.putts();
  line["timedOut"] = m_timedOut;
  if (m_settings.output) m_settings.output(line.dump());
}

int RunAutoplay(Engine::Application& app, const LaunchOptions& options, Engine::Preferences& preferences) {
  GameConfig config = GameConfig::Load();
  GameAssets assets = GameAssets::Load();
  GameDatas datas(Engine::DataFolder::File("product.sav"), preferences);
  datas.LoadDatas();
  GameContext context;
  context.config = &config;
  context.assets = &assets;
  context.datas = &datas;
  context.preferences = &preferences;
  context.remoteString = [](const std::string& key) -> std::optional<std::string> {
    if (!Orvane::OVRemoteConfig::GetValueByKey(key)) return std::nullopt;
    return Orvane::OVRemoteConfig::GetStringValue(key);
  };
  if (!options.world.empty()) {
    const int id = FindWorld(context, options.world);
    if (id < 0) {
      std::fprintf(stderr, "quillo-golf: no world '%s' in the catalogue\n", options.world.c_str());
      return 2;
    }
    // Only for this run: the autoplay never writes the player's save.
    datas.SetSelectedWorldId(id);
  }
  const int worldId = datas.selectedWorldId();
  std::string planet;
  if (worldId >= 0 && worldId < static_cast<int>(assets.planets.size())) {
    planet = assets.planets[static_cast<std::size_t>(worldId)].Prefab(config.game.planetDifficulty);
    if (planet.rfind("planets/", 0) == 0) planet = planet.substr(8);
  }

  Autoplay::Settings settings;
  settings.games = options.autoplay;
  settings.planet = planet;
  settings.output = [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  app.scenes().RegisterScene("Autoplay", [&](Engine::Scene& scene) {
    GameplaySceneOptions sceneOptions;
    sceneOptions.withEffects = !options.headless;
    GameplayScene built = BuildGameplayScene(scene, context, sceneOptions);
    scene.CreateObject("Autoplay").AddComponent<Autoplay>(built, settings);
  });
  if (!app.scenes().LoadSceneNow("Autoplay")) return 1;
  app.Run(-1);
  Engine::Log::Info("autoplay", "played {} games in {} frames", options.autoplay, app.time().frameCount());
  // The scene goes before the data it points at.
  app.scenes().activeScene().DestroyAllNow();
  return 0;
}

} // namespace Quillo
