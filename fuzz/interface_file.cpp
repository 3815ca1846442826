// Interface files come with mods. The input is an interface XML file, imported as the game
// imports its screens (gadgets through the factory with the game's own kinds registered, the theme
// and fonts absent), written back, imported again and written again: the two written files must be
// the same (what a round trip changes would change again with every save of an edited screen).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "fuzz/RoundTrip.h"
#include "game/interface/inventory/InventoryGadgets.h"
#include "gui/system/VelmorInterface.h"

namespace {

// Gadgets load their pictures through the started engine (the headless 3D stand-in), once.
void StartEngine() {
  static const bool started = [] {
    (void)velmor::fuzz::StartedEngine();
    // The game registers its inventory slots with the factory at start-up; mods' screens hold them.
    velmor::inventory::RegisterGadgetTypes();
    return true;
  }();
  (void)started;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartEngine();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Interfaces");
  (void)velmor::fuzz::WriteScratchFile("Interfaces/Fuzz.xml", data, size);
  if (auto loaded = VelmorInterface::ImportInterface("Interfaces/Fuzz.xml")) {
    const bool written = loaded->ExportInterface("Interfaces/Again.xml") == 0;
    loaded->Destroy();
    if (auto again = VelmorInterface::ImportInterface("Interfaces/Again.xml")) {
      const bool rewritten = again->ExportInterface("Interfaces/Twice.xml") == 0;
      again->Destroy();
      if (written && rewritten) {
        const std::string folder = velmor::fuzz::ScratchFolder() + "Interfaces/";
        velmor::fuzz::RequireSame(ReadAll(folder + "Again.xml"), ReadAll(folder + "Twice.xml"));
      }
    }
  }
  return 0;
}
