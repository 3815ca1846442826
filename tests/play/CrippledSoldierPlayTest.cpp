// A soldier of the squad brought to no hit points by a blast, met by the player in Outpost
// through the X server. The squad's soldiers are crippled rather than killed and stay in the
// fight, so the screen must say so: clicked, his card on the HUD names him crippled, the attack
// buttons closed to him say why when the pointer rests on one, and the debug log names what
// struck him.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/OutpostPlayTest.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

std::string UnitCaption() {
  const auto* label = dynamic_cast<VelmorGUILabel*>(Gadget(Screens::MainGameHUD, "UnitNameLabel"));
  return label ? label->GetCaption() : std::string();
}

std::string Log() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

class CrippledSoldierPlayTest : public OutpostPlayTest {};

TEST_F(CrippledSoldierPlayTest, ASoldierAtNoHitPointsIsShownCrippled) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::string caption, reason, log;
  int hitPoints = -1, crippled = -1, aimedEnabled = -1;
  bool mossSelected = false;
  std::string fitCaption;
  PixelBox label;
  const std::string fit = out_.File("fit.png"), hurt = out_.File("hurt.png");

  player
      .WaitUntil(
          "the squad's first turn",
          [] { return SquadsTurn() && VelmorGame::SelectedActor() == Actor("Hale"); }, 900)
      .Wait(5)
      .Click([] { return SoldierPixel(*Actor("Moss")); })
      .WaitUntil(
          "Moss selected",
          [] { return SquadsTurn() && VelmorGame::SelectedActor() == Actor("Moss"); }, 300)
      .Wait(5)
      .Do([&] {
        fitCaption = UnitCaption();
        label = BoxOf(*Gadget(Screens::MainGameHUD, "UnitNameLabel"));
        VelmorGame::GraphicsEngine->TakeScreenshot(fit, 3, nullptr);
      })
      // The garrison's grenade, as it came in the game the fault was seen in: a barrel bursts
      // beside the corporal, who has a single hit point left.
      .Do([] {
        Actor("Moss")->SetHitPoints(1);
        const auto barrel = VelmorGame::CurrentLevel->GetEntity("Barrel1");
        barrel->SetPosition(5.5f, 0.0f, 1.5f);
        barrel->Explode();
      })
      .WaitUntil("the blast over", SquadsTurn, 900)
      .Wait(10)
      // Hale and back to Moss, as a player looks the squad over after the blast.
      .Click([] { return SoldierPixel(*Actor("Hale")); })
      .WaitUntil(
          "Hale selected",
          [] { return SquadsTurn() && VelmorGame::SelectedActor() == Actor("Hale"); }, 300)
      .Wait(5)
      .Click([] { return SoldierPixel(*Actor("Moss")); })
      .WaitUntil(
          "Moss selected",
          [] { return SquadsTurn() && VelmorGame::SelectedActor() == Actor("Moss"); }, 300)
      .Wait(5)
      .Do([&] {
        VelmorGame::GraphicsEngine->TakeScreenshot(hurt, 3, nullptr);
        mossSelected = true;
        hitPoints = Actor("Moss")->HitPoints;
        crippled = Actor("Moss")->Crippled;
        caption = UnitCaption();
        aimedEnabled = VelmorHUD::Button(VelmorHUD::AimedShot)->Enabled;
      })
      .Move([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
      .WaitUntil(
          "the aimed-shot button's reason",
          [] { return !VelmorActionPreview::Description().empty(); }, 60)
      .Do([&] {
        reason = VelmorActionPreview::Description();
        log = Log();
      });

  ASSERT_EQ(PlayOutpost(hands, player, 3000), 0);
  EXPECT_EQ(player.Failure(), "");
  ASSERT_TRUE(mossSelected);
  // Crippled, not killed: he stays in the squad at no hit points.
  EXPECT_EQ(hitPoints, 0);
  EXPECT_EQ(crippled, 1);
  // His card says so, where it said nothing before.
  EXPECT_EQ(fitCaption, "Unit:Corporal Moss");
  EXPECT_EQ(caption, "Unit:Corporal Moss (crippled)");
  ASSERT_GT(label.Area(), 0);
  // The caption runs on past the label's own box, to the right.
  const PixelBox after{label.x1, label.y0, label.x1 + 120, label.y1};
  EXPECT_GT(ChangedShare(ReadPng(fit), ReadPng(hurt), after), 0.05) << "the card looks the same";
  // He cannot attack, and the closed buttons say why.
  EXPECT_EQ(aimedEnabled, 0);
  EXPECT_NE(reason.find("crippled"), std::string::npos) << reason;
  // The log names what struck him, not "-".
  EXPECT_NE(log.find("Attack: Barrel1 hit Moss"), std::string::npos);
  EXPECT_EQ(log.find("Attack: - hit"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
