// Shared main of every test program: the user's folders point into a temporary folder of this
// process, so no test touches the real user's files.

#include <gtest/gtest.h>

#include "tests/support/UserFolders.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  velmor::test::TempUserFolders userFolders;
  return RUN_ALL_TESTS();
}
