/*
 * Checks what is reported about the system and its user: the kernel release split into numbers,
 * super-user rights and the user's name from the environment.
 */
#include "platform/os/System.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ScopedEnv.h"

namespace os = platform::os;
using velmor::test::ScopedEnv;

TEST(System, ReleaseTextSplitsIntoNumbers) {
  struct Case {
    const char* release;
    int major, minor, build;
  };
  const Case cases[] = {
      {"6.8.0-45-generic", 6, 8, 0},
      {"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153},
      {"4.19", 4, 19, 0},
      {"", 0, 0, 0},
      {"weird", 0, 0, 0},
  };
  for (const Case& c : cases) {
    os::OsVersion v = os::ParseOsRelease(c.release);
    EXPECT_EQ(v.major, c.major) << c.release;
    EXPECT_EQ(v.minor, c.minor) << c.release;
    EXPECT_EQ(v.build, c.build) << c.release;
    // The product type does not depend on the text; even an empty release gives 1.
    EXPECT_EQ(v.productType, 1) << c.release;
  }
}

TEST(System, RunningKernelReportsAVersion) {
  os::OsVersion v;
  ASSERT_TRUE(os::QueryOsVersion(v));
  EXPECT_GT(v.major, 0);
}

TEST(System, SuperUserIsEffectiveUidZero) {
  EXPECT_EQ(os::IsSuperUser(), ::geteuid() == 0);
}

TEST(System, UserNamePrefersLowerCaseVariable) {
  {
    ScopedEnv lower("username", "alice");
    ScopedEnv upper("USER", "bob");
    EXPECT_EQ(os::UserName(), "alice");
  }
  {
    ScopedEnv lower("username", nullptr);
    ScopedEnv upper("USER", "bob");
    EXPECT_EQ(os::UserName(), "bob");
  }
  {
    // With the first variable empty and the second given as null, the name is empty.
    ScopedEnv lower("username", "");
    ScopedEnv upper("USER", nullptr);
    EXPECT_EQ(os::UserName(), "");
  }
}
