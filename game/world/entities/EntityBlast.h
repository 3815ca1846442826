#pragma once
// The blast of an exploding entity on the soldiers around it: the damage of a normal blast is
// combat's (game/combat/EntityBlasts.cpp), the stun of a stun or EMP blast the world's
// (EntityStunBlast.cpp).

class VelmorEntity;

namespace velmor::world {

// Every enabled soldier of the entity's level within the entity's explosion radius (ground plane)
// that can still be hit and that no wall shields from the blast gets the explosion's attack
// result. Returns the number of soldiers hit.
int BlastActors(VelmorEntity& entity);
// Every enabled soldier within the radius of a stun blast that is organic, or of an EMP blast that
// is electrical, and can still be hit is stunned by it. Returns the number of soldiers stunned.
int StunActors(VelmorEntity& entity);

}  // namespace velmor::world
