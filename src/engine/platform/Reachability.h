#pragma once
// Whether the machine could reach the internet at all, asked of the network interfaces (one with a routable
// address is up), not by sending anything. Like the phone's own reachability flag it says "maybe", never
// "the server will answer".
#include <optional>

namespace Engine::Reachability {

bool IsReachable();

// Forces the answer (tests and --offline style runs); nullopt asks the system again.
void SetOverride(std::optional<bool> reachable);

} // namespace Engine::Reachability
