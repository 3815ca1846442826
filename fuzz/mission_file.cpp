// Mission files come with mods and saved games: read the input as a mission file, write the mission
// back and read that again, as loading and saving a game do; the mission read back must be the one
// written, whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "fuzz/RoundTrip.h"
#include "game/world/mission/VelmorMission.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)velmor::fuzz::ProgramFolder();
  std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Missions");
  (void)velmor::fuzz::WriteScratchFile("Missions/Fuzz.xml", data, size);
  auto mission = VelmorMission::ImportFromFile("Missions/Fuzz.xml");
  if (!mission) return 0;
  (void)mission->IsLastMission();
  (void)mission->CheckVictoryConditions();
  auto back = velmor::fuzz::RequireRoundTrip(
      *mission, "VelmorMission", [](xmlNode* node) { return VelmorMission::CreateFromNode(node); });
  mission->Destroy();
  back->Destroy();
  return 0;
}
