// Saving and loading "product.sav". A save (serialise, keep the backup, write atomically with its flushes) is
// compared with the least any durable write can do: the same bytes written, flushed and renamed by hand.
// Loading a typical file and the file's size are reported as figures.
#include "BenchReport.h"

#include "data/save/SaveFile.h"
#include "data/save/SaveFileFormat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Record = Quillo::GameDatas::SavedDatas;

// 10 worlds, 50 golfer ids, 6 kinds of ball.
Record TypicalRecord() {
  Record r;
  // Cleared so that the list holds exactly 0 to 49, whatever a fresh record starts with.
  r.unlockedCharacters.clear();
  for (int i = 0; i < 50; ++i)
    r.unlockedCharacters.push_back(i);
  r.unlockedBalls = {0, 1, 2, 3, 4, 5};
  r.unlockedWorlds.clear();
  // The numbers grow with the world, from 123,456,789 for world 0 to 1,234,567,890 for world 9, so
  // the entries differ in value and length.
  for (int w = 0; w < 10; ++w) {
    r.unlockedWorlds.push_back(w);
    (*r.worldDatas)[w] = {123'456'789ull * static_cast<unsigned>(w + 1), 1, w, w, 2000 + w, 20 + w, 15 + w, 10 + w};
  }
  r.temporaryBallLaunches = std::map<int, int>{{0, 0}, {1, 3}, {2, 5}, {3, 1}, {4, 8}, {5, 2}};
  r.selectedWorldId = 4;
  r.diamonds = 130;
  // A fixed time instead of the clock keeps the record the same on each run.
  r.lastApplicationLaunchTime = 1'700'000'000u;
  r.sessionCount = 58;
  r.lifetimeShots = 2400;
  return r;
}

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and returns a pointer into pattern, so the path is
    // copied before pattern goes out of scope.
    if (char* made = ::mkdtemp(pattern.data())) m_path = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    std::filesystem::remove_all(m_path, ignored);
  }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
  std::string m_path;
};

void BM_SaveSerializeAndWrite(benchmark::State& state) {
  TempFolder folder;
  Quillo::Save::SaveFile file(folder.File("product.sav"));
  file.Load();
  Record record = TypicalRecord();
  for (auto _ : state) {
    ++record.lifetimeShots; // a real save has something new to say
    if (!file.Save(record)) state.SkipWithError("save failed");
  }
}
// Wall time, because a thread waiting for a flush uses hardly any CPU time.
BENCHMARK(BM_SaveSerializeAndWrite)->UseRealTime();

void BM_SaveRawWriteReference(benchmark::State& state) {
  TempFolder folder;
  // The temporary file sits in the same folder because a rename can't cross file systems.
  const std::string path = folder.File("product.sav"), temporary = path + ".tmp";
  // Serialised once, outside the loop, so the reference times file work alone.
  const std::string bytes = Quillo::Save::Serialize(TypicalRecord());
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The checks stop at the first failure, and a short write counts as one. The flush comes
    // before the rename, so the final name is not given to bytes still waiting in the cache.
    const bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) state.SkipWithError("raw write failed");
  }
}
BENCHMARK(BM_SaveRawWriteReference)->UseRealTime();
BENCH_RATIO("save_vs_raw_write", "BM_SaveSerializeAndWrite", "BM_SaveRawWriteReference");

void BM_LoadTypicalSave(benchmark::State& state) {
  const std::string bytes = Quillo::Save::Serialize(TypicalRecord());
  Bench::ReportFigure("save_file_size", static_cast<double>(bytes.size()), "bytes");
  std::string error;
  std::int64_t loads = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A fresh record each time, so nothing carries over from the previous load; building it is
    // part of the measured time.
    Record record;
    if (!Quillo::Save::Deserialize(bytes, record, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(record);
    ++loads;
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  if (loads > 0) Bench::ReportFigure("load_typical_save", spent.count() / static_cast<double>(loads), "us");
}
BENCHMARK(BM_LoadTypicalSave);

} // namespace
