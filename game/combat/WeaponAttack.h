#pragma once
// A weapon used against a soldier or an entity: the melee strike applied at once, the firearm's
// shot carried by its bullet trail (a burst's further shots resolved in advance and replayed), the
// throw, and the blow of a soldier with nothing in his hand. The weapon keeps its data and its
// effects (muzzle flash, sounds, the throw's flight and blast); the attack resolves the strike and
// calls them. VelmorWeapon::Attack, AttackAuto and UsePrecalculatedAutoAttack and
// VelmorActor::MeleeAttack are these functions under the names the weapon and the soldier give
// them.

#include <memory>

class VelmorActor;
class VelmorAttackResult;
class VelmorEntity;
class VelmorWeapon;

namespace velmor::combat {

// Fires, strikes or throws the weapon at the actor (target type VelmorActor::ATTACKOBJECT_ACTOR)
// or entity; returns the fired trail's flight for a firearm hit with a trail, else 0. A
// precalculated record is replayed instead of resolved; doNotHit 1 shows the shot without applying
// it. `additionalShots` further shots of a burst are resolved in advance into the weapon's table.
float WeaponAttack(VelmorWeapon& weapon, const std::shared_ptr<VelmorActor>& attacker,
                   int targetType, const std::shared_ptr<VelmorActor>& targetActor,
                   const std::shared_ptr<VelmorEntity>& targetEntity, int additionalShots,
                   const std::shared_ptr<VelmorAttackResult>& precalculated, int* hitCompletion,
                   int doNotHit);
// Replays the k-th (1 to 4) shot of a burst resolved in advance; 0 when there is none.
float ReplayPrecalculatedShot(VelmorWeapon& weapon, int k, int* hitCompletion);
// The blow of a soldier with nothing in his hand, applied at once even when it misses (the target
// learns of the blow that failed); completion flag as the weapon's attack.
int UnarmedStrike(const std::shared_ptr<VelmorActor>& attacker, int targetKind,
                  const std::shared_ptr<VelmorActor>& targetActor,
                  const std::shared_ptr<VelmorEntity>& targetEntity, int* completed);

}  // namespace velmor::combat
