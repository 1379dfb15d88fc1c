#include "sdk/QP_Version.h"

#include <vector>

namespace Orvane::QP_Version {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The digits of a part without leading zeros ("" is zero); a part with anything but digits is zero too.
std::string_view Digits(std::string_view part) {
  for (char c : part)
    if (!IsDigit(c)) return {};
  while (!part.empty() && part.front() == '0')
    part.remove_prefix(1);
  return part;
}

int ComparePart(std::string_view a, std::string_view b) {
  a = Digits(a);
  b = Digits(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

std::optional<std::string> Accept(std::string_view remote) {
  std::string_view s = Trim(remote);
  if (s.empty()) return std::nullopt;
  for (std::string_view part : Split(s)) {
    if (part.empty()) return std::nullopt;
    for (char c : part)
      if (!IsDigit(c)) return std::nullopt;
  }
  return std::string(s);
}

int Compare(std::string_view a, std::string_view b) {
  std::vector<std::string_view> pa = Split(Trim(a)), pb = Split(Trim(b));
  const std::size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
  for (std::size_t i = 0; i < n; ++i) {
    int c = ComparePart(i < pa.size() ? pa[i] : std::string_view{}, i < pb.size() ? pb[i] : std::string_view{});
    if (c != 0) return c;
  }
  return 0;
}

} // namespace Orvane::QP_Version
