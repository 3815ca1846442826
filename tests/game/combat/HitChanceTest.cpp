// Hit chances on small hand-built scenes, against the rule worked by hand:
//   chance = Int(cover x mode x range + 10 x (attacking - defending) / 100), clamped to 5..95,
// where cover is 1, 25, 50, 75 or 100 by how many of the eight rays to the corners of the target's
// box reach them, and a line of fire blocked between the three-quarter points gives exactly 1.
// The rifleman's skill 80 against the target's 30 adds 5 throughout; modes: aimed 1.0, snap 0.75,
// automatic 0.6.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/VelmorAttackResult.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

constexpr int kAimed = VelmorActor::ATTACKMODE_AIMED;
constexpr int kSnap = VelmorActor::ATTACKMODE_SNAPSHOT;
constexpr int kAuto = VelmorActor::ATTACKMODE_AUTO;

struct Block {
  float x, z, width, height, depth;
};

// The shooter stands on tile (10, 5), two tiles from the target on tile (12, 5): the rifle's full
// accuracy (range factor 1). Seen from the shooter's three-quarter point (10.5, 1.35, 5.5), the
// target's box has corners x 12.2 / 12.8, y 0 / 1.8, z 5.2 / 5.8.
const Block kCrate{11.5f, 5.5f, 0.4f, 1.0f, 3.0f};  // 1.0 high: hides the four low corners only
// Posts 3 high at x 11.85..11.95, beside the line of fire (z 5.5), each hiding chosen high corners:
const Block kNearLeft{11.9f, 6.1075f, 0.1f, 3.0f, 0.785f};   // z from 5.715: the near z 5.8 one
const Block kBothLeft{11.9f, 6.07f, 0.1f, 3.0f, 0.86f};      // z from 5.64: both z 5.8 ones
const Block kNearRight{11.9f, 4.8925f, 0.1f, 3.0f, 0.785f};  // z to 5.285: the near z 5.2 one
const Block kBothRight{11.9f, 4.93f, 0.1f, 3.0f, 0.86f};     // z to 5.36: both z 5.2 ones
const Block kWall{11.5f, 5.5f, 0.2f, 3.0f, 3.0f};            // hides the target whole

struct CoverCase {
  std::string scene;
  std::vector<Block> blocks;
  int reaching;  // rays that reach their corner
  int aimed, snap, automatic;
};

class HitChanceTest : public CombatTest {
 protected:
  void Build(const std::vector<Block>& blocks) {
    for (const Block& b : blocks) Box(b.x, b.z, b.width, b.height, b.depth);
  }
};

TEST_F(HitChanceTest, CoverFromTheEightCornerRaysInEachMode) {
  const std::vector<CoverCase> cases = {
      // 8 rays: Int(100 x m + 5): aimed 105 -> 95, snap 80, automatic 65.
      {"open ground", {}, 8, 95, 80, 65},
      // The low crate hides four corners; four reaching rays already give the full 100.
      {"half cover behind a crate", {kCrate}, 4, 95, 80, 65},
      // 3 rays, cover 75: aimed 80, snap Int(56.25 + 5) = 61, automatic Int(45 + 5) = 50.
      {"crate and a post", {kCrate, kNearLeft}, 3, 80, 61, 50},
      // 2 rays, cover 50: aimed 55, snap Int(37.5 + 5) = 42, automatic 35.
      {"crate and a wider post", {kCrate, kBothLeft}, 2, 55, 42, 35},
      // 1 ray, cover 25: aimed 30, snap Int(18.75 + 5) = 23, automatic 20.
      {"crate between two posts", {kCrate, kBothLeft, kNearRight}, 1, 30, 23, 20},
      // No corner, but a free line of fire through the slot: cover 1, Int(1 x m + 5) = 6, 5, 5.
      {"a slot between the posts", {kCrate, kBothLeft, kBothRight}, 0, 6, 5, 5},
  };
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.scene);
    ClearBlocks();
    Build(c.blocks);
    shooter->AttackMode = kAimed;
    const auto preview = VelmorAttackResult::PreviewActorHitChance(*shooter, *target);
    EXPECT_EQ(preview.LineOfFireBlocked, 0);
    EXPECT_EQ(preview.ReachingRays, c.reaching);
    EXPECT_FLOAT_EQ(Chance(shooter, target), static_cast<float>(c.aimed));
    shooter->AttackMode = kSnap;
    EXPECT_FLOAT_EQ(Chance(shooter, target), static_cast<float>(c.snap));
    shooter->AttackMode = kAuto;
    EXPECT_FLOAT_EQ(Chance(shooter, target), static_cast<float>(c.automatic));
  }
}

TEST_F(HitChanceTest, FullCoverBehindTheWallGivesExactlyOneButNotForAThrow) {
  Build({kWall});
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  for (int mode : {kAimed, kSnap, kAuto}) {
    shooter->AttackMode = mode;
    const auto preview = VelmorAttackResult::PreviewActorHitChance(*shooter, *target);
    EXPECT_EQ(preview.LineOfFireBlocked, 1);
    EXPECT_FLOAT_EQ(preview.Chance, 1.0f);  // not raised to the minimum of 5
  }
  // A thrown weapon flies over: no line of fire, every corner hidden (cover 1), throwing skill 80:
  // Int(1 x 1 x 1 + 5) = 6.
  auto grenade = std::make_shared<VelmorWeapon>();
  grenade->WeaponType = VelmorWeapon::WEAPONTYPE_PROJECTILE;
  grenade->NearRange = 5.0f;
  grenade->Range = 15.0f;
  shooter->Weapon = grenade;
  shooter->ThrowingSkill = 80;
  shooter->AttackMode = kAimed;
  const auto thrown = VelmorAttackResult::PreviewActorHitChance(*shooter, *target);
  EXPECT_EQ(thrown.LineOfFireBlocked, 0);
  EXPECT_EQ(thrown.ReachingRays, 0);
  EXPECT_FLOAT_EQ(thrown.Chance, 6.0f);
}

TEST_F(HitChanceTest, RangeBandsOnOpenGround) {
  // Range factor: 1 to 5, then linear to 0.75 at 10, 0.5 at 20, 0.25 at 40, and on down beyond.
  struct RangeCase {
    float distance;
    int aimed;
  };
  const std::vector<RangeCase> cases = {
      {3.0f, 95},   // Int(100 + 5) clamped
      {10.0f, 80},  // Int(75 + 5)
      {15.0f, 67},  // factor 0.625: Int(62.5 + 5)
      {30.0f, 42},  // factor 0.375: Int(37.5 + 5)
      {50.0f, 17},  // beyond the range, factor 0.125: Int(12.5 + 5)
  };
  auto shooter = Armed("Shooter", 2, 5, 1);
  auto target = Trooper("Target", 3, 5, 2);
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.distance);
    target->XPos = shooter->XPos + c.distance;
    EXPECT_FLOAT_EQ(Chance(shooter, target), static_cast<float>(c.aimed));
  }
  // The modes at 10: snap Int(56.25 + 5) = 61, automatic Int(45 + 5) = 50.
  target->XPos = shooter->XPos + 10.0f;
  shooter->AttackMode = kSnap;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 61.0f);
  shooter->AttackMode = kAuto;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 50.0f);
}

TEST_F(HitChanceTest, StanceCountsOnlyThroughTheBodysBox) {
  // The chance reads the target's box, not its stance: a soldier ducked or prone behind the crate
  // with a standing soldier's box is as exposed as one standing (four corners, full cover 100).
  Build({kCrate});
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  for (int stance :
       {VelmorActor::STANCE_STANDING, VelmorActor::STANCE_DUCKED, VelmorActor::STANCE_PRONE}) {
    target->Stance = stance;
    EXPECT_FLOAT_EQ(Chance(shooter, target), 95.0f) << stance;
  }
  // A box lower than the crate: the line of fire to its three-quarter point meets the crate:
  // exactly 1.
  target->StaticBoxMax.y = 0.4f;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 1.0f);
}

TEST_F(HitChanceTest, UnmissableCannotMissStunnedAndSkills) {
  Build({kWall});
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto target = Trooper("Target", 12, 5, 2);
  target->Unmissable = 1;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 100.0f);  // even through the wall
  target->Unmissable = 0;
  shooter->Weapon->CannotMiss = 1;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 100.0f);
  shooter->Weapon->CannotMiss = 0;
  shooter->Weapon->Stunned = 1;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 0.0f);

  // In the open at 30 (factor 0.375): skills 0 against 0 are both floored alike, modifier 0:
  // Int(37.5) = 37; skill 0 against 30 takes 3: Int(37.5 - 3) = 34.
  ClearBlocks();
  shooter->Weapon->Stunned = 0;
  target->XPos = shooter->XPos + 30.0f;
  shooter->RifleSkill = 0;
  target->AgilitySkill = target->SpeedSkill = target->MeleeSkill = 0;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 37.0f);
  target->AgilitySkill = target->SpeedSkill = target->MeleeSkill = 30;
  EXPECT_FLOAT_EQ(Chance(shooter, target), 34.0f);
}

TEST_F(HitChanceTest, ThePreviewListsEveryEnemyWithItsParts) {
  Build({kCrate, kNearLeft});
  auto shooter = Armed("Shooter", 10, 5, 1);
  auto near = Trooper("Near", 12, 5, 2);
  auto far = Trooper("Far", 30, 5, 2);
  Trooper("Friend", 10, 8, 1);
  const auto previews = VelmorAttackResult::PreviewHitChances(shooter);
  ASSERT_EQ(previews.size(), 2u);  // name order; the friend is not a target
  EXPECT_EQ(previews[0].Target, far);
  EXPECT_EQ(previews[1].Target, near);
  EXPECT_EQ(previews[1].ReachingRays, 3);
  EXPECT_FLOAT_EQ(previews[1].CoverFactor, 75.0f);
  EXPECT_FLOAT_EQ(previews[1].RangeFactor, 1.0f);
  EXPECT_FLOAT_EQ(previews[1].ModeFactor, 1.0f);
  EXPECT_FLOAT_EQ(previews[1].SkillModifier, 0.5f);
  EXPECT_FLOAT_EQ(previews[1].Chance, 80.0f);
  // 20 away in the open: factor 0.5, Int(50 + 5).
  EXPECT_FLOAT_EQ(previews[0].Distance, 20.0f);
  EXPECT_FLOAT_EQ(previews[0].Chance, 55.0f);
}

}  // namespace
}  // namespace velmor::test
