#pragma once
// "product.sav" on disk, kept so that no failure loses the player's progress:
// - every save first keeps the file it replaces as "product.sav.bak", then writes the new one atomically
//   (temporary file, flushed, renamed over the old one), so a crash leaves the old file or the new one;
// - a file that cannot be read is moved aside as "product.sav.corrupt-<UTC time>" (never deleted), the
//   backup is tried next, and only when both fail does the player start from a new record;
// - the format has no checksum of its own and must stay readable by .NET, so each save also writes a small
//   side file "product.sav.sum" (the SHA-256 of the file, written atomically after it; the backup has
//   "product.sav.bak.sum"). A file that reads but does not match its checksum has had bits flipped: the
//   backup is tried first, and only when the backup is no better is the file loaded, with a warning. A file
//   without a side file (written by .NET or by an older build) loads as it always did.
#include "data/GameDatas.h"

#include <functional>
#include <string>
#include <string_view>

namespace Quillo::Save {

class SaveFile final {
public:
  // Writes `bytes` to `path` whole or not at all; Engine::Files::WriteAtomically unless a test says otherwise.
  using Writer = std::function<bool(const std::string& path, std::string_view bytes, std::string* error)>;

  explicit SaveFile(std::string path, Writer writer = {});

  enum class Origin { File, Backup, NewRecord };
  struct Loaded {
    GameDatas::SavedDatas record;
    Origin origin = Origin::NewRecord;
  };
  // Never fails: what cannot be read is logged, kept aside, and replaced by the backup or a new record.
  Loaded Load();

  // Keeps the current file as the backup (when it is one we read or wrote) and writes `record` in its
  // place. False, with the reason in `error`, when the new file could not be written; the old one is intact.
  bool Save(const GameDatas::SavedDatas& record, std::string* error = nullptr);

  const std::string& path() const { return m_path; }
  std::string backupPath() const { return m_path + ".bak"; }
  static std::string ChecksumPath(const std::string& path) { return path + ".sum"; }

  // How a file stands against its side checksum.
  enum class Check { Unreadable, Mismatch, NoChecksum, Match };

private:
  bool TryRead(const std::string& path, GameDatas::SavedDatas& record, std::string& error, std::string* digest) const;
  Check Verify(const std::string& path, const std::string& digest) const;
  bool WriteChecksum(const std::string& path, const std::string& digest) const;
  void MoveAside(const std::string& path) const;
  void KeepBackup() const;

  std::string m_path;
  Writer m_writer;
  std::string m_bytes; // reused from save to save
  // The file at m_path is one we read or wrote, so it may become the backup. A file we could not read never
  // replaces a good backup.
  bool m_fileIsGood = false;
  std::string m_fileDigest; // the checksum of the file at m_path, when m_fileIsGood
};

} // namespace Quillo::Save
