// Particle attractors: their field settings and how they map onto an attractor of the 3D engine's
// particle system.

#include "game/world/particles/VelmorParticleAttractor.h"

#include <libxml/tree.h>

#include <algorithm>
#include <unordered_set>

#include "engine/files/DataFiles.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// Holds an attractor's settings in its own fields and copies them to the 3D engine while an engine
// attractor can be reached. Setters store first and push second, so values set before Instantiate
// are kept and sent together when it creates the engine attractor. Positions are offsets from the
// owning system and are converted to world coordinates on each push. Constructors and destructors
// also maintain a set of live objects, used only for counting.
std::unordered_set<const VelmorParticleAttractor*>& LiveAttractors() {
  static std::unordered_set<const VelmorParticleAttractor*> live;
  return live;
}

const velmor::ClassStateReset kReset("VelmorParticleAttractor", velmor::StateLayer::Game,
                                     [] { LiveAttractors().clear(); });

cTV_3DVECTOR Plus(const cTV_3DVECTOR& a, float x, float y, float z) {
  return {a.x + x, a.y + y, a.z + z};
}

}  // namespace

VelmorParticleAttractor::VelmorParticleAttractor() {
  LiveAttractors().insert(this);
}

// After a class-state reset the set may no longer contain this object; erasing an absent pointer
// does nothing.
VelmorParticleAttractor::~VelmorParticleAttractor() {
  LiveAttractors().erase(this);
}

// Counts constructed attractors, whether instantiated or not.
int VelmorParticleAttractor::pGetResourceUse() {
  return static_cast<int>(LiveAttractors().size());
}

// The gate for all engine calls: null until Instantiated is 1 and the owning system has an engine
// particle system. Callers then skip the push and keep only the stored value.
CTVParticleSystem* VelmorParticleAttractor::Engine() const {
  if (Instantiated != 1 || !System) return nullptr;
  return System->ParticleSystem.get();
}

cTV_3DVECTOR VelmorParticleAttractor::SystemPosition() const {
  cTV_3DVECTOR s;
  if (System) System->GetGlobalPosition(s.x, s.y, s.z);
  return s;
}

int VelmorParticleAttractor::Instantiate(int /*flag*/) {
  if (Instantiated == 1) return 0;
  // Must come before the call to Engine, which returns null while the flag is unset. It also makes
  // later calls return at once, so the owning system needs its engine particle system before this
  // runs.
  Instantiated = 1;
  if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    Pivot = engine->CreateMeshPivot("ParticleAttractor");
  }
  CTVParticleSystem* ps = Engine();
  if (!ps) return 0;
  // The directional choice is passed only at creation; the setters below have no way to change it
  // afterwards.
  ParticleAttractor = ps->CreateAttractor(bDirectionalField);
  ps->SetAttractorAttenuation(ParticleAttractor, fAttenuation);
  // A system at (10, 0, 5) and an offset of (1, 2, 0) put the engine attractor at (11, 2, 5).
  ps->SetAttractorPosition(ParticleAttractor, Plus(SystemPosition(), XPos, YPos, ZPos));
  ps->SetAttractorFieldDirection(ParticleAttractor, fFieldDirection);
  ps->SetAttractorParameters(ParticleAttractor, fAttractionRepulsionConstant, eVelocityDependency);
  ps->SetAttractorRadius(ParticleAttractor, fRadius);
  // The developer marker needs the game's attractor icon mesh, which the game does not load.
  return 0;
}

int VelmorParticleAttractor::Destroy() {
  if (System) {
    auto& list = System->AttractorList;
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const auto& a) { return a.get() == this; }),
        list.end());
  }
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  // Has to run before System is cleared, because Engine reaches the particle system through it.
  if (CTVParticleSystem* ps = Engine()) ps->DestroyAttractor(ParticleAttractor);
  System = nullptr;
  return VelmorBaseObject::Destroy();
}

std::shared_ptr<VelmorBaseObject> VelmorParticleAttractor::CloneBase(int flag) {
  auto system = std::make_shared<VelmorParticleSystem>();
  if (flag == 0 && Instantiated == 1) system->Instantiate(0);
  return system;
}

int VelmorParticleAttractor::Export(const std::string& path) {
  // An empty path writes nothing and returns 0, the same as success; a failed save returns -1.
  if (path.empty()) return 0;
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(
      doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorParticleAttractor"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}

// The engine holds a world position worked out when it was last pushed, so after the system moves
// this call is needed to bring the attractor along. It takes XPos, YPos and ZPos as the offset and
// overwrites fLocalPosition with them. fGlobalPosition is refreshed only when the engine can be
// reached.
int VelmorParticleAttractor::ForcePositionUpdate() {
  fLocalPosition = {XPos, YPos, ZPos};
  if (CTVParticleSystem* ps = Engine()) {
    fGlobalPosition = Plus(SystemPosition(), fLocalPosition.x, fLocalPosition.y, fLocalPosition.z);
    ps->SetAttractorPosition(ParticleAttractor, fGlobalPosition);
  }
  return 0;
}

// Takes an offset from the system, not a world position, and leaves fLocalPosition unchanged;
// SetLocalPosition updates both.
int VelmorParticleAttractor::SetPosition(float x, float y, float z) {
  XPos = x;
  YPos = y;
  ZPos = z;
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetAttractorPosition(ParticleAttractor, Plus(SystemPosition(), x, y, z));
  }
  return 0;
}

int VelmorParticleAttractor::SetLocalPosition(float x, float y, float z) {
  fLocalPosition = {x, y, z};
  return SetPosition(x, y, z);
}

// Without a pivot, before Instantiate or after Destroy, the result is 0 and x, y and z keep the
// caller's values, so they must be initialised beforehand.
int VelmorParticleAttractor::GetGlobalPosition(float& x, float& y, float& z) {
  if (!Pivot) return 0;
  return Pivot->GetGlobalPosition(x, y, z);
}

// The field is written even when there is no engine attractor yet, and Instantiate sends it later.
int VelmorParticleAttractor::SetAttenuation(float x, float y, float z) {
  fAttenuation = {x, y, z};
  if (CTVParticleSystem* ps = Engine())
    ps->SetAttractorAttenuation(ParticleAttractor, fAttenuation);
  return 0;
}

int VelmorParticleAttractor::SetFieldDirection(float x, float y, float z) {
  fFieldDirection = {x, y, z};
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetAttractorFieldDirection(ParticleAttractor, fFieldDirection);
  }
  return 0;
}

// The engine takes both values in one call, so they are always set as a pair.
int VelmorParticleAttractor::SetParameters(float constant, int velocityDependency) {
  fAttractionRepulsionConstant = constant;
  eVelocityDependency = velocityDependency;
  if (CTVParticleSystem* ps = Engine()) {
    ps->SetAttractorParameters(ParticleAttractor, constant, velocityDependency);
  }
  return 0;
}

// The radius is stored and passed on as given, with no range check.
int VelmorParticleAttractor::SetRadius(float radius) {
  fRadius = radius;
  if (CTVParticleSystem* ps = Engine()) ps->SetAttractorRadius(ParticleAttractor, radius);
  return 0;
}
