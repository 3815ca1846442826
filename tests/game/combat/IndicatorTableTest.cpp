// The captions attack and use mode give the level's soldiers, entered as the game enters them
// (VelmorGame's mode switches for the selected soldier): what a click would do against each
// target, by ammunition, points, range, line of sight and whether the target is seen; who gets
// none; and leaving the mode takes them away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

// Stands in for a null overlay, so a missing caption compares as plain text and stays distinct
// from a caption that exists but is empty.
constexpr const char* kNone = "<none>";

// Holds one armed soldier, bound as the local player's selected actor. The tests switch
// VelmorGame's static action mode and then read the overlays that the switch left on the other
// soldiers.
class IndicatorTableTest : public CombatTest {
 protected:
  // The base set-up runs first, because the lines after it place a soldier and dereference
  // VelmorGame::CurrentPlayer without a check.
  void SetUp() override {
    CombatTest::SetUp();
    shooter_ = Armed("Shooter", 10, 5, 1);
    // The same class as the clip handed out later. The reload cost of 8 appears in the reload
    // caption, and the case with 5 points falls short of it.
    shooter_->Weapon->AmmoClass = "Rifle";
    shooter_->Weapon->ReloadAPCost = 8;
    shooter_->Inventory = std::make_shared<VelmorInventory>();
    VelmorGame::CurrentPlayer->Controller = VelmorPlayerController::CreateLocal();
    VelmorGame::CurrentPlayer->Controller->BoundActor = shooter_;
  }
  // Action mode and queue are static and outlive the fixture, so both are put back before the base
  // class tears the scene down; otherwise the next test would start in this one's mode.
  void TearDown() override {
    VelmorGame::SetNoActionMode(1, 1);
    VelmorActorActionQueue::Reset();
    CombatTest::TearDown();
  }
  static std::string TargetCaption(const VelmorActor& actor) {
    return actor.TargetTextOverlay ? actor.TargetTextOverlay->GetCaption() : kNone;
  }
  static std::string UseCaption(const VelmorActor& actor) {
    return actor.UseTextOverlay ? actor.UseTextOverlay->GetCaption() : kNone;
  }
  // The level's list and the tile each refer to the soldier separately. Clearing only the list
  // would leave the tile occupied for the next soldier placed there.
  void Remove(const std::shared_ptr<VelmorActor>& actor) {
    level_->ObjectList.erase(actor->Name);
    if (actor->PathNode) actor->PathNode->Actor.reset();
  }

  std::shared_ptr<VelmorActor> shooter_;
};

TEST_F(IndicatorTableTest, AttackModeCaptionsEachTargetWithWhatAClickWouldDo) {
  struct Case {
    const char* name;
    int actionPoints = 60, ammo = 30;
    bool clip = false, wall = false, shortRange = false, thrown = false, unseen = false;
    std::string caption;  // "%" alone: the hit chance's percent text
  };
  // The last case combines two shortages, 9 points and no rounds or clip, and expects the
  // ammunition caption: that lack is reported ahead of the points.
  const std::vector<Case> cases = {
      {"in reach", 60, 30, false, false, false, false, false, "%"},
      {"beyond the weapon's range", 60, 30, false, false, true, false, false, "Out of Range"},
      {"too few points for the shot", 9, 30, false, false, false, false, false, "Insufficient\nAP"},
      {"an empty weapon and no clip", 60, 0, false, false, false, false, false,
       "Insufficient\nAmmunition"},
      {"an empty weapon and a clip", 60, 0, true, false, false, false, false, "Reload\n8 AP"},
      {"a clip but too few points to reload", 5, 0, true, false, false, false, false,
       "Insufficient\nAP"},
      {"a wall in the way", 60, 30, false, true, false, false, false, "No Line\nOf Sight"},
      {"a wall in the way of a known, unseen enemy", 60, 30, false, true, false, false, true,
       "No Line\nOfSight"},
      {"a wall in the way of a throw", 60, 30, false, true, false, true, false, "%"},
      {"too few points against an unseen enemy with no ammunition at all", 9, 0, false, false,
       false, false, true, "Insufficient\nAmmunition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBlocks();
    // The case name keeps each target's name unique, and the name is its key in ObjectList.
    auto target = Trooper(std::string("Target") + c.name, 14, 5, 2);
    target->Attackable = 1;
    // Just one of the two flags is set in each case: either the enemy is in view, or it is known
    // without being seen.
    target->Visible = c.unseen ? 0 : 1;
    target->UnseenVisible = c.unseen ? 1 : 0;
    // The aimed shot costs 10, so the cases with 9 points are a single point short.
    shooter_->ActionPoints = c.actionPoints;
    shooter_->Weapon->CurrentAmmo = c.ammo;
    // Shooter and target stand four tiles apart, x 10 to 14: a range of 3 falls short, 40 reaches
    // easily.
    shooter_->Weapon->Range = c.shortRange ? 3.0f : 40.0f;
    shooter_->Weapon->WeaponType =
        c.thrown ? VelmorWeapon::WEAPONTYPE_PROJECTILE : VelmorWeapon::WEAPONTYPE_FIREARM;
    // A fresh inventory drops the clip an earlier case may have added.
    shooter_->Inventory = std::make_shared<VelmorInventory>();
    if (c.clip) {
      auto clip = std::make_shared<VelmorAmmunition>();
      clip->Class = "Rifle";
      clip->Capacity = 30;
      shooter_->Inventory->SetEntity(0, 0, clip);
    }
    // Spans x 12.3 to 12.7 and z 4 to 7, 3 high, across the line from (10.5, 5.5) to (14.5, 5.5).
    if (c.wall) Box(12.5f, 5.5f, 0.4f, 3.0f, 3.0f);
    // Worked out after the wall and weapon are in place, so it is the chance for this very scene;
    // the cast drops any fraction.
    const std::string percent = std::to_string(static_cast<int>(Chance(shooter_, target))) + "%";

    VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AIMED, 0, 0);
    ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_ATTACK);
    EXPECT_EQ(TargetCaption(*target), c.caption == "%" ? percent : c.caption);
    // The caption waits for the mouse.
    if (target->TargetTextOverlay) {
      EXPECT_EQ(target->TargetTextOverlay->Hidden, 1);
    }

    // Leaving the mode takes it away.
    VelmorGame::SetMoveActionMode(0, 0);
    EXPECT_EQ(TargetCaption(*target), kNone);
    Remove(target);
  }
}

TEST_F(IndicatorTableTest, OnlyShownAttackableEnemiesGetACaption) {
  auto enemy = Trooper("Enemy", 14, 5, 2);
  auto mate = Trooper("Mate", 10, 7, 1);
  auto neutral = Trooper("Neutral", 12, 7, 0);
  auto hidden = Trooper("Hidden", 14, 7, 2);
  auto sturdy = Trooper("Sturdy", 12, 3, 2);
  // Everyone starts attackable and visible, so each soldier without a caption differs from the
  // enemy in one respect: side 1, side 0, not visible or not attackable.
  for (const auto& a : {enemy, mate, neutral, hidden, sturdy}) {
    a->Attackable = 1;
    a->Visible = 1;
  }
  hidden->Visible = 0;
  sturdy->Attackable = 0;
  VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AIMED, 0, 0);
  // Without this check the test would also pass if the mode gave no captions at all.
  EXPECT_NE(TargetCaption(*enemy), kNone);
  for (const auto& a : {mate, neutral, hidden, sturdy}) {
    EXPECT_EQ(TargetCaption(*a), kNone) << a->Name;
  }
}

TEST_F(IndicatorTableTest, UseModeCaptionsAUseableSoldierByItsUseTile) {
  // The mate faces 4: its use tile is (11, 7), the tile ahead of it.
  auto mate = Trooper("Mate", 10, 7, 1);
  mate->Useable = 1;
  // One more than the 3 points of the second case, which therefore cannot pay for the use.
  mate->UseAPCost = 4;
  mate->Visible = 1;
  mate->DisplayName = "Corporal Ash";
  struct Case {
    const char* name;
    int actionPoints;
    bool blocked;
    std::string caption;
  };
  for (const Case& c : {Case{"free tile", 60, false, "UseCorporal Ash"},
                        Case{"too few points", 3, false, "Insufficient\nAP"},
                        Case{"someone on the tile", 60, true, "Cannot\nReach"}}) {
    SCOPED_TRACE(c.name);
    shooter_->ActionPoints = c.actionPoints;
    std::shared_ptr<VelmorActor> blocker;
    // Stands on the mate's use tile, (11, 7).
    if (c.blocked) blocker = Trooper("Blocker", 11, 7, 1);
    // Shows that the tile exists, so the blocked case's caption comes from its occupant and not
    // from a missing tile.
    ASSERT_TRUE(mate->GetUsePathNode());
    VelmorGame::SetUseActionMode(0, 0);
    ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_USE);
    EXPECT_EQ(UseCaption(*mate), c.caption);
    VelmorGame::SetMoveActionMode(0, 0);
    EXPECT_EQ(UseCaption(*mate), kNone);
    if (blocker) Remove(blocker);
  }
}

}  // namespace
}  // namespace velmor::test
