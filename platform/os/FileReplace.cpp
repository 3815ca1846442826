/*
 * Builds whole-file replacement on a class that owns a descriptor and a temporary name. The
 * constructor opens the temporary, Write fills it, and Commit or CommitKeepingOpen moves it into
 * place; the destructor cleans up whatever the object still owns. A recorded failure makes the
 * later steps refuse. ReplaceFile and CreateFreshFile wrap that sequence in one call, and
 * CanCreateFilesIn uses the same exclusive naming for its probe.
 */
#include "platform/os/FileReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform::os {
namespace {

// Distinguishes the temporary files of one process (several may be written at once).
std::atomic<unsigned> g_counter{0};

constexpr int kAttempts = 100;

// A new file `prefix` + a name of this process's own, made exclusively (never through a link);
// its descriptor, or -1 with errno set.
int CreateExclusive(const std::string& prefix, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // For the prefix "a.cfg.tmp", process 4211 and counter 0 this gives "a.cfg.tmp4211-0"; a name
    // already taken moves on to the next counter value.
    name = prefix + std::to_string(::getpid()) + "-" + std::to_string(g_counter++);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string path) : path_(std::move(path)) {
  struct stat old {};
  // lstat: a link at the destination is replaced, so its target's mode means nothing here.
  const bool replacesFile = ::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // Only read and write bits are asked for at creation: an old 0755 gives 0644 here and gets its
  // remaining bits from fchmod below. An old 0600 file's replacement is never open to others, even
  // for a moment.
  const mode_t mode = replacesFile ? (old.st_mode & 0666) : 0666;
  fd_ = CreateExclusive(path_ + ".tmp", mode, temp_);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    // After a failed create this still holds the last name tried, which may be someone else's
    // file; cleared, so the destructor does not delete it.
    temp_.clear();
    return;
  }
  // The create mode passes through the umask; the old file's exact bits are restored.
  if (replacesFile && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail(std::strerror(errno));
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ReplacementFile::Fail(const std::string& what) {
  // The first error is kept, as later ones may only follow from it.
  if (!failed_) error_ = what;
  failed_ = true;
}

bool ReplacementFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty() && !failed_) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(std::strerror(errno));
    } else {
      // A write may take only part of the bytes: if 600 of 1000 go out, the next round sends the
      // other 400.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return !failed_;
}

bool ReplacementFile::Rename() {
  if (failed_) return false;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    Fail(std::strerror(errno));
    return false;
  }
  // The temporary name no longer exists; an empty one tells the destructor there is nothing to
  // remove.
  temp_.clear();
  return true;
}

bool ReplacementFile::Commit() {
  if (fd_ < 0) return false;
  // Given up before closing, so the destructor cannot close the same number a second time.
  const int fd = std::exchange(fd_, -1);
  // Closing can report a delayed write error; recording it makes Rename refuse and leaves the
  // destination alone.
  if (::close(fd) != 0) Fail(std::strerror(errno));
  return Rename();
}

int ReplacementFile::CommitKeepingOpen() {
  // When the rename fails the descriptor stays with the object, whose destructor closes it.
  if (fd_ < 0 || !Rename()) return -1;
  return std::exchange(fd_, -1);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error) {
  ReplacementFile file(path);
  const bool ok = file.IsOpen() && file.Write(bytes) && file.Commit();
  if (!ok && error) *error = file.Error();
  return ok;
}

int CreateFreshFile(const std::string& path, std::string* error) {
  ReplacementFile file(path);
  const int fd = file.IsOpen() ? file.CommitKeepingOpen() : -1;
  if (fd < 0 && error) *error = file.Error();
  return fd;
}

bool ReadRegularFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Checked on the open descriptor, not the path, so the file tested is the file read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bytes.clear();
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero is the end of the file; after an error `bytes` may hold a partial read, so callers
      // must go by the result.
      ok = n == 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

void IgnoreFileSizeLimitSignal() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

bool CanCreateFilesIn(const std::string& folder, std::string* error) {
  std::string probe;
  const int fd = CreateExclusive(folder + "/.write-test", 0600, probe);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace platform::os
