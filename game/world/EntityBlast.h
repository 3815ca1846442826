#pragma once
// The blast of an exploding entity on the soldiers around it (VelmorEntityHit.cpp).

class VelmorEntity;

namespace velmor::world {

// Every enabled soldier of the current level within the entity's explosion radius (ground plane)
// that can still be hit and that no wall shields from the blast gets the explosion's attack
// result. Returns the number of soldiers hit.
int BlastActors(VelmorEntity& entity);

}  // namespace velmor::world
