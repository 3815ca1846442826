// A soldier's data without a scene: construction defaults, the categories, the derived combat
// values, copying, the animation records and the trigger test.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/FreshState.h"

namespace velmor::test {
namespace {

// Checks soldiers built directly in memory, most of them without a level, by setting public fields
// and reading back what the actor derives from them. Many tests run a table of cases through one
// actor, so a field set for one row stays set until a later row overwrites it. The copying checks
// work through pointers to members: each field gets a value of its own, the copy is made, and the
// same pointers read the result. Trigger events are observed through a subclass that logs each
// call and then passes it on to the real actor.
class ActorDataTest : public FreshStateTest {};

TEST_F(ActorDataTest, ConstructedWithTheDefaultsOfItsTable) {
  VelmorActor a;
  EXPECT_EQ(a.ObjectType, VelmorBaseObject::OBJECTTYPE_ACTOR);
  EXPECT_EQ(a.GetTargetType(), 2);
  EXPECT_EQ(a.WeaponStance, VelmorActor::WEAPONSTANCE_MELEE);
  EXPECT_EQ(a.Organic, 1);
  EXPECT_EQ(a.BaseScale, 1.0f);
  EXPECT_EQ(a.ShadowScale, 1.0f);
  // Neither shown nor taking part until something enables it (a level file's soldier reads 1).
  EXPECT_EQ(a.Enabled, 0);
  EXPECT_EQ(a.Hidden, 0);
  // A category starts with ID -1, the same number the category lookups return when they have no
  // answer. Speed 1 and a quarter-unit blend are the neutral values an actor keeps until a
  // definition overrides them.
  for (int c = 0; c < VelmorActor::ANIMCATEGORY_ARRAYSIZE; ++c) {
    EXPECT_EQ(a.AnimCategoryID[static_cast<std::size_t>(c)], -1);
    EXPECT_EQ(a.AnimCategorySpeed[static_cast<std::size_t>(c)], 1.0f);
    EXPECT_EQ(a.AnimCategoryBlendTime[static_cast<std::size_t>(c)], 0.25f);
    EXPECT_TRUE(a.AnimCategoryTriggers[static_cast<std::size_t>(c)].empty());
  }
  EXPECT_EQ(a.GetStandardScriptFileLocation(), "Scripts/Behaviours/Actor.lua");
  // Both helper objects exist straight after construction. Later tests rely on this when they
  // write into a.Inventory->Inventory without creating it first.
  EXPECT_TRUE(a.Inventory);
  EXPECT_TRUE(a.AIInfo);
}

TEST_F(ActorDataTest, EveryActorConstructedIsListedUntilItGoes) {
  // Counted relative to the size on entry, so the test does not depend on the list being empty
  // when it starts.
  const std::size_t before = VelmorActor::AllActors.size();
  {
    // Declaration order matters: b is constructed last, so it must be the last entry. The list
    // holds plain addresses, which is why destruction has to remove them; the inner scope ends
    // both lives before the final count.
    VelmorActor a, b;
    EXPECT_EQ(VelmorActor::AllActors.size(), before + 2);
    EXPECT_EQ(VelmorActor::AllActors.back(), &b);
  }
  EXPECT_EQ(VelmorActor::AllActors.size(), before);
}

TEST_F(ActorDataTest, CategoryNamesAndNumbers) {
  VelmorActor::InitAnimationNames();
  const auto& names = VelmorActor::AnimationCategoryNames;
  // A fatal assertion, because the fixed indices below, up to 131, would read past the end of a
  // shorter list. The total is 40 melee names, then 46 pistol and 46 rifle ones: 40 + 46 + 46 =
  // 132.
  ASSERT_EQ(names.size(), 132u);
  EXPECT_EQ(names[0], "MELEE_STANDING_IDLE");
  EXPECT_EQ(names[40], "PISTOL_STANDING_IDLE");
  EXPECT_EQ(names[86], "RIFLE_STANDING_IDLE");
  EXPECT_EQ(names[131], "RIFLE_PRONE_TREATWOUNDED");
  // Pins the enum to the same numbering as the name list. The last melee category is 39, directly
  // before the first pistol one at 40, so inserting a category in the middle shifts these numbers
  // and breaks the lookup by offset.
  EXPECT_EQ(VelmorActor::ANIMCATEGORY_MELEE_PRONE_TREATWOUNDED, 39);
  EXPECT_EQ(VelmorActor::ANIMCATEGORY_PISTOL_STANDING_ATTACK, 74);
  EXPECT_EQ(VelmorActor::ANIMCATEGORY_PISTOL_PRONE_RELOAD, 82);
  // Every rifle category is the pistol one of the same action plus 46.
  for (std::size_t p = 40; p < 86; ++p) {
    const std::string& pistol = names[p];
    const std::string& rifle = names[p + 46];
    // Dropping the six letters of PISTOL and the five of RIFLE leaves the same tail: entries 40
    // and 86 both become _STANDING_IDLE.
    EXPECT_EQ(pistol.substr(6), rifle.substr(5)) << pistol;
  }
  // 127 is the pistol category 81 plus 46. The lookup is case-sensitive, and a name it does not
  // find gives -1 rather than a valid index.
  EXPECT_EQ(VelmorActor::CategoryByName("RIFLE_DUCKED_RELOAD"), 127);
  EXPECT_EQ(VelmorActor::CategoryByName("rifle_ducked_reload"), -1);
}

TEST_F(ActorDataTest, ArmourValuesAndRatings) {
  VelmorActor a;
  // With no armour worn, the soldier's own value is the whole answer. The worn piece added next
  // contributes 20 to this 10, which gives the 30 of the first case.
  a.FrontArmor_Incendiary = 10;
  EXPECT_EQ(a.GetArmorValue(VelmorActor::HITDIRECTION_FRONT, VelmorWeapon::DAMAGETYPE_INCENDIARY),
            10);
  auto armor = std::make_shared<VelmorArmor>();
  armor->FrontArmor_Incendiary = 20;
  a.Armor = armor;
  struct Case {
    int direction, type, expected;
  };
  // Only the front incendiary values are set, so the back reads 0. Directions 0 and 3 and damage
  // types 6 and -1 lie outside the known ones and must give 0 instead of reading some other field.
  const Case cases[] = {
      {VelmorActor::HITDIRECTION_FRONT, VelmorWeapon::DAMAGETYPE_INCENDIARY, 30},
      {VelmorActor::HITDIRECTION_BACK, VelmorWeapon::DAMAGETYPE_INCENDIARY, 0},
      {0, VelmorWeapon::DAMAGETYPE_INCENDIARY, 0},
      {3, VelmorWeapon::DAMAGETYPE_INCENDIARY, 0},
      {VelmorActor::HITDIRECTION_FRONT, 6, 0},
      {VelmorActor::HITDIRECTION_FRONT, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.GetArmorValue(c.direction, c.type), c.expected) << c.direction << " " << c.type;
  }

  // Each side capped at 100, then the mean truncated.
  struct Rating {
    int ownFront, ownRear, wornFront, wornRear, expected;
  };
  // First row: the front is 70 + 50 = 120, capped to 100, the rear is 40 + 10 = 50, and the mean
  // is 75. Capping after averaging would give 85 instead. In the second row 61 / 2 = 30.5 is cut
  // to 30, and in the last row 1 / 2 becomes 0.
  const Rating ratings[] = {{70, 40, 50, 10, 75},
                            {61, 0, 0, 0, 30},
                            {0, 0, 0, 0, 0},
                            {100, 100, 50, 50, 100},
                            {1, 0, 0, 0, 0}};
  for (const Rating& r : ratings) {
    VelmorActor s;
    auto worn = std::make_shared<VelmorArmor>();
    // The three kinds of damage get equal values, so one expected number serves all three ratings.
    s.FrontArmor_Projectile = s.FrontArmor_Energy = s.FrontArmor_Edged = r.ownFront;
    s.RearArmor_Projectile = s.RearArmor_Energy = s.RearArmor_Edged = r.ownRear;
    worn->FrontArmor_Projectile = worn->FrontArmor_Energy = worn->FrontArmor_Edged = r.wornFront;
    worn->RearArmor_Projectile = worn->RearArmor_Energy = worn->RearArmor_Edged = r.wornRear;
    s.Armor = worn;
    EXPECT_EQ(s.GetProjectileArmorRating(), r.expected) << r.ownFront;
    EXPECT_EQ(s.GetEnergyArmorRating(), r.expected);
    EXPECT_EQ(s.GetEdgedArmorRating(), r.expected);
  }
}

std::shared_ptr<VelmorWeapon> Rifle() {
  // Range limits of 5, 15, 30 and 50 with accuracies that step down by 0.3 between bands. The
  // expected factors further down are worked out from these numbers, so changing one here means
  // recomputing them.
  auto w = std::make_shared<VelmorWeapon>();
  w->NearRange = 5.0f;
  w->MiddleRange = 15.0f;
  w->FarRange = 30.0f;
  w->Range = 50.0f;
  w->NearAccuracy = 0.8f;
  w->MiddleAccuracy = 0.5f;
  w->FarAccuracy = 0.2f;
  return w;
}

TEST_F(ActorDataTest, RangeFactorFallsThroughTheBands) {
  VelmorActor a;
  a.Weapon = Rifle();
  struct Case {
    float distance, expected;
  };
  // Up to the near range the factor is 1. From there it runs in straight lines through 0.8 at 15,
  // 0.5 at 30 and 0.2 at 50, the near, middle and far accuracies. At 22.5, halfway from 15 to 30,
  // it is (0.8 + 0.5) / 2 = 0.65. Past 50 the last slope of 0.015 per unit carries on: at 60 it is
  // 0.2 - 0.15 = 0.05.
  const Case cases[] = {
      {0.0f, 1.0f},
      {5.0f, 1.0f},
      {10.0f, 0.9f},
      {15.0f, 0.8f},
      {22.5f, 0.65f},
      {30.0f, 0.5f},
      {40.0f, 0.35f},
      {50.0f, 0.2f},
      // Beyond the range it keeps falling.
      {60.0f, 0.05f},
  };
  for (const Case& c : cases) {
    // The interpolation is done in floats, so the results are compared within a small tolerance
    // instead of exactly.
    EXPECT_NEAR(a.GetCurrentToHitPoints(c.distance), c.expected, 1e-5f) << c.distance;
  }
  // Unarmed: the melee skill whatever the distance.
  VelmorActor fists;
  fists.MeleeSkill = 60;
  EXPECT_FLOAT_EQ(fists.GetCurrentToHitPoints(0.0f), 0.6f);
  EXPECT_FLOAT_EQ(fists.GetCurrentToHitPoints(100.0f), 0.6f);
}

TEST_F(ActorDataTest, RangeFactorOfEqualBandsDividesByNothing) {
  VelmorActor a;
  auto w = Rifle();
  // The far limit itself still belongs to the band below and gives 0.5. Just beyond it the
  // zero-width band has no slope to follow, so the factor goes straight to the far accuracy, 0.2.
  w->Range = w->FarRange;  // the last band has no width
  a.Weapon = w;
  EXPECT_FLOAT_EQ(a.GetCurrentToHitPoints(30.0f), 0.5f);
  EXPECT_FLOAT_EQ(a.GetCurrentToHitPoints(31.0f), 0.2f);
  // The actor shares this weapon through the pointer, so narrowing the bands here changes its next
  // answers without equipping it again. All four limits now sit at 5.
  w->MiddleRange = w->NearRange;
  w->FarRange = w->NearRange;
  w->Range = w->NearRange;
  for (float d : {4.0f, 5.0f, 5.5f, 100.0f}) {
    const float f = a.GetCurrentToHitPoints(d);
    // A NaN is not equal to itself, so f == f rejects it, and the two bounds reject infinities.
    // The exact value is left open; only a finite result is required for distances before, on and
    // after the collapsed limit.
    EXPECT_TRUE(f == f && f > -1e30f && f < 1e30f) << d;
  }
}

TEST_F(ActorDataTest, MoveCostWeaponTypeAndRange) {
  // One cost per stance, indexed by the stance number. The table is static, so it applies to each
  // actor and not just to the one below.
  VelmorActor::MoveAPCostStraight = {2.0f, 3.0f, 5.0f, 1.5f, 5.0f};
  VelmorActor a;
  // Twice the straight cost of each stance, for example 1.5 for stance 3 becomes 3.
  const float expected[] = {4.0f, 6.0f, 10.0f, 3.0f, 10.0f};
  for (int stance = 0; stance < 5; ++stance) {
    a.Stance = stance;
    EXPECT_FLOAT_EQ(a.GetCurrentIdealAPCostPerMetre(), expected[stance]) << stance;
  }

  a.MeleeCapable = 1;
  a.MeleeRange = 1.5f;
  // Being capable of melee is not enough: until the attack mode is melee, an actor without a
  // weapon reports type 0 and range 0.
  EXPECT_EQ(a.GetWeaponType(1), 0);
  EXPECT_EQ(a.GetWeaponRange(), 0.0f);
  a.AttackMode = VelmorActor::ATTACKMODE_MELEE;
  EXPECT_EQ(a.GetWeaponType(1), VelmorWeapon::WEAPONTYPE_MELEE);
  EXPECT_EQ(a.GetWeaponType(2), VelmorWeapon::WEAPONTYPE_MELEE);
  // Arguments 1 and 2 both answer for the bare hands; 3 is out of range and gives 0.
  EXPECT_EQ(a.GetWeaponType(3), 0);
  EXPECT_EQ(a.GetWeaponRange(), 1.5f);
  EXPECT_EQ(a.CanMiss(), 0);
  EXPECT_EQ(a.GetAttackingDamageType(), VelmorWeapon::DAMAGETYPE_BLUNT);

  auto rifle = Rifle();
  rifle->WeaponType = VelmorWeapon::WEAPONTYPE_FIREARM;
  rifle->DamageType = VelmorWeapon::DAMAGETYPE_PROJECTILE;
  rifle->CannotMiss = 1;
  // The attack mode is still melee here, yet type, range and damage type now come from the weapon.
  // A held weapon takes precedence over the unarmed melee values.
  a.Weapon = rifle;
  EXPECT_EQ(a.GetWeaponType(1), VelmorWeapon::WEAPONTYPE_FIREARM);
  EXPECT_EQ(a.GetWeaponRange(), 50.0f);
  EXPECT_EQ(a.CanMiss(), 0);
  // The same weapon object is changed while it is held, so the miss rule is read from it at the
  // time of the call, not stored when it is equipped.
  rifle->CannotMiss = 0;
  EXPECT_EQ(a.CanMiss(), 1);
  EXPECT_EQ(a.GetAttackingDamageType(), VelmorWeapon::DAMAGETYPE_PROJECTILE);
  EXPECT_EQ(a.IsCarryingEntity(rifle.get()), 1);
  auto other = std::make_shared<VelmorWeapon>();
  EXPECT_EQ(a.IsCarryingEntity(other.get()), 0);
  // An item counts as carried when it lies in an inventory slot, not only when it is the weapon in
  // hand.
  a.Inventory->Inventory[1][2] = other;
  EXPECT_EQ(a.IsCarryingEntity(other.get()), 1);
}

TEST_F(ActorDataTest, CloneCopiesTheDefinitionNotTheState) {
  VelmorActor a;
  a.Name = "Hale";
  a.Team = 2;
  a.RifleSkill = 77;
  // Sets a mixture of definition fields, which the clone must keep, and momentary state such as
  // stance and held weapon, which it must not.
  a.EyeBoneOffset = {1.7f, 1.1f, 0.3f, 1.7f, 1.1f};
  a.AnimCategoryName[5] = "Walk";
  a.AnimCategoryTriggers[5].push_back({3.0f, "Footstep"});
  a.BaseBrushNameInfo = {"A", "B"};
  a.BaseBrushCategoryInfo = {"C"};
  a.Stance = VelmorActor::STANCE_PRONE;
  a.Weapon = Rifle();
  a.HandgunWeaponAutoAttackAnimTimes[0] = {1, 2, 3, 4, 5, 6, 7};
  auto virtualAnim = std::make_shared<VelmorActorVirtualAnimation>();
  virtualAnim->Name = "Cut";
  virtualAnim->RangeEnd = 9.0f;
  a.AnimationList.push_back(virtualAnim);

  auto c = a.Clone(1);
  EXPECT_EQ(c->Name, "Hale");
  EXPECT_EQ(c->Team, 2);
  EXPECT_EQ(c->RifleSkill, 77);
  EXPECT_EQ(c->EyeBoneOffset[2], 0.3f);
  EXPECT_EQ(c->AnimCategoryName[5], "Walk");
  ASSERT_EQ(c->AnimCategoryTriggers[5].size(), 1u);
  EXPECT_EQ(c->AnimCategoryTriggers[5][0].Class, "Footstep");
  EXPECT_EQ(c->BaseBrushNameInfo, (std::vector<std::string>{"A", "B"}));
  // The category list is shorter than the list of brush names, and the copy is filled out with an
  // empty string so that the two lists have matching indices.
  EXPECT_EQ(c->BaseBrushCategoryInfo, (std::vector<std::string>{"C", ""}));
  EXPECT_EQ(c->Stance, VelmorActor::STANCE_STANDING);
  EXPECT_FALSE(c->Weapon);
  // Only the first five shot times are carried over. The sixth and seventh, 6 and 7 in the source,
  // read 0 in the clone.
  EXPECT_EQ(c->HandgunWeaponAutoAttackAnimTimes[0], (std::vector<float>{1, 2, 3, 4, 5, 0, 0}));
  ASSERT_EQ(c->AnimationList.size(), 1u);
  EXPECT_TRUE(c->AnimationList[0]->IsVirtual());
  // The virtual animation is a new object in the clone's list, so the two actors do not share one
  // record and editing it on one leaves the other alone.
  EXPECT_NE(c->AnimationList[0], virtualAnim);
  EXPECT_EQ(c->Instantiated, 0);
}

// A value of the field's type that no constructed actor holds, different for each `n`.
void Distinct(int& field, int n) {
  // Taking the field by non-const reference makes the overload match its exact type, so a listed
  // field of a type other than int, float or string will not compile until it gets an overload
  // here.
  field = 1000 + n;
}
void Distinct(float& field, int n) {
  // The added half keeps a fraction in the value, so a copy that went through an integer would
  // show up: field 3 holds 3.5, not 3.
  field = 0.5f + static_cast<float>(n);
}
void Distinct(std::string& field, int n) {
  field = "value " + std::to_string(n);
}

// Every field Clone lists is copied: each set to a value of its own, the clone holds the same.
template <class... Members>
void ExpectCloneCopies(Members... members) {
  // Each member pointer has its own type parameter because the fields differ in type, and a
  // pointer to an inherited field has the base class's type. The comma fold runs from left to
  // right, giving each field its place in the list as its number; distinct values mean that two
  // fields swapped in the copy are noticed too.
  VelmorActor a;
  int n = 0;
  (Distinct(a.*members, ++n), ...);
  auto c = a.Clone(1);
  n = 0;
  const auto same = [&n](const auto& copied, const auto& source) {
    EXPECT_EQ(copied, source) << "field " << ++n;
  };
  (same((*c).*members, a.*members), ...);
}

TEST_F(ActorDataTest, CloneCopiesEveryListedField) {
  using A = VelmorActor;
  // A field newly copied by Clone needs an entry here to be covered. Arrays and structures cannot
  // go through this list and are checked one by one below.
  ExpectCloneCopies(
      &A::AllOneBaseBrush, &A::CatalogueCategory, &A::CatalogueName, &A::ObjectType,
      &A::DevModeEnabled, &A::CopyAnimActorCategory, &A::CopyAnimActorName, &A::XPos, &A::YPos,
      &A::ZPos, &A::XOrientation, &A::YOrientation, &A::ZOrientation, &A::WOrientation, &A::Enabled,
      &A::ShadowOffsetX, &A::ShadowOffsetY, &A::ShadowOffsetZ, &A::BaseOffsetX, &A::BaseOffsetY,
      &A::BaseOffsetZ, &A::Attackable, &A::DisplayName, &A::RunningMoveTime, &A::StandingMoveTime,
      &A::DuckedMoveTime, &A::ProneMoveTime, &A::RunningTurnTime, &A::StandingTurnTime,
      &A::DuckedTurnTime, &A::ProneTurnTime, &A::HandgunSkill, &A::RifleSkill, &A::ThrowingSkill,
      &A::MeleeSkill, &A::SpeedSkill, &A::ReactionsSkill, &A::EnduranceSkill, &A::AgilitySkill,
      &A::StrengthSkill, &A::HearingSkill, &A::MeleeDamage, &A::EyeBoneOffsetsCalculated,
      &A::GeneralAIFolder, &A::GeneralAIScriptPrefix, &A::AdditionalPathRadius, &A::Electrical,
      &A::Organic, &A::Stunned, &A::StunTurns, &A::BaseScale, &A::ShadowScale, &A::Name,
      &A::HitPoints, &A::MaximumHitPoints, &A::ActionPoints, &A::MaximumActionPoints, &A::Team,
      &A::FrontArmor_Projectile, &A::FrontArmor_Energy, &A::FrontArmor_Edged, &A::FrontArmor_Blunt,
      &A::FrontArmor_Incendiary, &A::FrontArmor_Explosive, &A::RearArmor_Projectile,
      &A::RearArmor_Energy, &A::RearArmor_Edged, &A::RearArmor_Blunt, &A::RearArmor_Incendiary,
      &A::RearArmor_Explosive, &A::PortraitTextureFilename, &A::PortraitU0, &A::PortraitV0,
      &A::PortraitU1, &A::PortraitV1, &A::Footstep1SoundFilename, &A::Footstep2SoundFilename,
      &A::HitSoundFilename, &A::DieSoundFilename, &A::HitFloorSoundFilename,
      &A::MeleeAttackSoundFilename, &A::EyelineBoneID, &A::EyelineBoneName, &A::RunCapable,
      &A::WalkCapable, &A::DuckCapable, &A::ProneCapable, &A::MeleeRange, &A::MeleeAPCost,
      &A::MeleeCapable, &A::HandgunCapable, &A::RifleCapable, &A::ProjectileCapable,
      &A::NumMeleeAttacks, &A::ShadowCastingEnabled, &A::ShadowReceivingEnabled, &A::Playing,
      &A::CurrentAnimation, &A::BaseActorFilenameAndPath, &A::ShadowActorFilenameAndPath);

  // The whole-value fields beside them.
  VelmorActor a;
  a.EyeBoneOffset = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
  // The first index is the hand and the second the weapon kind, so this is the ranged mount of the
  // second hand.
  a.WeaponMounts[1][2].ParentBoneName = "Hand";
  a.AttackAnimTimes[1] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  a.AnimCategoryID[3] = 4;
  a.AnimCategorySpeed[3] = 1.5f;
  a.AnimCategoryBlendTime[3] = 0.25f;
  auto c = a.Clone(1);
  EXPECT_EQ(c->EyeBoneOffset, a.EyeBoneOffset);
  EXPECT_EQ(c->WeaponMounts[1][2].ParentBoneName, "Hand");
  EXPECT_EQ(c->AttackAnimTimes, a.AttackAnimTimes);
  EXPECT_EQ(c->AnimCategoryID, a.AnimCategoryID);
  EXPECT_EQ(c->AnimCategorySpeed, a.AnimCategorySpeed);
  EXPECT_EQ(c->AnimCategoryBlendTime, a.AnimCategoryBlendTime);
}

// A soldier that records the trigger events it is sent.
class RecordingSoldier : public VelmorActor {
 public:
  int MakeReloadSound() override {
    // The event is logged first and then handed to the base class, so the actor's own effects
    // still happen. The trigger test depends on that when it reads NumFootsteps and
    // AttacksTriggered.
    events.emplace_back("Reload");
    return VelmorActor::MakeReloadSound();
  }
  int TriggerAttack() override {
    events.emplace_back("Attack");
    return VelmorActor::TriggerAttack();
  }
  int MakeFootStepSound() override {
    events.emplace_back("Footstep");
    return VelmorActor::MakeFootStepSound();
  }
  int MakeHitFloorSound() override {
    events.emplace_back("HitFloor");
    return VelmorActor::MakeHitFloorSound();
  }
  int MakeDieSound() override {
    events.emplace_back("Die");
    return VelmorActor::MakeDieSound();
  }
  int MakeHitSound() override {
    events.emplace_back("Hit");
    return VelmorActor::MakeHitSound();
  }
  int MakeMeleeAttackSound() override {
    events.emplace_back("MeleeAttack");
    return VelmorActor::MakeMeleeAttackSound();
  }

  std::vector<std::string> events;
};

TEST_F(ActorDataTest, TriggersFireWhenPlaybackPassesTheirTime) {
  RecordingSoldier a;
  // Runs one trigger over a playback step and returns how many events it caused, taken from the
  // growth of the log. The log is never cleared, so only the difference counts.
  auto fires = [&a](float time, const std::string& kind, float from, float to) {
    const std::size_t before = a.events.size();
    VelmorAnimationTrigger t{time, kind};
    t.Test(a, from, to);
    return static_cast<int>(a.events.size() - before);
  };
  // The step excludes its start and includes its end. A trigger at 10 fires for the step 5 to 10
  // and not again for 10 to 15, so adjoining steps fire it once.
  EXPECT_EQ(fires(10, "Footstep", 5, 10), 1);
  EXPECT_EQ(fires(10, "Footstep", 10, 15), 0);
  // Playback wrapped round within the step.
  EXPECT_EQ(fires(2, "Footstep", 40, 3), 1);
  // When the end lies before the start, only times up to the end count. 45 comes after the start
  // at 40 but is not at or below 3, so nothing fires.
  EXPECT_EQ(fires(45, "Footstep", 40, 3), 0);
  // Of the four footstep calls so far two fired, and the base class counted exactly those.
  EXPECT_EQ(a.NumFootsteps, 2);
  // The class chooses the event; any other text, or another case, fires nothing.
  const std::pair<const char*, const char*> kinds[] = {
      {"Reload", "Reload"},          {"Attack", "Attack"}, {"Footstep", "Footstep"},
      {"HitFloor", "HitFloor"},      {"Die", "Die"},       {"Hit", "Hit"},
      {"MeleeAttack", "MeleeAttack"}};
  for (const auto& [kind, event] : kinds) {
    EXPECT_EQ(fires(1, kind, 0, 2), 1) << kind;
    EXPECT_EQ(a.events.back(), event);
  }
  EXPECT_EQ(fires(1, "attack", 0, 2), 0);
  EXPECT_EQ(fires(1, "Explode", 0, 2), 0);
  // The matching Attack in the loop is the one that counted; the lower-case one did not reach the
  // actor.
  EXPECT_EQ(a.AttacksTriggered, 1);
}

TEST_F(ActorDataTest, AnimationListWithoutModels) {
  VelmorActor a;
  // Without a model there is nothing to measure, so length and time answer -1, which cannot be
  // mistaken for a real position at 0.
  EXPECT_EQ(a.GetCurrentAnimationLength(), -1.0f);
  EXPECT_EQ(a.GetAnimationTime(), -1.0f);
  EXPECT_EQ(a.ExtractVirtualAnimationSequence(0, 10, 20, "Cut"), -1);
  EXPECT_EQ(a.DeleteAnimationSequence(0), 0);
  EXPECT_EQ(a.GetAnimation(0), nullptr);
  EXPECT_EQ(a.GetAnimationName(3), "");
  // The sequence number arrives as a float and is truncated, so 2.7 selects 2. It is stored
  // although no animation with that index exists.
  a.SetAnimationSequence(2.7f);
  EXPECT_EQ(a.CurrentAnimation, 2);
  auto v = std::make_shared<VelmorActorVirtualAnimation>();
  a.AnimationList.push_back(v);
  // With one entry in the list, index 1 is just past the end: the call returns 0 and leaves the
  // list as it was, while index 0 removes the entry and returns 1.
  EXPECT_EQ(a.DeleteAnimationSequence(1), 0);
  EXPECT_EQ(a.DeleteAnimationSequence(0), 1);
  EXPECT_TRUE(a.AnimationList.empty());
}

TEST_F(ActorDataTest, CategoriesChosenByStanceWeaponAndMode) {
  VelmorActor a;
  using A = VelmorActor;
  struct Case {
    int weaponStance, stance, crippled, mode;
    int idle, walk, reload, attack;
  };
  // Stance 3 shares the standing animations but runs, and stance 4 shares the ducked ones. The
  // injured walk appears for weapon stance 1 and not for the rifle rows, even when crippled.
  // Weapon stances 1 and 4 borrow the pistol reloads. Automatic mode selects the ATTACKAUTO
  // variant, and weapon stance 5 matches nothing, so each lookup gives -1.
  const Case cases[] = {
      {1, 0, 0, 0, A::ANIMCATEGORY_MELEE_STANDING_IDLE, A::ANIMCATEGORY_MELEE_STANDING_WALKFORWARD,
       A::ANIMCATEGORY_PISTOL_STANDING_RELOAD, A::ANIMCATEGORY_MELEE_STANDING_ATTACK},
      {1, 3, 0, 0, A::ANIMCATEGORY_MELEE_STANDING_IDLE, A::ANIMCATEGORY_MELEE_STANDING_RUNFORWARD,
       A::ANIMCATEGORY_PISTOL_STANDING_RELOAD, A::ANIMCATEGORY_MELEE_STANDING_ATTACK},
      {1, 0, 1, 0, A::ANIMCATEGORY_MELEE_STANDING_IDLE,
       A::ANIMCATEGORY_MELEE_STANDING_WALKFORWARDINJURED, A::ANIMCATEGORY_PISTOL_STANDING_RELOAD,
       A::ANIMCATEGORY_MELEE_STANDING_ATTACK},
      {1, 4, 1, 0, A::ANIMCATEGORY_MELEE_DUCKED_IDLE,
       A::ANIMCATEGORY_MELEE_DUCKED_WALKFORWARDINJURED, A::ANIMCATEGORY_PISTOL_DUCKED_RELOAD,
       A::ANIMCATEGORY_MELEE_DUCKED_ATTACK},
      {2, 1, 0, A::ATTACKMODE_AUTO, A::ANIMCATEGORY_PISTOL_DUCKED_IDLE,
       A::ANIMCATEGORY_PISTOL_DUCKED_WALKFORWARD, A::ANIMCATEGORY_PISTOL_DUCKED_RELOAD,
       A::ANIMCATEGORY_PISTOL_DUCKED_ATTACKAUTO},
      {3, 2, 1, A::ATTACKMODE_AIMED, A::ANIMCATEGORY_RIFLE_PRONE_IDLE,
       A::ANIMCATEGORY_RIFLE_PRONE_WALKFORWARD, A::ANIMCATEGORY_RIFLE_PRONE_RELOAD,
       A::ANIMCATEGORY_RIFLE_PRONE_ATTACK},
      {3, 0, 1, A::ATTACKMODE_AUTO, A::ANIMCATEGORY_RIFLE_STANDING_IDLE,
       A::ANIMCATEGORY_RIFLE_STANDING_WALKFORWARD, A::ANIMCATEGORY_RIFLE_STANDING_RELOAD,
       A::ANIMCATEGORY_RIFLE_STANDING_ATTACKAUTO},
      {4, 2, 0, 0, A::ANIMCATEGORY_MELEE_PRONE_IDLE, A::ANIMCATEGORY_MELEE_PRONE_WALKFORWARD,
       A::ANIMCATEGORY_PISTOL_PRONE_RELOAD, A::ANIMCATEGORY_MELEE_PRONE_THROWOBJECTOVERARM},
      {5, 0, 0, 0, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    a.WeaponStance = c.weaponStance;
    a.Stance = c.stance;
    a.Crippled = c.crippled;
    a.AttackMode = c.mode;
    EXPECT_EQ(a.IdleCategory(), c.idle) << c.weaponStance << "/" << c.stance;
    EXPECT_EQ(a.WalkCategory(), c.walk) << c.weaponStance << "/" << c.stance;
    EXPECT_EQ(a.ReloadCategory(), c.reload) << c.weaponStance << "/" << c.stance;
    EXPECT_EQ(a.AttackCategory(0), c.attack) << c.weaponStance << "/" << c.stance;
  }
  a.WeaponStance = VelmorActor::WEAPONSTANCE_PROJECTILE;
  a.Stance = VelmorActor::STANCE_PRONE;
  // For thrown objects the argument chooses the throw: 0 is overarm, as in the table above, and 1
  // is underarm.
  EXPECT_EQ(a.AttackCategory(1), A::ANIMCATEGORY_MELEE_PRONE_THROWOBJECTUNDERARM);
  a.WeaponStance = VelmorActor::WEAPONSTANCE_WEAPON2;
  // Argument 1 is a hit from the front and 2 a hit from behind; 0 names no direction and gives -1.
  EXPECT_EQ(a.HitCategory(1), A::ANIMCATEGORY_RIFLE_PRONE_HITFROMFRONT);
  EXPECT_EQ(a.HitCategory(2), A::ANIMCATEGORY_RIFLE_PRONE_HITFROMBEHIND);
  EXPECT_EQ(a.HitCategory(0), -1);
  EXPECT_EQ(a.FallCategory(1), -1);  // no fall lying down
  a.Stance = VelmorActor::STANCE_RUNNING;
  // The body falls away from the blow, so a hit from the front goes with the backward fall.
  // Running has no fall of its own and uses the standing one.
  EXPECT_EQ(a.FallCategory(1), A::ANIMCATEGORY_RIFLE_STANDING_HITFALLBACKWARD);
  EXPECT_EQ(a.FallCategory(2), A::ANIMCATEGORY_RIFLE_STANDING_HITFALLFORWARD);
}

TEST_F(ActorDataTest, StanceChangesUseTheUnarmedTransitions) {
  using A = VelmorActor;
  struct Case {
    int from, to, expected;
  };
  // Stances 0 and 3 count as standing, 1 and 4 as ducked and 2 as prone. A change within one
  // group, such as 1 to 4 or 0 to 3, needs no transition and gives -1.
  const Case cases[] = {
      {0, 1, A::ANIMCATEGORY_MELEE_STANDINGTODUCKED},
      {3, 2, A::ANIMCATEGORY_MELEE_STANDINGTOPRONE},
      {0, 4, A::ANIMCATEGORY_MELEE_STANDINGTODUCKED},
      {1, 0, A::ANIMCATEGORY_MELEE_DUCKEDTOSTANDING},
      {1, 2, A::ANIMCATEGORY_MELEE_DUCKEDTOPRONE},
      {1, 4, -1},
      {4, 1, -1},
      {2, 3, A::ANIMCATEGORY_MELEE_PRONETOSTANDING},
      {2, 4, A::ANIMCATEGORY_MELEE_PRONETODUCKED},
      {4, 2, A::ANIMCATEGORY_MELEE_DUCKEDTOPRONE},
      {0, 3, -1},
      {2, 2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(A::StanceChangeCategory(c.from, c.to), c.expected) << c.from << "->" << c.to;
  }
  VelmorActor a;
  // Where there is no transition category the duration is 0, not -1, so it can be added to a total
  // without a special case.
  EXPECT_EQ(a.GetStanceChangeAnimationDuration(1, 4), 0.0f);
  EXPECT_EQ(a.GetStanceChangeAnimationDuration(1, 1), 0.0f);
}

TEST_F(ActorDataTest, EyesStandOnTheTileAtTheStancesHeight) {
  VelmorActor a;
  a.EyeBoneOffsetsCalculated = 1;
  a.EyeBoneOffset = {1.7f, 1.1f, 0.3f, 1.7f, 1.1f};
  // The first and seventh arguments are the tile's x and z, and the five between them are heights,
  // all 1 here. Whichever height the direction picks, the ducked eye is at 1.0 + 1.1 = 2.1.
  auto flat = VelmorPathNode::create(4.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 6.5f, 4, 6);
  a.PathNode = flat;
  a.Stance = VelmorActor::STANCE_DUCKED;
  a.StandardDirection = 1;
  const cTV_3DVECTOR eye = a.GetCurrentEyePosition();
  EXPECT_FLOAT_EQ(eye.x, 4.5f);
  EXPECT_FLOAT_EQ(eye.y, 2.1f);
  EXPECT_FLOAT_EQ(eye.z, 6.5f);
  // Stance 2 and direction 5 take offset 2 and the up-left corner's height.
  auto slope = VelmorPathNode::create(0.5f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0, 0);
  EXPECT_FLOAT_EQ(a.GetProspectiveEyePosition(slope.get(), 2, 5).y, 2.3f);
  a.PathNode.reset();
  flat.reset();
}

TEST_F(ActorDataTest, ReachPointAndSightListsFromNames) {
  VelmorActor a;
  auto node = VelmorPathNode::create(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0, 0);
  a.SetReachPointState(node);
  EXPECT_EQ(a.State, 16);
  EXPECT_EQ(a.GetReachPointNode(), node);

  auto level = std::make_shared<VelmorLevel>();
  // The lookup below is static and takes no level, so the level has to be reachable through this
  // global before the call.
  VelmorGame::CurrentLevel = level;
  auto hale = std::make_shared<VelmorActor>();
  hale->Name = "Hale";
  auto raider = std::make_shared<VelmorActor>();
  raider->Name = "Raider";
  auto crate = std::make_shared<VelmorEntity>();
  crate->Name = "Crate";
  level->AddObject(hale);
  level->AddObject(raider);
  level->AddObject(crate);
  // Three kinds of name: an actor in the level, a name nobody has, and an object that is not an
  // actor. Only the first may end up in the resolved list, hence the size of 1.
  hale->VisibleActorNames = {"Raider", "Gone", "Crate"};
  hale->UnseenVisibleActorNames = {"Raider"};
  raider->InvisibleActorNames = {"Hale"};
  VelmorActor::FindAllVisibleInvisibleAndUnseenActors();
  EXPECT_EQ(hale->VisibleActors.size(), 1u);
  // The resolved lists hold weak references, so seeing another actor does not keep it alive; lock
  // yields the actor while it exists.
  EXPECT_EQ(hale->VisibleActors["Raider"].lock(), raider);
  EXPECT_EQ(hale->UnseenVisibleActors.size(), 1u);
  EXPECT_TRUE(hale->InvisibleActors.empty());
  EXPECT_EQ(raider->InvisibleActors["Hale"].lock(), hale);
  EXPECT_EQ(hale->VisibleActorNames.size(), 3u);  // the names stay
  // The global lets go before the level is destroyed, so the teardown does not run with this level
  // still set as the current one.
  VelmorGame::CurrentLevel.reset();
  level->Destroy();
}

// One field of a hand's weapon set, named as a definition file names it, written and read for
// either hand.
struct HandField {
  // Reading gives text whatever the field's type, so that names, IDs and offsets can be held in
  // one list and compared the same way. The name serves only to label a failure.
  std::string Name;
  std::function<void(VelmorActor&, std::size_t hand, float value)> Write;
  std::function<std::string(const VelmorActor&, std::size_t hand)> Read;
};

// The fields of one weapon kind's mount of type T (bone names, bone IDs, or offsets and
// rotations), added for the kind at index k.
template <typename T>
void AddMountFields(
    std::vector<HandField>& fields, const std::string& kind, std::size_t k,
    std::initializer_list<std::pair<const char*, T VelmorActor::WeaponMount::*>> members) {
  // The element type T has to be given by the caller, since it cannot be deduced from nested
  // braces. The lambdas capture the index and the member pointer by value because they outlive
  // this call and the list they come from.
  for (const auto& entry : members) {
    const auto member = entry.second;
    fields.push_back({kind + "Weapon" + entry.first,
                      [k, member](VelmorActor& a, std::size_t h, float v) {
                        // Chosen at compile time because the other branch would not build for this
                        // type: a float cannot be cast to a string, and to_string takes no string.
                        if constexpr (std::is_same_v<T, std::string>) {
                          a.WeaponMounts[h][k].*member = "bone" + std::to_string(v);
                        } else {
                          a.WeaponMounts[h][k].*member = static_cast<T>(v);
                        }
                      },
                      [k, member](const VelmorActor& a, std::size_t h) {
                        if constexpr (std::is_same_v<T, std::string>) {
                          return a.WeaponMounts[h][k].*member;
                        } else {
                          return std::to_string(a.WeaponMounts[h][k].*member);
                        }
                      }});
  }
}

std::vector<HandField> HandFields() {
  using Mount = VelmorActor::WeaponMount;
  std::vector<HandField> fields;
  const char* kinds[] = {"Melee", "Handgun", "Ranged", "Projectile"};
  // The index k is the position in WeaponMounts, so the order of the kinds above must match the
  // order of that array or the names in failures will be wrong.
  for (std::size_t k = 0; k < 4; ++k) {
    AddMountFields<std::string>(fields, kinds[k], k,
                                {{"ParentBoneName", &Mount::ParentBoneName},
                                 {"PositionBoneName", &Mount::PositionBoneName}});
    AddMountFields<int>(
        fields, kinds[k], k,
        {{"ParentBoneID", &Mount::ParentBoneID}, {"PositionBoneID", &Mount::PositionBoneID}});
    AddMountFields<float>(fields, kinds[k], k,
                          {{"ParentOffsetX", &Mount::OffsetX},
                           {"ParentOffsetY", &Mount::OffsetY},
                           {"ParentOffsetZ", &Mount::OffsetZ},
                           {"ParentRotationX", &Mount::RotationX},
                           {"ParentRotationY", &Mount::RotationY},
                           {"ParentRotationZ", &Mount::RotationZ}});
  }
  const char* attacks[] = {"Melee", "Handgun", "Ranged", "ProjectileUnderarm", "ProjectileOverarm"};
  // Attack times have five entries against four mounts, because the thrown weapon has separate
  // underarm and overarm times at indices 3 and 4.
  for (std::size_t t = 0; t < 5; ++t) {
    fields.push_back({std::string(attacks[t]) + "WeaponAttackAnimTime",
                      [t](VelmorActor& a, std::size_t h, float v) { a.AttackAnimTimes[h][t] = v; },
                      [t](const VelmorActor& a, std::size_t h) {
                        return std::to_string(a.AttackAnimTimes[h][t]);
                      }});
  }
  for (const auto& entry : {std::pair{"HandgunWeaponAutoAttackAnimTimes",
                                      &VelmorActor::HandgunWeaponAutoAttackAnimTimes},
                            std::pair{"RangedWeaponAutoAttackAnimTimes",
                                      &VelmorActor::RangedWeaponAutoAttackAnimTimes}}) {
    const std::string name = entry.first;
    const auto member = entry.second;
    // Covers the five shots that are copied. Access goes through at(), which throws if a hand's
    // list is shorter than that instead of writing past its end.
    for (std::size_t i = 0; i < 5; ++i) {
      fields.push_back(
          {name + "[" + std::to_string(i) + "]",
           [member, i](VelmorActor& a, std::size_t h, float v) { (a.*member)[h].at(i) = v; },
           [member, i](const VelmorActor& a, std::size_t h) {
             return std::to_string((a.*member)[h].at(i));
           }});
    }
  }
  return fields;
}

// Every field of both hands set to values of its own, the two hands' apart; after `copy` the hand
// `to` reads as `from` did, and `from` reads as before.
void ExpectWholeHandCopied(int (VelmorActor::*copy)(), std::size_t from, std::size_t to) {
  const auto fields = HandFields();
  VelmorActor a;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    // With 55 fields the first hand gets 1 to 55 and the second 501 to 555, so no value occurs
    // twice. A field left out, or copied from the wrong place, therefore differs. Whole numbers
    // also survive the integer fields unchanged.
    fields[f].Write(a, 0, 1.0f + static_cast<float>(f));
    fields[f].Write(a, 1, 501.0f + static_cast<float>(f));
  }
  std::vector<std::string> before;
  // Read before the copy, because afterwards there is no independent record of what the source
  // hand held. Comparing both hands with it rules out a swap as well as a missed field.
  for (const auto& field : fields) before.push_back(field.Read(a, from));
  EXPECT_EQ((a.*copy)(), 0);
  for (std::size_t f = 0; f < fields.size(); ++f) {
    EXPECT_EQ(fields[f].Read(a, to), before[f]) << fields[f].Name << " of the hand copied to";
    EXPECT_EQ(fields[f].Read(a, from), before[f]) << fields[f].Name << " of the hand copied from";
  }
}

TEST_F(ActorDataTest, CopyWeaponOneToWeaponTwoGivesTheSecondHandTheFirstHandsWholeSet) {
  // Bones and IDs, offsets and rotations of four weapon kinds, five attack times, two shot lists.
  ASSERT_EQ(HandFields().size(), 4u * 10u + 5u + 2u * 5u);
  ExpectWholeHandCopied(&VelmorActor::CopyWeaponOneToWeaponTwo, 0, 1);
}

TEST_F(ActorDataTest, CopyWeaponTwoToWeaponOneGivesTheFirstHandTheSecondHandsWholeSet) {
  // The same list is used in the other direction. The two copy functions are separate, so a field
  // added to one must be added to the other and to HandFields.
  ExpectWholeHandCopied(&VelmorActor::CopyWeaponTwoToWeaponOne, 1, 0);
}

}  // namespace
}  // namespace velmor::test
