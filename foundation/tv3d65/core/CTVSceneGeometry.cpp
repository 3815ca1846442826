// The scene's meshes, actors and picking (see CTVScene.h for the split of its members).

#include <algorithm>
#include <cmath>

#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/TVGeometrySupport.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/geometry/Picking.h"
#include "platform/gfx/geometry/SceneMeshes.h"

namespace gfx = platform::gfx;

namespace {

// The limit is read from the scene's table entry on each pick, so a changed limit applies to the
// next pick; a handle the table does not know gives 0.
float PickRange(TVHandle scene) {
  gfx::SceneObject* s = gfx::SceneTable().Find(scene);
  return s ? s->mousePickRangeLimit : 0.0f;
}

// The screen point becomes a world segment first, and only then is the scene tested along it. When
// no segment can be made, a default hit is returned, which the callers turn into a result object
// just like any other.
gfx::PickHit MousePickHit(TVHandle scene, int x, int y, int objectTypes, int testType) {
  gfx::Vec3 from, to;
  if (!gfx::MousePickSegment(x, y, PickRange(scene), from, to)) return {};
  return gfx::PickSceneClosest(from, to, objectTypes, testType);
}

// The position is the translation part of the camera's world matrix. Without a current camera a
// default vector stands in, so sorting still runs.
gfx::Vec3 CameraPosition() {
  gfx::CameraObject* c = gfx::CurrentCamera();
  return c ? gfx::CameraWorldMatrix(*c).Translation() : gfx::Vec3{};
}

// Indices sorted by the distance of their objects to the camera: nearest first for order 0,
// farthest first otherwise. Unknown indices go last, in their given order.
template <class WorldPosition>
void SortByDistance(int count, std::span<const int> items, std::span<int> order, int sortOrder,
                    WorldPosition position) {
  // Both spans bound the count: asking for 5 with 4 items and room for 3 gives 3, and a negative
  // count gives 0.
  int n = std::clamp(count, 0, static_cast<int>(std::min(items.size(), order.size())));
  gfx::Vec3 eye = CameraPosition();
  std::vector<std::pair<float, int>> keyed;
  for (int i = 0; i < n; ++i) {
    gfx::Vec3 p;
    // Squared distances order the same way as real ones and save the root. Infinity marks an index
    // whose object was not found.
    float d = position(items[i], p) ? gfx::LengthSq(p - eye) : INFINITY;
    keyed.push_back({d, items[i]});
  }
  // Infinity is tested before the direction, so unknown indices stay last in both orders. Two of
  // them compare equal, and the stable sort then keeps their given order. Squared distances 4,
  // infinity, 9 sorted farthest first become 9, 4, infinity.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    if (std::isinf(a.first) || std::isinf(b.first))
      return !std::isinf(a.first) && std::isinf(b.first);
    return sortOrder == 0 ? a.first < b.first : a.first > b.first;
  });
  // The object indices themselves are written, not their places in the input. Since all input was
  // copied to `keyed` beforehand, `items` and `order` may be the same memory. Entries from n on
  // keep their old values.
  for (int i = 0; i < n; ++i) order[i] = keyed[i].second;
}

// Bakes one mesh into `out` in world space and appends its group states. The transform works on a
// copy, so the source mesh keeps its own geometry.
void AppendWorld(gfx::MeshGeometry& out, std::vector<gfx::GroupState>& states, gfx::MeshObject& m) {
  gfx::MeshGeometry g = *m.geometry;
  g.Transform(m.World());
  // Both offsets must be taken before anything is appended. With 4 vertices and 2 groups already
  // in `out`, a triangle 0, 1, 2 of group 0 becomes 4, 5, 6 of group 2.
  auto base = static_cast<std::uint32_t>(out.vertices.size());
  int groupBase = out.GroupCount();
  out.vertices.insert(out.vertices.end(), g.vertices.begin(), g.vertices.end());
  for (const std::string& name : g.groupNames) out.groupNames.push_back(name);
  for (gfx::MeshTriangle t : g.triangles) {
    for (auto& v : t.v) v += base;
    t.group += groupBase;
    out.triangles.push_back(t);
  }
  // States go in by the same mesh order as the group names above, because a shifted group number
  // has to fit both lists.
  auto& own = m.Groups();
  states.insert(states.end(), own.begin(), own.end());
}

// Builds a new mesh from the sources in list order and leaves them in the mesh table. Indices that
// are not found are skipped, an index given twice contributes its geometry twice, and with no
// source found the result is an empty mesh.
std::shared_ptr<CTVMesh> Merge(const std::vector<int>& ids, const std::string& name) {
  int id = gfx::CreateMeshObject(name);
  gfx::MeshObject* merged = gfx::MeshTable().Find(id);
  gfx::MeshGeometry g;
  std::vector<gfx::GroupState> states;
  for (int source : ids)
    if (gfx::MeshObject* m = gfx::MeshTable().Find(source)) AppendWorld(g, states, *m);
  g.Changed();
  merged->SetGeometry(std::make_shared<gfx::MeshGeometry>(std::move(g)));
  merged->groups = std::move(states);
  merged->Groups();
  return WrapEngineHandle<CTVMesh>(id);
}

}  // namespace

std::shared_ptr<CTVMesh> CTVScene::CreateMeshBuilder(const std::string& name) {
  return WrapEngineHandle<CTVMesh>(gfx::CreateMeshObject(name));
}

std::shared_ptr<CTVActor> CTVScene::CreateActor(const std::string& name) {
  return WrapEngineHandle<CTVActor>(gfx::CreateActorObject(name));
}

// Only the engine's mesh object is removed; the wrapper lives on for whoever holds it. A null
// pointer is accepted and does nothing.
int CTVScene::DestroyMesh(const std::shared_ptr<CTVMesh>& mesh) {
  if (mesh) gfx::MeshTable().Destroy(mesh->WrapperHandle);
  return 0;
}

// Empties the engine's whole mesh table without looking at this scene's handle, so wrappers made
// earlier no longer refer to a live mesh.
int CTVScene::DestroyAllMeshes() {
  gfx::MeshTable().Clear();
  return 0;
}

int CTVScene::DestroyAllActors() {
  gfx::ActorTable().Clear();
  return 0;
}

// Reduces the closest hit on the segment to 1 or 0; use AdvancedCollision when the details of the
// hits are needed.
int CTVScene::Collision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end, int objectTypes,
                        int testType) {
  return gfx::PickSceneClosest(ToGfx(start), ToGfx(end), objectTypes, testType).hit ? 1 : 0;
}

// `count` works both ways: on entry it is the most hits wanted, on return the number delivered.
// Zero or less skips the pick and returns an empty list, unlike MousePickEx, which still looks for
// one.
std::vector<cTV_COLLISIONRESULT> CTVScene::AdvancedCollision(const cTV_3DVECTOR& start,
                                                             const cTV_3DVECTOR& end,
                                                             int objectTypes, int testType,
                                                             int& count) {
  std::vector<cTV_COLLISIONRESULT> out;
  if (count <= 0) {
    count = 0;
    return out;
  }
  for (const gfx::PickHit& h :
       gfx::PickScene(ToGfx(start), ToGfx(end), objectTypes, testType, count))
    out.push_back(tvgeo::ToRecord(h));
  count = static_cast<int>(out.size());
  return out;
}

// Counts enabled objects over the whole tables, whether or not they are in view. An actor adds its
// model's triangles, so two enabled actors with models of 100 triangles each add 200.
int CTVScene::GetTriangleNumber() {
  int n = 0;
  gfx::MeshTable().ForEach([&](int, gfx::MeshObject& m) {
    if (m.enabled) n += m.geometry->TriangleCount();
  });
  gfx::ActorTable().ForEach([&](int, gfx::ActorObject& a) {
    if (a.enabled) n += a.model->geometry.TriangleCount();
  });
  return n;
}

int CTVScene::GetCulledTriangleNumber() {
  return 0;
}
int CTVScene::GetTrianglesPerSecondCount() {
  return 0;
}

std::shared_ptr<CTVMesh> CTVScene::CreateBillboard(int texture, float x, float y, float z,
                                                   float width, float height,
                                                   const std::string& name, int centerHeight) {
  int id = gfx::CreateMeshObject(name);
  gfx::MeshObject* m = gfx::MeshTable().Find(id);
  gfx::MeshGeometry& g = m->EditGeometry();
  // Group 0 has to exist before the quad is assigned to it and before its texture is set below.
  g.groupNames.push_back("");
  // With width 2 and height 4, x runs from -1 to 1. Centred, y runs from -2 to 2; otherwise from 0
  // to 4, which puts the given position at the middle of the lower edge.
  float w = width / 2, y0 = centerHeight ? -height / 2 : 0, y1 = y0 + height;
  g.AddQuad({-w, y0, 0}, {-w, y1, 0}, {w, y1, 0}, {w, y0, 0}, 0);
  m->Groups()[0].textures[0] = texture;
  m->billboardType = 1;
  m->transform.SetPosition({x, y, z});
  return WrapEngineHandle<CTVMesh>(id);
}

// A miss is stored as a result object too, so each call adds an entry to the result table.
std::shared_ptr<CTVCollisionResult> CTVScene::MousePick(int x, int y, int objectTypes,
                                                        int testType) {
  gfx::PickHit h = MousePickHit(WrapperHandle, x, y, objectTypes, testType);
  int id = gfx::CollisionResultTable().Add(
      std::make_unique<gfx::CollisionResultObject>(tvgeo::ToResultObject(h)));
  return WrapEngineHandle<CTVCollisionResult>(id);
}

int CTVScene::MousePickTo(const std::shared_ptr<CTVCollisionResult>& result, int x, int y,
                          int objectTypes, int testType) {
  if (!result) return 0;
  // The old result object goes before the handle is overwritten; otherwise it would stay in the
  // table with this wrapper no longer leading to it. Handle 0 means there is none yet.
  if (result->WrapperHandle != 0) gfx::CollisionResultTable().Destroy(result->WrapperHandle);
  gfx::PickHit h = MousePickHit(WrapperHandle, x, y, objectTypes, testType);
  result->WrapperHandle = gfx::CollisionResultTable().Add(
      std::make_unique<gfx::CollisionResultObject>(tvgeo::ToResultObject(h)));
  return 0;
}

std::vector<cTV_COLLISIONRESULT> CTVScene::MousePickEx(int x, int y, int objectTypes, int testType,
                                                       int& count) {
  std::vector<cTV_COLLISIONRESULT> out;
  gfx::Vec3 from, to;
  // Room for one result is always offered, even when none was asked for.
  int wanted = std::max(1, count);
  // When the screen point gives no segment, the list stays empty and `count` comes back as 0.
  // Otherwise an incoming count of 0 can come back as 1.
  if (gfx::MousePickSegment(x, y, PickRange(WrapperHandle), from, to))
    for (const gfx::PickHit& h : gfx::PickScene(from, to, objectTypes, testType, wanted))
      out.push_back(tvgeo::ToRecord(h));
  count = static_cast<int>(out.size());
  return out;
}

// The sort argument is ignored: draws are recorded in the order in which the table is walked.
int CTVScene::RenderAllMeshes(int) {
  gfx::MeshTable().ForEach([](int id, gfx::MeshObject& m) {
    if (m.enabled) gfx::RecordMeshDraw(id, m);
  });
  return 0;
}

int CTVScene::RenderAllActors(int) {
  gfx::ActorTable().ForEach([](int id, gfx::ActorObject& a) {
    // The update comes before the enabled test, so disabled actors are updated as well and only
    // their draw is left out.
    a.Update();
    if (a.enabled) gfx::RecordActorDraw(id, a);
  });
  return 0;
}

// The sequence here fixes the order of the recorded draws: meshes, then actors, then particles.
int CTVScene::RenderAll(int sort) {
  RenderAllMeshes(sort);
  RenderAllActors(sort);
  RenderAllParticleSystems(sort);
  return 0;
}

// Draws follow the order of the list, so a list from SortMeshList can be passed on directly.
// Unknown and disabled meshes are skipped, and a repeated index is drawn again for each mention.
int CTVScene::RenderMeshList(int count, std::span<const int> meshes) {
  int n = std::clamp(count, 0, static_cast<int>(meshes.size()));
  for (int i = 0; i < n; ++i)
    if (gfx::MeshObject* m = gfx::MeshTable().Find(meshes[i]); m && m->enabled)
      gfx::RecordMeshDraw(meshes[i], *m);
  return 0;
}

int CTVScene::RenderActorList(int count, std::span<const int> actors) {
  int n = std::clamp(count, 0, static_cast<int>(actors.size()));
  for (int i = 0; i < n; ++i)
    if (gfx::ActorObject* a = gfx::ActorTable().Find(actors[i])) {
      // As in RenderAllActors, a disabled actor is still updated; one listed twice is updated
      // twice.
      a->Update();
      if (a->enabled) gfx::RecordActorDraw(actors[i], *a);
    }
  return 0;
}

std::shared_ptr<CTVMesh> CTVScene::MergeMeshes(const std::shared_ptr<CTVMesh>& first,
                                               const std::shared_ptr<CTVMesh>& second, int,
                                               const std::string& name) {
  // A null wrapper is passed as index 0 and is left out of the merge if the table has no such
  // mesh.
  return Merge({first ? first->WrapperHandle : 0, second ? second->WrapperHandle : 0}, name);
}

std::shared_ptr<CTVMesh> CTVScene::MergeMeshesList(int count, std::span<const int> meshes, int,
                                                   const std::string& name) {
  int n = std::clamp(count, 0, static_cast<int>(meshes.size()));
  return Merge(std::vector<int>(meshes.begin(), meshes.begin() + n), name);
}

int CTVScene::SortMeshList(int count, std::span<const int> meshes, std::span<int> order, int,
                           int sortOrder) {
  // The callback fills in the position only for a mesh it finds; returning false sends the index
  // to the end of the order.
  SortByDistance(count, meshes, order, sortOrder, [](int id, gfx::Vec3& p) {
    gfx::MeshObject* m = gfx::MeshTable().Find(id);
    if (m) p = m->World().Translation();
    return m != nullptr;
  });
  return 0;
}

int CTVScene::SortActorList(int count, std::span<const int> actors, std::span<int> order, int,
                            int sortOrder) {
  SortByDistance(count, actors, order, sortOrder, [](int id, gfx::Vec3& p) {
    gfx::ActorObject* a = gfx::ActorTable().Find(id);
    if (a) p = a->World().Translation();
    return a != nullptr;
  });
  return 0;
}
