// Installed mods come from anyone: find the mod whose descriptor ("Module.xml") is the input, read
// the names it gives (which must stay inside the mod's folder) and load the libraries it names.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/shell/content/VelmorAvailableMod.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Mods/Demo/Crates");
  (void)velmor::fuzz::WriteScratchFile("Mods/Demo/Crates/Module.xml", data, size);
  VelmorAvailableMod::FindAll();
  for (int i = 1; i <= VelmorAvailableMod::Count(); ++i) {
    auto mod = VelmorAvailableMod::GetByIndex(i);
    (void)mod->GetMissionFilename();
    (void)mod->GetPreviewScreenFilename();
    mod->LoadLibs();
    mod->UnloadLibs();
  }
  VelmorAvailableMod::ClearAll();
  return 0;
}
