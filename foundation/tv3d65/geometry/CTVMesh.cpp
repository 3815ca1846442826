/*
 * Carries out the mesh wrapper's calls on engine mesh objects that live in a shared table. Each
 * wrapper holds only a handle, which M turns into the object again on every call, so a handle
 * whose object is gone makes a call do nothing or answer a default. Shape changes go through
 * EditGeometry or replace the geometry whole, while painting is kept apart in per-group states
 * that must be brought back in step with the geometry's groups after a change. Placement, picking
 * and material calls mostly pass to helpers in tvgeo and gfx. The last three functions let outside
 * code remember a geometry's state, test whether it still holds and rewrite stretches of vertices
 * in place.
 */
#include "foundation/tv3d65/geometry/CTVMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "foundation/tv3d65/geometry/MeshVertexRuns.h"
#include "foundation/tv3d65/geometry/TVGeometrySupport.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"

namespace gfx = platform::gfx;
using tvgeo::ForGroups;

namespace {

// Null when the table has no object for the handle, so callers test the result before using it.
// The pointer is looked up afresh in each method and not kept, because Destroy can remove the
// object between calls.
gfx::MeshObject* M(TVHandle h) {
  return gfx::MeshTable().Find(h);
}

// The signed colour keeps its bits in the unsigned field: -1 becomes 0xFFFFFFFF, and GetVertex
// casts it back to -1. Bones and weights stay at the MeshVertex defaults, which is why SetVertex
// puts the old ones back afterwards.
gfx::MeshVertex MakeVertex(float x, float y, float z, float nx, float ny, float nz, float tu1,
                           float tv1, float tu2, float tv2, int color) {
  gfx::MeshVertex v;
  v.position = {x, y, z};
  v.normal = {nx, ny, nz};
  v.uv0 = {tu1, tv1};
  v.uv1 = {tu2, tv2};
  v.color = static_cast<std::uint32_t>(color);
  return v;
}

// The raw vertex layout: x, y, z, nx, ny, nz, tu, tv as floats.
constexpr int kRawFloats = 8;

// A raw vertex into one that already holds the defaults of MeshVertex (white, no influences);
// both texture coordinates take the raw pair.
void FillFromRaw(const float* f, gfx::MeshVertex& v) {
  v.position = {f[0], f[1], f[2]};
  v.normal = {f[3], f[4], f[5]};
  v.uv0 = {f[6], f[7]};
  v.uv1 = {f[6], f[7]};
}

// Starts from a default vertex because FillFromRaw leaves the colour, bones and weights as it
// finds them.
gfx::MeshVertex FromRaw(const float* f) {
  gfx::MeshVertex v;
  FillFromRaw(f, v);
  return v;
}

// Writes exactly eight floats (32 bytes), so the target needs that much room. The second texture
// coordinates and the colour have no place in this layout and are left out.
void ToRaw(const gfx::MeshVertex& v, float* f) {
  const float values[kRawFloats] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                    v.normal.y,   v.normal.z,   v.uv0.x,      v.uv0.y};
  std::memcpy(f, values, sizeof values);
}

// A failed load still replaces the geometry, with whatever the model holds at that point, and
// still records the file name. The old shape is therefore gone even when the answer is 0.
int Load(TVHandle h, const std::string& file, gfx::ModelFormat format) {
  gfx::MeshObject* m = M(h);
  if (!m) return 0;
  gfx::ModelData model;
  std::string error;
  bool ok = gfx::LoadModelSource(file, format, model, error);
  if (!ok) gfx::EngineLog::Add("Mesh load failed: " + error);
  model.geometry.skinned = false;
  // A plain mesh has no bones to follow, so influences read from the file are cleared along with
  // the skinned flag.
  for (gfx::MeshVertex& v : model.geometry.vertices) v.weights = {}, v.bones = {};
  m->SetGeometry(std::make_shared<gfx::MeshGeometry>(std::move(model.geometry)));
  // The old painting belonged to the old groups. Clearing it first stops, say, group 1 of the new
  // model from taking over the texture of the former group 1; Groups() is then called for its
  // effect of building the states anew.
  m->groups.clear();
  m->Groups();
  m->fileName = file;
  return ok ? 1 : 0;
}

// Puts a copy of the geometry in a new shared block, so another holder of the old block keeps what
// it had. The group painting is dropped, while the transform, name and switches of the mesh stay.
int ReplaceWith(TVHandle h, const gfx::MeshGeometry& g) {
  gfx::MeshObject* m = M(h);
  if (!m) return 0;
  m->SetGeometry(std::make_shared<gfx::MeshGeometry>(g));
  m->groups.clear();
  m->Groups();
  return 1;
}

// Starts a group painted with the texture and answers its index.
int NewGroup(gfx::MeshObject& m, int texture) {
  // The geometry must gain the group before Groups() is called, since the next step indexes the
  // states by the new number. A texture of 0 adds no layer entry, and GetTextureEx answers 0 for a
  // missing entry just the same.
  int g = m.EditGeometry().BeginGroup("");
  m.Groups();
  if (texture) m.Groups()[g].textures[0] = texture;
  return g;
}

// The product is normalized so that rounding errors do not build up in the stored quaternion over
// many small relative turns.
void Rotate(gfx::MeshObject& m, const gfx::Quat& q, int relative) {
  // Relative turns are about the mesh's own axes; absolute ones start from no rotation.
  m.transform.SetRotation(relative ? gfx::Normalize(q * m.transform.Rotation()) : q);
}

}  // namespace

// Static and taking a bare handle, so that create can store its address in Internal_Destroy and
// the object can be destroyed without going through a wrapper's methods.
int CTVMesh::Internal_DestroyBM(TVHandle handle) {
  gfx::MeshTable().Destroy(handle);
  return 0;
}

// Makes the engine object at once, with no name, and gives the wrapper both its handle and the
// function that destroys it. Without the second assignment the wrapper would carry no destroy
// function from here.
std::shared_ptr<CTVMesh> CTVMesh::create() {
  auto w = std::make_shared<CTVMesh>();
  w->WrapperHandle = gfx::CreateMeshObject("");
  w->Internal_Destroy = &CTVMesh::Internal_DestroyBM;
  return w;
}

// The mesh index is the table handle itself, answered only while the object exists; 0 means there
// is none.
int CTVMesh::GetMeshIndex() {
  return M(WrapperHandle) ? WrapperHandle : 0;
}
int CTVMesh::SetMeshIndex(int) {
  return 0;
}
int CTVMesh::SetPath(const std::shared_ptr<CTVPath>&) {
  return 0;
}
int CTVMesh::SetPathSpeed(float, float, int) {
  return 0;
}

// Like the box, cylinder and cone makers, this discards the present shape and group painting
// through ReplaceWith. It answers 1, or 0 when the handle names no mesh.
int CTVMesh::CreateSphere(float radius, int slices, int stacks) {
  return ReplaceWith(WrapperHandle, gfx::MakeSphere(radius, slices, stacks));
}
int CTVMesh::CreateCylinder(float radius, float height, int slices) {
  return ReplaceWith(WrapperHandle, gfx::MakeCylinder(radius, height, slices));
}
int CTVMesh::CreateBox(float width, float height, float depth) {
  return ReplaceWith(WrapperHandle, gfx::MakeBox(width, height, depth));
}
int CTVMesh::CreateCone(float radius, float height, int slices) {
  return ReplaceWith(WrapperHandle, gfx::MakeCone(radius, height, slices));
}
int CTVMesh::CreateTeapot() {
  // No teapot in the stand-in: a round body of the same size stands in for it.
  return ReplaceWith(WrapperHandle, gfx::MakeSphere(1, 16, 12));
}

// The entity number is separate from the table handle that GetMeshIndex answers, and Duplicate
// draws a new one for each copy.
int CTVMesh::GetEntityIndex() {
  auto* m = M(WrapperHandle);
  return m ? m->entityId : 0;
}

// The name is kept by the table and not in the mesh object, which is why Duplicate has to hand its
// name to the table's Add.
int CTVMesh::SetMeshName(const std::string& name) {
  gfx::MeshTable().SetName(WrapperHandle, name);
  return 0;
}
std::string CTVMesh::GetMeshName() {
  return gfx::MeshTable().Name(WrapperHandle);
}

// The two trailing switches are ignored in both loaders, and only the format handed to Load
// differs between them. Loading leaves the group states freshly built, so painting has to be set
// after the load.
int CTVMesh::LoadXFile(const std::string& file, int, int) {
  return Load(WrapperHandle, file, gfx::ModelFormat::kX);
}
int CTVMesh::LoadTVM(const std::string& file, int, int) {
  return Load(WrapperHandle, file, gfx::ModelFormat::kGlb);
}

int CTVMesh::SaveTVM(const std::string& file) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  gfx::ModelData model;
  // The geometry is copied into the model, so clearing the skinned flag below does not touch the
  // live mesh. Only this geometry is filled in: the transform and the group states are not handed
  // over.
  model.geometry = *m->geometry;
  model.geometry.skinned = false;
  std::string error;
  if (!gfx::SaveModelFile(file, model, error)) {
    gfx::EngineLog::Add("Mesh save failed: " + error);
    return 0;
  }
  return 1;
}

// Records a draw for the mesh and does not draw on the spot. A disabled mesh records nothing, and
// the answer is 0 either way, so it cannot tell whether a draw was recorded.
int CTVMesh::Render() {
  if (auto* m = M(WrapperHandle); m && m->enabled) gfx::RecordMeshDraw(WrapperHandle, *m);
  return 0;
}

int CTVMesh::SetShader(const std::shared_ptr<CTVShader>& shader) {
  return SetShaderEx(shader, 0, -1);
}

// The group keeps the shader's handle and not the shared pointer, so painting a mesh does not keep
// the wrapper alive. A null shader stores 0, the same value GetShader falls back to when there is
// no group.
int CTVMesh::SetShaderEx(const std::shared_ptr<CTVShader>& shader, int flag, int group) {
  int id = shader ? shader->WrapperHandle : 0;
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.shader = id, g.shaderFlag = flag; });
  return 0;
}

int CTVMesh::SetTexture(int texture, int group) {
  return SetTextureEx(0, texture, group);
}

// Storing texture 0 leaves an entry holding 0 for the layer, which reads back the same as a layer
// that was never set.
int CTVMesh::SetTextureEx(int layer, int texture, int group) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.textures[layer] = texture; });
  return 0;
}

int CTVMesh::GetTexture(int group) {
  return GetTextureEx(0, group);
}

// A getter needs one group, so a negative number reads group 0. The layer is looked up with find,
// because indexing the map would add an entry for each layer merely asked about.
int CTVMesh::GetTextureEx(int layer, int group) {
  auto* m = M(WrapperHandle);
  gfx::GroupState* g = m ? m->Group(group < 0 ? 0 : group) : nullptr;
  if (!g) return 0;
  auto it = g->textures.find(layer);
  return it == g->textures.end() ? 0 : it->second;
}

int CTVMesh::SetTextureLayer(int layer, int texture, int group) {
  return SetTextureEx(layer, texture, group);
}

// M's result is handed over unchecked here and in the other tvgeo calls, so a missing mesh is the
// helper's to deal with.
int CTVMesh::SetPosition(float x, float y, float z) {
  return tvgeo::SetPosition(M(WrapperHandle), x, y, z);
}

int CTVMesh::SetRotation(float x, float y, float z) {
  return tvgeo::SetRotation(M(WrapperHandle), x, y, z);
}

int CTVMesh::SetScale(float x, float y, float z) {
  return tvgeo::SetScale(M(WrapperHandle), x, y, z);
}

int CTVMesh::SetRotationMatrix(const cTV_3DMATRIX& matrix) {
  return tvgeo::SetRotationMatrix(M(WrapperHandle), matrix);
}

int CTVMesh::SetMatrix(const cTV_3DMATRIX& matrix) {
  if (auto* m = M(WrapperHandle)) {
    // The matrix is the world transform: take the parent's part out.
    gfx::Mat4 parent = gfx::ParentWorldMatrix(m->transform.Parent()), inv;
    gfx::Mat4 local = ToGfx(matrix);
    // A world transform is local times parent, so multiplying by the parent's inverse on the right
    // gives the local part. With a parent moved to x = 10 and a wanted world x of 12, local x
    // becomes 2. If the parent cannot be inverted, for example with a scale of 0 on one axis, the
    // matrix is stored as given.
    if (m->transform.Parent().IsSet() && gfx::Inverse(parent, inv)) local = local * inv;
    m->transform.SetLocal(local);
  }
  return 0;
}

// The angle is in degrees and is converted here, so 90 becomes about 1.571 radians. The three axis
// methods differ only in the axis handed to the quaternion.
int CTVMesh::RotateX(float angle, int relative) {
  if (auto* m = M(WrapperHandle))
    Rotate(*m, gfx::QuatFromAxisAngle({1, 0, 0}, gfx::ToRadians(angle)), relative);
  return 0;
}
int CTVMesh::RotateY(float angle, int relative) {
  if (auto* m = M(WrapperHandle))
    Rotate(*m, gfx::QuatFromAxisAngle({0, 1, 0}, gfx::ToRadians(angle)), relative);
  return 0;
}
int CTVMesh::RotateZ(float angle, int relative) {
  if (auto* m = M(WrapperHandle))
    Rotate(*m, gfx::QuatFromAxisAngle({0, 0, 1}, gfx::ToRadians(angle)), relative);
  return 0;
}

cTV_3DVECTOR CTVMesh::GetPosition() {
  return tvgeo::GetPosition(M(WrapperHandle));
}

cTV_3DMATRIX CTVMesh::GetMatrix() {
  return tvgeo::GetMatrix(M(WrapperHandle));
}

cTV_3DMATRIX CTVMesh::GetRotationMatrix() {
  return tvgeo::GetRotationMatrix(M(WrapperHandle));
}

cTV_3DVECTOR CTVMesh::GetRotation() {
  return tvgeo::GetRotation(M(WrapperHandle));
}

cTV_3DVECTOR CTVMesh::GetScale() {
  return tvgeo::GetScale(M(WrapperHandle));
}

int CTVMesh::SetMeshFormatEx(std::span<const cTV_VERTEXELEMENT> elements, int count) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  // The count is held to the span's size, so 5 with three elements is stored as 3 and a negative
  // count as 0. SetMeshFormat writes the same field, so the later of the two calls wins.
  int n = std::clamp(count, 0, static_cast<int>(elements.size()));
  // The stand-in keeps one vertex layout; the element count is remembered as the format.
  m->meshFormat = n;
  return 1;
}

int CTVMesh::SetMeshFormat(int format) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  m->meshFormat = format;
  return 1;
}

// Runs the same pick as AdvancedCollision from start to end but keeps only the hit flag.
int CTVMesh::Collision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end, int testType) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  return gfx::PickMesh(WrapperHandle, *m, ToGfx(start), ToGfx(end), testType).hit ? 1 : 0;
}

int CTVMesh::AdvancedCollision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end,
                               cTV_COLLISIONRESULT& result, int testType) {
  auto* m = M(WrapperHandle);
  // The default hit is a miss, and the result is written from it even when there is no mesh. The
  // caller's record therefore never keeps data from an earlier test.
  gfx::PickHit hit;
  if (m) hit = gfx::PickMesh(WrapperHandle, *m, ToGfx(start), ToGfx(end), testType);
  result = tvgeo::ToRecord(hit);
  return hit.hit ? 1 : 0;
}

int CTVMesh::SetCollisionEnable(int enable, int group, int testType) {
  return tvgeo::SetCollisionEnable(M(WrapperHandle), enable, group, testType);
}

// The buffer must hold eight floats per vertex: vertex 2 is read from float 16 on. Answers the
// index of the first vertex added, or -1 for no mesh, a null buffer or a count below 1.
int CTVMesh::AddVertexEx(const void* vertices, int count) {
  auto* m = M(WrapperHandle);
  if (!m || !vertices || count <= 0) return -1;
  const float* f = static_cast<const float*>(vertices);
  // The callback fills each vertex in place, so no temporary array is built. Since FillFromRaw
  // writes only the raw fields, the rest stay as the vertex arrives.
  const int first = m->EditGeometry().AddVertices(
      static_cast<std::size_t>(count),
      [f](std::size_t i, gfx::MeshVertex& v) { FillFromRaw(f + i * kRawFloats, v); });
  m->Groups();
  return first;
}

// Answers the new vertex's index, or -1 without a mesh. The vertex belongs to no triangle yet, so
// GetGroupFromVertex finds no group for it.
int CTVMesh::AddVertex(float x, float y, float z, float nx, float ny, float nz, float tu1,
                       float tv1, float tu2, float tv2, int color) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int index =
      m->EditGeometry().AddVertex(MakeVertex(x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, color));
  m->Groups();
  return index;
}

int CTVMesh::SetVertex(int index, float x, float y, float z, float nx, float ny, float nz,
                       float tu1, float tv1, float tu2, float tv2, int color) {
  auto* m = M(WrapperHandle);
  // The range is checked on the read-only geometry before EditGeometry is called, so a bad index
  // leaves the geometry untouched.
  if (!m || index < 0 || index >= m->geometry->VertexCount()) return 0;
  gfx::MeshGeometry& g = m->EditGeometry();
  gfx::MeshVertex v = MakeVertex(x, y, z, nx, ny, nz, tu1, tv1, tu2, tv2, color);
  // The caller has no parameters for bone influences, so they are carried over from the vertex
  // being replaced. They must be read before the assignment below overwrites it.
  v.bones = g.vertices[index].bones;
  v.weights = g.vertices[index].weights;
  g.vertices[index] = v;
  // The vertex was written straight into the array, which the geometry cannot notice by itself.
  // Leaving this call out would let anything derived from the vertices go on using the old ones.
  g.Changed();
  return 1;
}

// On a bad index the output variables are left as they were, so test the answer before using them.
int CTVMesh::GetVertex(int index, float& x, float& y, float& z, float& nx, float& ny, float& nz,
                       float& tu1, float& tv1, float& tu2, float& tv2, int& color) {
  auto* m = M(WrapperHandle);
  if (!m || index < 0 || index >= m->geometry->VertexCount()) return 0;
  const gfx::MeshVertex& v = m->geometry->vertices[index];
  x = v.position.x, y = v.position.y, z = v.position.z;
  nx = v.normal.x, ny = v.normal.y, nz = v.normal.z;
  tu1 = v.uv0.x, tv1 = v.uv0.y, tu2 = v.uv1.x, tv2 = v.uv1.y;
  color = static_cast<int>(v.color);
  return 1;
}

int CTVMesh::SetVertexEx(int index, const void* vertex) {
  auto* m = M(WrapperHandle);
  if (!m || !vertex || index < 0 || index >= m->geometry->VertexCount()) return 0;
  gfx::MeshGeometry& g = m->EditGeometry();
  gfx::MeshVertex v = FromRaw(static_cast<const float*>(vertex));
  // FromRaw copies the first texture pair into the second and sets the default colour. Both are
  // restored from the old vertex because the raw layout cannot carry them; bones and weights take
  // the defaults.
  v.uv1 = g.vertices[index].uv1;
  v.color = g.vertices[index].color;
  g.vertices[index] = v;
  g.Changed();
  return 1;
}

// Fills eight floats in the caller's buffer, in the order ToRaw writes them, and leaves the buffer
// alone when it answers 0.
int CTVMesh::GetVertexEx(int index, void* vertex) {
  auto* m = M(WrapperHandle);
  if (!m || !vertex || index < 0 || index >= m->geometry->VertexCount()) return 0;
  ToRaw(m->geometry->vertices[index], static_cast<float*>(vertex));
  return 1;
}

int CTVMesh::SetMaterial(int material, int group) {
  return tvgeo::SetMaterial(M(WrapperHandle), material, group);
}

int CTVMesh::GetMaterial(int group) {
  return tvgeo::GetMaterial(M(WrapperHandle), group);
}

int CTVMesh::SetColor(int color, int group) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.color = color; });
  return 0;
}

int CTVMesh::InvertNormals() {
  if (auto* m = M(WrapperHandle)) m->EditGeometry().InvertNormals();
  return 0;
}

int CTVMesh::GenerateLightMap() {
  return 0;
}

// The wrapper keeps its old handle. Later calls rely on the table finding nothing for it, and then
// answer their defaults.
int CTVMesh::Destroy() {
  gfx::MeshTable().Destroy(WrapperHandle);
  return 0;
}

int CTVMesh::SetLightingMode(int mode, int, int) {
  return tvgeo::SetLightingMode(M(WrapperHandle), mode);
}

int CTVMesh::SetCullMode(int mode) {
  if (auto* m = M(WrapperHandle)) m->cullMode = mode;
  return 0;
}

int CTVMesh::GetCullMode() {
  auto* m = M(WrapperHandle);
  return m ? m->cullMode : 0;
}

// Answers what the geometry's Compact answers. With the first switch off, the groups and their
// painting are not rearranged here.
int CTVMesh::CompactMesh(int dropEmptyGroups, int) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  gfx::MeshGeometry& g = m->EditGeometry();
  if (dropEmptyGroups) {
    // Keep the painting of the groups that stay.
    std::vector<int> count(g.GroupCount(), 0);
    // Triangles are counted before compacting, while their group numbers still match the states.
    // With counts of 4, 0 and 2, the states of groups 0 and 2 are kept and become states 0 and 1.
    // This depends on Compact keeping the remaining groups in their order.
    for (const gfx::MeshTriangle& t : g.triangles)
      if (t.group >= 0 && t.group < g.GroupCount()) ++count[t.group];
    std::vector<gfx::GroupState> kept;
    auto& states = m->Groups();
    for (int i = 0; i < g.GroupCount(); ++i)
      if (count[i] > 0 && i < static_cast<int>(states.size())) kept.push_back(states[i]);
    int result = g.Compact(true);
    // The states are swapped in after the geometry has lost its empty groups, and only then does
    // Groups() match the two. Calling it between these steps would work on the old list.
    m->groups = std::move(kept);
    m->Groups();
    return result;
  }
  return g.Compact(false);
}

int CTVMesh::SetAlphaTest(int enable, int reference, int depthWrite, int group) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) {
      g.alphaTest = enable, g.alphaRef = reference, g.alphaDepthWrite = depthWrite;
    });
  return 0;
}

int CTVMesh::SetBlendingMode(int mode, int group) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.blendMode = mode; });
  return 0;
}

int CTVMesh::SetBlendingModeEx(int source, int dest, int group) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) {
      // The mode and both factors are set together. A later SetBlendingMode changes the mode but
      // leaves the stored factors, which GetAlphaBlendingEx then still answers.
      g.blendMode = 5, g.blendSource = source, g.blendDest = dest;
    });
  return 0;
}

// The copy starts with the same painting, switches, tag and user data, but with its own entity
// number and a render count of 0. It is detached from the parent, so its local transform counts as
// its world one. Without a mesh the answer is a wrapper made for handle 0.
std::shared_ptr<CTVMesh> CTVMesh::Duplicate(const std::string& name, int) {
  auto* m = M(WrapperHandle);
  if (!m) return WrapEngineHandle<CTVMesh>(0);
  auto copy = std::make_unique<gfx::MeshObject>(*m);
  copy->entityId = gfx::NewSharedId();
  copy->renderCount = 0;
  copy->transform.SetParent({});
  return WrapEngineHandle<CTVMesh>(gfx::MeshTable().Add(std::move(copy), name));
}

int CTVMesh::ComputeOctree() {
  return 0;
}

// Answers 0 on success as well as without a mesh, and in the latter case leaves the outputs
// untouched.
int CTVMesh::GetBoundingSphere(cTV_3DVECTOR& centre, float& radius, int local) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  gfx::Sphere s = m->geometry->LocalSphere();
  if (local) {
    centre = FromGfx(s.center);
    radius = s.radius;
    return 0;
  }
  gfx::Mat4 w = m->World();
  gfx::Vec3 sc, t;
  gfx::Quat q;
  gfx::Decompose(w, sc, q, t);
  centre = FromGfx(gfx::TransformCoord(s.center, w));
  // A sphere cannot stretch unevenly, so the largest axis scale is used to keep the whole mesh
  // inside. A radius of 2 under scales 1, -3 and 2 becomes 6; the absolute value is needed for
  // mirrored axes.
  radius = s.radius * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
  return 0;
}

int CTVMesh::GetBoundingBox(cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  gfx::Box b = m->geometry->LocalBox();
  // The world box is made from the local box and not from the vertices, so it can be larger than
  // the tightest fit. A ball 2 wide turned by 45 degrees about one axis gets a box about 2.83
  // wide.
  if (!local) b = gfx::TransformBox(b, m->World());
  min = FromGfx(b.min);
  max = FromGfx(b.max);
  return 0;
}

int CTVMesh::SetTextureModEnable(int enable, int group, int) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.textureModEnable = enable; });
  return 0;
}

// Stores the matrix as given without splitting it into shift, scale and turn. A later call to one
// of the two methods below rebuilds the matrix from its stored parts and so replaces this one.
int CTVMesh::SetTextureModMatrix(const cTV_3DMATRIX& matrix, int group, int) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.textureMod = ToGfx(matrix); });
  return 0;
}

int CTVMesh::SetTextureModTranslationScale(float tu, float tv, float su, float sv, int group, int) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) {
      // The parts are stored beside the matrix so that SetTextureModRotation can rebuild it
      // without losing them. The order is scale, turn, shift, so the shift is not scaled: with no
      // turn, scale 2 and shift 0.5 take 0.25 to 1.
      g.texModTranslateU = tu, g.texModTranslateV = tv, g.texModScaleU = su, g.texModScaleV = sv;
      g.textureMod = gfx::Scaling({su, sv, 1}) * gfx::RotationZ(g.texModRotation) *
                     gfx::Translation({tu, tv, 0});
    });
  return 0;
}

int CTVMesh::SetTextureModRotation(float angle, int group, int) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) {
      // The angle replaces the stored one and the matrix is built afresh, so calls do not add up:
      // 30 and then 45 leaves a turn of 45 degrees.
      g.texModRotation = gfx::ToRadians(angle);
      g.textureMod = gfx::Scaling({g.texModScaleU, g.texModScaleV, 1}) *
                     gfx::RotationZ(g.texModRotation) *
                     gfx::Translation({g.texModTranslateU, g.texModTranslateV, 0});
    });
  return 0;
}

int CTVMesh::GetGroupsNumber() {
  return GetGroupCount();
}

std::string CTVMesh::GetTag() {
  auto* m = M(WrapperHandle);
  return m ? m->tag : std::string();
}

int CTVMesh::SetTag(const std::string& tag) {
  if (auto* m = M(WrapperHandle)) m->tag = tag;
  return 0;
}

namespace {

// Builds the new geometry on the side and hands it to ReplaceWith once it is complete. The index
// array must hold three entries per triangle, and the group array, when not null, one.
int BuildGeometry(TVHandle h, int vertexCount, const std::function<gfx::MeshVertex(int)>& vertex,
                  const int* indices, int triangleCount, int groupCount, const int* groups) {
  gfx::MeshGeometry g;
  for (int i = 0; i < vertexCount; ++i) g.vertices.push_back(vertex(i));
  // At least one group is made, even for a count of 0 or less. This must come before the triangle
  // loop, where the group numbers are clamped to the group count.
  g.groupNames.assign(std::max(1, groupCount), "");
  for (int t = 0; t < triangleCount; ++t) {
    gfx::MeshTriangle tri;
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      // A triangle with an index outside the vertices is dropped, which moves later triangles
      // down: if the second of three is bad, the third becomes number 1. The max only keeps the
      // cast to unsigned within range for a negative index.
      int v = indices[3 * t + k];
      ok = ok && v >= 0 && v < vertexCount;
      tri.v[k] = static_cast<std::uint32_t>(std::max(0, v));
    }
    // Group numbers out of range go to the nearest group, so 5 with two groups becomes 1. Without
    // a group array, group 0 takes the triangle.
    tri.group = groups ? std::clamp(groups[t], 0, g.GroupCount() - 1) : 0;
    if (ok) g.triangles.push_back(tri);
  }
  g.Changed();
  return ReplaceWith(h, g);
}

}  // namespace

int CTVMesh::SetGeometry(std::span<const cTV_SVERTEX> vertices, int vertexCount,
                         std::span<const int> indices, int triangleCount, int groupCount,
                         std::span<const int> triangleGroups, int) {
  // Counts are cut down to what the spans hold: seven indices give at most two triangles.
  int nv = std::clamp(vertexCount, 0, static_cast<int>(vertices.size()));
  int nt = std::clamp(triangleCount, 0, static_cast<int>(indices.size() / 3));
  // The group list is used only if it covers every triangle; a shorter one is ignored whole, and
  // the triangles go into group 0.
  const int* groups =
      static_cast<int>(triangleGroups.size()) >= nt && nt > 0 ? triangleGroups.data() : nullptr;
  BuildGeometry(
      WrapperHandle, nv,
      [&](int i) {
        const cTV_SVERTEX& v = vertices[i];
        return MakeVertex(v.x, v.y, v.z, v.nx, v.ny, v.nz, v.tu, v.tv, v.tu, v.tv, -1);
      },
      indices.data(), nt, groupCount, groups);
  return 0;
}

// Raw pointers carry no sizes, so the caller answers for eight floats per vertex and three indices
// per triangle. The group array may be null, but otherwise needs one entry per triangle.
int CTVMesh::SetGeometryEx(const void* vertices, int vertexCount, const int* indices,
                           int triangleCount, int groupCount, const int* triangleGroups, int) {
  if (!vertices || !indices || vertexCount < 0 || triangleCount < 0) return 0;
  const float* f = static_cast<const float*>(vertices);
  BuildGeometry(
      WrapperHandle, vertexCount, [&](int i) { return FromRaw(f + i * kRawFloats); }, indices,
      triangleCount, groupCount, triangleGroups);
  return 0;
}

int CTVMesh::SetPrimitiveType(int type) {
  if (auto* m = M(WrapperHandle)) {
    // Numbers other than 5 and 6 fall back to a triangle list.
    gfx::PrimitiveType p = gfx::PrimitiveType::kTriangleList;
    if (type == 5) p = gfx::PrimitiveType::kTriangleStrip;
    if (type == 6) p = gfx::PrimitiveType::kTriangleFan;
    m->EditGeometry().SetPrimitiveType(p);
  }
  return 0;
}

// Answers the new group's index, or -1 without a mesh; each wall gets a group of its own. The
// altitude is the foot of the wall, so altitude 1 with height 3 spans y from 1 to 4.
int CTVMesh::AddWall(int texture, float x1, float z1, float x2, float z2, float height,
                     float altitude, float tileU, float tileV) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int g = NewGroup(*m, texture);
  m->EditGeometry().AddQuad({x1, altitude, z1}, {x1, altitude + height, z1},
                            {x2, altitude + height, z2}, {x2, altitude, z2}, g, tileU, tileV);
  return g;
}

int CTVMesh::AddWall2(int texture, float x1, float z1, float x2, float z2, float height,
                      float altitude, float tileU, float tileV) {
  int g = AddWall(texture, x1, z1, x2, z2, height, altitude, tileU, tileV);
  // The same wall is added again with its ends swapped, which reverses the corner order and makes
  // it face the other way. Both sides share group g, so painting the group covers both.
  if (auto* m = M(WrapperHandle))
    m->EditGeometry().AddQuad({x2, altitude, z2}, {x2, altitude + height, z2},
                              {x1, altitude + height, z1}, {x1, altitude, z1}, g, tileU, tileV);
  return g;
}

int CTVMesh::AddTriangle(int texture, float x1, float y1, float z1, float x2, float y2, float z2,
                         float x3, float y3, float z3) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int g = NewGroup(*m, texture);
  m->EditGeometry().AddTriangle({x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}, g, {0, 1}, {0, 0},
                                {1, 0});
  return g;
}

int CTVMesh::AddFloor(int texture, float x1, float z1, float x2, float z2, float altitude,
                      float tileU, float tileV) {
  return AddFloorGrid(texture, x1, z1, x2, z2, 1, 1, altitude, tileU, tileV);
}

// Starts a group with no triangles in it. CompactMesh drops it, painting included, if it is still
// empty when empty groups are removed.
int CTVMesh::AddFace(int texture) {
  auto* m = M(WrapperHandle);
  return m ? NewGroup(*m, texture) : -1;
}

// The points are taken in order around the outline, as in the walls: foot, top, top, foot.
// Swapping two neighbours would make the face cross itself.
int CTVMesh::AddFaceFromPoint(int texture, const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2,
                              const cTV_3DVECTOR& p3, const cTV_3DVECTOR& p4) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int g = NewGroup(*m, texture);
  m->EditGeometry().AddQuad(ToGfx(p1), ToGfx(p2), ToGfx(p3), ToGfx(p4), g);
  return g;
}

int CTVMesh::AddWall3D(int texture, float x1, float y1, float z1, float x2, float y2, float z2,
                       float height, float tileU, float tileV) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int g = NewGroup(*m, texture);
  // Each end has its own foot height and the same height is added to both, so the top edge runs
  // parallel to the bottom one. Feet at 0 and 2 with height 3 give tops at 3 and 5.
  m->EditGeometry().AddQuad({x1, y1, z1}, {x1, y1 + height, z1}, {x2, y2 + height, z2},
                            {x2, y2, z2}, g, tileU, tileV);
  return g;
}

int CTVMesh::GetTriangleCount() {
  auto* m = M(WrapperHandle);
  return m ? m->geometry->TriangleCount() : 0;
}

int CTVMesh::GetVertexCount() {
  auto* m = M(WrapperHandle);
  return m ? m->geometry->VertexCount() : 0;
}

int CTVMesh::GetGroupCount() {
  auto* m = M(WrapperHandle);
  return m ? m->geometry->GroupCount() : 0;
}

int CTVMesh::SetBillboardType(int type) {
  if (auto* m = M(WrapperHandle)) m->billboardType = type;
  return 0;
}

int CTVMesh::ComputeNormals() {
  if (auto* m = M(WrapperHandle)) m->EditGeometry().ComputeNormals();
  return 0;
}
int CTVMesh::ComputeNormalsEx(int) {
  return ComputeNormals();
}
int CTVMesh::ComputeBoundings() {
  if (auto* m = M(WrapperHandle)) m->geometry->LocalBox();
  return 0;
}

int CTVMesh::Enable(int enable) {
  if (auto* m = M(WrapperHandle)) m->enabled = enable != 0;
  return 0;
}

int CTVMesh::IsEnabled() {
  auto* m = M(WrapperHandle);
  return m && m->enabled ? 1 : 0;
}

// Needs both the enabled switch and the visible flag, whereas Render looks at the enabled switch
// alone.
int CTVMesh::IsVisible() {
  auto* m = M(WrapperHandle);
  return m && m->enabled && m->visible ? 1 : 0;
}

int CTVMesh::SetShadowCast(int enable, int) {
  if (auto* m = M(WrapperHandle)) m->shadowCast = enable;
  return 0;
}

int CTVMesh::GenerateNormalMap(int) {
  return 0;
}
int CTVMesh::Update() {
  return 0;
}
int CTVMesh::ForceMatrixUpdate() {
  return 0;
}

// Without a mesh the point comes back unchanged, as if the mesh stood at the origin.
cTV_3DVECTOR CTVMesh::GetWorldPosition(const cTV_3DVECTOR& local) {
  auto* m = M(WrapperHandle);
  return m ? FromGfx(gfx::TransformCoord(ToGfx(local), m->World())) : local;
}

cTV_3DVECTOR CTVMesh::GetLocalPosition(const cTV_3DVECTOR& world) {
  auto* m = M(WrapperHandle);
  gfx::Mat4 inv;
  // Also gives the point back unchanged when the world matrix has no inverse, for example with a
  // scale of 0 on one axis.
  if (!m || !gfx::Inverse(m->World(), inv)) return world;
  return FromGfx(gfx::TransformCoord(ToGfx(world), inv));
}

int CTVMesh::ResetMesh() {
  gfx::MeshObject* m = M(WrapperHandle);
  if (!m) return 0;
  // Geometry that someone else also holds must not be emptied under them, so this mesh gets a new
  // empty one instead. Both paths drop the group painting but keep the transform and the other
  // switches.
  if (m->geometry.use_count() > 1) {
    ReplaceWith(WrapperHandle, gfx::MeshGeometry{});
    return 0;
  }
  // Emptied where it stands, so that a mesh rebuilt over and over (the tile overlay) keeps the
  // room of its arrays instead of faulting in new pages on every build.
  gfx::MeshGeometry& g = m->EditGeometry();
  g.Clear();
  g.SetPrimitiveType(gfx::PrimitiveType::kTriangleList);
  m->groups.clear();
  m->Groups();
  return 0;
}

int CTVMesh::WeldVertices(float distance, float normalTolerance) {
  auto* m = M(WrapperHandle);
  return m ? m->EditGeometry().Weld(distance, normalTolerance) : 0;
}

int CTVMesh::ShowBoundingBox(int show, int) {
  if (auto* m = M(WrapperHandle)) m->boundingBoxShown = show;
  return 0;
}

int CTVMesh::MoveRelative(float forward, float up, float right) {
  return tvgeo::MoveRelative(M(WrapperHandle), forward, up, right);
}

int CTVMesh::SetMeshCenter(float x, float y, float z) {
  // Shifts the vertices by the negated point so that it becomes the mesh's origin: with centre (5,
  // 0, 0), a vertex at x = 7 moves to x = 2. The mesh's position is not adjusted, so the shape
  // moves in the world as well.
  if (auto* m = M(WrapperHandle)) m->EditGeometry().Translate({-x, -y, -z});
  return 0;
}

int CTVMesh::TransformByMatrix(const cTV_3DMATRIX& matrix) {
  // Changes the vertices themselves, unlike SetMatrix, which changes only the placement. Repeated
  // calls therefore add up.
  if (auto* m = M(WrapperHandle)) m->EditGeometry().Transform(ToGfx(matrix));
  return 0;
}

int CTVMesh::SetTextureClamping(int enable) {
  if (auto* m = M(WrapperHandle)) m->textureClamping = enable;
  return 0;
}

int CTVMesh::GetVertexCountEx(int group) {
  auto* m = M(WrapperHandle);
  return m ? m->geometry->VertexCountOfGroup(group) : 0;
}

int CTVMesh::GetTriangleCountEx(int group) {
  auto* m = M(WrapperHandle);
  return m ? m->geometry->TriangleCountOfGroup(group) : 0;
}

int CTVMesh::SetUserData(int data) {
  if (auto* m = M(WrapperHandle)) m->userData = data;
  return 0;
}

int CTVMesh::GetUserData() {
  auto* m = M(WrapperHandle);
  return m ? m->userData : 0;
}

int CTVMesh::SetSphereMapping(int, int) {
  return 0;
}

int CTVMesh::AttachTo(int kind, int index, int sub, int keepWorld, int removeScale) {
  if (auto* m = M(WrapperHandle))
    gfx::AttachTransform(m->transform, kind, index, sub, keepWorld != 0, removeScale != 0);
  return 0;
}

int CTVMesh::SetParent(int kind, int index, int sub) {
  return AttachTo(kind, index, sub, 0, 0);
}

int CTVMesh::SetParentEx(int kind, int index, int sub, float x, float y, float z, float rx,
                         float ry, float rz, int) {
  if (auto* m = M(WrapperHandle)) {
    // The parent is set first, so the position and angles written next count in the new parent's
    // space. The scale is not set here.
    gfx::AttachTransform(m->transform, kind, index, sub, false, false);
    m->transform.SetPosition({x, y, z});
    // The angles arrive in x, y, z order, while the quaternion is built from yaw, pitch and roll.
    // Hence ry goes first, then rx and rz.
    m->transform.SetRotation(
        gfx::QuatFromYawPitchRoll(gfx::ToRadians(ry), gfx::ToRadians(rx), gfx::ToRadians(rz)));
  }
  return 0;
}

int CTVMesh::GetParent(int& kind, int& index, int& sub) {
  auto* m = M(WrapperHandle);
  // These values stand for no parent and are written before the checks, so the outputs are filled
  // on every path. The answer is the parent's number, or 0 when there is none.
  kind = 99, index = 0, sub = -1;
  if (!m || !m->transform.Parent().IsSet()) return 0;
  kind = tvgeo::KindCode(m->transform.Parent().kind);
  index = m->transform.Parent().id;
  sub = m->transform.Parent().sub;
  return index;
}

int CTVMesh::ComputePRT() {
  return 0;
}

// Names live in the geometry and not in the group states, so naming a group is an edit of the
// geometry. A group out of range is ignored.
int CTVMesh::SetGroupName(int group, const std::string& name) {
  auto* m = M(WrapperHandle);
  if (m && group >= 0 && group < m->geometry->GroupCount())
    m->EditGeometry().groupNames[group] = name;
  return 0;
}

std::string CTVMesh::GetGroupName(int group) {
  auto* m = M(WrapperHandle);
  if (!m || group < 0 || group >= m->geometry->GroupCount()) return {};
  return m->geometry->groupNames[group];
}

int CTVMesh::LookAtPoint(const cTV_3DVECTOR& point, int) {
  return tvgeo::LookAtPoint(M(WrapperHandle), point);
}

int CTVMesh::GetBasisVectors(cTV_3DVECTOR& front, cTV_3DVECTOR& up, cTV_3DVECTOR& right) {
  return tvgeo::GetBasisVectors(M(WrapperHandle), front, up, right);
}

int CTVMesh::SetQuaternion(const cTV_3DQUATERNION& q) {
  return tvgeo::SetQuaternion(M(WrapperHandle), q);
}

cTV_3DQUATERNION CTVMesh::GetQuaternion() {
  return tvgeo::GetQuaternion(M(WrapperHandle));
}

// Points into the mesh object itself, so it must not be used after the mesh is destroyed.
platform::gfx::TransformValues* CTVMesh::Transform() {
  auto* o = M(WrapperHandle);
  return o ? &o->transform.Values() : nullptr;
}

int CTVMesh::SetGroupEnable(int group, int enable) {
  return tvgeo::SetGroupEnable(M(WrapperHandle), group, enable);
}

int CTVMesh::GetGroupEnable(int group) {
  return tvgeo::GetGroupEnable(M(WrapperHandle), group);
}

int CTVMesh::SetPointParameters(float, float, float, float) {
  return 0;
}

int CTVMesh::AddFloorGrid(int texture, float x1, float z1, float x2, float z2, int cellsX,
                          int cellsZ, float altitude, float tileU, float tileV) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int g = NewGroup(*m, texture);
  // At least one cell each way, which also keeps the divisions below from dividing by 0. From x =
  // 0 to 10 with five cells, dx is 2, and a tileU of 5 gives du = 1.
  cellsX = std::max(1, cellsX), cellsZ = std::max(1, cellsZ);
  gfx::MeshGeometry& geo = m->EditGeometry();
  float dx = (x2 - x1) / cellsX, dz = (z2 - z1) / cellsZ;
  float du = tileU / cellsX, dv = tileV / cellsZ;
  for (int i = 0; i < cellsX; ++i)
    for (int j = 0; j < cellsZ; ++j) {
      float ax = x1 + i * dx, az = z1 + j * dz;
      // One negative span mirrors the cell and would turn it face down, so b and d change places;
      // two negative spans cancel out and need no swap.
      gfx::Vec3 a{ax, altitude, az}, b{ax, altitude, az + dz}, c{ax + dx, altitude, az + dz},
          d{ax + dx, altitude, az};
      // Facing up whichever way the corners were given.
      if ((dx > 0) != (dz > 0)) std::swap(b, d);
      gfx::Vec2 ta{i * du, tileV - j * dv}, tb{i * du, tileV - (j + 1) * dv},
          tc{(i + 1) * du, tileV - (j + 1) * dv}, td{(i + 1) * du, tileV - j * dv};
      // Both triangles run along the diagonal from a to c and belong to the one new group. A grid
      // of 4 by 3 cells therefore adds 24 triangles.
      geo.AddTriangle(a, b, c, g, ta, tb, tc);
      geo.AddTriangle(a, c, d, g, ta, tc, td);
    }
  return g;
}

int CTVMesh::AddWallGrid(int texture, float x1, float z1, float x2, float z2, float height,
                         int cellsX, int cellsY, float altitude, float tileU, float tileV) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  int g = NewGroup(*m, texture);
  cellsX = std::max(1, cellsX), cellsY = std::max(1, cellsY);
  gfx::MeshGeometry& geo = m->EditGeometry();
  for (int i = 0; i < cellsX; ++i)
    for (int j = 0; j < cellsY; ++j) {
      // Positions are worked out from the cell number and not by adding up steps. One cell's s1
      // and the next cell's s0 come from the same division, so their shared edge matches exactly
      // and no crack opens.
      float s0 = static_cast<float>(i) / cellsX, s1 = static_cast<float>(i + 1) / cellsX;
      float y0 = altitude + height * j / cellsY, y1 = altitude + height * (j + 1) / cellsY;
      gfx::Vec3 a{x1 + (x2 - x1) * s0, y0, z1 + (z2 - z1) * s0}, b{a.x, y1, a.z},
          d{x1 + (x2 - x1) * s1, y0, z1 + (z2 - z1) * s1}, c{d.x, y1, d.z};
      geo.AddQuad(a, b, c, d, g, tileU / cellsX, tileV / cellsY);
    }
  return g;
}

int CTVMesh::Create3DText(const std::string&) {
  return 0;
}

int CTVMesh::SetOverlay(int enable) {
  if (auto* m = M(WrapperHandle)) m->overlay = enable;
  return 0;
}

int CTVMesh::GenerateUV(int, int, int, int set) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  gfx::MeshGeometry& g = m->EditGeometry();
  // Every triangle gets vertices of its own and a cell of a square grid, so no two overlap.
  std::vector<gfx::MeshVertex> vertices;
  vertices.reserve(g.triangles.size() * 3);
  int n = g.TriangleCount();
  // The smallest square grid that holds the triangles: five need a side of 3, since the root of 5
  // is about 2.24. The lower limit of 1 avoids dividing by 0 on a mesh with no triangles.
  int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  float cell = 1.0f / side, pad = cell * 0.1f;
  for (int t = 0; t < n; ++t) {
    // A tenth of a cell is left free on each side. With side 3, triangle 4 falls in column 1, row
    // 1, so u0 is 0.333 + 0.033 = 0.367 and size is 0.267.
    float u0 = (t % side) * cell + pad, v0 = (t / side) * cell + pad, size = cell - 2 * pad;
    gfx::Vec2 corners[3] = {{u0, v0 + size}, {u0, v0}, {u0 + size, v0}};
    for (int k = 0; k < 3; ++k) {
      // Reads from the old vertex array, so the triangle's index must be used here before the
      // lines below point it at the new array. For the same reason the arrays are swapped only
      // after the loop.
      gfx::MeshVertex v = g.vertices[g.triangles[t].v[k]];
      (set == 1 ? v.uv1 : v.uv0) = corners[k];
      g.triangles[t].v[k] = static_cast<std::uint32_t>(vertices.size());
      vertices.push_back(v);
    }
  }
  // Vertices shared between triangles are now separate copies, three per triangle, and those no
  // triangle used are gone. Vertex numbers remembered from before no longer apply.
  g.vertices.swap(vertices);
  g.Changed();
  return 0;
}

int CTVMesh::ComputePerPixelPRT() {
  return 0;
}

int CTVMesh::EnableFrustumCulling(int enable) {
  if (auto* m = M(WrapperHandle)) m->frustumCulling = enable;
  return 0;
}

cTV_3DMATRIX CTVMesh::GetTextureModMatrix(int group, int) {
  auto* m = M(WrapperHandle);
  gfx::GroupState* g = m ? m->Group(std::max(0, group)) : nullptr;
  return FromGfx(g ? g->textureMod : gfx::Mat4::Identity());
}

int CTVMesh::SetAttachMode(int mode) {
  if (auto* m = M(WrapperHandle)) m->attachMode = mode;
  return 0;
}

// Answers 0 in both cases, and a bad number gives zeros that could also be real values. Check the
// number against GetTriangleCount first.
int CTVMesh::GetTriangleInfo(int triangle, int& v1, int& v2, int& v3, int& group) {
  auto* m = M(WrapperHandle);
  if (!m || triangle < 0 || triangle >= m->geometry->TriangleCount()) {
    v1 = v2 = v3 = group = 0;
    return 0;
  }
  const gfx::MeshTriangle& t = m->geometry->triangles[triangle];
  v1 = static_cast<int>(t.v[0]), v2 = static_cast<int>(t.v[1]), v3 = static_cast<int>(t.v[2]);
  group = t.group;
  return 0;
}

int CTVMesh::ResetPath() {
  return 0;
}

int CTVMesh::GetLightingMode() {
  auto* m = M(WrapperHandle);
  return m ? m->lightingMode : 0;
}

int CTVMesh::CancelGeneration() {
  return 0;
}

int CTVMesh::SetCollisionUVSet(int set) {
  if (auto* m = M(WrapperHandle)) m->collisionUVSet = set;
  return 0;
}

int CTVMesh::SetGroupRenderOrder(int group, int order, const void*) {
  if (auto* m = M(WrapperHandle))
    ForGroups(m->Groups(), group, [&](gfx::GroupState& g) { g.renderOrder = order; });
  return 0;
}

std::shared_ptr<CTVShader> CTVMesh::GetShader(int group) {
  auto* m = M(WrapperHandle);
  gfx::GroupState* g = m ? m->Group(std::max(0, group)) : nullptr;
  return WrapEngineHandle<CTVShader>(g ? g->shader : 0);
}

// Each span is filled as far as it reaches, independently of the others, and an empty one is
// skipped. An index span of 4 gets triangle 0 and the first corner of triangle 1.
int CTVMesh::GetGeometry(std::span<cTV_SVERTEX> vertices, std::span<int> indices,
                         std::span<int> groups) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  const gfx::MeshGeometry& g = *m->geometry;
  for (std::size_t i = 0; i < vertices.size() && i < g.vertices.size(); ++i) {
    const gfx::MeshVertex& v = g.vertices[i];
    vertices[i] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                   v.normal.y,   v.normal.z,   v.uv0.x,      v.uv0.y};
  }
  for (std::size_t t = 0; t < g.triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k)
      if (3 * t + k < indices.size()) indices[3 * t + k] = static_cast<int>(g.triangles[t].v[k]);
    if (t < groups.size()) groups[t] = g.triangles[t].group;
  }
  return 0;
}

int CTVMesh::GetGeometryEx(void* vertices, std::span<int> indices, std::span<int> groups) {
  auto* m = M(WrapperHandle);
  if (!m) return 0;
  // A null buffer skips the vertices; otherwise it must have room for eight floats for each vertex
  // of the mesh, as no size is passed. The empty span below keeps GetGeometry from writing
  // vertices too.
  if (vertices) {
    float* f = static_cast<float*>(vertices);
    for (std::size_t i = 0; i < m->geometry->vertices.size(); ++i)
      ToRaw(m->geometry->vertices[i], f + i * kRawFloats);
  }
  return GetGeometry({}, indices, groups);
}

float CTVMesh::GetPathCurrentNode() {
  return 0;
}

int CTVMesh::GetAlphaBlendingEx(int& source, int& dest, int group) {
  auto* m = M(WrapperHandle);
  gfx::GroupState* g = m ? m->Group(std::max(0, group)) : nullptr;
  source = g ? g->blendSource : 0;
  dest = g ? g->blendDest : 0;
  return 0;
}

int CTVMesh::GetAlphaTest(int& enable, int& reference, int& depthWrite, int group) {
  auto* m = M(WrapperHandle);
  gfx::GroupState* g = m ? m->Group(std::max(0, group)) : nullptr;
  // Without such a group the test reads as off with depth writing on, so the outputs are set on
  // every path.
  enable = g ? g->alphaTest : 0;
  reference = g ? g->alphaRef : 0;
  depthWrite = g ? g->alphaDepthWrite : 1;
  return 0;
}

int CTVMesh::GetGroupFromName(const std::string& name) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  const auto& names = m->geometry->groupNames;
  // When several groups share the name, the first one is answered.
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int CTVMesh::GetGroupFromVertex(int vertex) {
  auto* m = M(WrapperHandle);
  if (!m) return -1;
  // Walks the triangles until one uses the vertex, so a vertex shared between groups answers the
  // group of its first triangle. An unused vertex costs a full walk and gives -1.
  for (const gfx::MeshTriangle& t : m->geometry->triangles)
    for (auto v : t.v)
      if (static_cast<int>(v) == vertex) return t.group;
  return -1;
}

int CTVMesh::SetTangentParameters(float, float, int) {
  return 0;
}

// Notes which geometry the mesh holds and at what version, for StillHolds to compare later.
// Without a mesh or geometry the stamp is empty.
tvgeo::GeometryStamp tvgeo::StampOf(CTVMesh& mesh) {
  gfx::MeshObject* m = M(mesh.WrapperHandle);
  if (!m || !m->geometry.get()) return {};
  return {m->geometry.get(), std::shared_ptr<const void>(m->geometry.Shared()),
          m->geometry->Version()};
}

bool tvgeo::StillHolds(CTVMesh& mesh, const GeometryStamp& stamp) {
  gfx::MeshObject* m = M(mesh.WrapperHandle);
  // An equal address alone proves little, because a new geometry can be placed where a freed one
  // stood; the expired check rules that out. The version then catches edits to the same geometry,
  // and a stamp with version 0 is refused.
  return m && stamp.version != 0 && !stamp.geometry.expired() &&
         m->geometry.get() == stamp.address && m->geometry->Version() == stamp.version;
}

bool tvgeo::RewriteVertexRuns(CTVMesh& mesh, std::span<const VertexRun> runs) {
  gfx::MeshObject* m = M(mesh.WrapperHandle);
  if (!m) return false;
  const auto have = static_cast<std::size_t>(m->geometry->VertexCount());
  // Every run is checked before the first write, so one bad run leaves the whole mesh unchanged.
  // The sum is done in size_t, so two large ints cannot overflow: with 100 vertices, first 98 and
  // count 3 make 101, which is refused.
  for (const VertexRun& run : runs) {
    if (run.first < 0 || run.count < 0 || !run.raw ||
        static_cast<std::size_t>(run.first) + static_cast<std::size_t>(run.count) > have) {
      return false;
    }
  }
  // With nothing to write, EditGeometry and Changed are skipped, so a rewrite without runs does
  // not count as an edit.
  if (runs.empty()) return true;
  gfx::MeshGeometry& g = m->EditGeometry();
  for (const VertexRun& run : runs) {
    gfx::MeshVertex* out = g.vertices.data() + run.first;
    for (int i = 0; i < run.count; ++i) {
      // The vertex is reset first because FillFromRaw leaves the colour and influences alone, and
      // the old ones would otherwise show through.
      out[i] = gfx::MeshVertex{};
      FillFromRaw(run.raw + i * kRawFloats, out[i]);
    }
  }
  // Called once after the last run, so a rewrite of many runs is reported as a single change.
  g.Changed();
  return true;
}
