#pragma once
// What a strike and its hits tell the rest of the game, in one place: the computer players hear
// the shot and perceive the injury, the tutorial follows the player's own strikes, and the struck
// soldier or entity shows its floating note ("Missed", "Hit: 12 HP"). Combat (game/combat) and
// the hit side (the soldier's, the entity's and the area's GetsHit) call the installed notices;
// none of them calls the AI, the tutorial or the indicators itself.
//
// This header is the one part of game/combat/ that the world and the soldiers may include
// (scripts/check layers): they receive hits, combat resolves them. The game installs its answer
// when the game object is made (game/interface/GameCombatNotices.h). The base class tells no one,
// as where the game has no computer players, tutorial or indicators to tell (a test of the rules
// alone); it serves while nothing is installed.

#include <memory>

class VelmorActor;
class VelmorEntity;
class VelmorHitResult;

namespace velmor {

class CombatNotices {
 public:
  // The strikes the tutorial teaches.
  enum class Strike { Melee, Firearm, Burst, Throw };

  virtual ~CombatNotices() = default;

  // The installed notices, or the ones that tell no one while none are installed.
  static CombatNotices& Get();
  // Makes notices the ones called from now on; null goes back to the ones that tell no one. The
  // notices are not owned and must outlive their installation.
  static void Install(CombatNotices* notices);

  // ---- The strike ----
  // The attacker's weapon was used where he stands, heard within `radius` at `volume`.
  virtual void WeaponHeard(const VelmorActor& /*attacker*/, float /*radius*/, float /*volume*/) {}
  // The attacker struck: a blow, a shot, a burst's shot or a throw.
  virtual void Struck(const VelmorActor& /*attacker*/, Strike /*strike*/) {}

  // ---- The hit side ----
  // The soldier lost (or, healed, gained) hit points: the record's damage is applied and his hit
  // points are those after it.
  virtual void ActorInjured(VelmorActor& /*actor*/, const VelmorHitResult& /*result*/) {}
  // The soldier's or entity's floating note of the blow: the record missed, hit or healed it.
  virtual void ActorStruck(VelmorActor& /*actor*/, const VelmorHitResult& /*result*/) {}
  virtual void EntityStruck(VelmorEntity& /*entity*/, const VelmorHitResult& /*result*/) {}
};

}  // namespace velmor
