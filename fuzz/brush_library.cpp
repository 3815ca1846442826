// Object libraries are exchanged with mods: load a brush library through the library base, which
// reads every brush with its effects and texture effects and files it in the category tree.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Brushes");
  (void)velmor::fuzz::WriteScratchFile("Brushes/Fuzz.xml", data, size);
  VelmorModBrushObjectLibrary library("Brushes/Fuzz.xml");
  library.LoadLibrary();
  library.DestroyLibrary();
  return 0;
}
