#include "app/PlayerDataLoader.h"

#include "data/GameAssets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Application.h"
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
  services.setMixerParameter = [](std::string_view parameter, float db) {
    Engine::Audio::AudioMixer::Main().SetFloat(std::string(parameter), db);
  };
  // The catalogue is read the first time a golfer is drawn; the application manager will hand over its own.
  services.golferCount = [] {
    static const int count = static_cast<int>(GameAssets::Load().golfers.size());
    return count;
  };
  services.worldCount = [] {
    static const int count = static_cast<int>(GameAssets::Load().planets.size());
    return count;
  };
  m_datas =
      std::make_unique<GameDatas>(Engine::DataFolder::File("product.sav"), Engine::Preferences::Shared(), services);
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
