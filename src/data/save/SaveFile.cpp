#include "data/save/SaveFile.h"

#include "data/save/SaveFileFormat.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <system_error>

namespace Quillo::Save {
namespace {

constexpr const char* Tag = "data";

} // namespace

SaveFile::SaveFile(std::string path, Writer writer) : m_path(std::move(path)), m_writer(std::move(writer)) {
  if (!m_writer) m_writer = [](const std::string& p, std::string_view b, std::string* e) { return Engine::Files::WriteAtomically(p, b, e); };
}

bool SaveFile::TryRead(const std::string& path, GameDatas::SavedDatas& record, std::string& error) const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read it: " + ec.message();
    return false;
  }
  if (size > MaxFileBytes) {
    error = "it is " + std::to_string(size) + " bytes, more than a save ever holds";
    return false;
  }
  const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
  if (!bytes) {
    error = "cannot read it";
    return false;
  }
  return Deserialize(*bytes, record, error);
}

void SaveFile::MoveAside(const std::string& path) const {
  // Seconds since 1970 UTC, as the preferences name theirs: the files sort by when they went bad.
  const std::string base = path + ".corrupt-" + std::to_string(Engine::Clock::UtcNow());
  std::string target = base;
  for (int n = 2; Engine::Files::Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  if (Engine::Files::Move(path, target)) {
    Engine::Log::Warn(Tag, "kept the unreadable file as {}", target);
  } else {
    Engine::Log::Error(Tag, "cannot move the unreadable file {} aside", path);
  }
}

SaveFile::Loaded SaveFile::Load() {
  Loaded loaded;
  m_fileIsGood = false;
  std::string error;
  if (Engine::Files::Exists(m_path)) {
    if (TryRead(m_path, loaded.record, error)) {
      m_fileIsGood = true;
      loaded.origin = Origin::File;
      return loaded;
    }
    Engine::Log::Error(Tag, "save file {} is unreadable: {}", m_path, error);
    MoveAside(m_path);
  }
  const std::string backup = backupPath();
  if (Engine::Files::Exists(backup)) {
    if (TryRead(backup, loaded.record, error)) {
      Engine::Log::Warn(Tag, "restored the player's data from {}", backup);
      loaded.origin = Origin::Backup;
      return loaded;
    }
    Engine::Log::Error(Tag, "backup {} is unreadable: {}", backup, error);
    MoveAside(backup);
  }
  loaded.record = GameDatas::SavedDatas{};
  loaded.origin = Origin::NewRecord;
  return loaded;
}

// The backup is the file being replaced, linked under the backup's name (no copy, no extra flush); where the
// file system has no hard links it is copied. Either way it goes in by rename, so it is never half there.
void SaveFile::KeepBackup() const {
  namespace fs = std::filesystem;
  const std::string backup = backupPath();
  const std::string temporary = backup + ".tmp";
  std::error_code ec;
  fs::remove(temporary, ec);
  ec.clear();
  fs::create_hard_link(m_path, temporary, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(m_path, temporary, fs::copy_options::overwrite_existing, ec);
  }
  if (!ec) fs::rename(temporary, backup, ec);
  if (ec) Engine::Log::Warn(Tag, "cannot keep {} as backup: {}", m_path, ec.message());
}

bool SaveFile::Save(const GameDatas::SavedDatas& record, std::string* error) {
  Serialize(record, m_bytes);
  if (m_fileIsGood && Engine::Files::Exists(m_path)) KeepBackup();
  std::string why;
  if (!m_writer(m_path, m_bytes, &why)) {
    if (error) *error = why.empty() ? "cannot write " + m_path : why;
    return false;
  }
  m_fileIsGood = true;
  return true;
}

} // namespace Quillo::Save
