#pragma once
// The typed layer over OVModule: each module type has exactly one instance (found in the loaded scenes or
// created on first use, kept across scene loads) and one settings object, loaded once from the resources
// path "Orvane/" + its settings asset name.
//
//   class OVAttributionManager final
//       : public OVModuleAbstract<OVAttributionManager, OVAttributionSettings> {
//   public:
//     static constexpr const char* ClassName = "OVAttributionManager";
//     static constexpr const char* SettingsAssetName = "OVAttributionSettings";
//     ...
//   };
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "sdk/OVModule.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Orvane {

namespace OVSingleton {
// Guards instance lookups and creation, so a lookup from another thread is safe.
std::recursive_mutex& Mutex();
void NoteCreated(const char* typeName);
void NoteDuplicate(const char* typeName);
} // namespace OVSingleton

template <class TModule, class TSettings, class TCallbacks = OVModuleCallbacks, class TBase = OVModule>
class OVModuleAbstract : public TBase {
public:
  // The one instance, created (in the scene kept across loads) when there is none. nullptr only when no
  // application is running.
  static TModule* Instance() {
    std::lock_guard lock(OVSingleton::Mutex());
    if (TModule* found = Existing()) return found;
    Engine::Application* app = Engine::Application::Current();
    if (!app) return nullptr;
    Engine::GameObject& object = app->scenes().persistentScene().CreateObject(TModule::ClassName);
    OVSingleton::NoteCreated(TModule::ClassName);
    return &object.AddComponent<TModule>();
  }

  // The instance if there is one; never creates. Extra instances found here are destroyed.
  static TModule* Existing() {
    std::lock_guard lock(OVSingleton::Mutex());
    if (TModule* cached = s_instance.Get(); cached && !cached->destroyed()) return cached;
    Engine::Application* app = Engine::Application::Current();
    if (!app) return nullptr;
    std::vector<TModule*> found;
    for (Engine::Scene* scene : app->scenes().scenes())
      for (TModule* m : scene->template FindObjectsOfType<TModule>(true))
        found.push_back(m);
    if (found.empty()) return nullptr;
    for (std::size_t i = 1; i < found.size(); ++i) {
      OVSingleton::NoteDuplicate(TModule::ClassName);
      Engine::GameObject::Destroy(found[i]);
    }
    s_instance = found.front();
    return found.front();
  }

  // Loaded once; nullptr when the asset is missing.
  static const TSettings* Settings() {
    static const std::unique_ptr<const TSettings> settings = TModule::LoadSettings();
    return settings.get();
  }
  // Module types may hide this to supply settings another way.
  static std::unique_ptr<const TSettings> LoadSettings() {
    const nlohmann::json* json = LoadSettingsJson(TModule::SettingsAssetName);
    if (!json) return nullptr;
    auto settings = std::make_unique<TSettings>();
    settings->Read(*json, TModule::SettingsAssetName);
    return settings;
  }

  TCallbacks& Callbacks() { return m_callbacks; }
  const OVModuleSettings* BaseSettings() const override { return Settings(); }
  OVModuleCallbacks& BaseCallbacks() override { return m_callbacks; }
  const char* TypeName() const override { return TModule::ClassName; }

protected:
  TCallbacks m_callbacks;

private:
  static inline Engine::Ref<TModule> s_instance;
};

} // namespace Orvane
