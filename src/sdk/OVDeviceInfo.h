#pragma once
// What the SDK reports about the device: the hardware report of the first launch and the identification
// headers of requests to the publisher's API.
#include <string>

namespace Orvane {

struct OVDeviceInfo {
  std::string type;  // "Handheld" on phones, "Desktop" elsewhere
  std::string model; // the device model name
  std::string name;  // the device's own name (host name)
  int systemMemoryMB = 0;
  int graphicsMemoryMB = 0; // 0 when the system does not tell
  int processorCount = 0;
  int processorFrequencyMHz = 0; // 0 when the system does not tell
  // "<platform> OS <release> / <machine>", e.g. "Linux OS 6.1.0-13-amd64 / x86_64"
  std::string operatingSystem;
  // Stable for this installation's machine, without revealing the machine's own identifier.
  std::string uniqueIdentifier;

  static OVDeviceInfo Collect();
};

} // namespace Orvane
