/*
 * Takes queued modules through start-up in three separate passes, skipping references that no
 * longer resolve.
 */
#include "sdk/OVModuleInitializer.h"

namespace Orvane {

void OVModuleInitializer::AddModule(OVModule& module) {
  module.SetManualInit();
  m_modules.emplace_back(&module);
}

void OVModuleInitializer::ForceInit() {
  for (auto& ref : m_modules)
    if (OVModule* m = ref.Get()) {
      // The lock is lifted first, since a locked module skips its life-cycle steps.
      m->UnlockManualInit();
      m->RunCreationStep();
    }
  for (auto& ref : m_modules)
    if (OVModule* m = ref.Get()) m->RunFirstFrameStep();
  for (auto& ref : m_modules)
    if (OVModule* m = ref.Get()) m->Initialize();
}

} // namespace Orvane
