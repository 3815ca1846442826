// Blades as a player meets them in the demo mission, through the X server: the sergeant with the
// shipped knife in his hand beside the raider presses Melee and clicks him, and is offered a real
// chance and strikes; a raider whose only weapon is the shipped knife, a few tiles from the
// sergeant, closes in on the computer's turn and strikes. Each blow writes its "Attack:" line.
// The level's copy only places the two soldiers and the knife; the knife's data is the library's.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ShotSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

std::string Log() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

// The first "Attack: <who> " line of the log after `from`; empty while there is none.
std::string AttackLine(const std::string& who, std::size_t from) {
  const std::string log = Log();
  const std::size_t at = log.find("Attack: " + who + " ", std::min(from, log.size()));
  if (at == std::string::npos) return {};
  return log.substr(at, log.find('\r', at) - at);
}

// The computer's orders and the resolved attacks of the log, one a line, to tell what it did.
std::string OrdersAndAttacks() {
  std::string out;
  for (const std::string& l : LinesOf(Log())) {
    if (l.rfind("AI order: ", 0) == 0 || l.rfind("Attack: ", 0) == 0 ||
        l.rfind("Soldier AI", 0) == 0) {
      out += l + "\n";
    }
  }
  return out;
}

std::pair<int, int> BodyPixel(const char* name) {
  const auto actor = Actor(name);
  return WorldPixel(actor->XPos, actor->YPos + 1.0f, actor->ZPos);
}

class BladePlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }

  // The raider stands on the level's tile (x, z) rather than across the yard.
  bool PlaceRaider(const std::string& x, const std::string& z) {
    return ReplaceInData("Levels/Demo/Level.xml",
                         R"(XPosition="10.5000000" YPosition="0.00000000" ZPosition="10.5000000")",
                         "XPosition=\"" + x + "\" YPosition=\"0.00000000\" ZPosition=\"" + z + "\"",
                         "ActorName=\"Raider\"");
  }

  // The knife the sergeant carries in his pack is in `holder`'s hand instead.
  bool KnifeInHandOf(const std::string& holder) {
    return ReplaceInData(
        "Levels/Demo/Level.xml",
        R"(<Location Location="2" LocationXIndex="0" LocationYIndex="1" LocationInventoryActorName="Soldier"/>)",
        R"(<Location Location="3" LocationXIndex="0" LocationYIndex="0" LocationWeaponActorName=")" +
            holder + R"("/>)",
        "EntityName=\"Knife\"");
  }

  int Run(XTestInput& hands, PlayerScript& player, int frames) {
    return Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
      if (part != "Render") return;
      hands.UseWindow(GameXWindow());
      if (player.Advance() || player.Frames() > frames) VelmorGame::Terminate();
    });
  }
};

TEST_F(BladePlayTest, TheSergeantStrikesTheRaiderBesideHimWithHisKnife) {
  // The raider on the tile ahead of the sergeant; the knife in the sergeant's hand, his rifle in
  // the pack's cell the knife left.
  ASSERT_TRUE(PlaceRaider("1.50000000", "2.50000000"));
  ASSERT_TRUE(KnifeInHandOf("Soldier"));
  ASSERT_TRUE(ReplaceInData(
      "Levels/Demo/Level.xml",
      R"(<Location Location="3" LocationXIndex="0" LocationYIndex="0" LocationWeaponActorName="Soldier"/>)",
      R"(<Location Location="2" LocationXIndex="0" LocationYIndex="1" LocationInventoryActorName="Soldier"/>)",
      "EntityName=\"Rifle\""));

  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::string caption, weapon, line;
  int pointsBefore = -1, pointsAfter = -1, blowCost = -1;
  std::size_t logBefore = 0;
  player
      .WaitUntil(
          "the soldier's turn",
          [] { return PlayerHasTurn() && VelmorGame::SelectedActor() == Actor("Soldier"); }, 900)
      .Wait(5);
  PutBriefingAway(player);
  player.Wait(5)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::MeleeAttack)); })
      .WaitUntil(
          "melee mode",
          [] {
            return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK &&
                   VelmorGame::AttackMode == VelmorGame::ATTACKMODE_MELEE;
          },
          60)
      .Move([] { return BodyPixel("Raider"); })
      .WaitUntil(
          "the raider's caption",
          [] {
            const auto& text = Actor("Raider")->TargetTextOverlay;
            return text && text->Hidden == 0 && !text->GetCaption().empty();
          },
          60)
      .Do([&] {
        const auto soldier = Actor("Soldier");
        caption = Actor("Raider")->TargetTextOverlay->GetCaption();
        weapon = soldier->Weapon ? soldier->Weapon->getName() : "";
        pointsBefore = soldier->ActionPoints;
        blowCost = soldier->GetAttackActionPoints(VelmorActor::ATTACKMODE_MELEE);
        logBefore = Log().size();
      })
      .Click([] { return BodyPixel("Raider"); })
      .WaitUntil(
          "the blow's Attack: line", [&] { return !AttackLine("Soldier", logBefore).empty(); }, 900)
      .WaitUntil("the turn back", PlayerHasTurn, 900)
      .Do([&] {
        line = AttackLine("Soldier", logBefore);
        pointsAfter = Actor("Soldier")->ActionPoints;
      });

  ASSERT_EQ(Run(hands, player, 3000), 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_EQ(weapon, "Knife");
  // The raider beside him is within the knife's reach, at a chance well above the least.
  EXPECT_GE(OfferedChance(caption), 50) << caption;
  EXPECT_NE(line.find("Raider"), std::string::npos) << line;
  EXPECT_GT(blowCost, 0);
  EXPECT_EQ(pointsAfter, pointsBefore - blowCost);
}

TEST_F(BladePlayTest, ARaiderWithOnlyAKnifeClosesInAndStrikesOnHisTurn) {
  // The raider four tiles ahead of the sergeant, in his sight, the sergeant's knife in his hand and
  // his pistol left on the ground across the yard.
  ASSERT_TRUE(PlaceRaider("1.50000000", "5.50000000"));
  ASSERT_TRUE(KnifeInHandOf("Raider"));
  ASSERT_TRUE(ReplaceInData(
      "Levels/Demo/Level.xml",
      R"(<Location Location="3" LocationXIndex="0" LocationYIndex="0" LocationWeaponActorName="Raider"/>)",
      R"(<Location Location="1" LocationXIndex="0" LocationYIndex="0" LocationGroundPathNodeMapX="9" LocationGroundPathNodeMapZ="9"/>)",
      "EntityName=\"Pistol\""));

  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::string weapon, line, orders;
  float apartAtBlow = -1.0f;
  player
      .WaitUntil(
          "the soldier's turn",
          [] { return PlayerHasTurn() && VelmorGame::SelectedActor() == Actor("Soldier"); }, 900)
      .Wait(5);
  PutBriefingAway(player);
  player.Wait(5)
      .Do([&] {
        const auto raider = Actor("Raider");
        weapon = raider->Weapon ? raider->Weapon->getName() : "";
      })
      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
      .WaitUntil(
          "the end-turn question", [] { return Shown(Screens::EndTurn); }, 60)
      .Click([] { return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton")); })
      .WaitUntil("the raider's turn", ComputersTurn, 300)
      .WaitUntil(
          "the raider's blow",
          [&] {
            line = AttackLine("Raider", 0);
            if (line.empty()) return MissionOver() || SquadsTurn();
            const auto raider = Actor("Raider"), soldier = Actor("Soldier");
            apartAtBlow = std::hypot(raider->XPos - soldier->XPos, raider->ZPos - soldier->ZPos);
            return true;
          },
          6000);

  player.Do([&] { orders = OrdersAndAttacks(); });
  ASSERT_EQ(Run(hands, player, 8000), 0);
  EXPECT_EQ(player.Failure(), "");
  EXPECT_EQ(weapon, "Knife");
  // He came to the sergeant's side and struck: the blow has its line.
  EXPECT_NE(line.find("Soldier"), std::string::npos) << line << "\n" << orders;
  EXPECT_GT(apartAtBlow, 0.5f);
  EXPECT_LT(apartAtBlow, 1.5f);
}

}  // namespace
}  // namespace velmor::test
