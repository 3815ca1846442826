/*
 * Answers cursor, folder, version and privilege queries by thin calls into the platform layer,
 * turning its failures into fixed values such as -1 or an empty string. WindowsVersionName is a
 * pure table lookup, and the running-system name does not consult it.
 */
#include "foundation/win32/Win32Helpers.h"

#include "platform/os/Cursor.h"
#include "platform/os/Folders.h"
#include "platform/os/System.h"

int SetCursorPosition(int x, int y) {
  platform::os::Cursor::SetPosition(x, y);
  return 0;
}

void GetScreenCursorPosition(int& x, int& y) {
  if (!platform::os::Cursor::GetPosition(x, y)) x = y = -1;
}

void GetClientCursorPosition(std::uintptr_t window, int& x, int& y) {
  int sx = 0, sy = 0;
  // Conversion happens in place on the locals, so the caller sees either a fully converted point
  // or -1 in both, never screen coordinates.
  if (!platform::os::Cursor::GetPosition(sx, sy) ||
      !platform::os::Cursor::ScreenToClient(window, sx, sy)) {
    x = y = -1;
    return;
  }
  x = sx;
  y = sy;
}

std::string GetSpecialFolderPath(int csidl) {
  std::string folder = platform::os::SpecialFolder(csidl);
  // Without this check a missing folder would come back as a lone separator, which reads as a root
  // path.
  if (folder.empty()) return {};
  return folder + "\\";
}

std::string GetWindowsVersionName() {
  return "Unknown";
}

std::string WindowsVersionName(int major, int minor, int productType) {
  // Any type other than 1 counts as a server, and only major version 6 looks at it: 6.1 is
  // "Windows7" for type 1 and "WindowsServer2008" otherwise.
  const bool workstation = productType == 1;
  if (major == 5) {
    switch (minor) {
      case 0:
        return "Windows2000";
      case 1:
        return "WindowsXP";
      case 2:
        return "WindowsServer2003";
      default:
        return "";
    }
  }
  if (major == 6) {
    switch (minor) {
      case 0:
        return workstation ? "WindowsVista" : "WindowsServer2008";
      case 1:
        return workstation ? "Windows7" : "WindowsServer2008";
      default:
        return "";
    }
  }
  return "Unknown";
}

void GetOSVersionNumbers(int& major, int& minor, int& build, int& productType) {
  platform::os::OsVersion v;
  platform::os::QueryOsVersion(v);  // on failure the numbers stay 0
  major = v.major;
  minor = v.minor;
  build = v.build;
  productType = v.productType;
}

int IsUserAdmin() {
  return platform::os::IsSuperUser() ? 1 : 0;
}
