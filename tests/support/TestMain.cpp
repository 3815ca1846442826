// Shared main of every test program: the per-user data folder and the home folder point into a
// temporary folder of this process, so no test touches the real user's files.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  velmor::test::TempDir home;
  ::setenv("HOME", home.Path().c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home.Path() / "data").c_str(), 1);
  return RUN_ALL_TESTS();
}
