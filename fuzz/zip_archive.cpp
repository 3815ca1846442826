// Data archives are exchanged with mods: open one, read its index and extract every entry, also
// with a password (encrypted entries are decrypted then).
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/zipengine/ZipEngine.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = velmor::fuzz::WriteScratchFile("fuzz.pak", data, size);
  ZipReader reader;
  if (reader.OpenZip(path) == 1) {
    const int count = reader.getFileCount();
    for (int i = 0; i < count && i < 64; ++i) {
      const std::string name = reader.getFileInfo(i).zipFileName;
      (void)reader.EntryUncompressedSize(name);
      (void)reader.ExtractFile(name);
      (void)reader.ExtractFile(name, 1);
      (void)reader.ExtractFile(name, 1, "pw");
    }
    reader.CloseZip();
  }
  return 0;
}
