/*
 * Loads WAV files into AudioClip objects holding 16-bit samples and keeps them in a process-wide
 * cache. Load completes the path, looks in the cache, finds the file, runs Decode through SDL and
 * wraps the samples. A failure takes the same route with no samples, so callers get a silent clip
 * instead of null.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace Engine::Audio {
namespace {

std::atomic<std::uint64_t> g_nextId{1};

struct Cache {
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  std::set<std::string> reported;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

// Decodes a WAV into interleaved 16-bit samples at its own rate and channel count.
bool Decode(const std::string& file, int& frequency, int& channels, std::vector<std::int16_t>& out, std::string& why) {
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buffer, &length)) {
    why = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  // Rate and channel count are the same on both sides, so only the sample format changes.
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, wavFormat.channels,
                        wavFormat.freq) < 0) {
    why = SDL_GetError();
    SDL_FreeWAV(buffer);
    return false;
  }
  // SDL converts in place and may need more room than the input, hence len_mult. 1000 bytes of
  // 8-bit sound end as 2000 bytes, which makes 1000 samples below.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    why = SDL_GetError();
    return false;
  }
  // len_cvt is set by the conversion, so it holds a length only when one ran.
  const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  out.resize(static_cast<std::size_t>(bytes) / 2);
  std::memcpy(out.data(), work.data(), out.size() * 2);
  frequency = wavFormat.freq;
  channels = wavFormat.channels;
  return true;
}

} // namespace

// Zero or negative values become 44100 Hz and one channel, which keeps the divisions in samples()
// and length() valid. Each clip made here takes a new id.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> pcm)
    : m_name(std::move(name)), m_frequency(frequency > 0 ? frequency : 44100), m_channels(channels > 0 ? channels : 1),
      m_pcm(std::move(pcm)), m_id(g_nextId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<std::int16_t> pcm) {
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(pcm));
}

// Clips still held elsewhere live on through their shared_ptr; a later Load builds a new clip with
// a new id.
void AudioClip::ClearCache() {
  TheCache().clips.clear();
  TheCache().reported.clear();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
  Cache& cache = TheCache();
  // "audio/hit" and "audio/hit.wav" share one cache entry because the extension is added before
  // the lookup. A name with another dot, such as "hit.v2", counts as having an extension and gets
  // no ".wav".
  const std::string path = std::filesystem::path(resourcePath).has_extension() ? resourcePath : resourcePath + ".wav";
  if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
  std::string file, why = "missing";
  if (std::filesystem::path(path).is_absolute()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) file = path;
  } else if (auto found = ResourceStore::Shared().ResolveFile(path)) {
    file = *found;
  }
  int frequency = 44100, channels = 1;
  std::vector<std::int16_t> pcm;
  if (!file.empty() && !Decode(file, frequency, channels, pcm, why)) pcm.clear();
  if (file.empty() || pcm.empty()) {
    // A failed Decode has replaced why with SDL's message, so "missing" at this point means the
    // file decoded to no samples.
    if (!file.empty() && why == "missing") why = "empty";
    if (cache.reported.insert(path).second) Log::Warn("audio", "clip \"{}\" is {}: it plays as silence", path, why);
  }
  auto clip = FromSamples(path, frequency, channels, std::move(pcm));
  cache.clips.emplace(path, clip);
  return clip;
}

} // namespace Engine::Audio
