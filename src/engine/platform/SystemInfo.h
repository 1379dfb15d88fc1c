#pragma once
// What the game may know about the machine and itself: for the hardware report sent with analytics, the
// number culture, and the version label.
#include <string>

namespace Engine::SystemInfo {

struct Device {
  std::string platform;        // SDL's name: "Linux", "Android", "iOS", "Windows", "Mac OS X"
  std::string operatingSystem; // with the kernel or system release, e.g. "Linux 6.1.0-13-amd64 x86_64"
  std::string deviceModel;     // vendor and product where the system tells, else the machine type
  int cpuCount = 1;
  int systemMemoryMB = 0;
  int screenWidth = 0; // pixels of the main display; 0 when no display is open (headless)
  int screenHeight = 0;
};

Device Describe();

// The player's preferred language as an English name ("French", "Japanese"), from the system's locale
// settings; "English" when the system does not say.
std::string SystemLanguage();

// "com.quillo.golf"
const std::string& ApplicationIdentifier();
// The build's version, e.g. "0.1.0".
const std::string& ApplicationVersion();

} // namespace Engine::SystemInfo
