/*
 * Reads the observer's two sight maps and both soldiers' coordinates to tell what one soldier
 * knows of another and how the two lie to each other. The visibility answer chooses the believed
 * tile, so a soldier in neither map has none. The attacking distance reads the real tiles instead,
 * whatever the sight maps say.
 */
#include "game/tactics/ai/ActorBeliefs.h"

#include <cmath>
#include <numbers>

#include "game/actors/VelmorActor.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/items/VelmorWeapon.h"

namespace velmor::ai {

int GetCurrentVisibilityForActor(const VelmorActor& actor, const VelmorActor& observer) {
  if (observer.VisibleActors.count(actor.Name) != 0) return kVisibilitySeen;
  if (observer.UnseenVisibleActors.count(actor.Name) != 0) return kVisibilityRemembered;
  return kVisibilityNone;
}

std::shared_ptr<VelmorPathNode> GetBelievedPathNode(const VelmorActor& actor,
                                                    const VelmorActor& observer) {
  switch (GetCurrentVisibilityForActor(actor, observer)) {
    case kVisibilitySeen:
      return actor.PathNode;
    case kVisibilityRemembered:
      return actor.UnseenPathNode;
    default:
      return nullptr;
  }
}

int GetCurrentDirectionToActor(const VelmorActor& actor, const VelmorActor& other) {
  // For two soldiers on the same point both differences are 0 and atan2 gives 0, the same angle as
  // for one straight along +X.
  const float degrees = std::atan2(other.ZPos - actor.ZPos, other.XPos - actor.XPos) * 180.0f /
                        std::numbers::pi_v<float>;
  // The angle of -180 to 180 becomes 22.5 to 382.5, so the rule must accept values past 360.
  return VelmorBaseObject::GetDirectionFromAngle(degrees + 202.5f);
}

float GetDistanceToActor(const VelmorActor& actor, const VelmorActor& other) {
  return std::hypot(other.XPos - actor.XPos, other.ZPos - actor.ZPos);
}

float GetAttackingDistanceToActor(const VelmorActor& attacker, const VelmorActor& target) {
  const VelmorPathNode* from = attacker.PathNode.get();
  const VelmorPathNode* to = target.PathNode.get();
  // Each end falls back on its own, so a tile may be measured against a bare position.
  const float fx = from ? from->X : attacker.XPos, fz = from ? from->Z : attacker.ZPos;
  const float tx = to ? to->X : target.XPos, tz = to ? to->Z : target.ZPos;
  return std::hypot(tx - fx, tz - fz);
}

float GetGrenadeScore(const VelmorWeapon& weapon) {
  return weapon.ExplodeWhenFrozen * weapon.WeaponType ==
                 4 * (weapon.MinimumDamage + weapon.MaximumDamage)
             ? 1.0f
             : 0.0f;
}

}  // namespace velmor::ai
