// Attack and use by clicking in the world, as a player does it: the demo mission in a real window,
// the HUD's action buttons and the targets clicked through the window layer. Entering attack mode
// gives the enemy its caption (what a click would do) and makes it clickable; the caption is drawn
// over the enemy while the mouse is on it, where the enemy projects; a click attacks and the
// soldier pays the attack. Use mode does the same for a crate. Leaving the mode takes the
// captions and the clicks away.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/sight/VelmorUnseenMesh.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

// The middle of an object's height over its place, where its caption floats.
template <class Object>
WindowPoint MidPoint(const Object& o) {
  return ProjectToPixel(o.XPos, o.YPos + 0.5f * (o.StaticBoxMin.y + o.StaticBoxMax.y), o.ZPos);
}

// The centre of a HUD button, in window pixels.
WindowPoint ButtonCentre(VelmorHUD::ActionButton which) {
  const auto button = VelmorHUD::Button(which);
  if (!button) return {-1, -1};
  return GadgetCentre(*button);
}

// Near-white pixels (the caption's letters) in the box of half size (hw, hh) around p.
int WhiteAround(const Image& image, WindowPoint p, int hw, int hh) {
  return CountWhere(image, {p.x - hw, p.y - hh, p.x + hw, p.y + hh}, [](uint32_t c) {
    return RedOf(c) > 200 && GreenOf(c) > 200 && BlueOf(c) > 200;
  });
}

class IndicatorViewTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
    // The raider waits four tiles ahead of the sergeant, in his sight, rather than across the
    // yard.
    ASSERT_TRUE(
        ReplaceInData("Levels/Demo/Level.xml",
                      R"(XPosition="10.5000000" YPosition="0.00000000" ZPosition="10.5000000")",
                      R"(XPosition="1.50000000" YPosition="0.00000000" ZPosition="5.50000000")",
                      "ActorName=\"Raider\""));
  }

  // Runs the mission; once the player has the turn, `script` is called at every frame with the
  // number of frames since, until it returns false or the run is too long.
  void PlayScript(const std::function<bool(int)>& script) {
    int ready = 0;
    bool going = true;
    const int code = PlayFrames({"--mission", "Missions/Demo/Mission.xml"}, 3000, [&](int frames) {
      if (ready == 0 && PlayerHasTurn() && VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE) {
        ready = frames;
      }
      if (going && ready > 0) going = script(frames - ready);
      if (!going) VelmorGame::Terminate();
    });
    ASSERT_EQ(code, 0);
    ASSERT_GT(ready, 0) << "the player never had the turn";
    EXPECT_FALSE(going) << "the script did not finish in time";
  }
};

TEST_F(IndicatorViewTest, AttackModeGivesTheEnemyItsCaptionAndAClickAttacksIt) {
  const std::string shown = out_.File("shown.png"), gone = out_.File("gone.png");
  std::shared_ptr<VelmorActor> sergeant, raider;
  std::string caption, expected;
  int enabled = -1, clickable = -1, before = -1, cost = -1, after = -1;
  int enabledAfterCancel = -1, captionAfterCancel = -1;
  WindowPoint over, drawnAt;
  int stage = 0, mark = 0;
  PlayScript([&](int f) {
    switch (stage) {
      case 0: {
        sergeant = VelmorGame::CurrentLevel->GetActor("Soldier");
        raider = VelmorGame::CurrentLevel->GetActor("Raider");
        if (!sergeant || !raider) return false;
        VelmorGame::GameCamera->SetToActor(raider, 1, 1);
        TapAt(ButtonCentre(VelmorHUD::AimedShot));
        stage = 1, mark = f;
        return true;
      }
      case 1:
        if (f < mark + 5) return true;
        if (VelmorGame::ActionMode != VelmorGame::ACTIONMODE_ATTACK) return false;
        // The caption of a seen enemy in range and in sight.
        EXPECT_EQ(raider->Visible, 1);
        EXPECT_NE(sergeant->HasEnoughAmmoToAttack(), 0);
        cost = VelmorActor::GetCurrentAttackCost();
        EXPECT_EQ(sergeant->CanAffordActionPoints(cost), 1);
        EXPECT_LE(sergeant->GetAttackingDistanceToActor(*raider), sergeant->GetWeaponRange());
        EXPECT_NE(sergeant->HasPhysicsLineOfSightToActor(*raider), 0);
        expected = std::to_string(static_cast<int>(
                       VelmorAttackResult::CalculateActorHitChance(*sergeant, *raider))) +
                   "%";
        if (raider->TargetTextOverlay) caption = raider->TargetTextOverlay->GetCaption();
        enabled = raider->WeaponTargetMPController ? raider->WeaponTargetMPController->Enabled : -1;
        clickable = raider->WeaponTargetMPController
                        ? raider->WeaponTargetMPController->OnMouseClickEnabled
                        : -1;
        before = sergeant->ActionPoints;
        over = MidPoint(*raider);
        PointAt(over);
        stage = 2, mark = f;
        return true;
      case 2:
        // The enter call comes a step after the pointer arrives; then the caption shows.
        if (f == mark + 4) {
          if (raider->TargetTextOverlay) {
            drawnAt = {static_cast<int>(std::lround(raider->TargetTextOverlay->TwoDeeX)),
                       static_cast<int>(std::lround(raider->TargetTextOverlay->TwoDeeY))};
          }
          VelmorGame::GraphicsEngine->TakeScreenshot(shown, 3, nullptr);
        }
        if (f == mark + 6) PointAt({5, 5});  // off the raider, into the sky
        if (f == mark + 10) VelmorGame::GraphicsEngine->TakeScreenshot(gone, 3, nullptr);
        if (f == mark + 12) {
          PointAt(over);
          stage = 3, mark = f;
        }
        return true;
      case 3:
        if (f == mark + 4) TapAt(over);
        if (f > mark + 8 && PlayerHasTurn()) {
          after = sergeant->ActionPoints;
          TapAt(ButtonCentre(VelmorHUD::Move));
          stage = 4, mark = f;
        }
        return f < mark + 1500;
      case 4:
        if (f < mark + 5) return true;
        captionAfterCancel = raider->TargetTextOverlay ? 1 : 0;
        enabledAfterCancel =
            raider->WeaponTargetMPController ? raider->WeaponTargetMPController->Enabled : -1;
        return false;
      default:
        return false;
    }
  });
  ASSERT_GE(stage, 1);
  EXPECT_EQ(caption, expected);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(clickable, 1);
  // The click attacked: the sergeant paid the aimed shot.
  ASSERT_GT(cost, 0);
  EXPECT_EQ(after, before - cost);
  // Leaving attack mode (the move button) took the caption and the click away.
  EXPECT_EQ(captionAfterCancel, 0);
  EXPECT_EQ(enabledAfterCancel, 0);

  // The caption is drawn centred on the raider's projection: its box holds the white letters
  // while the mouse is on the raider, and none once it has left.
  EXPECT_LE(std::abs(drawnAt.x - over.x), 2) << drawnAt.x << " vs " << over.x;
  EXPECT_LE(std::abs(drawnAt.y - over.y), 2) << drawnAt.y << " vs " << over.y;
  const Image with = ReadPng(shown), without = ReadPng(gone);
  ASSERT_FALSE(with.Empty());
  ASSERT_FALSE(without.Empty());
  const int letters = WhiteAround(with, over, 24, 10);
  EXPECT_GT(letters, 15);
  EXPECT_GT(letters, 4 * WhiteAround(without, over, 24, 10) + 10);
  // Away from the raider the two pictures hold the same light: the caption is there alone.
  const WindowPoint aside{over.x + 150, over.y};
  EXPECT_LE(std::abs(WhiteAround(with, aside, 24, 10) - WhiteAround(without, aside, 24, 10)), 5);
}

TEST_F(IndicatorViewTest, UseModeGivesTheCrateItsCostAndAClickWalksThereAndUsesIt) {
  std::shared_ptr<VelmorActor> sergeant;
  std::shared_ptr<VelmorEntity> crate;
  std::string caption, expected;
  int enabled = -1, clickable = -1, before = -1, after = -1, paid = -1;
  int captionAfterCancel = -1, enabledAfterCancel = -1, usedNode = 0;
  WindowPoint over;
  int stage = 0, mark = 0;
  PlayScript([&](int f) {
    switch (stage) {
      case 0: {
        sergeant = VelmorGame::CurrentLevel->GetActor("Soldier");
        crate = std::dynamic_pointer_cast<VelmorEntity>(
            VelmorGame::CurrentLevel->ObjectList.count("Crate") == 1
                ? VelmorGame::CurrentLevel->ObjectList.at("Crate")
                : nullptr);
        if (!sergeant || !crate) return false;
        // The demo's crates are cover, with nothing to use: this one is made usable.
        crate->MakeUseable();
        VelmorGame::GameCamera->SetToAbsolutePosition(crate->XPos, 0.0f, crate->ZPos, 0, 0);
        TapAt(ButtonCentre(VelmorHUD::Use));
        stage = 1, mark = f;
        return true;
      }
      case 1: {
        if (f < mark + 5) return true;
        if (VelmorGame::ActionMode != VelmorGame::ACTIONMODE_USE) return false;
        const auto node = crate->GetUseNode(0);
        if (!node) return false;
        paid = static_cast<int>(static_cast<float>(crate->GetUseAPCost()) + node->Cost);
        EXPECT_GT(node->Cost, 0.0f) << "the crate's use tile is not reached";
        expected = "Use: " + std::to_string(paid) + " AP";
        if (crate->UseTextOverlay) caption = crate->UseTextOverlay->GetCaption();
        enabled = crate->UseMPController ? crate->UseMPController->Enabled : -1;
        clickable = crate->UseMPController ? crate->UseMPController->OnMouseClickEnabled : -1;
        before = sergeant->ActionPoints;
        over = MidPoint(*crate);
        PointAt(over);
        stage = 2, mark = f;
        return true;
      }
      case 2:
        if (f == mark + 4) TapAt(over);
        if (f > mark + 8 && PlayerHasTurn()) {
          after = sergeant->ActionPoints;
          usedNode = sergeant->PathNode == crate->GetUseNode(0) ? 1 : 0;
          // Back in use mode after the walk; leaving it for move mode.
          TapAt(ButtonCentre(VelmorHUD::Move));
          stage = 3, mark = f;
        }
        return f < mark + 2000;
      case 3:
        if (f < mark + 5) return true;
        captionAfterCancel = crate->UseTextOverlay ? 1 : 0;
        enabledAfterCancel = crate->UseMPController ? crate->UseMPController->Enabled : -1;
        return false;
      default:
        return false;
    }
  });
  ASSERT_GE(stage, 1);
  EXPECT_EQ(caption, expected);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(clickable, 1);
  // The click sent the sergeant to the crate's use tile, and he paid the walk and the use.
  EXPECT_EQ(usedNode, 1);
  EXPECT_EQ(after, before - paid);
  EXPECT_EQ(captionAfterCancel, 0);
  EXPECT_EQ(enabledAfterCancel, 0);
}

// Turned away from the raider, the sergeant no longer sees him: the raider is hidden and a marker
// stays where he was last seen. Attack mode makes the marker the target: its controller is
// enabled with the marker's caption, the mouse over the marker reaches it, and a click on it gives
// the attack on the raider himself.
TEST_F(IndicatorViewTest, TheMarkerOfAnEnemyOutOfSightIsAttackedByAClickOnIt) {
  std::shared_ptr<VelmorActor> sergeant, raider;
  std::string caption, markerName;
  int unseen = -1, visible = -1, enabledBefore = -1, enabled = -1, clickable = -1;
  int bodyEnabled = -1, overMarker = -1, before = -1, cost = -1, after = -1;
  bool hasMarker = false;
  WindowPoint over, drawnAt;
  int stage = 0, mark = 0;
  PlayScript([&](int f) {
    switch (stage) {
      case 0:
        sergeant = VelmorGame::CurrentLevel->GetActor("Soldier");
        raider = VelmorGame::CurrentLevel->GetActor("Raider");
        if (!sergeant || !raider || raider->Visible != 1) return false;
        // The sergeant faces up the yard towards the raider; turning down puts him out of sight.
        sergeant->TurnTo(2);
        stage = 1, mark = f;
        return true;
      case 1: {
        if (f < mark + 5 || !PlayerHasTurn()) return f < mark + 600;
        unseen = raider->UnseenVisible;
        visible = raider->Visible;
        hasMarker = raider->UnseenMesh && raider->UnseenMesh->Mesh;
        const auto& mpc = raider->UnseenWeaponTargetMPController;
        if (!hasMarker || !mpc) return false;
        markerName = mpc->Name;
        enabledBefore = mpc->Enabled;
        TapAt(ButtonCentre(VelmorHUD::AimedShot));
        stage = 2, mark = f;
        return true;
      }
      case 2: {
        if (f < mark + 5) return true;
        if (VelmorGame::ActionMode != VelmorGame::ACTIONMODE_ATTACK) return false;
        cost = VelmorActor::GetCurrentAttackCost();
        if (raider->TargetTextOverlay) caption = raider->TargetTextOverlay->GetCaption();
        const auto& mpc = raider->UnseenWeaponTargetMPController;
        enabled = mpc->Enabled;
        clickable = mpc->OnMouseClickEnabled;
        bodyEnabled =
            raider->WeaponTargetMPController ? raider->WeaponTargetMPController->Enabled : -1;
        before = sergeant->ActionPoints;
        // The mode looks at the sergeant; the player looks back at the marker.
        VelmorGame::GameCamera->SetToAbsolutePosition(raider->UnseenMeshPositionX, 0.0f,
                                                      raider->UnseenMeshPositionZ, 0, 0);
        stage = 3, mark = f;
        return true;
      }
      case 3:
        if (f == mark + 10) {
          over = ProjectToPixel(raider->UnseenMeshPositionX,
                                raider->UnseenMeshPositionY +
                                    0.5f * (raider->StaticBoxMin.y + raider->StaticBoxMax.y),
                                raider->UnseenMeshPositionZ);
          PointAt(over);
        }
        // The enter call comes a step after the pointer arrives.
        if (f < mark + 14) return true;
        overMarker = raider->UnseenWeaponTargetMPController->Over;
        if (raider->TargetTextOverlay) {
          drawnAt = {static_cast<int>(std::lround(raider->TargetTextOverlay->TwoDeeX)),
                     static_cast<int>(std::lround(raider->TargetTextOverlay->TwoDeeY))};
        }
        TapAt(over);
        stage = 4, mark = f;
        return true;
      case 4:
        if (f > mark + 8 && PlayerHasTurn()) {
          after = sergeant->ActionPoints;
          return false;
        }
        return f < mark + 1500;
      default:
        return false;
    }
  });
  ASSERT_GE(stage, 2);
  EXPECT_EQ(unseen, 1);
  EXPECT_EQ(visible, 0);
  ASSERT_TRUE(hasMarker) << "no marker where the raider was last seen";
  EXPECT_EQ(markerName, "Raider_UNSEENWEAPONTARGET_MPC");
  // Off until an attack mode asks for targets.
  EXPECT_EQ(enabledBefore, 0);
  // In attack mode the marker, not the hidden body, is the target, with the attack's chance.
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(clickable, 1);
  EXPECT_EQ(bodyEnabled, 0);
  EXPECT_FALSE(caption.empty());
  EXPECT_EQ(caption.back(), '%') << caption;
  // The pointer on the marker is over its controller, and the caption floats over the marker.
  EXPECT_EQ(overMarker, 1);
  EXPECT_LE(std::abs(drawnAt.x - over.x), 2) << drawnAt.x << " vs " << over.x;
  EXPECT_LE(std::abs(drawnAt.y - over.y), 2) << drawnAt.y << " vs " << over.y;
  // The click attacked the raider: the sergeant turned back and paid the aimed shot.
  ASSERT_GT(cost, 0);
  EXPECT_LE(after, before - cost);
}

}  // namespace
}  // namespace velmor::test
