// The Outpost mission from data/, started as a player starts a new game from the main menu: its
// level read whole, its 32 x 32 tile grid with the buildings' walls kept off it, both squads of
// four on free tiles with their weapons, and its ends: won when the garrison is dead (the console's
// killallenemies) or when the squad reaches the radio room, lost when the garrison's relief comes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/console/VelmorConsole.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "tests/game/interface/screens/ScreensTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/GameDefinition.h"

namespace velmor::test {
namespace {

class OutpostMissionTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The developer's console, to end the garrison as a developer does.
    SetGameDefinition(base_.File("Game.XML"), {{"ConsoleInterface", "Interfaces/Console.xml"}});
  }

  // The new game from the menu's button, loaded, settled and started, the intro skipped.
  VelmorGame& StartOutpost() {
    VelmorGame& game = StartAtMenu();
    const VelmorGUIGadget* button = MenuGadget("NewGameButton");
    EXPECT_NE(button, nullptr);
    if (!button) return game;
    ClickGadget(game, *button);
    EXPECT_EQ(VelmorGame::MissionFile, "Missions/Outpost/Mission.xml");
    game.Render();
    game.Update();
    EXPECT_TRUE(VelmorGame::CurrentMission);
    EXPECT_TRUE(Settle(game));
    EXPECT_TRUE(AfterIntro(game));
    return game;
  }

  static std::vector<std::shared_ptr<VelmorActor>> Team(int team) {
    std::vector<std::shared_ptr<VelmorActor>> out;
    for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
      auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
      if (actor && actor->Team == team) out.push_back(actor);
    }
    return out;
  }

  // The grid's node of the level's tile (x, z), the tile centred on (x + 0.5, z + 0.5).
  static VelmorPathNode* Tile(int x, int z) {
    const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
    return grid.NodeAt(
        static_cast<int>(std::floor(static_cast<float>(x) + 0.5f - grid.GlobalOffSetX + 0.5f)),
        static_cast<int>(std::floor(static_cast<float>(z) + 0.5f - grid.GlobalOffsetZ + 0.5f)));
  }

  static bool LevelLua(const std::string& text) {
    return VelmorGame::CurrentLevel->VM->RunLuaScriptFromString(text).empty();
  }
};

TEST_F(OutpostMissionTest, ANewGameLoadsTheWholeLevelOntoAGridOf32By32WithBothSquadsOnFreeTiles) {
  StartOutpost();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Outpost");
  EXPECT_EQ(VelmorGame::CurrentLevel->Name, "Outpost");
  const std::string log = Log();
  EXPECT_LT(log.find("Outpost mission: loaded"), log.find("Outpost mission: started"));
  EXPECT_NE(log.find("Outpost mission: started"), std::string::npos);
  // Nothing the level names is missing: no serious error names its files or objects, and the
  // carried items have the physics meshes their bodies are made from.
  EXPECT_EQ(Errors().find("Outpost"), std::string::npos) << Errors();
  EXPECT_EQ(Errors().find("PhysicsMesh Is Null"), std::string::npos) << Errors();

  // Every object of the level file is in the level, under its own name.
  const std::string file = ReadFile((base_.Path() / "Levels/Outpost/Level.xml").string());
  const std::regex named(
      "<Object (?:EntityName|AreaName|ActorName|TriggerName|LightName)=\"([^\"]+)\"");
  int objects = 0;
  for (auto it = std::sregex_iterator(file.begin(), file.end(), named);
       it != std::sregex_iterator(); ++it) {
    ++objects;
    EXPECT_EQ(VelmorGame::CurrentLevel->ObjectList.count((*it)[1].str()), 1u) << (*it)[1].str();
  }
  // Each level item's object was among them.
  int items = 0;
  for (std::size_t at = file.find("<LevelItem>"); at != std::string::npos;
       at = file.find("<LevelItem>", at + 1)) {
    ++items;
  }
  EXPECT_EQ(objects, items);
  EXPECT_GT(objects, 50);

  // The compiled grid covers the yard; the walls' tiles are none of it, their doorways are.
  const auto& grid = VelmorGame::CurrentLevel->PathSystem;
  ASSERT_TRUE(grid);
  EXPECT_GE(grid->MapWidth, 32);
  EXPECT_GE(grid->MapHeight, 32);
  // The yard's walkable tiles are 1 to 32 on both axes.
  EXPECT_NE(Tile(1, 1), nullptr);
  EXPECT_NE(Tile(32, 32), nullptr);
  EXPECT_NE(Tile(1, 32), nullptr);
  EXPECT_EQ(Tile(20, 19), nullptr) << "a barracks wall";
  EXPECT_EQ(Tile(21, 19), nullptr) << "a barracks window";
  EXPECT_NE(Tile(19, 23), nullptr) << "the barracks' west doorway";
  EXPECT_NE(Tile(24, 22), nullptr) << "inside the barracks";
  EXPECT_EQ(Tile(5, 14), nullptr) << "a hut wall";
  EXPECT_NE(Tile(11, 15), nullptr) << "the hut's east doorway";

  // Four soldiers a side, each alone on a tile of the grid that no prop stands on, armed; the
  // squads carry more than one kind of weapon.
  std::set<std::pair<int, int>> tiles;
  for (int team : {1, 2}) {
    SCOPED_TRACE("team " + std::to_string(team));
    const auto members = Team(team);
    ASSERT_EQ(members.size(), 4u);
    std::set<std::pair<int, int>> kinds;
    std::set<std::string> names;
    for (const auto& soldier : members) {
      SCOPED_TRACE(soldier->getName());
      EXPECT_EQ(soldier->Enabled, 1);
      ASSERT_TRUE(soldier->PathNode);
      const VelmorPathNode& node = *soldier->PathNode;
      float x = 0, y = 0, z = 0;
      soldier->GetPosition(x, y, z);
      EXPECT_EQ(Tile(static_cast<int>(x), static_cast<int>(z)), &node) << "off its own tile";
      EXPECT_EQ(node.OccupiedByEntity, 0);
      EXPECT_TRUE(tiles.insert({node.MapX, node.MapZ}).second) << "two soldiers on one tile";
      ASSERT_TRUE(soldier->Weapon);
      kinds.insert({soldier->Weapon->WeaponType, soldier->Weapon->FirearmType});
      names.insert(soldier->GetDisplayName());
    }
    EXPECT_EQ(names.size(), 4u) << "each soldier keeps his own name";
    EXPECT_GE(kinds.size(), 2u);
  }
}

TEST_F(OutpostMissionTest, TheGarrisonPlaysItsTurnThroughItsBehaviourScripts) {
  VelmorGame& game = StartOutpost();
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  VelmorGame::EndTurn();
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  for (int i = 0; i < 6000 && VelmorGame::CurrentPlayer->Team != 1; ++i) game.Update();
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1) << "the garrison's turn did not end";
  // The two scouts, seeing nobody, went scouting; nobody fell.
  EXPECT_NE(Log().find("Soldier AI: scouting"), std::string::npos);
  EXPECT_EQ(Team(2).size(), 4u);
}

TEST_F(OutpostMissionTest, TheGarrisonKilledFromTheConsoleWinsTheMissionAtTheTurnsEnd) {
  VelmorGame& game = StartOutpost();
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 0);
  VelmorConsole::SetInputLine("killallenemies()");
  VelmorConsole::SendConsoleMessage("");
  EXPECT_NE(VelmorConsole::Transcript().find("Kell Killed"), std::string::npos)
      << VelmorConsole::Transcript();
  // The raiders fall and die.
  for (int i = 0; i < 600 && !Team(2).empty(); ++i) game.Update();
  EXPECT_TRUE(Team(2).empty());
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 1);
  // The player ends the turn from the HUD and answers its question: the game finds the mission
  // won.
  if (!Shown(Screens::MissionComplete)) {
    ASSERT_NE(Gadget(Screens::MainGameHUD, "EndTurnButton"), nullptr);
    ClickGadget(game, *Gadget(Screens::MainGameHUD, "EndTurnButton"));
    ASSERT_TRUE(Shown(Screens::EndTurn));
    ClickGadget(game, *Gadget(Screens::EndTurn, "YesButton"));
  }
  EXPECT_TRUE(Shown(Screens::MissionComplete));
  EXPECT_FALSE(Shown(Screens::MissionFailed));
}

TEST_F(OutpostMissionTest, ASoldierOfTheSquadInTheRadioRoomWinsTheMission) {
  StartOutpost();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  // A raider in the radio room fires nothing; a soldier of the squad wins the mission there.
  const auto kell = VelmorGame::CurrentLevel->GetActor("Kell");
  const auto hale = VelmorGame::CurrentLevel->GetActor("Hale");
  ASSERT_TRUE(kell);
  ASSERT_TRUE(hale);
  kell->SetPosition(27.5f, 0.0f, 26.5f);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(kell), 0);
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 0);
  hale->SetPosition(27.5f, 0.0f, 26.5f);
  EXPECT_EQ(VelmorTriggerZone::ProcessActorZones(hale), 1);
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 1);
}

TEST_F(OutpostMissionTest, TheGarrisonsReliefAfterItsTwelfthTurnLosesTheMission) {
  StartOutpost();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  // The garrison's last turn before its relief: the squad withdraws and the mission is lost.
  ASSERT_TRUE(
      LevelLua("VelmorNamedValue_SetValue(\"OutpostGarrisonTurns\", OutpostTurnLimit - 2)"));
  for (int team : {1, 2, 0, 1}) {
    ASSERT_EQ(VelmorGame::CurrentPlayer->Team, team);
    VelmorGame::EndTurn();
  }
  EXPECT_FALSE(Shown(Screens::MissionFailed)) << "the relief came a turn early";
  ASSERT_EQ(VelmorGame::CurrentPlayer->Team, 2);
  VelmorGame::EndTurn();
  EXPECT_TRUE(Shown(Screens::MissionFailed));
  EXPECT_FALSE(Shown(Screens::MissionComplete));
  EXPECT_NE(Log().find("the garrison's relief has arrived"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
