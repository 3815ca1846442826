/*
 * Simulates particles purely as ages, which is enough to count them, and keeps the systems in one
 * shared table. Step advances the emitters of one system, while ParticleStore creates, copies,
 * renames and finds systems by id. A system's name is held both in the object and in its table
 * slot.
 */
#include "platform/gfx/Particles.h"

#include <algorithm>

namespace platform::gfx {

void ParticleSystem::Step(float seconds) {
  if (seconds <= 0) return;
  for (auto& [index, e] : emitters.Items()) {
    // Ageing and removal come before spawning, so a new particle leaves this step with age 0.
    for (float& age : e.ages) age += seconds;
    const float life = e.lifetime;
    e.ages.erase(std::remove_if(e.ages.begin(), e.ages.end(), [life](float a) { return a >= life; }),
                 e.ages.end());
    // Comes after the ageing, so a switched-off emitter still lets its living particles run out.
    if (!enabled || !e.enabled || e.power <= 0) continue;
    // The fraction carries over: power 10 with steps of 0.25 s adds 2.5, spawning 2 and then 3.
    e.pending += e.power * seconds;
    while (e.pending >= 1.0f) {
      e.pending -= 1.0f;
      // At the limit the pending unit is still used up, so no burst follows when room appears.
      if (int(e.ages.size()) < e.maxParticles) e.ages.push_back(0.0f);
    }
  }
}

int ParticleSystem::ParticleCount() const {
  int n = 0;
  for (const auto& [index, e] : emitters.Items()) n += int(e.ages.size());
  return n;
}

ObjectTable<ParticleSystem>& ParticleSystemTable() {
  static ObjectTable<ParticleSystem> table(ObjectKind::ParticleSystem);
  return table;
}

int ParticleStore::Create(const std::string& name) {
  auto s = std::make_unique<ParticleSystem>();
  s->name = name;
  return ParticleSystemTable().Add(std::move(s), name);
}

int ParticleStore::Duplicate(int system, const std::string& name) {
  const ParticleSystem* s = Get(system);
  if (!s) return 0;
  auto copy = std::make_unique<ParticleSystem>(*s);
  copy->name = name;
  return ParticleSystemTable().Add(std::move(copy), name);
}

bool ParticleStore::Rename(int system, const std::string& name) {
  ParticleSystem* s = Get(system);
  if (!s) return false;
  // Both copies must change together, since FindByName looks only at the table's.
  s->name = name;
  return ParticleSystemTable().SetName(system, name);
}

int ParticleStore::FindByName(const std::string& name) const {
  return ParticleSystemTable().FindByName(name);
}

int ParticleStore::GlobalParticleCount() const {
  int n = 0;
  ParticleSystemTable().ForEach([&](int, ParticleSystem& s) { n += s.ParticleCount(); });
  return n;
}

}  // namespace platform::gfx
