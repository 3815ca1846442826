// The tutorial's script functions called from a level script: each Enable function selects its own
// mode, each setter names the callback of the mode beside it, the restriction setters prohibit and
// permit, and arguments of another kind convert as the value bridge converts them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using T = VelmorTutorialSystem;
using F = VelmorTutorialFunctions;

// Each test gets a bare level with its own Lua machine and makes it the current level. A test runs
// script text through Run, then reads the result from the static state of the tutorial system and
// its restrictions, or calls a game hook directly and asks the script what it heard.
class TutorialBindingsTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    level_ = std::make_shared<VelmorLevel>();
    // The restriction functions store nothing and answer 0 unless the current level is a tutorial
    // level, so without this flag the restriction tests would read 0 throughout.
    level_->Tutorial = 1;
    level_->VM = VelmorScriptManager::CreateVM();
    level_->VM->LoadStandardBindings();
    VelmorGame::CurrentLevel = level_;
  }
  void TearDown() override {
    // The level stops being current before its machine is destroyed, so the game never points at a
    // level with a dead machine. The fixture's own pointer keeps the level alive for the next
    // line.
    VelmorGame::CurrentLevel.reset();
    level_->VM->Destroy();
    LoggedFolderTest::TearDown();
  }
  // Returns the error text, which is empty on success. A failed Lua assert therefore comes back as
  // text, and a test can check script values by comparing the result with "".
  std::string Run(const std::string& text) { return level_->VM->RunLuaScriptFromString(text); }

  std::shared_ptr<VelmorLevel> level_;
};

// Two names are needed because they are not the same for every mode: EnableAutoAttackDone goes
// with SetAutoAttackCallback, and EnableMeleeAttackDone with SetMeleeAttackCallback.
struct ModeCase {
  // Follows "VelmorTutorialSystem_Enable" in the script name.
  const char* enable;
  // Stands between "VelmorTutorialSystem_Set" and "Callback" in the script name.
  const char* setter;
  int mode;
};

// The script names as the game's scripts know them, with the mode each one selects.
const ModeCase kModes[] = {
    {"ActorSelection", "ActorSelection", T::MODE_ACTOR_SELECTION},
    {"CameraRotation", "CameraRotation", T::MODE_CAMERAROTATION},
    {"CameraZooming", "CameraZooming", T::MODE_CAMERAZOOM},
    {"CameraPanning", "CameraPanning", T::MODE_CAMERAPAN},
    {"PassiveAttackButtonPressed", "PassiveAttackButtonPressed", T::MODE_PASSIVEATTACKBUTTON},
    {"PassiveDefenseButtonPressed", "PassiveDefenseButtonPressed", T::MODE_PASSIVEDEFENSEBUTTON},
    {"MoveButtonPressed", "MoveButtonPressed", T::MODE_MOVEBUTTON},
    {"TurnButtonPressed", "TurnButtonPressed", T::MODE_TURNBUTTON},
    {"UseButtonPressed", "UseButtonPressed", T::MODE_USEBUTTON},
    {"InventoryButtonPressed", "InventoryButtonPressed", T::MODE_INVENTORYBUTTON},
    {"RunButtonPressed", "RunButtonPressed", T::MODE_RUNBUTTON},
    {"WalkButtonPressed", "WalkButtonPressed", T::MODE_WALKBUTTON},
    {"DuckButtonPressed", "DuckButtonPressed", T::MODE_DUCKBUTTON},
    {"ProneButtonPressed", "ProneButtonPressed", T::MODE_PRONEBUTTON},
    {"AimedShotButtonPressed", "AimedShotButtonPressed", T::MODE_AIMEDSHOTBUTTON},
    {"SnapShotButtonPressed", "SnapShotButtonPressed", T::MODE_SNAPSHOTBUTTON},
    {"AutoShotButtonPressed", "AutoShotButtonPressed", T::MODE_AUTOSHOTBUTTON},
    {"MeleeAttackButtonPressed", "MeleeAttackButtonPressed", T::MODE_MELEEATTACKBUTTON},
    {"TurnOrderGiven", "TurnOrderGiven", T::MODE_TURNORDERGIVEN},
    {"MoveOrderGiven", "MoveOrderGiven", T::MODE_MOVEORDERGIVEN},
    {"TurnEnded", "TurnEnded", T::MODE_TURNENDED},
    {"PickUpItem", "PickUpItem", T::MODE_PICKUPITEM},
    {"EquipWeapon", "EquipWeapon", T::MODE_EQUIPWEAPON},
    {"FirearmFired", "FirearmFired", T::MODE_FIREARMFIRED},
    {"WeaponReloaded", "WeaponReloaded", T::MODE_WEAPONRELOADED},
    {"ProjectileThrown", "ProjectileThrown", T::MODE_PROJECTILETHROWN},
    {"ActionCancelled", "ActionCancelled", T::MODE_ACTIONCANCELLED},
    {"AutoAttackDone", "AutoAttack", T::MODE_AUTOATTACKDONE},
    {"MeleeAttackDone", "MeleeAttack", T::MODE_MELEEATTACKDONE},
    {"NextUnitButtonPressed", "NextUnitButtonPressed", T::MODE_NEXTUNITBUTTON},
    {"PreviousUnitButtonPressed", "PreviousUnitButtonPressed", T::MODE_PREVIOUSUNITBUTTON},
    {"LOSInterruption", "LOSInterruption", T::MODE_LOSINTERRUPTION},
};

TEST_F(TutorialBindingsTest, EachEnableSelectsItsModeAndEachSetterNamesThatModesCallback) {
  ASSERT_EQ(Run("VelmorTutorialSystem_Activate()"), "");
  EXPECT_EQ(T::TutorialOn, 1);
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.enable);
    // No function of this name exists in the script. That does no harm, since no hook is called
    // here and only the stored name is read back.
    const std::string callback = std::string("On") + c.setter;
    ASSERT_EQ(Run(std::string("VelmorTutorialSystem_Enable") + c.enable + "()"), "");
    ASSERT_EQ(
        Run(std::string("VelmorTutorialSystem_Set") + c.setter + "Callback('" + callback + "')"),
        "");
    EXPECT_EQ(T::Mode, c.mode);
    EXPECT_EQ(T::GetCallback(c.mode), callback);
    // Modes count from 1 up to and including ModeCount. The rows share one activation, so an
    // active flag left over from the row before would show up here.
    for (int m = 1; m <= T::ModeCount; ++m) {
      EXPECT_EQ(T::GetModeActive(m), m == c.mode ? 1 : 0) << m;
    }
  }
  // The armour mode has no script function.
  EXPECT_EQ(T::GetCallback(T::MODE_EQUIPARMOR), "");
  ASSERT_EQ(Run("VelmorTutorialSystem_Deactivate()"), "");
  EXPECT_EQ(T::TutorialOn, 0);
}

TEST_F(TutorialBindingsTest, SetTurnEndedLetsTheTurnEndedCallbackRunAgain) {
  // Ends is a global, so it outlives this chunk and the later Run calls can read it from the same
  // machine.
  ASSERT_EQ(Run(R"(
    Ends = 0
    function OnEnd() Ends = Ends + 1 end
    VelmorTutorialSystem_Activate()
    VelmorTutorialSystem_SetTurnEndedCallback("OnEnd")
    VelmorTutorialSystem_EnableTurnEnded()
  )"),
            "");
  // The first call runs OnEnd and sets the done flag, and the flag holds off the second, so Ends
  // is 1.
  T::TurnEnded();
  T::TurnEnded();
  // Clearing the done flag is enough to arm the mode again. It is still active, so it needs no
  // second Enable, and the next turn end brings Ends to 2.
  ASSERT_EQ(Run("assert(Ends == 1) VelmorTutorialSystem_SetTurnEnded(0)"), "");
  T::TurnEnded();
  EXPECT_EQ(Run("assert(Ends == 2)"), "");
  // The last turn end has already set the flag to 1. Writing 1 over it must not arm the mode, so
  // Ends stays at 2.
  ASSERT_EQ(Run("VelmorTutorialSystem_SetTurnEnded(1)"), "");
  T::TurnEnded();
  EXPECT_EQ(Run("assert(Ends == 2)"), "");
}

TEST_F(TutorialBindingsTest, RestrictionSettersProhibitOnTrueAndPermitOnFalse) {
  ASSERT_EQ(Run("VelmorTutorialFunctions_SetMovementProhibited(true)"
                " VelmorTutorialFunctions_SetTurnEndingProhibited(true)"
                " VelmorTutorialFunctions_SetCrawlProhibited(true)"),
            "");
  EXPECT_EQ(F::IsMovingProhibited(), 1);
  EXPECT_EQ(F::IsTurnEndingProhibited(), 1);
  EXPECT_EQ(F::IsCrawlProhibited(), 1);
  // Turning was not named in the script, so it shows that a setter touches its own restriction
  // only.
  EXPECT_EQ(F::IsTurningProhibited(), 0);
  ASSERT_EQ(Run("VelmorTutorialFunctions_SetMovementProhibited(false)"), "");
  EXPECT_EQ(F::IsMovingProhibited(), 0);
  ASSERT_EQ(Run("VelmorTutorialFunctions_ProhibitAll()"), "");
  // Flags are numbered from 0 to FlagCount - 1, unlike the modes, which start at 1.
  for (int f = 0; f < F::FlagCount; ++f) EXPECT_EQ(F::IsProhibited(static_cast<F::Flag>(f)), 1);
  ASSERT_EQ(Run("VelmorTutorialFunctions_PermitAll()"), "");
  for (int f = 0; f < F::FlagCount; ++f) EXPECT_EQ(F::IsProhibited(static_cast<F::Flag>(f)), 0);
}

// Values of another kind convert as in every binding rather than being refused: a callback that
// is not text names no function, a turn-ended value that is not a number is 0, and a restriction
// is prohibited by every value but nil and false.
TEST_F(TutorialBindingsTest, ArgumentsOfAnotherKindConvertAsInEveryBinding) {
  // Activate clears the done flags, so it has to come before SetTurnEnded(1).
  T::Activate();
  // This name and the done flag below start out different from what the test expects, so a call
  // that was refused and left them alone would fail the test.
  T::SetMoveButtonPressedCallback("Kept");
  T::SetTurnEnded(1);
  // The last call passes no argument at all, which Lua hands over as nil and so permits. The
  // number 1 counts as true.
  ASSERT_EQ(Run("VelmorTutorialSystem_SetMoveButtonPressedCallback(function() end)"
                " VelmorTutorialSystem_SetTurnEnded('no')"
                " VelmorTutorialFunctions_SetMovementProhibited(1)"
                " VelmorTutorialFunctions_SetTurnEndingProhibited()"),
            "");
  EXPECT_EQ(T::GetCallback(T::MODE_MOVEBUTTON), "");
  EXPECT_EQ(T::GetDone(T::MODE_TURNENDED), 0);
  // Stored reads the flag itself, without asking whether the level is a tutorial level.
  EXPECT_EQ(F::Stored(F::MovementProhibited), 1);
  EXPECT_EQ(F::Stored(F::TurnEndProhibited), 0);
}

}  // namespace
}  // namespace velmor::test
