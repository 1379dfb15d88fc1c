#include "sdk/OVFirebase.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "sdk/ExampleRemoteConfigABtests.h"

namespace Orvane {

void OVFirebase::InitializeModule() {
  // Its one dependency here is a data folder to record events in.
  bool dependenciesAvailable = Engine::Files::EnsureDirectory(Engine::DataFolder::Path());
  if (!dependenciesAvailable) LogError("The data folder cannot be used; analytics events are not recorded.");
  ExampleRemoteConfigABtests::RequestInitialize();
  InitializationComplete(dependenciesAvailable);
}

} // namespace Orvane
