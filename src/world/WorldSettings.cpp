#include "world/WorldSettings.h"

WorldSettings& WorldSettings::Shared() {
  static WorldSettings settings;
  return settings;
}
