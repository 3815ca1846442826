// The blast of an exploding entity on the soldiers around it: each one it reaches, unshielded by a
// wall, gets the explosion's attack record. Declared with the entity's other blast
// (game/world/entities/EntityBlast.h), which the entity sets off; the damage it deals is
// combat's.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/EntityBlast.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// Whether a wall stands between the blast and the point: the first body on the line that is not
// the exploding entity itself.
bool Shielded(const VelmorEntity& entity, cTV_3DVECTOR from, const cTV_3DVECTOR& to) {
  const VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (!engine || !engine->TVPhysics) return false;
  CTVPhysics& physics = *engine->TVPhysics;
  // The blast starts inside its own body: a ray leaving it is cast again from where it left.
  for (int pass = 0; pass < 4; ++pass) {
    cTV_COLLISIONRESULT hit;
    physics.AdvancedCollision(from, to, hit);
    if (!hit.bHasCollided) return false;
    if (physics.GetBodyTag(hit.iEntityID) != entity.Name) return true;
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= 0.0f) return false;
    const float step = 0.01f / length;
    from = {hit.vCollisionImpact.x + dx * step, hit.vCollisionImpact.y + dy * step,
            hit.vCollisionImpact.z + dz * step};
  }
  return false;
}

}  // namespace

int velmor::world::BlastActors(VelmorEntity& entity) {
  const std::shared_ptr<VelmorLevel> level = entity.LevelOrCurrent();
  if (!level) return 0;
  const cTV_3DVECTOR centre{entity.XPos, entity.YPos, entity.ZPos};
  cTV_3DVECTOR origin;
  entity.GetCenterPoint(origin.x, origin.y, origin.z);
  std::vector<std::shared_ptr<VelmorActor>> actors;
  for (const auto& [name, object] : level->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
  }
  int hits = 0;
  for (const auto& actor : actors) {
    if (actor->IsEnabled() != 1 || actor->CanStillGetHit() != 1) continue;
    const float dx = actor->XPos - entity.XPos, dz = actor->ZPos - entity.ZPos;
    if (std::sqrt(dx * dx + dz * dz) > entity.ExplosionRadius) continue;
    cTV_3DVECTOR body;
    actor->GetCenterPoint(body.x, body.y, body.z);
    if (Shielded(entity, origin, body)) continue;
    const auto record = VelmorAttackResult::ActorTakesExplosionDamage(
        actor, centre, entity.ExplosionStrength, entity.ExplosionRadius);
    record->Source = entity.getName();
    actor->GetsHit(record);
    ++hits;
  }
  return hits;
}
