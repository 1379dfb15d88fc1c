// quillo-soundsynth RECIPE.json OUT.wav: synthesises one sound. A broken recipe is reported and leaves an
// empty OUT.wav, so the build goes on and the game logs the broken clip and stays silent for it.
#include "SoundSynth.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECIPE.json OUT.wav\n", argv[0]);
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error("cannot read the recipe");
    const nlohmann::json recipe = nlohmann::json::parse(in);
    const SoundSynth::Result sound = SoundSynth::Synthesize(recipe);
    if (!SoundSynth::WriteWav(argv[2], sound)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "warning: sound recipe %s is broken (%s); writing an empty clip\n", argv[1], e.what());
    std::ofstream(argv[2], std::ios::binary | std::ios::trunc);
  }
  return 0;
}
