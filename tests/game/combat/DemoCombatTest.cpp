// Attacks in the demo level, loaded and instantiated as the game loads it, in the running
// (headless) 3D engine with its physics world: a missed shot that deviates onto a crate and
// knocks it away, a personal shield that takes the shots until it fails, and a barrel's blast
// whose damage falls with distance and stops at the wall.

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "foundation/core/Random.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorPickRef.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "game/world/particles/VelmorMuzzleFlash.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "tests/game/combat/CombatTestSupport.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/Logs.h"
#include "tests/support/Soldiers.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

constexpr float kStep = 1.0f / 30.0f;

class DemoCombatTest : public DemoDataGraphicsTest {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    velmor::Random::Seed(45);
  }
  void TearDown() override {
    VelmorBulletTrail::Reset();
    VelmorGame::CurrentLevel.reset();
    if (level_) level_->Destroy();
    level_.reset();
    DemoDataGraphicsTest::TearDown();
  }

  // The demo level, current; `beforePlacing` runs between reading and instantiating it.
  VelmorLevel& Demo(const std::function<void(VelmorLevel&)>& beforePlacing = {}) {
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    EXPECT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
    if (beforePlacing) beforePlacing(*level_);
    level_->PreloadResources(0);
    level_->Instantiate(0);
    return *level_;
  }

  // A plain soldier of the level (no model), a box of 0.6 by `height` by 0.6.
  std::shared_ptr<VelmorActor> Dummy(const std::string& name, float x, float z, int team,
                                     float height = 1.8f) {
    auto a = AddSoldier(*level_, name, team, x, z, height);
    a->HitPoints = a->MaximumHitPoints = 200;
    a->StandardDirection = 4;
    return a;
  }

  // Game steps of the physics world, the entities and the bullet trails.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      engine_->UpdatePhysics(kStep);
      VelmorEntity::UpdateAll(kStep);
      VelmorPersonalShield::UpdateAll(kStep);
      VelmorBulletTrail::UpdateAll();
      VelmorBulletTrail::RenderAll();
    }
  }

  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(DemoCombatTest, AMissDeviatesOntoACrateAndKnocksItAway) {
  VelmorLevel& level = Demo();
  // The gunner's line of fire runs along z = 3 at 0.6 high; a miss passes the target 0.43 to one
  // side or the other, where a crate stands behind it on each side.
  auto gunner = Dummy("Gunner", 1.5f, 3.0f, 1, 0.8f);
  auto target = Dummy("Target", 4.5f, 3.0f, 2, 0.8f);
  gunner->Weapon = MakeRifle("GunnerRifle");
  gunner->AttackMode = VelmorActor::ATTACKMODE_AIMED;
  gunner->Weapon->HasBulletTrail = 1;
  gunner->Weapon->Stunned = 1;  // a chance of 0: every shot misses
  auto left = level.GetEntity("Crate");
  auto right = level.GetEntity("Crate1");
  ASSERT_TRUE(left && right);
  for (const auto& [crate, z] : {std::pair{left, 3.75f}, std::pair{right, 2.25f}}) {
    crate->SetPosition(6.0f, 0.0f, z);
    crate->SetPhysicsControlAutoBoundingBox(crate->XPos, crate->YPos, crate->ZPos, 1, 0);
    ASSERT_TRUE(crate->PhysicsControlMechanism->RigidBody);
  }
  Step(30);  // settled on the floor
  const float leftX = left->XPos, rightX = right->XPos;

  gunner->Weapon->Attack(gunner, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr,
                         nullptr, 0);
  ASSERT_EQ(VelmorBulletTrail::All().size(), 1u);
  const auto record = VelmorBulletTrail::All().front()->AttackResult;
  ASSERT_TRUE(record);
  // The crate became the receiver: struck where the ray met its face, facing the gunner.
  EXPECT_EQ(record->Hits, 1);
  EXPECT_EQ(record->TargetType, VelmorActor::ATTACKOBJECT_ENTITY);
  auto struck = std::dynamic_pointer_cast<VelmorEntity>(record->Target);
  ASSERT_TRUE(struck == left || struck == right);
  ASSERT_TRUE(record->ImpactPoint && record->ImpactNormal);
  EXPECT_NEAR(record->ImpactPoint->x, 5.6f, 0.05f);
  EXPECT_NEAR(record->ImpactNormal->x, -1.0f, 0.01f);

  Step(40);  // the trail arrives, the crate is pushed away from the gunner
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0);
  const auto other = struck == left ? right : left;
  EXPECT_GT(struck->XPos, (struck == left ? leftX : rightX) + 0.02f);
  EXPECT_NEAR(other->XPos, other == left ? leftX : rightX, 1e-3f);
  EXPECT_EQ(target->HitPoints, 200);
}

TEST_F(DemoCombatTest, AMissIntoTheWallRaisesTheWallsDustWhereTheShotStrikes) {
  // As the game starts: the particle-system library the wall's dust comes from.
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
  VelmorLevel& level = Demo();
  auto wall = level.GetArea("Wall");
  ASSERT_TRUE(wall && wall->OnHitParticleSystem);
  const auto dust = wall->OnHitParticleSystem;
  // Made ready in the level under the wall's name, and left out of its file.
  EXPECT_EQ(level.ObjectList.count("WallOnHitParticleSystem"), 1u);
  EXPECT_EQ(dust->DoNotSaveWithLevel, 1);
  // The target stands behind the wall's solid tile (x from 8 to 9, z about 4.5): a miss passes
  // him by less than the tile's half, whichever way it deviates, and strikes the wall.
  auto gunner = Dummy("Gunner", 8.5f, 1.5f, 1, 0.8f);
  auto target = Dummy("Target", 8.5f, 6.5f, 2, 0.8f);
  gunner->Weapon = MakeRifle("GunnerRifle");
  gunner->AttackMode = VelmorActor::ATTACKMODE_AIMED;
  gunner->Weapon->HasBulletTrail = 1;
  gunner->Weapon->Stunned = 1;  // a chance of 0: the shot misses
  TempDir logs;
  TDebugger::Shutdown();
  OpenLogIn(logs.Dir());
  gunner->Weapon->Attack(gunner, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr,
                         nullptr, 0);
  ASSERT_EQ(VelmorBulletTrail::All().size(), 1u);
  const auto record = VelmorBulletTrail::All().front()->AttackResult;
  ASSERT_TRUE(record && record->ImpactPoint);
  EXPECT_EQ(record->Target, wall);
  // The wall receives the shot, and the log still says whom it missed.
  EXPECT_NE(ReadLog(logs.Dir()).find("Attack: Gunner missed Target"), std::string::npos);
  const cTV_3DVECTOR at = *record->ImpactPoint;
  EXPECT_NEAR(at.z, 4.4f, 0.05f);
  EXPECT_GT(at.x, 8.0f);
  EXPECT_LT(at.x, 9.0f);

  Step(40);  // the trail arrives
  EXPECT_EQ(VelmorBulletTrail::AnyExist(), 0);
  EXPECT_EQ(dust->IsPaused(), 0);
  EXPECT_NEAR(dust->XPos, at.x, 1e-4f);
  EXPECT_NEAR(dust->YPos, at.y, 1e-4f);
  EXPECT_NEAR(dust->ZPos, at.z, 1e-4f);
  EXPECT_EQ(target->HitPoints, 200);
}

TEST_F(DemoCombatTest, APersonalShieldTakesTheShotsUntilItFails) {
  std::shared_ptr<VelmorArmor> vest;
  VelmorLevel& level = Demo([&vest](VelmorLevel& l) {
    // The raider wears a shielded vest from the start.
    vest = std::make_shared<VelmorArmor>();
    vest->setName("Vest");
    vest->HasPersonalShield = 1;
    vest->PersonalShieldSize = 0.9f;
    vest->PersonalShield = VelmorPersonalShield::Create(0.9f);
    vest->PersonalShieldEnergyCapacity = 30;
    vest->PersonalShieldEnergyReserves = 30;
    vest->PersonalShieldEnergyCostPerTurn = 10;
    vest->PersonalShieldDamageCapacityTotal = 20;
    vest->PersonalShieldDamageCapacityRemaining = 20;
    vest->Instantiate(1);
    l.GetActor("Raider")->Armor = vest;
  });
  auto soldier = level.GetActor("Soldier");
  auto raider = level.GetActor("Raider");
  ASSERT_TRUE(soldier && raider && soldier->Weapon && vest->PersonalShield->Body);
  VelmorWeapon& rifle = *soldier->Weapon;
  rifle.CurrentAmmo = 30;
  rifle.HasBulletTrail = 1;
  soldier->AttackMode = VelmorActor::ATTACKMODE_AIMED;
  raider->Unmissable = 1;  // every shot hits whatever stands first in its way
  raider->HitPoints = raider->MaximumHitPoints = 200;
  vest->EnablePersonalShield(raider);
  Step(40);  // the shield has opened

  rifle.Attack(soldier, VelmorActor::ATTACKOBJECT_ACTOR, raider, nullptr, 0, nullptr, nullptr, 0);
  const auto record = VelmorBulletTrail::All().front()->AttackResult;
  EXPECT_EQ(record->HitShield, 1);
  EXPECT_EQ(record->ShieldActor, raider);
  EXPECT_EQ(record->DamageDone, 0);
  EXPECT_EQ(rifle.CurrentAmmo, 29);
  int steps = 0;
  while (VelmorBulletTrail::AnyExist() == 1 && steps++ < 200) {
    Step();
    if (vest->PersonalShield->BeingHit == 1) break;
  }
  // The shield flares, a ricochet flies off (the rounds of one more shot) and the raider is whole.
  EXPECT_EQ(vest->PersonalShield->BeingHit, 1);
  EXPECT_EQ(rifle.CurrentAmmo, 28);
  EXPECT_EQ(VelmorBulletTrail::All().size(), 2u);
  EXPECT_FALSE(VelmorBulletTrail::All().back()->AttackResult) << "the ricochet applies nothing";
  while (VelmorBulletTrail::AnyExist() == 1 && steps++ < 400) Step();
  EXPECT_EQ(raider->HitPoints, 200);

  // Its energy spent over the turns, the shield breaks down and the next shot goes through.
  for (int turn = 0; turn < 4; ++turn) vest->RunDownPersonalShield(raider);
  EXPECT_EQ(vest->PersonalShieldDisabled, 1);
  EXPECT_FALSE(vest->PersonalShield->Body);
  rifle.Attack(soldier, VelmorActor::ATTACKOBJECT_ACTOR, raider, nullptr, 0, nullptr, nullptr, 0);
  const auto second = VelmorBulletTrail::All().back()->AttackResult;
  EXPECT_EQ(second->HitShield, 0);
  EXPECT_GT(second->DamageDone, 0);
  while (VelmorBulletTrail::AnyExist() == 1 && steps++ < 800) Step();
  EXPECT_EQ(raider->HitPoints, 200 - second->DamageDone);
}

TEST_F(DemoCombatTest, ABlastFallsWithDistanceAndStopsAtTheWall) {
  VelmorLevel& level = Demo();
  auto barrel = level.GetEntity("Barrel");
  ASSERT_TRUE(barrel);
  // Against the wall's solid tile (x 8..9 at z 4.5), a gentler charge than the demo's.
  barrel->SetPosition(8.5f, 0.0f, 5.5f);
  barrel->ExplosionStrength = 0.5f;  // damage 25..50 at the centre
  barrel->ExplosionRadius = 3.0f;
  struct Standing {
    const char* name;
    float z;
    int least, most;  // hit points lost
  };
  // Damage Rnd(25, 50) x (1 - d / 3), d the ground distance less 0.5 beyond 0.5.
  const Standing standing[] = {
      {"Near", 6.0f, 20, 41},   // d 0.5: x 0.833
      {"Mid", 7.5f, 12, 25},    // d 1.5: x 0.5
      {"Far", 8.4f, 5, 10},     // d 2.4: x 0.2
      {"Outside", 9.0f, 0, 0},  // beyond the radius
      {"Behind", 3.5f, 0, 0},   // 2 away, behind the wall
  };
  for (const Standing& s : standing) Dummy(s.name, 8.5f, s.z, 2);
  barrel->Explode();
  Step(10);
  EXPECT_EQ(level.GetEntity("Barrel"), nullptr);
  for (const Standing& s : standing) {
    SCOPED_TRACE(s.name);
    const int lost = 200 - level.GetActor(s.name)->HitPoints;
    EXPECT_GE(lost, s.least);
    EXPECT_LE(lost, s.most);
  }
}

TEST_F(DemoCombatTest, AThrownGrenadeFliesToItsTargetAndExplodes) {
  VelmorLevel& level = Demo();
  auto soldier = level.GetActor("Soldier");
  auto grenade = std::dynamic_pointer_cast<VelmorWeapon>(level.GetEntity("Grenade"));
  ASSERT_TRUE(soldier && grenade);
  grenade->ExplosionStrength = 0.5f;  // damage 25..50 at the centre
  // Four tiles up the floor, clear of the crates and the barrel.
  auto target = Dummy("Target", 0.5f, 5.0f, 2);
  soldier->Weapon = grenade;
  soldier->AttackMode = VelmorActor::ATTACKMODE_AIMED;
  target->Unmissable = 1;
  const int soldierHitPoints = soldier->HitPoints;
  int done = 0;
  grenade->Attack(soldier, VelmorActor::ATTACKOBJECT_ACTOR, target, nullptr, 0, nullptr, &done, 0);
  EXPECT_EQ(soldier->Weapon, nullptr) << "it has left his hand";
  EXPECT_EQ(grenade->ExplodeWhenFrozen, 1);
  ASSERT_TRUE(grenade->ProjectileAttackResult);
  EXPECT_EQ(grenade->ProjectileAttackResult->Hits, 1);
  // In flight it holds the turn; frozen after its two seconds, it goes off when asked to end it.
  Step();
  EXPECT_EQ(level.IsHappyToEndTurn(0), 0);
  int steps = 0;
  while (level.GetEntity("Grenade") && steps++ < 400) {
    Step();
    // What the turn-end wait asks each object.
    grenade->IsHappyToEndTurn(0);
  }
  EXPECT_EQ(level.GetEntity("Grenade"), nullptr) << "exploded";
  EXPECT_GE(steps, 59) << "not before its two seconds of flight";
  EXPECT_EQ(done, 1);
  // The impulse carries it over the target in its two seconds of flight.
  EXPECT_NEAR(grenade->XPos, 0.5f, 0.3f);
  EXPECT_NEAR(grenade->ZPos, 5.0f, 0.3f);
  EXPECT_EQ(soldier->HitPoints, soldierHitPoints) << "out of reach";
}

// The demo soldier starts with a grenade in his pack (its file marks it as one that goes off when
// it comes to rest) and his other kit stowed: none of it falls, ticks, holds up the turn, or goes
// off when the turn's end is forced.
TEST_F(DemoCombatTest, ACarriedGrenadeAndStowedKitLetTheTurnEndAndStayPut) {
  VelmorLevel& level = Demo();
  auto soldier = level.GetActor("Soldier");
  auto grenade = std::dynamic_pointer_cast<VelmorWeapon>(level.GetEntity("Grenade"));
  ASSERT_TRUE(soldier && grenade);
  ASSERT_EQ(grenade->Location, VelmorWeapon::LOCATION_INVENTORYSLOT);
  ASSERT_EQ(grenade->ExplodeWhenFrozen, 1);
  Step(90);  // three seconds: longer than a thrown grenade's flight
  // What the turn-end wait asks each of the soldier's things (the soldiers themselves wait for
  // their idling, which this step leaves out).
  for (const char* name : {"Grenade", "Knife", "Medkit", "RifleClip", "BodyArmour"}) {
    EXPECT_EQ(level.GetEntity(name)->IsHappyToEndTurn(0), 1) << name;
  }
  level.ForceTurnEnd();
  Step(30);
  EXPECT_EQ(level.GetEntity("Grenade"), grenade) << "still there, not exploded";
  EXPECT_EQ(grenade->ExplodeWhenFrozen, 1);
  EXPECT_EQ(grenade->Exploding, 0);
  ASSERT_TRUE(soldier->Inventory);
  EXPECT_EQ(soldier->Inventory->GetEntity(grenade->LocationXIndex, grenade->LocationYIndex),
            grenade);
  EXPECT_EQ(soldier->HitPoints, soldier->MaximumHitPoints);
  // Stowed items' bodies are held where they were put away, not dropping under the floor.
  for (const char* name : {"Grenade", "Knife", "Medkit", "RifleClip", "BodyArmour"}) {
    auto item = level.GetEntity(name);
    ASSERT_TRUE(item && item->PhysicsControlMechanism && item->PhysicsControlMechanism->RigidBody)
        << name;
    EXPECT_GT(item->PhysicsControlMechanism->RigidBody->GetPosition().y, -0.5f) << name;
  }
}

TEST_F(DemoCombatTest, AShotAtACrateStrikesItsBodyWithoutChangingItsHitPoints) {
  VelmorLevel& level = Demo();
  auto gunner = Dummy("Gunner", 1.5f, 3.0f, 1, 0.8f);
  gunner->Weapon = MakeRifle("GunnerRifle");
  gunner->Weapon->HasBulletTrail = 1;
  gunner->AttackMode = VelmorActor::ATTACKMODE_AIMED;
  auto crate = level.GetEntity("Crate");
  ASSERT_TRUE(crate);
  crate->SetPosition(5.0f, 0.0f, 3.0f);
  crate->SetPhysicsControlAutoBoundingBox(crate->XPos, crate->YPos, crate->ZPos, 1, 0);
  Step(30);
  const int hitPoints = crate->HitPoints;
  const float x = crate->XPos;
  // The ray to the crate's centre meets its own body: the line of fire is free. A stunned weapon
  // misses soldiers only.
  gunner->Weapon->Stunned = 1;
  EXPECT_GT(VelmorAttackResult::CalculateEntityHitChance(*gunner, *crate), 1.0f);
  gunner->Weapon->Stunned = 0;
  crate->UnMissable = 1;
  EXPECT_FLOAT_EQ(VelmorAttackResult::CalculateEntityHitChance(*gunner, *crate), 100.0f);

  gunner->Weapon->Attack(gunner, VelmorActor::ATTACKOBJECT_ENTITY, nullptr, crate, 0, nullptr,
                         nullptr, 0);
  const auto record = VelmorBulletTrail::All().front()->AttackResult;
  EXPECT_EQ(record->Hits, 1);
  EXPECT_EQ(record->DamageDone, 40);
  // Struck where the shot met the near face of its box.
  ASSERT_TRUE(record->ImpactPoint);
  EXPECT_NEAR(record->ImpactPoint->x, 4.6f, 0.05f);
  Step(40);
  EXPECT_GT(crate->XPos, x + 0.02f);
  EXPECT_EQ(crate->HitPoints, hitPoints);
}

TEST_F(DemoCombatTest, AUseOrderWalksToTheCrateAndUsesIt) {
  // The walking costs come from the game's definition.
  VelmorGame::LoadGameXML();
  VelmorLevel& level = Demo();
  auto soldier = level.GetActor("Soldier");
  auto crate = level.GetEntity("Crate");
  ASSERT_TRUE(soldier && soldier->PathNode && crate && level.PathSystem && level.VM);
  // The demo's crates are cover, with nothing to use: this one is made usable, with a use event
  // that counts its uses.
  crate->MakeUseable();
  level.VM->RunLuaScriptFromString(
      "CrateUses = 0 function Test_Crate_OnUse() CrateUses = CrateUses + 1 end");
  crate->OnUseEventName = "Test_Crate_OnUse";
  // Used from the tile to the left of the crate.
  const auto node = crate->GetUseNode(0);
  ASSERT_TRUE(node);
  EXPECT_NEAR(node->X, crate->XPos - 1.0f, 0.01f);
  EXPECT_NEAR(node->Z, crate->ZPos, 0.01f);
  auto player = std::make_shared<VelmorPlayer>();
  player->Team = 1;
  player->Controller = VelmorPlayerController::CreateLocal();
  player->Controller->BoundActor = soldier;
  VelmorGame::CurrentPlayer = player;
  soldier->CalculatePossiblePaths(0);
  const int points = soldier->ActionPoints;
  const int walk = VelmorPathSystem::GetMoveCost(*node);
  ASSERT_GT(walk, 0);

  // The click of the crate's use control.
  VelmorEntity::EntityGetsUsedCallback(0, 0, nullptr, VelmorPickRef::For(crate));
  ASSERT_GT(VelmorActorActionQueue::Count(), 1);
  EXPECT_EQ(VelmorActorActionQueue::Events().back()->DebugMe(), "VelmorActorUseEntityActionEvent");
  EXPECT_EQ(soldier->ActionPoints, points - walk) << "the walk is paid when ordered";
  int steps = 0;
  while (VelmorActorActionQueue::IsProcessing() == 1 && steps++ < 900) {
    VelmorActor::UpdateAll(nullptr, kStep);
  }
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  EXPECT_EQ(soldier->PathNode, node);
  EXPECT_EQ(soldier->ActionPoints, points - walk - crate->GetUseAPCost());
  lua_State* L = level.VM->LuaVM;
  lua_getglobal(L, "CrateUses");
  EXPECT_EQ(lua_tointeger(L, -1), 1) << "the crate's use event ran";
  lua_pop(L, 1);
  VelmorGame::CurrentPlayer.reset();
}

TEST_F(DemoCombatTest, AClickOnAClipOnTheGroundWalksTheSoldierThereToPickItUp) {
  VelmorGame::LoadGameXML();
  VelmorLevel& level = Demo();
  auto soldier = level.GetActor("Soldier");
  auto clip = std::dynamic_pointer_cast<VelmorInventoryEntity>(level.GetEntity("RifleClip"));
  ASSERT_TRUE(soldier && soldier->PathNode && clip && level.PathSystem);
  // Out of his pack and onto the floor two tiles along.
  const auto tile = level.PathSystem->GetNode(soldier->PathNode->MapX + 2, soldier->PathNode->MapZ);
  ASSERT_TRUE(tile);
  clip->RemoveFromCurrentLocation();
  clip->SetPosition(tile->X, tile->Y[0], tile->Z);
  clip->PlaceIntoMap();
  ASSERT_EQ(clip->Location, VelmorInventoryEntity::LOCATION_GROUNDSLOT);
  auto player = std::make_shared<VelmorPlayer>();
  player->Team = 1;
  player->Controller = VelmorPlayerController::CreateLocal();
  player->Controller->BoundActor = soldier;
  VelmorGame::CurrentPlayer = player;
  soldier->CalculatePossiblePaths(0);
  const int points = soldier->ActionPoints;
  const int walk = VelmorPathSystem::GetMoveCost(*tile);
  ASSERT_GT(walk, 0);
  EXPECT_EQ(clip->GetPickupCost(), walk + 5);

  VelmorInventoryEntity::InventoryEntityGetsUsedCallback(0, 0, nullptr, VelmorPickRef::For(clip));
  ASSERT_GT(VelmorActorActionQueue::Count(), 1);
  EXPECT_EQ(VelmorActorActionQueue::Events().back()->DebugMe(),
            "VelmorActorOpenInventoryActionEvent");
  EXPECT_EQ(soldier->ActionPoints, points - walk) << "the walk is paid when ordered";

  // Too few points: the order is refused with the message, and nothing more is queued.
  const int queued = VelmorActorActionQueue::Count();
  soldier->ActionPoints = walk + 4;
  VelmorInventoryEntity::InventoryEntityGetsUsedCallback(0, 0, nullptr, VelmorPickRef::For(clip));
  EXPECT_EQ(VelmorActorActionQueue::Count(), queued);
  EXPECT_EQ(soldier->ActionPoints, walk + 4);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Insufficient AP to UseRifleClip");
  VelmorGame::CurrentPlayer.reset();
}

TEST_F(DemoCombatTest, TheSoldiersRifleFlashesAtItsMuzzleWhereItsShotLeaves) {
  VelmorLevel& level = Demo();
  auto soldier = level.GetActor("Soldier");
  auto raider = level.GetActor("Raider");
  ASSERT_TRUE(soldier && raider && soldier->Weapon);
  VelmorWeapon& rifle = *soldier->Weapon;
  // The level's loading made the flash: hidden, full grown at the weapon's flash size, hung under
  // the rifle at its muzzle, beside the muzzle's own pivot and the rifle's length from its middle.
  ASSERT_TRUE(rifle.MuzzleFlash && rifle.MuzzleFlash->Mesh && rifle.MuzzlePivot);
  EXPECT_FALSE(rifle.MuzzleFlash->Mesh_Preload);
  Velmor3DMesh& flash = *rifle.MuzzleFlash->Mesh;
  EXPECT_EQ(flash.Enabled, 0);
  EXPECT_EQ(flash.TVMeshHandle->GetGroupCount(), 2);
  EXPECT_FLOAT_EQ(rifle.MuzzleFlash->FullScaleX, rifle.MuzzleFlashScaleX);
  EXPECT_FLOAT_EQ(rifle.MuzzleFlash->FullScaleZ, rifle.MuzzleFlashScaleZ);
  EXPECT_GT(rifle.MuzzleFlashScaleZ, 0.0f);
  cTV_3DVECTOR at, pivot, middle;
  flash.GetGlobalPosition(at.x, at.y, at.z);
  rifle.MuzzlePivot->GetGlobalPosition(pivot.x, pivot.y, pivot.z);
  rifle.BaseMesh->GetGlobalPosition(middle.x, middle.y, middle.z);
  EXPECT_NEAR(at.x, pivot.x, 1e-4f);
  EXPECT_NEAR(at.y, pivot.y, 1e-4f);
  EXPECT_NEAR(at.z, pivot.z, 1e-4f);
  EXPECT_NEAR(std::hypot(at.x - middle.x, at.y - middle.y, at.z - middle.z), rifle.MuzzleOffsetZ,
              1e-3f);
  EXPECT_EQ(Errors().find("MuzzleFlash.Mesh_Preload is Null"), std::string::npos);

  // The shot leaves from the flash, which shows at once and grows over a tenth of a second; its
  // trail starts there too.
  rifle.Attack(soldier, VelmorActor::ATTACKOBJECT_ACTOR, raider, nullptr, 0, nullptr, nullptr, 0);
  ASSERT_EQ(VelmorBulletTrail::All().size(), 1u);
  const auto& trail = VelmorBulletTrail::All().front();
  const auto record = trail->AttackResult;
  ASSERT_TRUE(record && record->BulletStart);
  EXPECT_NEAR(record->BulletStart->x, at.x, 1e-4f);
  EXPECT_NEAR(record->BulletStart->y, at.y, 1e-4f);
  EXPECT_NEAR(record->BulletStart->z, at.z, 1e-4f);
  EXPECT_TRUE(trail->Sprite) << "the demo rifle's trail has no sprite";
  EXPECT_EQ(flash.Enabled, 1);
  float sx = 0, sy = 0, sz = 0;
  float last = 0.0f;
  int shown = 0;
  for (int step = 0; step < 6 && flash.Enabled == 1; ++step) {
    VelmorMuzzleFlash::UpdateAll(kStep);
    flash.GetScale(sx, sy, sz);
    EXPECT_GT(sz, last);
    last = sz;
    shown += flash.Enabled;
  }
  // A tenth of a second is three steps of a thirtieth (the third may fall a rounding either side
  // of it, and hide the flash or leave it one step more).
  EXPECT_GE(shown, 2);
  EXPECT_LE(shown, 3);
  EXPECT_EQ(flash.Enabled, 0);
  EXPECT_EQ(rifle.MuzzleFlash->IsActive(), 0);
}

TEST_F(DemoCombatTest, ARifleCopiedInPlayMakesItsOwnFlashAndTakesItAlongWhenDestroyed) {
  VelmorLevel& level = Demo();
  auto soldier = level.GetActor("Soldier");
  ASSERT_TRUE(soldier && soldier->Weapon);
  // A copy of the placed rifle is made ready at once, never preloaded: it loads its own flash and
  // trail template.
  auto copy = std::dynamic_pointer_cast<VelmorWeapon>(soldier->Weapon->Clone(0));
  ASSERT_TRUE(copy && copy->MuzzleFlash && copy->MuzzleFlash->Mesh && copy->BaseMesh);
  EXPECT_NE(copy->MuzzleFlash, soldier->Weapon->MuzzleFlash);
  EXPECT_NE(copy->MuzzleFlash->Mesh, soldier->Weapon->MuzzleFlash->Mesh);
  EXPECT_TRUE(copy->BulletTrailMesh);
  const std::shared_ptr<Velmor3DMesh> flash = copy->MuzzleFlash->Mesh;
  EXPECT_EQ(flash->Enabled, 0);
  cTV_3DVECTOR at, middle;
  flash->GetGlobalPosition(at.x, at.y, at.z);
  copy->BaseMesh->GetGlobalPosition(middle.x, middle.y, middle.z);
  EXPECT_NEAR(std::hypot(at.x - middle.x, at.y - middle.y, at.z - middle.z), copy->MuzzleOffsetZ,
              1e-3f);
  // Fired and then destroyed with its weapon: the mesh goes, and the flash leaves the active ones.
  copy->MuzzleFlash->Fire();
  const auto flashObject = copy->MuzzleFlash;
  copy->Destroy();
  EXPECT_FALSE(copy->MuzzleFlash);
  EXPECT_FALSE(flash->TVMeshHandle) << "the flash's mesh outlived its weapon";
  EXPECT_EQ(flashObject->IsActive(), 0);
}

}  // namespace
}  // namespace velmor::test
