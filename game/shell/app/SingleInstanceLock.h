#pragma once
// The single-instance lock: an exclusive advisory lock (flock) on a file in the per-user data
// folder. The lock lasts as long as the object (or the process), so a second copy of the game
// started meanwhile finds it taken.

#include <string>

namespace velmor {

class SingleInstanceLock {
 public:
  // Tries to take the lock on `path` (created when missing). Check Held().
  explicit SingleInstanceLock(const std::string& path);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this object holds the lock.
  bool Held() const { return fd_ >= 0; }
  // The error (errno) when the lock file could not be opened or made; 0 when it could, whether or
  // not the lock was free.
  int OpenError() const { return openError_; }

 private:
  int fd_ = -1;
  int openError_ = 0;
};

}  // namespace velmor
