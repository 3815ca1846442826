// Interface files come with mods. The input is an interface XML file, imported as the game
// imports its screens (gadgets through the factory, the theme and fonts absent), written back and
// imported again, then destroyed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "gui/VelmorInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Interfaces");
  (void)velmor::fuzz::WriteScratchFile("Interfaces/Fuzz.xml", data, size);
  if (auto loaded = VelmorInterface::ImportInterface("Interfaces/Fuzz.xml")) {
    loaded->ExportInterface("Interfaces/Again.xml");
    loaded->Destroy();
    if (auto again = VelmorInterface::ImportInterface("Interfaces/Again.xml")) again->Destroy();
  }
  return 0;
}
