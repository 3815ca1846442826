#pragma once
// Particle systems of the stand-in: emitters and attractors with every setting the binding can
// give them. Emitters emit by their power (particles per second) up to their maximum and each
// particle lives its lifetime, so the particle counts follow what the systems would hold. A looping
// emitter emits for ever; one that does not loop emits for one run (up to the key of its last
// emitter keyframe, or one particle lifetime without keyframes) and then only lets its particles
// die, so an effect such as an explosion runs out. No particle is drawn or moved yet.

#include <string>
#include <vector>

#include "platform/gfx/core/IndexedStore.h"
#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct Emitter {
  int type = 0;
  int maxParticles = 0;
  int billboardTexture = 0;
  float billboardWidth = 1, billboardHeight = 1;
  int shader = 0, miniMesh = 0;
  int pointSprite = 0;
  float pointSpriteSize = 1;
  int pointSpriteFlag = 0;
  Vec3 pointSpriteScale;
  int shape = 0;
  Vec3 boxSize;
  float sphereRadius = 0;
  int directionMode = 0;
  Vec3 direction{0, 1, 0}, directionRandom;
  float power = 0;     // particles per second
  float lifetime = 1;  // seconds
  float speed = 0;
  int emitterKeyFlags = 0, emitterKeyCount = 0;
  std::string emitterKeys;  // packed keyframes as handed over
  int particleKeyFlags = 0, particleKeyCount = 0;
  std::string particleKeys;
  int alphaBlending = 0, blendMode = 0;
  int alphaTest = 0, alphaRef = 0, alphaTestFunc = 0;
  Vec3 position;
  Mat4 matrix;
  Vec4 defaultColor{1, 1, 1, 1};
  int gravityEnabled = 0;
  Vec3 gravity;
  int enabled = 1;
  int looping = 1;
  int cubeMask = 0;
  float billboardRotation = 0;
  std::vector<float> ages;  // age of each living particle, seconds
  float pending = 0;        // fraction of a particle owed to the next step
  float runTime = 0;        // seconds since the emitter started or was reset

  // How long one run of a non-looping emitter emits, seconds.
  float RunLength() const;
  // Back to the start of a run with no particles.
  void Restart() {
    ages.clear();
    pending = 0;
    runTime = 0;
  }
};

struct Attractor {
  int type = 0;
  Vec3 position, fieldDirection, attenuation{1, 0, 0};
  float parameter = 0;
  int parameterFlag = 0;
  float radius = 0;
  int enabled = 1;
};

struct ParticleSystem {
  std::string name, tag;
  int userData = 0;
  int enabled = 1;
  Vec3 position, rotation;
  Mat4 matrix;
  int parent[3] = {0, 0, 0};
  double lastUpdate = -1;  // clock time of the previous Update, seconds
  IndexedStore<Emitter> emitters;
  IndexedStore<Attractor> attractors;

  // Ages particles and emits new ones; seconds <= 0 does nothing.
  void Step(float seconds);
  // The same for one emitter of the system.
  void StepEmitter(Emitter& e, float seconds) const;
  int ParticleCount() const;
};

ObjectTable<ParticleSystem>& ParticleSystemTable();

// Drawing: an enabled system goes into the frame's draw log as "ParticleSystem_Render(id, live
// particles)"; a disabled one draws nothing. Answers whether it drew.
bool RecordParticleDraw(int id, const ParticleSystem& system);
// Every system in creation order; answers how many drew.
int RecordAllParticleDraws();

class ParticleStore {
 public:
  static ParticleStore& Instance() {
    static ParticleStore store;
    return store;
  }
  void Reset() { ParticleSystemTable().Clear(); }
  int Create(const std::string& name);
  ParticleSystem* Get(int system) { return ParticleSystemTable().Find(system); }
  void Destroy(int system) { ParticleSystemTable().Destroy(system); }
  bool Rename(int system, const std::string& name);
  int Duplicate(int system, const std::string& name);
  int FindByName(const std::string& name) const;
  int Count() const { return ParticleSystemTable().Count(); }
  // Every particle of every system the stand-in holds.
  int GlobalParticleCount() const;
};

}  // namespace platform::gfx
