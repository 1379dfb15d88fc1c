/*
 * Plays a clip through the audio system and holds on to the voice ids it gets back: one for the
 * main clip and a list for layered one-shots. Update compares the wanted volume with the last one
 * noted and pushes a change to those voices. Without an audio system the playing calls do nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Application.h"

#include <algorithm>

namespace Engine::Audio {

AudioSystem* AudioSource::System() const { return app().GetSystem<AudioSystem>(); }

void AudioSource::Start() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  AudioSystem* audio = System();
  if (!audio) return;
  if (m_voice) audio->Stop(m_voice);
  m_voice = audio->Play(clip, outputAudioMixerGroup, EffectiveVolume(1.0f), pitch, loop);
  m_appliedVolume = EffectiveVolume(1.0f);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = System(); audio && m_voice) audio->Stop(m_voice);
  m_voice = 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  AudioSystem* audio = System();
  if (!audio) return;
  // Finished one-shots are dropped here, so the list does not grow with each call.
  m_oneShots.erase(
      std::remove_if(m_oneShots.begin(), m_oneShots.end(), [&](const auto& v) { return !audio->IsPlaying(v.first); }),
      m_oneShots.end());
  // The scale is stored with the voice so that Update can work out its volume again: volume 0.5
  // and scale 0.4 play at 0.2.
  if (int v = audio->Play(oneShot, outputAudioMixerGroup, EffectiveVolume(volumeScale), pitch, false))
    m_oneShots.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = System();
  return audio && m_voice && audio->IsPlaying(m_voice);
}

void AudioSource::Update() {
  // Volume and mute may be changed at any time (a fade, the sound switch); follow them.
  const float v = EffectiveVolume(1.0f);
  if (v == m_appliedVolume) return;
  m_appliedVolume = v;
  AudioSystem* audio = System();
  if (!audio) return;
  if (m_voice) audio->SetVolume(m_voice, v);
  for (const auto& [voice, scale] : m_oneShots)
    audio->SetVolume(voice, EffectiveVolume(scale));
}

// One-shots are left to play out; OnDestroy is what stops them.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  if (AudioSystem* audio = System())
    for (const auto& one : m_oneShots)
      audio->Stop(one.first);
  m_oneShots.clear();
}

} // namespace Engine::Audio
