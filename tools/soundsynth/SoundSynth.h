#pragma once
// Makes the game's sounds and music from small JSON recipes: layers of oscillators (sine, square, saw,
// triangle, noise) with pitch sweeps, vibrato, ADSR envelopes and one-pole filters, plus note sequences on a
// beat grid for music. The output is deterministic: the same recipe always gives the same samples.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace SoundSynth {

struct Result {
  int sampleRate = 44100;
  std::vector<float> samples; // mono, -1..1
};

// Throws std::runtime_error with a readable message on a bad recipe.
Result Synthesize(const nlohmann::json& recipe);
// 16-bit mono PCM. False when the file cannot be written.
bool WriteWav(const std::string& path, const Result& sound);
// "A4" = 440 Hz, "C#5", "Eb3"; throws on anything else.
double NoteFrequency(const std::string& note);

} // namespace SoundSynth
