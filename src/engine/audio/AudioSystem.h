#pragma once
// Plays sounds: over SDL_mixer when a device opens, otherwise on a silent backend that keeps the same
// bookkeeping (a sound "plays" for its length), so headless runs and machines without a sound card behave the
// same and never fail. Pitch is done by resampling a copy of the clip (a higher pitch is also shorter), made
// once per clip and pitch step.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;
union SDL_Event;

namespace Engine {
class Application;
}

namespace Engine::Audio {

class AudioSystem final : public EngineSystem {
public:
  // `openDevice` false (headless): the silent backend without trying the device.
  AudioSystem(Application& app, bool openDevice);
  ~AudioSystem() override;

  const char* name() const override { return "audio"; }
  void EndOfFrame() override;

  bool silent() const { return !m_device; }
  AudioMixer& mixer() { return m_mixer; }

  // What was asked to play, raised for every clip that starts (device or silent backend): the sound tests and
  // the recordings listen here instead of to a speaker. `audible` is the gain after the mixer.
  struct PlayRecord {
    std::string clip;
    OutputGroup group;
    float volume;
    float audible;
    bool loop;
  };
  static Event<const PlayRecord&>& OnPlay();

  // Returns a voice id (0 when nothing could play).
  int Play(const AudioClipPtr& clip, OutputGroup group, float volume, float pitch, bool loop);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  void SetVolume(int voice, float volume);
  int playingCount() const;

  // The sound device went away (headphones pulled, a USB card unplugged) or one came back. SDL's device
  // events call these at the next frame's end; the game plays on: sounds go silent (their bookkeeping goes
  // on), and when a device is back the looping sounds (the music) pick up again.
  void OnDeviceLost();
  void OnDeviceBack();

private:
  struct Voice {
    int id;
    int channel; // -1 on the silent backend
    OutputGroup group;
    float volume;
    bool loop;
    double remaining;  // silent backend: seconds left
    AudioClipPtr clip; // kept so a loop can start again on a device that comes back
    float pitch;
  };
  bool OpenMixer();
  void CloseMixer();
  bool StartOnDevice(Voice& v);
  static int WatchDeviceEvents(void* self, SDL_Event* event);
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
  void ApplyVolume(const Voice& v) const;
  void Reap();

  Application& m_app;
  AudioMixer m_mixer;
  bool m_device = false;
  bool m_wantDevice = false; // a device was asked for: one that comes back is opened again
  std::atomic<bool> m_lostSignal{false}, m_backSignal{false};
  int m_deviceRate = 44100, m_deviceChannels = 2;
  std::vector<Voice> m_voices;
  int m_nextVoice = 1;
  std::uint64_t m_mixerVersion = 0;
  struct CachedChunk {
    std::weak_ptr<AudioClip> clip;
    Mix_Chunk* chunk;
    std::vector<std::uint8_t> data;
  };
  std::map<std::pair<std::uint64_t, int>, CachedChunk> m_chunks;
};

} // namespace Engine::Audio
