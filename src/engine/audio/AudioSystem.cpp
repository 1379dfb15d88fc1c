/*
 * Turns play requests into voices, each tied to an SDL_mixer channel or, with channel -1, timed by
 * a countdown. Play takes a resampled copy of the clip from ChunkFor, picks a free channel and
 * sets its volume before starting it. EndOfFrame handles device changes, advances the silent
 * voices, re-applies volumes after a mixer change and lets Reap drop what has ended. Device events
 * may come from another thread, so they only set atomic flags that EndOfFrame reads.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::Audio {
namespace {
constexpr int Channels = 32;
constexpr float PitchStep = 0.02f; // pitches closer than this share one resampled copy
} // namespace

AudioSystem::AudioSystem(Application& app, bool openDevice) : m_app(app) {
  if (!openDevice) {
    Log::Info("audio", "headless: sounds are silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn("audio", "no audio device ({}): sounds are silent", SDL_GetError());
    return;
  }
  // Set before the mixer is opened: if that fails, OnDeviceBack may still try again later, and the
  // destructor knows it has a watch and a subsystem to undo.
  m_wantDevice = true;
  SDL_AddEventWatch(&AudioSystem::WatchDeviceEvents, this);
  if (!OpenMixer()) {
    Log::Warn("audio", "no audio device ({}): sounds are silent", Mix_GetError());
    return;
  }
  Log::Info("audio", "audio on '{}' at {} Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
            m_deviceRate);
}

AudioSystem::~AudioSystem() {
  if (!m_wantDevice) return;
  SDL_DelEventWatch(&AudioSystem::WatchDeviceEvents, this);
  CloseMixer();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::OpenMixer() {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
  Uint16 format = 0;
  // The device may run at another rate or channel count than asked for, and ChunkFor converts to
  // what is reported here.
  Mix_QuerySpec(&m_deviceRate, &format, &m_deviceChannels);
  Mix_AllocateChannels(Channels);
  m_device = true;
  return true;
}

void AudioSystem::CloseMixer() {
  if (!m_device) return;
  // Playback stops before the chunks are freed, since the channels read straight from the sample
  // buffers in m_chunks.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : m_chunks)
    Mix_FreeChunk(c.chunk);
  // The copies were converted for this device's rate and channels; the next device may differ, so
  // they are made anew.
  m_chunks.clear();
  Mix_CloseAudio();
  m_device = false;
}

int AudioSystem::WatchDeviceEvents(void* self, SDL_Event* event) {
  // Called on whichever thread posts the event: only note it, the frame acts on it.
  auto* audio = static_cast<AudioSystem*>(self);
  if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture) audio->m_lostSignal = true;
  if (event->type == SDL_AUDIODEVICEADDED && !event->adevice.iscapture) audio->m_backSignal = true;
  return 0;
}

void AudioSystem::OnDeviceLost() {
  if (!m_device) return;
  CloseMixer();
  // What was playing carries on silently: a one-shot is over, a loop keeps its place to start again.
  for (Voice& v : m_voices) {
    v.channel = -1;
    if (!v.loop) v.remaining = 0;
  }
  Log::Warn("audio", "the sound device went away: sounds are silent until one comes back");
}

void AudioSystem::OnDeviceBack() {
  if (m_device || !m_wantDevice) return;
  if (!OpenMixer()) {
    Log::Debug("audio", "a sound device appeared but would not open: {}", Mix_GetError());
    return;
  }
  int loops = 0;
  for (Voice& v : m_voices)
    if (v.loop && StartOnDevice(v)) ++loops;
  Log::Info("audio", "sound is back on '{}' ({} looping sounds picked up)",
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", loops);
}

// Puts an existing voice on a channel. It needs v.clip, which Play fills in only for loops. On
// failure the channel stays -1 and the voice goes on silently.
bool AudioSystem::StartOnDevice(Voice& v) {
  Mix_Chunk* chunk = v.clip ? ChunkFor(v.clip, v.pitch) : nullptr;
  if (!chunk) return false;
  int channel = -1;
  // A channel that has gone quiet may still belong to a voice not yet reaped. Sharing it would
  // make IsPlaying report the new sound for the old voice, so such channels are passed over.
  for (int c = 0; c < Channels; ++c)
    if (!Mix_Playing(c) &&
        std::none_of(m_voices.begin(), m_voices.end(), [c](const Voice& o) { return o.channel == c; })) {
      channel = c;
      break;
    }
  if (channel < 0) return false;
  v.channel = channel;
  ApplyVolume(v);
  if (Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) < 0) {
    v.channel = -1;
    return false;
  }
  return true;
}

Mix_Chunk* AudioSystem::ChunkFor(const AudioClipPtr& clip, float pitch) {
  // The pitch is rounded to a whole step that also serves as the cache key. Pitch 1.5 is step 75,
  // so a 44100 Hz clip is treated as 66150 Hz and comes out at two thirds of its length.
  const int step = static_cast<int>(std::lround(pitch / PitchStep));
  const auto key = std::make_pair(clip->id(), step);
  if (auto it = m_chunks.find(key); it != m_chunks.end()) return it->second.chunk;
  // Playing the samples as if they were recorded at rate × pitch changes both pitch and length, like a tape.
  const int sourceRate = std::max(1000, static_cast<int>(std::lround(clip->frequency() * step * PitchStep)));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), sourceRate, AUDIO_S16SYS,
                        static_cast<Uint8>(m_deviceChannels), m_deviceRate) < 0) {
    Log::Warn("audio", "cannot convert clip \"{}\": {}", clip->name(), SDL_GetError());
    return nullptr;
  }
  const int bytes = static_cast<int>(clip->pcm().size() * 2);
  CachedChunk cached;
  cached.clip = clip;
  // SDL converts in place and may need up to len_mult times the input size along the way, so the
  // buffer starts that large and is cut to the real length afterwards.
  cached.data.resize(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
  std::memcpy(cached.data.data(), clip->pcm().data(), static_cast<std::size_t>(bytes));
  cvt.buf = cached.data.data();
  cvt.len = bytes;
  int length = bytes;
  if (cvt.needed) {
    if (SDL_ConvertAudio(&cvt) < 0) return nullptr;
    length = cvt.len_cvt;
  }
  cached.data.resize(static_cast<std::size_t>(length));
  // The chunk points into cached.data without copying it. The buffer must not be resized from here
  // on; moving the vector into the map keeps its address.
  cached.chunk = Mix_QuickLoad_RAW(cached.data.data(), static_cast<Uint32>(length));
  if (!cached.chunk) return nullptr;
  Mix_Chunk* chunk = cached.chunk;
  m_chunks.emplace(key, std::move(cached));
  return chunk;
}

void AudioSystem::ApplyVolume(const Voice& v) const {
  if (v.channel < 0) return;
  // With volume 0.5 and a group gain of 0.5 the gain is 0.25, which is 32 of SDL_mixer's 128
  // steps.
  const float gain = std::clamp(v.volume, 0.0f, 1.0f) * m_mixer.GroupGain(v.group);
  Mix_Volume(v.channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

Event<const AudioSystem::PlayRecord&>& AudioSystem::OnPlay() {
  static Event<const PlayRecord&> event;
  return event;
}

int AudioSystem::Play(const AudioClipPtr& clip, OutputGroup group, float volume, float pitch, bool loop) {
  if (!clip || clip->empty()) return 0;
  // Raised before a channel is looked for, so listeners also hear of a sound that is dropped
  // further down. The volume is passed on unclamped, while the audible gain uses the clamped one.
  OnPlay().Raise(
      PlayRecord{clip->name(), group, volume, std::clamp(volume, 0.0f, 1.0f) * m_mixer.GroupGain(group), loop});
  // The pitch divides the length below, so it is kept finite and at least 0.1.
  pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.1f, 3.0f);
  // A 3 second clip at pitch 1.5 gets 2 seconds to run. Only a loop holds on to its clip, as only
  // loops are started again on a new device.
  Voice v{m_nextVoice++, -1, group, volume, loop, clip->length() / pitch, loop ? clip : nullptr, pitch};
  if (m_device) {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return 0;
    // Set the volume before the first sample plays: a channel keeps the volume of its last sound.
    int channel = -1;
    for (int c = 0; c < Channels; ++c)
      if (!Mix_Playing(c)) {
        channel = c;
        break;
      }
    if (channel < 0) return 0; // every channel busy: drop the sound rather than cut another
    v.channel = channel;
    ApplyVolume(v);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    // An ended voice that has not been reaped may still name this channel. It is removed, or
    // stopping it by its old id would halt the new sound.
    m_voices.erase(
        std::remove_if(m_voices.begin(), m_voices.end(), [&](const Voice& o) { return o.channel == channel; }),
        m_voices.end());
  }
  m_voices.push_back(v);
  return v.id;
}

// Ids start at 1 and are looked up by value, so 0 or the id of a voice already gone does nothing.
void AudioSystem::Stop(int voice) {
  for (auto it = m_voices.begin(); it != m_voices.end(); ++it)
    if (it->id == voice) {
      if (it->channel >= 0) Mix_HaltChannel(it->channel);
      m_voices.erase(it);
      return;
    }
}

bool AudioSystem::IsPlaying(int voice) const {
  // A silent loop counts as playing until it is stopped; other silent voices last until their
  // countdown runs out.
  for (const Voice& v : m_voices)
    if (v.id == voice) return v.channel < 0 ? (v.loop || v.remaining > 0) : Mix_Playing(v.channel) != 0;
  return false;
}

void AudioSystem::SetVolume(int voice, float volume) {
  for (Voice& v : m_voices)
    if (v.id == voice) {
      v.volume = volume;
      ApplyVolume(v);
    }
}

int AudioSystem::playingCount() const {
  int n = 0;
  for (const Voice& v : m_voices)
    n += IsPlaying(v.id) ? 1 : 0;
  return n;
}

void AudioSystem::Reap() {
  m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return !IsPlaying(v.id); }),
                 m_voices.end());
  // Resampled copies of clips nobody holds any more, once nothing plays them.
  for (auto it = m_chunks.begin(); it != m_chunks.end();) {
    bool inUse = false;
    for (int c = 0; c < Channels && !inUse; ++c)
      inUse = Mix_Playing(c) && Mix_GetChunk(c) == it->second.chunk;
    // Both conditions matter: a clip still held elsewhere may be played again, and freeing a chunk
    // that is playing would cut the sound off.
    if (it->second.clip.expired() && !inUse) {
      Mix_FreeChunk(it->second.chunk);
      it = m_chunks.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSystem::EndOfFrame() {
  // Loss is handled before return, so when both came within one frame the old device is closed
  // first and the new one can open.
  if (m_lostSignal.exchange(false)) OnDeviceLost();
  if (m_backSignal.exchange(false)) OnDeviceBack();
  // Sounds play in real time, whatever the game's time scale.
  const double dt = m_app.time().unscaledDeltaTime();
  for (Voice& v : m_voices)
    if (v.channel < 0 && !v.loop) v.remaining -= dt;
  // The stored version starts at 0 and the mixer's at 1, so the first frame applies the volumes
  // too.
  if (m_mixerVersion != m_mixer.version()) {
    m_mixerVersion = m_mixer.version();
    for (const Voice& v : m_voices)
      ApplyVolume(v);
  }
  Reap();
}

} // namespace Engine::Audio
