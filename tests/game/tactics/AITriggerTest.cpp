// AI perception triggers: who hears a noise or feels an injury, how the turn's triggers age, the
// queries over them, and "AITriggers.xml".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "game/tactics/VelmorAITrigger.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

// Runs on an open level of 20 by 20 tiles. The trigger manager's lists are static, so TearDown
// empties them, or one test's noises would reach the next; it does so before the base class tears
// down, since triggers point at grid nodes.
class AITriggerTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Use(std::vector<std::string>(20, std::string(20, '.')));
  }
  void TearDown() override {
    VelmorAITriggerManager::ClearAll();
    GridTest::TearDown();
  }
  // Place takes whole tiles, so the fraction is cut for the tile and the exact position set
  // afterwards: 2.5 stands on tile 2 with XPos 2.5.
  std::shared_ptr<VelmorActor> Listener(float x, float z, float hearing) {
    auto actor = Place("Listener", static_cast<int>(x), static_cast<int>(z));
    actor->XPos = x;
    actor->ZPos = z;
    actor->HearingSkill = hearing;
    return actor;
  }
  // The tile is the position with its fraction cut off, so z 8.1 belongs to tile 8, while the
  // trigger itself keeps the exact point.
  std::shared_ptr<VelmorSoundAITrigger> Noise(float x, float z, float radius, float volume) {
    return VelmorAITriggerManager::CreateSoundTrigger(
        x, 0.0f, z, grid_->GetNode(static_cast<int>(x), static_cast<int>(z)), radius, volume);
  }
};

TEST_F(AITriggerTest, LoudEnoughNoisesAreHeardWithinTheHearingRange) {
  auto listener = Listener(1.0f, 1.0f, 0.5f);
  // Volume 0.6 and radius 10 reach sqrt(50) = 7.07 for a hearing of 0.5.
  auto near = Noise(8.0f, 1.0f, 10.0f, 0.6f);
  auto far = Noise(1.0f, 8.1f, 10.0f, 0.6f);
  auto quiet = Noise(2.0f, 1.0f, 10.0f, 0.4f);
  // In squares, the reach is 10 * 10 * 0.5 = 50. The near noise is 7 away, 49, and is heard; the
  // far one is 7.1 away, 50.41, and is not. The quiet one is 1 away, but a volume of 0.4 is too
  // low for this hearing, so distance alone does not decide.
  EXPECT_EQ(near->AffectsActor(*listener), 1);
  EXPECT_EQ(far->AffectsActor(*listener), 0);
  EXPECT_EQ(quiet->AffectsActor(*listener), 0);
  EXPECT_NEAR(near->GetUrgency(*listener), 49.0f * 0.6f / 50.0f, 1e-5f);
  EXPECT_FLOAT_EQ(far->GetUrgency(*listener), 0.0f);
  // Directions are seen from the listener: 4 is toward larger x and 1 toward larger z. A noise
  // that is not heard still has one.
  EXPECT_EQ(near->GetDirectionFromActor(*listener), 4);
  EXPECT_EQ(far->GetDirectionFromActor(*listener), 1);
  // A noise without a tile is not made.
  EXPECT_EQ(VelmorAITriggerManager::CreateSoundTrigger(0, 0, 0, nullptr, 5, 1), nullptr);
}

TEST_F(AITriggerTest, TriggersAgeAtTheEndOfEachTurn) {
  auto listener = Listener(1.0f, 1.0f, 1.0f);
  // Two tiles away, well inside the reach, so a count of 0 can only be due to the trigger's age.
  Noise(3.0f, 1.0f, 10.0f, 1.0f);
  // This turn's footsteps are not heard until the turn ends.
  EXPECT_EQ(VelmorAITriggerManager::CountSuspiciousNoises(*listener), 0);
  // EndTurn moves this turn's triggers to the previous turn's list, which the noise queries read,
  // and leaves the current list empty. The next EndTurn replaces that list in turn, so a noise can
  // be noticed for exactly one turn.
  VelmorAITriggerManager::EndTurn();
  EXPECT_EQ(VelmorAITriggerManager::CountSuspiciousNoises(*listener), 1);
  EXPECT_TRUE(VelmorAITriggerManager::AllTriggers().empty());
  VelmorAITriggerManager::EndTurn();
  EXPECT_EQ(VelmorAITriggerManager::CountSuspiciousNoises(*listener), 0);
  Noise(3.0f, 1.0f, 10.0f, 1.0f);
  VelmorAITriggerManager::EndTurn();
  VelmorAITriggerManager::ClearAll();
  EXPECT_EQ(VelmorAITriggerManager::CountSuspiciousNoises(*listener), 0);
}

TEST_F(AITriggerTest, NoiseQueriesOrderByDistanceAndAge) {
  auto listener = Listener(10.0f, 10.0f, 1.0f);
  // The distances are 3, 3, 1 and 6 in the order made. The newest trigger stands at the front of
  // the list, so after EndTurn the order is farthest, nearest, twin, oldest.
  auto oldest = Noise(13.0f, 10.0f, 20.0f, 1.0f);
  auto twin = Noise(10.0f, 13.0f, 20.0f, 1.0f);
  auto nearest = Noise(11.0f, 10.0f, 20.0f, 1.0f);
  auto farthest = Noise(10.0f, 16.0f, 20.0f, 1.0f);
  VelmorAITriggerManager::EndTurn();
  EXPECT_EQ(VelmorAITriggerManager::GetMostRecentNoise(*listener), farthest);
  EXPECT_EQ(VelmorAITriggerManager::GetNearestNoise(*listener), nearest);
  // Two at distance 3: the earlier in the list (the newer) first; the next is farther, never the
  // twin.
  auto second = VelmorAITriggerManager::GetNextNearestNoise(*listener, nearest);
  EXPECT_EQ(second, twin);
  // The next noise must be strictly farther than the one given. Starting from either noise at
  // distance 3 therefore leads to the one at 6, and stepping outward skips the second of two
  // equals.
  EXPECT_EQ(VelmorAITriggerManager::GetNextNearestNoise(*listener, second), farthest);
  EXPECT_EQ(VelmorAITriggerManager::GetNextNearestNoise(*listener, oldest), farthest);
  EXPECT_EQ(VelmorAITriggerManager::GetNextNearestNoise(*listener, farthest), nullptr);
  EXPECT_EQ(VelmorAITriggerManager::GetSuspiciousNoiseDirection(nullptr, *listener), 0);
  EXPECT_EQ(VelmorAITriggerManager::GetSuspiciousNoiseNode(nullptr), nullptr);
  EXPECT_NE(ReadErrors(dir.Dir()).find("GetSuspiciousNoiseNode:Nil Trigger"), std::string::npos);
}

TEST_F(AITriggerTest, InjuriesPointToTheirTileWithoutMovingTheTrigger) {
  auto listener = Listener(2.5f, 2.5f, 0.0f);
  auto attacker = Place("Attacker", 7, 2);
  EXPECT_EQ(VelmorAITriggerManager::GetUnexpectedAttackNode(*listener), nullptr);
  EXPECT_NE(ReadErrors(dir.Dir()).find("No Injuries Affect This Actor!"), std::string::npos);
  // The 5 and 20 give the severity, 5 / 20 = 0.25. The point 7.3, 2.8 lies on tile 7, 2.
  auto injury = VelmorAITriggerManager::CreateActorInjuredTrigger(
      7.3f, 0.0f, 2.8f, grid_->GetNode(7, 2), 4.0f, listener, 5, 20, attacker);
  EXPECT_FLOAT_EQ(injury->Severity, 0.25f);
  VelmorAITriggerManager::EndTurn();
  auto node = VelmorAITriggerManager::GetUnexpectedAttackNode(*listener);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->MapX, 7);
  EXPECT_EQ(node->MapZ, 2);
  // The trigger keeps the place where it happened.
  EXPECT_FLOAT_EQ(injury->Location.x, 7.3f);
  EXPECT_FLOAT_EQ(injury->Location.z, 2.8f);
  EXPECT_EQ(VelmorAITriggerManager::GetUnexpectedAttackDirection(*listener), 4);
  EXPECT_EQ(VelmorAITriggerManager::GetActorInjuredNode(injury)->MapX, 7);
  // Only the injured soldier feels it.
  EXPECT_EQ(injury->AffectsActor(*attacker), 0);
}

TEST_F(AITriggerTest, SavedTriggersComeBackOldestFirst) {
  auto listener = Listener(1.0f, 1.0f, 1.0f);
  auto attacker = Place("Attacker", 4, 4);
  Noise(2.0f, 1.0f, 9.0f, 0.75f);
  Noise(3.0f, 1.0f, 9.0f, 0.5f);
  VelmorAITriggerManager::CreateActorInjuredTrigger(1.5f, 0.0f, 1.5f, grid_->GetNode(1, 1), 2.0f,
                                                    listener, 3, 10, attacker);
  VelmorAITriggerManager::EndTurn();
  Noise(5.0f, 5.0f, 3.0f, 1.0f);
  const std::string folder = dir.File("AITriggers/");
  ASSERT_EQ(VelmorAITriggerManager::SaveAll(folder), 0);
  const std::string text = ReadFile(folder + "AITriggers.xml");
  // NewTrigger elements hold the current turn's triggers and Trigger elements the previous turn's,
  // with the current ones first in the file. The opening bracket keeps the second search from
  // matching inside NewTrigger.
  EXPECT_LT(text.find("<NewTrigger"), text.find("<Trigger"));

  VelmorAITriggerManager::ClearAll();
  VelmorAITriggerManager::LoadAll(folder);
  const auto& old = VelmorAITriggerManager::OldSoundTriggers();
  ASSERT_EQ(old.size(), 2u);
  // The newest noise of the previous turn is now the last one in list order.
  auto* first = static_cast<VelmorSoundAITrigger*>(old.front().get());
  auto* last = static_cast<VelmorSoundAITrigger*>(old.back().get());
  // Noises are newest first in memory, so the 0.5 one stood in front before saving; loading has
  // turned the order round.
  EXPECT_FLOAT_EQ(first->Volume, 0.75f);
  EXPECT_FLOAT_EQ(last->Volume, 0.5f);
  EXPECT_FLOAT_EQ(last->RadiusSquared, 81.0f);
  // The file holds tile numbers and soldiers' names; loading turns them back into the same node
  // and, for the injury, the same soldiers.
  EXPECT_EQ(last->PathNode, grid_->GetNode(3, 1));
  ASSERT_EQ(VelmorAITriggerManager::OldInjuryTriggers().size(), 1u);
  auto* injury = static_cast<VelmorActorInjuredAITrigger*>(
      VelmorAITriggerManager::OldInjuryTriggers().front().get());
  EXPECT_EQ(injury->Subject, listener);
  EXPECT_EQ(injury->Perpetrator, attacker);
  EXPECT_FLOAT_EQ(injury->Severity, 0.3f);
  EXPECT_EQ(VelmorAITriggerManager::SoundTriggers().size(), 1u);
  EXPECT_EQ(VelmorAITriggerManager::OldAllTriggers().size(), 3u);
}

TEST_F(AITriggerTest, FileEntriesOffTheGridOrWithoutTheirSoldierAreDropped) {
  const std::string folder = dir.File("AITriggers/");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "AITriggers.xml")
      << "<?xml version=\"1.0\"?>\n<VelmorAITriggers>\n"
         "<NewTrigger Type=\"Sound\" XPos=\"1\" MapX=\"400\" MapZ=\"2\" Radius=\"3\"/>\n"
         "<NewTrigger Type=\"Sound\" XPos=\"1\" MapX=\"1\" MapZ=\"-1\"/>\n"
         "<NewTrigger Type=\"ActorInjured\" MapX=\"1\" MapZ=\"1\" SubjectName=\"Ghost\"/>\n"
         "<Trigger Type=\"ActorInjured\" MapX=\"1\" MapZ=\"1\" SubjectName=\"Ghost\"/>\n"
         "<Trigger Type=\"Smell\" MapX=\"1\" MapZ=\"1\"/>\n"
         "<Trigger Type=\"Sound\" MapX=\"2\" MapZ=\"3\" Volume=\"junk\"/>\n"
         "</VelmorAITriggers>\n";
  // On a grid of 20 by 20, x 400 and z -1 have no tile. An injury of this turn needs its soldier,
  // and Ghost is not on the level; Smell is no known type. All of these are dropped.
  VelmorAITriggerManager::LoadAll(folder);
  EXPECT_TRUE(VelmorAITriggerManager::AllTriggers().empty());
  // The previous turn's injury is kept without its soldier, and not written again.
  EXPECT_EQ(VelmorAITriggerManager::OldInjuryTriggers().size(), 1u);
  ASSERT_EQ(VelmorAITriggerManager::OldSoundTriggers().size(), 1u);
  // A volume that is no number reads as 0, and the noise is kept.
  EXPECT_FLOAT_EQ(
      static_cast<VelmorSoundAITrigger*>(VelmorAITriggerManager::OldSoundTriggers().front().get())
          ->Volume,
      0.0f);
  const std::string errors = ReadErrors(dir.Dir());
  EXPECT_NE(errors.find("AITriggers.xml line 3: tile 400,2 is not on the level's grid"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("tile 1,-1 is not on the level's grid"), std::string::npos);
  VelmorAITriggerManager::SaveAll(folder);
  EXPECT_EQ(ReadFile(folder + "AITriggers.xml").find("ActorInjured"), std::string::npos);
  // No file: nothing happens.
  VelmorAITriggerManager::ClearAll();
  VelmorAITriggerManager::LoadAll(dir.File("Nowhere/"));
  EXPECT_TRUE(VelmorAITriggerManager::OldAllTriggers().empty());
}

TEST_F(AITriggerTest, ActorAIInfoKeepsItsTargetsByNameAndTile) {
  auto guard = Place("Guard", 3, 3);
  VelmorActorAIInfo info;
  info.SetProtectActor(guard);
  info.SetReachPointNode(grid_->GetNode(5, 6));
  xml::XmlElementText element{"Actor", {}, {}};
  info.SaveToNode(element);
  const XmlDocument doc = XmlDocument::Parse(xml::RenderDocument(element), "actor");
  auto loaded = VelmorActorAIInfo::LoadFromNode(doc.Root());
  EXPECT_EQ(loaded->ProtectActorPresent, 1);
  EXPECT_EQ(loaded->ReachPointNodePresent, 1);
  EXPECT_EQ(loaded->GetReachPointNode(), nullptr);
  // Loading keeps names and tile numbers, so the flags are already set while the node is still
  // null. Instantiate looks the targets up in the level and has to run before they are asked for.
  loaded->Instantiate(level_);
  EXPECT_EQ(loaded->GetProtectActor(), guard);
  EXPECT_EQ(loaded->GetReachPointNode(), grid_->GetNode(5, 6));

  const XmlDocument bare = XmlDocument::Parse("<Actor/>", "bare");
  auto empty = VelmorActorAIInfo::LoadFromNode(bare.Root());
  EXPECT_EQ(empty->ProtectActorPresent, 0);
  EXPECT_EQ(empty->ReachPointNodePresent, 0);
}

// The AI information's attributes: each is present or not; a tile is read only with its X, its
// numbers as the integer at the front of the text.
TEST_F(AITriggerTest, ActorAIInfoAttributesReadAndWriteByTheirRules) {
  struct Case {
    const char* element;
    int protectPresent;
    const char* protectName;
    int reachPresent, x, z;
  };
  // An attribute that is present but empty still sets its flag, and a z without an x is ignored.
  // Numbers may be hexadecimal after $ (1F is 31) or binary after % (11 is 3). Reading stops at
  // the first character that does not fit a whole number, so " -2.9e1" gives -2 and "12abc" gives
  // 12; with no digits at the front the result is 0.
  const Case cases[] = {
      {"<AIInfo/>", 0, "", 0, 0, 0},
      {"<AIInfo ProtectActorName=\"\"/>", 1, "", 0, 0, 0},
      {"<AIInfo ProtectActorName=\"Brask &amp; co\"/>", 1, "Brask & co", 0, 0, 0},
      {"<AIInfo ReachPointNodeMapZ=\"4\"/>", 0, "", 0, 0, 0},
      {"<AIInfo ReachPointNodeMapX=\"3\"/>", 0, "", 1, 3, 0},
      {"<AIInfo ReachPointNodeMapX=\"\" ReachPointNodeMapZ=\"x\"/>", 0, "", 1, 0, 0},
      {"<AIInfo ReachPointNodeMapX=\"$1F\" ReachPointNodeMapZ=\" -2.9e1\"/>", 0, "", 1, 31, -2},
      {"<AIInfo ReachPointNodeMapX=\"%11\" ReachPointNodeMapZ=\"12abc\"/>", 0, "", 1, 3, 12},
  };
  for (const Case& c : cases) {
    const XmlDocument doc = XmlDocument::Parse(c.element, "Actor.xml");
    auto info = VelmorActorAIInfo::LoadFromNode(doc.Root());
    EXPECT_EQ(info->ProtectActorPresent, c.protectPresent) << c.element;
    EXPECT_EQ(info->ProtectActorName, c.protectName) << c.element;
    EXPECT_EQ(info->ReachPointNodePresent, c.reachPresent) << c.element;
    EXPECT_EQ(info->ReachPointNodeMapX, c.x) << c.element;
    EXPECT_EQ(info->ReachPointNodeMapZ, c.z) << c.element;
  }
  // A null node is accepted and gives information with no target present.
  EXPECT_EQ(VelmorActorAIInfo::LoadFromNode(nullptr)->ProtectActorPresent, 0);

  // Written from what the information points at, not from the names and numbers it read.
  const auto written = [](const VelmorActorAIInfo& info) {
    xml::XmlElementText element{"AIInfo", {}, {}};
    info.SaveToNode(element);
    return xml::RenderDocument(element);
  };
  VelmorActorAIInfo info;
  info.ProtectActorName = "Stale";
  info.ProtectActorPresent = 1;
  info.ReachPointNodeMapX = 9;
  info.ReachPointNodePresent = 1;
  // Both flags are set, but no actor or node stands behind them, so no attribute is written.
  EXPECT_EQ(written(info), "<?xml version=\"1.0\"?>\n<AIInfo/>\n");
  info.SetProtectActor(Place("Guard <2>", 3, 3));
  info.SetReachPointNode(grid_->GetNode(5, 6));
  // The stale name and the 9 give way to the real targets, and the angle brackets in the name are
  // escaped.
  EXPECT_EQ(written(info),
            "<?xml version=\"1.0\"?>\n<AIInfo ProtectActorName=\"Guard &lt;2&gt;\" "
            "ReachPointNodeMapX=\"5\" ReachPointNodeMapZ=\"6\"/>\n");
}

}  // namespace
}  // namespace velmor::test
