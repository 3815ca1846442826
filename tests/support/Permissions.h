#pragma once
// Test helpers for files and folders a test makes unreadable or unwritable.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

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

// While an instance lives, no file can be made, replaced or removed in the folder (for the
// superuser too, on the calling thread), so every save into it fails; afterwards it is writable
// again.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::string folder) : folder_(std::move(folder)) {
    std::filesystem::permissions(
        folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  ~UnwritableFolder() { std::filesystem::permissions(folder_, std::filesystem::perms::owner_all); }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

 private:
  std::string folder_;
  WithoutPermissionOverride asAnyUser_;
};

}  // namespace velmor::test
