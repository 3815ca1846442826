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

 private:
  int fd_ = -1;
};

}  // namespace velmor
