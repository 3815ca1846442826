// The tutorial played from the main menu to its end as a player plays it, every step a click or a
// key press through the X server: the menu's Tutorial button, then the five steps, each explained
// on the tutorial's screen, each refusing what it does not teach yet (its buttons disabled, their
// hot keys dead) and each pointing the HUD's arrow at the button it asks for: the soldier clicked,
// the Move button and a tile clicked twice, the Duck button, the Aimed Shot button and the raider
// clicked, the End Turn button and its question answered, the computer's turn played out, and the
// tutorial won. Screenshots at the move and duck steps show the arrow beside the button the step
// asks for, found where the HUD's layout and the arrow's travel put it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIObjectIndicator.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "gui/system/qnGUISystem.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/TutorialPlaySupport.h"

namespace velmor::test {
namespace {

using platform::gfx::Image;
using Screens = VelmorInterfaceManager;

// The text the tutorial's screen shows; empty while it is hidden.
std::string Message() {
  const auto screen = VelmorInterface::FindByName("TutorialMessage");
  VelmorGUIGadget* text = screen ? screen->GetGadgetByName("TutorialText") : nullptr;
  return screen && screen->Hidden == 0 && text ? text->GetCaption() : std::string();
}

std::pair<int, int> ButtonMiddle(VelmorHUD::ActionButton which) {
  return GadgetMiddle(*VelmorHUD::Button(which));
}

// What the box of the screenshot holds of the arrow's picture: pixels of its face's colour and of
// its white point (both read from the picture's section of the theme's atlas).
struct ArrowPixels {
  int face = 0, point = 0;
};

ArrowPixels CountArrow(const Image& shot, const Image& atlas, const qnUVSection& section, int size,
                       const PixelBox& box) {
  const int u0 = static_cast<int>(std::lround(section.U1 * static_cast<float>(atlas.width)));
  const int v0 = static_cast<int>(std::lround(section.V1 * static_cast<float>(atlas.height)));
  // The face: a texel inside the border, away from the point; the point: the brightest texel. The
  // face is a little translucent, so it is drawn a shade darker than the atlas holds it.
  const uint32_t face = atlas.At(u0 + 3, v0 + size / 2);
  uint32_t point = face;
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      if (Luma(atlas.At(u0 + i, v0 + j)) > Luma(point)) point = atlas.At(u0 + i, v0 + j);
    }
  }
  ArrowPixels n;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, shot.height); ++y) {
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, shot.width); ++x) {
      n.face += ColourDistance(shot.At(x, y), face) < 50 ? 1 : 0;
      n.point += ColourDistance(shot.At(x, y), point) < 15 ? 1 : 0;
    }
  }
  return n;
}

// A button's layout on the virtual screen.
struct Layout {
  int x = 0, y = 0, width = 0;
};

Layout LayoutOf(const VelmorGUIGadget& g) {
  return {g.X, g.Y, g.width};
}

// What the test notes at a screenshot: the arrow's state, the right-hand arrow's picture and size,
// and the layouts of the button the step asks for and of a button another step asks for.
struct ArrowAt {
  int state = -1, size = 0;
  qnUVSection section;
  Layout asked, other;
};

ArrowAt NoteArrow(VelmorHUD::ActionButton asked, VelmorHUD::ActionButton other) {
  ArrowAt a;
  a.state = VelmorHUDIndicator::State;
  if (const auto& arrow = VelmorHUDIndicator::RightIndicator) {
    a.size = arrow->GetWidth();
    if (arrow->Section) a.section = *arrow->Section;
  }
  a.asked = LayoutOf(*VelmorHUD::Button(asked));
  a.other = LayoutOf(*VelmorHUD::Button(other));
  return a;
}

// The window pixels the arrow may cover beside a button: a right-hand arrow is centred on the
// button's left edge, level with the middle of a square as wide as the button, and bounces left by
// half the button's width.
PixelBox ArrowBox(const ArrowAt& a, const Layout& b) {
  const int x = b.x - a.size / 2, y = b.y + b.width / 2 - a.size / 2;
  const auto [x0, y0] =
      GuiPixel(static_cast<float>(x - b.width / 2 - 2), static_cast<float>(y - 2));
  const auto [x1, y1] =
      GuiPixel(static_cast<float>(x + a.size + 2), static_cast<float>(y + a.size + 2));
  return {x0, y0, x1, y1};
}

class TutorialPlaythroughTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    playswitches::Register();
  }
};

TEST_F(TutorialPlaythroughTest, FromTheMainMenuToTheTutorialsEndByMouseAndKeys) {
  const std::string selectShot = out_.File("select.png");
  const std::string moveShot = out_.File("move.png");
  const std::string duckShot = out_.File("duck.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  auto shoot = [](const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
  };

  // What each step showed and what it refused.
  std::string messages[6];
  bool endTurnAskedAtStep1 = false, moveModeAtStep1 = false, turnModeAtStep2 = false;
  bool moveModeAtStep3 = false, autoModeAtStep4 = false;
  int stepAfterRefusals[5] = {-1, -1, -1, -1, -1};
  int arrowAtStep1 = -1, arrowAtEnd = -1;
  int moveEnabledAtStep1 = -1, duckEnabledAtStep2 = -1, duckEnabledAtStep3 = -1;
  ArrowAt atMove, atDuck;
  std::shared_ptr<VelmorPathNode> startNode, walkedTo;
  bool won = false;
  // A tile two east and one south of his start: lit, in the open, with the raider in sight.
  const float tileX = 3.5f, tileZ = 2.5f;

  OpenTheTutorial(player)
      .Do([&] {
        messages[1] = Message();
        arrowAtStep1 = VelmorHUDIndicator::State;
        moveEnabledAtStep1 = VelmorHUD::Button(VelmorHUD::Move)->Enabled;
        shoot(selectShot);
      })
      // 1. Only the soldier may be clicked: End Turn and the move key are refused.
      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
      .Wait(10)
      .Do([&] { endTurnAskedAtStep1 = Shown(Screens::EndTurn); })
      .Press("m")
      .Wait(10)
      .Do([&] {
        moveModeAtStep1 = VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE;
        stepAfterRefusals[0] = TutorialStep();
      })
      .Click([] { return SoldierPixel(*Actor("Soldier")); })
      .WaitUntil(
          "the second step", [] { return TutorialStep() == 2 && SquadsTurn(); }, 300)
      .Wait(10)
      .Do([&] {
        messages[2] = Message();
        duckEnabledAtStep2 = VelmorHUD::Button(VelmorHUD::Ducked)->Enabled;
        atMove = NoteArrow(VelmorHUD::Move, VelmorHUD::Ducked);
        shoot(moveShot);
      })
      // 2. Move: the turn key is refused; the Move button and a tile clicked twice walk him.
      .Press("t")
      .Wait(10)
      .Do([&] {
        turnModeAtStep2 = VelmorGame::ActionMode == VelmorGame::ACTIONMODE_TURN;
        stepAfterRefusals[1] = TutorialStep();
        startNode = Actor("Soldier")->PathNode;
      })
      .Click([] { return ButtonMiddle(VelmorHUD::Move); })
      .WaitUntil(
          "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 60)
      .Wait(5)
      .Click([&] { return WorldPixel(tileX, 0.0f, tileZ); })
      .Wait(5)
      .Click([&] { return WorldPixel(tileX, 0.0f, tileZ); })
      .WaitUntil(
          "the third step", [] { return TutorialStep() == 3 && SquadsTurn(); }, 900)
      .Wait(10)
      .Do([&] {
        messages[3] = Message();
        walkedTo = Actor("Soldier")->PathNode;
        duckEnabledAtStep3 = VelmorHUD::Button(VelmorHUD::Ducked)->Enabled;
        atDuck = NoteArrow(VelmorHUD::Ducked, VelmorHUD::Move);
        shoot(duckShot);
      })
      // 3. Duck: the Move button is refused; the Duck button is taken.
      .Click([] { return ButtonMiddle(VelmorHUD::Move); })
      .Wait(10)
      .Do([&] {
        moveModeAtStep3 = VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE;
        stepAfterRefusals[2] = TutorialStep();
      })
      .Click([] { return ButtonMiddle(VelmorHUD::Ducked); })
      .WaitUntil(
          "the fourth step", [] { return TutorialStep() == 4 && SquadsTurn(); }, 300)
      .Wait(10)
      .Do([&] { messages[4] = Message(); })
      // 4. Shoot: automatic fire is refused; the aimed shot at the raider is taken.
      .Click([] { return ButtonMiddle(VelmorHUD::AutoShot); })
      .Wait(10)
      .Do([&] {
        autoModeAtStep4 = VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK;
        stepAfterRefusals[3] = TutorialStep();
      })
      .Click([] { return ButtonMiddle(VelmorHUD::AimedShot); })
      .WaitUntil(
          "attack mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 30)
      // The raider stands beyond the view: the HUD's newly-seen-enemies button turns the camera to
      // him.
      .Click([] { return GadgetMiddle(*VelmorHUD::NewEnemiesButton()); })
      .Wait(30)
      .Move([] {
        const auto raider = Actor("Raider");
        return WorldPixel(raider->XPos, raider->YPos + 1.0f, raider->ZPos);
      })
      .Wait(5)
      .Click([] {
        const auto raider = Actor("Raider");
        return WorldPixel(raider->XPos, raider->YPos + 1.0f, raider->ZPos);
      })
      .WaitUntil(
          "the fifth step", [] { return TutorialStep() == 5 && SquadsTurn(); }, 900)
      .Wait(10)
      .Do([&] { messages[5] = Message(); })
      // 5. End the turn from the HUD's button and answer its question; the raider's turn plays.
      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
      .WaitUntil(
          "the end-turn question", [] { return Shown(Screens::EndTurn); }, 60)
      .Click([] { return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton")); })
      .WaitUntil("the tutorial's end", MissionOver, 6000)
      .Wait(5)
      .Do([&] {
        messages[0] = Message();
        won = Shown(Screens::MissionComplete);
        stepAfterRefusals[4] = TutorialStep();
        arrowAtEnd = VelmorHUDIndicator::State;
      });

  const int code = Play({"--seed", "3"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 12000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // Each step said what to do.
  EXPECT_EQ(messages[1], "Step 1 of 5: click Sergeant Hale to select him.");
  EXPECT_EQ(messages[2], "Step 2 of 5: press Move, then click a lit tile twice to walk there.");
  EXPECT_EQ(messages[3], "Step 3 of 5: take cover behind the crate: press Duck.");
  EXPECT_EQ(messages[4],
            "Step 4 of 5: press Aimed Shot and click the raider (hidden? Move first).");
  EXPECT_EQ(messages[5], "Step 5 of 5: press End Turn and watch the raider take his turn.");
  EXPECT_EQ(messages[0], "Well done: the tutorial is complete.");
  // What a step does not teach was refused, and the step stayed where it was.
  EXPECT_FALSE(endTurnAskedAtStep1) << "End Turn asked its question in the first step";
  EXPECT_FALSE(moveModeAtStep1);
  EXPECT_FALSE(turnModeAtStep2);
  EXPECT_FALSE(moveModeAtStep3);
  EXPECT_FALSE(autoModeAtStep4);
  EXPECT_EQ(stepAfterRefusals[0], 1);
  EXPECT_EQ(stepAfterRefusals[1], 2);
  EXPECT_EQ(stepAfterRefusals[2], 3);
  EXPECT_EQ(stepAfterRefusals[3], 4);
  EXPECT_EQ(moveEnabledAtStep1, 0);
  EXPECT_EQ(duckEnabledAtStep2, 0);
  EXPECT_EQ(duckEnabledAtStep3, 1);
  // He walked where he was sent, and the tutorial was won.
  ASSERT_TRUE(startNode);
  ASSERT_TRUE(walkedTo);
  EXPECT_NE(walkedTo, startNode);
  EXPECT_NEAR(walkedTo->X, tileX, 0.01f);
  EXPECT_NEAR(walkedTo->Z, tileZ, 0.01f);
  EXPECT_EQ(stepAfterRefusals[4], 6);
  EXPECT_TRUE(won) << "the tutorial ended without its mission-complete screen";
  // No arrow before a button is asked for, none after the end.
  EXPECT_EQ(arrowAtStep1, VelmorHUDIndicator::INDICATORSTATE_DISABLED);
  EXPECT_EQ(arrowAtEnd, VelmorHUDIndicator::INDICATORSTATE_DISABLED);

  // The arrow in the pictures: beside the Move button at the second step and beside the Duck
  // button at the third, and at neither in the first.
  const Image select = ReadPng(selectShot), move = ReadPng(moveShot), duck = ReadPng(duckShot);
  const Image atlas = ReadPng((base_.Path() / "Interfaces/GI.png").string());
  ASSERT_FALSE(select.Empty());
  ASSERT_FALSE(move.Empty());
  ASSERT_FALSE(duck.Empty());
  ASSERT_FALSE(atlas.Empty());
  ASSERT_EQ(atMove.state, VelmorHUDIndicator::INDICATORSTATE_RIGHT);
  ASSERT_EQ(atDuck.state, VelmorHUDIndicator::INDICATORSTATE_RIGHT);
  ASSERT_GT(atMove.size, 0);
  const auto beside = [&](const Image& shot, const ArrowAt& at, const Layout& button) {
    return CountArrow(shot, atlas, at.section, at.size, ArrowBox(at, button));
  };
  const ArrowPixels moveAtMove = beside(move, atMove, atMove.asked);
  const ArrowPixels duckAtDuck = beside(duck, atDuck, atDuck.asked);
  // The arrow's picture is there: most of its face and its white point.
  for (const ArrowPixels& seen : {moveAtMove, duckAtDuck}) {
    EXPECT_GT(seen.face, atMove.size * atMove.size / 2) << seen.point;
    EXPECT_GT(seen.point, 20) << seen.face;
  }
  // No white point beside the button of another step, nor beside either before the arrow shows.
  EXPECT_LT(beside(move, atMove, atMove.other).point, 5);
  EXPECT_LT(beside(duck, atDuck, atDuck.other).point, 5);
  EXPECT_LT(beside(select, atMove, atMove.asked).point, 5);
  EXPECT_LT(beside(select, atDuck, atDuck.asked).point, 5);
}

// A walk at the second step that ends behind the yard wall, where the wall hides the raider: the
// fourth step lets the sergeant walk on (and end his turn, should a walk leave too few points for
// the shot; TutorialMissionTest checks that), so the shot is reached and the tutorial ends.
TEST_F(TutorialPlaythroughTest, AWalkThatEndsBehindTheWallStillLeadsToTheEnd) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  // Three tiles east of his start, where the wall's solid tile west of the doorway hides the
  // raider; then one tile back west, where the raider shows past the wall's end.
  const float hiddenX = 4.5f, hiddenZ = 1.5f, clearX = 3.5f, clearZ = 1.5f;
  int sightBehindWall = -1, sightInTheOpen = -1, moveModeAtStep4 = 0;
  int roundsAtStep4 = -1, roundsLeft = -1;
  std::string state;
  bool won = false;
  std::shared_ptr<VelmorPathNode> behind;
  auto walkTo = [&player](float x, float z) {
    player.Click([] { return ButtonMiddle(VelmorHUD::Move); })
        .WaitUntil(
            "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 60)
        .Wait(5)
        .Click([x, z] { return WorldPixel(x, 0.0f, z); })
        .Wait(5)
        .Click([x, z] { return WorldPixel(x, 0.0f, z); });
  };
  auto raiderPixel = [] {
    const auto raider = Actor("Raider");
    return WorldPixel(raider->XPos, raider->YPos + 1.0f, raider->ZPos);
  };

  OpenTheTutorial(player)
      .Click([] { return SoldierPixel(*Actor("Soldier")); })
      .WaitUntil(
          "the second step", [] { return TutorialStep() == 2 && SquadsTurn(); }, 300)
      .Wait(10);
  walkTo(hiddenX, hiddenZ);
  player
      .WaitUntil(
          "the third step", [] { return TutorialStep() == 3 && SquadsTurn(); }, 900)
      .Wait(10)
      .Do([&] {
        behind = Actor("Soldier")->PathNode;
        sightBehindWall = Actor("Soldier")->HasPhysicsLineOfSightToActor(*Actor("Raider"));
      })
      .Click([] { return ButtonMiddle(VelmorHUD::Ducked); })
      .WaitUntil(
          "the fourth step", [] { return TutorialStep() == 4 && SquadsTurn(); }, 300)
      .Wait(10)
      .Do([&] {
        moveModeAtStep4 = VelmorHUD::Button(VelmorHUD::Move)->Enabled;
        roundsAtStep4 = Actor("Soldier")->Weapon->CurrentAmmo;
      });
  // 4. The raider is out of sight: the sergeant walks on to where he shows.
  walkTo(clearX, clearZ);
  player
      .WaitUntil(
          "the walk on",
          [clearX] {
            return SquadsTurn() && Actor("Soldier")->PathNode &&
                   std::abs(Actor("Soldier")->PathNode->X - clearX) < 0.01f;
          },
          900)
      .Wait(10)
      .Do([&] {
        sightInTheOpen = Actor("Soldier")->HasPhysicsLineOfSightToActor(*Actor("Raider"));
      })
      .Click([] { return ButtonMiddle(VelmorHUD::AimedShot); })
      .WaitUntil(
          "attack mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 30)
      .OnlyIf([] { return VelmorHUD::NewEnemiesButton()->Hidden == 0; },
              [&] {
                player.Click([] { return GadgetMiddle(*VelmorHUD::NewEnemiesButton()); }).Wait(30);
              })
      .Move(raiderPixel)
      .Wait(5)
      .Click(raiderPixel)
      .WaitUntil(
          "the fifth step", [] { return TutorialStep() == 5 && SquadsTurn(); }, 900)
      .Wait(10)
      .Do([&] { roundsLeft = Actor("Soldier")->Weapon->CurrentAmmo; })
      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
      .WaitUntil(
          "the end-turn question", [] { return Shown(Screens::EndTurn); }, 60)
      .Click([] { return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton")); })
      .WaitUntil("the tutorial's end", MissionOver, 6000)
      .Wait(5)
      .Do([&] { won = Shown(Screens::MissionComplete) && TutorialStep() == 6; });

  const int code = Play({"--seed", "3"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    state = "step " + std::to_string(TutorialStep()) + " squad " + std::to_string(SquadsTurn()) +
            " computer " + std::to_string(ComputersTurn()) + " busy " +
            std::to_string(VelmorGame::IsBusy()) + " waiting " +
            std::to_string(VelmorGame::IsWaiting()) + " mode " +
            std::to_string(VelmorGame::ActionMode) + " over " + std::to_string(MissionOver()) +
            " selected " + SelectedName() + " points " +
            std::to_string(Actor("Soldier") ? Actor("Soldier")->ActionPoints : -1) + " aimed " +
            std::to_string(VelmorHUD::Button(VelmorHUD::AimedShot)
                               ? VelmorHUD::Button(VelmorHUD::AimedShot)->Enabled
                               : -1);
    if (player.Advance() || player.Frames() > 20000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "") << state;
  // The first walk ended behind the wall, the raider out of sight; walking on was allowed.
  ASSERT_TRUE(behind);
  EXPECT_NEAR(behind->X, hiddenX, 0.01f);
  EXPECT_NEAR(behind->Z, hiddenZ, 0.01f);
  EXPECT_EQ(sightBehindWall, 0);
  EXPECT_EQ(moveModeAtStep4, 1);
  EXPECT_EQ(sightInTheOpen, 1);
  // The sergeant's own shot moved the tutorial on (a raider's shot in his turn does not).
  EXPECT_EQ(roundsLeft, roundsAtStep4 - 1);
  EXPECT_TRUE(won) << "the tutorial ended without its mission-complete screen";
}

}  // namespace
}  // namespace velmor::test
