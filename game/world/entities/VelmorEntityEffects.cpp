// What an entity shows and sounds besides its meshes: its destroy, explode and hit particle
// effects placed in the level and played, and its use, open, close and explode samples.

#include <memory>
#include <string>
#include <utility>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptSendToLua.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

// A missing sample is simply silent, so callers don't test for one. The position is read at the
// moment of the call, and the sound's place is not updated here afterwards.
void PlayAt(const std::shared_ptr<VelmorSoundSample>& sample, const VelmorEntity& entity) {
  if (sample) sample->Play(entity.XPos, entity.YPos, entity.ZPos);
}

}  // namespace

// ---- Particle effects ----

int VelmorEntity::InstantiateParticleSystems(int mode) {
  // Found once for the three effects. With no level they are still instantiated and named, but
  // join no object list.
  const auto level = LevelOrCurrent();
  auto place = [&](const std::shared_ptr<VelmorParticleSystem>& system, const char* suffix) {
    if (!system) return;
    system->Instantiate(mode);
    // An entity named "Crate" gets "CrateOnHitParticleSystem". The name is set before AddObject
    // because the level's ObjectList holds its objects by name.
    system->setName(Name + suffix);
    if (level) level->AddObject(system);
    system->DoNotSaveWithLevel = 1;
  };
  place(OnDestroyParticleSystem, "OnDestroyParticleSystem");
  place(OnExplodeParticleSystem, "OnExplodeParticleSystem");
  place(OnHitParticleSystem, "OnHitParticleSystem");
  return 0;
}

namespace {

// Moves the effect to the entity's pivot plus the effect's offset (only when the entity is in the
// scene) and lets it play.
void PlayFromPivot(VelmorEntity& entity, VelmorParticleSystem& system, const cTV_3DVECTOR& offset) {
  // The offset is added along the world's axes and doesn't turn with the entity: a pivot at (10,
  // 0, 5) with offset (0, 1.5, 0) plays the effect at (10, 1.5, 5).
  if (entity.Pivot) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    entity.Pivot->GetGlobalPosition(x, y, z);
    system.SetPosition(x + offset.x, y + offset.y, z + offset.z);
  }
  // Runs without a pivot too; the effect then plays wherever it was last placed.
  system.UnPause();
}

}  // namespace

int VelmorEntity::TriggerOnDestroyParticleSystem() {
  if (OnDestroyParticleSystem) {
    PlayFromPivot(*this, *OnDestroyParticleSystem, OnDestroyParticleSystemOffset);
  }
  return 0;
}

int VelmorEntity::TriggerOnExplodeParticleSystem() {
  if (OnExplodeParticleSystem) {
    PlayFromPivot(*this, *OnExplodeParticleSystem, OnExplodeParticleSystemOffset);
    // Of the three triggers only the explosion asks the turn to wait for its effect.
    OnExplodeParticleSystem->PreventTurnEnding();
  }
  return 0;
}

// Takes the point of impact as a world position, so neither the pivot nor a stored offset is used.
int VelmorEntity::TriggerOnHitParticleSystem(float x, float y, float z) {
  if (!OnHitParticleSystem) return 0;
  OnHitParticleSystem->SetPosition(x, y, z);
  OnHitParticleSystem->UnPause();
  // An entity can be hit many times; the reset starts the effect over on each hit instead of
  // carrying on from where it last was.
  OnHitParticleSystem->ResetAll();
  return 0;
}

// The effects are level objects of their own, so they have to be moved to the new level along with
// the entity.
int VelmorEntity::ParentToLevel(const std::shared_ptr<VelmorLevel>& level) {
  for (const auto* system :
       {&OnExplodeParticleSystem, &OnDestroyParticleSystem, &OnHitParticleSystem}) {
    if (*system) (*system)->ParentToLevel(level);
  }
  return VelmorBaseObject::ParentToLevel(level);
}

// ---- Sounds ----

int VelmorEntity::PreloadSounds() {
  VelmorSoundEngine* sound = VelmorSoundEngine::Get();
  if (!sound) return 0;
  const std::pair<const std::string*, std::shared_ptr<VelmorSoundSample>*> samples[] = {
      {&OnExplodeSoundFilename, &OnExplodeSound},
      {&OnCloseSoundFilename, &OnCloseSound},
      {&OnOpenSoundFilename, &OnOpenSound},
      {&OnUseSoundFilename, &OnUseSound},
  };
  for (const auto& [file, sample] : samples) {
    // An empty file name leaves the sample as it is and doesn't clear one loaded earlier.
    if (!file->empty()) *sample = sound->LoadSoundSample(*file);
  }
  return 0;
}

// Skips the loading when Preloaded says it has been done, so the files aren't loaded a second
// time.
int VelmorEntity::InstantiateSounds() {
  return Preloaded == 1 ? 0 : PreloadSounds();
}

int VelmorEntity::MakeOpenSound() {
  PlayAt(OnOpenSound, *this);
  return 0;
}

int VelmorEntity::MakeCloseSound() {
  PlayAt(OnCloseSound, *this);
  return 0;
}

// The event runs before the sound, so if the script moves the entity the sample plays from the new
// place. The actor is not passed on to the script.
int VelmorEntity::Use(const std::shared_ptr<VelmorActor>& /*actor*/) {
  RunEventHoldingCutscenes(OnUseEventName);
  PlayAt(OnUseSound, *this);
  return 0;
}

int VelmorEntity::Open() {
  MakeOpenSound();
  return VelmorBaseObject::Open();
}

int VelmorEntity::Close() {
  MakeCloseSound();
  return VelmorBaseObject::Close();
}

// Shows the effect at the entity's own position and runs the on-hit event, but unlike GetsHit it
// pushes no body and sends no combat notice.
int VelmorEntity::FakeGettingHit() {
  TriggerOnHitParticleSystem(XPos, YPos, ZPos);
  return RunEventHoldingCutscenes(OnHitEventName);
}

// Does nothing for an empty function name or without a level and its virtual machine. The entity
// must be owned by a shared_ptr, since shared_from_this throws otherwise.
int VelmorEntity::RunEventWithObject(const std::string& functionName) {
  const std::shared_ptr<VelmorLevel> level = LevelOrCurrent();
  if (functionName.empty() || !level || !level->VM) return 0;
  // The script may destroy the entity while it runs.
  const auto keep = shared_from_this();
  VelmorVirtualMachine& vm = *level->VM;
  // Order matters: the function is set up first, then its argument is sent, and the result of
  // SendAll goes into the call that runs it.
  vm.SetupLuaFunction(functionName);
  vm.SendToLua->SendObject(this);
  vm.RunSetupLuaFunction(vm.SendToLua->SendAll(), -1);
  return 0;
}

// Measured between the two stored positions, so the size of the entity or the actor plays no part.
float VelmorEntity::GetDistanceToActor(const VelmorActor& actor) const {
  return VelmorLineOfSightManager::GetDistanceFromPointToPoint(XPos, YPos, ZPos, actor.XPos,
                                                               actor.YPos, actor.ZPos);
}
