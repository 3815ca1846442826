// Particle systems: construction and the class-wide lists, the life cycle (instantiate, pause,
// the step update and the drawing, destroy), the turn-end hold, orientation and the deep copy.

#include "game/world/particles/VelmorParticleSystem.h"

#include <algorithm>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleAttractor.h"
#include "game/world/particles/VelmorParticleEmitter.h"
#include "game/world/particles/VelmorParticleKeyframes.h"

namespace {

// Runs particle effects from construction to release, with one engine particle system behind each
// object. Construction lists the object, Instantiate builds the pivot and a fresh engine system
// and leaves it paused, and UnPause or Play lets UpdateAll advance it. A running system without
// particles may then destroy itself, which takes it off the live list but not off the list of made
// objects. Emitters and attractors belong to their system through shared pointers and point back
// to it with a raw one. Clone repeats the construction and copies the values over.
struct Registry {
  std::vector<VelmorParticleSystem*> made;  // constructed and not yet released
  std::vector<VelmorParticleSystem*> live;  // not yet destroyed, newest first
  std::function<void(float, float)> shaker;
};

// Never destroyed: library prototypes are particle systems too, released at exit after function
// statics made later are gone, and they unlist themselves here.
Registry& State() {
  // Built on the first call, so a system constructed during static initialisation finds it ready.
  static auto* registry = new Registry;
  return *registry;
}

// The contents are replaced, not the registry itself, so references from State() and
// CameraShaker() stay valid. Systems that outlive the reset are no longer listed, and their later
// removal finds nothing to erase.
const velmor::ClassStateReset kReset("VelmorParticleSystem", velmor::StateLayer::Game,
                                     [] { State() = Registry{}; });

// A system that is not in the list changes nothing, so this may be called after a reset.
void Erase(std::vector<VelmorParticleSystem*>& list, const VelmorParticleSystem* system) {
  list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

std::shared_ptr<CTVParticleSystem> NewEngineSystem() {
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  // Null without a graphics engine, which is why the methods below test `ParticleSystem` before
  // using it.
  return engine ? engine->CreateParticleSystem("") : nullptr;
}

// The objects of the current level that are particle systems, in the level's order. A copy: a
// spent system leaves the level's list while the walk goes on.
std::vector<std::shared_ptr<VelmorParticleSystem>> LevelSystems() {
  // The copied shared pointers also keep a system alive while UpdateAll is still working on it,
  // even if the level has let go of it.
  std::vector<std::shared_ptr<VelmorParticleSystem>> systems;
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return systems;
  for (const auto& [name, object] : level->ObjectList) {
    if (auto system = std::dynamic_pointer_cast<VelmorParticleSystem>(object)) {
      systems.push_back(std::move(system));
    }
  }
  return systems;
}

}  // namespace

VelmorParticleSystem::VelmorParticleSystem() {
  ParticleSystem = NewEngineSystem();
  // The qualified name says openly what a constructor does anyway: it runs this class's version,
  // not a derived one.
  VelmorParticleSystem::SetObjectType();
  State().made.push_back(this);
  // Inserting at the front is what keeps the live list newest first.
  State().live.insert(State().live.begin(), this);
}

VelmorParticleSystem::~VelmorParticleSystem() {
  // A system dropped without Destroy (a library template, say) still gives its engine system back.
  if (listed_ && ParticleSystem) ParticleSystem->Destroy();
  Unlist();
  // Only the destructor takes an object off `made`. With three systems made and one destroyed but
  // still held, pGetResourceUse gives 3 while LiveSystems has 2.
  Erase(State().made, this);
}

void VelmorParticleSystem::Unlist() {
  // `listed_` never becomes true again. It also tells the destructor whether Destroy has run,
  // since Destroy leaves `ParticleSystem` set and the engine system must not be given back twice.
  if (listed_) Erase(State().live, this);
  listed_ = false;
}

int VelmorParticleSystem::pGetResourceUse() {
  return static_cast<int>(State().made.size());
}

std::vector<VelmorParticleSystem*> VelmorParticleSystem::LiveSystems() {
  // Returned by value, so the live list may change during a caller's walk. The pointers own
  // nothing and say nothing about how long the systems live.
  return State().live;
}

std::function<void(float, float)>& VelmorParticleSystem::CameraShaker() {
  // A reference, so the caller can install or clear the function through it.
  return State().shaker;
}

// ---- Building ----

std::shared_ptr<VelmorParticleEmitter> VelmorParticleSystem::CreateEmitter(int type,
                                                                           int maxParticles) {
  auto emitter = std::make_shared<VelmorParticleEmitter>();
  // A raw pointer, since a shared one would form a cycle with `EmitterList` and neither object
  // would be freed. The emitter is not instantiated here; Instantiate does that for those already
  // in the list when it runs.
  emitter->System = this;
  emitter->iEmitterType = type;
  emitter->iMaxParticles = maxParticles;
  EmitterList.push_back(emitter);
  return emitter;
}

std::shared_ptr<VelmorParticleAttractor> VelmorParticleSystem::CreateAttractor(int directional) {
  auto attractor = std::make_shared<VelmorParticleAttractor>();
  attractor->System = this;
  attractor->bDirectionalField = directional;
  AttractorList.push_back(attractor);
  return attractor;
}

std::shared_ptr<VelmorParticleSystem> VelmorParticleSystem::LoadFromLibrary(
    const std::string& category, const std::string& name) {
  // An entry that is missing or of another type gives null.
  return std::dynamic_pointer_cast<VelmorParticleSystem>(
      VelmorParticleSystemLibraryIndex::GetParticleSystem(category, name));
}

// ---- Life cycle ----

int VelmorParticleSystem::PreloadResources(int /*flag*/) {
  // An instantiated system is skipped even if it was never preloaded.
  if (Preloaded == 1 || Instantiated == 1) return 0;
  for (const auto& emitter : EmitterList) emitter->PreloadResources(0);
  for (const auto& attractor : AttractorList) attractor->PreloadResources(0);
  Preloaded = 1;
  return 0;
}

int VelmorParticleSystem::Instantiate(int /*flag*/) {
  if (Instantiated == 1) return 0;
  Instantiated = 1;
  if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    Pivot = engine->CreateMeshPivot("ParticleSystem:" + Name);
    // In place before the emitters and attractors read the system's world position.
    if (Pivot) Pivot->SetPosition(XPos, YPos, ZPos);
  }
  // The emitters and attractors go into a fresh engine system; the one made with this object is
  // given back rather than left behind in the engine.
  if (ParticleSystem) ParticleSystem->Destroy();
  ParticleSystem = NewEngineSystem();
  for (const auto& emitter : EmitterList) emitter->Instantiate(0);
  for (const auto& attractor : AttractorList) attractor->Instantiate(0);
  // Run again now that the children are instantiated, so that their ForcePositionUpdate is called
  // with the pivot in place.
  SetPosition(XPos, YPos, ZPos);
  // UpdateAll skips paused systems, so a new system with no particles yet is not taken for a spent
  // one and destroyed.
  return Pause();
}

int VelmorParticleSystem::Destroy() {
  // A copy of the list keeps the loop valid and the emitters alive if one of them leaves
  // `EmitterList` in its own Destroy.
  const auto emitters = EmitterList;
  for (const auto& emitter : emitters) emitter->Destroy();
  EmitterList.clear();
  const auto attractors = AttractorList;
  for (const auto& attractor : attractors) attractor->Destroy();
  if (Pivot) Pivot->Destroy(1, 0);
  Pivot.reset();
  AttractorList.clear();
  if (ParticleSystem) ParticleSystem->Destroy();
  // Follows the release of the engine system, so the destructor will not release it again.
  Unlist();
  return VelmorBaseObject::Destroy();
}

int VelmorParticleSystem::UnPause() {
  Paused = 0;
  // `Paused` is not tested first, so a call on a system that is already running shakes the camera
  // too.
  if (ShakeCameraWhenUnpaused == 1 && VelmorGame::GameCamera && State().shaker) {
    State().shaker(4.0f, 1.0f);
  }
  return 0;
}

int VelmorParticleSystem::Play() {
  if (Paused == 1) Paused = 0;
  return 0;
}

int VelmorParticleSystem::GetParticleCount() {
  // Without an engine system the count is 0, so such a system never holds the turn and counts as
  // spent.
  return ParticleSystem ? ParticleSystem->GetGlobalParticleCount() : 0;
}

int VelmorParticleSystem::ResetAll() {
  if (ParticleSystem) ParticleSystem->ResetAll();
  return 0;
}

int VelmorParticleSystem::UpdateAll(float delta) {
  for (const auto& system : LevelSystems()) {
    if (system->Pivot && system->ParticleSystem) {
      float x = 0, y = 0, z = 0;
      // Done for paused systems as well, so they are already in place when they start.
      system->Pivot->GetGlobalPosition(x, y, z);
      system->ParticleSystem->SetGlobalPosition(x, y, z);
    }
    if (system->Paused == 1) continue;
    if (system->ParticleSystem) {
      for (const auto& emitter : system->EmitterList) {
        system->ParticleSystem->UpdateEx(emitter->ParticleEmitter, delta);
      }
    }
    // Counted after the emitters have advanced, so the number reflects this step. A system with
    // `DestroyWhenSpent` 0 stays and can emit again.
    if (system->Instantiated == 1 && system->DestroyWhenSpent == 1 &&
        system->GetParticleCount() == 0) {
      system->Destroy();
    }
  }
  return 0;
}

int VelmorParticleSystem::RenderAll() {
  if (VelmorGame::MODE_DEV == 1) {
    // This includes systems outside the level, such as templates. Neither branch looks at
    // `Paused`, so a paused system is still drawn with the particles it has.
    for (VelmorParticleSystem* system : LiveSystems()) {
      if (system->ParticleSystem) system->ParticleSystem->Render();
    }
    return 0;
  }
  for (const auto& system : LevelSystems()) {
    if (system->ParticleSystem) system->ParticleSystem->Render();
  }
  return 0;
}

// ---- Turn end ----

int VelmorParticleSystem::IsHappyToEndTurn(int /*longWait*/) {
  // With the hold set and 12 particles alive the answer is 0; once the count reaches 0 it is 1,
  // though the hold itself stays set.
  return TurnEndPrevention == 1 && GetParticleCount() > 0 ? 0 : 1;
}

int VelmorParticleSystem::ForceTurnEnd() {
  if (TurnEndPrevention == 1 && GetParticleCount() > 0) {
    // The reset restarts the emitters, so the pause has to follow or the next UpdateAll would fill
    // the system again. Clearing the hold then lets IsHappyToEndTurn answer 1.
    ResetAll();
    Pause();
    TurnEndPrevention = 0;
  }
  return 0;
}

// ---- Transform ----

int VelmorParticleSystem::ForcePositionUpdate() {
  if (!Pivot || !ParticleSystem) return 0;
  float x = 0, y = 0, z = 0;
  // The same step UpdateAll makes for the level's systems, available here without waiting for it.
  Pivot->GetGlobalPosition(x, y, z);
  ParticleSystem->SetGlobalPosition(x, y, z);
  return 0;
}

int VelmorParticleSystem::SetPosition(float x, float y, float z) {
  XPos = x;
  YPos = y;
  ZPos = z;
  // The pivot moves before the children update, because GetGlobalPosition reads the pivot and they
  // would otherwise work from the old place.
  if (Pivot) Pivot->SetPosition(x, y, z);
  for (const auto& emitter : EmitterList) emitter->ForcePositionUpdate();
  for (const auto& attractor : AttractorList) attractor->ForcePositionUpdate();
  return 0;
}

int VelmorParticleSystem::GetGlobalPosition(float& x, float& y, float& z) {
  if (!Pivot) {
    // Not in the scene yet: where it will be placed.
    x = XPos;
    y = YPos;
    z = ZPos;
    return 0;
  }
  return Pivot->GetGlobalPosition(x, y, z);
}

int VelmorParticleSystem::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  // The answer is the identity even after Orient, which stores its turn in the engine system's
  // matrix and not in this object.
  x = y = z = 0.0f;
  w = 1.0f;
  return 0;
}

int VelmorParticleSystem::GetScale(float& x, float& y, float& z) {
  x = y = z = 1.0f;
  return 0;
}

int VelmorParticleSystem::UpdateEmitterPositions() {
  for (const auto& emitter : EmitterList) emitter->ForcePositionUpdate();
  return 0;
}

int VelmorParticleSystem::SetGlobalMatrix(const cTV_3DMATRIX& matrix) {
  // Replaces the whole matrix, position included, so a caller that wants to keep the position must
  // put it into `matrix`, as Orient does.
  if (ParticleSystem) ParticleSystem->SetGlobalMatrix(matrix);
  return 0;
}

int VelmorParticleSystem::Orient(float yaw) {
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  if (!ParticleSystem || !engine || !engine->TVMathLibrary) return 0;
  CTVMathLibrary& maths = *engine->TVMathLibrary;
  cTV_3DVECTOR scale, translation;
  cTV_3DQUATERNION rotation;
  // Only the translation is used again; the old rotation and scale are dropped. At (10, 0, 5),
  // calling Orient(90) twice leaves a yaw of 90, not 180, and the position unchanged.
  maths.TVMatrixDecompose(scale, rotation, translation, ParticleSystem->GetGlobalMatrix());
  cTV_3DMATRIX turn, move, result;
  maths.TVMatrixRotationYawPitchRoll(turn, yaw, 0.0f, 0.0f);
  maths.TVMatrixTranslation(move, translation.x, translation.y, translation.z);
  // Turn first, then move: the other order would swing the system around the world origin instead
  // of turning it in place.
  maths.TVMatrixMultiply(result, turn, move);
  SetGlobalMatrix(result);
  return UpdateEmitterPositions();
}

int VelmorParticleSystem::ExportResourceList(std::map<std::string, std::string>& resources) {
  // Attractors add nothing to the list.
  for (const auto& emitter : EmitterList) emitter->ExportResourceList(resources);
  return 0;
}

// ---- Copy ----

namespace {

void CopyEmitter(VelmorParticleEmitter& from, VelmorParticleEmitter& to) {
  // Type, particle limit and owning system are not copied here, since CreateEmitter has already
  // set them.
  to.fDefaultSize = from.fDefaultSize;
  to.fDefaultWidth = from.fDefaultWidth;
  to.fDefaultHeight = from.fDefaultHeight;
  to.fLocalPosition = from.fLocalPosition;
  to.fGlobalPosition = from.fGlobalPosition;
  to.fBoxSize = from.fBoxSize;
  to.fColor = from.fColor;
  to.fMainDirection = from.fMainDirection;
  to.fRandomDirectionFactor = from.fRandomDirectionFactor;
  to.fGravity = from.fGravity;
  to.fPower = from.fPower;
  to.fParticleLifeTime = from.fParticleLifeTime;
  to.fSphereRadius = from.fSphereRadius;
  to.fGenerationSpeedMS = from.fGenerationSpeedMS;
  to.bAlphaTest = from.bAlphaTest;
  to.iAlphaRef = from.iAlphaRef;
  to.bDepthWrite = from.bDepthWrite;
  to.eAlphaChange = from.eAlphaChange;
  to.eAlphaBlending = from.eAlphaBlending;
  to.bEnableMainDirection = from.bEnableMainDirection;
  to.bLooping = from.bLooping;
  to.bUseGravity = from.bUseGravity;
  to.iShape = from.iShape;
  to.sTex = from.sTex;
  to.DevModeEnabled = from.DevModeEnabled;
  to.XPos = from.XPos;
  to.YPos = from.YPos;
  to.ZPos = from.ZPos;
  to.XOrientation = from.XOrientation;
  to.YOrientation = from.YOrientation;
  to.ZOrientation = from.ZOrientation;
  to.WOrientation = from.WOrientation;
  // The texture object goes through the resource manager rather than being shared by pointer. An
  // emitter without one leaves `to.tTex` as it was.
  if (from.tTex) to.tTex = VelmorResourceManager::DuplicateAlphaTexture(*from.tTex);
  for (const auto& key : from.EmitterKeyframeList) {
    auto copy = std::make_shared<VelmorEmitterKeyframe>();
    // Must name the new emitter: with the old one, a setter on the copy would change and send the
    // original's records.
    copy->Emitter = &to;
    // The record arrays are not copied, so the index has no record behind it until the new emitter
    // has records. Pushing the copies in list order keeps the order of the original.
    copy->Index = key->Index;
    copy->Key = key->Key;
    copy->LocalPosX = key->LocalPosX;
    copy->LocalPosY = key->LocalPosY;
    copy->LocalPosZ = key->LocalPosZ;
    copy->MainDirectionX = key->MainDirectionX;
    copy->MainDirectionY = key->MainDirectionY;
    copy->MainDirectionZ = key->MainDirectionZ;
    copy->BoxSizeX = key->BoxSizeX;
    copy->BoxSizeY = key->BoxSizeY;
    copy->BoxSizeZ = key->BoxSizeZ;
    copy->DefaultColorR = key->DefaultColorR;
    copy->DefaultColorG = key->DefaultColorG;
    copy->DefaultColorB = key->DefaultColorB;
    copy->DefaultColorA = key->DefaultColorA;
    copy->Speed = key->Speed;
    copy->SphereRadius = key->SphereRadius;
    copy->Lifetime = key->Lifetime;
    copy->Power = key->Power;
    to.EmitterKeyframeList.push_back(copy);
  }
  for (const auto& key : from.ParticleKeyframeList) {
    auto copy = std::make_shared<VelmorParticleKeyframe>();
    // As above, the copy belongs to the new emitter.
    copy->Emitter = &to;
    copy->Index = key->Index;
    copy->Key = key->Key;
    copy->SizeX = key->SizeX;
    copy->SizeY = key->SizeY;
    copy->SizeZ = key->SizeZ;
    copy->ColorR = key->ColorR;
    copy->ColorG = key->ColorG;
    copy->ColorB = key->ColorB;
    copy->ColorA = key->ColorA;
    copy->RotationX = key->RotationX;
    copy->RotationY = key->RotationY;
    copy->RotationZ = key->RotationZ;
    to.ParticleKeyframeList.push_back(copy);
  }
}

}  // namespace

std::shared_ptr<VelmorParticleSystem> VelmorParticleSystem::Clone(int flag) {
  // The constructor gives the copy its own engine system and lists it as live, so the two share
  // neither.
  auto copy = std::make_shared<VelmorParticleSystem>();
  CopyOwnFields(*this, *copy);
  for (const auto& emitter : EmitterList) {
    auto to = copy->CreateEmitter(emitter->iEmitterType, emitter->iMaxParticles);
    CopyEmitter(*emitter, *to);
  }
  for (const auto& attractor : AttractorList) {
    // CreateAttractor sets the back pointer and the directional flag; the remaining values are
    // copied one by one.
    auto to = copy->CreateAttractor(attractor->bDirectionalField);
    to->eVelocityDependency = attractor->eVelocityDependency;
    to->fAttenuation = attractor->fAttenuation;
    to->fAttractionRepulsionConstant = attractor->fAttractionRepulsionConstant;
    to->fFieldDirection = attractor->fFieldDirection;
    to->fGlobalPosition = attractor->fGlobalPosition;
    to->fLocalPosition = attractor->fLocalPosition;
    to->fRadius = attractor->fRadius;
    to->XPos = attractor->XPos;
    to->YPos = attractor->YPos;
    to->ZPos = attractor->ZPos;
  }
  // Comes last, because Instantiate walks the emitters and attractors just added. With any flag
  // other than 0 the copy stays a template.
  if (flag == 0 && Instantiated == 1) copy->Instantiate(0);
  return copy;
}
