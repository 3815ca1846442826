// Queries: the closest body on a segment, whether anything lies on it, and whether two bodies
// touch. Rays are answered by the ray scene, kept beside Bullet's world: every body's exact shapes
// (analytic convex shapes, hulls as their face planes, meshes as their triangles), placed where the
// body is when the ray is cast.

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConeShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/gfx/physics/PhysicsImpl.h"

namespace platform::gfx {

using namespace physics;

namespace {

using Body = PhysicsWorld::Impl::Body;
using RayPart = Body::RayPart;

// The corners of a Bullet triangle mesh's triangles, in the body's space, handed to `sink` in
// order. A level's mesh holds a million of them and is read while the level loads: the common
// layout (float corners, 32-bit indices) has a loop of its own, the same arithmetic without a test
// per corner.
template <class Sink>
void ForEachMeshCorner(const btStridingMeshInterface& mesh, const btTransform& local, Sink&& sink) {
  for (int part = 0; part < mesh.getNumSubParts(); ++part) {
    const unsigned char* verts = nullptr;
    const unsigned char* index = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&verts, vertexCount, vertexType, vertexStride, &index,
                                          indexStride, faces, indexType, part);
    if (vertexType == PHY_FLOAT && indexType == PHY_INTEGER) {
      for (int f = 0; f < faces; ++f) {
        const auto* ip = reinterpret_cast<const unsigned int*>(
            index + static_cast<std::size_t>(f) * static_cast<std::size_t>(indexStride));
        for (int k = 0; k < 3; ++k) {
          const auto* p = reinterpret_cast<const float*>(
              verts + static_cast<std::size_t>(ip[k]) * static_cast<std::size_t>(vertexStride));
          sink(FromBt(local * btVector3(p[0], p[1], p[2])));
        }
      }
      mesh.unLockReadOnlyVertexBase(part);
      continue;
    }
    auto vertex = [&](unsigned i) {
      const unsigned char* p = verts + static_cast<std::size_t>(i) * vertexStride;
      btVector3 v;
      if (vertexType == PHY_DOUBLE) {
        const auto* d = reinterpret_cast<const double*>(p);
        v.setValue(static_cast<btScalar>(d[0]), static_cast<btScalar>(d[1]),
                   static_cast<btScalar>(d[2]));
      } else {
        const auto* f = reinterpret_cast<const float*>(p);
        v.setValue(f[0], f[1], f[2]);
      }
      return FromBt(local * v);
    };
    for (int f = 0; f < faces; ++f) {
      const unsigned char* ip = index + static_cast<std::size_t>(f) * indexStride;
      for (int k = 0; k < 3; ++k) {
        unsigned i = 0;
        if (indexType == PHY_SHORT)
          i = reinterpret_cast<const unsigned short*>(ip)[k];
        else if (indexType == PHY_UCHAR)
          i = ip[k];
        else
          i = reinterpret_cast<const unsigned int*>(ip)[k];
        sink(vertex(i));
      }
    }
    mesh.unLockReadOnlyVertexBase(part);
  }
}

// The number of corners ForEachMeshCorner hands over.
std::size_t MeshCorners(const btStridingMeshInterface& mesh) {
  std::size_t corners = 0;
  for (int part = 0; part < mesh.getNumSubParts(); ++part) {
    const unsigned char* verts = nullptr;
    const unsigned char* index = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType vertexType = PHY_FLOAT, indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&verts, vertexCount, vertexType, vertexStride, &index,
                                          indexStride, faces, indexType, part);
    corners += 3 * static_cast<std::size_t>(std::max(faces, 0));
    mesh.unLockReadOnlyVertexBase(part);
  }
  return corners;
}

// Triangles of a Bullet triangle mesh, in the body's space, appended to `out`.
void AppendMesh(const btStridingMeshInterface& mesh, const btTransform& local,
                std::vector<Vec3>& out) {
  const std::size_t need = out.size() + MeshCorners(mesh);
  // Grown as a vector grows: a body of many meshes is not copied once per mesh.
  if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
  ForEachMeshCorner(mesh, local, [&out](const Vec3& p) { out.push_back(p); });
}

// A still body's corners placed by `place`, three floats each, in the order its build found them:
// its own triangles (boxes, hulls) with its meshes' read from Bullet's copy where they came.
void WriteStillCorners(const Body& b, const btTransform& place, float* v) {
  auto put = [&place, &v](const Vec3& local) {
    const btVector3 p = place * ToBt(local);
    v[0] = p.x();
    v[1] = p.y();
    v[2] = p.z();
    v += 3;
  };
  std::size_t own = 0;
  for (const Body::RayMesh& m : b.rayMeshes) {
    for (; own < m.at; ++own) put(b.rayLocal[own]);
    ForEachMeshCorner(*m.mesh, m.local, put);
  }
  for (; own < b.rayLocal.size(); ++own) put(b.rayLocal[own]);
}

// A box's 12 triangles, its corners placed by `local`.
void AppendBox(const btVector3& half, const btTransform& local, std::vector<Vec3>& out) {
  auto corner = [&](int i) {
    return FromBt(local * btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                    i & 4 ? half.z() : -half.z()));
  };
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces)
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(corner(f[k]));
}

// The exact shape behind one of the body's Bullet shapes; false for a shape given as triangles
// (appended to `triangles`) or one rays do not meet. A still body (`flat`) gives its boxes and
// hulls as triangles too: the same faces, met by the triangle core.
bool ShapeOf(const btCollisionShape& shape, const btTransform& local, bool flat, RayShape& out,
             std::vector<Vec3>& triangles) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Bullet keeps a box's size less its margin; the box itself is the size with it.
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      if (flat) {
        AppendBox(half, local, triangles);
        return false;
      }
      out.kind = RayShapeKind::kBox;
      out.size = FromBt(half);
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      out.kind = RayShapeKind::kEllipsoid;
      out.size = {r, r, r};
      return true;
    }
    case MULTI_SPHERE_SHAPE_PROXYTYPE: {
      const auto& m = static_cast<const btMultiSphereShape&>(shape);
      if (m.getSphereCount() != 1) return false;
      out.kind = RayShapeKind::kEllipsoid;
      out.size = FromBt(m.getLocalScaling() * m.getSphereRadius(0));
      return true;
    }
    case CYLINDER_SHAPE_PROXYTYPE:
      out.kind = RayShapeKind::kCylinder;
      out.size = FromBt(static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin());
      return true;
    case CONE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btConeShape&>(shape);
      out.kind = RayShapeKind::kCone;
      out.size = {c.getRadius(), c.getHeight() / 2, c.getRadius()};
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      out.kind = RayShapeKind::kCapsule;
      out.size = {c.getRadius(), c.getHalfHeight(), c.getRadius()};
      return true;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      const auto& h = static_cast<const btConvexHullShape&>(shape);
      std::vector<Vec3> points;
      points.reserve(static_cast<std::size_t>(h.getNumPoints()));
      for (int i = 0; i < h.getNumPoints(); ++i) points.push_back(FromBt(h.getUnscaledPoints()[i]));
      std::vector<Vec3> faces;
      if (HullPlanes(points, out.planes, faces) && !flat) {
        out.kind = RayShapeKind::kHull;
        out.hullMin = out.hullMax = points[0];
        for (const Vec3& p : points) {
          out.hullMin = Min(out.hullMin, p);
          out.hullMax = Max(out.hullMax, p);
        }
        return true;
      }
      // A flat hull has no inside: its faces stand for it (as they do on a still body).
      for (const Vec3& p : faces) triangles.push_back(FromBt(local * ToBt(p)));
      return false;
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
      AppendMesh(*static_cast<const btBvhTriangleMeshShape&>(shape).getMeshInterface(), local,
                 triangles);
      return false;
    default:
      return false;
  }
}

void PartBounds(const RTCBoundsFunctionArguments* args) {
  const auto* body = static_cast<const Body*>(args->geometryUserPtr);
  const RayPart& part = body->rayParts[args->primID];
  const Box box = part.shape.LocalBounds();
  const btVector3 centre = part.world * ToBt((box.min + box.max) * 0.5f);
  const btMatrix3x3 basis = part.world.getBasis().absolute();
  btVector3 half = basis * ToBt((box.max - box.min) * 0.5f);
  // A little room for the rounding of the placing; the exact test decides.
  half += btVector3(1, 1, 1) * (1e-5f * (half.length() + centre.length()) + 1e-6f);
  RTCBounds& b = *args->bounds_o;
  b.lower_x = centre.x() - half.x();
  b.lower_y = centre.y() - half.y();
  b.lower_z = centre.z() - half.z();
  b.upper_x = centre.x() + half.x();
  b.upper_y = centre.y() + half.y();
  b.upper_z = centre.z() + half.z();
}

bool PartHit(const RayPart& part, const btVector3& org, const btVector3& dir, float maxT,
             RayShapeHit& hit) {
  const Vec3 o = FromBt(part.inverse * org);
  const Vec3 d = FromBt(part.inverse.getBasis() * dir);
  return IntersectRayShape(part.shape, o, d, maxT, hit);
}

void PartIntersect(const RTCIntersectFunctionNArguments* args) {
  if (!args->valid[0]) return;
  const auto* body = static_cast<const Body*>(args->geometryUserPtr);
  const RayPart& part = body->rayParts[args->primID];
  // Rays are cast one at a time (N is 1): the packet is a plain ray and hit.
  auto* rh = reinterpret_cast<RTCRayHit*>(args->rayhit);
  RayShapeHit hit;
  if (!PartHit(part, {rh->ray.org_x, rh->ray.org_y, rh->ray.org_z},
               {rh->ray.dir_x, rh->ray.dir_y, rh->ray.dir_z}, rh->ray.tfar, hit))
    return;
  if (hit.t < rh->ray.tnear) return;
  const btVector3 n = part.world.getBasis() * ToBt(hit.normal);
  rh->ray.tfar = hit.t;
  rh->hit.Ng_x = n.x();
  rh->hit.Ng_y = n.y();
  rh->hit.Ng_z = n.z();
  rh->hit.u = rh->hit.v = 0;
  rh->hit.primID = args->primID;
  rh->hit.geomID = args->geomID;
  rh->hit.instID[0] = args->context->instID[0];
}

void PartOccluded(const RTCOccludedFunctionNArguments* args) {
  if (!args->valid[0]) return;
  const auto* body = static_cast<const Body*>(args->geometryUserPtr);
  auto* ray = reinterpret_cast<RTCRay*>(args->ray);
  RayShapeHit hit;
  if (!PartHit(body->rayParts[args->primID], {ray->org_x, ray->org_y, ray->org_z},
               {ray->dir_x, ray->dir_y, ray->dir_z}, ray->tfar, hit) ||
      hit.t < ray->tnear)
    return;
  ray->tfar = -std::numeric_limits<float>::infinity();
}

// A still body of more corners than this is passed over in the still scene by the rays' filter
// once it changes, and has a scene of its own built beside the still scene; a prop of fewer has
// a filter of its own there (see StillFilter).
constexpr std::size_t kMovingCorners = 3 * 256;

// The triangles of a body's scene of its own, given by their corners in its space: robust and of
// high quality, as the still scene is.
RTCScene OwnScene(const std::vector<Vec3>& corners) {
  const RTCDevice device = RayDevice();
  RTCGeometry mesh = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
  auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
      mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), corners.size()));
  auto* index = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
      mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), corners.size() / 3));
  for (std::size_t i = 0; i < corners.size(); ++i) {
    index[i] = static_cast<unsigned>(i);
    v[3 * i] = corners[i].x;
    v[3 * i + 1] = corners[i].y;
    v[3 * i + 2] = corners[i].z;
  }
  rtcSetGeometryBuildQuality(mesh, RTC_BUILD_QUALITY_HIGH);
  rtcCommitGeometry(mesh);
  RTCScene scene = rtcNewScene(device);
  // Exact on shared edges, as the world's own scenes are. A ray through the ray scene meets it
  // with that scene's filter while bodies share the still scene (see SceneQuery).
  rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
  rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_HIGH);
  rtcAttachGeometry(scene, mesh);
  rtcReleaseGeometry(mesh);
  rtcCommitScene(scene);
  return scene;
}

// A still body's triangles (its meshes, boxes and hulls) in its own space.
void StillTriangles(const Body& b, std::vector<Vec3>& out) {
  const btCompoundShape& compound = *b.compound;
  RayShape curved;
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    ShapeOf(*compound.getChildShape(i), compound.getChildTransform(i), true, curved, out);
}

// Attaches `g` to `scene`, noting its body by the identity it gets there.
unsigned Attach(RTCScene scene, std::vector<Body*>& bodies, RTCGeometry g, Body* b) {
  const unsigned id = rtcAttachGeometry(scene, g);
  if (bodies.size() <= id) bodies.resize(id + 1, nullptr);
  bodies[id] = b;
  return id;
}

unsigned Attach(PhysicsWorld::Impl& w, RTCGeometry g, Body* b) {
  ++w.rayGeometries;
  return Attach(w.rayScene, w.rayGeometryBody, g, b);
}

// The still scene's filter of a prop's triangles: none of a prop that has moved, been switched or
// gone.
void StillFilter(const RTCFilterFunctionNArguments* args) {
  if (!static_cast<const StillPart*>(args->geometryUserPtr)->live) args->valid[0] = 0;
}

// A query's context: on the still scene, while bodies of many triangles are passed over there,
// its filter leaves their triangles out; on the ray scene, while bodies share the still scene
// (see the bodies' rayOwnShared), its filter lets a ray through such an instance meet only that
// body's triangles.
struct QueryContext {
  RTCIntersectContext context;
  const PhysicsWorld::Impl* world;
};

void PassOverFilter(const RTCFilterFunctionNArguments* args) {
  const auto& passedOver =
      reinterpret_cast<const QueryContext*>(args->context)->world->rayStillPassedOver;
  const unsigned id = RTCHitN_geomID(args->hit, args->N, 0);
  if (id < passedOver.size() && passedOver[id]) args->valid[0] = 0;
}

void SharedFilter(const RTCFilterFunctionNArguments* args) {
  const PhysicsWorld::Impl& w = *reinterpret_cast<const QueryContext*>(args->context)->world;
  const unsigned instance = RTCHitN_instID(args->hit, args->N, 0, 0);
  if (instance >= w.rayGeometryBody.size()) return;
  const Body* b = w.rayGeometryBody[instance];
  if (b && b->raySharedId != RTC_INVALID_GEOMETRY_ID &&
      RTCHitN_geomID(args->hit, args->N, 0) != b->raySharedId)
    args->valid[0] = 0;
}

QueryContext StillQuery(const PhysicsWorld::Impl& w) {
  QueryContext still{{}, &w};
  rtcInitIntersectContext(&still.context);
  if (w.rayStillPassedOverCount > 0) still.context.filter = &PassOverFilter;
  return still;
}

// The same context made ready for the ray scene.
void SceneQuery(QueryContext& query) {
  rtcInitIntersectContext(&query.context);
  if (query.world->raySharedTaken > 0) query.context.filter = &SharedFilter;
}

// A masked-out instance of `scene` placed at `place` (see the bodies' rayOwn).
void DormantInstance(PhysicsWorld::Impl& w, Body* b, RTCScene scene, const btTransform& place);

void SetInstancePlace(RTCGeometry instance, const btTransform& place) {
  const btMatrix3x3& m = place.getBasis();
  const btVector3& t = place.getOrigin();
  const float xfm[12] = {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1],
                         m[0][2], m[1][2], m[2][2], t.x(),   t.y(),   t.z()};
  rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, xfm);
  rtcCommitGeometry(instance);
}

void SetEnabled(RTCGeometry g, bool on) {
  if (!g) return;
  if (on)
    rtcEnableGeometry(g);
  else
    rtcDisableGeometry(g);
  rtcCommitGeometry(g);
}

}  // namespace

void PhysicsWorld::Impl::StartRays() {
  const RTCDevice device = RayDevice();
  rayScene = rtcNewScene(device);
  // Dynamic: a body that moves or changes rebuilds its own part of the scene, not the level's.
  // Robust: exact on shared edges, so a sight ray never slips between two triangles of the ground.
  // Its rays' own filter lets an instance of the still scene meet only its body's triangles.
  rtcSetSceneFlags(rayScene, RTC_SCENE_FLAG_DYNAMIC | RTC_SCENE_FLAG_ROBUST |
                                 RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
  rayStill = rtcNewScene(device);
  rtcSetSceneFlags(rayStill, RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
  rtcSetSceneBuildQuality(rayStill, RTC_BUILD_QUALITY_HIGH);
}

void PhysicsWorld::Impl::EndRays() {
  for (const auto& retired : rayDormantRetired) rtcReleaseGeometry(retired.second);
  rtcReleaseScene(rayScene);
  rtcReleaseScene(rayStill);
}

void PhysicsWorld::Impl::PassOver(unsigned id, bool over) {
  if (rayStillPassedOver.size() <= id) rayStillPassedOver.resize(id + 1);
  char& flag = rayStillPassedOver[id];
  if ((flag != 0) == over) return;
  flag = over ? 1 : 0;
  rayStillPassedOverCount += over ? 1 : -1;
}

void PhysicsWorld::Impl::QueueRays(Body* b, bool rebuild) {
  b->rayRebuild = b->rayRebuild || rebuild;
  if (b->rayQueued) return;
  b->rayQueued = true;
  rayQueue.push_back(b->id);
}

void PhysicsWorld::Impl::DropRays(Body* b) {
  auto drop = [&](RTCGeometry& g, unsigned& id) {
    if (!g) return;
    rtcDetachGeometry(rayScene, id);
    rayGeometryBody[id] = nullptr;
    rtcReleaseGeometry(g);
    g = nullptr;
    id = RTC_INVALID_GEOMETRY_ID;
    --rayGeometries;
    rayCommit = true;
  };
  drop(b->rayShapes, b->rayShapesId);
  drop(b->rayInstance, b->rayInstanceId);
  DropShared(b);
  LeaveStill(b);
  if (b->rayTriangles) rtcReleaseScene(b->rayTriangles);
  b->rayTriangles = nullptr;
  DropOwnScene(b);
  b->rayParts.clear();
}

void PhysicsWorld::Impl::LeaveStill(Body* b) {
  if (b->rayFlat && b->rayInStill) {
    // Switched off where it stood: its passed-over triangles are now those of a body gone.
    if (b->rayStillOff) rayStillOffCorners -= b->rayCorners;
    b->rayStillOff = false;
    rayStillBody[b->rayFlatId] = nullptr;
    if (--rayStillLive == 0) rayStillSealed = false;
    if (b->rayStillPart) {
      // Passed over from now on; detached at the still scene's next build.
      b->rayStillPart->live = false;
      rayStillRetired.emplace_back(b->rayFlatId, std::move(b->rayStillPart));
      rayStillRetiredCorners += b->rayCorners;
    } else if (CanPassOver(b->rayCorners)) {
      // A body of many triangles is passed over the same way, by the rays' own filter while any
      // is (a filter of its own would be called on every ray that meets it, moved or not). Its
      // triangles cost the rays that cross them a look each until the next build: a quarter of
      // the scene at most, beyond which the scene is built again.
      PassOver(b->rayFlatId, true);
      rayStillRetired.emplace_back(b->rayFlatId, nullptr);
      rayStillRetiredCorners += b->rayCorners;
    } else if (b->rayOwnShared) {
      // A body beyond the budget of scenes of their own: passed over as it would be once shared,
      // outside the quarter, rather than the still scene built again without it.
      PassOver(b->rayFlatId, true);
      rayStillRetired.emplace_back(b->rayFlatId, nullptr);
      rayStillSharedGoneCorners += b->rayCorners;
    } else {
      PassOver(b->rayFlatId, false);
      rtcDetachGeometry(rayStill, b->rayFlatId);
      --rayStillGeometries;
      rayStillCorners -= b->rayCorners;
      rayStillCommit = true;
    }
    rtcReleaseGeometry(b->rayFlat);
    b->rayFlat = nullptr;
    b->rayFlatId = RTC_INVALID_GEOMETRY_ID;
  }
  b->rayInStill = false;
  b->rayStillPart.reset();
  b->rayLocal.clear();
  b->rayMeshes.clear();
  b->rayCorners = 0;
}

void PhysicsWorld::Impl::ShareStill(Body* b) {
  // Its triangles are not written again: they stay where the still scene has them, and the
  // instance places them from there.
  if (b->rayStillOff) rayStillOffCorners -= b->rayCorners;
  b->rayStillOff = false;
  PassOver(b->rayFlatId, true);
  rayStillBody[b->rayFlatId] = nullptr;
  if (--rayStillLive == 0) rayStillSealed = false;
  b->raySharedId = std::exchange(b->rayFlatId, RTC_INVALID_GEOMETRY_ID);
  b->raySharedCorners = b->rayCorners;
  b->raySharedAt = b->rayPlace;
  // The still scene holds the geometry while it is attached.
  rtcReleaseGeometry(b->rayFlat);
  b->rayFlat = nullptr;
  b->rayInStill = false;
  b->rayLocal.clear();
  b->rayMeshes.clear();
  b->rayCorners = 0;
  b->rayOwnShared = false;
  ++raySharedTaken;
}

void PhysicsWorld::Impl::DropShared(Body* b) {
  if (b->raySharedId == RTC_INVALID_GEOMETRY_ID) return;
  // Passed over until the still scene is next built, which detaches it.
  rayStillRetired.emplace_back(b->raySharedId, nullptr);
  rayStillSharedGoneCorners += b->raySharedCorners;
  b->raySharedId = RTC_INVALID_GEOMETRY_ID;
  b->raySharedCorners = 0;
  --raySharedTaken;
  --raySharing;
}

void PhysicsWorld::Impl::TakeOwnScene(Body* b) {
  if (b->rayOwnShared)
    ShareStill(b);
  else
    LeaveStill(b);
  b->rayTriangles = std::exchange(b->rayOwn, nullptr);
  b->rayInstance = std::exchange(b->rayOwnInstance, nullptr);
  b->rayInstanceId = std::exchange(b->rayOwnInstanceId, RTC_INVALID_GEOMETRY_ID);
  --rayDormant;
  // Met by every ray from now on, switched as the body's other geometries are.
  rtcSetGeometryMask(b->rayInstance, ~0U);
  if (!b->rayEnabled) rtcDisableGeometry(b->rayInstance);
}

void PhysicsWorld::Impl::BuildRays(Body* b) {
  DropRays(b);
  b->rayRebuild = false;
  b->rayFlatForm = b->RayStill();
  b->rayPlaced = false;
  // A still body made once the level is in the still scene, or that has left it, takes an
  // instance: joining the still scene would build it again whole.
  const bool inStill = b->rayFlatForm && !rayStillSealed && !b->rayLeftStill;
  std::vector<Vec3> triangles;
  std::size_t meshCorners = 0;
  const btCompoundShape& compound = *b->compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    RayPart part;
    part.local = compound.getChildTransform(i);
    const btCollisionShape& child = *compound.getChildShape(i);
    if (inStill && child.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      // Read again from Bullet's copy at every placing (WriteStillCorners), not kept twice.
      const btStridingMeshInterface& mesh =
          *static_cast<const btBvhTriangleMeshShape&>(child).getMeshInterface();
      b->rayMeshes.push_back({&mesh, part.local, triangles.size()});
      meshCorners += MeshCorners(mesh);
      continue;
    }
    if (ShapeOf(child, part.local, b->rayFlatForm, part.shape, triangles))
      b->rayParts.push_back(std::move(part));
  }
  const RTCDevice device = RayDevice();
  if (!b->rayParts.empty()) {
    b->rayShapes = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_USER);
    rtcSetGeometryUserPrimitiveCount(b->rayShapes, static_cast<unsigned>(b->rayParts.size()));
    rtcSetGeometryUserData(b->rayShapes, b);
    rtcSetGeometryBoundsFunction(b->rayShapes, &PartBounds, nullptr);
    rtcSetGeometryIntersectFunction(b->rayShapes, &PartIntersect);
    rtcSetGeometryOccludedFunction(b->rayShapes, &PartOccluded);
    b->rayShapesId = Attach(*this, b->rayShapes, b);
  }
  const std::size_t corners = triangles.size() + meshCorners;
  if (inStill && corners > 0) {
    const std::size_t n = corners / 3;
    RTCGeometry mesh = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetNewGeometryBuffer(mesh, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                            corners);
    auto* index = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        mesh, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
    for (std::size_t i = 0; i < corners; ++i) index[i] = static_cast<unsigned>(i);
    // The corners are written by the placing below, every one of them.
    rtcSetGeometryBuildQuality(mesh, RTC_BUILD_QUALITY_HIGH);
    b->rayLocal = std::move(triangles);
    b->rayCorners = corners;
    b->rayFlat = mesh;
    b->rayInStill = true;
    if (corners <= kMovingCorners) {
      b->rayStillPart = std::make_unique<StillPart>();
      rtcSetGeometryUserData(mesh, b->rayStillPart.get());
      rtcSetGeometryIntersectFilterFunction(mesh, &StillFilter);
      rtcSetGeometryOccludedFilterFunction(mesh, &StillFilter);
    }
    b->rayFlatId = Attach(rayStill, rayStillBody, mesh, b);
    ++rayStillGeometries;
    ++rayStillLive;
    rayStillCorners += corners;
  } else if (corners > 0) {
    b->rayTriangles = OwnScene(triangles);
    b->rayInstance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
    rtcSetGeometryInstancedScene(b->rayInstance, b->rayTriangles);
    rtcSetGeometryTimeStepCount(b->rayInstance, 1);
    b->rayInstanceId = Attach(*this, b->rayInstance, b);
  }
  // Placed afresh whatever the cached placing says.
  b->rayPlace.getOrigin().setValue(std::numeric_limits<float>::quiet_NaN(), 0, 0);
  PlaceRays(b);
}

void PhysicsWorld::Impl::BuildOwnScenes() {
  // The bodies' first changes find their marks made and room for their passing over.
  rayStillPassedOver.resize(std::max(rayStillPassedOver.size(), rayStillBody.size()));
  rayStillRetired.reserve(rayStillBody.size());
  rayDormantRetired.reserve(rayStillBody.size());
  // The load builds again at most a quarter of the still scene's triangles, the smallest bodies
  // first: a level of many detailed pieces would otherwise build all of them twice. A body
  // beyond that budget (the ground, most often) shares the still scene instead (see the bodies'
  // rayOwnShared): no scene built, no triangle held twice.
  std::vector<Body*> many;
  for (Body* b : rayStillBody)
    if (b && !b->rayStillPart && !b->rayOwn) many.push_back(b);
  std::sort(many.begin(), many.end(),
            [](const Body* a, const Body* b) { return a->rayCorners < b->rayCorners; });
  std::size_t budget = StillQuarter();
  std::vector<Vec3> triangles;
  for (Body* b : many) {
    if (b->rayCorners > budget) {
      // Where the still scene has it: the instance's placing is none.
      budget = 0;
      b->rayOwnShared = true;
      ++raySharing;
      DormantInstance(*this, b, rayStill, btTransform::getIdentity());
      continue;
    }
    budget -= b->rayCorners;
    triangles.clear();
    StillTriangles(*b, triangles);
    if (triangles.empty()) continue;
    b->rayOwn = OwnScene(triangles);
    DormantInstance(*this, b, b->rayOwn, b->rayPlace);
  }
}

namespace {

void DormantInstance(PhysicsWorld::Impl& w, Body* b, RTCScene scene, const btTransform& place) {
  // Masked out (every ray's mask is all ones), not switched off: the ray scene is built with it
  // where the body stands, so that its first change only places it and builds the ray scene
  // again over what it already holds, as a bare two-level scene does.
  b->rayOwnInstance = rtcNewGeometry(RayDevice(), RTC_GEOMETRY_TYPE_INSTANCE);
  rtcSetGeometryInstancedScene(b->rayOwnInstance, scene);
  rtcSetGeometryTimeStepCount(b->rayOwnInstance, 1);
  rtcSetGeometryMask(b->rayOwnInstance, 0);
  SetInstancePlace(b->rayOwnInstance, place);
  b->rayOwnInstanceId = Attach(w, b->rayOwnInstance, b);
  ++w.rayDormant;
  w.rayCommit = true;
}

}  // namespace

void PhysicsWorld::Impl::DropOwnScene(Body* b) {
  // The instance holds the scene until it is detached.
  if (b->rayOwnInstance) {
    rayGeometryBody[b->rayOwnInstanceId] = nullptr;
    rayDormantRetired.emplace_back(b->rayOwnInstanceId, b->rayOwnInstance);
    b->rayOwnInstance = nullptr;
    b->rayOwnInstanceId = RTC_INVALID_GEOMETRY_ID;
  }
  if (b->rayOwn) rtcReleaseScene(b->rayOwn);
  b->rayOwn = nullptr;
  if (b->rayOwnShared) --raySharing;
  b->rayOwnShared = false;
}

void PhysicsWorld::Impl::SwitchShapes(Body* b, bool on) {
  if (!b->rayShapes) return;
  SetEnabled(b->rayShapes, on);
  rayCommit = true;
}

void PhysicsWorld::Impl::PlaceRays(Body* b) {
  const btTransform& place = b->rigid->getWorldTransform();
  const bool enabled = b->collidable;
  bool moved = !(place == b->rayPlace);
  if (!moved && enabled == b->rayEnabled) return;
  // Geometries new since the last placing (switched on, as the ray core makes them) are switched
  // off with the body.
  bool fresh = !b->rayPlaced;
  // Changing the still scene would build it again whole. A prop of it that moves or is switched
  // after its first placing leaves it for the ray scene (its triangles there passed over); a
  // body of many triangles leaves it the same way (see LeaveStill) and takes the instance from
  // then on, that of its scene of its own when it has one (see BuildOwnScenes).
  if (b->rayPlaced && b->rayInStill) {
    // A body of many triangles switched off where it stands stays in the still scene, passed over
    // while it is off (within the passed-over quarter), and is taken back when switched on.
    if (!b->rayStillPart && !moved) {
      if (!enabled && b->rayEnabled && CanPassOver(b->rayCorners)) {
        PassOver(b->rayFlatId, true);
        rayStillOffCorners += b->rayCorners;
        b->rayStillOff = true;
        b->rayEnabled = false;
        SwitchShapes(b, false);
        return;
      }
      if (enabled && b->rayStillOff) {
        PassOver(b->rayFlatId, false);
        rayStillOffCorners -= b->rayCorners;
        b->rayStillOff = false;
        b->rayEnabled = true;
        SwitchShapes(b, true);
        return;
      }
    }
    b->rayLeftStill = true;
    if (!b->rayOwnInstance) {
      BuildRays(b);
      return;
    }
    TakeOwnScene(b);
    moved = true;  // the instance's placing committed
  }
  const bool switched = enabled != b->rayEnabled;
  b->rayPlaced = true;
  b->rayPlace = place;
  b->rayEnabled = enabled;
  for (RayPart& part : b->rayParts) {
    part.world = place * part.local;
    part.inverse = part.world.inverse();
  }
  if (b->rayShapes && moved) rtcCommitGeometry(b->rayShapes);
  if (b->rayFlat && moved) {
    WriteStillCorners(
        *b, place,
        static_cast<float*>(rtcGetGeometryBufferData(b->rayFlat, RTC_BUFFER_TYPE_VERTEX, 0)));
    rtcUpdateGeometryBuffer(b->rayFlat, RTC_BUFFER_TYPE_VERTEX, 0);
    rtcCommitGeometry(b->rayFlat);
  }
  if (b->rayInstance && moved) SetInstancePlace(b->rayInstance, b->RayInstancePlace(place));
  if (fresh ? !enabled : switched) {
    SetEnabled(b->rayShapes, enabled);
    SetEnabled(b->rayInstance, enabled);
    SetEnabled(b->rayFlat, enabled);
  }
  if (b->rayInStill)
    rayStillCommit = true;
  else
    rayCommit = true;
}

void PhysicsWorld::Impl::SyncRays() {
  for (int id : rayQueue) {
    Body* b = Find(id);
    if (!b) continue;
    b->rayQueued = false;
    if (b->rayRebuild)
      BuildRays(b);
    else
      PlaceRays(b);
  }
  rayQueue.clear();
  if (rayStillCommit) {
    for (const auto& [id, part] : rayStillRetired) {
      rtcDetachGeometry(rayStill, id);
      // The identity may be given to another geometry from now on.
      PassOver(id, false);
    }
    rayStillGeometries -= static_cast<int>(rayStillRetired.size());
    rayStillRetired.clear();
    rayStillCorners -= rayStillRetiredCorners + rayStillSharedGoneCorners;
    rayStillRetiredCorners = 0;
    rayStillSharedGoneCorners = 0;
    rtcCommitScene(rayStill);
    rayStillCommit = false;
    // Its instances see it built again once committed themselves.
    if (raySharing > 0) {
      for (const auto& body : bodies) {
        if (!body) continue;
        if (body->rayOwnShared) rtcCommitGeometry(body->rayOwnInstance);
        if (body->raySharedId != RTC_INVALID_GEOMETRY_ID) rtcCommitGeometry(body->rayInstance);
      }
      rayCommit = true;
    }
    const bool sealing = !rayStillSealed && rayStillLive > 0;
    rayStillSealed = rayStillSealed || rayStillLive > 0;
    if (sealing) BuildOwnScenes();
  }
  if (rayCommit) {
    for (const auto& [id, instance] : rayDormantRetired) {
      rtcDetachGeometry(rayScene, id);
      rtcReleaseGeometry(instance);
    }
    rayGeometries -= static_cast<int>(rayDormantRetired.size());
    rayDormant -= static_cast<int>(rayDormantRetired.size());
    rayDormantRetired.clear();
    rtcCommitScene(rayScene);
    rayCommit = false;
  }
}

namespace {

// A query's segment as the ray core takes it: a ray of parameter 0 to 1, its start and direction
// each held as four lanes (x y z and 0, the ray's tnear and time).
struct Segment {
  __m128 from, dir;
  Segment(const Vec3& a, const Vec3& b)
      : from(_mm_setr_ps(a.x, a.y, a.z, 0)), dir(_mm_sub_ps(_mm_setr_ps(b.x, b.y, b.z, 0), from)) {}

  // The ray core takes no ray whose start or direction has a coordinate that is not a number or
  // is beyond about 1.8e18 (it stops the process on one); every query here refuses an end beyond
  // kLargestRayCoordinate first, which keeps the direction within twice that. A position read as
  // the largest Float from a hostile level must miss, not abort the game. A segment of no length
  // meets nothing either. Every ray pays this test: it is taken on all coordinates at once, not a
  // branch for each.
  static bool Castable(const Vec3& a, const Vec3& b) {
    const __m128 pa = _mm_setr_ps(a.x, a.y, a.z, 0), pb = _mm_setr_ps(b.x, b.y, b.z, 0);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 largest = _mm_set1_ps(PhysicsWorld::kLargestRayCoordinate);
    // Ordered comparisons: a coordinate that is not a number is out of range.
    const __m128 inRange = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(pa, magnitude), largest),
                                      _mm_cmple_ps(_mm_and_ps(pb, magnitude), largest));
    return _mm_movemask_ps(inRange) == 0xF && _mm_movemask_ps(_mm_cmpneq_ps(pa, pb)) != 0;
  }

  // The ray written as the core reads it: the start with tnear, the direction with time, and
  // tfar with the mask, id and flags, each 16 bytes stored whole. The core reads each of them in
  // one load, and a load pieced together from several smaller stores waits for all of them.
  void Write(RTCRay& r) const {
    _mm_storeu_ps(&r.org_x, from);
    _mm_storeu_ps(&r.dir_x, dir);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&r.tfar),
                     _mm_setr_epi32(0x3F800000 /* 1.0f */, -1, 0, 0));
  }
};

}  // namespace

PhysicsRayHit PhysicsWorld::RayCast(const Vec3& from, const Vec3& to) const {
  PhysicsRayHit hit;
  if (!Segment::Castable(from, to)) return hit;
  impl_->SyncRaysIfChanged();
  QueryContext query = StillQuery(*impl_);
  RTCIntersectContext& context = query.context;
  RTCRayHit rh{};
  Segment(from, to).Write(rh.ray);
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  // The still scene first, then the rest of the world nearer than what it found (a face of
  // the rest at the same distance answers).
  rtcIntersect1(impl_->rayStill, &context, &rh);
  const RTCHit stillHit = rh.hit;
  context.filter = nullptr;
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
  if (impl_->RaySceneLive()) {
    SceneQuery(query);
    rtcIntersect1(impl_->rayScene, &context, &rh);
  }
  const bool inStill = rh.hit.geomID == RTC_INVALID_GEOMETRY_ID;
  if (inStill) rh.hit = stillHit;
  if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID) return hit;
  const unsigned instance = rh.hit.instID[0];
  // Triangles answer in their body's space, those of the still scene in world space.
  const bool placed = instance != RTC_INVALID_GEOMETRY_ID;
  const Body* body = inStill  ? impl_->rayStillBody[rh.hit.geomID]
                     : placed ? impl_->rayGeometryBody[instance]
                              : impl_->rayGeometryBody[rh.hit.geomID];
  if (!body) return hit;
  btVector3 n(rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z);
  if (placed) n = body->RayInstancePlace(body->rayPlace).getBasis() * n;
  const Vec3 d = to - from;
  // Facing the segment's start, whichever side of the face it comes from.
  if (n.dot(ToBt(d)) > 0) n = -n;
  hit.hit = true;
  hit.body = body->id;
  hit.impact = from + d * rh.ray.tfar;
  hit.normal = Normalize(FromBt(n));
  hit.distance = Length(d) * rh.ray.tfar;
  return hit;
}

bool PhysicsWorld::RayBlocked(const Vec3& from, const Vec3& to) const {
  if (!Segment::Castable(from, to)) return false;
  impl_->SyncRaysIfChanged();
  QueryContext query = StillQuery(*impl_);
  RTCIntersectContext& context = query.context;
  RTCRay ray{};
  Segment(from, to).Write(ray);
  rtcOccluded1(impl_->rayStill, &context, &ray);
  if (ray.tfar < 0 || !impl_->RaySceneLive()) return ray.tfar < 0;
  SceneQuery(query);
  rtcOccluded1(impl_->rayScene, &context, &ray);
  return ray.tfar < 0;
}

void PhysicsWorld::PrepareRays() {
  impl_->SyncRaysIfChanged();
}

std::vector<Vec3> PhysicsWorld::RayTriangles(int* curvedBodies) const {
  std::vector<Vec3> out, local;
  int curved = 0;
  for (const auto& b : impl_->bodies) {
    if (!b || !b->collidable) continue;
    local.clear();
    bool anyCurved = false;
    const btCompoundShape& compound = *b->compound;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      RayShape shape;
      const btCollisionShape& child = *compound.getChildShape(i);
      anyCurved = ShapeOf(child, compound.getChildTransform(i), true, shape, local) || anyCurved;
    }
    curved += anyCurved;
    const btTransform& place = b->rigid->getWorldTransform();
    for (const Vec3& p : local) out.push_back(FromBt(place * ToBt(p)));
  }
  if (curvedBodies) *curvedBodies = curved;
  return out;
}

bool PhysicsWorld::TestCollision(int body1, int body2) const {
  Body* a = impl_->Find(body1);
  Body* b = impl_->Find(body2);
  if (!a || !b) return false;
  struct Touch : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (p.getDistance() <= 0) touched = true;
      return 0;
    }
  } touch;
  impl_->world.contactPairTest(a->rigid.get(), b->rigid.get(), touch);
  return touch.touched;
}

}  // namespace platform::gfx
