// Interface files come with mods. The input is an interface XML file, imported as the game
// imports its screens (gadgets through the factory with the game's own kinds registered, the theme
// and fonts absent), written back and imported again, then destroyed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/ini/INIFileManager.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/interface/inventory/InventoryGadgets.h"
#include "gui/system/VelmorInterface.h"
#include "platform/audio/AudioTesting.h"

namespace {

// Gadgets load their pictures through the started engine (the headless 3D stand-in), once.
void StartEngine() {
  static const bool started = [] {
    VelmorGraphicsEngine& engine = velmor::fuzz::ProgramFolder();
    platform::audio::testing::UseTestDevices({"Speakers"});
    INIFileManager::Initialize(velmor::fuzz::ScratchFolder());
    engine.Initialize(velmor::fuzz::ScratchFolder(), 640, 480, 1, 32, 0, 1, 0, 0, nullptr, nullptr);
    // The game registers its inventory slots with the factory at start-up; mods' screens hold them.
    velmor::inventory::RegisterGadgetTypes();
    return true;
  }();
  (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartEngine();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Interfaces");
  (void)velmor::fuzz::WriteScratchFile("Interfaces/Fuzz.xml", data, size);
  if (auto loaded = VelmorInterface::ImportInterface("Interfaces/Fuzz.xml")) {
    loaded->ExportInterface("Interfaces/Again.xml");
    loaded->Destroy();
    if (auto again = VelmorInterface::ImportInterface("Interfaces/Again.xml")) again->Destroy();
  }
  return 0;
}
