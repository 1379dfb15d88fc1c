/*
 * Keeps a list of notifications in memory and mirrors it to a JSON file. The constructor loads the
 * file, Schedule and CancelAll change the list and store it again at once, and Poll takes out what
 * has fallen due, stores the rest and hands each due one to the presenter. Without a presenter,
 * due notifications are only logged.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine {
namespace {

// Not owned: whoever calls SetShared keeps the object alive while it is set, and passes null
// before destroying it.
LocalNotifications* g_shared = nullptr;

nlohmann::json ToJson(const LocalNotification& n) {
  return {{"title", n.title},         {"text", n.text},           {"fireAtUtc", n.fireAtUtc},
          {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"smallIconColor", n.smallIconColor}};
}

LocalNotification FromJson(const nlohmann::json& j) {
  LocalNotification n;
  // Title, text and time are required: at() throws when one is missing, which makes Load reject
  // the whole file. The icon fields may be absent and then become empty.
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  n.fireAtUtc = j.at("fireAtUtc").get<std::int64_t>();
  n.smallIcon = j.value("smallIcon", std::string());
  n.largeIcon = j.value("largeIcon", std::string());
  n.smallIconColor = j.value("smallIconColor", std::string());
  return n;
}

} // namespace

LocalNotifications::LocalNotifications(std::string scheduleFile, Presenter presenter)
    : m_path(std::move(scheduleFile)), m_presenter(std::move(presenter)) {
  Load();
}

void LocalNotifications::Load() {
  if (m_path.empty() || !Files::Exists(m_path)) return;
  const std::optional<std::string> bytes = Files::ReadAll(m_path);
  try {
    if (!bytes || bytes->size() > 1 << 20) throw std::runtime_error("unreadable or too large");
    const nlohmann::json root = nlohmann::json::parse(*bytes);
    // Filled apart from m_scheduled, so a bad entry halfway through never leaves part of the file
    // on the schedule.
    std::vector<LocalNotification> loaded;
    for (const nlohmann::json& j : root.at("notifications"))
      loaded.push_back(FromJson(j));
    m_scheduled = std::move(loaded);
  } catch (const std::exception& e) {
    const std::string aside = m_path + ".corrupt-" + std::to_string(Clock::UtcNow());
    Log::Warn("notifications", "schedule {} unreadable ({}): kept as {}, starting empty", m_path, e.what(), aside);
    // The move must come before Store, which writes to the same path and would replace the
    // unreadable file.
    Files::Move(m_path, aside);
    m_scheduled.clear();
    Store();
  }
}

void LocalNotifications::Store() {
  if (m_path.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const LocalNotification& n : m_scheduled)
    list.push_back(ToJson(n));
  const nlohmann::json root = {{"notifications", std::move(list)}};
  std::string error;
  if (!Files::WriteAtomically(m_path, root.dump(1) + "\n", &error))
    Log::Error("notifications", "schedule not written to {}: {}", m_path, error);
}

void LocalNotifications::Schedule(LocalNotification notification) {
  Log::Info("notifications", "scheduled '{}' for {}", notification.title, notification.fireAtUtc);
  m_scheduled.push_back(std::move(notification));
  Store();
}

void LocalNotifications::CancelAll() {
  if (m_scheduled.empty()) return;
  m_scheduled.clear();
  Store();
}

int LocalNotifications::Poll(std::int64_t nowUtc) {
  std::vector<LocalNotification> due;
  // Later ones move to the front and due ones to the back, each group in the order it was
  // scheduled. With nowUtc 100 and times 90, 150, 100 the list becomes 150, 90, 100: the last two
  // are due, since a time equal to now counts, and Poll returns 2.
  auto firstDue = std::stable_partition(m_scheduled.begin(), m_scheduled.end(),
                                        [nowUtc](const LocalNotification& n) { return n.fireAtUtc > nowUtc; });
  if (firstDue == m_scheduled.end()) return 0;
  // Copied to a local list, so a presenter may call Schedule without disturbing the loop below.
  due.assign(firstDue, m_scheduled.end());
  m_scheduled.erase(firstDue, m_scheduled.end());
  // Off the schedule before it is shown: a crash while showing never shows it twice.
  Store();
  for (const LocalNotification& n : due) {
    if (m_presenter)
      m_presenter(n);
    else
      Log::Info("notifications", "due: '{}' - {}", n.title, n.text);
  }
  return static_cast<int>(due.size());
}

LocalNotifications* LocalNotifications::Shared() { return g_shared; }
void LocalNotifications::SetShared(LocalNotifications* notifications) { g_shared = notifications; }

namespace DesktopNotifications {

LocalNotifications::Presenter ForRun(bool headless) {
  if (headless)
    return [](const LocalNotification& n) {
      Log::Info("notifications", "headless: would show '{}' - {}", n.title, n.text);
      return true;
    };
  return [](const LocalNotification& n) {
    Log::Info("notifications", "showing '{}'", n.title);
    return Show(n.title, n.text);
  };
}

} // namespace DesktopNotifications

} // namespace Engine
