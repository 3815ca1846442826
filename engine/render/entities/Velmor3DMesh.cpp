/*
 * Carries out a mesh entity's operations on the 3D engine's mesh held in TVMeshHandle. While that
 * handle is null, queries answer with neutral values (0, an empty name, an identity matrix, -1 for
 * a group search) and changes to the engine mesh are skipped. Some setters also keep state on the
 * entity itself, such as its alpha blending, so callers should go through them and not through the
 * handle. Painting has two halves: Paint_Store checks the group and hands over to the base class,
 * and Paint_Paint writes a brush's settings to the engine mesh. Destroy drops the handle, after
 * which the null checks cover later calls.
 */
#include "engine/render/entities/Velmor3DMesh.h"

#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/brushes/VelmorTextureEffect.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DEntityMemory.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"

namespace {

constexpr int kLightingManaged = 2;

// A null texture becomes index 0, the same value RemoveTextureEx passes to clear a layer, so
// setting a null texture empties the layer.
int Handle(const std::shared_ptr<VelmorTexture>& t) {
  return t ? t->TVTextureHandle : 0;
}

// Moves every vertex of the mesh to move(x, y, z); the rest of each vertex stays.
template <class Move>
void MoveVertices(CTVMesh& m, Move move) {
  const int n = m.GetVertexCount();
  for (int i = 0; i < n; ++i) {
    float x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2;
    int c;
    // SetVertex takes a whole vertex, so each one is read in full and written back with just the
    // position changed through the references. No bounds or normals are asked for here;
    // ComputeBoundings and UpdateNormals are separate calls.
    m.GetVertex(i, x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, c);
    move(x, y, z);
    m.SetVertex(i, x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, c);
  }
}

}  // namespace

Velmor3DMesh::~Velmor3DMesh() = default;

std::string Velmor3DMesh::getName() {
  return TVMeshHandle ? TVMeshHandle->GetMeshName() : "";
}

int Velmor3DMesh::setName(const std::string& name) {
  if (TVMeshHandle) TVMeshHandle->SetMeshName(name);
  return 0;
}

int Velmor3DMesh::getIndex() {
  return TVMeshHandle ? TVMeshHandle->GetMeshIndex() : 0;
}

int Velmor3DMesh::GetGlobalPosition(float& x, float& y, float& z) {
  return GetWorldPosition(x, y, z);
}

cTV_3DMATRIX Velmor3DMesh::GetRotationMatrix() {
  return TVMeshHandle ? TVMeshHandle->GetRotationMatrix() : cTV_3DMATRIX::Identity();
}

cTV_3DMATRIX Velmor3DMesh::GetMatrix() {
  return TVMeshHandle ? TVMeshHandle->GetMatrix() : cTV_3DMATRIX::Identity();
}

int Velmor3DMesh::SetMatrix(const cTV_3DMATRIX& m) {
  if (TVMeshHandle) TVMeshHandle->SetMatrix(m);
  return 0;
}

int Velmor3DMesh::SetParent(Velmor3DEntity* parent) {
  // A null parent leaves the present one in place: this call does not detach.
  if (!TVMeshHandle || !parent) return 0;
  // The engine wants the parent's kind along with its index: 1 for a mesh, 2 for an actor. An
  // entity of another kind is ignored.
  if (dynamic_cast<Velmor3DMesh*>(parent)) {
    TVMeshHandle->SetParent(1, parent->getIndex(), 0);
  } else if (dynamic_cast<Velmor3DActor*>(parent)) {
    TVMeshHandle->SetParent(2, parent->getIndex(), 0);
  }
  return 0;
}

int Velmor3DMesh::SetParentEx(Velmor3DEntity* parent, float px, float py, float pz, float rx,
                              float ry, float rz) {
  if (!TVMeshHandle || !parent) return 0;
  // 0 marks a parent that is neither mesh nor actor, and the attachment is then skipped.
  int kind = dynamic_cast<Velmor3DMesh*>(parent) ? 1 : dynamic_cast<Velmor3DActor*>(parent) ? 2 : 0;
  if (kind) TVMeshHandle->SetParentEx(kind, parent->getIndex(), 0, px, py, pz, rx, ry, rz, 0);
  return 0;
}

// Mode 1 goes through the resource manager and then frees the engine mesh if the entity still
// holds one; mode -1 frees the engine mesh directly; other values leave the handle alone. Each
// path ends in the base class, which must come last because the engine object has to be released
// before the entity leaves its lists.
int Velmor3DMesh::Destroy(int mode, int keepBrushes) {
  if (mode == 1) {
    VelmorResourceManager::DestroyMesh(*this, keepBrushes);
    // A duplicate's own 3D-engine mesh is never shared: it goes with the duplicate, or it would
    // outlive every reference to it.
    if (TVMeshHandle) {
      TVMeshHandle->Destroy();
      TVMeshHandle.reset();
    }
  } else if (mode == -1) {
    if (TVMeshHandle) TVMeshHandle->Destroy();
    TVMeshHandle.reset();
  }
  return Velmor3DRenderableEntity::Destroy(mode, keepBrushes);
}

int Velmor3DMesh::GetVertexCount() {
  return TVMeshHandle ? TVMeshHandle->GetVertexCount() : 0;
}

int Velmor3DMesh::GetVertexCountEx(int group) {
  return TVMeshHandle ? TVMeshHandle->GetVertexCountEx(group) : 0;
}

int Velmor3DMesh::CalculateGroups() {
  // NumGroups is a snapshot taken at this call. AddGroup does not refresh it, so call this again
  // once groups have been added.
  NumGroups = TVMeshHandle ? TVMeshHandle->GetGroupCount() : 0;
  return 0;
}

int Velmor3DMesh::GetVertex(int index, float& x, float& y, float& z, float& nx, float& ny,
                            float& nz, float& tu1, float& tv1, float& tu2, float& tv2,
                            int& colour) {
  if (!TVMeshHandle) return 0;
  // The second coordinate pair goes through locals and is copied out last, so a caller that passes
  // the same variables for both pairs ends up with the second. The locals start from the caller's
  // values, which therefore survive if the engine writes nothing.
  float u2 = tu2, v2 = tv2;
  TVMeshHandle->GetVertex(index, x, y, z, nx, ny, nz, tu1, tv1, u2, v2, colour);
  tu2 = u2, tv2 = v2;
  return 0;
}

int Velmor3DMesh::SetVertex(int index, float x, float y, float z, float nx, float ny, float nz,
                            float tu1, float tv1, float tu2, float tv2, int colour) {
  if (TVMeshHandle) TVMeshHandle->SetVertex(index, x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, colour);
  return 0;
}

int Velmor3DMesh::AddVertex(float x, float y, float z, float nx, float ny, float nz, float tu1,
                            float tv1, float tu2, float tv2) {
  if (TVMeshHandle) TVMeshHandle->AddVertex(x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, -1);
  return 0;
}

int Velmor3DMesh::AddGroup(const std::shared_ptr<VelmorTexture>& texture) {
  if (TVMeshHandle) TVMeshHandle->AddFace(Handle(texture));
  return 0;
}

int Velmor3DMesh::SetPrimitiveType(int t) {
  if (TVMeshHandle) TVMeshHandle->SetPrimitiveType(t);
  return 0;
}

int Velmor3DMesh::FinalizeMesh() {
  // Finishing a mesh here means computing its bounds and nothing more; compacting it or rebuilding
  // its normals takes CompactMesh or UpdateNormals.
  return ComputeBoundings();
}

int Velmor3DMesh::ComputeBoundings() {
  if (TVMeshHandle) TVMeshHandle->ComputeBoundings();
  return 0;
}

int Velmor3DMesh::CompactMesh() {
  if (TVMeshHandle) TVMeshHandle->CompactMesh(0, 0);
  return 0;
}

int Velmor3DMesh::UpdateMesh() {
  if (TVMeshHandle) TVMeshHandle->Update();
  return 0;
}

int Velmor3DMesh::UpdateNormals() {
  if (TVMeshHandle) TVMeshHandle->ComputeNormals();
  return 0;
}

int Velmor3DMesh::SaveTVM(const std::string& file) {
  if (TVMeshHandle) TVMeshHandle->SaveTVM(file);
  return 0;
}

int Velmor3DMesh::Render(int force) {
  // Both tests are for exactly 1: a disabled mesh with force 2 is not drawn.
  if (TVMeshHandle && (Enabled == 1 || force == 1)) TVMeshHandle->Render();
  return 0;
}

int Velmor3DMesh::RenderNoUpdate(int /*force*/) {
  // Draws a disabled mesh too, since neither Enabled nor the argument is looked at.
  if (TVMeshHandle) TVMeshHandle->Render();
  return 0;
}

int Velmor3DMesh::SetLightingMode(int mode, int a, int b) {
  if (TVMeshHandle) TVMeshHandle->SetLightingMode(mode, a, b);
  return 0;
}

int Velmor3DMesh::SetManagedLighting(int a, int b) {
  return SetLightingMode(kLightingManaged, a, b);
}

int Velmor3DMesh::GetLightingMode() {
  return TVMeshHandle ? TVMeshHandle->GetLightingMode() : 0;
}

int Velmor3DMesh::SetTextureClamping(int on) {
  if (TVMeshHandle) TVMeshHandle->SetTextureClamping(on);
  return 0;
}

int Velmor3DMesh::SetTexture(const std::shared_ptr<VelmorTexture>& texture, int group) {
  if (TVMeshHandle) TVMeshHandle->SetTexture(Handle(texture), group);
  return 0;
}

int Velmor3DMesh::SetMaterial(int material, int group) {
  if (TVMeshHandle) TVMeshHandle->SetMaterial(material, group);
  return 0;
}

int Velmor3DMesh::SetBlendMode(int mode, int group) {
  // The engine keeps the mode by group, while the entity's alpha blending state takes no group and
  // follows the latest call. It changes even when there is no engine mesh.
  if (mode != 0)
    EnableAlphaBlending();
  else
    DisableAlphaBlending();
  if (TVMeshHandle) TVMeshHandle->SetBlendingMode(mode, group);
  return 0;
}

int Velmor3DMesh::SetAlphaTest(int on, int ref, int depthWrite, int group) {
  if (TVMeshHandle) TVMeshHandle->SetAlphaTest(on, ref, depthWrite, group);
  AlphaTest = on;
  return 0;
}

int Velmor3DMesh::ShowBoundingBox(int flag) {
  if (TVMeshHandle) TVMeshHandle->ShowBoundingBox(1, flag);
  return 0;
}

int Velmor3DMesh::HideBoundingBox() {
  if (TVMeshHandle) TVMeshHandle->ShowBoundingBox(0, static_cast<int>(0xFFFFFF00u));
  return 0;
}

// Without an engine mesh the outputs keep what the caller put in them and the result is still 0,
// so give them values beforehand. GetBoundingSphere behaves the same way.
int Velmor3DMesh::GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) {
  if (TVMeshHandle) TVMeshHandle->GetBoundingBox(min, max, local);
  return 0;
}

int Velmor3DMesh::GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local) {
  if (TVMeshHandle) TVMeshHandle->GetBoundingSphere(centre, radius, local);
  return 0;
}

std::shared_ptr<Velmor3DEntity> Velmor3DMesh::Duplicate(const std::string& name, int flag) {
  auto copy = velmor::MakeEntity<Velmor3DMesh>();
  if (TVMeshHandle) {
    copy->TVMeshHandle = TVMeshHandle->Duplicate(name, flag);
    // The name argument goes to the engine's Duplicate call alone; afterwards the copy answers
    // getName() with the source's name.
    copy->TVMeshHandle->SetMeshName(getName());
  }
  copy->Filename = Filename;
  // Counted before painting, so the copy's group count is in place when the default brush goes on.
  // The copy takes neither the source's brushes nor its collision setting: it starts with the
  // default brush and collision disabled.
  copy->CalculateGroups();
  copy->PaintWithDefaultBrush();
  copy->DisableCollision(-1, -1);
  return copy;
}

int Velmor3DMesh::GetTexture(int group) {
  return TVMeshHandle ? TVMeshHandle->GetTexture(group) : 0;
}

int Velmor3DMesh::GetTextureEx(int layer, int group) {
  return TVMeshHandle ? TVMeshHandle->GetTextureEx(layer, group) : 0;
}

int Velmor3DMesh::SetTextureEx(int layer, const std::shared_ptr<VelmorTexture>& texture,
                               int group) {
  if (TVMeshHandle) TVMeshHandle->SetTextureEx(layer, Handle(texture), group);
  return 0;
}

int Velmor3DMesh::RemoveTextureEx(int layer, int group) {
  if (TVMeshHandle) TVMeshHandle->SetTextureEx(layer, 0, group);
  return 0;
}

int Velmor3DMesh::RemoveAllTextures() {
  if (TVMeshHandle) RemoveAllTexturesOn(*TVMeshHandle);
  return 0;
}

int Velmor3DMesh::SetShadowCast(int a, int b) {
  if (TVMeshHandle) TVMeshHandle->SetShadowCast(a, b);
  return 0;
}

int Velmor3DMesh::DisableCollision(int group, int kind) {
  if (TVMeshHandle) SetCollisionOn(*TVMeshHandle, 0, group, kind);
  return 0;
}

int Velmor3DMesh::EnableCollision(int group, int kind) {
  if (TVMeshHandle) SetCollisionOn(*TVMeshHandle, 1, group, kind);
  return 0;
}

int Velmor3DMesh::EnableOverlay(int kitOverlay) {
  Velmor3DRenderableEntity::EnableOverlay(kitOverlay);
  // The base class is told of any value, but the engine's overlay flag is raised for 1 alone.
  // DisableOverlay lowers it whatever was passed here.
  if (kitOverlay == 1 && TVMeshHandle) TVMeshHandle->SetOverlay(1);
  return 0;
}

int Velmor3DMesh::DisableOverlay() {
  Velmor3DRenderableEntity::DisableOverlay();
  if (TVMeshHandle) TVMeshHandle->SetOverlay(0);
  return 0;
}

int Velmor3DMesh::ApplyNoShader() {
  if (TVMeshHandle) TVMeshHandle->SetShader(nullptr);
  return 0;
}

int Velmor3DMesh::FindGroupByName(const std::string& name) {
  if (!TVMeshHandle) return -1;
  for (int i = 0; i < CountGroups(); ++i) {
    // When several groups share a name, the lowest index wins.
    if (TVMeshHandle->GetGroupName(i) == name) return i;
  }
  return -1;
}

// The centre of the box around the group's vertices, not their average, so a dense cluster of
// vertices does not pull it aside: x values of 2, 3 and 6 give 2 + 0.5 * 4 = 4. Coordinates are
// taken as GetVertex gives them. A group with no usable vertex yields the zero vector.
cTV_3DVECTOR Velmor3DMesh::GetGroupPosition(int group, int /*unused*/) {
  if (!TVMeshHandle) return {};
  const int vertexCount = TVMeshHandle->GetVertexCount();
  // A negative count is raised to 0 first, as the cast to an unsigned size would turn it into a
  // huge allocation.
  std::vector<int> visited(static_cast<std::size_t>(vertexCount > 0 ? vertexCount : 0), 0);
  bool any = false;
  cTV_3DVECTOR min, max;
  const int triangles = TVMeshHandle->GetTriangleCount();
  for (int t = 0; t < triangles; ++t) {
    // Starting g at -1 means a triangle the engine reports nothing for matches no group numbered
    // from 0.
    int v[3] = {0, 0, 0}, g = -1;
    TVMeshHandle->GetTriangleInfo(t, v[0], v[1], v[2], g);
    if (g != group) continue;
    for (int i : v) {
      // Triangles share vertices, so each is fetched once: two triangles with a common edge have
      // six corners but four vertices. Indices outside the vertex range are passed over, which
      // also keeps the lookup in visited within bounds.
      if (i < 0 || i >= vertexCount || visited[static_cast<std::size_t>(i)]) continue;
      visited[static_cast<std::size_t>(i)] = 1;
      float x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2;
      int colour;
      TVMeshHandle->GetVertex(i, x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, colour);
      if (!any) {
        // The first vertex sets both corners. Starting from zero instead would stretch the box to
        // the origin.
        min = max = {x, y, z};
        any = true;
        continue;
      }
      if (x < min.x) min.x = x;
      if (y < min.y) min.y = y;
      if (z < min.z) min.z = z;
      if (x > max.x) max.x = x;
      if (y > max.y) max.y = y;
      if (z > max.z) max.z = z;
    }
  }
  if (!any) return {};
  return {min.x + 0.5f * (max.x - min.x), min.y + 0.5f * (max.y - min.y),
          min.z + 0.5f * (max.z - min.z)};
}

int Velmor3DMesh::OffsetMesh(float dx, float dy, float dz) {
  if (TVMeshHandle) {
    // This rewrites the geometry and leaves the entity's position as it was.
    MoveVertices(*TVMeshHandle, [&](float& x, float& y, float& z) { x += dx, y += dy, z += dz; });
  }
  return 0;
}

int Velmor3DMesh::ScaleMesh(float sx, float sy, float sz) {
  if (TVMeshHandle) {
    // Scales about the origin of the vertex coordinates, so order matters alongside OffsetMesh: x
    // = 1 offset by 2 and then doubled gives 6, while doubled first and then offset it gives 4.
    MoveVertices(*TVMeshHandle, [&](float& x, float& y, float& z) { x *= sx, y *= sy, z *= sz; });
  }
  return 0;
}

// ---- Painting ----

int Velmor3DMesh::Paint_Store(const std::shared_ptr<VelmorBrush>& brush, int group,
                              int doNotStore) {
  // The size is cast to int so that a negative group is compared as negative and passes on to the
  // base class; compared as unsigned it would look huge and be refused. With three brushes, groups
  // -1 to 2 pass and 3 is logged, if an engine exists, and dropped.
  if (group >= static_cast<int>(Brush.size())) {
    if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) {
      engine->AddToLog("*Exception* Velmor3DMesh->VelmorPaint_Store - Mesh:" + getName() +
                       " Group:" + std::to_string(group));
    }
    return 0;
  }
  return Velmor3DRenderableEntity::Paint_Store(brush, group, doNotStore);
}

// Overwrites the settings a former brush may have left, clearing what the new one does not use, so
// the result does not depend on what was painted before.
int Velmor3DMesh::Paint_Paint(const std::shared_ptr<VelmorBrush>& brush, int group) {
  if (!brush || !TVMeshHandle) return 0;
  CTVMesh& m = *TVMeshHandle;
  // Comes before the brush's material, textures and modes are read, so they are taken as
  // Instantiate leaves them.
  brush->Instantiate();
  for (int s = 0; s < 4; ++s) {
    if (brush->StageEffect[static_cast<std::size_t>(s)]) {
      // A stage with an effect starts from no offset, unit scale and no rotation, so movement left
      // by an earlier brush does not carry over. A stage without one has its texture transform
      // switched off.
      m.SetTextureModEnable(1, group, s);
      m.SetTextureModTranslationScale(0, 0, 1.0f, 1.0f, group, s);
      m.SetTextureModRotation(0, group, s);
    } else {
      m.SetTextureModEnable(0, group, s);
    }
  }
  FollowBrushGlow(*brush);
  // Clamping and lighting mode take no group: they apply to the whole mesh, and the group painted
  // last decides them.
  m.SetTextureClamping(brush->TextureClamping);
  m.SetLightingMode(brush->LightingMode, 2, 2);
  // Goes through the entity's own setter, not the engine mesh, so that AlphaTest is recorded as
  // well.
  SetAlphaTest(brush->AlphaTest, brush->AlphaRef, brush->DepthWrite, group);
  m.SetMaterial(brush->Material ? brush->Material->TVMaterial : 0, group);
  for (int layer : {0, 1, 2, 3, kLayerBase, kLayerNormal, kLayerSpecular, kLayerBump,
                    kLayerEmissive, kLayerLightMap, kLayerDetail, kLayerHeight}) {
    // Layers are emptied before the brush's textures go on, so one the new brush leaves unset does
    // not show the old texture. Doing this afterwards would wipe the new ones.
    m.SetTextureEx(layer, 0, group);
  }
  ForEachBrushTexture(*brush,
                      [&](int layer, int texture) { m.SetTextureEx(layer, texture, group); });
  // The brush is asked for each stage's texture effect. A brush answers none (its stage effects act
  // through its Update each step), so a paint applies no texture effect.
  for (const auto& effect : {brush->GetStage0TextureEffect(), brush->GetStage1TextureEffect(),
                             brush->GetStage2TextureEffect(), brush->GetStage3TextureEffect()}) {
    if (effect) effect->ApplyToMesh(*this, group);
  }
  // kBlendComplex selects the brush's source and destination pair and always counts as alpha
  // blending. Any other value is passed to the engine as the mode itself, with 0 meaning no alpha
  // blending.
  if (brush->SimpleBlendingMode == kBlendComplex) {
    m.SetBlendingModeEx(brush->SourceBlendingMode, brush->DestBlendingMode, group);
    EnableAlphaBlending();
  } else {
    m.SetBlendingMode(brush->SimpleBlendingMode, group);
    if (brush->SimpleBlendingMode != 0)
      EnableAlphaBlending();
    else
      DisableAlphaBlending();
  }
  if (brush->Effect) {
    brush->Effect->ApplyToMesh(*this, group);
  } else {
    // Without this, a shader set by the previous brush's effect would stay on the mesh.
    ApplyNoShader();
  }
  CheckIfGlowing();
  return 0;
}
