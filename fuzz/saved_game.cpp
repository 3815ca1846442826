// Saved games are files on the player's disk that players also exchange. The first byte of the
// input picks the slot file it stands for; the rest replaces that file in a slot the game could
// have written, and the slot is loaded as the saved-game page would load it, in full: the level's
// objects are made with the started engine (a flat square "Meshes/Square.x" is there for their
// meshes), the sight restored and the HUD set.
//   0 "Game.xml"   1 "Mission.xml"   2 "Level.xml"   3 "LOS.xml"
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ProgramFolder.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/mission/VelmorMission.h"

namespace {

void WriteText(const std::string& name, const std::string& text) {
  (void)velmor::fuzz::WriteScratchFile(name, reinterpret_cast<const std::uint8_t*>(text.data()),
                                       text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The whole load: the level's objects instantiated (textures, meshes, bodies), the sight
  // restored and the HUD set, as in the running game.
  static const bool started = [] {
    VelmorGraphicsEngine& engine = velmor::fuzz::StartedEngine();
    VelmorGame::GraphicsEngine =
        std::shared_ptr<VelmorGraphicsEngine>(&engine, [](VelmorGraphicsEngine*) {});
    std::filesystem::create_directories(velmor::fuzz::ScratchFolder() + "Meshes");
    WriteText("Meshes/Square.x",
              "xof 0303txt 0032\nMesh Square {\n 4;\n 0;0;0;,\n 0;0;12;,\n 12;0;12;,\n"
              " 12;0;0;;\n 1;\n 4;0,1,2,3;;\n}\n");
    return true;
  }();
  (void)started;
  // The game camera reads its element of "Game.xml" back.
  if (!VelmorGame::GameCamera) VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  const std::string saves = velmor::fuzz::ScratchFolder() + "Saves/";
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves + "Save1");
  WriteText("Saves/Save1/Game.xml",
            "<VelmorGame TurnNumber=\"2\" TurnTime=\"1.50000000\" ActionMode=\"0\" "
            "OldActionMode=\"1\" AttackMode=\"0\" MODE_DEV=\"0\" MODE_GAME=\"1\" "
            "VelmorActorSelectedActor=\"None\" CurrentPlayerControl=\"0\" "
            "CurrentMissionBriefing=\"\"><MainGameCamera/></VelmorGame>");
  WriteText("Saves/Save1/Mission.xml",
            "<VelmorMission Name=\"Fuzz\" LevelFile=\"Save1/Level.xml\" RetainInventory=\"True\" "
            "WinConditions=\"ALLDEAD\"/>");
  WriteText("Saves/Save1/Level.xml", "<VelmorLevel Name=\"Fuzz\"/>");
  WriteText("Saves/Save1/LOS.xml", "<VelmorLOS/>");
  static const char* const kFiles[] = {"Game.xml", "Mission.xml", "Level.xml", "LOS.xml"};
  (void)velmor::fuzz::WriteScratchFile(std::string("Saves/Save1/") + kFiles[data[0] % 4], data + 1,
                                       size - 1);
  VelmorGame::ReallyLoad(1, saves, 0);
  if (VelmorGame::CurrentMission) VelmorGame::CurrentMission->Destroy();
  VelmorGame::CurrentMission.reset();
  VelmorGame::CurrentLevel.reset();
  VelmorGame::CurrentPlayer.reset();
  return 0;
}
