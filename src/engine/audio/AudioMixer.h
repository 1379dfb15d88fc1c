#pragma once
// The game's volume controls: exposed parameters "Master", "Music" and "Sfx" in decibels. 0 dB plays a sound
// as recorded, -80 dB (or lower) is silence, and between them the gain is 10^(dB/20). A sound's loudness is
// its own volume times Master times its group (Music or Sfx). Gains above 0 dB are kept as values but a sound
// never plays louder than as recorded.
#include <cstdint>
#include <string>

namespace Engine::Audio {

enum class OutputGroup { Music, Sfx };

class AudioMixer final {
public:
  static constexpr float SilenceDb = -80.0f;
  static float DbToLinear(float db);
  static float LinearToDb(float linear);

  // The mixer of the current application's audio system (a spare one when there is none, so settings code
  // can always talk to it).
  static AudioMixer& Main();

  // False (logged once per name) for a parameter the mixer does not expose.
  bool SetFloat(const std::string& name, float db);
  bool GetFloat(const std::string& name, float& db) const;
  // Back to 0 dB.
  bool ClearFloat(const std::string& name) { return SetFloat(name, 0.0f); }

  // Linear gain of a group, Master included, capped at 1.
  float GroupGain(OutputGroup group) const;
  // Changes whenever a parameter changes, so players can re-apply volumes.
  std::uint64_t version() const { return m_version; }

private:
  float* Find(const std::string& name);
  float m_master = 0, m_music = 0, m_sfx = 0;
  std::uint64_t m_version = 1;
};

} // namespace Engine::Audio
