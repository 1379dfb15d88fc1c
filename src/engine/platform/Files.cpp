#include "engine/platform/Files.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Host.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Files {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path, int err) {
  return what + " '" + path + "': " + std::strerror(err);
}

void Report(std::string* error, const std::string& message) {
  Log::Error("files", "{}", message);
  if (error) *error = message;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteFully(int fd, std::string_view bytes, int& err) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) { // a full device may report nothing written instead of an error
      err = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

bool WriteAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  if (path.empty()) {
    Report(error, "cannot write a file without a name");
    return false;
  }
  // A unique temporary name beside the target: the rename below must stay on one file system.
  std::string temp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Report(error, ErrnoText("cannot create a temporary file for", path, errno));
    return false;
  }
  auto fail = [&](const std::string& message) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    Report(error, message);
    return false;
  };
  // mkstemp makes the file private (0600); the game's files need not be hidden from the user's other tools.
  ::fchmod(fd, 0644);
  int err = 0;
  if (!WriteFully(fd, bytes, err)) return fail(ErrnoText("cannot write", temp, err));
  if (::fsync(fd) != 0) return fail(ErrnoText("cannot flush", temp, errno));
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(ErrnoText("cannot close", temp, errno));
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace", path, errno));
  // The new file is in place: a browser copies its data folder to lasting storage from here.
  Host::FileWritten(path);

  // The rename itself only survives a power cut once the directory entry is on disk.
  std::string dir = DirectoryOf(path);
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd < 0) {
    Report(error, ErrnoText("wrote the file but cannot open its folder to flush it", dir, errno));
    return false;
  }
  int synced = ::fsync(dirFd);
  int syncErr = errno;
  ::close(dirFd);
  if (synced != 0 && syncErr != EINVAL) { // some file systems cannot sync a directory; the data is in place
    Report(error, ErrnoText("wrote the file but cannot flush its folder", dir, syncErr));
    return false;
  }
  return true;
}

ReadResult ReadRegular(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  using Status = ReadResult::Status;
  // Non-blocking open: a named pipe in the file's place must not stall the game until a writer comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    result.status = err == ENOENT ? Status::Missing : Status::Failed;
    if (err != ENOENT) result.error = ErrnoText("cannot open", path, err);
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result.status = Status::Failed;
    result.error = ErrnoText("cannot examine", path, errno);
    ::close(fd);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.status = Status::NotRegular;
    result.error = "'" + path + "' is not a regular file";
    ::close(fd);
    return result;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    result.status = Status::TooLarge;
    result.error = "'" + path + "' is " + std::to_string(st.st_size) + " bytes, more than the " +
                   std::to_string(maxBytes) + " it may hold";
    ::close(fd);
    return result;
  }
  // A regular file never blocks; the flag only mattered for the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  result.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = Status::Failed;
      result.error = ErrnoText("cannot read", path, errno);
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(n));
    if (result.bytes.size() > maxBytes) { // grew while we read it
      result.status = Status::TooLarge;
      result.error = "'" + path + "' grew past the " + std::to_string(maxBytes) + " bytes it may hold";
      result.bytes.clear();
      ::close(fd);
      return result;
    }
  }
  ::close(fd);
  result.status = Status::Ok;
  return result;
}

std::optional<std::string> ReadAll(const std::string& path) {
  ReadResult r = ReadRegular(path, static_cast<std::size_t>(-1));
  if (!r.ok()) {
    if (r.status == ReadResult::Status::Failed) Log::Error("files", "{}", r.error);
    return std::nullopt;
  }
  return std::move(r.bytes);
}

bool IsRegularOrMissing(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (error) *error = ErrnoText("cannot examine", path, errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  if (error)
    *error = "'" + path + "' is " +
             (S_ISDIR(st.st_mode)    ? "a folder"
              : S_ISFIFO(st.st_mode) ? "a named pipe"
                                     : "not a regular file");
  return false;
}

std::string AsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + std::to_string(Clock::UtcNow());
  std::string name = base;
  for (int n = 2; Exists(name) && n < 100000; ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

std::string SetAside(const std::string& path) {
  std::string aside = AsideName(path);
  return Move(path, aside) ? aside : std::string();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Move(const std::string& path, const std::string& newPath) {
  if (::rename(path.c_str(), newPath.c_str()) != 0) {
    Log::Error("files", "cannot move '{}' to '{}': {}", path, newPath, std::strerror(errno));
    return false;
  }
  return true;
}

bool EnsureDirectory(const std::string& path) {
  if (path.empty()) return false;
  // Create each missing level in turn, as "mkdir -p" does.
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
      Log::Error("files", "{}", ErrnoText("cannot create folder", partial, errno));
      return false;
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Log::Error("files", "'{}' exists but is not a folder", path);
    return false;
  }
  return true;
}

} // namespace Engine::Files
