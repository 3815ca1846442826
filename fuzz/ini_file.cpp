// Settings files are edited by hand: load one, read from it and save it back.
#include <cstddef>
#include <cstdint>

#include "foundation/ini/INIFile.h"
#include "foundation/ini/INIFileManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  INIFileManager::Initialize(velmor::fuzz::ScratchFolder());
  velmor::fuzz::WriteScratchFile("Fuzz.ini", data, size);
  {
    INIFile file("Fuzz");
    file.Load();
    (void)file.ReadString("Display", "Width", "1024");
    (void)file.ReadInt("Display", "Height", 768);
    (void)file.ReadFloat("Sound", "Volume", 0.5F);
    file.Save();
  }
  INIFileManager::Shutdown();
  return 0;
}
