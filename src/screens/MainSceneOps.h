#pragma once
// What the main scene's screens ask of the main scene. The screens sit below the application layer, so they
// never see the main scene manager itself: it implements this interface and hands it to every screen when the
// scene's interface is built (see ScreenBuild below).
//
// The operations follow the main scene manager's own list: the game's flow (reset, stop, one more chance), the
// currencies, the selected golfer and ball, the one rewarded-video path, the worlds, and the screens it opens.
// The services block gives the screens the run's tuning, catalogue, player data and clocks without reaching
// into the application manager.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Scene;
class Transform;
} // namespace Engine

namespace Quillo {
class GameConfig;
class GameAssets;
class GameDatas;
class GameManager;
namespace UI {
class AUIManager;
class AUIPanel;
class AUIPopup;
} // namespace UI
} // namespace Quillo

namespace Quillo::Screens {

enum class RewardedVideoEvent : int { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };

// The class names under which the main scene's screens are registered. Opening one by name that the scene did
// not build is a configuration error of the interface (logged in a run, thrown in tests).
namespace ScreenNames {
inline constexpr const char* MainPanel = "MainPanel";
inline constexpr const char* FakeMainPanel = "FakeMainPanel";
inline constexpr const char* GamePanel = "GamePanel";
inline constexpr const char* EndGamePanel = "EndGamePanel";
inline constexpr const char* JackpotPanel = "JackpotPanel";
inline constexpr const char* ClubHousePanel = "ClubHousePanel";
inline constexpr const char* ShopPanel = "ShopPanel";
inline constexpr const char* OrbitPanel = "OrbitPanel";
inline constexpr const char* NewWorldPopup = "NewWorldPopup";
inline constexpr const char* CharacterUnlockPopup = "CharacterUnlockPopup";
inline constexpr const char* DailyGiftPopup = "DailyGiftPopup";
inline constexpr const char* ChristmasPanel = "ChristmasPanel";
inline constexpr const char* GoldenBallPopup = "GoldenBallPopup";
inline constexpr const char* GiftWheelPanel = "GiftWheelPanel";
inline constexpr const char* OfflineEarningPopup = "OfflineEarningPopup";
inline constexpr const char* SettingsPanel = "SettingsPanel";
inline constexpr const char* RatingPopup = "RatingPopup";
inline constexpr const char* LeaveGamePopup = "LeaveGamePopup";
inline constexpr const char* ForceUpdatePopup = "ForceUpdatePopup";
inline constexpr const char* ConnectivityPopup = "ConnectivityPopup";
} // namespace ScreenNames

class IMainScene {
public:
  virtual ~IMainScene() = default;

  // --- the game's flow -------------------------------------------------------------------------------------
  virtual void ResetGame() = 0;
  virtual void StopGame() = 0;
  virtual void OneMoreChance() = 0;
  virtual void TutoGreenShot(Engine::Vec2 axis, bool isThumbDown) = 0;
  virtual Engine::Vec3 GetGolferDirection() const = 0;

  // --- currencies and the selection ------------------------------------------------------------------------
  virtual void AddCoins(std::uint64_t gain) = 0; // to the selected world; requests a save
  virtual void AddDiamonds() = 0;                // the game's last earned diamonds; requests a save
  virtual void UpdateCurrencies() = 0;           // the main panel rewrites its coin and diamond texts
  virtual void UpdateGolfer() = 0;
  virtual void UpdateBall() = 0;

  // --- the one rewarded-video path --------------------------------------------------------------------------
  // False: no video was offered and nothing was paused. True: adEvent receives Rewarded or Failed exactly once.
  virtual bool ShowRewardedVideo(std::function<void(RewardedVideoEvent)> adEvent) = 0;

  // --- worlds ------------------------------------------------------------------------------------------------
  virtual void UnlockWorld(int worldId) = 0;
  virtual void OnWorldStay() = 0;
  virtual void OnNextWorld() = 0;
  virtual void OnWorldChange(int worldId) = 0;
  virtual Engine::Vec2 GetDistanceFromUnlock(int distance) const = 0;
  virtual int GetMaxCharacterUnlock() const = 0;
  virtual bool IsLastPlanet() const = 0;
  virtual bool IsLastPlanetGoal() const = 0;
  virtual bool IsNextWordUnlocked() const = 0; // spelled as the game has always spelled it
  // Raised after the selected world changed (club house travel, orbit go), with the new world's id.
  Engine::Event<int> onWorldChanged;

  // --- screens -----------------------------------------------------------------------------------------------
  virtual void OpenShop() = 0;
  virtual void OpenSettingsPanel() = 0;
  virtual void OpenJackpotPanel(std::uint64_t lastEarnedCoins) = 0;
  // Any registered screen by its ScreenNames name: a panel with history (not additive), or a popup.
  virtual UI::AUIPanel* OpenPanelNamed(const std::string& name) = 0;
  virtual UI::AUIPopup* OpenPopupNamed(const std::string& name) = 0;
  virtual void OnQuit() = 0;

  // --- flags the screens set, cleared after the next end of game's routine -------------------------------------
  bool characterUnlocked = false;
  bool newWorldUnlocked = false;
  bool rewardedShown = false;
  int lastUnlockedCharacter = 0;

  // --- services ------------------------------------------------------------------------------------------------
  virtual GameConfig& config() = 0;
  virtual GameAssets& assets() = 0;
  virtual GameDatas& datas() = 0;
  virtual GameManager* gameManager() = 0;
  virtual UI::AUIManager& ui() = 0;
  virtual void RequestSave() = 0; // the debounced save
  virtual bool CanWatchRewardedVideo() const = 0;
  virtual std::uint32_t UtcTime() const = 0; // seconds, the application manager's clock
  virtual float RealTimeSinceStartup() const = 0;
};

// Handed to each group of screens while the main scene's interface is built. A group adds its objects under
// canvasRoot, appends its panels and popups to the lists (the manager registers them all at once), and keeps
// `main` for its operations. Each group has one entry point, e.g. BuildCollectionScreens(ScreenBuild&).
struct ScreenBuild {
  Engine::Scene& scene;
  Engine::Transform& canvasRoot;
  IMainScene& main;
  std::vector<UI::AUIPanel*>& panels;
  std::vector<UI::AUIPopup*>& popups;
};

} // namespace Quillo::Screens
