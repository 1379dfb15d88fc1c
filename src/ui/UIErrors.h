#pragma once
// Configuration errors of a scene's interface (a panel or popup asked for that the scene never registered).
// In a run they are logged and the operation is ignored, so the game goes on; tests turn them into
// exceptions so a missing registration fails loudly.
#include <stdexcept>
#include <string>
#include <typeindex>

namespace Quillo::UI {

class UIConfigurationError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class UIErrorPolicy { Log, Throw };

// Process-wide; Log by default.
UIErrorPolicy GetUIErrorPolicy();
void SetUIErrorPolicy(UIErrorPolicy policy);

// Logs `message` as an error, or throws UIConfigurationError under the Throw policy.
void RaiseUIError(const std::string& message);

// A class's own name without namespaces ("Quillo::UI::ShopPanel" -> "ShopPanel").
std::string ShortClassName(std::type_index type);

} // namespace Quillo::UI
