/*
 * Checks the system, folder and cursor helpers on a host that is not Windows. Version names are
 * tested through a function that takes the numbers as arguments, so the Windows rows can be
 * checked without running there. The cursor tests set position, window origin and readability
 * through static calls, then read the coordinates back through the helpers.
 */
#include "foundation/win32/Win32Helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/Cursor.h"
#include "tests/support/FreshState.h"

TEST(Win32Helpers, WindowsVersionNameTable) {
  struct Case {
    int major, minor, product;
    const char* name;
  };
  // The product number separates desktop from server at the same version, as with 6.0. A known
  // major version with an unlisted minor gives an empty name; an unlisted major gives "Unknown".
  const Case cases[] = {
      {5, 0, 1, "Windows2000"},
      {5, 1, 3, "WindowsXP"},
      {5, 2, 1, "WindowsServer2003"},
      {5, 3, 1, ""},
      {6, 0, 1, "WindowsVista"},
      {6, 0, 3, "WindowsServer2008"},
      {6, 1, 1, "Windows7"},
      {6, 1, 2, "WindowsServer2008"},
      {6, 2, 1, ""},
      {10, 0, 1, "Unknown"},
      {4, 0, 1, "Unknown"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowsVersionName(c.major, c.minor, c.product), c.name) << c.major << "." << c.minor;
  // Not a Windows system: the name the game gives any system it does not know.
  EXPECT_EQ(GetWindowsVersionName(), "Unknown");
}

TEST(Win32Helpers, OsVersionAndAdministrator) {
  int major = -1, minor = -1, build = -1, product = -1;
  GetOSVersionNumbers(major, minor, build, product);
  EXPECT_GT(major, 0);
  EXPECT_GE(minor, 0);
  EXPECT_EQ(product, 1);
  // Root, with effective user id 0, counts as the administrator.
  EXPECT_EQ(IsUserAdmin(), ::geteuid() == 0 ? 1 : 0);
}

TEST(Win32Helpers, SpecialFolderEndsWithBackslash) {
  // The test main points XDG_DATA_HOME into a temporary folder.
  const std::string data = std::getenv("XDG_DATA_HOME");
  // The backslash is added even to a path with forward slashes, but an unknown folder number gives
  // an empty text without one.
  EXPECT_EQ(GetSpecialFolderPath(28), data + "\\");
  EXPECT_EQ(GetSpecialFolderPath(38), "/opt\\");
  EXPECT_EQ(GetSpecialFolderPath(9999), "");
}

class CursorQueries : public velmor::test::FreshStateTest {};

TEST_F(CursorQueries, ScreenAndClientPositions) {
  EXPECT_EQ(SetCursorPosition(300, 200), 0);
  int x = 0, y = 0;
  GetScreenCursorPosition(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);

  platform::os::Cursor::SetClientOrigin(7, 100, 50);
  GetClientCursorPosition(7, x, y);
  // Client coordinates are the screen position less the window's origin: 300 - 100 and 200 - 50.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  GetClientCursorPosition(8, x, y);  // a window nobody registered
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST_F(CursorQueries, UnreadableCursorGivesMinusOne) {
  // The window is registered, so the -1 below can come only from the unreadable cursor.
  platform::os::Cursor::SetClientOrigin(7, 0, 0);
  platform::os::Cursor::SetReadable(false);
  int x = 5, y = 5;
  GetScreenCursorPosition(x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  // Both are reset, or the -1 left by the first call would hide a second call that writes nothing.
  x = y = 5;
  GetClientCursorPosition(7, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}
