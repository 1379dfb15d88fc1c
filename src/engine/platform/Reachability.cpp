#include "engine/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace Engine::Reachability {
namespace {

std::optional<bool>& Override() {
  static std::optional<bool> value;
  return value;
}

bool Routable(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) return true; // loopback is filtered by its interface flag
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    // Every interface that is up has a link-local address; only a wider one can reach out.
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
  }
  return false;
}

} // namespace

bool IsReachable() {
  if (Override()) return *Override();
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
    bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    reachable = up && !(i->ifa_flags & IFF_LOOPBACK) && Routable(i->ifa_addr);
  }
  ::freeifaddrs(list);
  return reachable;
}

void SetOverride(std::optional<bool> reachable) { Override() = reachable; }

} // namespace Engine::Reachability
