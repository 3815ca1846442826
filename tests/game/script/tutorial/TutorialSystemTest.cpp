// The tutorial's bookkeeping as a tutorial level's script sees it: modes that fire their callback
// once, camera lessons that add their time up, the state saved beside the level and read back, and
// the prohibitions that count only in a tutorial level.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using T = VelmorTutorialSystem;
using F = VelmorTutorialFunctions;

// A current level whose script counts each callback in a global of the callback's name.
class TutorialTest : public LoggedFolderTest {
 protected:
  // The script is loaded before the level becomes current. It defines one counting function for
  // each listed name, and each adds to its own entry in the table Heard. A callback name outside
  // the list has no function behind it, so a test that wants to count a new callback must add its
  // name here.
  void SetUp() override {
    LoggedFolderTest::SetUp();
    level_ = std::make_shared<VelmorLevel>();
    level_->Tutorial = 1;
    level_->VM = VelmorScriptManager::CreateVM();
    level_->VM->LoadStandardBindings();
    ASSERT_EQ(level_->VM->RunLuaScriptFromString(R"(
      Heard = {}
      local function counter(name) return function() Heard[name] = (Heard[name] or 0) + 1 end end
      for _, n in ipairs({"OnMove", "OnTurn", "OnRotate", "OnZoom", "OnEnd", "OnFired",
                          "OnSelect", "OnArmour"}) do _G[n] = counter(n) end
    )"),
              "");
    VelmorGame::CurrentLevel = level_;
  }
  void TearDown() override {
    // The game lets go of the level first, while the fixture's pointer still keeps it alive so
    // that its machine can be destroyed.
    VelmorGame::CurrentLevel.reset();
    level_->VM->Destroy();
    LoggedFolderTest::TearDown();
  }

  // A callback that has not run has no entry in the table. Lua then yields nil, which converts to
  // 0. The table and the entry are both popped, so the Lua stack is left as it was found.
  int Heard(const std::string& name) {
    lua_State* L = level_->VM->LuaVM;
    lua_getglobal(L, "Heard");
    lua_getfield(L, -1, name.c_str());
    const int n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    return n;
  }

  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(TutorialTest, AnActiveModeFiresItsCallbackOnceUntilItsDoneFlagIsCleared) {
  T::Activate();
  T::SetMoveButtonPressedCallback("OnMove");
  T::SetTurnButtonPressedCallback("OnTurn");
  T::MoveButtonPressed();  // not active yet
  EXPECT_EQ(Heard("OnMove"), 0);

  T::SetMode(T::MODE_TURNBUTTON);
  // Only one mode is active at a time: selecting this one switches the turn button's mode off, so
  // the turn press below is not heard.
  T::SetMode(T::MODE_MOVEBUTTON);
  EXPECT_EQ(T::GetModeActive(T::MODE_TURNBUTTON), 0);
  EXPECT_EQ(T::GetModeActive(T::MODE_MOVEBUTTON), 1);
  T::TurnButtonPressed();
  T::MoveButtonPressed();
  // The first press set the done flag, so this one does not reach the callback.
  T::MoveButtonPressed();
  EXPECT_EQ(Heard("OnTurn"), 0);
  EXPECT_EQ(Heard("OnMove"), 1);
  EXPECT_EQ(T::GetDone(T::MODE_MOVEBUTTON), 1);

  // Deactivate keeps the flags and silences the hooks; Activate clears them.
  T::Deactivate();
  EXPECT_EQ(T::GetDone(T::MODE_MOVEBUTTON), 1);
  T::Activate();
  EXPECT_EQ(T::GetDone(T::MODE_MOVEBUTTON), 0);
  EXPECT_EQ(T::GetModeActive(T::MODE_MOVEBUTTON), 0);
  EXPECT_EQ(T::Mode, T::MODE_NONE);
  // Activate dropped the active mode, so it must be selected again. The callback's name was kept
  // and needs no second setting.
  T::SetMode(T::MODE_MOVEBUTTON);
  T::MoveButtonPressed();
  EXPECT_EQ(Heard("OnMove"), 2);
}

TEST_F(TutorialTest, HooksCalledByTheGameReachTheirOwnModesOnly) {
  T::Activate();
  T::SetActorSelectionCallback("OnSelect");
  T::SetMode(T::MODE_ACTOR_SELECTION);
  // These three hooks belong to other modes. Each looks at its own mode's active flag, so none may
  // fire the selection callback.
  T::ArmorEquipped();
  T::TurnEnded();
  T::MoveOrderGiven();
  EXPECT_EQ(Heard("OnSelect"), 0);
  T::ActorIsSelected();
  EXPECT_EQ(Heard("OnSelect"), 1);
}

TEST_F(TutorialTest, TheTurnEndedAndFirearmModesCanBeArmedAgain) {
  T::Activate();
  T::SetTurnEndedCallback("OnEnd");
  T::SetFirearmFiredCallback("OnFired");
  T::SetMode(T::MODE_TURNENDED);
  T::TurnEnded();
  T::TurnEnded();
  EXPECT_EQ(Heard("OnEnd"), 1);
  // Clears the done flag and leaves the mode active, so the next turn end fires again without
  // another SetMode.
  T::SetTurnEnded(0);
  T::TurnEnded();
  EXPECT_EQ(Heard("OnEnd"), 2);

  T::SetMode(T::MODE_FIREARMFIRED);
  T::FirearmFired();
  T::FirearmFired();
  // Does for the firearm mode what SetTurnEnded(0) does for turns. Of the three shots the first
  // and the last are heard, which makes 2.
  T::ResetFirearmFired();
  T::FirearmFired();
  EXPECT_EQ(Heard("OnFired"), 2);
}

TEST_F(TutorialTest, CameraLessonsAddTheirTimeUpAcrossPausesAndFireOncePastTheTrigger) {
  T::Activate();
  T::SetCameraRotationCallback("OnRotate");
  T::SetCameraZoomingCallback("OnZoom");
  T::SetMode(T::MODE_CAMERAROTATION);
  // Steps of 1/8 s add up exactly: 1.875 s, a pause, then 2.0 s, which is not past the trigger.
  for (int i = 0; i < 15; ++i) T::CameraBeingRotated(0.125f);
  EXPECT_EQ(Heard("OnRotate"), 0);
  // The sixteenth step brings the time to exactly 2.0 s. The trigger needs more than that.
  T::CameraBeingRotated(0.125f);
  EXPECT_EQ(Heard("OnRotate"), 0);
  // 2.125 s is past the trigger, so the callback runs.
  T::CameraBeingRotated(0.125f);
  EXPECT_EQ(Heard("OnRotate"), 1);
  T::CameraBeingRotated(0.125f);
  EXPECT_EQ(Heard("OnRotate"), 1);
  // The step after the callback was not added, or this would be 2.25. Eighths are exact in binary,
  // so comparing for equality works.
  EXPECT_EQ(T::GetTime(T::MODE_CAMERAROTATION), 2.125f);

  // Zooming counts only while its own lesson is active; the time stays once it has fired.
  T::CameraBeingZoomed(1.0f);
  EXPECT_EQ(T::GetTime(T::MODE_CAMERAZOOM), 0.0f);
  T::SetMode(T::MODE_CAMERAZOOM);
  // One step of 0.3 s is enough here: zooming has a much shorter trigger than the two seconds of
  // rotation.
  T::CameraBeingZoomed(0.3f);
  EXPECT_EQ(Heard("OnZoom"), 1);
  // Enabled again after Activate, the lesson fires on its first step: its time is already past.
  T::Activate();
  T::SetMode(T::MODE_CAMERAZOOM);
  T::CameraBeingZoomed(0.01f);
  EXPECT_EQ(Heard("OnZoom"), 2);
}

TEST_F(TutorialTest, ACallbackThatIsNoFunctionIsReportedAndTheModeIsStillDone) {
  T::Activate();
  T::SetUseButtonPressedCallback("NoSuchFunction");
  T::SetMode(T::MODE_USEBUTTON);
  T::UseButtonPressed();
  // The done flag is set even though the call failed, so a misspelt name is not tried again at
  // every press.
  EXPECT_EQ(T::GetDone(T::MODE_USEBUTTON), 1);
  EXPECT_NE(Errors().find("NoSuchFunction"), std::string::npos);
}

TEST_F(TutorialTest, StateSavedBesideTheLevelIsReadBackWhole) {
  T::Activate();
  T::SetCameraPanningCallback("OnPan");
  T::SetPreviousUnitButtonPressedCallback("OnPrevious");
  T::SetMode(T::MODE_CAMERAPAN);
  // A single step long enough to pass the trigger, so the lesson is saved as done. 2.5 is exact in
  // binary and comes back from the text unchanged.
  T::CameraBeingPanned(2.5f);
  // Takes the active flag away from panning, which is why the file holds CameraPanDone 1 beside
  // CameraPanActive 0.
  T::SetMode(T::MODE_PREVIOUSUNITBUTTON);
  T::PreviousUnitButtonPressed();
  // The slash at the end is needed, because the file name is appended directly to the folder.
  const std::string folder = dir.Path().string() + "/TutorialData/";
  T::SaveAll(folder);
  const std::string text = ReadFile(folder + "Tutorial.xml");
  // The mode is saved as its number, 31 for the previous-unit button. Renumbering the modes would
  // change what existing saves mean.
  EXPECT_NE(
      text.find("<VelmorTutorial Active=\"True\" Mode=\"31\" CameraRotationTime=\"0.00000000\""),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("CameraPanTime=\"2.50000000\" CameraPanDone=\"1\" CameraPanActive=\"0\" "
                      "CameraPanningCallback=\"OnPan\" ActorSelectionDone=\"0\""),
            std::string::npos)
      << text;
  // Firing sets the done flag but leaves the mode active, so both are 1.
  EXPECT_NE(text.find("PreviousUnitButtonDone=\"1\" PreviousUnitButtonActive=\"1\" "
                      "PreviousUnitButtonCallback=\"OnPrevious\" LOSInterruptionDone=\"0\""),
            std::string::npos)
      << text;

  // Switch, done flags, mode and callback are moved away from their saved values, so that the
  // checks below see what the file brought back.
  T::Deactivate();
  T::ClearDones();
  T::SetMode(T::MODE_NONE);
  T::SetCameraPanningCallback("");
  T::LoadAll(folder);
  EXPECT_EQ(T::TutorialOn, 1);
  EXPECT_EQ(T::Mode, T::MODE_PREVIOUSUNITBUTTON);
  EXPECT_EQ(T::GetTime(T::MODE_CAMERAPAN), 2.5f);
  EXPECT_EQ(T::GetDone(T::MODE_CAMERAPAN), 1);
  EXPECT_EQ(T::GetCallback(T::MODE_CAMERAPAN), "OnPan");
  EXPECT_EQ(T::GetDone(T::MODE_PREVIOUSUNITBUTTON), 1);
  EXPECT_EQ(T::GetModeActive(T::MODE_PREVIOUSUNITBUTTON), 1);
}

TEST_F(TutorialTest, AFileReadLeavesTheSwitchAloneUnlessItSaysTrueFalseOrDefault) {
  struct Case {
    // An empty string leaves the attribute out of the file altogether.
    const char* active;
    int before;
    int after;
  };
  // The words are matched with their capitals: "True" switches on, "False" and "Default" switch
  // off, and "true" is not recognised, so the switch keeps its earlier value.
  for (const Case& c : {Case{"", 1, 1}, Case{"True", 0, 1}, Case{"False", 1, 0},
                        Case{"Default", 1, 0}, Case{"true", 0, 0}}) {
    SCOPED_TRACE(c.active);
    const std::string folder = dir.Path().string() + "/Case" + c.active + "/";
    WriteFile(folder + "Tutorial.xml",
              std::string("<?xml version=\"1.0\"?>\n<VelmorTutorial ") +
                  (*c.active ? std::string("Active=\"") + c.active + "\" " : std::string()) +
                  "Mode=\"x\" MoveButtonActive=\"1\" "
                  "MoveButtonCallback=\"OnMove\"/>\n");
    T::TutorialOn = c.before;
    T::LoadAll(folder);
    EXPECT_EQ(T::TutorialOn, c.after);
    // "x" is not a number and reads as 0.
    EXPECT_EQ(T::Mode, 0);
    // The active flag is read from its own attribute and not worked out from the mode, so it can
    // be 1 while the mode is 0.
    EXPECT_EQ(T::GetModeActive(T::MODE_MOVEBUTTON), 1);
    EXPECT_EQ(T::GetCallback(T::MODE_MOVEBUTTON), "OnMove");
  }
  // No file, or a broken one, changes nothing.
  T::SetMode(T::MODE_TURNBUTTON);
  T::LoadAll(dir.Path().string() + "/Missing/");
  // The tag is never closed, so the file does not parse and the mode set above stands.
  WriteFile(dir.Path().string() + "/Broken/Tutorial.xml", "<VelmorTutorial Mode=\"4\"");
  T::LoadAll(dir.Path().string() + "/Broken/");
  EXPECT_EQ(T::Mode, T::MODE_TURNBUTTON);
}

TEST_F(TutorialTest, ProhibitionsCountOnlyInATutorialLevel) {
  // The fixture's level is the same object as the game's current level, so changing the flag here
  // takes effect at once.
  level_->Tutorial = 0;
  F::ProhibitMoving();
  F::ProhibitAll();
  EXPECT_EQ(F::Stored(F::MovementProhibited), 0);
  level_->Tutorial = 1;
  EXPECT_EQ(F::IsMovingProhibited(), 0);  // the call in the ordinary level is not brought back
  F::ProhibitTurnEnding();
  F::ProhibitDuck();
  EXPECT_EQ(F::IsTurnEndingProhibited(), 1);
  EXPECT_EQ(F::IsStanceProhibited(1), 1);
  EXPECT_EQ(F::IsMovingProhibited(), 0);
  level_->Tutorial = 0;
  // Outside a tutorial level the question is answered with 0, but the stored flag survives and
  // counts again once the level is a tutorial level.
  EXPECT_EQ(F::IsTurnEndingProhibited(), 0);
  EXPECT_EQ(F::Stored(F::TurnEndProhibited), 1);
  level_->Tutorial = 1;
  F::PermitTurnEnding();
  EXPECT_EQ(F::IsTurnEndingProhibited(), 0);
}

TEST_F(TutorialTest, ProhibitionsSavedAllSetComeBackAllSet) {
  F::ProhibitAll();
  const std::string folder = dir.Path().string() + "/TutorialData/";
  F::SaveAll(folder);
  const std::string text = ReadFile(folder + "TutorialFunctions.xml");
  EXPECT_NE(text.find("<VelmorTutorialFunctions MovementProhibited=\"1\" TurningProhibited=\"1\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("PassiveDefenseProhibited=\"1\" TurnEndProhibited=\"1\"/>"),
            std::string::npos);
  // Clears every flag first, so that the ones found below can only come from the file.
  F::PermitAll();
  F::LoadAll(folder);
  for (int f = 0; f < F::FlagCount; ++f) {
    EXPECT_EQ(F::IsProhibited(static_cast<F::Flag>(f)), 1) << F::Name(static_cast<F::Flag>(f));
  }
  // Unreadable values read as allowed.
  WriteFile(folder + "TutorialFunctions.xml",
            "<VelmorTutorialFunctions MovementProhibited=\"yes\" TurnEndProhibited=\"1\"/>");
  F::LoadAll(folder);
  EXPECT_EQ(F::IsMovingProhibited(), 0);
  // The attribute is absent from the second file, yet the flag was 1 after the first load. Loading
  // therefore resets what a file does not mention.
  EXPECT_EQ(F::IsTurningProhibited(), 0);
  // An unreadable value beside it does not stop a readable one from being taken.
  EXPECT_EQ(F::IsTurnEndingProhibited(), 1);
}

}  // namespace
}  // namespace velmor::test
