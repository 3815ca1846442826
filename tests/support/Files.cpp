/*
 * Moves whole files between disk and strings in binary mode, so CR LF and zero bytes pass
 * unchanged, and builds fixture paths from the build's folder.
 */
#include "tests/support/Files.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmor::test {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // A file that failed to open inserts nothing here, so the result is "".
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Fixture(const std::string& name) {
  return std::string(VELMOR_FIXTURE_DIR) + "/" + name;
}

}  // namespace velmor::test
