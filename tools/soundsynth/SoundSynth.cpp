/*
 * Turns a parsed JSON recipe into one mono float buffer and saves such a buffer as a WAV file.
 * Synthesize reads each entry under "voices", and each note of a track, into a Voice that Render
 * adds to the shared sample buffer, so layers overlap by summing. Only after all of them are mixed
 * does Synthesize apply the optional length and the master gain and clamp the result. WriteWav
 * relies on that clamp when it converts samples to 16 bits. Bad recipe values stop the work by
 * exception.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace SoundSynth {
namespace {

constexpr double TwoPi = 6.283185307179586;

struct Envelope {
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.1;
};

struct Voice {
  std::string wave = "sine";
  double start = 0, duration = 0.2;
  double frequency = 440, frequencyEnd = -1; // end < 0: no sweep
  double gain = 1;
  double duty = 0.5; // square waves
  Envelope envelope;
  double vibratoRate = 0, vibratoDepth = 0; // depth as a fraction of the frequency
  std::string filter;                       // "", "lowpass", "highpass"
  double cutoff = 0;
  std::uint32_t seed = 1;
};

// A missing key gives the fallback, while a key of the wrong type throws, so a quoted number is
// reported instead of being replaced by the default.
double Number(const nlohmann::json& j, const char* key, double fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
  return j[key].get<double>();
}

// Keys absent from j keep the value already in v, which by default is the one set in Voice.
Voice ReadInstrument(const nlohmann::json& j, Voice v = {}) {
  if (!j.is_object()) throw std::runtime_error("a voice must be an object");
  if (j.contains("wave")) v.wave = j["wave"].get<std::string>();
  static const char* waves[] = {"sine", "square", "saw", "triangle", "noise"};
  if (std::find(std::begin(waves), std::end(waves), v.wave) == std::end(waves))
    throw std::runtime_error("unknown wave \"" + v.wave + "\"");
  v.start = Number(j, "start", v.start);
  v.duration = Number(j, "duration", v.duration);
  if (j.contains("note")) v.frequency = NoteFrequency(j["note"].get<std::string>());
  // Read after "note", so an explicit "frequency" wins when a recipe gives both.
  v.frequency = Number(j, "frequency", v.frequency);
  v.frequencyEnd = Number(j, "frequencyEnd", v.frequencyEnd);
  v.gain = Number(j, "gain", v.gain);
  v.duty = Number(j, "duty", v.duty);
  if (j.contains("envelope")) {
    const auto& e = j["envelope"];
    v.envelope.attack = Number(e, "attack", v.envelope.attack);
    v.envelope.decay = Number(e, "decay", v.envelope.decay);
    v.envelope.sustain = Number(e, "sustain", v.envelope.sustain);
    v.envelope.release = Number(e, "release", v.envelope.release);
  }
  if (j.contains("vibrato")) {
    v.vibratoRate = Number(j["vibrato"], "rate", 0);
    v.vibratoDepth = Number(j["vibrato"], "depth", 0);
  }
  if (j.contains("filter")) {
    v.filter = j["filter"].value("type", std::string());
    v.cutoff = Number(j["filter"], "cutoff", 0);
    if (v.filter != "lowpass" && v.filter != "highpass")
      throw std::runtime_error("unknown filter \"" + v.filter + "\"");
  }
  v.seed = static_cast<std::uint32_t>(Number(j, "seed", v.seed));
  if (v.duration < 0 || v.duration > 600) throw std::runtime_error("a voice lasts 0 to 600 seconds");
  return v;
}

// The release lies inside the duration and scales whatever level the earlier stages give. With the
// defaults and a duration of 0.2, release starts at 0.1, so at t = 0.15 the level is 0.7 * (1 -
// 0.05 / 0.1) = 0.35.
double EnvelopeAt(const Envelope& e, double t, double duration) {
  const double releaseStart = std::max(0.0, duration - e.release);
  double level;
  if (t < e.attack)
    level = e.attack > 0 ? t / e.attack : 1;
  else if (t < e.attack + e.decay)
    level = 1 - (1 - e.sustain) * ((t - e.attack) / std::max(1e-9, e.decay));
  else
    level = e.sustain;
  if (t >= releaseStart) level *= e.release > 0 ? std::max(0.0, 1 - (t - releaseStart) / e.release) : 0;
  return level;
}

void Render(const Voice& v, int rate, std::vector<float>& out) {
  const auto first = static_cast<std::size_t>(std::max(0.0, v.start) * rate);
  const auto count = static_cast<std::size_t>(v.duration * rate);
  // The buffer only grows here, and new samples start silent. At 44100 Hz, a start of 0.5 and a
  // duration of 0.25 need 22050 + 11025 = 33075 samples.
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  double phase = 0, lp = 0;
  std::uint32_t noise = v.seed ? v.seed : 1;
  // Smoothing factor of the one-pole filter: 1000 Hz at a rate of 44100 gives about 0.133. Without
  // a cutoff it is 1, and the lowpass then passes the wave unchanged.
  const double alpha = v.cutoff > 0 ? 1 - std::exp(-TwoPi * v.cutoff / rate) : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = v.duration > 0 ? t / v.duration : 0;
    // The sweep is geometric, so equal times cover equal musical intervals: 440 to 110 passes 220
    // halfway.
    double f =
        v.frequencyEnd >= 0 ? v.frequency * std::pow(v.frequencyEnd / std::max(1e-6, v.frequency), u) : v.frequency;
    if (v.vibratoRate > 0) f *= 1 + v.vibratoDepth * std::sin(TwoPi * v.vibratoRate * t);
    // Phase counts cycles and is accumulated, not computed from t, so the wave stays continuous
    // while sweep or vibrato changes f. Wrapping keeps it in 0..1, as the wave formulas below
    // expect.
    phase += f / rate;
    phase -= std::floor(phase);
    double s = 0;
    if (v.wave == "sine")
      s = std::sin(TwoPi * phase);
    else if (v.wave == "square")
      s = phase < v.duty ? 1 : -1;
    else if (v.wave == "saw")
      s = 2 * phase - 1;
    else if (v.wave == "triangle")
      s = 1 - 4 * std::fabs(phase - 0.5);
    else {
      noise = noise * 1664525u + 1013904223u; // a fixed generator keeps builds reproducible
      // Uses the upper 24 bits, since the low bits of such a generator repeat quickly, and maps
      // them to -1 up to just below 1.
      s = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    }
    if (v.filter == "lowpass")
      s = lp += alpha * (s - lp);
    else if (v.filter == "highpass") {
      // The highpass is the input minus its own lowpassed copy.
      lp += alpha * (s - lp);
      s -= lp;
    }
    out[first + i] += static_cast<float>(s * v.gain * EnvelopeAt(v.envelope, t, v.duration));
  }
}

} // namespace

double NoteFrequency(const std::string& note) {
  if (note.size() < 2) throw std::runtime_error("bad note \"" + note + "\"");
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') throw std::runtime_error("bad note \"" + note + "\"");
  int n = semitone[letter - 'A'];
  std::size_t i = 1;
  if (note[i] == '#')
    ++n, ++i;
  else if (note[i] == 'b')
    --n, ++i;
  // Exactly one octave digit must end the name. The size test comes first because "C#" leaves i
  // past the last character.
  if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i])) || i + 1 != note.size())
    throw std::runtime_error("bad note \"" + note + "\"");
  const int octave = note[i] - '0';
  // MIDI numbering, where A4 is 69. "C#5" gives (5 + 1) * 12 + 1 = 73, four semitones above A4,
  // about 554.4 Hz. "Cb4" gives 59, the same as "B3".
  const int midi = (octave + 1) * 12 + n;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Result Synthesize(const nlohmann::json& recipe) {
  if (!recipe.is_object()) throw std::runtime_error("a recipe is a JSON object");
  Result r;
  r.sampleRate = static_cast<int>(Number(recipe, "sampleRate", 44100));
  if (r.sampleRate < 8000 || r.sampleRate > 96000) throw std::runtime_error("sampleRate must be 8000..96000");
  if (recipe.contains("voices"))
    for (const auto& v : recipe["voices"])
      Render(ReadInstrument(v), r.sampleRate, r.samples);
  if (recipe.contains("tracks")) {
    for (const auto& track : recipe["tracks"]) {
      const double bpm = Number(track, "bpm", 100);
      if (bpm <= 0) throw std::runtime_error("bpm must be positive");
      const double beat = 60.0 / bpm;
      const Voice instrument = ReadInstrument(track.value("instrument", nlohmann::json::object()));
      for (const auto& n : track.at("notes")) {
        // [note, beat, length in beats] or [note, beat, length, gain]
        if (!n.is_array() || n.size() < 3) throw std::runtime_error("a note is [name, beat, beats]");
        const std::string name = n[0].get<std::string>();
        // A rest adds nothing and moves nothing, because each note carries its own absolute beat.
        if (name == "-") continue;
        Voice v = instrument;
        v.frequency = NoteFrequency(name);
        // Keeps the sweep's interval, not its end pitch: an instrument going from 440 to 220 makes
        // an 880 Hz note fall to 440.
        if (v.frequencyEnd >= 0) v.frequencyEnd = v.frequency * (instrument.frequencyEnd / instrument.frequency);
        v.start = n[1].get<double>() * beat;
        v.duration = n[2].get<double>() * beat;
        if (n.size() > 3) v.gain *= n[3].get<double>();
        Render(v, r.sampleRate, r.samples);
      }
      if (track.contains("loopBeats")) {
        // Pads the buffer to a whole loop but never trims a longer one. Eight beats at 120 bpm
        // last 4 s, or 176400 samples at 44100 Hz.
        const auto length = static_cast<std::size_t>(Number(track, "loopBeats", 0) * beat * r.sampleRate);
        if (r.samples.size() < length) r.samples.resize(length, 0.0f);
      }
    }
  }
  // Unlike loopBeats, this sets the exact length, cutting or padding, so it must follow all
  // rendering.
  if (recipe.contains("length"))
    r.samples.resize(static_cast<std::size_t>(Number(recipe, "length", 0) * r.sampleRate), 0.0f);
  const double gain = Number(recipe, "gain", 0.8);
  for (float& s : r.samples)
    s = static_cast<float>(std::clamp(s * gain, -1.0, 1.0));
  return r;
}

bool WriteWav(const std::string& path, const Result& sound) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  // Bytes go out lowest first, as WAV requires, whatever the byte order of the host.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      f.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  u32(36 + dataBytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1); // PCM
  u16(1); // mono
  u32(static_cast<std::uint32_t>(sound.sampleRate));
  u32(static_cast<std::uint32_t>(sound.sampleRate * 2));
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(dataBytes);
  // Full scale is symmetric, -32767 to 32767, and 0.5 becomes 16384. Samples must already be
  // within -1..1 to fit 16 bits.
  for (float s : sound.samples)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
  return static_cast<bool>(f);
}

} // namespace SoundSynth
