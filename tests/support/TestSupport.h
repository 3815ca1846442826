#pragma once
// Helpers every test program shares.

#include <filesystem>
#include <string>

namespace velmor::test {

// A fresh folder under the system's temporary folder, removed with everything in it on
// destruction. Path() ends without a separator; Dir() ends with "/".
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Dir() const { return path_.string() + "/"; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Whole file as bytes ("" when missing), and the reverse.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// tests/fixtures/<name>
std::string Fixture(const std::string& name);

}  // namespace velmor::test
