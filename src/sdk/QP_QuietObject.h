#pragma once
// The two blocking checks the remote configuration can switch on: "use_force_update" makes a player whose
// application is older than "app_version" update it, "use_force_internet" keeps the game behind a "no
// connection" popup while the network cannot be reached. This object decides when each popup opens and closes;
// the popups themselves are screens that follow onInternetPopup and onUpdatePopup (and the open flags when they
// are built later). One instance, kept across scene loads; a second copy removes itself.
//
// The connection check sends one GET to a well-known public address (the preference CheckAddressKey, else
// DefaultCheckAddress) and counts any HTTP answer as connected. It gives up after 5 s (a hanging server is a
// failure), and a network the platform already reports unreachable (--offline) fails without sending anything.
// The first failure only schedules a retry 5 s later; the second opens the popup; a later success closes it.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/HttpClient.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <optional>
#include <string>

namespace Orvane {

class QP_QuietObject final : public Engine::Component {
public:
  static constexpr const char* CheckAddressKey = "system.connectivityCheckAddress";
  static constexpr const char* DefaultCheckAddress = "https://example.com/";
  static constexpr const char* StoreAddressKey = "system.storeAddress";
  static constexpr double CheckTimeoutSeconds = 5;
  static constexpr double RecheckSeconds = 5;

  static QP_QuietObject* instance();
  // The living instance, else a new one in the persistent scene (nullptr without a running application).
  static QP_QuietObject* FindOrCreate();

  // The address the store page opens at: the preference StoreAddressKey when it is an http(s) address, else
  // the store's public page of this application.
  static std::string StoreAddress();

  // --- settings ------------------------------------------------------------------------------------------
  std::string checkAddress;            // empty: the preference, else DefaultCheckAddress
  std::string extraCaFile;             // a certificate authority trusted besides the system's (tests)
  bool check_internet_each_5sc = true; // keep checking every 5 s instead of once
  // Replaces the request (tests): start a check and call `done` once with whether the network answered.
  std::function<void(std::function<void(bool)> done)> checker;

  // --- the switches --------------------------------------------------------------------------------------
  bool forceInternetValue = false;
  bool forceUpdateValue = false;
  // Once, right after the remote values are in force. A second call is ignored.
  void Init(bool forceInternet, bool forceUpdate, const std::string& remoteVersion);
  // The running application's version; the version check waits for it when Init comes first.
  void SetApplicationVersion(const std::string& version);
  const std::string& applicationVersion() const { return m_applicationVersion; }

  // --- the popups ----------------------------------------------------------------------------------------
  bool internetPopupOpen() const { return m_internetOpen; }
  bool updatePopupOpen() const { return m_updateOpen; }
  Engine::Event<bool> onInternetPopup; // true: open it, false: close it
  Engine::Event<> onUpdatePopup;       // open it (nothing ever closes it)
  // The update popup's button: opens StoreAddress() through the platform's browser.
  static void OpenStore();

  // Checks started so far (each attempt counts), for logs and tests.
  int checksStarted() const { return m_checksStarted; }

  void Awake() override;
  void OnDestroy() override;

private:
  Engine::Routine Checks(bool loop);
  void StartCheck(std::function<void(bool)> done);
  void RunVersionCheck();
  void OpenInternetPopup();
  void CloseInternetPopup();

  bool m_initialized = false;
  bool m_internetOpen = false;
  bool m_updateOpen = false;
  std::optional<std::string> m_remoteVersion; // set by Init while the version check waits
  std::string m_applicationVersion;
  bool m_versionChecked = false;
  int m_checksStarted = 0;
  Engine::HttpClient::RequestId m_request = 0;
};

} // namespace Orvane
