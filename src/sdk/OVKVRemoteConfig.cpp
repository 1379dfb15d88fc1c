/*
 * Checks the launch number and cache file before the process's single fetch.
 */
#include "sdk/OVKVRemoteConfig.h"

namespace Orvane {

void OVKVRemoteConfig::InitializeModule() {
  if (isInit) return;
  NoteLaunch();
  EnsureCacheFile();
  isInit = true;
  FetchData(nullptr);
}

} // namespace Orvane
