/*
 * Loads and saves the player's record through a main file, a backup and a checksum beside each.
 * Load settles on the main file, the backup or a new record, in that order of preference. Save
 * serialises first, turns the current file into the backup, then writes the new file and its
 * checksum. The two are tied by m_fileIsGood and m_fileDigest: until a Load or a successful Save
 * has set them, an existing file is replaced without becoming the backup.
 */
#include "data/save/SaveFile.h"

#include "data/save/SaveFileFormat.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"

#include <filesystem>
#include <system_error>

namespace Quillo::Save {
namespace {

constexpr const char* Tag = "data";

} // namespace

SaveFile::SaveFile(std::string path, Writer writer) : m_path(std::move(path)), m_writer(std::move(writer)) {
  if (!m_writer)
    m_writer = [](const std::string& p, std::string_view b, std::string* e) {
      return Engine::Files::WriteAtomically(p, b, e);
    };
}

bool SaveFile::TryRead(const std::string& path, GameDatas::SavedDatas& record, std::string& error,
                       std::string* digest) const {
  // With an error code, a missing or inaccessible file becomes an ordinary failure instead of an
  // exception. The size is checked before reading, so an oversized file is never brought into
  // memory.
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
  // Taken from the raw bytes before parsing, so it is filled in even when Deserialize then fails.
  if (digest) *digest = Engine::Crypto::Sha256Hex(*bytes);
  return Deserialize(*bytes, record, error);
}

namespace {
constexpr std::string_view ChecksumPrefix = "sha256 ";
constexpr std::size_t MaxChecksumFileBytes = 256;
} // namespace

SaveFile::Check SaveFile::Verify(const std::string& path, const std::string& digest) const {
  const std::string sumPath = ChecksumPath(path);
  Engine::Files::ReadResult sum = Engine::Files::ReadRegular(sumPath, MaxChecksumFileBytes);
  // Only a missing side file counts as unchecked; one that exists but cannot be read or lacks the
  // prefix is a mismatch.
  if (sum.status == Engine::Files::ReadResult::Status::Missing) return Check::NoChecksum;
  std::string_view text = sum.bytes;
  // WriteChecksum ends the line with a newline, which would otherwise spoil the exact comparison
  // below.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  if (!sum.ok() || text.substr(0, ChecksumPrefix.size()) != ChecksumPrefix) {
    Engine::Log::Warn(Tag, "checksum file {} cannot be read; {} is taken as damaged", sumPath, path);
    return Check::Mismatch;
  }
  return text.substr(ChecksumPrefix.size()) == digest ? Check::Match : Check::Mismatch;
}

bool SaveFile::WriteChecksum(const std::string& path, const std::string& digest) const {
  std::string error;
  if (m_writer(ChecksumPath(path), std::string(ChecksumPrefix) + digest + "\n", &error)) return true;
  // A stale checksum would send the next start to the backup: better none at all.
  std::error_code ec;
  std::filesystem::remove(ChecksumPath(path), ec);
  Engine::Log::Warn(Tag, "cannot write the checksum of {}: {}", path, error);
  return false;
}

void SaveFile::MoveAside(const std::string& path) const {
  // Seconds since 1970 UTC, as the preferences name theirs: the files sort by when they went bad.
  const std::string base = path + ".corrupt-" + std::to_string(Engine::Clock::UtcNow());
  std::string target = base;
  // Two files set aside within the same second would share a name, so the later one gets "-2",
  // then "-3" and so on.
  for (int n = 2; Engine::Files::Exists(target) && n < 1000; ++n)
    target = base + "-" + std::to_string(n);
  if (Engine::Files::Move(path, target)) {
    Engine::Log::Warn(Tag, "kept the unreadable file as {}", target);
  } else {
    Engine::Log::Error(Tag, "cannot move the unreadable file {} aside", path);
  }
}

SaveFile::Loaded SaveFile::Load() {
  Loaded loaded;
  // Cleared first, so every path that does not accept the main file leaves it barred from becoming
  // the backup. This matters when moving a bad file aside fails: the next save must not put it
  // over the backup just restored.
  m_fileIsGood = false;
  m_fileDigest.clear();
  std::string error;
  const std::string backup = backupPath();
  if (Engine::Files::Exists(m_path)) {
    std::string digest;
    if (TryRead(m_path, loaded.record, error, &digest)) {
      const Check check = Verify(m_path, digest);
      if (check != Check::Mismatch) {
        m_fileIsGood = true;
        m_fileDigest = digest;
        loaded.origin = Origin::File;
        return loaded;
      }
      // Bits of the file changed after it was written: the backup first, if it is any better.
      GameDatas::SavedDatas fromBackup;
      std::string backupDigest, backupError;
      const bool backupRead = Engine::Files::Exists(backup) && TryRead(backup, fromBackup, backupError, &backupDigest);
      const Check backupCheck = backupRead ? Verify(backup, backupDigest) : Check::Unreadable;
      // Relies on the order of the Check values. Here check is Mismatch, so the backup wins with
      // NoChecksum or Match, but not when it is unreadable or mismatched too.
      if (backupCheck > check) {
        Engine::Log::Warn(Tag, "save file {} does not match its checksum; restored the player's data from {}", m_path,
                          backup);
        MoveAside(m_path);
        loaded.record = std::move(fromBackup);
        loaded.origin = Origin::Backup;
        return loaded;
      }
      Engine::Log::Warn(
          Tag, "save file {} does not match its checksum and the backup is no better; loading it as it is", m_path);
      // Accepted for want of anything better, so the next save keeps it as the backup, labelled
      // with the digest of the bytes actually read.
      m_fileIsGood = true;
      m_fileDigest = digest;
      loaded.origin = Origin::File;
      return loaded;
    }
    Engine::Log::Error(Tag, "save file {} is unreadable: {}", m_path, error);
    MoveAside(m_path);
  }
  if (Engine::Files::Exists(backup)) {
    std::string digest;
    // Reached when the main file is absent or unreadable, so unlike above even a mismatched backup
    // is accepted.
    if (TryRead(backup, loaded.record, error, &digest)) {
      if (Verify(backup, digest) == Check::Mismatch)
        Engine::Log::Warn(Tag, "backup {} does not match its checksum; it is all there is, so it is loaded", backup);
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
  // A temporary left by an interrupted run would make the hard link fail, since linking does not
  // overwrite.
  fs::remove(temporary, ec);
  ec.clear();
  // Linking works because the default writer renames a new file over m_path. A writer that changed
  // the file in place would change the backup with it.
  fs::create_hard_link(m_path, temporary, ec);
  if (ec) {
    ec.clear();
    fs::copy_file(m_path, temporary, fs::copy_options::overwrite_existing, ec);
  }
  // The old backup stays until this rename, so a failed link or copy leaves it untouched.
  if (!ec) fs::rename(temporary, backup, ec);
  if (ec) {
    Engine::Log::Warn(Tag, "cannot keep {} as backup: {}", m_path, ec.message());
    return;
  }
  // The backup's checksum is the one of the file it was; without it the backup loads as an unchecked file.
  if (m_fileDigest.empty() || !WriteChecksum(backup, m_fileDigest)) fs::remove(ChecksumPath(backup), ec);
}

bool SaveFile::Save(const GameDatas::SavedDatas& record, std::string* error) {
  Serialize(record, m_bytes);
  // A failure to keep the backup is only logged; the save still goes ahead.
  if (m_fileIsGood && Engine::Files::Exists(m_path)) KeepBackup();
  std::string why;
  if (!m_writer(m_path, m_bytes, &why)) {
    if (error) *error = why.empty() ? "cannot write " + m_path : why;
    return false;
  }
  // Updated only after the write succeeds; on failure both fields still describe the old file.
  m_fileIsGood = true;
  // Hashes the bytes meant for the disk rather than reading the file back, so a difference on disk
  // shows up as a mismatch at the next load.
  m_fileDigest = Engine::Crypto::Sha256Hex(m_bytes);
  WriteChecksum(m_path, m_fileDigest); // the save itself is in place even when this fails
  return true;
}

} // namespace Quillo::Save
