// The blast of a stun or EMP entity: soldiers within it are stunned instead of hurt (an EMP stuns
// only what runs on electricity, a stun blast only what lives), and an EMP puts electrical
// weapons out of use.

#include <cmath>
#include <memory>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/world/entities/EntityBlast.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

int velmor::world::StunActors(VelmorEntity& entity) {
  const auto level = entity.LevelOrCurrent();
  if (!level) return 0;
  std::vector<std::shared_ptr<VelmorActor>> actors;
  for (const auto& [name, object] : level->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
  }
  const bool emp = entity.ExplosionType == VelmorEntity::EXPLOSIONTYPE_EMP;
  int stunned = 0;
  for (const auto& actor : actors) {
    if (actor->IsEnabled() != 1 || actor->CanStillGetHit() != 1) continue;
    const float dx = actor->XPos - entity.XPos, dz = actor->ZPos - entity.ZPos;
    const float distance = std::sqrt(dx * dx + dz * dz);
    if (distance > entity.ExplosionRadius) continue;
    // An EMP also puts the electrical weapon in a soldier's hands out of use, whatever he is.
    if (emp && actor->Weapon && actor->Weapon->IsElectrical() == 1)
      actor->Weapon->Stun(distance, entity.ExplosionRadius, entity.ExplosionStrength);
    if ((emp ? actor->IsElectrical() : actor->IsOrganic()) != 1) continue;
    actor->Stun(distance, entity.ExplosionRadius, entity.ExplosionStrength);
    ++stunned;
  }
  return stunned;
}
