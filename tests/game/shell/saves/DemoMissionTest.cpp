// The demo mission from data/, played as a user would: loaded through a request, settled and
// started, a turn ended for each player, saved into a slot, loaded back, and compared object by
// object.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>
#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorBaseObject.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

namespace turns = velmor::turnservices;

constexpr const char* kDemoMission = "Missions/Demo/Mission.xml";

class DemoMissionTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
    // The computer soldiers' behaviour.
    fs::copy(data / "Scripts" / "AI", base_.Path() / "Scripts" / "AI", fs::copy_options::recursive);
    fs::create_directories(base_.Path() / "Scripts" / "Bindings");
    fs::copy_file(data / "Scripts" / "Bindings" / "AI.lua",
                  base_.Path() / "Scripts" / "Bindings" / "AI.lua");
  }

  // Each object of the current level by name, as its own writer puts it.
  static std::map<std::string, std::string> Objects() {
    std::map<std::string, std::string> objects;
    for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
      XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
      xmlNode* root =
          xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("Object"), nullptr);
      xmlDocSetRootElement(doc.get(), root);
      object->SaveToNode(root);
      xmlChar* bytes = nullptr;
      int size = 0;
      xmlDocDumpMemory(doc.get(), &bytes, &size);
      objects[name] =
          VelmorLevel::TypeElementFor(*object) + " " +
          std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
      xmlFree(bytes);
    }
    return objects;
  }

  // Soldiers take their team from their actor definition, which levels do not read yet: the
  // demo's soldier joins the squad and its raider the opponents here.
  static void AssignTeams() {
    VelmorGame::CurrentLevel->GetActor("Soldier")->Team = 1;
    VelmorGame::CurrentLevel->GetActor("Raider")->Team = 2;
  }

  static bool Settle(VelmorGame& game) {
    for (int i = 0; i < 400 && VelmorGame::IsWaiting() == 1; ++i) game.Update();
    return VelmorGame::IsWaiting() == 0;
  }

  // The level script's counter of ended turns.
  static bool LevelCounterIs(int n) {
    return VelmorGame::CurrentLevel->VM
        ->RunLuaScriptFromString("assert(DemoTurnsEnded == " + std::to_string(n) + ")")
        .empty();
  }
};

TEST_F(DemoMissionTest, PlayedSavedAndLoadedBackObjectByObject) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission(kDemoMission);
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Demo Yard");
  EXPECT_EQ(VelmorGame::CurrentMission->DifficultyLevel, 1);
  EXPECT_FALSE(VelmorGame::CurrentLevel->ObjectList.empty());
  AssignTeams();
  ASSERT_TRUE(Settle(game));
  EXPECT_EQ(VelmorGame::CurrentMission->Started, 1);
  const std::string log = Log();
  EXPECT_NE(log.find("Demo mission: loaded"), std::string::npos);
  EXPECT_LT(log.find("Demo mission: loaded"), log.find("Demo mission: started"));

  // One turn for each of the three players: the squad ends its own, the two computer players play
  // theirs until the turn comes back. The level's turn-end function hears each.
  VelmorGame::EndTurn();
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  for (int i = 0; i < 3000 && VelmorGame::CurrentPlayer->Team != 1; ++i) game.Update();
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  for (int i = 0; i < 5; ++i) game.Update();
  EXPECT_TRUE(LevelCounterIs(3));
  EXPECT_EQ(VelmorGame::TurnNumber, 2);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 0);

  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  // Taken after the save, which puts each soldier's ghost where the soldier stands.
  const std::map<std::string, std::string> before = Objects();
  // Play on a little after saving, so that the load has something to undo.
  VelmorGame::TurnNumber = 7;
  VelmorGame::CurrentLevel->ObjectList.begin()->second->SetPosition(99.0f, 0.0f, 99.0f);

  VelmorGame::Load(1, "");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Demo Yard");
  EXPECT_EQ(VelmorGame::CurrentMission->LevelFile, "Save1/Level.xml");
  EXPECT_EQ(VelmorGame::CurrentMission->DoNotRetainList, (std::vector<std::string>{"Recruit"}));
  EXPECT_EQ(VelmorGame::CurrentLevel->LoadedFromDisk, 1);
  EXPECT_EQ(VelmorGame::TurnNumber, 2);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  AssignTeams();
  // The saved game does not carry the teams' sight yet: it is worked out again from where the
  // soldiers stand.
  VelmorLineOfSightManager::SetCompleteRecalculationPending();
  VelmorLineOfSightManager::CheckForPendingUpdates(1);
  const std::map<std::string, std::string> after = Objects();
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [name, text] : before) {
    SCOPED_TRACE(name);
    ASSERT_EQ(after.count(name), 1u);
    EXPECT_EQ(after.at(name), text);
  }
  // The win script is in the loaded level's machine: the yard is won once it is secured.
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 0);
  VelmorGame::CurrentLevel->VM->RunLuaScriptFromString("DemoYardSecured = true");
  EXPECT_EQ(VelmorGame::CheckIfGameWon(), 1);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 1);
}

// The mission's scripts as an author wrote them: the intro turns the camera to the squad, the
// door's open event records in a named switch that the door was opened, a saved game keeps the
// switch, and the victory script wants it (and no raider left) before the yard is won.
TEST_F(DemoMissionTest, TheDoorOpenedIsRememberedAcrossASaveAndTheVictoryScriptWantsIt) {
  VelmorGame& game = Start();
  DrainWindowMessages();
  VelmorGame::LoadMission(kDemoMission);
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  AssignTeams();
  ASSERT_TRUE(Settle(game));
  ASSERT_EQ(VelmorGame::CurrentMission->Started, 1);

  // The intro looked at the soldier from the angles it set.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  VelmorGame::CurrentLevel->GetActor("Soldier")->GetGlobalPosition(x, y, z);
  const VelmorGameCamera& camera = *VelmorGame::GameCamera;
  EXPECT_FLOAT_EQ(camera.GetHorizontalAngle(), 45.0f);
  EXPECT_FLOAT_EQ(camera.GetVerticalAngle(), -60.0f);
  EXPECT_FLOAT_EQ(camera.OriginTargetX, x);
  EXPECT_FLOAT_EQ(camera.OriginTargetZ, z);

  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("DemoDoorOpened"), 0);
  VelmorGame::CurrentLevel->GetEntity("Door")->Open();
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("DemoDoorOpened"), 1);
  // The raider still stands: not won yet.
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 0);

  ASSERT_EQ(VelmorGame::Save(1, ""), 0);
  // A fresh mission forgets the switch; the saved game brings it back. Both are asked for by the
  // menus' scripts.
  ASSERT_EQ(game.Script->RunLuaScriptFromString(
                "VelmorGame_LoadVelmorMissionInGame('Missions/Demo/Mission.xml')"),
            "");
  game.Render();
  game.Update();
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("DemoDoorOpened"), 0);
  ASSERT_EQ(game.Script->RunLuaScriptFromString("VelmorGame_LoadSavedGameInGame(1)"), "");
  game.Render();
  game.Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("DemoDoorOpened"), 1);
  AssignTeams();
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 0);
  VelmorGame::CurrentLevel->GetActor("Raider")->Enabled = 0;
  EXPECT_EQ(VelmorGame::CheckIfGameWon(), 1);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MissionComplete), 1);
  // Back at the main menu the switches are gone.
  ASSERT_EQ(game.Script->RunLuaScriptFromString("VelmorGame_LoadMainMenu()"), "");
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("DemoDoorOpened"), 0);
}

}  // namespace
}  // namespace velmor::test
