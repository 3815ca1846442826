/*
 * Copies the soldier's position into the look-at point; a null soldier leaves it unchanged, and
 * both flags are ignored.
 */
#include "game/world/VelmorGameCamera.h"

#include "game/actors/VelmorActor.h"

int VelmorGameCamera::SetToActor(const std::shared_ptr<VelmorActor>& actor, int /*changeRotation*/,
                                 int /*changeZoom*/) {
  if (actor) actor->GetPosition(LookAtX, LookAtY, LookAtZ);
  return 0;
}
