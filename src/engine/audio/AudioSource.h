#pragma once
// A sound player on a game object: a clip, its volume and pitch, looping, and the mixer group it goes through
// ("Music" or "Sfx"). Play restarts the clip; PlayOneShot layers a clip over whatever plays. Without an audio
// system (or with the silent one) the calls still work and isPlaying follows the clip's length.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <vector>

namespace Engine::Audio {

class AudioSystem;

class AudioSource final : public Component {
public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  OutputGroup outputAudioMixerGroup = OutputGroup::Sfx;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  AudioSystem* System() const;
  float EffectiveVolume(float scale) const { return mute ? 0.0f : volume * scale; }
  int m_voice = 0;
  std::vector<std::pair<int, float>> m_oneShots; // voice, volume scale
  float m_appliedVolume = -1;
};

} // namespace Engine::Audio
