// One emitter of a particle system advanced on its own, as the game advances each emitter of its
// particle systems by the step's time.

#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "platform/gfx/surfaces/Particles.h"

int CTVParticleSystem::UpdateEx(int emitter, float seconds) {
  platform::gfx::ParticleSystem* ps = platform::gfx::ParticleStore::Instance().Get(WrapperHandle);
  platform::gfx::Emitter* e = ps ? ps->emitters.Get(emitter) : nullptr;
  if (e) ps->StepEmitter(*e, seconds);
  return 0;
}
