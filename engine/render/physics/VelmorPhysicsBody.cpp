/*
 * Forwards calls on one body to the graphics engine's physics world, with the stored handle as the
 * first argument. Each call asks Physics() for the world again, so nothing here holds a pointer
 * that could outlast the engine. When there is no world or no live handle, setters skip the call
 * and getters return a default value. Only GetMaterial goes further: it turns the body's group
 * number into an entry of the material library.
 */
#include "engine/render/physics/VelmorPhysicsBody.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

CTVPhysics* VelmorPhysicsBody::Physics() const {
  // Zero and negative handles both mean no body, and the engine is not asked for at all then.
  if (TVPhysicsHandle <= 0) return nullptr;
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  // Null can come from a missing engine or from an engine without a physics world; callers treat
  // both alike.
  return engine ? engine->TVPhysics.get() : nullptr;
}

int VelmorPhysicsBody::DestroyHandle(int flag) {
  if (CTVPhysics* p = Physics()) p->DestroyBody(TVPhysicsHandle, flag);
  // The handle is cleared even when there was no world to destroy the body in. A second call then
  // finds handle 0, gets null from Physics() and does nothing.
  TVPhysicsHandle = 0;
  return 0;
}

// The 0 returned by the setters is the same whether or not a body was reached, so it cannot serve
// as a success check.
int VelmorPhysicsBody::SetInertia(float x, float y, float z) {
  if (CTVPhysics* p = Physics()) p->SetBodyInertia(TVPhysicsHandle, x, y, z);
  return 0;
}

cTV_3DVECTOR VelmorPhysicsBody::GetInertia() {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyInertia(TVPhysicsHandle) : cTV_3DVECTOR{};
}

int VelmorPhysicsBody::SetPosition(float x, float y, float z) {
  if (CTVPhysics* p = Physics()) p->SetBodyPosition(TVPhysicsHandle, x, y, z);
  return 0;
}

int VelmorPhysicsBody::SetRotation(float x, float y, float z) {
  if (CTVPhysics* p = Physics()) p->SetBodyRotation(TVPhysicsHandle, x, y, z);
  return 0;
}

int VelmorPhysicsBody::SetMatrix(const cTV_3DMATRIX& matrix) {
  if (CTVPhysics* p = Physics()) p->SetBodyMatrix(TVPhysicsHandle, matrix);
  return 0;
}

cTV_3DMATRIX VelmorPhysicsBody::GetMatrix() {
  CTVPhysics* p = Physics();
  // Without a body this is a default matrix and says nothing about a position; a caller that needs
  // to know tests TVPhysicsHandle first.
  return p ? p->GetBodyMatrix(TVPhysicsHandle) : cTV_3DMATRIX{};
}

int VelmorPhysicsBody::SetQuaternion(const cTV_3DQUATERNION& q) {
  if (CTVPhysics* p = Physics()) p->SetBodyQuaternion(TVPhysicsHandle, q);
  return 0;
}

cTV_3DQUATERNION VelmorPhysicsBody::GetQuaternion() {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyQuaternion(TVPhysicsHandle) : cTV_3DQUATERNION{};
}

int VelmorPhysicsBody::SetDamping(float linear, const cTV_3DVECTOR& angular) {
  if (CTVPhysics* p = Physics()) p->SetDamping(TVPhysicsHandle, linear, angular);
  return 0;
}

int VelmorPhysicsBody::SetForce(const cTV_3DVECTOR& force, int world) {
  if (CTVPhysics* p = Physics()) p->SetForce(TVPhysicsHandle, force, world);
  return 0;
}

cTV_3DVECTOR VelmorPhysicsBody::GetForce(int world) {
  CTVPhysics* p = Physics();
  return p ? p->GetForce(TVPhysicsHandle, world) : cTV_3DVECTOR{};
}

int VelmorPhysicsBody::SetTorque(const cTV_3DVECTOR& torque, int world) {
  if (CTVPhysics* p = Physics()) p->SetTorque(TVPhysicsHandle, torque, world);
  return 0;
}

cTV_3DVECTOR VelmorPhysicsBody::GetTorque(int world) {
  CTVPhysics* p = Physics();
  return p ? p->GetTorque(TVPhysicsHandle, world) : cTV_3DVECTOR{};
}

cTV_3DVECTOR VelmorPhysicsBody::GetAngularVelocity(int world) {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyAngularVelocity(TVPhysicsHandle, world) : cTV_3DVECTOR{};
}

cTV_3DVECTOR VelmorPhysicsBody::GetLinearVelocity(int world) {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyLinearVelocity(TVPhysicsHandle, world) : cTV_3DVECTOR{};
}

int VelmorPhysicsBody::IsBodyFrozen() {
  CTVPhysics* p = Physics();
  // A missing body answers 0, the same as a body that is not frozen.
  return p ? p->IsBodyFrozen(TVPhysicsHandle) : 0;
}

int VelmorPhysicsBody::SetAutoFreeze(int enable, float linearThreshold, float angularThreshold,
                                     int steps) {
  if (CTVPhysics* p = Physics())
    p->SetAutoFreeze(TVPhysicsHandle, enable, linearThreshold, angularThreshold, steps);
  return 0;
}

int VelmorPhysicsBody::EnableDebugInfo(int a, int b) {
  if (CTVPhysics* p = Physics()) p->EnableDebugInfo(TVPhysicsHandle, a, b);
  return 0;
}

int VelmorPhysicsBody::SetTag(const std::string& tag) {
  if (CTVPhysics* p = Physics()) p->SetBodyTag(TVPhysicsHandle, tag);
  return 0;
}

std::string VelmorPhysicsBody::GetTag() {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyTag(TVPhysicsHandle) : std::string();
}

int VelmorPhysicsBody::SetContinuousCollision(int enable) {
  if (CTVPhysics* p = Physics()) p->SetBodyContinuousCollision(TVPhysicsHandle, enable);
  return 0;
}

int VelmorPhysicsBody::SetCoriolisForces(int enable) {
  if (CTVPhysics* p = Physics()) p->SetBodyCoriolisForces(TVPhysicsHandle, enable);
  return 0;
}

int VelmorPhysicsBody::SetMass(float mass) {
  if (CTVPhysics* p = Physics()) p->SetBodyMass(TVPhysicsHandle, mass);
  return 0;
}

float VelmorPhysicsBody::GetMass() {
  CTVPhysics* p = Physics();
  // A mass of 0 may therefore also mean that there is no body.
  return p ? p->GetBodyMass(TVPhysicsHandle) : 0.0f;
}

float VelmorPhysicsBody::GetTotalVolume() {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyTotalVolume(TVPhysicsHandle) : 0.0f;
}

int VelmorPhysicsBody::SetCenterOfMass(const cTV_3DVECTOR& centre) {
  if (CTVPhysics* p = Physics()) p->SetBodyCenterOfMass(TVPhysicsHandle, centre);
  return 0;
}

cTV_3DVECTOR VelmorPhysicsBody::GetCenterOfMass() {
  CTVPhysics* p = Physics();
  return p ? p->GetBodyCenterOfMass(TVPhysicsHandle) : cTV_3DVECTOR{};
}

std::shared_ptr<VelmorPhysicsMaterial> VelmorPhysicsBody::GetMaterial() {
  CTVPhysics* p = Physics();
  // Without a world the group becomes 0, which the range test below turns into null.
  const int group = p ? p->GetBodyMaterialGroup(TVPhysicsHandle) : 0;
  const auto& materials = VelmorPhysicsMaterial::Materials;
  // Groups count from 1 and the library's slots from 0: group 3 is materials[2], and with three
  // slots group 4 gives null. Groups of 0 or less must be turned away before the cast, because
  // group - 1 would become a huge index. A slot whose material was destroyed is empty and gives
  // null as well.
  if (group <= 0 || static_cast<std::size_t>(group) > materials.size()) return nullptr;
  return materials[static_cast<std::size_t>(group - 1)];
}
