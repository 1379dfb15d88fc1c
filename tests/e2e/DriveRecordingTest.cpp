// A drive recorded through SDL's disk audio driver (a file instead of a sound card), at the pace of a real
// device: every sound the game asked for is found in the recording, by its own waveform, where and in the
// order it was asked for; the stop of the arrow, the swing's woosh, the strike and the first bounce come in that
// order. The music is turned down so the effects stand alone in the file.
#include "GameplayFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace GameplayTest {
namespace {

using Engine::Audio::AudioSystem;
using Clock = std::chrono::steady_clock;
constexpr int Rate = 44100; // the device's rate; the clips are made at the same rate, so no resampling

struct Heard {
  std::string clip;
  double seconds; // after the device opened, on the wall clock
};

// The left channel of a 16-bit stereo recording, as floats.
std::vector<float> ReadLeft(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<float> left;
  std::int16_t frame[2];
  while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
    left.push_back(static_cast<float>(frame[0]) / 32768.0f);
  return left;
}

// The clip's opening, from its first audible sample: what is looked for in the recording.
std::vector<float> Opening(const Engine::Audio::AudioClip& clip, std::size_t length) {
  const auto& pcm = clip.pcm();
  std::size_t first = 0;
  while (first < pcm.size() && std::abs(pcm[first]) < 300)
    ++first;
  std::vector<float> out;
  for (std::size_t i = first; i < pcm.size() && out.size() < length; i += static_cast<std::size_t>(clip.channels()))
    out.push_back(static_cast<float>(pcm[i]) / 32768.0f);
  return out;
}

struct Match {
  std::size_t at = 0;
  double score = 0; // normalised correlation, 1 for the clip alone at any volume
};

// The first place in [from, to) where `pattern` matches `signal` as well as anywhere there (a sound repeated
// matches each time: the earliest is the one asked for first).
Match Find(const std::vector<float>& signal, const std::vector<float>& pattern, std::size_t from, std::size_t to) {
  const std::size_t n = pattern.size();
  if (n == 0 || signal.size() < n) return {};
  to = std::min(to, signal.size() - n);
  double pp = 0;
  for (float p : pattern)
    pp += static_cast<double>(p) * p;
  std::vector<double> scores;
  double ss = 0;
  for (std::size_t i = from; i < from + n && i < signal.size(); ++i)
    ss += static_cast<double>(signal[i]) * signal[i];
  for (std::size_t lag = from; lag < to; ++lag) {
    if (lag > from)
      ss += static_cast<double>(signal[lag + n - 1]) * signal[lag + n - 1] -
            static_cast<double>(signal[lag - 1]) * signal[lag - 1];
    double sp = 0;
    for (std::size_t i = 0; i < n; ++i)
      sp += static_cast<double>(signal[lag + i]) * pattern[i];
    scores.push_back(ss < 1e-9 ? 0.0 : sp / std::sqrt(pp * ss));
  }
  if (scores.empty()) return {};
  const double best = *std::max_element(scores.begin(), scores.end());
  for (std::size_t i = 0; i < scores.size(); ++i)
    if (scores[i] >= best - 0.02) return {from + i, scores[i]};
  return {};
}

class DriveRecordingTest : public GameplayFixture {
protected:
  std::string file;
  AudioSystem* audio = nullptr;
  std::vector<Heard> heard;
  Clock::time_point opened;
  Engine::EventHandle handle = 0;

  void SetUp() override {
    file = (std::filesystem::path(::testing::TempDir()) / "quillo_drive_recording.raw").string();
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    audio = static_cast<AudioSystem*>(&driver.app().AddSystem(std::make_unique<AudioSystem>(driver.app(), true)));
    opened = Clock::now();
    handle = AudioSystem::OnPlay().Subscribe([this](const AudioSystem::PlayRecord& r) {
      if (r.group == Engine::Audio::OutputGroup::Sfx && r.audible > 0)
        heard.push_back({r.clip, std::chrono::duration<double>(Clock::now() - opened).count()});
    });
  }
  void TearDown() override {
    AudioSystem::OnPlay().Unsubscribe(handle);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // Frames at the pace of the sound device, so the recording's time is the game's.
  void RealTimeFrames(int count) {
    Clock::time_point next = Clock::now();
    for (int i = 0; i < count; ++i) {
      driver.Frames(1);
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
};

TEST_F(DriveRecordingTest, ADriveRecordedThroughTheDiskDriverHoldsEverySoundInOrder) {
  if (audio->silent()) GTEST_SKIP() << "SDL's disk audio driver is not available here";
  audio->mixer().SetFloat("Music", -80);
  Build(StandardPlanet({PlanetFixture::Arc(Kind::Fair, -0.5f, 60)}));
  RealTimeFrames(20);
  heard.clear();
  arrow->angle = 10; // a plain drive: no perfect sounds
  ASSERT_TRUE(driver.FramesUntil([&] { return gm().armed(); }, 60));
  driver.Primary();
  RealTimeFrames(60 * 4);
  audio->OnDeviceLost(); // closes the device: the driver writes out the file
  const std::vector<float> recording = ReadLeft(file);
  ASSERT_GT(recording.size(), static_cast<std::size_t>(Rate * 4)) << file;

  // The drive's own sounds, in the order a player hears them.
  const std::vector<std::string> expected = {"audio/gauge_plain.wav", "audio/woosh.wav", "audio/strike.wav",
                                             "audio/bounce.wav"};
  std::vector<std::string> clips;
  for (const Heard& h : heard)
    clips.push_back(h.clip);
  std::size_t k = 0;
  for (const std::string& c : clips)
    if (k < expected.size() && c == expected[k]) ++k;
  ASSERT_EQ(k, expected.size()) << ::testing::PrintToString(clips);

  // Each one asked for is in the file, within a few frames of its moment, after the one asked for before it: a
  // bounce repeated is found again, later, and a sound missing or out of order is not found where it should be.
  // The first is looked for anywhere in its first half second; after it, each is looked for where the one before
  // it put the file's clock against the wall's (the device takes a buffer at a time, and its thread may fall a
  // little behind on a busy machine). Alone, a clip matches its own opening at 1; the strike starts under the
  // tail of the woosh and still matches at about 0.9.
  std::size_t last = 0;
  double offset = 0;
  for (std::size_t i = 0; i < heard.size() && i < 8; ++i) {
    const Heard& h = heard[i];
    SCOPED_TRACE(h.clip);
    const auto clip = Engine::Audio::AudioClip::Load(h.clip.substr(0, h.clip.rfind(".wav")));
    ASSERT_FALSE(clip->empty());
    const std::vector<float> opening = Opening(*clip, 1024);
    const double from = i == 0 ? 0.0 : h.seconds + offset - 0.15;
    const double to = i == 0 ? h.seconds + 0.5 : h.seconds + offset + 0.15;
    const std::size_t start = i == 0 ? 0 : std::max(last + 1, static_cast<std::size_t>(std::max(0.0, from) * Rate));
    const Match m = Find(recording, opening, start, static_cast<std::size_t>(to * Rate));
    const double found = static_cast<double>(m.at) / Rate;
    EXPECT_GT(m.score, 0.8) << "asked at " << h.seconds << " s, best at " << found << " s";
    last = m.at;
    offset = found - h.seconds;
  }
}

} // namespace
} // namespace GameplayTest
