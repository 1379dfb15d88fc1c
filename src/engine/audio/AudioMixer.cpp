/*
 * Keeps three volumes in decibels and turns them into the linear gain a sound is played at.
 * SetFloat and GetFloat reach a value by its exact name through Find, and each accepted SetFloat
 * raises the version that AudioSystem compares at the end of a frame. GroupGain multiplies Master
 * by the group's own gain.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Engine::Audio {

float AudioMixer::DbToLinear(float db) {
  if (!(db > SilenceDb)) return 0.0f; // also catches NaN
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
  if (!(linear > 0.0f)) return SilenceDb;
  return std::max(SilenceDb, 20.0f * std::log10(linear));
}

AudioMixer& AudioMixer::Main() {
  if (Application* app = Application::Current())
    if (AudioSystem* audio = app->GetSystem<AudioSystem>()) return audio->mixer();
  static AudioMixer spare;
  return spare;
}

float* AudioMixer::Find(const std::string& name) {
  if (name == "Master") return &m_master;
  if (name == "Music") return &m_music;
  if (name == "Sfx") return &m_sfx;
  return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float db) {
  float* p = Find(name);
  if (!p) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::Warn("audio", "the mixer has no parameter \"{}\"", name);
    return false;
  }
  if (std::isnan(db)) db = SilenceDb;
  *p = db;
  // Raised even when the value stays the same, which costs one extra re-apply.
  ++m_version;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& db) const {
  const float* p = const_cast<AudioMixer*>(this)->Find(name);
  if (!p) return false;
  db = *p;
  return true;
}

float AudioMixer::GroupGain(OutputGroup group) const {
  const float g = DbToLinear(m_master) * DbToLinear(group == OutputGroup::Music ? m_music : m_sfx);
  // The cap is on the product, so Master at +20 dB with Music at -20 dB gives 10 * 0.1 = 1, not
  // 0.1.
  return std::min(1.0f, g);
}

} // namespace Engine::Audio
