#pragma once
// A sound by resource path ("audio/hit" is the WAV the build made from assets/audio/hit.json), decoded once
// into 16-bit samples. A missing or broken file gives an empty clip (logged once) that plays as silence.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Audio {

class AudioClip final {
public:
  // Never null.
  static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
  // `pcm` interleaved 16-bit samples.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                std::vector<std::int16_t> pcm);
  // Forgets the cached clips and reported paths.
  static void ClearCache();

  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> pcm);

  const std::string& name() const { return m_name; }
  int frequency() const { return m_frequency; }
  int channels() const { return m_channels; }
  int samples() const { return m_channels > 0 ? static_cast<int>(m_pcm.size()) / m_channels : 0; }
  float length() const {
    return m_frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(m_frequency) : 0.0f;
  }
  bool empty() const { return m_pcm.empty(); }
  const std::vector<std::int16_t>& pcm() const { return m_pcm; }
  std::uint64_t id() const { return m_id; }

private:
  std::string m_name;
  int m_frequency;
  int m_channels;
  std::vector<std::int16_t> m_pcm;
  std::uint64_t m_id;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace Engine::Audio
