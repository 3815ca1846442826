// Archives from mods may be opened for adding: append an entry to one, then read every entry back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/zipengine/ZipEngine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = velmor::fuzz::WriteScratchFile("append.zip", data, size);
  {
    ZipWriter writer;
    if (writer.OpenZip(path, 1) == 1) {
      (void)writer.getFileCount();
      ZipRamStream added(std::vector<std::uint8_t>{'a', 'd', 'd', 'e', 'd'});
      (void)writer.AddStream(&added, "added/entry.txt");
      (void)writer.CloseZip("appended");
    }
  }
  ZipReader reader;
  if (reader.OpenZip(path) == 1) {
    for (int i = 0; i < reader.getFileCount() && i < 64; ++i) {
      (void)reader.ExtractFile(reader.getFileInfo(i).zipFileName, 1);
    }
  }
  return 0;
}
