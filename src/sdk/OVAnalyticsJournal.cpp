#include "sdk/OVAnalyticsJournal.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace Orvane {
namespace {

std::string UtcIso(std::int64_t utc) {
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

void OVAnalyticsJournal::Append(const std::string& module, const std::string& kind,
                                const nlohmann::ordered_json& fields, std::int64_t maxBytes) {
  nlohmann::ordered_json line;
  line["time"] = UtcIso(Engine::Clock::UtcNow());
  line["module"] = module;
  line["kind"] = kind;
  line["fields"] = fields;
  // Invalid UTF-8 from outside (a device name, a server's id) is replaced rather than failing the line.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

  const std::string path = Engine::DataFolder::File(FileName);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && st.st_size > 0 &&
      static_cast<std::int64_t>(st.st_size) + static_cast<std::int64_t>(text.size()) > maxBytes) {
    Engine::Files::Move(path, Engine::DataFolder::File(PreviousFileName));
  }
  if (std::string why; !Engine::Files::IsRegularOrMissing(path, &why)) {
    // A pipe or a folder in the journal's place would block every event or take none: keep it aside.
    const std::string aside = Engine::Files::SetAside(path);
    Engine::Log::Error("analytics", "{}; {}", why,
                       aside.empty() ? "no events are recorded" : "kept as '" + aside + "'");
    if (aside.empty()) return;
  }
  // Non-blocking open: should a pipe appear in its place after the check, the event is lost, not the frame.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0 || !WriteAll(fd, text)) {
    static bool reported = false;
    if (!reported) Engine::Log::Error("analytics", "cannot write '{}': {}", path, std::strerror(errno));
    reported = true;
  }
  if (fd >= 0) ::close(fd);
}

} // namespace Orvane
