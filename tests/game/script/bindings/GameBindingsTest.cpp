// The game functions from a script on the demo level: team counts and the end-of-mission checks,
// pause, the busy state, camera defaults, and the load and save requests with the messages that
// say whether the request worked out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/console/VelmorConsole.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/game/script/bindings/BindingTestSupport.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

class GameBindingsTest : public DemoDataGraphicsTest, public BindingScripts {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    ASSERT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
    OpenMachine();
  }
  void TearDown() override {
    CloseMachine();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::GameCamera.reset();
    if (level_) level_->Destroy();
    level_.reset();
    DemoDataGraphicsTest::TearDown();
  }
  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(GameBindingsTest, TeamCountsAndTheEndOfMissionChecksReadTheCurrentLevel) {
  auto raider = level_->GetActor("Raider");
  ASSERT_TRUE(raider);
  ASSERT_EQ(raider->Team, 2);
  raider->Enabled = 1;
  level_->GetActor("Soldier")->Enabled = 1;
  EXPECT_EQ(Result("VelmorGame_CountEnabledTeamMembers(1)"), "1");
  EXPECT_EQ(Result("VelmorGame_CountEnabledTeamMembers(2)"), "1");
  EXPECT_EQ(Result("VelmorGame_CountEnabledTeamMembers(0)"), "0");
  EXPECT_EQ(Result("VelmorGame_AllBaddiesDead()"), "false");
  EXPECT_EQ(Result("VelmorGame_AllEnabledBaddiesDead()"), "false");
  // A disabled raider still counts as alive for the one, not for the other.
  raider->Enabled = 0;
  EXPECT_EQ(Result("VelmorGame_CountEnabledTeamMembers(2)"), "0");
  EXPECT_EQ(Result("VelmorGame_AllBaddiesDead()"), "false");
  EXPECT_EQ(Result("VelmorGame_AllEnabledBaddiesDead()"), "true");
}

TEST_F(GameBindingsTest, PauseBusyAndCameraDefaults) {
  Script("VelmorGame_Pause()");
  EXPECT_EQ(VelmorGame::IsPaused(), 1);
  Script("VelmorGame_Resume()");
  EXPECT_EQ(VelmorGame::IsPaused(), 0);
  Script("VelmorGame_SetBusy()");
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  Script("VelmorGame_CancelBusy()");
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
  // Without a camera nothing is set; with one, the three values in order.
  Script("VelmorGame_SetCameraDefaults(10, 20, 5)");
  VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  VelmorGame::GameCamera->SetRadiusConstraints(1.0f, 50.0f);
  Script("VelmorGame_SetCameraDefaults(45, 30, 12)");
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->GetHorizontalAngle(), 45.0f);
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->GetVerticalAngle(), 30.0f);
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->GetRadius(), 12.0f);
  Script("VelmorGameCamera_SetDefaults(50, 35, 9)");
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->GetHorizontalAngle(), 50.0f);
  EXPECT_FLOAT_EQ(VelmorGame::GameCamera->GetRadius(), 9.0f);
  // The console runs the line typed into it; the text handed over is not used.
  VelmorConsole::SetInputLine("log('Door opened')");
  Script("VelmorGame_SendMessageToConsole('not this')");
  EXPECT_EQ(VelmorConsole::InputLine(), "");
  EXPECT_NE(VelmorConsole::Transcript().find(">log('Door opened')|"), std::string::npos);
  EXPECT_EQ(VelmorConsole::Transcript().find("not this"), std::string::npos);
  // Without a player, screens or an inventory action waiting, these find nothing to act on.
  Script(
      "VelmorGame_ClearAITriggers() VelmorGame_RestoreActionMode() "
      "VelmorGame_SetHUDToCurrentActor() VelmorGame_PopulateInventoryFromInterface() "
      "VelmorGame_CloseInventory()");
}

TEST_F(GameBindingsTest, LoadAndSaveRequestsSayWhetherTheyWorkedOut) {
  EXPECT_EQ(Result("VelmorGame_SavedGameIsLoadable(7)"), "false");
  EXPECT_EQ(Result("VelmorGame_ModIsLoadable(99)"), "false");
  struct Case {
    const char* call;
    const char* message;
  };
  // Slot 7 holds no saved game, and no mission runs, so nothing can be written: neither request
  // may claim success.
  const Case cases[] = {
      {"VelmorGame_LoadSavedGameFromMenu(7)", "Saved game 7 could not be loaded"},
      {"VelmorGame_LoadSavedGameInGame(7)", "Saved game 7 could not be loaded"},
      {"VelmorGame_LoadModFromMenu(99)", "Mod Loaded"},
      {"VelmorGame_SaveSavedGame(3)", "The game could not be saved"},
  };
  for (const Case& c : cases) {
    VelmorFadingMessage::SmallCaption.clear();
    Script(c.call);
    EXPECT_EQ(VelmorFadingMessage::SmallCaption, c.message) << c.call;
  }
  EXPECT_EQ(VelmorGame::SavedGameLoadPending, 0) << "a missing slot is not requested";
  for (const char* call :
       {"VelmorGame_SaveSavedGame(-2147483648)", "VelmorGame_SaveSavedGame(0/0)",
        "VelmorGame_SaveSavedGame(1/0)", "VelmorGame_SaveSavedGame(101)",
        "VelmorGame_LoadSavedGameFromMenu(-1/0)", "VelmorGame_LoadSavedGameInGame(0)"}) {
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find("argument 1 (slot) must be a saved-game slot from 1 to 100"),
              std::string::npos)
        << call << ": " << error;
  }
  EXPECT_NE(Errors().find("Save: no mission is running"), std::string::npos);
  for (const char* call : {"VelmorGame_LoadVelmorMission('/etc/passwd')",
                           "VelmorGame_LoadVelmorMissionInGame('../../../Mission.xml')",
                           "VelmorGame_PlayCutscene('/tmp/cutscene.lua')"}) {
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find(": argument 1 ("), std::string::npos) << call << ": " << error;
    EXPECT_NE(error.find("is outside the folders scripts may read"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace velmor::test
