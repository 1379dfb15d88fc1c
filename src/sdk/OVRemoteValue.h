#pragma once
// A value of the remote-configuration store and the conversions its getters apply. Values are text (the
// registered defaults), whole numbers (the modules' switches), numbers (fetched JSON numbers) or booleans.
#include "sdk/OVCulture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Orvane {

using OVRemoteValue = std::variant<std::string, std::int32_t, double, bool>;

// The value as text, as the device would print it: numbers in the device culture, "True"/"False".
std::string TextOf(const OVRemoteValue& value, const OVCulture& culture);
const char* KindOf(const OVRemoteValue& value);

// General conversions; nullopt with a reason in `error` when the value does not convert.
// To a 32-bit integer: texts as whole numbers, numbers rounded half to even, booleans as 1 and 0.
std::optional<std::int32_t> ToInt32(const OVRemoteValue& value, std::string& error);
// To a boolean: booleans, the words true and false in any case, numbers (non-zero is true).
std::optional<bool> ToBoolean(const OVRemoteValue& value, std::string& error);

} // namespace Orvane
