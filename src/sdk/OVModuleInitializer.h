#pragma once
// Manual start-up of SDK modules: the modules added here wait under the manual lock until ForceInit runs
// their creation, first-frame and initialisation steps, each step for all of them before the next.
#include "engine/core/Ref.h"
#include "sdk/OVModule.h"

#include <vector>

namespace Orvane {

class OVModuleInitializer final {
public:
  void AddModule(OVModule& module);
  void ForceInit();
  void Clear() { m_modules.clear(); }
  std::size_t count() const { return m_modules.size(); }

private:
  std::vector<Engine::Ref<OVModule>> m_modules;
};

} // namespace Orvane
