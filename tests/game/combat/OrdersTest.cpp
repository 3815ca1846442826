// The attack, reload and use orders a click on a soldier gives the selected soldier, what the hover
// previews show first, and the queue each order leaves; the use cell, ammunition and the attacking
// distance the previews measure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorOtherActionEvents.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/objects/VelmorOrderPreview.h"
#include "game/world/objects/VelmorPickRef.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "platform/os/Clock.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace velmor::test {
namespace {

using Preview = VelmorOrderPreview;

// The first word of each queued event's description, in queue order.
std::vector<std::string> Queued() {
  std::vector<std::string> kinds;
  for (const auto& event : VelmorActorActionQueue::Events()) {
    std::istringstream words(event->DebugMe());
    std::string kind;
    words >> kind;
    kinds.push_back(kind);
  }
  return kinds;
}

class OrdersTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    shooter_ = Armed("Shooter", 10, 5, 1);
    shooter_->Weapon->AmmoClass = "Rifle";
    shooter_->Weapon->ReloadAPCost = 8;
    shooter_->Inventory = std::make_shared<VelmorInventory>();
    VelmorGame::CurrentPlayer->Controller = VelmorPlayerController::CreateLocal();
    VelmorGame::CurrentPlayer->Controller->BoundActor = shooter_;
    auto& hooks = Preview::Hooks();
    hooks.DisplayAttackActorPreview = [this](const auto&, int cost) {
      return Saw("attack " + std::to_string(cost));
    };
    hooks.DisplayInsufficientAPAttackActorPreview = [this](const auto&) {
      return Saw("insufficient AP");
    };
    hooks.DisplayOutOfRangeAttackActorPreview = [this](const auto&) { return Saw("out of range"); };
    hooks.DisplayNoLineOfSightAttackActorPreview = [this](const auto&) {
      return Saw("no line of sight");
    };
    hooks.DisplayReloadPreview = [this](const auto&) { return Saw("reload"); };
    hooks.DisplayInsufficientAPReloadPreview = [this](const auto&) {
      return Saw("insufficient AP to reload");
    };
    hooks.DisplayInsufficientAmmoReloadPreview = [this](const auto&) {
      return Saw("no ammunition");
    };
    hooks.DisplayUseActorPreview = [this](const auto&, int cost) {
      return Saw("use " + std::to_string(cost));
    };
  }
  void TearDown() override {
    VelmorActorActionQueue::Reset();
    CombatTest::TearDown();
  }

  int Saw(const std::string& what) {
    previews_.push_back(what);
    return 0;
  }
  void GiveClip() {
    auto clip = std::make_shared<VelmorAmmunition>();
    clip->Class = "Rifle";
    clip->Capacity = 30;
    shooter_->Inventory->SetEntity(0, 0, clip);
  }
  // The mouse over the soldier, then a click on it, as its weapon-target controller calls them.
  void HoverAndClick(const std::shared_ptr<VelmorActor>& target) {
    const auto custom = VelmorPickRef::For(target);
    VelmorActor::ShowActorTargetInformationCallback(0, 0, nullptr, custom);
    VelmorActor::ActorGetsAttackedCallback(0, 0, nullptr, custom);
  }

  std::shared_ptr<VelmorActor> shooter_;
  std::vector<std::string> previews_;
};

const std::vector<std::string> kAttackFacing = {"VelmorBindCameraToActorEvent",
                                                "VelmorActorEnablePersonalShieldsActionEvent",
                                                "VelmorActorAttackActorActionEvent"};

TEST_F(OrdersTest, AClickOnATargetGivesTheOrderItsCaseAllows) {
  struct Case {
    const char* name;
    int targetX;
    int actionPoints, ammo;
    bool clip, wall, shortRange;
    const char* preview;
    std::vector<std::string> queue;
  };
  const std::vector<Case> cases = {
      {"in reach", 14, 60, 30, false, false, false, "attack 10", kAttackFacing},
      // The click itself does not measure the range: the game's target mode switches it off.
      {"out of reach", 14, 60, 30, false, false, true, "out of range", kAttackFacing},
      {"not enough points", 14, 9, 30, false, false, false, "insufficient AP", {}},
      {"no ammunition", 14, 60, 0, false, false, false, "no ammunition", {}},
      {"needs reload", 14, 60, 0, true, false, false, "reload", {}},
      {"blocked line", 14, 60, 30, false, true, false, "no line of sight", kAttackFacing},
      {"behind",
       6,
       60,
       30,
       false,
       false,
       false,
       "attack 10",
       {"VelmorBindCameraToActorEvent", "VelmorActorTurnActionEvent",
        "VelmorBindCameraToActorEvent", "VelmorActorEnablePersonalShieldsActionEvent",
        "VelmorActorAttackActorActionEvent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelmorActorActionQueue::Reset();
    ClearBlocks();
    previews_.clear();
    auto target = Trooper(std::string("Target") + c.name, c.targetX, 5, 2);
    shooter_->StandardDirection = 4;
    shooter_->ActionPoints = c.actionPoints;
    shooter_->Weapon->CurrentAmmo = c.ammo;
    shooter_->Weapon->Range = c.shortRange ? 3.0f : 40.0f;
    shooter_->Inventory = std::make_shared<VelmorInventory>();
    if (c.clip) GiveClip();
    if (c.wall) Box(12.5f, 5.5f, 0.4f, 3.0f, 3.0f);
    shooter_->SetActionMode(VelmorActor::ACTIONMODE_ATTACK);

    HoverAndClick(target);
    EXPECT_EQ(previews_, std::vector<std::string>{c.preview});
    EXPECT_EQ(Queued(), c.queue);
    if (c.clip) {
      // Reloaded at once: refilled, paid, busy until the reload animation ends.
      EXPECT_EQ(shooter_->Weapon->CurrentAmmo, 30);
      EXPECT_EQ(shooter_->ActionPoints, 60 - 8);
      EXPECT_EQ(shooter_->BusyMode, VelmorActor::BUSYMODE_RELOADING);
    } else {
      // An attack pays when it plays, not when it is ordered.
      EXPECT_EQ(shooter_->ActionPoints, c.actionPoints);
      EXPECT_EQ(shooter_->Weapon->CurrentAmmo, c.ammo);
    }
    level_->ObjectList.erase(target->Name);
    if (target->PathNode) target->PathNode->Actor.reset();
  }
}

TEST_F(OrdersTest, AnEmptyWeaponOffersTheReloadOverAnySoldierTheSelectedOneIncluded) {
  shooter_->Weapon->CurrentAmmo = 0;
  GiveClip();
  VelmorActor::ShowActorTargetInformationCallback(0, 0, nullptr, VelmorPickRef::For(shooter_));
  EXPECT_EQ(previews_, std::vector<std::string>{"reload"});
  VelmorActor::ActorGetsAttackedCallback(0, 0, nullptr, VelmorPickRef::For(shooter_));
  EXPECT_EQ(shooter_->Weapon->CurrentAmmo, 30);
  EXPECT_TRUE(Queued().empty()) << "never an attack";
}

TEST_F(OrdersTest, ARangeOfExactlyTheDistanceIsInRangeAndAThrowNeedsNoFreeLine) {
  auto target = Trooper("Target", 14, 5, 2);
  shooter_->Weapon->Range = 4.0f;
  EXPECT_FLOAT_EQ(shooter_->GetAttackingDistanceToActor(*target), 4.0f);
  target->ShowTargetInformation(shooter_, 10);
  Box(12.5f, 5.5f, 0.4f, 3.0f, 3.0f);
  target->ShowTargetInformation(shooter_, 10);
  shooter_->Weapon->WeaponType = VelmorWeapon::WEAPONTYPE_PROJECTILE;
  target->ShowTargetInformation(shooter_, 10);
  EXPECT_EQ(previews_, (std::vector<std::string>{"attack 10", "no line of sight", "attack 10"}));
}

TEST_F(OrdersTest, ABurstNeedsItsFiveRounds) {
  shooter_->Weapon->AutoFireModeEnabled = 1;
  shooter_->Weapon->CurrentAmmo = 4;
  EXPECT_EQ(shooter_->GetCurrentAttackAmmoCost(), 5);
  EXPECT_EQ(shooter_->HasEnoughAmmoToAttack(), 0);
  shooter_->Weapon->CurrentAmmo = 5;
  EXPECT_EQ(shooter_->HasEnoughAmmoToAttack(), 1);
  shooter_->Weapon->UsesAmmo = 0;
  shooter_->Weapon->CurrentAmmo = 0;
  EXPECT_EQ(shooter_->HasEnoughAmmoToAttack(), 1);
  EXPECT_EQ(shooter_->GetCurrentReloadAPCost(), -1);
  // Unarmed, only a soldier able to fight hand to hand in melee mode can attack.
  shooter_->Weapon.reset();
  EXPECT_EQ(shooter_->HasEnoughAmmoToAttack(), 0);
  shooter_->AttackMode = VelmorActor::ATTACKMODE_MELEE;
  shooter_->MeleeCapable = 1;
  EXPECT_EQ(shooter_->HasEnoughAmmoToAttack(), 1);
}

TEST_F(OrdersTest, UsingAnotherSoldierOpensBothInventoriesAfterTheTurn) {
  auto mate = Trooper("Mate", 10, 6, 1);
  mate->Useable = 1;
  mate->UseAPCost = 4;
  const auto custom = VelmorPickRef::For(mate);
  VelmorActor::ShowActorUseInformationCallback(0, 0, nullptr, custom);
  EXPECT_EQ(previews_, std::vector<std::string>{"use 4"});
  VelmorActor::ActorGetsUsedCallback(0, 0, nullptr, custom);
  EXPECT_EQ(shooter_->UseTargetType, VelmorActor::USEOBJECT_ACTOR);
  EXPECT_EQ(shooter_->UseTargetActor.lock(), mate);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorActorTurnActionEvent",
                                                "VelmorActorOpenActorInventoryActionEvent"}));
  // The selected soldier cannot use itself.
  VelmorActorActionQueue::Reset();
  VelmorActor::ActorGetsUsedCallback(0, 0, nullptr, VelmorPickRef::For(shooter_));
  EXPECT_TRUE(Queued().empty());
}

// Using a soldier already faced: no turn, straight to the inventories.
TEST_F(OrdersTest, UsingASoldierAlreadyFacedOpensTheInventoriesWithoutATurn) {
  auto mate = Trooper("Mate", 10, 6, 1);
  EXPECT_EQ(shooter_->AlreadyFacingUseActor(nullptr), 0);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(shooter_->AlreadyFacingUseActor(mate), 0);
  EXPECT_EQ(Queued(), std::vector<std::string>{"VelmorActorOpenActorInventoryActionEvent"});
}

TEST_F(OrdersTest, TheUseCellLiesAheadOfTheSoldierInsideTheGrid) {
  struct Case {
    int x, z, direction;
    int cellX, cellZ;  // -1: none
  };
  const int last = grid_->MapWidth - 1;
  for (const Case c : {Case{5, 5, 1, 5, 6}, Case{5, 5, 8, 6, 4}, Case{last, 5, 8, -1, -1},
                       Case{5, 0, 2, -1, -1}, Case{0, 5, 5, -1, -1}, Case{5, 5, 0, -1, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z) + " " +
                 std::to_string(c.direction));
    MoveTo(*shooter_, c.x, c.z);
    shooter_->StandardDirection = c.direction;
    const auto cell = shooter_->GetUsePathNode();
    if (c.cellX < 0) {
      EXPECT_FALSE(cell);
    } else {
      EXPECT_EQ(cell, grid_->GetNode(c.cellX, c.cellZ));
    }
  }
}

TEST_F(OrdersTest, ALargeSoldierIsAttackedAtTheEdgeOfItsFootprint) {
  auto target = Trooper("Big", 16, 5, 2);
  EXPECT_FLOAT_EQ(shooter_->GetAttackingDistanceToActor(*target), 6.0f);
  target->AdditionalPathRadius = 2;
  // From (16.5, 5.5) toward the shooter: 2 tiles back along -x, less 0.1: the tile at x 14.
  EXPECT_EQ(target->GetDefendingPathNode(*shooter_), grid_->GetNode(14, 5));
  EXPECT_FLOAT_EQ(shooter_->GetAttackingDistanceToActor(*target), 4.0f);
}

TEST_F(OrdersTest, HoveringAUsableEntityShowsTheWalkAndTheUseTogether) {
  auto& hooks = Preview::Hooks();
  hooks.DisplayUseEntityPreview = [this](const auto&, int cost) {
    return Saw("use entity " + std::to_string(cost));
  };
  hooks.DisplayCannotReachUseEntityPreview = [this](const auto&) { return Saw("cannot reach"); };
  hooks.DisplayInsufficientAPUseEntityPreview = [this](const auto&) {
    return Saw("insufficient AP to use");
  };
  // A container two tiles ahead, used from its own tile.
  auto crate = std::make_shared<VelmorGeneralEntity>();
  crate->Name = "Crate";
  crate->Useable = 1;
  crate->HasInventory = 1;
  crate->XPos = 12.5f;
  crate->ZPos = 5.5f;
  level_->ObjectList["Crate"] = crate;
  const auto custom = VelmorPickRef::For(crate);

  // Without a computed path the cost is out of reach.
  VelmorEntity::ShowEntityUseInformationCallback(0, 0, nullptr, custom);
  shooter_->CalculatePossiblePaths(0);
  const int walk = grid_->GetMoveToNodeCost(12, 5);
  ASSERT_GT(walk, 0);
  VelmorEntity::ShowEntityUseInformationCallback(0, 0, nullptr, custom);
  // Another soldier standing on the use tile.
  auto mate = Trooper("Mate", 12, 5, 1);
  VelmorEntity::ShowEntityUseInformationCallback(0, 0, nullptr, custom);
  EXPECT_EQ(previews_,
            (std::vector<std::string>{"insufficient AP to use",
                                      "use entity " + std::to_string(5 + walk), "cannot reach"}));
  // Too expensive to walk and use: the click leaves the soldier where it is.
  shooter_->ActionPoints = 5 + walk - 1;
  VelmorEntity::EntityGetsUsedCallback(0, 0, nullptr, custom);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(OrdersTest, AClickOnAnEntityAttacksItWithoutReactions) {
  auto& hooks = Preview::Hooks();
  hooks.DisplayAttackEntityPreview = [this](const auto&, int cost) {
    return Saw("attack entity " + std::to_string(cost));
  };
  hooks.DisplayOutOfRangeAttackEntityPreview = [this](const auto&) {
    return Saw("entity out of range");
  };
  auto barrel = std::make_shared<VelmorGeneralEntity>();
  barrel->Name = "Barrel";
  barrel->Attackable = 1;
  barrel->XPos = 14.5f;
  barrel->ZPos = 5.5f;
  level_->ObjectList["Barrel"] = barrel;
  const auto custom = VelmorPickRef::For(barrel);
  VelmorEntity::ShowEntityTargetInformationCallback(0, 0, nullptr, custom);
  shooter_->Weapon->Range = 3.5f;
  VelmorEntity::ShowEntityTargetInformationCallback(0, 0, nullptr, custom);
  EXPECT_EQ(previews_, (std::vector<std::string>{"attack entity 10", "entity out of range"}));
  // An enemy who would react to an attack on a soldier does not to one on a thing.
  auto sentry = Armed("Sentry", 20, 5, 2, VelmorActor::ATTACKMODE_SNAPSHOT);
  sentry->PassiveAttackActionPoints = 20;
  sentry->ReactionsSkill = 100;
  VelmorEntity::EntityGetsAttackedCallback(0, 0, nullptr, custom);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"VelmorBindCameraToPathNodeEvent",
                                                "VelmorActorEnablePersonalShieldsActionEvent",
                                                "VelmorActorAttackEntityActionEvent"}));
}

TEST_F(OrdersTest, OnlyAUseableSoldierKeepsAUseCaption) {
  auto mate = Trooper("Mate", 10, 6, 1);
  mate->Useable = 1;
  mate->CreateUseIndicator("Use");
  mate->CreateTargetIndicator("73%");
  ASSERT_TRUE(mate->UseTextOverlay && mate->TargetTextOverlay);
  mate->ShowUseInformation(shooter_, 4);
  EXPECT_EQ(mate->UseTextOverlay->GetCaption(), "Use\n4AP");
  // Made again on a soldier that can no longer be used: the old caption goes, no new one comes.
  mate->Useable = 0;
  mate->CreateUseIndicator("Use");
  EXPECT_FALSE(mate->UseTextOverlay);
  mate->DestroyTargetIndicator();
  EXPECT_FALSE(mate->TargetTextOverlay);
}

// The share of hits a player's aimed shots get, counted through the path his shot takes: the
// click's order, the queue's attack event played out step by step, the weapon's shot and its roll.
// At a fixed chance of about 35% and of about 71%, a thousand shots each must hit as often as the
// chance says, within three standard deviations.
TEST_F(OrdersTest, AThousandOrderedShotsHitAsOftenAsTheirChanceSays) {
  // The running game's wiring of the attack event to the soldiers' attack rules.
  const auto wire = [] {
    VelmorActorActionQueue::Hooks().UpdateAttackInProgress =
        [](const std::shared_ptr<VelmorActor>& attacker, float progress,
           const std::shared_ptr<VelmorActor>& target, int* shots) {
          return attacker ? attacker->UpdateAttackInProgress(progress, target, shots) : 0;
        };
  };
  // Without a rifle skill the skills take 3 from the range's share.
  shooter_->RifleSkill = 0;
  shooter_->Weapon->HasBulletTrail = 0;
  shooter_->Weapon->MinimumDamage = shooter_->Weapon->MaximumDamage = 1;
  for (const int wanted : {35, 71}) {
    SCOPED_TRACE(wanted);
    // The target on the tile of the row whose chance is nearest the one wanted.
    std::shared_ptr<VelmorActor> target;
    int chance = -1;
    for (int x = 11; x < 40; ++x) {
      auto candidate =
          Trooper("Target" + std::to_string(wanted) + "_" + std::to_string(x), x, 5, 2);
      const int c = static_cast<int>(Chance(shooter_, candidate));
      if (!target || std::abs(c - wanted) < std::abs(chance - wanted)) {
        if (target) {
          level_->ObjectList.erase(target->Name);
          target->PathNode->Actor.reset();
        }
        target = candidate, chance = c;
      } else {
        level_->ObjectList.erase(candidate->Name);
        candidate->PathNode->Actor.reset();
      }
    }
    ASSERT_NEAR(chance, wanted, 2);
    constexpr int kShots = 1000;
    int hits = 0, fired = 0;
    for (int shot = 0; shot < kShots; ++shot) {
      VelmorActorActionQueue::Reset();
      wire();
      shooter_->ActionPoints = 60;
      shooter_->Weapon->CurrentAmmo = 30;
      target->HitPoints = target->MaximumHitPoints = 1000000;
      shooter_->SetActionMode(VelmorActor::ACTIONMODE_ATTACK);
      const int before = target->HitPoints;
      HoverAndClick(target);
      for (int step = 0; step < 600 && (VelmorActorActionQueue::IsProcessing() == 1 ||
                                        !VelmorActorActionQueue::Events().empty());
           ++step) {
        platform::os::Clock::Advance(1.0 / 30.0);
        // The box soldier has no model, whose attack animation gives the shot its trigger once
        // the attack has begun.
        if (std::dynamic_pointer_cast<VelmorActorAttackActorActionEvent>(
                VelmorActorActionQueue::CurrentActionEvent()) &&
            shooter_->AttacksTriggered == 0 && target->HitPoints == before) {
          shooter_->AttacksTriggered = 1;
        }
        VelmorActorActionQueue::UpdateForActors({shooter_, target}, 1.0f / 30.0f);
      }
      fired += shooter_->ActionPoints == 60 - shooter_->Weapon->AimedAPCost ? 1 : 0;
      hits += target->HitPoints < before ? 1 : 0;
    }
    EXPECT_EQ(fired, kShots) << "every order fired its shot";
    const double p = chance / 100.0;
    const double sigma = std::sqrt(kShots * p * (1.0 - p));
    EXPECT_NEAR(hits, kShots * p, 3.0 * sigma) << hits << " hits at " << chance << "%";
    level_->ObjectList.erase(target->Name);
    target->PathNode->Actor.reset();
  }
}

}  // namespace
}  // namespace velmor::test
