#include "platform/gfx/surfaces/Particles.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/surfaces/Draw2D.h"

namespace platform::gfx {

float Emitter::RunLength() const {
  if (emitterKeyCount > 0 && emitterKeys.size() >= size_t(emitterKeyCount) * 72) {
    float key = 0;  // the key is the 14th float of a packed emitter keyframe
    std::memcpy(&key, emitterKeys.data() + size_t(emitterKeyCount - 1) * 72 + 52, 4);
    return key;
  }
  return lifetime;
}

void ParticleSystem::Step(float seconds) {
  if (seconds <= 0) return;
  for (auto& [index, e] : emitters.Items()) StepEmitter(e, seconds);
}

void ParticleSystem::StepEmitter(Emitter& e, float seconds) const {
  if (seconds <= 0) return;
  for (float& age : e.ages) age += seconds;
  const float life = e.lifetime;
  auto dead = [life](float a) { return a >= life; };
  e.ages.erase(std::remove_if(e.ages.begin(), e.ages.end(), dead), e.ages.end());
  // A run that is over emits nothing more; what it emitted still ages out above.
  const float emitting = e.looping ? seconds : std::min(seconds, e.RunLength() - e.runTime);
  e.runTime += seconds;
  if (enabled && e.enabled && e.power > 0 && emitting > 0) {
    // Particles leave the emitter evenly over the step, each one 1 / power after the previous.
    const float interval = 1.0f / e.power;
    float t = (1.0f - e.pending) * interval;  // time into the step of the next emission
    while (t <= emitting + 1e-6f) {
      if (int(e.ages.size()) < e.maxParticles) e.ages.push_back(std::max(seconds - t, 0.0f));
      t += interval;
    }
    e.pending = 1.0f - (t - emitting) / interval;
  }
  e.ages.erase(std::remove_if(e.ages.begin(), e.ages.end(), dead), e.ages.end());
}

int ParticleSystem::ParticleCount() const {
  int n = 0;
  for (const auto& [index, e] : emitters.Items()) n += int(e.ages.size());
  return n;
}

ObjectTable<ParticleSystem>& ParticleSystemTable() {
  // Lives until the process ends: the game's class-wide particle systems (library prototypes) give
  // their engine systems back when they are released at exit, after function statics are gone.
  static auto* table = new ObjectTable<ParticleSystem>(ObjectKind::ParticleSystem);
  return *table;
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

bool RecordParticleDraw(int id, const ParticleSystem& system) {
  if (!system.enabled) return false;
  DrawLog::Instance().Record("ParticleSystem_Render",
                             {DrawArg::I(id), DrawArg::I(system.ParticleCount())});
  return true;
}

int RecordAllParticleDraws() {
  int drawn = 0;
  ParticleSystemTable().ForEach([&](int id, const ParticleSystem& system) {
    if (RecordParticleDraw(id, system)) ++drawn;
  });
  return drawn;
}

}  // namespace platform::gfx
