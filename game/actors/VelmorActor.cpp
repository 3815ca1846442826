// A soldier's construction, class-wide tables, derived combat values and copying.

#include "game/actors/VelmorActor.h"
#include "game/world/objects/VelmorTriggerZone.h"

#include <algorithm>
#include <utility>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

std::vector<std::string> VelmorActor::AnimationCategoryNames;
std::array<float, 5> VelmorActor::MoveAPCostStraight{};
std::array<float, 5> VelmorActor::MoveAPCostDiagonal{};
std::array<int, 3> VelmorActor::OutlineColors{};
// Plain pointers that own nothing: the constructor enters each soldier and the destructor takes it
// out, so an entry lasts exactly as long as its object.
std::list<VelmorActor*> VelmorActor::AllActors;
std::weak_ptr<VelmorActor> VelmorActor::ClickingActor;

namespace {

// AllActors stays out of the reset because living soldiers remove themselves from it.
// OutlineColors needs no reset either, as the constructor refills it whenever the list is empty.
// After a reset the move costs are zero, so GetCurrentIdealAPCostPerMetre answers 0 until they are
// filled again.
velmor::ClassStateReset g_reset("VelmorActor", velmor::StateLayer::Game, [] {
  VelmorActor::AnimationCategoryNames.clear();
  VelmorActor::MoveAPCostStraight = {};
  VelmorActor::MoveAPCostDiagonal = {};
  VelmorActor::ClickingActor.reset();
});

// The armour fields of one side by damage type code (blunt, edged, energy, explosive, incendiary,
// projectile), of the soldier or of the armour it wears.
template <class T>
int SideArmor(const T& o, int hitDirection, int damageType) {
  // Whatever is not the front reads the rear fields, so GetArmorValue turns away other directions
  // before it calls this.
  const bool front = hitDirection == VelmorActor::HITDIRECTION_FRONT;
  switch (damageType) {
    case VelmorWeapon::DAMAGETYPE_BLUNT:
      return front ? o.FrontArmor_Blunt : o.RearArmor_Blunt;
    case VelmorWeapon::DAMAGETYPE_EDGED:
      return front ? o.FrontArmor_Edged : o.RearArmor_Edged;
    case VelmorWeapon::DAMAGETYPE_ENERGY:
      return front ? o.FrontArmor_Energy : o.RearArmor_Energy;
    case VelmorWeapon::DAMAGETYPE_EXPLOSIVE:
      return front ? o.FrontArmor_Explosive : o.RearArmor_Explosive;
    case VelmorWeapon::DAMAGETYPE_INCENDIARY:
      return front ? o.FrontArmor_Incendiary : o.RearArmor_Incendiary;
    case VelmorWeapon::DAMAGETYPE_PROJECTILE:
      return front ? o.FrontArmor_Projectile : o.RearArmor_Projectile;
    default:
      return 0;
  }
}

// One step of the range factor: from `high` at distance `from` down to `low` at `to`. Two equal
// range bands leave no band to fall through: the weapon is as accurate as the nearer band says.
float Band(float low, float high, float to, float from, float d) {
  // Linear between the two ends: with low 0.5, high 1.0, from 10 and to 20, a distance of 15 gives
  // 0.5 + 0.5 * 5 / 10 = 0.75. The zero-width test also keeps the division below from dividing by
  // zero.
  const float width = to - from;
  if (width == 0.0f) return low;
  return low + (high - low) * (to - d) / width;
}

}  // namespace

VelmorActor::VelmorActor() {
  // Must be tested before this soldier joins the list, or the list would not be empty and the
  // colours would stay zero.
  if (AllActors.empty()) {
    OutlineColors = {FromRGBA(0.5f, 1.0f, 0.0f, 1.0f), FromRGBA(0.4f, 0.6f, 1.0f, 1.0f),
                     FromRGBA(1.0f, 0.0f, 0.0f, 1.0f)};
  }
  AllActors.push_back(this);
  AnimCategoryID.fill(-1);
  AnimCategorySpeed.fill(1.0f);
  AnimCategoryBlendTime.fill(0.25f);
  Inventory = std::make_shared<VelmorInventory>();
  AIInfo = std::make_shared<VelmorActorAIInfo>();
  VelmorActor::SetObjectType();
}

VelmorActor::~VelmorActor() {
  AllActors.remove(this);
}

int VelmorActor::InitAnimationNames() {
  // Replaces the whole table, so calling it again adds no duplicates.
  AnimationCategoryNames.assign(kCategoryNames.begin(), kCategoryNames.end());
  return 0;
}

int VelmorActor::GetArmorValue(int hitDirection, int damageType) const {
  if (hitDirection != HITDIRECTION_FRONT && hitDirection != HITDIRECTION_BACK) return 0;
  // Relies on blunt and projectile being the lowest and highest damage type codes; a new type
  // outside them would count as no armour here, even with its own case in SideArmor.
  if (damageType < VelmorWeapon::DAMAGETYPE_BLUNT ||
      damageType > VelmorWeapon::DAMAGETYPE_PROJECTILE)
    return 0;
  // The soldier's own armour and the worn piece add up without a cap: 70 of his own and 50 worn
  // give 120. Rating does the capping for its own use.
  const int worn = Armor ? SideArmor(*Armor, hitDirection, damageType) : 0;
  return SideArmor(*this, hitDirection, damageType) + worn;
}

namespace {
// Each side is capped at 100 before the average, so a surplus in front cannot make up for a weak
// back: 140 and 40 give 70, not 90. The cast drops the fraction, so 25 and 50 give 37.
int Rating(const VelmorActor& a, int damageType) {
  const int front = std::min(a.GetArmorValue(VelmorActor::HITDIRECTION_FRONT, damageType), 100);
  const int rear = std::min(a.GetArmorValue(VelmorActor::HITDIRECTION_BACK, damageType), 100);
  return static_cast<int>((static_cast<float>(front) + static_cast<float>(rear)) / 2.0f);
}
}  // namespace

int VelmorActor::GetProjectileArmorRating() const {
  return Rating(*this, VelmorWeapon::DAMAGETYPE_PROJECTILE);
}

int VelmorActor::GetEnergyArmorRating() const {
  return Rating(*this, VelmorWeapon::DAMAGETYPE_ENERGY);
}

int VelmorActor::GetEdgedArmorRating() const {
  return Rating(*this, VelmorWeapon::DAMAGETYPE_EDGED);
}

int VelmorActor::CanMiss() const {
  // Turns the weapon's flag round: CannotMiss 1 gives 0 and 0 gives 1. Without a weapon the answer
  // is also 0.
  return Weapon ? 1 - Weapon->CannotMiss : 0;
}

int VelmorActor::GetAttackingDamageType() const {
  return Weapon ? Weapon->DamageType : VelmorWeapon::DAMAGETYPE_BLUNT;
}

// Each band starts at the accuracy where the one before it ended, so the factor has no jumps
// between bands of non-zero width. With NearRange 5, MiddleRange 10 and NearAccuracy 0.8, a
// distance of 7.5 gives 0.8 + 0.2 * 2.5 / 5 = 0.9. The tests run from near to far, so the ranges
// must be in ascending order. Unarmed, distance plays no part: a MeleeSkill of 60 gives 0.6.
float VelmorActor::GetCurrentToHitPoints(float distance) {
  if (!Weapon) return static_cast<float>(MeleeSkill) * 0.01f;
  const VelmorWeapon& w = *Weapon;
  const float d = distance;
  if (d <= w.NearRange) return 1.0f;
  if (d <= w.MiddleRange) return Band(w.NearAccuracy, 1.0f, w.MiddleRange, w.NearRange, d);
  if (d <= w.FarRange) return Band(w.MiddleAccuracy, w.NearAccuracy, w.FarRange, w.MiddleRange, d);
  return Band(w.FarAccuracy, w.MiddleAccuracy, w.Range, w.FarRange, d);
}

float VelmorActor::GetCurrentIdealAPCostPerMetre() const {
  // The cost table has five entries; a stance outside it is charged as stance 0 instead of reading
  // past the end.
  const int stance = Stance >= 0 && Stance < 5 ? Stance : 0;
  return StandardAPCostPerMetre * MoveAPCostStraight[static_cast<std::size_t>(stance)];
}

int VelmorActor::GetWeaponType(int slot) const {
  if (slot != 1 && slot != 2) return 0;
  const auto& weapon = slot == 1 ? Weapon : WeaponTwo;
  if (weapon) return weapon->WeaponType;
  // An empty slot counts as a melee weapon only while the soldier is in melee mode and capable of
  // it; this holds for either slot, whatever the other one carries.
  return AttackMode == ATTACKMODE_MELEE && MeleeCapable == 1 ? VelmorWeapon::WEAPONTYPE_MELEE : 0;
}

float VelmorActor::GetWeaponRange() const {
  if (Weapon) return Weapon->Range;
  return AttackMode == ATTACKMODE_MELEE && MeleeCapable == 1 ? MeleeRange : 0.0f;
}

int VelmorActor::IsInTriggerZone(VelmorTriggerZone& zone) {
  return zone.ActorIsIn(*this);
}

int VelmorActor::IsCarryingEntity(const VelmorBaseObject* entity) const {
  // Without this test a null entity would equal the empty pointer of a missing weapon or armour
  // and be reported as carried.
  if (!entity) return 0;
  if (entity == Weapon.get() || entity == Armor.get()) return 1;
  if (!Inventory) return 0;
  for (const auto& row : Inventory->Inventory) {
    for (const auto& item : row) {
      if (item.get() == entity) return 1;
    }
  }
  return 0;
}

int VelmorActor::CloneBaseBrushInfo(VelmorActor& target) const {
  // With no names recorded the target keeps whatever brush info it has.
  if (BaseBrushNameInfo.empty()) return 0;
  const std::size_t n = BaseBrushNameInfo.size();
  auto copy = [n](const std::vector<std::string>& from) {
    // All four arrays take the length of the name array: with 4 names and 3 categories, the fourth
    // category is left empty.
    std::vector<std::string> to(n);
    std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
    return to;
  };
  target.BaseBrushCategoryInfo = copy(BaseBrushCategoryInfo);
  target.BaseBrushNameInfo = copy(BaseBrushNameInfo);
  target.BaseFallbackBrushCategoryInfo = copy(BaseFallbackBrushCategoryInfo);
  target.BaseFallbackBrushNameInfo = copy(BaseFallbackBrushNameInfo);
  return 0;
}

std::shared_ptr<VelmorActor> VelmorActor::Clone(int doNotInstantiate) {
  // The constructor enters the clone in AllActors and gives it an inventory and AI info of its
  // own.
  auto c = std::make_shared<VelmorActor>();
  CopyStoredDefinitionTo(*c);
  // Beside the stored attributes: the object's place and kind, the hands, the shared and copied
  // resources, the brushes and the animation tables.
  c->ObjectType = ObjectType;
  c->Prefab = Prefab;
  c->DevModeEnabled = DevModeEnabled;
  c->XPos = XPos;
  c->YPos = YPos;
  c->ZPos = ZPos;
  c->XOrientation = XOrientation;
  c->YOrientation = YOrientation;
  c->ZOrientation = ZOrientation;
  c->WOrientation = WOrientation;
  c->PortraitTexture = PortraitTexture;
  for (auto [from, to] :
       {std::pair{&Footstep1Sound, &c->Footstep1Sound},
        std::pair{&Footstep2Sound, &c->Footstep2Sound},
        std::pair{&MeleeAttackSound, &c->MeleeAttackSound}, std::pair{&HitSound, &c->HitSound},
        std::pair{&DieSound, &c->DieSound}, std::pair{&HitFloorSound, &c->HitFloorSound}}) {
    // Each sample is cloned, not shared; one that is missing here leaves the clone's pointer
    // untouched.
    if (*from) *to = (*from)->Clone();
  }
  c->WeaponMounts = WeaponMounts;
  c->AttackAnimTimes = AttackAnimTimes;
  // The automatic-attack arrays keep their length; their first five shots are copied.
  auto firstFive = [](const std::vector<float>& from) {
    std::vector<float> to(from.size());
    // Entries past the fifth stay 0: of 8 times, 5 are copied and 3 are zero, while an array of 3
    // is copied whole.
    std::copy_n(from.begin(), std::min<std::size_t>(5, from.size()), to.begin());
    return to;
  };
  for (std::size_t hand = 0; hand < 2; ++hand) {
    c->HandgunWeaponAutoAttackAnimTimes[hand] = firstFive(HandgunWeaponAutoAttackAnimTimes[hand]);
    c->RangedWeaponAutoAttackAnimTimes[hand] = firstFive(RangedWeaponAutoAttackAnimTimes[hand]);
  }
  c->ShadowCastingEnabled = ShadowCastingEnabled;
  c->ShadowReceivingEnabled = ShadowReceivingEnabled;
  c->Playing = Playing;
  c->CurrentAnimation = CurrentAnimation;
  c->AllOneBaseBrush = AllOneBaseBrush;
  CloneBaseBrushInfo(*c);
  c->AnimationList.clear();
  // The records are cloned one by one, so later changes to a record here do not reach the clone's.
  // The list must hold no null record.
  for (const auto& record : AnimationList) c->AnimationList.push_back(record->Clone());
  c->AnimCategoryID = AnimCategoryID;
  c->AnimCategoryName = AnimCategoryName;
  c->AnimCategorySpeed = AnimCategorySpeed;
  c->AnimCategoryBlendTime = AnimCategoryBlendTime;
  c->AnimCategoryTriggers = AnimCategoryTriggers;
  // Comes last, when the fields above are already in place. The models are made anew, so a
  // disabled state has to be carried over by hand.
  if (doNotInstantiate == 0 && Instantiated == 1) {
    c->Instantiate(FinalReleaseMode);
    if (BaseActor && c->BaseActor && BaseActor->Enabled == 0) c->BaseActor->Disable(1);
    if (ShadowActor && c->ShadowActor && ShadowActor->Enabled == 0) c->ShadowActor->Disable(1);
  }
  return c;
}

int VelmorActor::PauseAll() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // Walks the current level's objects, not AllActors, so soldiers that are not in the level, such
  // as a clone not yet added, are left alone. The cast gives null for other kinds of object.
  for (const auto& [name, object] : level->ObjectList) {
    if (auto* actor = dynamic_cast<VelmorActor*>(object.get())) actor->PauseAnimation();
  }
  return 0;
}

int VelmorActor::ResumeAll() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // Reaches every soldier in the level, including any whose animation was not paused by PauseAll.
  for (const auto& [name, object] : level->ObjectList) {
    // The current animation plays on without a change, at the standard speed.
    if (auto* actor = dynamic_cast<VelmorActor*>(object.get())) actor->PlayAnimation(1.0f, -1);
  }
  return 0;
}

// ---- The events the animation triggers fire ----

int VelmorActor::MakeReloadSound() {
  if (Weapon && Weapon->WeaponType == VelmorWeapon::WEAPONTYPE_FIREARM)
    Weapon->MakeReloadSound(SharedSelf());
  return 0;
}
int VelmorActor::TriggerAttack() {
  // Only counts the trigger; no damage or shot is dealt with here.
  ++AttacksTriggered;
  return 0;
}
namespace {
// A sample that is not loaded is skipped.
void PlayAt(const std::shared_ptr<VelmorSoundSample>& sample, const VelmorActor& actor) {
  if (sample) sample->Play(actor.XPos, actor.YPos, actor.ZPos);
}
}  // namespace

int VelmorActor::MakeFootStepSound() {
  // The step is counted even when no sample is loaded, so the count does not depend on sound.
  ++NumFootsteps;
  // The two samples alternate, whether or not each is loaded.
  if (CurrentFootstep == 1) {
    PlayAt(Footstep1Sound, *this);
    CurrentFootstep = 2;
  } else {
    PlayAt(Footstep2Sound, *this);
    CurrentFootstep = 1;
  }
  return 0;
}
int VelmorActor::MakeHitFloorSound() {
  // Like the three events below, plays at the soldier's position at the moment of the call.
  PlayAt(HitFloorSound, *this);
  return 0;
}
int VelmorActor::MakeDieSound() {
  PlayAt(DieSound, *this);
  return 0;
}
int VelmorActor::MakeHitSound() {
  PlayAt(HitSound, *this);
  return 0;
}
int VelmorActor::MakeMeleeAttackSound() {
  PlayAt(MeleeAttackSound, *this);
  return 0;
}
