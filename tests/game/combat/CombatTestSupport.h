#pragma once
// Small scenes for the attack tests: the sight tests' box world (a flat grid, static boxes in the
// graphics engine's physics world, soldiers on tiles) with soldiers of a known size and skills,
// armed with a rifle whose range bands and accuracies are exact binary fractions, so that the
// hand-worked chances below carry no rounding.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/core/Random.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/CombatNotices.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/interface/GameCombatNotices.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/particles/VelmorBulletTrail.h"
#include "tests/game/tactics/sight/SightTestSupport.h"
#include "tests/support/Soldiers.h"

namespace velmor::test {

// A rifle: full accuracy to 5, 0.75 at 10, 0.5 at 20 and 0.25 at 40 (its range).
inline std::shared_ptr<VelmorWeapon> MakeRifle(const std::string& name) {
  auto w = MakeBandedRifle(name, {5.0f, 10.0f, 20.0f, 40.0f});
  w->MinimumDamage = 40;
  w->MaximumDamage = 40;
  w->DamageType = VelmorWeapon::DAMAGETYPE_PROJECTILE;
  w->AimedAPCost = 10;
  w->SnapAPCost = 6;
  w->AutoAPCost = 14;
  w->UsesAmmo = 1;
  w->CurrentAmmo = 30;
  w->MaximumAmmo = 30;
  w->BulletSpeed = 0.5f;
  w->BulletTrailLength = 1.0f;
  return w;
}

class CombatTest : public SightWorldTest {
 protected:
  void SetUp() override {
    SightWorldTest::SetUp();
    velmor::Random::Seed(45);
    // What a strike tells the AI, the tutorial and the floating notes, as the game object installs
    // it when it is made.
    InstallGameCombatNotices();
  }
  void TearDown() override {
    CombatNotices::Install(nullptr);
    VelmorBulletTrail::Reset();
    VelmorPassiveAttackers::Clear();
    SightWorldTest::TearDown();
  }

  // A soldier 1.8 tall and 0.6 wide on tile (x, z): rifle skill 80 against the average 30 of the
  // three defending skills, a modifier of +0.5, which the chance counts as +5.
  std::shared_ptr<VelmorActor> Trooper(const std::string& name, int x, int z, int team,
                                       int direction = 4) {
    auto a = Soldier(name, x, z, team, direction);
    a->StaticBoxMin = {-0.3f, 0.0f, -0.3f};
    a->StaticBoxMax = {0.3f, 1.8f, 0.3f};
    a->RifleSkill = 80;
    a->AgilitySkill = a->SpeedSkill = a->MeleeSkill = 30;
    a->HitPoints = a->MaximumHitPoints = 200;
    a->ActionPoints = a->MaximumActionPoints = 60;
    return a;
  }

  std::shared_ptr<VelmorActor> Armed(const std::string& name, int x, int z, int team,
                                     int mode = VelmorActor::ATTACKMODE_AIMED) {
    auto a = Trooper(name, x, z, team);
    a->Weapon = MakeRifle(name + "Rifle");
    a->AttackMode = mode;
    return a;
  }

  // Takes every box of the scene out of the physics world.
  void ClearBlocks() {
    for (const auto& body : bodies_) body->DestroyBody(0);
    bodies_.clear();
    meshes_.clear();
  }

  static float Chance(const std::shared_ptr<VelmorActor>& a,
                      const std::shared_ptr<VelmorActor>& t) {
    return VelmorAttackResult::CalculateActorHitChance(*a, *t);
  }
};

}  // namespace velmor::test
