// save_seed_writer DIR: writes a few save files into DIR for the fuzzer to start from.
#include "data/save/SaveFileFormat.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Record = Quillo::GameDatas::SavedDatas;

// Writes four serialized records into an existing folder: a new one, a played one, one with its
// containers emptied, and one without the members that may be absent. Files of the same name are
// replaced.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Record Played() {
  Record r;
  r.coins = -3;
  r.goldenBallCount = 2;
  r.unlockedCharacters = {0, 4, 9, 2};
  r.unlockedBalls = {0, 3};
  r.unlockedWorlds = {0, 1, 2};
  r.temporaryBallLaunches = std::map<int, int>{{1, 3}, {4, 2}};
  // Gives each world different numbers: world 2, for example, gets {2000, 1, 2, 0, 600, 2, 2, 2}.
  for (int w = 0; w < 3; ++w)
    (*r.worldDatas)[w] = {1000u * static_cast<unsigned>(w), 1, w, 0, 300 * w, w, w, w};
  r.selectedWorldId = 2;
  r.lastApplicationLaunchTime = 1'700'000'000u;
  return r;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  Write(dir + "/new.sav", Quillo::Save::Serialize(Record{}));
  Write(dir + "/played.sav", Quillo::Save::Serialize(Played()));
  Record empty;
  empty.unlockedWorlds.clear();
  empty.worldDatas->clear();
  // reset() leaves this dictionary absent, while worldDatas above is present but empty, so one
  // file holds both forms.
  empty.temporaryBallLaunches.reset();
  Write(dir + "/empty.sav", Quillo::Save::Serialize(empty));
  // An older build's record, without the two dictionaries.
  std::vector<Quillo::Save::RecordMember> layout;
  // Played() is serialized again with this shorter layout, so the members it lacks are missing
  // from the file altogether, not written as null.
  for (const auto& m : Quillo::Save::SavedDatasLayout)
    if (!m.shape.mayBeAbsent) layout.push_back(m);
  std::string older;
  Quillo::Save::Serialize(Played(), layout, older);
  Write(dir + "/older.sav", older);
  return 0;
}
