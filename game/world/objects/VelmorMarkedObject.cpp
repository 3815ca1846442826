/*
 * Keeps an optional marker box in step with a level object's stored transform and enabled state. A
 * subclass makes the box with MakeMarkerBox and places it afterwards; from then on the setters
 * update the base's fields first and the box second. The methods check for the box before touching
 * it, so an object without one still keeps its state.
 */
#include "game/world/objects/VelmorMarkedObject.h"

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"

int VelmorMarkedObject::Destroy() {
  // Keep the object while the base leaves the level's map, which may hold the last reference.
  const std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  if (BaseMesh) {
    BaseMesh->Destroy(1, 0);
    BaseMesh.reset();
  }
  VelmorBaseObject::Destroy();
  // Still touches a member after the base's destruction, so `keep` has to live until the method
  // returns.
  SelectionMPController.reset();
  return 0;
}

// ---- Enabling and showing ----

int VelmorMarkedObject::Enable() {
  Enabled = 1;
  // The flag changes in every mode, but outside developer mode the box is left alone, so enabling
  // never reveals it.
  if (DevModeEnabled == 1 && BaseMesh) BaseMesh->Enable();
  return 0;
}

int VelmorMarkedObject::Disable() {
  Enabled = 0;
  if (DevModeEnabled == 1 && BaseMesh) BaseMesh->Disable(1);
  return 0;
}

// Unlike Enable, this ignores the mode and leaves Enabled as it was.
int VelmorMarkedObject::EnableBase() {
  if (BaseMesh) BaseMesh->Enable();
  return 0;
}

int VelmorMarkedObject::DisableBase() {
  if (BaseMesh) BaseMesh->Disable(1);
  return 0;
}

int VelmorMarkedObject::EnableBoundingBoxes() {
  if (BaseMesh) BaseMesh->ShowBoundingBox(-1);
  return 0;
}

int VelmorMarkedObject::DisableBoundingBoxes() {
  if (BaseMesh) BaseMesh->HideBoundingBox();
  return 0;
}

// ---- Transform ----

int VelmorMarkedObject::ForcePositionUpdate() {
  // Sends only the stored position; orientation is not sent again.
  if (BaseMesh) BaseMesh->SetPosition(XPos, YPos, ZPos);
  return 0;
}

int VelmorMarkedObject::SetPosition(float x, float y, float z) {
  VelmorBaseObject::SetPosition(x, y, z);
  if (BaseMesh) BaseMesh->SetPosition(x, y, z);
  return 0;
}

int VelmorMarkedObject::GetGlobalPosition(float& x, float& y, float& z) {
  if (BaseMesh) return BaseMesh->GetGlobalPosition(x, y, z);
  return GetPosition(x, y, z);
}

int VelmorMarkedObject::SetQuaternionRotations(float x, float y, float z, float w) {
  VelmorBaseObject::SetQuaternionRotations(x, y, z, w);
  if (BaseMesh) BaseMesh->SetQuaternionRotations(x, y, z, w);
  return 0;
}

int VelmorMarkedObject::SetQuaternion(const cTV_3DQUATERNION& q) {
  return SetQuaternionRotations(q.x, q.y, q.z, q.w);
}

// ---- The box ----

bool VelmorMarkedObject::MakeMarkerBox() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // Without a scene (a level loaded to be read or checked) the object works without its box.
  if (!engine || !engine->TVScene) return false;
  BaseMesh = engine->CreateBox(1.0f, 1.0f, 1.0f, 0);
  if (!BaseMesh) return false;
  if (DevModeEnabled != 1) BaseMesh->Disable(1);
  return true;
}

// Only ever hides: a visible box here leaves the copy's box as its own instantiation made it.
void VelmorMarkedObject::CopyMarkerVisibility(VelmorMarkedObject& copy) const {
  if (BaseMesh && copy.BaseMesh && !BaseMesh->IsEnabled()) copy.BaseMesh->Disable(1);
}
