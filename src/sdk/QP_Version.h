#pragma once
// The version rules of the forced update: which remote "app_version" values are taken at all, and how two
// versions compare. Versions are dot-separated runs of decimal digits ("0", "1.4", "1.4.1", "1.10"); parts
// compare as numbers of any length (so "1.10" is newer than "1.9" and a 30-digit part neither overflows nor
// wraps), and a missing part counts as 0 ("1.4" equals "1.4.0").
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::QP_Version {

// The value with surrounding blanks removed when it is a version as above; nullopt for anything else: blank,
// "1..2", "1.x", "-1", "1,000", ".5", "1.", "1e3".
std::optional<std::string> Accept(std::string_view remote);

// Negative when `a` is older than `b`, 0 when they are the same version, positive when `a` is newer. Both must
// be accepted versions; a part that is not all digits counts as 0.
int Compare(std::string_view a, std::string_view b);

} // namespace Orvane::QP_Version
