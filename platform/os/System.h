#pragma once
// Facts about the running system and its user.

#include <string>

namespace platform::os {

struct OsVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
  // 1 for a workstation; every desktop system answers 1.
  int productType = 1;
};

// The kernel release (uname): "6.8.0-45-generic" gives 6, 8, 0. False when uname fails.
bool QueryOsVersion(OsVersion& out);
// Splits a release text such as "6.8.0-45-generic"; missing numbers stay 0.
OsVersion ParseOsRelease(const std::string& release);

// True when the process runs with the effective user id 0.
bool IsSuperUser();

// The environment variable "username" when set and not empty, else USER; "" when neither is.
std::string UserName();

}  // namespace platform::os
