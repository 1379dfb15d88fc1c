#pragma once
// Notifications the game leaves for later ("your coins are waiting"). The schedule is a small JSON file in the
// data folder, written atomically at every change, so a notification planned before the game closed still
// falls due after it. A desktop has no system service that fires while the game is closed: one that fell due
// is shown while the game runs (Poll, every few seconds) or at the next start, through the desktop's
// notification service over D-Bus; headless runs only log it. A schedule file that cannot be read is kept
// aside as "<file>.corrupt-<seconds>" and the schedule starts empty.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct LocalNotification {
  std::string title;
  std::string text;
  std::int64_t fireAtUtc = 0; // seconds since 1970
  std::string smallIcon;      // names of the icons and colour as the phone's service takes them
  std::string largeIcon;
  std::string smallIconColor;
};

class LocalNotifications final {
public:
  // Shows one notification; true when it was shown.
  using Presenter = std::function<bool(const LocalNotification&)>;

  // `scheduleFile` empty: memory only.
  explicit LocalNotifications(std::string scheduleFile, Presenter presenter = {});

  void Schedule(LocalNotification notification);
  void CancelAll();
  const std::vector<LocalNotification>& scheduled() const { return m_scheduled; }

  // Shows and removes every notification due at `nowUtc`; returns how many fell due.
  int Poll(std::int64_t nowUtc);

  // The game's schedule (null when none was set up: scheduling is then only logged).
  static LocalNotifications* Shared();
  static void SetShared(LocalNotifications* notifications);

private:
  void Load();
  void Store();

  std::string m_path;
  Presenter m_presenter;
  std::vector<LocalNotification> m_scheduled;
};

namespace DesktopNotifications {
// Calls org.freedesktop.Notifications.Notify on the session bus. False (logged once) when there is no session
// bus or no notification service.
bool Show(const std::string& title, const std::string& text);
// The presenter for a run: the desktop service in a window, only a log line headless.
LocalNotifications::Presenter ForRun(bool headless);
} // namespace DesktopNotifications

} // namespace Engine
