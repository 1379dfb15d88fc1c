/*
 * Keeps the process-wide error policy and shortens C++ type names for messages. Under Log,
 * RaiseUIError returns, so callers need their own way out after it.
 */
#include "ui/UIErrors.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quillo::UI {
namespace {
UIErrorPolicy s_policy = UIErrorPolicy::Log;
}

UIErrorPolicy GetUIErrorPolicy() { return s_policy; }
void SetUIErrorPolicy(UIErrorPolicy policy) { s_policy = policy; }

void RaiseUIError(const std::string& message) {
  if (s_policy == UIErrorPolicy::Throw) throw UIConfigurationError(message);
  Engine::Log::Error("ui", "{}", message);
}

std::string ShortClassName(std::type_index type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Template arguments keep their colons; only the outer qualification goes.
  std::size_t depth = 0, cut = 0;
  // For "a::b<c::d>" the cut lands at 3 and stays there inside the brackets, giving "b<c::d>".
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>' && depth)
      --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
      cut = i + 2;
  }
  return name.substr(cut);
}

} // namespace Quillo::UI
