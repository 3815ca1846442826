// Archives from mods may be opened for adding: append an entry to one, then read every entry back.
// An append that answers success at every step must lose nothing: every entry the archive served
// before is served after with the same bytes, and so is the entry added.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/zipengine/ZipEngine.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Every entry the archive serves, by name, with its bytes (at most 64 entries).
std::map<std::string, std::string> Served(const std::string& path) {
  std::map<std::string, std::string> served;
  ZipReader reader;
  if (reader.OpenZip(path) != 1) return served;
  for (int i = 0; i < reader.getFileCount() && i < 64; ++i) {
    const std::string name = reader.getFileInfo(i).zipFileName;
    if (auto stream = reader.ExtractFile(name, 1)) served[name] = stream->ReadAll();
  }
  return served;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = velmor::fuzz::WriteScratchFile("append.zip", data, size);
  std::map<std::string, std::string> expected = Served(path);
  bool appended = false;
  {
    ZipWriter writer;
    if (writer.OpenZip(path, 1) == 1) {
      (void)writer.getFileCount();
      ZipRamStream added(std::vector<std::uint8_t>{'a', 'd', 'd', 'e', 'd'});
      appended = writer.AddStream(&added, "added/entry.txt") == 1;
      appended = writer.CloseZip("appended") == 1 && appended;
    }
  }
  ZipReader reader;
  const bool opened = reader.OpenZip(path) == 1;
  if (!appended) return 0;
  expected.emplace("added/entry.txt", "added");
  for (const auto& [name, bytes] : expected) {
    auto stream = opened ? reader.ExtractFile(name, 1) : nullptr;
    if (!stream || stream->ReadAll() != bytes) __builtin_trap();
  }
  return 0;
}
