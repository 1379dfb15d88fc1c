#include "app/Autoplay.h"

#include "app/AutoplayReplay.h"
#include "app/LaunchOptions.h"
#include "app/MainSceneManager.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayStore.h"
#include "data/GameAssets.h"
#include "data/GameConfig.h"
#include "data/GameDatas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/localization/Localization.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Application.h"
#include "gameplay/AimArrow.h"
#include "gameplay/Ball.h"
#include "gameplay/FeedbackManager.h"
#include "gameplay/GameContext.h"
#include "gameplay/GameManager.h"
#include "gameplay/Replay.h"
#include "gameplay/ShotArea.h"
#include "screens/main/MainPanel.h"
#include "sdk/OVMediation.h"
#include "sdk/OVRemoteConfig.h"
#include "world/PlanetManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quillo {
namespace {

const char* StateName(GameManager::GameState s) {
  switch (s) {
  case GameManager::GameState::None:
    return "None";
  case GameManager::GameState::Fairway:
    return "Fairway";
  case GameManager::GameState::Green:
    return "Green";
  case GameManager::GameState::InHole:
    return "InHole";
  }
  return "?";
}

const char* HoleName(GameManager::HoleScores s) {
  switch (s) {
  case GameManager::HoleScores::None:
    return "None";
  case GameManager::HoleScores::Birdie:
    return "Birdie";
  case GameManager::HoleScores::Eagle:
    return "Eagle";
  case GameManager::HoleScores::Albatros:
    return "Albatros";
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

const char* Autoplay::UpgradeName(int type) {
  switch (type) {
  case 0:
    return "strength";
  case 1:
    return "speed";
  case 2:
    return "bounce";
  }
  return "?";
}

std::vector<int> Autoplay::PayAndShop(GameDatas& datas, const GameSettings& prices, std::uint64_t earned) {
  datas.SetCoins(datas.coins() + earned);
  std::vector<int> bought;
  // Once the best drive has reached the world's last distance goal the world is done: a player would go on to
  // the next world there, so the levels stay as they are and the drives keep to this planet's scale.
  const int lastGoal = static_cast<int>(prices.characterUnlockDistance.size()) - 1;
  if (lastGoal >= 0 &&
      static_cast<float>(datas.GetWorldBestScore(datas.selectedWorldId())) >= prices.GetGoalDistance(lastGoal))
    return bought;
  for (;;) {
    int best = -1;
    std::uint64_t bestPrice = 0;
    for (int type = 0; type < UpgradeCount; ++type) {
      const std::uint64_t price = prices.GetUpgradePrice(datas.GetUpgradeLevel(type));
      if (best < 0 || price < bestPrice) {
        best = type;
        bestPrice = price;
      }
    }
    if (bestPrice > datas.coins()) break;
    datas.SetCoins(datas.coins() - bestPrice);
    datas.SetUpgradeLevel(best, datas.GetUpgradeLevel(best) + 1);
    bought.push_back(best);
  }
  return bought;
}

void Autoplay::Start() {
  m_random.Seed(app().random().NextU32());
  m_puttRandom.Seed(app().random().NextU32());
  GameManager& gm = *m_scene.gameManager;
  m_landHandle = gm.onWorldLanding.Subscribe([this](WorldElement::WorldElementType t) {
    m_lastLanding = t;
    m_landed = true;
  });
  m_greenHandle = gm.onFirstGreenLanding.Subscribe([this] { m_green.Begin(); });
  m_otherGreenHandle = gm.onOtherGreenLanding.Subscribe([this] { m_green.OnPuttRested(); });
  m_overHandle = gm.onGameOver.Subscribe([this] { m_gameOver = true; });
  // An orbit shot has no game over: its game ends when the orbit circles on and the next world is offered
  // (a replay ends there; a run answers the orbit panel and reports the game as it does).
  m_orbitHandle = gm.onOrbit.Subscribe([this] {
    m_orbited = true;
    if (m_settings.script) m_gameOver = true;
  });
  m_settings.green.onDecision = [this](char kind) { Decide(kind); };
  if (m_settings.main) StartScreens();
  if (m_settings.script) {
    m_played = m_settings.script->game - 1;
    m_settings.games = m_settings.script->game;
    // A game after the first began with a reset in the middle of a frame: that comes with the first update.
    if (m_settings.script->fromReset) return;
  }
  NextGame();
}

void Autoplay::Decide(char kind) {
  // The game tells the recorder of another try and of a game given up itself; a timeout is the autoplay's.
  if (m_settings.recorder && kind == 's') m_settings.recorder->Decide(ReplayInput::Kind::Stop);
}

void Autoplay::UpdateScripted() {
  GameManager& gm = *m_scene.gameManager;
  const Replay& script = *m_settings.script;
  if (!m_scriptBegun) {
    m_scriptBegun = true;
    if (script.fromReset) {
      // The surfaces as the last drive left them, then the reset the recorded game began with.
      if (script.surfaceBounce >= 0 && gm.m_bounceMaterial && gm.m_greenMaterial && gm.m_planet) {
        gm.m_bounceMaterial->SetBounciness(script.surfaceBounce);
        gm.m_greenMaterial->SetBounciness(script.greenBounce);
        gm.m_planet->EnableColliders(gm.m_bounceMaterial, gm.m_greenMaterial);
      }
      gm.ResetGame();
      if (m_scene.arrow) m_scene.arrow->ResetGame();
      if (script.armed) gm.ArmDriveInputNow();
      NextGame();
      return;
    }
  }
  ++m_frames;
  if (m_gameOver) {
    Report();
    app().RequestQuit();
    return;
  }
  const std::int64_t frame = app().time().frameCount() - m_startFrame;
  while (m_nextInput < script.inputs.size() && script.inputs[m_nextInput].frame <= frame + 1) {
    const ReplayInput& in = script.inputs[m_nextInput];
    if (in.frame > frame) { // reaches the game with the next frame, as the finger's did
      if (in.kind == ReplayInput::Kind::FocusLost || in.kind == ReplayInput::Kind::FocusBack) {
        app().input().QueueFocus(in.kind == ReplayInput::Kind::FocusBack);
      } else if (in.kind == ReplayInput::Kind::ForcePerfect) {
        gm.ForcePerfectGame();
      } else if (in.kind == ReplayInput::Kind::ForceOrbit) {
        gm.ForceOrbitShot();
      } else if (in.kind == ReplayInput::Kind::Golfer) {
        if (GameDatas* datas = m_settings.datas) {
          datas->SetSelectedCharacterType(static_cast<int>(in.at.x));
          datas->SetSelectedCharacterId(static_cast<int>(in.at.y));
        }
        gm.UpdateGolfer();
      } else if (in.kind == ReplayInput::Kind::Tap) {
        app().input().QueuePrimary();
      } else if (in.kind == ReplayInput::Kind::Down || in.kind == ReplayInput::Kind::Move ||
                 in.kind == ReplayInput::Kind::Up) {
        Engine::PointerEvent e;
        e.kind = in.kind == ReplayInput::Kind::Down   ? Engine::PointerEvent::Kind::Down
                 : in.kind == ReplayInput::Kind::Move ? Engine::PointerEvent::Kind::Move
                                                      : Engine::PointerEvent::Kind::Up;
        e.fingerId = 0;
        e.position = in.at;
        app().input().QueuePointer(e);
        if (in.kind == ReplayInput::Kind::Up && gm.gameState() == GameManager::GameState::Green) ++m_scriptPutts;
      } else {
        break; // a decision: taken in its own frame
      }
    } else { // decisions are taken in the frame they were taken in
      switch (in.kind) {
      case ReplayInput::Kind::Chance:
        gm.OneMoreChance();
        break;
      case ReplayInput::Kind::GiveUp:
        gm.StopGame();
        break;
      case ReplayInput::Kind::Stop:
        m_timedOut = true;
        gm.StopGame();
        break;
      default:
        break; // an input for a frame already gone (a file that starts at frame 0): dropped
      }
    }
    ++m_nextInput;
  }
}

void Autoplay::OnDestroy() {
  StopScreens();
  if (!m_scene.gameManager || m_scene.gameManager->destroyed()) return;
  m_scene.gameManager->onWorldLanding.Unsubscribe(m_landHandle);
  m_scene.gameManager->onFirstGreenLanding.Unsubscribe(m_greenHandle);
  m_scene.gameManager->onOtherGreenLanding.Unsubscribe(m_otherGreenHandle);
  m_scene.gameManager->onGameOver.Unsubscribe(m_overHandle);
  if (m_orbitHandle) m_scene.gameManager->onOrbit.Unsubscribe(m_orbitHandle);
}

void Autoplay::NextGame() {
  m_startFrame = app().time().frameCount();
  m_nextInput = 0;
  m_scriptPutts = 0;
  if (const Replay* script = m_settings.script) {
    // The game goes on from the very state it was recorded in.
    GameManager& gm = *m_scene.gameManager;
    gm.driveRandom().SetState(script->drive);
    gm.m_replayShotAngle = script->shotAngle;
    app().time().fixedDeltaTime = script->fixedStep;
    app().time().timeScale = script->timeScale;
    app().time().SetFixedAccumulatorNs(script->accumulatorNs);
    if (gm.m_planet && gm.m_planet->m_birdsParent) gm.m_planet->m_birdsParent->SetLocalRotationZ(script->birdsAngle);
    if (m_scene.arrow && m_scene.arrow->m_arrowAnimator)
      m_scene.arrow->m_arrowAnimator->SetPlayback({script->arrowState, script->arrowTime});
    if (Engine::Anim::Animator* golfer = GolferAnimator(gm))
      golfer->SetPlayback({script->golferState, script->golferTime});
  } else if (m_settings.recorder) {
    m_settings.recorder->CountLineFramesFromNow(); // the line's "frames" count from here
  }
  m_phase = Phase::WaitArmed;
  m_frames = 0;
  m_flightStart = -1;
  m_green = AutoplayGreen(m_settings.green);
  m_gameOver = m_timedOut = m_landed = m_orbited = m_orbitReported = false;
  m_collected = m_nextReady = m_tripled = m_tripleTried = false;
  m_collectedCoins = 0;
  m_jackpot = 0;
  m_bought.clear();
  m_tappedType = -1;
  m_lastLanding = WorldElement::WorldElementType::Fair;
}

void Autoplay::Update() {
  if (done()) return;
  if (m_upPending) {
    // The finger of the last tap on a screen lifts.
    Engine::PointerEvent up;
    up.kind = Engine::PointerEvent::Kind::Up;
    up.fingerId = 1;
    up.position = m_upAt;
    app().input().QueuePointer(up);
    m_upPending = false;
  }
  if (m_tapCooldown > 0) --m_tapCooldown;
  if (m_settings.script) {
    UpdateScripted();
    return;
  }
  GameManager& gm = *m_scene.gameManager;
  ++m_frames;
  if (m_orbited && m_phase == Phase::InPlay && m_settings.main) {
    // The ball is in orbit and the orbit panel is up: the game ends there, without a card.
    CaptureEnd();
    m_phaseFrames = 0;
    m_phase = Phase::EndGame;
  }
  // A popup between drives is answered before anything else is tapped (the drive waits under it).
  if (m_settings.main && AnswerScreens()) return;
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
  case Phase::EndGame:
    UpdateEndGame();
    break;
  case Phase::Shop:
    UpdateShop();
    break;
  case Phase::Errand:
    UpdateErrand();
    break;
  case Phase::InPlay:
    if (m_gameOver && m_settings.main) {
      // The end-of-game card is up: the autoplay takes the coins through it.
      CaptureEnd();
      m_phaseFrames = 0;
      m_phase = Phase::EndGame;
      break;
    }
    if (m_gameOver) {
      CaptureEnd();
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
    if (m_green.active() && m_scene.ball) m_green.Update(app(), gm, *m_scene.ball, m_puttRandom);
    if (!gm.playing()) break;
    if (m_frames - m_flightStart > static_cast<long long>(m_settings.maxGameSeconds * 60.0)) {
      m_timedOut = true;
      Decide('s');
      if (m_settings.main)
        m_settings.main->StopGame();
      else
        gm.StopGame();
    }
    break;
  }
}

void Autoplay::CaptureEnd() {
  const GameManager& gm = *m_scene.gameManager;
  m_end.shotAngle = gm.shotAngle();
  m_end.perfect = gm.isPerfectShot();
  m_end.distance = m_orbited ? 0 : gm.distance(); // an orbit measures no distance (the last game's is left)
  m_end.lastEarnedCoins = gm.lastEarnedCoins();
  m_end.holeScore = gm.holeScore();
  m_end.state = gm.gameState();
  m_end.inWater = m_scene.ball && m_scene.ball->isInWater();
  m_end.obstaclesBroken = CountDestroyed(WorldElement::WorldElementType::Obstacle);
  m_end.orbit = m_orbited;
  m_end.world = selectedWorld();
  m_end.golfer = m_settings.datas ? m_settings.datas->selectedCharacterId() : 0;
  m_overFrames = m_frames;
  // Where the game lies in the run (a --frames screenshot of one moment of it counts the run's frames).
  Engine::Log::Info("autoplay", "game {} ended at frame {} of the run", m_played + 1, app().time().frameCount());
  if (const GameDatas* datas = m_settings.datas)
    for (int type = 0; type < UpgradeCount; ++type)
      m_end.levels[type] = datas->GetUpgradeLevel(type);
}

void Autoplay::Report() {
  if (m_settings.script) CaptureEnd(); // a replay reports in the frame its game ended
  const GameEnd& end = m_end;
  std::string landing;
  if (end.orbit)
    landing = "Orbit";
  else if (end.holeScore != GameManager::HoleScores::None)
    landing = "Hole";
  else if (end.inWater)
    landing = "Water";
  else if (end.state == GameManager::GameState::Green)
    landing = "Green";
  else
    landing = m_landed ? WorldElement::TypeName(m_lastLanding) : "None";
  if (m_settings.script) m_overFrames -= m_settings.script->result.lineFrom;

  ++m_played;
  ++m_gamesInWorld;
  nlohmann::ordered_json line;
  line["game"] = m_played;
  line["world"] = WorldName(end.world);
  line["arrowAngle"] = Rounded(end.shotAngle);
  line["perfect"] = end.perfect;
  line["distance"] = end.distance;
  line["lastEarnedCoins"] = end.lastEarnedCoins;
  line["landing"] = landing;
  line["holeScore"] = HoleName(end.holeScore);
  line["state"] = StateName(end.state);
  line["frames"] = m_overFrames;
  line["obstaclesBroken"] = end.obstaclesBroken;
  line["putts"] = putts();
  line["timedOut"] = m_timedOut;
  if (m_settings.script) {
    // A replay plays the game again, not the screens after it: what they decided comes as it was recorded.
    if (m_settings.datas) {
      nlohmann::ordered_json levels;
      for (int type = 0; type < UpgradeCount; ++type)
        levels[UpgradeName(type)] = end.levels[type];
      line["levels"] = levels;
    }
    const auto recorded = nlohmann::ordered_json::parse(m_settings.script->result.line, nullptr, false);
    if (recorded.is_object())
      for (const auto& [key, value] : recorded.items())
        if (!line.contains(key)) line[key] = value;
  } else if (GameDatas* datas = m_settings.datas; datas && m_settings.prices) {
    // The levels this drive was played with, then the end-of-game shopping.
    nlohmann::ordered_json levels;
    for (int type = 0; type < UpgradeCount; ++type)
      levels[UpgradeName(type)] = end.levels[type];
    line["levels"] = levels;
    nlohmann::ordered_json bought = nlohmann::ordered_json::array();
    const auto earned = static_cast<std::uint64_t>(std::max(0, end.lastEarnedCoins));
    if (m_settings.main) {
      for (int type : m_bought)
        bought.push_back(UpgradeName(type));
    } else {
      m_collectedCoins = earned;
      for (int type : PayAndShop(*datas, *m_settings.prices, earned))
        bought.push_back(UpgradeName(type));
    }
    line["bought"] = bought;
    line["coins"] = datas->coins();
    line["collected"] = m_collectedCoins;
    line["tripled"] = m_tripled;
    line["jackpot"] = m_jackpot;
    line["diamonds"] = datas->diamonds();
  }
  if (m_settings.main) {
    line["golfer"] = end.golfer;
    line["visited"] = m_visits;
    m_visits.clear();
  }
  m_lastLine = line.dump();
  if (m_settings.recorder) m_settings.recorder->Finish(m_lastLine);
  if (m_settings.output) m_settings.output(m_lastLine);
}

int RunAutoplay(Engine::Application& app, const LaunchOptions& options, Engine::Preferences& /*player's*/,
                const std::function<void()>& lastFrame) {
  GameConfig config = GameConfig::Load();
  GameAssets assets = GameAssets::Load();
  // A run plays like a new player on a record of its own that is never written, with preferences of its own:
  // the save and the settings in the data folder stay as they were, and the same seed plays the same games
  // whatever is in that folder.
  // The publisher's modules start on the first remote lookup and keep their session count and connection
  // dates in the shared preferences: during the run those are the run's own too.
  Engine::Preferences ownPreferences;
  Engine::Preferences& shared = Engine::Preferences::Shared();
  Engine::Preferences::SetShared(&ownPreferences);
  struct RestoreShared {
    Engine::Preferences& previous;
    ~RestoreShared() { Engine::Preferences::SetShared(&previous); }
  } restoreShared{shared};
  // The unlocks draw from a generator of the run's own (seeded below from the run's seed), as the game's draw
  // from its application's.
  Engine::Random unlockRandom;
  GameDatas::Services services;
  const int golfers = static_cast<int>(assets.golfers.size());
  const int worlds = static_cast<int>(assets.planets.size());
  services.golferCount = [golfers] { return golfers; };
  services.worldCount = [worlds] { return worlds; };
  services.randomRange = [&unlockRandom](int min, int max) { return unlockRandom.Range(min, max); };
  GameDatas datas(std::string(), ownPreferences, services);
  Engine::Log::Info("autoplay", "playing on a fresh player record that is never saved; {} is left alone",
                    Engine::DataFolder::File("product.sav"));
  GameContext context;
  context.config = &config;
  context.assets = &assets;
  context.datas = &datas;
  context.preferences = &ownPreferences;
  context.remoteString = [](const std::string& key) -> std::optional<std::string> {
    if (!Orvane::OVRemoteConfig::GetValueByKey(key)) return std::nullopt;
    return Orvane::OVRemoteConfig::GetStringValue(key);
  };
  int worldId = 0;
  if (!options.world.empty()) {
    worldId = FindWorld(context, options.world);
    if (worldId < 0) {
      std::fprintf(stderr, "quillo-golf: no world '%s' in the catalogue\n", options.world.c_str());
      return 2;
    }
  }
  datas.UnlockWorld(worldId); // gives the world its wallet and levels
  datas.SetSelectedWorldId(worldId);
  std::string planet;
  if (worldId < static_cast<int>(assets.planets.size())) {
    planet = assets.planets[static_cast<std::size_t>(worldId)].Prefab(config.game.planetDifficulty);
    if (planet.rfind("planets/", 0) == 0) planet = planet.substr(8);
  }

  Autoplay::Settings settings;
  settings.games = options.autoplay;
  settings.planet = planet;
  for (const auto& world : assets.planets) {
    std::string name = world.Prefab(config.game.planetDifficulty);
    if (name.rfind("planets/", 0) == 0) name = name.substr(8);
    settings.worlds.push_back(std::move(name));
  }
  settings.datas = &datas;
  settings.prices = &config.game;
  settings.output = [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  // The birds are decorations, scattered afresh each time a world is applied, and a flight's contacts are
  // worked out among every body in the world, birds included: with the birds where the machine's randomness
  // put them, the same drive could end a step apart. The run places them from its own seed instead.
  const std::uint32_t decorationSeed = app.random().NextU32();
  unlockRandom.Seed(decorationSeed ^ 0x9E3779B9u); // no draw of its own: the run's other seeds stay as they were
  PlanetManager::DecorationRandom().Seed(decorationSeed);
  // The screens' texts name the worlds the player leaves and goes to, as the application manager's do.
  Engine::Localization& terms = Engine::Localization::Shared();
  struct Params {
    Engine::Localization& terms;
    Engine::Localization::ProviderHandle handle;
    ~Params() { terms.UnregisterParameterProvider(handle); }
  } params{terms, terms.RegisterParameterProvider([&](const std::string& name) -> std::optional<std::string> {
             const int world = datas.selectedWorldId();
             const int count = static_cast<int>(assets.planets.size());
             const int id = name == "new_planet" ? std::min(world + 1, count - 1) : world;
             if ((name != "new_planet" && name != "leaving_planet") || id < 0 || id >= count) return std::nullopt;
             return terms.GetTerm(assets.planets[static_cast<std::size_t>(id)].name);
           })};
  // The main panel's link to the application's clocks is the run's own while it plays (see below).
  bool newDay = true;
  struct RestoreClocks {
    Screens::AppClockLinks previous = Screens::MainPanel::clocks();
    ~RestoreClocks() { Screens::MainPanel::clocks() = previous; }
  } restoreClocks;
  std::unique_ptr<ReplayStore> store;
  if (!options.recordDir.empty()) store = std::make_unique<ReplayStore>(options.recordDir, /*keepAll=*/true);
  app.scenes().RegisterScene("Autoplay", [&](Engine::Scene& scene) {
    GameplaySceneOptions sceneOptions;
    sceneOptions.withEffects = !options.headless || !options.screenshot.empty(); // drawn when a picture is asked for
    Autoplay::Settings own = settings;
    // The whole main scene with its screens; the autoplay taps them.
    Scene::MainSceneManager::Host host;
    host.context = context;
    host.gameplay = sceneOptions;
    host.canWatchRewardedVideo = [] { return Orvane::OVMediation::IsRewardedReady(); };
    host.showVideo = [](bool highValue, std::function<void(bool)> closed) {
      if (highValue)
        Orvane::OVMediation::ShowRewardedWithId(Orvane::OVMediation::HighValueRewardedAdUnitId(), std::move(closed),
                                                "default");
      else
        Orvane::OVMediation::ShowRewarded(std::move(closed), "default");
    };
    host.highValueAds = [] { return Orvane::OVRemoteConfig::GetBooleanValue("HighValueAds"); };
    host.utcLaunchTime = 0; // a run's clock: the seasonal panel and the gifts never depend on the day
    // A run is a player's first session of a new day, whatever the date: the daily gift opens the run.
    Screens::MainPanel::clocks() = {};
    Screens::MainPanel::clocks().newDay = &newDay;
    own.main = &scene.CreateObject("MainSceneManager").AddComponent<Scene::MainSceneManager>(std::move(host));
    GameplayScene built = own.main->game();
    if (store) {
      // Every game is recorded as it is played through the screens; its line completes it.
      ReplayRecorder::Setup setup;
      setup.gameManager = built.gameManager;
      setup.shotArea = built.shotArea;
      setup.arrow = built.arrow ? built.arrow->m_arrowAnimator : nullptr;
      setup.datas = &datas;
      setup.assets = &assets;
      setup.planetDifficulty = config.game.planetDifficulty;
      setup.store = store.get();
      setup.runSeed = static_cast<std::uint64_t>(options.seed);
      setup.awaitLine = true;
      own.recorder = &scene.CreateObject("ReplayRecorder").AddComponent<ReplayRecorder>(setup);
    }
    scene.CreateObject("Autoplay").AddComponent<Autoplay>(built, own);
  });
  if (!app.scenes().LoadSceneNow("Autoplay")) return 1;
  if (options.frames > 0) {
    app.Run(static_cast<int>(options.frames - 1));
    if (lastFrame) lastFrame();
    app.Run(1);
  } else {
    app.Run(-1);
  }
  Engine::Log::Info("autoplay", "played {} games in {} frames", options.autoplay, app.time().frameCount());
  // The scene goes before the data it points at.
  app.scenes().activeScene().DestroyAllNow();
  return 0;
}

} // namespace Quillo
