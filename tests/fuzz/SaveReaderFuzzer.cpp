// Feeds arbitrary bytes to the save-file reader. Besides the sanitizers' own checks: a rejected file must say
// why, and an accepted one must write back into bytes that read as the same record.
#include "data/save/SaveFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Quillo::GameDatas::SavedDatas record;
  std::string error;
  if (!Quillo::Save::Deserialize(bytes, record, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  Quillo::GameDatas::SavedDatas again;
  if (!Quillo::Save::Deserialize(Quillo::Save::Serialize(record), again, error) || !(again == record)) __builtin_trap();
  return 0;
}
