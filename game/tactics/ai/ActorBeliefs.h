#pragma once
// What one soldier knows of another, as the AI queries and the AI script functions read it: whether
// it sees or only remembers the other and on which tile it believes it stands, the direction and
// ground distance towards it, and the distance an attack between the two would span.

#include <memory>

class VelmorActor;
class VelmorPathNode;
class VelmorWeapon;

namespace velmor::ai {

inline constexpr int kVisibilitySeen = 1;
inline constexpr int kVisibilityNone = 2;
inline constexpr int kVisibilityRemembered = 3;

// 1 when the observer sees the actor, 3 when it only remembers it at a last-known tile, else 2 (a
// soldier that is seen is never also taken as remembered).
int GetCurrentVisibilityForActor(const VelmorActor& actor, const VelmorActor& observer);
// The actor's tile when the observer sees it, its last-known tile when the observer only remembers
// it, else null.
std::shared_ptr<VelmorPathNode> GetBelievedPathNode(const VelmorActor& actor,
                                                    const VelmorActor& observer);
// The standard direction 1..8 in which `other` lies seen from `actor` (4 for the same point, as
// the angle rule gives it).
int GetCurrentDirectionToActor(const VelmorActor& actor, const VelmorActor& other);
// Ground distance between the two soldiers' positions.
float GetDistanceToActor(const VelmorActor& actor, const VelmorActor& other);
// Ground distance from the attacker's tile to the target's tile, where the shot leaves and lands;
// a soldier without a tile counts from its position.
float GetAttackingDistanceToActor(const VelmorActor& attacker, const VelmorActor& target);
// The computer player's ranking of exploding thrown weapons: 1.0 when ExplodeWhenFrozen x
// WeaponType equals 4 x (MinimumDamage + MaximumDamage), else 0.0.
float GetGrenadeScore(const VelmorWeapon& weapon);

}  // namespace velmor::ai
