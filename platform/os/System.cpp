/*
 * Answers questions about the system and user from uname, the effective user id and the
 * environment.
 */
#include "platform/os/System.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace platform::os {

OsVersion ParseOsRelease(const std::string& release) {
  OsVersion v;
  int* fields[] = {&v.major, &v.minor, &v.build};
  const char* p = release.data();
  const char* end = p + release.size();
  for (int* field : fields) {
    auto r = std::from_chars(p, end, *field);
    // A missing number, or one too large for an int, ends the parse with this field at 0, so
    // "6.x.3" gives 6, 0, 0.
    if (r.ec != std::errc()) {
      *field = 0;
      break;
    }
    p = r.ptr;
    if (p == end || *p != '.') break;
    ++p;
  }
  return v;
}

bool QueryOsVersion(OsVersion& out) {
  struct utsname names;
  if (::uname(&names) != 0) return false;
  out = ParseOsRelease(names.release);
  return true;
}

bool IsSuperUser() {
  return ::geteuid() == 0;
}

std::string UserName() {
  for (const char* name : {"username", "USER"}) {
    // An empty variable counts as unset, so the next name is tried.
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace platform::os
