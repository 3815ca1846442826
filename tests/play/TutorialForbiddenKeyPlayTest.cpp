// Hot keys typed while the player's own order plays, through the X server, in the tutorial: while
// Sergeant Hale walks at the duck step, Duck and then Aimed Shot, which that step forbids. Neither
// key does anything, then or later: the Aimed Shot key does not act once the tutorial allows aimed
// shots (after Duck has been pressed again, at the step that asks for it).

#include <gtest/gtest.h>

#include <string>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/TutorialPlaySupport.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

int HalesStance() {
  const auto hale = Actor("Soldier");
  return hale ? hale->Stance : -1;
}

bool Aiming() {
  return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK;
}

class TutorialForbiddenKeyPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    playswitches::Register();
  }
};

TEST_F(TutorialForbiddenKeyPlayTest, AKeyTheTutorialForbidsAtThePressDoesNothingThenOrLater) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  int stepAtPress = -1, aimedForbiddenAtPress = -1, stanceBefore = -1;
  int stepAfterWalk = -1, stanceAfterWalk = -1;
  int stepAfterDuck = -1, stanceAfterDuck = -1, aimedForbiddenAfterDuck = -1;
  bool aimingAfterWalk = true, aimingAfterDuck = true;
  OpenTheTutorial(player)
      .Click([] { return SoldierPixel(*Actor("Soldier")); })
      .WaitUntil(
          "the move step", [] { return TutorialStep() == 2 && SquadsTurn(); }, 300)
      .Wait(10)
      .Do([&] { stanceBefore = HalesStance(); })
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .WaitUntil(
          "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 60)
      .Wait(5)
      .Click([] { return WorldPixel(3.5f, 0.0f, 2.5f); })
      .Wait(5)
      .Click([] { return WorldPixel(3.5f, 0.0f, 2.5f); })
      .WaitUntil(
          "the walk", [] { return VelmorGame::IsBusy() == 1; }, 60)
      .Wait(3)
      .Do([&] {
        stepAtPress = TutorialStep();
        aimedForbiddenAtPress = VelmorTutorialFunctions::IsAimedShotProhibited();
      })
      // Typed while he walks: Duck, then Aimed Shot, which the duck step forbids.
      .Press("d")
      .Wait(5)
      .Press("a")
      .Wait(5)
      .WaitUntil("the walk's end", SquadsTurn, 900)
      .Wait(60)
      .Do([&] {
        stepAfterWalk = TutorialStep();
        stanceAfterWalk = HalesStance();
        aimingAfterWalk = Aiming();
      })
      // Duck typed now, where the step asks for it, is taken, and aimed shots become allowed.
      .Press("d")
      .WaitUntil(
          "the shooting step", [] { return TutorialStep() == 4 && SquadsTurn(); }, 300)
      .Wait(60)
      .Do([&] {
        stepAfterDuck = TutorialStep();
        stanceAfterDuck = HalesStance();
        aimedForbiddenAfterDuck = VelmorTutorialFunctions::IsAimedShotProhibited();
        aimingAfterDuck = Aiming();
      });

  const int code = Play({"--seed", "3"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 6000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // The keys were typed during the walk, at the duck step, which forbids aimed shots.
  EXPECT_EQ(stepAtPress, 3);
  EXPECT_EQ(aimedForbiddenAtPress, 1);
  // Once the walk was over, neither key had done anything.
  EXPECT_EQ(stepAfterWalk, 3) << "the Duck key typed during the walk acted after it";
  EXPECT_EQ(stanceAfterWalk, stanceBefore);
  EXPECT_NE(stanceBefore, VelmorActor::STANCE_DUCKED);
  EXPECT_FALSE(aimingAfterWalk) << "the forbidden Aimed Shot key acted after the walk";
  // Duck pressed at its step ducks him and allows aimed shots; the Aimed Shot key typed while they
  // were forbidden still does nothing.
  EXPECT_EQ(stepAfterDuck, 4);
  EXPECT_EQ(stanceAfterDuck, VelmorActor::STANCE_DUCKED);
  EXPECT_EQ(aimedForbiddenAfterDuck, 0);
  EXPECT_FALSE(aimingAfterDuck) << "the Aimed Shot key typed while forbidden acted later";
}

}  // namespace
}  // namespace velmor::test
