#pragma once
// The SDK-wide settings ("Orvane/OVMainSettings"): the publisher API's key identifier and signing key, and
// the log level every module's log lines obey.
#include "sdk/OVModuleSettings.h"

#include <string>

namespace Orvane {

enum class LogLevel { None = 0, Verbose = 1 };

struct OVMainSettings : OVModuleSettings {
  // Key identifier of the publisher's API; empty: the MD5 digest of the signing key stands in.
  std::string ApiKey;
  // The key that signs requests to the publisher's API. Never logged, never written anywhere else; a run may
  // replace it with the QUILLO_SIGNING_KEY environment variable. Empty: requests are not sent.
  std::string SigningKey;
  Orvane::LogLevel LogLevel = Orvane::LogLevel::Verbose;
  bool QaModeInEditor = false;
  void Read(const nlohmann::json& json, const std::string& assetName) override;
};

} // namespace Orvane
