/*
 * Points two environment variables into one temporary folder, then creates the data folder.
 */
#include "tests/support/UserFolders.h"

#include <filesystem>

namespace velmor::test {

// home_ is declared first, so it outlives both variables.
TempUserFolders::TempUserFolders()
    : homeVariable_("HOME", home_.Path().c_str()),
      dataVariable_("XDG_DATA_HOME", (home_.Path() / "data").c_str()) {
  std::filesystem::create_directory(home_.Path() / "data");
}

}  // namespace velmor::test
