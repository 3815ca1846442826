// A saved game's description ("Description.xml" in its slot folder) is read back for the save and
// load pages' entries; the folder is the user's, and anything may have been put there.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/interface/screens/VelmorSaveGameHandler.h"
#include "game/shell/app/VelmorGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  VelmorGame::DataFolder = velmor::fuzz::ScratchFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Saves/Save2");
  (void)velmor::fuzz::WriteScratchFile("Saves/Save2/Description.xml", data, size);
  VelmorSaveGameHandler::SetPageIndex(1);
  VelmorSaveGameHandler::UpdateCaptions();
  return 0;
}
