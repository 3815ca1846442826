// The private X server the window and OpenGL tests run under.

#include "tests/support/VirtualDisplay.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"

namespace velmor::test {
namespace {

bool Connects(const std::string& name) {
  std::string path = "/tmp/.X11-unix/X" + name.substr(1);
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  ::close(s);
  return ok;
}

// Whether the server's process is gone (and reaped). Asked of the process, not the display number:
// another test running at the same time may already have a new server on the freed number.
bool Gone(pid_t pid) {
  return ::kill(pid, 0) == -1 && errno == ESRCH;
}

TEST(VirtualDisplayTest, ServesItsOwnDisplayWhileAliveAndRestoresDisplayAfter) {
  ScopedEnv before("DISPLAY", ":4242");
  pid_t pid = -1;
  {
    VirtualDisplay first;
    VirtualDisplay second;
    ASSERT_TRUE(first.Ok()) << first.Error();
    ASSERT_TRUE(second.Ok()) << second.Error();
    EXPECT_NE(first.Name(), second.Name());
    ASSERT_EQ(first.Name().front(), ':');
    EXPECT_STREQ(std::getenv("DISPLAY"), second.Name().c_str());
    EXPECT_TRUE(Connects(first.Name()));
    pid = first.Pid();
  }
  EXPECT_STREQ(std::getenv("DISPLAY"), ":4242");
  EXPECT_TRUE(Gone(pid)) << "the server outlived its object";
}

TEST(VirtualDisplayTest, StopsItsServerWhenTheTestThrows) {
  pid_t pid = -1;
  try {
    VirtualDisplay display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    pid = display.Pid();
    throw std::runtime_error("test failed midway");
  } catch (const std::runtime_error&) {
  }
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(Gone(pid));
}

}  // namespace
}  // namespace velmor::test
