// A level file travels with its mission, which players exchange (mods, saved games). The input is
// a level file: it is read as a mission load reads it, with the demo-like script, written back and
// read again, then torn down.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/world/level/VelmorLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  static const std::string script = [] {
    const std::string text = "function L_OnTurnEnd() end\nfunction L_Box_OnUse() end\n";
    (void)velmor::fuzz::WriteScratchFile(
        "Level.lua", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Level");
    return std::string("Level.lua");
  }();
  (void)velmor::fuzz::WriteScratchFile("Level/Level.xml", data, size);
  auto level = VelmorLevel::ImportFromFile("Level/Level.xml", script);
  if (!level) return 0;
  if (level->Export("Level/Again.xml") == 0) {
    if (auto again = VelmorLevel::ImportFromFile("Level/Again.xml", "")) again->Destroy();
  }
  level->Destroy();
  return 0;
}
