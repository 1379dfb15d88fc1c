#include "app/PlayerDataLoader.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"

namespace Quillo {
namespace {
GameDatas* s_datas = nullptr;
}

GameDatas* PlayerDataLoader::datas() { return s_datas; }

void PlayerDataLoader::Awake() {
  if (s_datas) { // a second boot scene: the data is already loaded
    Engine::GameObject::Destroy(this);
    return;
  }
  gameObject().DontDestroyOnLoad();
  GameDatas::Services services;
  services.currentLanguage = [] { return Engine::Localization::Shared().currentLanguage(); };
  services.isLanguageKnown = [](std::string_view name) { return Engine::Localization::Shared().HasLanguage(std::string(name)); };
  services.setCurrentLanguage = [](std::string_view name) { Engine::Localization::Shared().SetCurrentLanguage(std::string(name)); };
  Engine::Application* application = &app();
  services.randomRange = [application](int min, int max) { return application->random().Range(min, max); };
  // The mixer and the golfer catalogue are bound by the application manager when they arrive.
  m_datas = std::make_unique<GameDatas>(Engine::DataFolder::File("product.sav"), Engine::Preferences::Shared(), services);
  s_datas = m_datas.get();
  m_datas->LoadDatas();
  m_datas->LoadSettings();
}

void PlayerDataLoader::OnDestroy() {
  if (!m_datas) return;
  m_datas->SaveDatas();
  s_datas = nullptr;
  m_datas.reset();
}

} // namespace Quillo
