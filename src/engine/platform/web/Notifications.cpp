#include "engine/platform/LocalNotifications.h"

#include "engine/core/Log.h"

// A page has no notification service of its own that works while the tab is closed: the schedule is kept,
// and a notification that falls due is only logged.
namespace Engine::DesktopNotifications {

bool Show(const std::string& title, const std::string&) {
  Log::Info("notifications", "no notification service in the browser: '{}' not shown", title);
  return false;
}

} // namespace Engine::DesktopNotifications
