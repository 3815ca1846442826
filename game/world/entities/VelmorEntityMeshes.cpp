// The level-editing side of an entity's three meshes: each mesh's offset and scale, baking them
// into the vertices, saving and reloading the meshes, showing one mesh or the boxes, and turning
// the entity.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "game/world/entities/VelmorEntity.h"

namespace {

// Replaces the mesh's position and doesn't add to it: offset (1, 0, 0) given twice leaves the mesh
// at 1, not 2.
int PlaceMesh(const std::shared_ptr<Velmor3DMesh>& mesh, float x, float y, float z) {
  if (mesh) mesh->SetPosition(x, y, z);
  return 0;
}

int ScaleMesh(const std::shared_ptr<Velmor3DMesh>& mesh, float s) {
  if (mesh) mesh->SetScale(s, s, s);
  return 0;
}

// Scaling comes before the offset, so the offset itself is not scaled: with s = 2 and x = 3, a
// vertex at 1 lands on 2 * 1 + 3 = 5, where the other order would give 8.
int Bake(const std::shared_ptr<Velmor3DMesh>& mesh, float s, float x, float y, float z) {
  if (!mesh) return 0;
  mesh->ScaleMesh(s, s, s);
  mesh->OffsetMesh(x, y, z);
  mesh->FinalizeMesh();
  return 0;
}

// The field takes the new name before the save and whatever SaveTVM returns, so a later
// ReloadMeshes reads from this file. Without a mesh the name still changes and the result is 0.
int Save(const std::shared_ptr<Velmor3DMesh>& mesh, std::string& field, const std::string& file) {
  field = file;
  return mesh ? mesh->SaveTVM(file) : 0;
}

int Show(const std::shared_ptr<Velmor3DMesh>& mesh, bool on) {
  if (!mesh) return 0;
  return on ? mesh->Enable() : mesh->Disable(1);
}

}  // namespace

// The offset is kept in the fields even without a mesh, because FinalizeBaseTransforms takes it
// from there and not from the mesh's position.
int VelmorEntity::SetBaseMeshOffset(float x, float y, float z) {
  BaseOffsetX = x;
  BaseOffsetY = y;
  BaseOffsetZ = z;
  return PlaceMesh(BaseMesh, x, y, z);
}

int VelmorEntity::SetShadowMeshOffset(float x, float y, float z) {
  ShadowOffsetX = x;
  ShadowOffsetY = y;
  ShadowOffsetZ = z;
  return PlaceMesh(ShadowMesh, x, y, z);
}

// These fields also place the convex hull when SetPhysicsControlAutoConvexHull builds a body; a
// body that already exists is not moved by this call.
int VelmorEntity::SetPhysicsMeshOffset(float x, float y, float z) {
  PhysicsOffsetX = x;
  PhysicsOffsetY = y;
  PhysicsOffsetZ = z;
  return PlaceMesh(PhysicsMesh, x, y, z);
}

int VelmorEntity::SetBaseMeshScale(float s) {
  BaseScale = s;
  return ScaleMesh(BaseMesh, s);
}

int VelmorEntity::SetShadowMeshScale(float s) {
  ShadowScale = s;
  return ScaleMesh(ShadowMesh, s);
}

int VelmorEntity::SetPhysicsMeshScale(float s) {
  PhysicsScale = s;
  return ScaleMesh(PhysicsMesh, s);
}

// Uses whatever the offset and scale setters last stored, so those have to be set first.
int VelmorEntity::FinalizeBaseTransforms() {
  return Bake(BaseMesh, BaseScale, BaseOffsetX, BaseOffsetY, BaseOffsetZ);
}

int VelmorEntity::FinalizeShadowTransforms() {
  return Bake(ShadowMesh, ShadowScale, ShadowOffsetX, ShadowOffsetY, ShadowOffsetZ);
}

int VelmorEntity::FinalizePhysicsTransforms() {
  return Bake(PhysicsMesh, PhysicsScale, PhysicsOffsetX, PhysicsOffsetY, PhysicsOffsetZ);
}

int VelmorEntity::SaveBaseMesh(const std::string& file) {
  return Save(BaseMesh, BaseMeshFilenameAndPath, file);
}

int VelmorEntity::SaveShadowMesh(const std::string& file) {
  return Save(ShadowMesh, ShadowMeshFilenameAndPath, file);
}

int VelmorEntity::SavePhysicsMesh(const std::string& file) {
  return Save(PhysicsMesh, PhysicsMeshFilenameAndPath, file);
}

// Loads each mesh again from the file its field names, so baking that was not saved is lost. The
// loaders' results are ignored: 0 comes back even if a load fails.
int VelmorEntity::ReloadMeshes() {
  // Copies: each loader stores the file name it is given into the field it is read from.
  const std::string base = BaseMeshFilenameAndPath;
  const std::string shadow = ShadowMeshFilenameAndPath;
  const std::string physics = PhysicsMeshFilenameAndPath;
  // A mesh the entity never had stays absent rather than failing to load from "".
  if (!base.empty()) LoadBaseMesh(base, base, 0, 0);
  if (!shadow.empty()) LoadShadowMesh(shadow, shadow, 0, 0);
  if (!physics.empty()) LoadPhysicsMesh(physics, physics, 0, 0);
  return 0;
}

int VelmorEntity::EnableBase() {
  return Show(BaseMesh, true);
}

int VelmorEntity::DisableBase() {
  return Show(BaseMesh, false);
}

// Switches the mesh itself and leaves ShadowCastingEnabled alone; casting has its own pair of
// methods.
int VelmorEntity::EnableShadow() {
  return Show(ShadowMesh, true);
}

int VelmorEntity::DisableShadow() {
  return Show(ShadowMesh, false);
}

// Concerns the mesh only: the physics body is neither built nor removed.
int VelmorEntity::EnablePhysics() {
  return Show(PhysicsMesh, true);
}

int VelmorEntity::DisablePhysics() {
  return Show(PhysicsMesh, false);
}

int VelmorEntity::EnableBoundingBoxes() {
  // The list holds pointers to the members, so no shared_ptr is copied and an absent mesh is
  // skipped.
  for (const auto* mesh : {&BaseMesh, &ShadowMesh, &PhysicsMesh}) {
    if (*mesh) (*mesh)->ShowBoundingBox(-1);
  }
  return 0;
}

int VelmorEntity::DisableBoundingBoxes() {
  for (const auto* mesh : {&BaseMesh, &ShadowMesh, &PhysicsMesh}) {
    if (*mesh) (*mesh)->HideBoundingBox();
  }
  return 0;
}

// The pivot does the turning, and its resulting quaternion is then handed to the base object so
// that the two agree. Without a pivot nothing turns.
int VelmorEntity::TurnByAxis(float x, float y, float z, float angle) {
  if (!Pivot) return 0;
  Pivot->TurnByAxis(x, y, z, angle);
  return VelmorBaseObject::SetQuaternion(Pivot->GetQuaternion());
}

int VelmorEntity::Turn(float x, float y, float z) {
  if (Pivot) Pivot->Turn(x, y, z);
  // Has to follow the turn, as it copies the pivot's matrix to the body; in the other order the
  // body would keep the old heading. Without a pivot it returns at once.
  return MatchPhysicsBodyToObject();
}
