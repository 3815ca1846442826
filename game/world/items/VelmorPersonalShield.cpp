// The shield sphere's opening, closing and hit pulse, and the static body that stops shots.

#include "game/world/items/VelmorPersonalShield.h"

#include <algorithm>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/easing/Easing.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorArmor.h"

namespace {

// Plain pointers that own nothing: the constructor adds a shield, and Destroy or the destructor
// takes it out. Being a local static, the list exists from its first use, whatever the order in
// which globals are set up.
std::list<VelmorPersonalShield*>& Shields() {
  static std::list<VelmorPersonalShield*> shields;
  return shields;
}

// Shields that outlive the reset are no longer updated by UpdateAll. Their later removal is
// harmless, since removing a pointer the list does not hold does nothing.
velmor::ClassStateReset g_reset("VelmorPersonalShield", velmor::StateLayer::Game,
                                [] { Shields().clear(); });

void PlaySound(const std::shared_ptr<VelmorSoundSample>& sound) {
  if (sound) sound->Play();
}

}  // namespace

VelmorPersonalShield::VelmorPersonalShield() {
  Shields().push_back(this);
  listed_ = true;
}

VelmorPersonalShield::~VelmorPersonalShield() {
  // False once Destroy has run, so the list is searched only for a shield that may still be in it.
  if (listed_) Shields().remove(this);
}

std::shared_ptr<VelmorPersonalShield> VelmorPersonalShield::Create(float radius) {
  auto shield = std::make_shared<VelmorPersonalShield>();
  shield->Radius = radius;
  return shield;
}

// May be called twice: the mesh and body slots are emptied and the listing flag is cleared the
// first time. Leaving the list here also stops updates while shared pointers still keep the object
// alive.
int VelmorPersonalShield::Destroy() {
  if (Mesh) Mesh->Destroy(1, 0);
  Mesh.reset();
  DestroyShieldBody();
  if (listed_) Shields().remove(this);
  listed_ = false;
  return 0;
}

void VelmorPersonalShield::SetScale(float scale) {
  scale_ = scale;
  if (Mesh) Mesh->SetScale(scale, scale, scale);
}

// Refuses when the armour's energy is below one turn's cost: 5 against a cost of 10 stays shut, 10
// against 10 opens. The radius must be set before CreateShieldBody, which sizes the sphere from
// it.
int VelmorPersonalShield::Open(const std::shared_ptr<VelmorActor>& actor, float radius) {
  if (actor && actor->Armor &&
      actor->Armor->PersonalShieldEnergyCapacity < actor->Armor->PersonalShieldEnergyCostPerTurn)
    return 0;
  Radius = radius;
  if (Closing == 1) {
    // Reopening a shield that is still shrinking starts from the size it has reached, so the
    // sphere does not jump.
    OpenFromScale = CloseCurrentScale;
    Closing = 0;
  }
  // A finished closing disables the mesh, so it has to be switched on again before it can swell.
  if (Mesh) Mesh->Enable();
  ParentMeshToActor(actor);
  CreateShieldBody(actor);
  BeingHit = 0;
  Opening = 1;
  OpenTime = 0.0f;
  PlaySound(OpenSound);
  return 0;
}

// The counterpart of Open: a shield caught while swelling shrinks from its present size. The body
// goes at once, while the mesh takes CloseDuration to disappear.
int VelmorPersonalShield::Close() {
  if (Opening == 1) {
    CloseFromScale = OpenCurrentScale;
    Opening = 0;
  }
  BeingHit = 0;
  Closing = 1;
  CloseTime = 0.0f;
  PlaySound(CloseSound);
  DestroyShieldBody();
  return 0;
}

int VelmorPersonalShield::Hit(float /*strength*/) {
  // A pulse starts only on a shield at rest, and a hit during a pulse does not restart it. The
  // sound plays for every hit.
  if (Opening == 0 && Closing == 0 && BeingHit == 0) {
    BeingHit = 1;
    HitTime = 0.0f;
  }
  PlaySound(HitSound);
  return 0;
}

// Runs one animation per call, with opening first, then closing, then the pulse. Open and Close
// each clear the other's flag, so the two do not compete for the scale.
int VelmorPersonalShield::Update(float delta) {
  if (Opening == 1) {
    OpenTime += delta;
    if (OpenTime >= OpenDuration) {
      OpenCurrentScale = 1.0f;
      Opening = 0;
    } else {
      // The third argument is the change, not the target: from 0.001 it is 0.999, which ends at 1.
      OpenCurrentScale = EaseQuadOut(OpenTime, OpenFromScale, 1.0f - OpenFromScale, OpenDuration);
    }
    SetScale(OpenCurrentScale);
    return 0;
  }
  if (Closing == 1) {
    CloseTime += delta;
    if (CloseTime >= CloseDuration) {
      // Ends on a tiny scale instead of zero, the same value from which a first opening starts.
      CloseCurrentScale = 0.001f;
      if (Mesh) Mesh->Disable(1);
      Closing = 0;
    } else {
      CloseCurrentScale =
          EaseQuadIn(CloseTime, CloseFromScale, 0.0f - CloseFromScale, CloseDuration);
    }
    SetScale(CloseCurrentScale);
    return 0;
  }
  if (BeingHit == 1) {
    HitTime += delta;
    if (HitTime > HitDuration) {
      BeingHit = 0;
      HitCurrentScale = 1.0f;
    } else if (HitTime > HalfHitDuration) {
      // The pulse shrinks from 1 to 0.9 in the first half second and grows back in the second. At
      // 0.75 s this branch is 0.25 s into its half, between 0.9 and 1.
      HitCurrentScale =
          EaseQuadOut(HitTime - HalfHitDuration, HitMinSize, 1.0f - HitMinSize, HalfHitDuration);
    } else {
      HitCurrentScale = EaseQuadOut(HitTime, 1.0f, HitMinSize - 1.0f, HalfHitDuration);
    }
    SetScale(HitCurrentScale);
  }
  return 0;
}

int VelmorPersonalShield::UpdateAll(float delta) {
  // A shield may be destroyed by what another's update sets off: walk a copy.
  const std::vector<VelmorPersonalShield*> shields(Shields().begin(), Shields().end());
  for (VelmorPersonalShield* shield : shields) {
    // Looks the pointer up by value before using it, so a shield destroyed earlier in this pass is
    // never dereferenced.
    if (std::find(Shields().begin(), Shields().end(), shield) != Shields().end())
      shield->Update(delta);
  }
  return 0;
}

int VelmorPersonalShield::CreateShieldBody(const std::shared_ptr<VelmorActor>& actor) {
  if (!VelmorGame::GraphicsEngine || !actor) return 0;
  // Releases the previous body first, so that opening again does not leave a second sphere behind.
  DestroyShieldBody();
  Body = VelmorGame::GraphicsEngine->CreateRigidBody(0.0f);
  if (!Body) return 0;
  Body->AddSphere(cTV_3DVECTOR{0.0f, 0.0f, 0.0f}, Radius);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  actor->GetCenterPoint(x, y, z);
  Body->SetPosition(x, y, z);
  Body->SetTag(actor->getName() + "_PersonalShield");
  // The new body starts switched off; EnableShieldBody has to be called before it takes part in
  // collisions.
  DisableShieldBody(actor);
  Body->SetMaterial(VelmorGame::GraphicsEngine->GetPhysicsMaterialByName("MetalStatic"));
  return 0;
}

int VelmorPersonalShield::EnableShieldBody(const std::shared_ptr<VelmorActor>& actor) {
  if (!Body || !actor) return 0;
  // The body is not attached to the wearer as the mesh is, so it is moved to his present centre
  // each time it is switched on.
  float x = 0.0f, y = 0.0f, z = 0.0f;
  actor->GetCenterPoint(x, y, z);
  Body->SetPosition(x, y, z);
  Body->Enable();
  return 0;
}

int VelmorPersonalShield::DisableShieldBody(const std::shared_ptr<VelmorActor>& actor) {
  if (!Body || !actor) return 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  actor->GetCenterPoint(x, y, z);
  Body->SetPosition(x, y, z);
  Body->Freeze();
  Body->Disable();
  return 0;
}

int VelmorPersonalShield::DestroyShieldBody() {
  if (Body) Body->DestroyBody(0);
  Body.reset();
  return 0;
}

int VelmorPersonalShield::ParentMeshToActor(const std::shared_ptr<VelmorActor>& actor) {
  if (!Mesh || !actor || !actor->BaseActor) return 0;
  float cx = 0.0f, cy = 0.0f, cz = 0.0f;
  actor->GetCenterPoint(cx, cy, cz);
  float ax = 0.0f, ay = 0.0f, az = 0.0f;
  actor->BaseActor->GetGlobalPosition(ax, ay, az);
  Mesh->SetParent(actor->BaseActor.get());
  // Set after the parent, as an offset from it: a centre at height 1.9 over a base at 1.0 gives
  // 0.9.
  Mesh->SetPosition(cx - ax, cy - ay, cz - az);
  return 0;
}
