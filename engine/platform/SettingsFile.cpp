/*
 * Reads and replaces whole files, reporting failures as text in an optional `error`. Write fills a
 * neighbouring .new file, syncs it and renames it over the target, so other readers find either
 * the old text or the complete new one. Read and EnsureOwnerOnly inspect the descriptor they
 * opened, not the path, so the file checked is the file used even if the name is changed
 * meanwhile.
 */
#include "engine/platform/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Reads errno, so it must run before any clean-up call that could change it. The result is false
// in every case, which lets callers return it directly.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// Keeps errno across the clean-up after a failure, so the message names the first fault.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  // Closing twice is harmless: the second call sees -1 and reports success. A failed close leaves
  // its own errno for the message.
  bool Close() {
    if (fd_ < 0) return true;
    const int saved = errno;
    const bool ok = ::close(fd_) == 0;
    if (ok) errno = saved;
    // Cleared even after a failure, since the number may soon belong to another open file.
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

// write may take less than it was given: of 10000 bytes it may accept 4096, and the loop goes on
// with the other 5904. An interrupted call is repeated; empty text succeeds without a write.
bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, meaning the current folder. Failure is not
  // reported, as the new file is already in place.
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

bool SettingsFile::Write(const std::filesystem::path& file, std::string_view text, std::string* error) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  // A stale .new (or something planted under that name) is replaced, never written through.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
    return Fail(error, "cannot replace " + temporary.string());
  // O_EXCL makes this fail if the name has reappeared since the unlink.
  FileDescriptor out(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
  if (out.get() < 0) return Fail(error, "cannot create " + temporary.string());
  // fchmod sets the exact mode, from which the umask may have taken bits at creation. The sync
  // comes before the rename, so that the final name does not point at text still missing from the
  // disk.
  const bool written =
      ::fchmod(out.get(), kOwnerOnly) == 0 && WriteAll(out.get(), text) && ::fsync(out.get()) == 0;
  // Closed by hand because close can still report a write error, which the destructor would drop.
  if (!written || !out.Close()) {
    const bool failed = Fail(error, "cannot write " + temporary.string());
    ::unlink(temporary.c_str());
    return failed;
  }
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    const bool failed = Fail(error, "cannot replace " + file.string());
    ::unlink(temporary.c_str());
    return failed;
  }
  SyncFolder(file.parent_path());
  return true;
}

std::optional<std::string> SettingsFile::Read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                              std::string* error) {
  // Non-blocking: a pipe under the name would otherwise hold the game until something writes to it.
  FileDescriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0) {
    if (errno == ENOENT) {
      if (error) *error = "missing";
    } else {
      Fail(error, "cannot open " + file.string());
    }
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) {
    Fail(error, "cannot read " + file.string());
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = file.string() + " is not a regular file";
    return std::nullopt;
  }
  // Refuses an oversized file before reading it; a file of exactly maxBytes passes.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    if (error) *error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot read " + file.string());
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > maxBytes) {  // grew while we read it
      if (error) *error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
      return std::nullopt;
    }
  }
  // An empty file gives an empty string, distinct from the nullopt of a failure.
  return text;
}

// Creates the file empty if it is missing and leaves existing content alone. A symbolic link under
// the name is refused by O_NOFOLLOW, so the mode of its target is not changed.
bool SettingsFile::EnsureOwnerOnly(const std::filesystem::path& file, std::string* error) {
  FileDescriptor fd(
      ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerOnly));
  if (fd.get() < 0) return Fail(error, "cannot open " + file.string());
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Fail(error, "cannot read " + file.string());
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = file.string() + " is not a regular file";
    return false;
  }
  if (::fchmod(fd.get(), kOwnerOnly) != 0) return Fail(error, "cannot restrict " + file.string());
  return true;
}

}  // namespace engine
