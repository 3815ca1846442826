/*
 * Fills a temporary folder on the first call; later calls return the same path without copying
 * again.
 */
#include "tests/support/DemoData.h"
#include "tests/support/TestPaths.h"

#include <filesystem>

#include "tests/support/TempDir.h"

namespace velmor::test {

const std::string& DemoDataCopy() {
  // Must stay ahead of dir, whose initializer copies into this folder.
  static const TempDir copy;
  static const std::string dir = [] {
    std::filesystem::copy(std::filesystem::path(VELMOR_FIXTURE_DIR) / ".." / ".." / "data",
                          copy.Path(), std::filesystem::copy_options::recursive);
    return copy.Dir();
  }();
  return dir;
}

}  // namespace velmor::test
