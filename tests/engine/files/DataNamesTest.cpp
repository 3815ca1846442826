// The archive index is case-sensitive, so every file name the game's own data and scripts write
// must match the file's stored case: packed into archives, the demo data still resolves.

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/zipengine/ZipEngine.h"
#include "tests/support/ArchiveTestSupport.h"
#include "tests/support/Archives.h"
#include "tests/support/Files.h"
#include "tests/support/TestPaths.h"

namespace {

using velmor::test::ArchiveTest;
namespace fs = std::filesystem;

const fs::path kDemoData = fs::path(VELMOR_FIXTURE_DIR) / ".." / ".." / "data";

bool EndsWithPart(const std::string& path, const std::string& name) {
  return path == name || (path.size() > name.size() &&
                          path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                          path[path.size() - name.size() - 1] == '/');
}

TEST_F(ArchiveTest, EveryNameTheDemoDataUsesResolvesFromItsArchives) {
  // Every file of the demo data, relative to its folder, packed into one archive per top folder.
  std::vector<std::string> files;
  std::map<std::string, velmor::test::PakEntries> packs;
  for (const auto& entry : fs::recursive_directory_iterator(kDemoData)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().lexically_relative(kDemoData).generic_string();
    files.push_back(relative);
    const std::size_t slash = relative.find('/');
    if (slash != std::string::npos) {
      packs[relative.substr(0, slash)].push_back(
          {relative, velmor::test::ReadFile(entry.path().string())});
    }
  }
  ASSERT_GT(files.size(), 50u);
  for (const auto& [folder, entries] : packs) AttachPak(folder + ".pak", entries);

  // Quoted names with an extension in the data's text files and scripts.
  const std::regex quoted(R"re(["']([A-Za-z0-9_ ./\\-]+\.[A-Za-z0-9]{1,4})["'])re");
  std::set<std::string> names;
  for (const std::string& file : files) {
    const std::string ext = velmor::LowerAscii(fs::path(file).extension().string());
    if (ext != ".xml" && ext != ".lua" && ext != ".ini" && ext != ".txt") continue;
    const std::string text = velmor::test::ReadFile((kDemoData / file).string());
    for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
      std::string name = (*it)[1];
      for (char& c : name) c = c == '\\' ? '/' : c;
      names.insert(name);
    }
  }
  int used = 0;
  for (const std::string& name : names) {
    bool caseless = false;
    bool exact = false;
    for (const std::string& file : files) {
      caseless = caseless || EndsWithPart(velmor::LowerAscii(file), velmor::LowerAscii(name));
      exact = exact || EndsWithPart(file, name);
    }
    if (!caseless) continue;  // not a data file (a saved game's, a user's)
    ++used;
    EXPECT_TRUE(exact) << "\"" << name << "\" names a data file in another case";
    if (exact && name.find('/') != std::string::npos && fs::exists(kDemoData / name)) {
      EXPECT_EQ(engine->Archive->StreamAvailable(name), 1) << name;
    }
  }
  EXPECT_GT(used, 20);
}

}  // namespace
