// quillo-planetgen --recipes recipes.json --out assets/planets [--only NAME]
#include "PlanetGenerator.h"

#include <cstdio>
#include <fstream>
#include <string>

// Writes one file per recipe and stops at the first failure, leaving files already written in
// place. Exit code 2 means a bad command line, 1 any other failure.
int main(int argc, char** argv) {
  std::string recipesPath, outDir, only;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--recipes")
      recipesPath = argv[i + 1];
    else if (flag == "--out")
      outDir = argv[i + 1];
    else if (flag == "--only")
      only = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  if (recipesPath.empty() || outDir.empty()) {
    std::fprintf(stderr, "usage: %s --recipes FILE --out DIR [--only NAME]\n", argv[0]);
    return 2;
  }
  std::ifstream in(recipesPath);
  // With exceptions off, a file that cannot be opened and one with broken JSON both end up
  // discarded and get the same message.
  nlohmann::json recipes = nlohmann::json::parse(in, nullptr, false);
  if (recipes.is_discarded() || !recipes.is_array()) {
    std::fprintf(stderr, "%s: not a JSON array of recipes\n", recipesPath.c_str());
    return 1;
  }
  int written = 0;
  for (const auto& recipe : recipes) {
    std::string name = recipe.is_object() ? recipe.value("name", "") : "";
    if (!only.empty() && name != only) continue;
    try {
      // Generating before the file is opened means a bad recipe leaves an existing planet file
      // untouched.
      nlohmann::ordered_json planet = PlanetGen::Generate(recipe);
      std::string path = outDir + "/" + name + ".json";
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << planet.dump(1) << "\n";
      // Flushing here brings out failed writes, and also a failed open, such as a missing output
      // directory.
      if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%s: %zu elements, %zu obstacles\n", path.c_str(), planet["elements"].size(),
                  planet["obstacles"].size());
      ++written;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "recipe '%s': %s\n", name.c_str(), e.what());
      return 1;
    }
  }
  // Writing nothing counts as failure, for example when --only matches no recipe.
  return written > 0 ? 0 : 1;
}
