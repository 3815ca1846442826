#pragma once
// Test helper for files a test makes unreadable.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmor::test {

// The superuser reads any file whatever its mode bits, through two capabilities. While an instance
// lives, the calling thread works without them, so a file of mode 000 is unreadable to it as to
// anyone else; for other users it changes nothing.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutPermissionOverride() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};  // pid 0: this thread
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

}  // namespace velmor::test
