/*
 * Gathers the device report in one pass from the engine's system description, the host name, uname
 * and a few Linux system files. A source that cannot be read leaves an empty text, a zero or a
 * simpler fallback, so collecting does not stop on it.
 */
#include "sdk/OVDeviceInfo.h"

#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

namespace Orvane {
namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
    s.pop_back();
  std::size_t b = s.find_first_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b);
}

int ProcessorMHz() {
  if (auto max = Engine::Files::ReadAll("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
    // The file gives kHz, so 3600000 becomes 3600 MHz; strtol stops at the trailing newline.
    long khz = std::strtol(max->c_str(), nullptr, 10);
    if (khz > 0) return static_cast<int>(khz / 1000);
  }
  if (auto info = Engine::Files::ReadAll("/proc/cpuinfo")) {
    std::size_t at = info->find("cpu MHz");
    if (at != std::string::npos) {
      std::size_t colon = info->find(':', at);
      if (colon != std::string::npos) return static_cast<int>(std::strtod(info->c_str() + colon + 1, nullptr));
    }
  }
  return 0;
}

} // namespace

OVDeviceInfo OVDeviceInfo::Collect() {
  Engine::SystemInfo::Device d = Engine::SystemInfo::Describe();
  OVDeviceInfo info;
  info.type = (d.platform == "Android" || d.platform == "iOS") ? "Handheld" : "Desktop";
  info.model = d.deviceModel;
  char host[256] = {};
  // Passing one byte less than the zeroed buffer keeps the name terminated even if it is cut
  // short.
  if (::gethostname(host, sizeof host - 1) == 0) info.name = host;
  info.systemMemoryMB = d.systemMemoryMB;
  info.processorCount = d.cpuCount;
  info.processorFrequencyMHz = ProcessorMHz();
  utsname u{};
  if (::uname(&u) == 0)
    info.operatingSystem = d.platform + " OS " + u.release + " / " + u.machine;
  else
    info.operatingSystem = d.platform;
  std::string machineId = Trimmed(Engine::Files::ReadAll("/etc/machine-id").value_or(""));
  if (machineId.empty()) machineId = info.name;
  // Hashing the application identifier with the machine's gives two applications on one machine
  // different values. Changing this text changes the identifier of existing installations.
  info.uniqueIdentifier = Engine::Crypto::Md5Hex(Engine::SystemInfo::ApplicationIdentifier() + ":" + machineId);
  return info;
}

} // namespace Orvane
