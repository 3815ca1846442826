/*
 * Takes the lock in the constructor and releases it in the destructor, with the open descriptor
 * standing for ownership.
 */
#include "game/shell/app/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace velmor {

SingleInstanceLock::SingleInstanceLock(const std::string& path) {
  // Close-on-exec keeps a program started by the game from inheriting the descriptor and holding
  // the lock after the game ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    openError_ = errno;
    return;
  }
  // Non-blocking, so a taken lock fails at once; fd_ stays -1 and openError_ stays 0.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

}  // namespace velmor
