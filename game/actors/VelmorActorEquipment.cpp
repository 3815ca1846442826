// A soldier's points and what attacks, reloads and reactions cost him, and what he holds and
// wears: the weapon hung on a bone of his model, the weapon stance it gives, and the armour whose
// shield opens around him.

#include <cstddef>
#include <memory>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/ScreenNotices.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/particles/VelmorMuzzleFlash.h"

namespace {

// The 3D engine's attach kinds: to an actor's bone, and to nothing (keeping the world place).
constexpr int kAttachToActor = 2;
constexpr int kAttachToNothing = 99;

// The soldier's card shows his points: it redraws at its next update.
void MarkCard(VelmorActor& actor) {
  velmor::ScreenNotices::Get().ActorPointsChanged(actor);
}

// A missing mesh is ignored, so the equip methods can pass a weapon's or armour's meshes
// unchecked.
void ShowMesh(const std::shared_ptr<Velmor3DMesh>& mesh, int show) {
  if (!mesh) return;
  if (show != 0) {
    mesh->Enable();
  } else {
    mesh->Disable(1);
  }
}

// The weapon stance a weapon gives; 0 for a firearm of no type, which keeps the current stance.
int StanceOf(const VelmorWeapon& weapon) {
  // The result also picks the animation group: a handgun leads to the PISTOL animations, a rifle
  // to the RIFLE ones. Callers must test for 0 and skip SetWeaponStance.
  switch (weapon.WeaponType) {
    case VelmorWeapon::WEAPONTYPE_MELEE:
      return VelmorActor::WEAPONSTANCE_MELEE;
    case VelmorWeapon::WEAPONTYPE_PROJECTILE:
      return VelmorActor::WEAPONSTANCE_PROJECTILE;
    case VelmorWeapon::WEAPONTYPE_FIREARM:
      if (weapon.FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN)
        return VelmorActor::WEAPONSTANCE_WEAPON1;
      if (weapon.FirearmType == VelmorWeapon::FIREARMTYPE_RIFLE)
        return VelmorActor::WEAPONSTANCE_WEAPON2;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// ---- Points ----

int VelmorActor::SetHitPoints(int n) {
  MarkCard(*this);
  // Held between 0 and the maximum: with a maximum of 50, -5 becomes 0 and 70 becomes 50. The card
  // was only marked above, so it still shows the value stored here.
  HitPoints = n < 0 ? 0 : (n > MaximumHitPoints ? MaximumHitPoints : n);
  return 0;
}

int VelmorActor::SetMaximumHitPoints(int n) {
  MarkCard(*this);
  // Does not touch HitPoints; the new limit takes effect at the next SetHitPoints. To raise both,
  // set the maximum first, or the points are cut to the old one.
  MaximumHitPoints = n;
  return 0;
}

int VelmorActor::SetMaximumActionPoints(int n) {
  MarkCard(*this);
  MaximumActionPoints = n;
  return 0;
}

int VelmorActor::SetActionPoints(int n) {
  MarkCard(*this);
  // Stored as given, without the limits SetHitPoints applies, so the caller decides the range.
  ActionPoints = n;
  return 0;
}

int VelmorActor::SubtractPassiveAttackActionPoints(int n) {
  PassiveAttackActionPoints -= n;
  return 0;
}

int VelmorActor::SubtractPassiveDefenseActionPoints(int n) {
  PassiveDefenseActionPoints -= n;
  // Only the defence pool stops at 0: taking 5 from 3 leaves 0 here but -2 in the attack pool.
  if (PassiveDefenseActionPoints < 0) PassiveDefenseActionPoints = 0;
  return 0;
}

int VelmorActor::CanTargetAllies() const {
  return Weapon ? Weapon->TargetsAllies : 0;
}

int VelmorActor::CausesPain() const {
  // Turns the weapon's flag round: CausesNoPain 1 gives 0. Bare hands cause pain.
  return Weapon ? 1 - Weapon->CausesNoPain : 1;
}

int VelmorActor::HasAmmunitionForCurrentWeapon() const {
  // There are three answers: -1 when no ammunition is needed, 1 when the inventory holds some, 0
  // when it does not. Compare with 1 or 0 explicitly, since -1 also counts as true in a plain
  // test.
  if (!Weapon || Weapon->UsesAmmo != 1) return -1;
  return Inventory && Inventory->ContainsAmmoClass(Weapon->AmmoClass) == 1 ? 1 : 0;
}

// ---- Attack costs ----

int VelmorActor::GetAttackActionPoints(int mode) const {
  // Unarmed, the mode asked for is ignored and the soldier's own melee cost is returned.
  // GetCurrentAttackActionPoints checks the mode itself for that reason.
  if (!Weapon) return MeleeCapable == 1 ? MeleeAPCost : 0;
  switch (mode) {
    case ATTACKMODE_AIMED:
      return Weapon->AimedAPCost;
    case ATTACKMODE_SNAPSHOT:
      return Weapon->SnapAPCost;
    case ATTACKMODE_AUTO:
      return Weapon->AutoAPCost;
    case ATTACKMODE_MELEE:
      return Weapon->MeleeAPCost;
    default:
      return 0;
  }
}

int VelmorActor::GetCurrentAttackActionPoints() const {
  if (!Weapon) return AttackMode == ATTACKMODE_MELEE && MeleeCapable == 1 ? MeleeAPCost : 0;
  return GetAttackActionPoints(AttackMode);
}

int VelmorActor::SubtractAttackActionPoints() {
  return SubtractActionPoints(GetCurrentAttackActionPoints());
}

int VelmorActor::SubtractAttackActionPoints_Passive() {
  // With a weapon only a snapshot draws on the passive pool; the other modes take nothing. This
  // pool is separate from the ActionPoints spent in his own attacks.
  if (Weapon) {
    if (AttackMode == ATTACKMODE_SNAPSHOT) SubtractPassiveAttackActionPoints(Weapon->SnapAPCost);
  } else if (AttackMode == ATTACKMODE_MELEE && MeleeCapable == 1) {
    SubtractPassiveAttackActionPoints(MeleeAPCost);
  }
  return 0;
}

int VelmorActor::CanAffordToAttack() const {
  // Here 0 means he cannot attack, while a cost of 0 from GetCurrentAttackActionPoints can mean
  // that no attack exists. The cost alone therefore cannot replace this check.
  if (!Weapon) {
    return AttackMode == ATTACKMODE_MELEE && MeleeCapable == 1 ? CanAffordActionPoints(MeleeAPCost)
                                                               : 0;
  }
  // Unknown modes are refused here; otherwise they would be tested against the price of 0 that
  // GetAttackActionPoints gives them.
  switch (AttackMode) {
    case ATTACKMODE_AIMED:
    case ATTACKMODE_SNAPSHOT:
    case ATTACKMODE_AUTO:
    case ATTACKMODE_MELEE:
      return CanAffordActionPoints(GetAttackActionPoints(AttackMode));
    default:
      return 0;
  }
}

int VelmorActor::CanAffordToPassiveAttack() const {
  // Reactions are priced as snapshots whatever AttackMode is set, or as a melee attack without a
  // weapon.
  if (Weapon) return CanAffordPassiveAttackPoints(Weapon->SnapAPCost);
  return MeleeCapable == 1 ? CanAffordPassiveAttackPoints(MeleeAPCost) : 0;
}

int VelmorActor::CanAffordToReload() const {
  if (!Weapon || Weapon->UsesAmmo != 1) return 0;
  return CanAffordActionPoints(Weapon->GetReloadAPCost());
}

int VelmorActor::GetCurrentAttackCost() {
  // The cost is that of the soldier bound to the current player's controller, and 0 when there is
  // no player, controller or bound soldier.
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller || !player->Controller->BoundActor) return 0;
  const VelmorActor& actor = *player->Controller->BoundActor;
  switch (actor.AttackMode) {
    case ATTACKMODE_AIMED:
    case ATTACKMODE_SNAPSHOT:
    case ATTACKMODE_AUTO:
      return actor.Weapon ? actor.GetAttackActionPoints(actor.AttackMode) : 0;
    case ATTACKMODE_MELEE:
      return actor.Weapon ? actor.Weapon->MeleeAPCost : actor.MeleeAPCost;
    default:
      return 0;
  }
}

// ---- Equipment ----

int VelmorActor::WeaponBone(const VelmorWeapon& weapon, int slot, int& mountSet) const {
  const std::size_t hand = slot == 2 ? 1 : 0;
  // The bone and the offsets are chosen separately. A melee weapon hangs on the handgun's bone but
  // uses the melee offsets, and so does a firearm of no type; rifles and thrown weapons use their
  // own set for both.
  int boneSet = MOUNT_HANDGUN;
  switch (weapon.WeaponType) {
    case VelmorWeapon::WEAPONTYPE_MELEE:
      mountSet = MOUNT_MELEE;
      break;
    case VelmorWeapon::WEAPONTYPE_FIREARM:
      if (weapon.FirearmType == VelmorWeapon::FIREARMTYPE_HANDGUN) {
        mountSet = MOUNT_HANDGUN;
      } else if (weapon.FirearmType == VelmorWeapon::FIREARMTYPE_RIFLE) {
        mountSet = MOUNT_RANGED;
        boneSet = MOUNT_RANGED;
      } else {
        mountSet = MOUNT_MELEE;
      }
      break;
    case VelmorWeapon::WEAPONTYPE_PROJECTILE:
      mountSet = MOUNT_PROJECTILE;
      boneSet = MOUNT_PROJECTILE;
      break;
    default:
      // Tells Mount that this weapon has no place on the model, so it must not index the mounts.
      mountSet = -1;
      return -1;
  }
  return WeaponMounts[hand][static_cast<std::size_t>(boneSet)].PositionBoneID;
}

namespace {

// Hangs the weapon's pivot on the bone with the mount set's offset (plus the weapon's own) and
// rotation.
void Mount(VelmorActor& actor, VelmorWeapon& weapon, int slot) {
  int set = -1;
  const int bone = actor.WeaponBone(weapon, slot, set);
  if (set < 0 || !weapon.Pivot || !actor.BaseActor) return;
  const auto& m = actor.WeaponMounts[slot == 2 ? 1 : 0][static_cast<std::size_t>(set)];
  // The pivot is attached first, so the position and rotation set afterwards count from the bone
  // and not from the world.
  if (CTVMesh* engine = weapon.Pivot->TVMeshHandle.get())
    engine->AttachTo(kAttachToActor, actor.BaseActor->getIndex(), bone, 0, 0);
  weapon.Pivot->SetPosition(m.OffsetX + weapon.MountOffsetX, m.OffsetY + weapon.MountOffsetY,
                            m.OffsetZ + weapon.MountOffsetZ);
  // Starts as no rotation, which is what the weapon keeps if the maths library is not there.
  cTV_3DQUATERNION q{0.0f, 0.0f, 0.0f, 1.0f};
  if (VelmorGame::GraphicsEngine && VelmorGame::GraphicsEngine->TVMathLibrary)
    VelmorGame::GraphicsEngine->TVMathLibrary->TVQuaternionRotationYawPitchRoll(
        q, m.RotationX, m.RotationY, m.RotationZ);
  weapon.Pivot->SetQuaternion(q);
}

void Unmount(VelmorWeapon& weapon) {
  if (!weapon.Pivot) return;
  if (CTVMesh* engine = weapon.Pivot->TVMeshHandle.get())
    engine->AttachTo(kAttachToNothing, 0, -1, 1, 0);
}

void CopyHand(VelmorActor& actor, std::size_t from, std::size_t to) {
  // The mounts and the three sets of attack times belong together: shots are timed per hand, so
  // copying only some would fire one hand's weapon at the other's moments. What the target hand
  // had is overwritten.
  actor.WeaponMounts[to] = actor.WeaponMounts[from];
  actor.AttackAnimTimes[to] = actor.AttackAnimTimes[from];
  actor.HandgunWeaponAutoAttackAnimTimes[to] = actor.HandgunWeaponAutoAttackAnimTimes[from];
  actor.RangedWeaponAutoAttackAnimTimes[to] = actor.RangedWeaponAutoAttackAnimTimes[from];
}

}  // namespace

int VelmorActor::EquipWeapon(const std::shared_ptr<VelmorWeapon>& weapon, int playSound) {
  if (!weapon) return 0;
  weapon->SetCurrentLocationWeapon(SharedSelf());
  ShowMesh(weapon->BaseMesh, 1);
  // A mesh's world transform is worked out whenever it is read, so nothing waits for a frame.
  ShowMesh(weapon->ShadowMesh, 1);
  // Must come before Weapon is assigned: the comparison keeps the sound from playing when the
  // weapon already in hand is equipped again.
  if (playSound == 1 && weapon != Weapon) MakeReloadSound();
  Mount(*this, *weapon, 1);
  for (const auto& mesh : {weapon->Pivot, weapon->BaseMesh, weapon->ShadowMesh}) {
    if (mesh) mesh->SetStatic();
  }
  Weapon = weapon;
  // Comes last because it may restart the idle, which then shows the stance of the new weapon.
  if (const int stance = StanceOf(*weapon); stance != 0) SetWeaponStance(stance, 0);
  return 0;
}

int VelmorActor::EquipWeaponTwo(const std::shared_ptr<VelmorWeapon>& weapon) {
  if (!weapon) return 0;
  weapon->SetCurrentLocationWeaponTwo(SharedSelf());
  ShowMesh(weapon->BaseMesh, 1);
  ShowMesh(weapon->ShadowMesh, 1);
  Mount(*this, *weapon, 2);
  WeaponTwo = weapon;
  // The stance follows whichever weapon was equipped last, so the second one replaces the stance
  // the first gave.
  if (const int stance = StanceOf(*weapon); stance != 0) SetWeaponStance(stance, 0);
  return 0;
}

int VelmorActor::CopyWeaponOneToWeaponTwo() {
  // Copies the hand's mounts and timings, not the weapon held: Weapon and WeaponTwo stay as they
  // are.
  CopyHand(*this, 0, 1);
  return 0;
}

int VelmorActor::CopyWeaponTwoToWeaponOne() {
  CopyHand(*this, 1, 0);
  return 0;
}

int VelmorActor::EquipArmor(const std::shared_ptr<VelmorArmor>& armor) {
  if (!armor) return 0;
  armor->SetCurrentLocationArmor(SharedSelf());
  Armor = armor;
  // A disabled shield stays shut. UnEquipArmor closes under the same condition, so the two tests
  // must stay alike.
  if (armor->PersonalShield && armor->PersonalShieldDisabled == 0)
    armor->PersonalShield->Open(SharedSelf(), armor->PersonalShieldSize);
  // Worn armour is hidden, unlike a weapon, which is shown in the hand.
  ShowMesh(armor->BaseMesh, 0);
  ShowMesh(armor->ShadowMesh, 0);
  return 0;
}

int VelmorActor::UnEquipWeapon(int keepAnimation) {
  if (!Weapon) return 0;
  ShowMesh(Weapon->BaseMesh, 0);
  ShowMesh(Weapon->ShadowMesh, 0);
  Unmount(*Weapon);
  for (const auto& mesh : {Weapon->Pivot, Weapon->BaseMesh, Weapon->ShadowMesh}) {
    if (mesh) mesh->SetDynamic();
  }
  // Released only after the meshes are hidden, detached and made dynamic again, since all of that
  // goes through this pointer.
  Weapon.reset();
  return SetWeaponStance(WEAPONSTANCE_MELEE, keepAnimation);
}

int VelmorActor::UnEquipWeaponTwo(int keepAnimation) {
  if (!WeaponTwo) return 0;
  ShowMesh(WeaponTwo->BaseMesh, 0);
  ShowMesh(WeaponTwo->ShadowMesh, 0);
  Unmount(*WeaponTwo);
  WeaponTwo.reset();
  return SetWeaponStance(WEAPONSTANCE_MELEE, keepAnimation);
}

int VelmorActor::UnEquipArmor(int /*flag*/) {
  // The shield has to be closed while the armour is still held, as it is reached through it.
  if (Armor && Armor->PersonalShield && Armor->PersonalShieldDisabled == 0)
    Armor->PersonalShield->Close();
  Armor.reset();
  return 0;
}

int VelmorActor::SetWeaponStance(int weaponStance, int keepAnimation) {
  WeaponStance = weaponStance;
  // The stance is stored first because the idle is chosen from it. A soldier who is walking or
  // attacking is not interrupted; the new stance shows when his next animation starts.
  if (keepAnimation == 0 && VisiblyIdling == 1) BeginIdleAnimation(1);
  return 0;
}

int VelmorActor::PlaceItemInHand(const std::shared_ptr<VelmorEntity>& item) {
  if (!item || !item->Pivot || !BaseActor) return 0;
  // Any item goes to the first hand's handgun bone, whatever its kind.
  const int bone = WeaponMounts[0][MOUNT_HANDGUN].PositionBoneID;
  if (CTVMesh* engine = item->Pivot->TVMeshHandle.get()) {
    engine->AttachTo(kAttachToActor, BaseActor->getIndex(), bone, 0, 0);
    item->Pivot->SetPosition(0.0f, 0.0f, 0.0f);
    // Attaching, moving to the bone's origin and detaching again leaves the item free in the world
    // at the hand's place. DropPossessions relies on this to let things fall from there.
    engine->AttachTo(kAttachToNothing, 0, -1, 1, 0);
  }
  return 0;
}

int VelmorActor::ForceWeaponUpdate() {
  // Runs at most once per step: UpdateAll sets the flag back to 0 for each soldier, and repeated
  // calls in between return at once.
  if (WeaponUpdateForced == 1 || !Weapon) return 0;
  // The bones move with the animation update; the meshes hung on them follow when read.
  if (BaseActor) BaseActor->Update();
  // Follows the animation update, so the matrices are worked out from the new pose and not the
  // last one.
  if (BaseActor) BaseActor->ForceMatrixUpdate();
  WeaponUpdateForced = 1;
  return 0;
}
