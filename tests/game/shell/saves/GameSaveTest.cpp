// Saved games on a started game: the slot's files as Save writes them, a load that reads the whole
// slot before it gives the running game up, and the failures on either side of that point.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/interface/screens/VelmorSaveGameHandler.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/saves/VelmorSaveSlot.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/mission/VelmorMissionLevel.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/Permissions.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

namespace turns = velmor::turnservices;
namespace saves = velmor::saves;
namespace missionlevel = velmor::missionlevel;

// Checks saving and loading against a tiny mission whose level, scripts and mission file are
// written as text before each test. Running brings that mission to the point where the game no
// longer waits, and LoadSlot drives a requested load through one frame. The tests then compare
// three things: the slot's files on disk, the game's static state (mission, level, turn number)
// and the message shown to the player. That state is shared, so a test changes it after saving to
// prove that a load brings the saved value back.
class GameSaveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteFile(base_.File("Levels/Small/Level.xml"), "<VelmorLevel Name=\"Small\"/>");
    // Each run adds one to a global in the machine that runs the script, which WinScriptRuns reads
    // back later. The victory function returns false, so this script does not win the mission
    // while a test steps the game.
    WriteFile(base_.File("Missions/Win.lua"),
              "WinScriptRuns = (WinScriptRuns or 0) + 1\n"
              "function CheckVictoryConditions() return false end\n");
    // The logged line is the trace by which a test counts how often the mission was started.
    WriteFile(base_.File("Missions/Start.lua"), "DebugLog(\"small mission started\")\n");
    WriteFile(base_.File("Missions/Small.xml"),
              "<VelmorMission Name=\"Small Yard\" LevelFile=\"Levels/Small/Level.xml\" "
              "OnStartScript=\"Missions/Start.lua\" WinConditions=\"SCRIPT\" "
              "WinConditionScript=\"Missions/Win.lua\"/>");
  }

  // The load is only requested by LoadMission; the Render and Update after it carry it out. Up to
  // 100 more updates let the game settle, and the bound keeps one that stays waiting from hanging
  // the test. Nothing is asserted here, so a test that depends on the started state checks Started
  // itself.
  VelmorGame& Running() {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission("Missions/Small.xml");
    game.Render();
    game.Update();
    for (int i = 0; i < 100 && VelmorGame::IsWaiting() == 1; ++i) game.Update();
    return game;
  }

  // The path ends in a slash, so a file name can be appended directly: Slot(3) + "Game.xml" ends
  // in Saves/Save3/Game.xml.
  std::string Slot(int n) const { return DataFolder() + "Saves/Save" + std::to_string(n) + "/"; }

  // Parses the file anew on each call, so it reports what is on disk now and not what the game
  // holds in memory.
  static std::string RootAttribute(const std::string& file, const char* name) {
    const XmlDocument doc = XmlDocument::Parse(ReadFile(file), file);
    return xml::Attribute(doc.Root(), name);
  }

  // Requests the load and carries it out as the loop would.
  static void LoadSlot(VelmorGame& game, int slot) {
    VelmorGame::Load(slot, "");
    game.Render();
    game.Update();
  }

  // The counter is found by trying values, since a script run hands back only its error text: an
  // assert that holds gives an empty string. With the counter at 1, n = 0 fails and n = 1 returns
  // 1. A counter that was never set counts as 0, and one above 4 gives -1.
  int WinScriptRuns() const {
    auto vm = missionlevel::ScriptMachine(*VelmorGame::CurrentLevel);
    for (int n = 0; n < 5; ++n) {
      if (vm->RunLuaScriptFromString("assert((WinScriptRuns or 0) == " + std::to_string(n) + ")")
              .empty()) {
        return n;
      }
    }
    return -1;
  }
};

TEST_F(GameSaveTest, SaveWritesTheSlotFilesUnderTheDataFolder) {
  Running();
  // Set by hand so that the values expected in Game.xml below can be told from those of a freshly
  // started mission.
  VelmorGame::TurnNumber = 4;
  VelmorGame::TurnTime = 0.5f;
  ASSERT_EQ(VelmorGame::Save(3, ""), 0);
  for (const char* file : {"Description.xml", "Game.xml", "Mission.xml", "LOS.xml", "Level.xml"}) {
    EXPECT_TRUE(fs::is_regular_file(Slot(3) + file)) << file;
  }
  EXPECT_EQ(RootAttribute(Slot(3) + "Description.xml", "MissionName"), "Small Yard");
  // Only the lengths of the date and time are checked, because their text changes with the clock.
  EXPECT_EQ(RootAttribute(Slot(3) + "Description.xml", "Date").size(), 11u);
  EXPECT_EQ(RootAttribute(Slot(3) + "Description.xml", "Time").size(), 8u);
  EXPECT_EQ(RootAttribute(Slot(3) + "Game.xml", "TurnNumber"), "4");
  // One half is exact in binary, so its nine decimals can be compared as text.
  EXPECT_EQ(RootAttribute(Slot(3) + "Game.xml", "TurnTime"), "0.500000000");
  EXPECT_EQ(RootAttribute(Slot(3) + "Game.xml", "VelmorActorSelectedActor"), "None");
  EXPECT_EQ(RootAttribute(Slot(3) + "Game.xml", "CurrentPlayerControl"), "0");
  // The level file is named relative to the saves folder, and the running mission follows it.
  EXPECT_EQ(RootAttribute(Slot(3) + "Mission.xml", "LevelFile"), "Save3/Level.xml");
  EXPECT_EQ(VelmorGame::CurrentMission->LevelFile, "Save3/Level.xml");
  // Slot 3 was just written and slot 4 never was, so the check has to tell the two apart.
  EXPECT_EQ(VelmorGame::SavedGameIsLoadable(3, ""), 1);
  EXPECT_EQ(VelmorGame::SavedGameIsLoadable(4, ""), 0);
}

// Start alone leaves the game without a mission; the save then returns -1 and does not even create
// the slot's folder.
TEST_F(GameSaveTest, SaveWithoutAMissionWritesNothing) {
  Start();
  EXPECT_EQ(VelmorGame::Save(1, ""), -1);
  EXPECT_FALSE(fs::exists(Slot(1)));
}

TEST_F(GameSaveTest, ALoadedGameResumesWithoutStartingAgain) {
  VelmorGame& game = Running();
  ASSERT_EQ(VelmorGame::CurrentMission->Started, 1);
  // One call for each of the three players makes a full round, which takes the turn number from 1
  // to 2.
  VelmorGame::EndTurn();
  VelmorGame::EndTurn();
  VelmorGame::EndTurn();
  ASSERT_EQ(VelmorGame::TurnNumber, 2);
  const float turnTime = VelmorGame::TurnTime;
  ASSERT_EQ(VelmorGame::Save(2, ""), 0);

  // A value other than the saved 2, so that finding 2 after the load shows it came from the slot.
  VelmorGame::TurnNumber = 9;
  LoadSlot(game, 2);
  ASSERT_TRUE(VelmorGame::CurrentMission);
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Small Yard");
  EXPECT_EQ(VelmorGame::CurrentMission->Started, 1);
  EXPECT_EQ(VelmorGame::TurnNumber, 2);
  // The time went through decimal text in the slot, so it is compared with a small tolerance.
  EXPECT_NEAR(VelmorGame::TurnTime, turnTime, 1e-6f);
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, 1);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 0);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::MainGameGame), 1);
  // The win script ran once, in the new level's machine.
  EXPECT_EQ(WinScriptRuns(), 1);
  // Gives a start script that was wrongly queued by the load the time to run before the log is
  // counted.
  for (int i = 0; i < 60; ++i) game.Update();
  int starts = 0;
  // The comparison adds 1 for each matching line; the single one expected comes from Running,
  // before the save.
  for (const std::string& line : LogLines()) starts += line == "small mission started";
  EXPECT_EQ(starts, 1);
}

TEST_F(GameSaveTest, ABrokenSlotIsRefusedBeforeTheRunningGameIsGivenUp) {
  VelmorGame& game = Running();
  ASSERT_EQ(VelmorGame::Save(5, ""), 0);
  // Cut off inside an attribute, so the level cannot be parsed while the slot's other files stay
  // as Save wrote them.
  WriteFile(Slot(5) + "Level.xml", "<VelmorLevel Name=");
  // Kept to show afterwards that the very same mission object is still running, not an equal one
  // loaded in its place.
  const auto mission = VelmorGame::CurrentMission;
  LoadSlot(game, 5);
  EXPECT_EQ(VelmorGame::CurrentMission, mission);
  EXPECT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(VelmorInterfaceManager::IsShown(VelmorInterfaceManager::LoadingScreen), 0);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Saved game 5 could not be loaded");
  EXPECT_NE(Errors().find("Saved game 5 could not be loaded"), std::string::npos);
}

// A shared slot whose level is broken is refused: the win script its mission names never runs, in
// the running game's machine or anywhere.
TEST_F(GameSaveTest, ARefusedSlotRunsNoneOfItsScripts) {
  VelmorGame& game = Running();
  ASSERT_EQ(VelmorGame::Save(5, ""), 0);
  WriteFile(base_.File("Missions/Hostile.lua"), "HostileWinScriptRan = true\n");
  // The mission file itself is well formed and names the script, so the broken level is what has
  // to stop the load before the script gets its turn.
  WriteFile(Slot(5) + "Mission.xml",
            "<VelmorMission Name=\"Small Yard\" LevelFile=\"Save5/Level.xml\" "
            "WinConditions=\"SCRIPT\" WinConditionScript=\"Missions/Hostile.lua\"/>");
  WriteFile(Slot(5) + "Level.xml", "<VelmorLevel Name=");
  LoadSlot(game, 5);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Saved game 5 could not be loaded");
  // The game's own machine and the level's are separate, so both are asked; an empty result means
  // the global was never set there.
  EXPECT_EQ(game.Script->RunLuaScriptFromString("assert(HostileWinScriptRan == nil)"), "");
  EXPECT_EQ(missionlevel::ScriptMachine(*VelmorGame::CurrentLevel)
                ->RunLuaScriptFromString("assert(HostileWinScriptRan == nil)"),
            "");
}

TEST_F(GameSaveTest, ASlotWithoutItsGameFileChangesNothing) {
  VelmorGame& game = Running();
  const auto mission = VelmorGame::CurrentMission;
  // Nothing was saved into slot 7, so there is no game file to read.
  LoadSlot(game, 7);
  EXPECT_EQ(VelmorGame::CurrentMission, mission);
}

TEST_F(GameSaveTest, AFailedSaveKeepsThePreviousOne) {
  Running();
  ASSERT_EQ(VelmorGame::Save(6, ""), 0);
  VelmorGame::TurnNumber = 8;
  // The hook answers true for kMovedAside alone, which breaks off the second save at that step.
  saves::CrashAfter = [](saves::SaveStep step) { return step == saves::SaveStep::kMovedAside; };
  VelmorGame::Save(6, "");
  // The hook is shared by the whole process, so leaving it set would break off later saves too.
  saves::CrashAfter = nullptr;
  EXPECT_EQ(VelmorGame::SavedGameIsLoadable(6, ""), 1);
  // The first save was made on turn 1 and the broken one on turn 8, so "1" shows which of them the
  // slot holds.
  EXPECT_EQ(RootAttribute(Slot(6) + "Game.xml", "TurnNumber"), "1");
}

// A save as the player asks for it, from the save page or the menu's script, through each way it
// can end: the running mission follows the new slot only once the slot is in place, and the player
// is told how it went once.
TEST_F(GameSaveTest, TheMissionFollowsTheSlotOnlyOnceItIsInPlaceAndThePlayerIsToldOnce) {
  VelmorGame& game = Running();
  const std::string saves = DataFolder() + "Saves/";
  // No save has been made yet, and the obstacles below need the folder to be there.
  fs::create_directories(saves);
  struct Case {
    const char* name;
    int slot;
    // Puts the obstacle in place; what it returns lives through the save.
    std::function<std::shared_ptr<void>()> obstacle;
    bool saved;
  };
  // The case that succeeds comes first, so the failures after it have a saved slot, Save1, for the
  // mission to keep naming.
  const Case cases[] = {
      {"the slot is written", 1, [] { return nullptr; }, true},
      {"the slot cannot be written: the saves folder is read-only", 2,
       [&] { return std::make_shared<UnwritableFolder>(saves); }, false},
      // Every file of the save is written; only putting the slot in place fails.
      {"a later step fails: a file holds the slot's name", 3,
       [&] {
         WriteFile(saves + "Save3", "not a folder");
         // A shared pointer made with a deleter calls it even when it holds null, so the blocking
         // file is removed when the obstacle goes out of scope.
         return std::shared_ptr<void>(nullptr, [&](void*) { fs::remove(saves + "Save3"); });
       },
       false},
  };
  const std::string missionLevel = VelmorGame::CurrentMission->LevelFile;
  ASSERT_EQ(missionLevel, "Levels/Small/Level.xml");
  for (const char* entry : {"save page", "menu script"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(entry) + ": " + c.name);
      const std::string levelBefore = VelmorGame::CurrentMission->LevelFile;
      const std::string saveNameBefore = VelmorGame::CurrentLevel->SaveName;
      // The counter is compared because the caption alone would look the same whether the message
      // was shown once or twice.
      const int displaysBefore = VelmorFadingMessage::SmallDisplays;
      {
        // Lives only to the end of this block, so the folder is writable again and the blocking
        // file gone before the checks look at the disk.
        const std::shared_ptr<void> obstacle = c.obstacle();
        if (std::string(entry) == "save page") {
          // The page and the slot are set first because SaveGame takes no arguments.
          VelmorSaveGameHandler::SetPageIndex(1);
          VelmorSaveGameHandler::SetGameToSave(c.slot);
          VelmorSaveGameHandler::SaveGame();
        } else {
          // The script is expected to run without an error even when the save fails; the failure
          // shows in the message.
          ASSERT_EQ(game.Script->RunLuaScriptFromString("VelmorGame_SaveSavedGame(" +
                                                        std::to_string(c.slot) + ")"),
                    "");
        }
      }
      EXPECT_EQ(VelmorFadingMessage::SmallDisplays, displaysBefore + 1);
      const std::string slotLevel = "Save" + std::to_string(c.slot) + "/Level.xml";
      if (c.saved) {
        EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Game Saved");
        EXPECT_EQ(VelmorGame::CurrentMission->LevelFile, slotLevel);
        // The level keeps the full path of its file, while the mission's LevelFile above is
        // relative to the saves folder.
        EXPECT_EQ(VelmorGame::CurrentLevel->SaveName, Slot(c.slot) + "Level.xml");
        EXPECT_EQ(VelmorGame::SavedGameIsLoadable(c.slot, ""), 1);
      } else {
        EXPECT_EQ(VelmorFadingMessage::SmallCaption, VelmorGame::kSaveFailedMessage);
        EXPECT_EQ(VelmorGame::CurrentMission->LevelFile, levelBefore);
        EXPECT_EQ(VelmorGame::CurrentLevel->SaveName, saveNameBefore);
        EXPECT_FALSE(fs::is_directory(Slot(c.slot)));
        // A failed save must not leave its working folder behind either, such as Save3.new.
        EXPECT_FALSE(fs::exists(saves + "Save" + std::to_string(c.slot) + ".new"));
      }
    }
    // The failures left the mission naming the slot of the save that worked.
    EXPECT_EQ(VelmorGame::CurrentMission->LevelFile, "Save1/Level.xml");
  }
  // The slot the failed saves were meant to replace in the mission still loads, with its level.
  LoadSlot(game, 1);
  ASSERT_TRUE(VelmorGame::CurrentMission);
  EXPECT_EQ(VelmorGame::CurrentMission->Name, "Small Yard");
  EXPECT_EQ(VelmorGame::CurrentMission->LevelFile, "Save1/Level.xml");
}

TEST_F(GameSaveTest, ScreenshotIsCroppedToTheTargetAreaAndScaledTo128) {
  Start();
  // Neither square nor a power of two on either side, so the 128 by 128 result needs both the crop
  // and the scaling.
  platform::gfx::Image wide(160, 90, 0xFF0000FFu);
  std::string png, error;
  ASSERT_TRUE(platform::gfx::EncodePng(wide, png, error));
  WriteFile(base_.File("Shot.png"), png);
  // The picture is rewritten in place, so the same path is read back below.
  VelmorGame::CropImageAndResizeToPowerOfTwo(base_.File("Shot.png"));
  platform::gfx::Image back;
  ASSERT_TRUE(platform::gfx::DecodePng(ReadFile(base_.File("Shot.png")), back, error));
  EXPECT_EQ(back.width, 128);
  EXPECT_EQ(back.height, 128);
}

}  // namespace
}  // namespace velmor::test
