// The level editor's side of an area's four meshes: loading and reloading each, its offset and
// scale, baking them into the vertices, saving the meshes, showing one mesh or the boxes, and
// turning the area.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorArea.h"

namespace {

using MeshField = std::shared_ptr<Velmor3DMesh> VelmorArea::*;
using FloatField = float VelmorArea::*;

// One of the four kinds of mesh: where its path, mesh, preloaded mesh, offset, scale and baked
// flag live, how the loader reads its file, and how its old mesh goes.
struct Kind {
  // The fields are pointers to members, read as area.*kind.path, so each helper below is written
  // once for the four kinds. The kinds are filled by position and must keep this field order.
  std::string VelmorArea::*path;
  MeshField mesh;
  MeshField preload;
  FloatField x, y, z, scale;
  // Names the flag that BakeMesh sets to 1 and that a new offset or scale sets back to 0.
  int VelmorArea::*updated;
  int loaderFlags;     // textures and materials of the file
  int keepOldBrushes;  // the shadow mesh's brushes are the game's shared ones
  bool parented;       // the physics mesh is not: the static body follows the pivot
};

const Kind kBase{&VelmorArea::BaseMeshFilenameAndPath,
                 &VelmorArea::BaseMesh,
                 &VelmorArea::BaseMesh_Preload,
                 &VelmorArea::BaseOffsetX,
                 &VelmorArea::BaseOffsetY,
                 &VelmorArea::BaseOffsetZ,
                 &VelmorArea::BaseScale,
                 &VelmorArea::BaseMeshUpdated,
                 0,
                 0,
                 true};
const Kind kFloor{&VelmorArea::FloorMeshFilenameAndPath,
                  &VelmorArea::FloorMesh,
                  &VelmorArea::FloorMesh_Preload,
                  &VelmorArea::FloorOffsetX,
                  &VelmorArea::FloorOffsetY,
                  &VelmorArea::FloorOffsetZ,
                  &VelmorArea::FloorScale,
                  &VelmorArea::FloorMeshUpdated,
                  0,
                  0,
                  true};
const Kind kShadow{&VelmorArea::ShadowMeshFilenameAndPath,
                   &VelmorArea::ShadowMesh,
                   &VelmorArea::ShadowMesh_Preload,
                   &VelmorArea::ShadowOffsetX,
                   &VelmorArea::ShadowOffsetY,
                   &VelmorArea::ShadowOffsetZ,
                   &VelmorArea::ShadowScale,
                   &VelmorArea::ShadowMeshUpdated,
                   1,
                   1,
                   true};
const Kind kPhysics{&VelmorArea::PhysicsMeshFilenameAndPath,
                    &VelmorArea::PhysicsMesh,
                    &VelmorArea::PhysicsMesh_Preload,
                    &VelmorArea::PhysicsOffsetX,
                    &VelmorArea::PhysicsOffsetY,
                    &VelmorArea::PhysicsOffsetZ,
                    &VelmorArea::PhysicsScale,
                    &VelmorArea::PhysicsMeshUpdated,
                    1,
                    0,
                    false};

// Replaces one mesh of the area and returns the new one, or null when there is none. The path is
// stored before anything is loaded, so it names the new file even when no mesh comes of it.
std::shared_ptr<Velmor3DMesh> Load(VelmorArea& area, const Kind& kind, const std::string& file,
                                   const std::string& name, int usePreloaded) {
  area.*kind.path = file;
  std::shared_ptr<Velmor3DMesh>& mesh = area.*kind.mesh;
  if (mesh) mesh->Destroy(1, kind.keepOldBrushes);
  // The field is emptied before the new mesh is fetched, so a failed load leaves the area without
  // this mesh and not with a destroyed one.
  mesh.reset();
  if (usePreloaded == 1) {
    // The preloaded mesh is handed over and its field emptied, so it serves one load only. The
    // file is not read on this path; its name is just recorded.
    mesh = std::move(area.*kind.preload);
    (area.*kind.preload).reset();
  } else if (VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get()) {
    mesh = engine->LoadMesh(file, name, kind.loaderFlags, kind.loaderFlags);
  }
  if (!mesh) return nullptr;
  const float s = area.*kind.scale;
  // The stored scale and offset are put on the new mesh, so a reload keeps the values set in the
  // editor. The baked flag is not touched here.
  mesh->SetScale(s, s, s);
  if (kind.parented && area.Pivot) mesh->SetParent(area.Pivot.get());
  mesh->SetPosition(area.*kind.x, area.*kind.y, area.*kind.z);
  return mesh;
}

// The values are stored with or without a mesh; one loaded later picks them up in Load.
int SetMeshOffset(VelmorArea& area, const Kind& kind, float x, float y, float z) {
  area.*kind.x = x;
  area.*kind.y = y;
  area.*kind.z = z;
  // The vertices were baked with the earlier values, if at all, so the kind stops counting as
  // baked.
  area.*kind.updated = 0;
  if (const auto& mesh = area.*kind.mesh) mesh->SetPosition(x, y, z);
  return 0;
}

// Answers from the stored fields, so it works without a mesh too.
int GetMeshOffset(const VelmorArea& area, const Kind& kind, float& x, float& y, float& z) {
  x = area.*kind.x;
  y = area.*kind.y;
  z = area.*kind.z;
  return 0;
}

int SetMeshScale(VelmorArea& area, const Kind& kind, float s) {
  area.*kind.scale = s;
  area.*kind.updated = 0;
  if (const auto& mesh = area.*kind.mesh) mesh->SetScale(s, s, s);
  return 0;
}

// Without a mesh nothing is baked and the flag keeps its value.
int BakeMesh(VelmorArea& area, const Kind& kind) {
  const auto& mesh = area.*kind.mesh;
  if (!mesh) return 0;
  const float s = area.*kind.scale;
  // Scale goes before offset, as the offset is not itself to be scaled: with scale 2 and offset 5,
  // a vertex at 3 lands on 3 * 2 + 5 = 11, while the other order would give (3 + 5) * 2 = 16.
  mesh->ScaleMesh(s, s, s);
  mesh->OffsetMesh(area.*kind.x, area.*kind.y, area.*kind.z);
  // The vertices have moved, so the bounds are worked out again from them.
  mesh->ComputeBoundings();
  area.*kind.updated = 1;
  return 0;
}

// The saved file becomes the kind's path, so a later reload reads what was written here. The path
// changes even when there is no mesh to write; the result is then 0, otherwise that of SaveTVM.
int SaveMesh(VelmorArea& area, const Kind& kind, const std::string& file) {
  area.*kind.path = file;
  const auto& mesh = area.*kind.mesh;
  return mesh ? mesh->SaveTVM(file) : 0;
}

// Acts on the one mesh alone: the area's Enabled flag stays as it is. A missing mesh gives 0.
int ShowMesh(const std::shared_ptr<Velmor3DMesh>& mesh, bool on) {
  if (!mesh) return 0;
  return on ? mesh->Enable() : mesh->Disable(1);
}

}  // namespace

// ---- Loading ----

int VelmorArea::LoadBaseMesh(const std::string& file, const std::string& name, int keepBrushes,
                             int usePreloaded) {
  const std::shared_ptr<Velmor3DMesh> mesh = Load(*this, kBase, file, name, usePreloaded);
  // When no mesh came, the brush records of the area are left alone.
  if (!mesh) return 0;
  // The new mesh takes over the area's choice between best and fallback brushes before anything is
  // painted on it.
  mesh->bUseFallbackMaterials = bUseFallbackMaterials;
  // Any value but 0 skips the painting and leaves the recorded brushes standing, so the caller has
  // to paint the new mesh, for instance with Repaint(1).
  if (keepBrushes == 0) {
    // The records are set up for the new mesh's group count before painting, because PaintBest and
    // PaintFallback write into them.
    InitBrushInfo(mesh->CountGroups());
    if (bUseFallbackMaterials == 1) {
      PaintFallback(VelmorGame::StandardBrush, -1, 0);
    } else {
      PaintBest(VelmorGame::StandardBrush, -1, 0);
    }
  }
  return 0;
}

int VelmorArea::LoadFloorMesh(const std::string& file, const std::string& name, int /*flag*/,
                              int usePreloaded) {
  // The result is dropped: 0 comes back whether or not a mesh was loaded, so a caller who needs to
  // know must look at the field.
  Load(*this, kFloor, file, name, usePreloaded);
  return 0;
}

int VelmorArea::LoadShadowMesh(const std::string& file, const std::string& name, int /*flag*/,
                               int usePreloaded) {
  Load(*this, kShadow, file, name, usePreloaded);
  return 0;
}

int VelmorArea::LoadPhysicsMesh(const std::string& file, const std::string& name, int /*flag*/,
                                int usePreloaded) {
  Load(*this, kPhysics, file, name, usePreloaded);
  return 0;
}

int VelmorArea::ReloadBaseMesh(int keepBrushes) {
  // A copy, since the loader assigns to this same field while it still uses its file argument.
  const std::string path = BaseMeshFilenameAndPath;
  return LoadBaseMesh(path, path, keepBrushes, 0);
}

int VelmorArea::ReloadFloorMesh() {
  const std::string path = FloorMeshFilenameAndPath;
  return LoadFloorMesh(path, path, 0, 0);
}

int VelmorArea::ReloadPhysicsMesh() {
  const std::string path = PhysicsMeshFilenameAndPath;
  return LoadPhysicsMesh(path, path, 0, 0);
}

int VelmorArea::ReloadMeshes() {
  // Passing 0 gives up the painted brushes: each group of the base mesh returns to the standard
  // brush.
  if (!BaseMeshFilenameAndPath.empty()) ReloadBaseMesh(0);
  if (!ShadowMeshFilenameAndPath.empty()) {
    const std::string path = ShadowMeshFilenameAndPath;
    // Loading the shadow mesh paints nothing; its brushes come from InstantiateShadowBrushInfo.
    LoadShadowMesh(path, path, 0, 0);
  }
  if (!FloorMeshFilenameAndPath.empty()) ReloadFloorMesh();
  if (!PhysicsMeshFilenameAndPath.empty()) ReloadPhysicsMesh();
  return 0;
}

// ---- Offsets, scales, baking and saving ----

int VelmorArea::SetBaseMeshOffset(float x, float y, float z) {
  return SetMeshOffset(*this, kBase, x, y, z);
}

int VelmorArea::SetShadowMeshOffset(float x, float y, float z) {
  return SetMeshOffset(*this, kShadow, x, y, z);
}

int VelmorArea::SetFloorMeshOffset(float x, float y, float z) {
  return SetMeshOffset(*this, kFloor, x, y, z);
}

// The physics mesh is not parented to the pivot, so the static body has to be matched to the
// object again, and only once the new offset is stored.
int VelmorArea::SetPhysicsMeshOffset(float x, float y, float z) {
  SetMeshOffset(*this, kPhysics, x, y, z);
  return MatchPhysicsBodyToObject();
}

int VelmorArea::GetBaseMeshOffset(float& x, float& y, float& z) const {
  return GetMeshOffset(*this, kBase, x, y, z);
}

int VelmorArea::GetShadowMeshOffset(float& x, float& y, float& z) const {
  return GetMeshOffset(*this, kShadow, x, y, z);
}

int VelmorArea::GetFloorMeshOffset(float& x, float& y, float& z) const {
  return GetMeshOffset(*this, kFloor, x, y, z);
}

int VelmorArea::GetPhysicsMeshOffset(float& x, float& y, float& z) const {
  return GetMeshOffset(*this, kPhysics, x, y, z);
}

int VelmorArea::SetBaseMeshScale(float s) {
  return SetMeshScale(*this, kBase, s);
}

int VelmorArea::SetShadowMeshScale(float s) {
  return SetMeshScale(*this, kShadow, s);
}

int VelmorArea::SetFloorMeshScale(float s) {
  return SetMeshScale(*this, kFloor, s);
}

int VelmorArea::SetPhysicsMeshScale(float s) {
  return SetMeshScale(*this, kPhysics, s);
}

// The four Finalize calls are independent: each bakes its own kind and sets that kind's flag
// alone.
int VelmorArea::FinalizeBaseTransforms() {
  return BakeMesh(*this, kBase);
}

int VelmorArea::FinalizeShadowTransforms() {
  return BakeMesh(*this, kShadow);
}

int VelmorArea::FinalizeFloorTransforms() {
  return BakeMesh(*this, kFloor);
}

int VelmorArea::FinalizePhysicsTransforms() {
  return BakeMesh(*this, kPhysics);
}

int VelmorArea::SaveBaseMesh(const std::string& file) {
  return SaveMesh(*this, kBase, file);
}

int VelmorArea::SaveShadowMesh(const std::string& file) {
  return SaveMesh(*this, kShadow, file);
}

int VelmorArea::SaveFloorMesh(const std::string& file) {
  return SaveMesh(*this, kFloor, file);
}

int VelmorArea::SavePhysicsMesh(const std::string& file) {
  return SaveMesh(*this, kPhysics, file);
}

// ---- Switches ----

int VelmorArea::EnableBase() {
  return ShowMesh(BaseMesh, true);
}

int VelmorArea::DisableBase() {
  return ShowMesh(BaseMesh, false);
}

int VelmorArea::EnableFloor() {
  return ShowMesh(FloorMesh, true);
}

int VelmorArea::DisableFloor() {
  return ShowMesh(FloorMesh, false);
}

int VelmorArea::EnableShadow() {
  return ShowMesh(ShadowMesh, true);
}

int VelmorArea::DisableShadow() {
  return ShowMesh(ShadowMesh, false);
}

int VelmorArea::EnablePhysics() {
  return ShowMesh(PhysicsMesh, true);
}

int VelmorArea::DisablePhysics() {
  return ShowMesh(PhysicsMesh, false);
}

int VelmorArea::EnableBoundingBoxes() {
  // The list holds the addresses of the four fields, so no shared pointer is copied, and a field
  // without a mesh is passed over.
  for (const auto* mesh : {&BaseMesh, &ShadowMesh, &PhysicsMesh, &FloorMesh}) {
    if (*mesh) (*mesh)->ShowBoundingBox(-1);
  }
  return 0;
}

int VelmorArea::DisableBoundingBoxes() {
  for (const auto* mesh : {&BaseMesh, &ShadowMesh, &PhysicsMesh, &FloorMesh}) {
    if (*mesh) (*mesh)->HideBoundingBox();
  }
  return 0;
}

int VelmorArea::TurnByAxis(float x, float y, float z, float angle) {
  if (!Pivot) return 0;
  Pivot->TurnByAxis(x, y, z, angle);
  // The pivot turns first and its resulting orientation is read back and stored, so the two cannot
  // drift apart over many small turns. Naming the base class keeps the area's own SetQuaternion
  // from running.
  return VelmorBaseObject::SetQuaternion(Pivot->GetQuaternion());
}
