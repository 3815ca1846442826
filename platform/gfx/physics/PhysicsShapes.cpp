// The shapes a body is made of, each placed in the body's own space.

#include "platform/gfx/physics/PhysicsImpl.h"

#include <algorithm>

namespace platform::gfx {

using namespace physics;

// Builds Bullet collision shapes and attaches them to a body, each placed by its own local matrix.
// The public methods look the body up by id, return false when there is none, and pass a shape,
// its placement and its volume to the shared AddChild. That puts the shape in the compound, stores
// it in the body, adds its volume to a running sum, then refreshes the mass properties and queues
// the body for the ray scene. Overlapping shapes count twice in the volume, which buoyancy later
// reads.
void PhysicsWorld::Impl::AddChild(Body* b, std::unique_ptr<btCollisionShape> shape,
                                  const Mat4& local, float volume) {
  b->compound->addChildShape(ToBt(local), shape.get());
  // A static mesh body that gets more shapes goes back to its compound, which holds them all.
  if (b->rigid->getCollisionShape() != b->compound.get()) {
    Reenter(b, [b] { b->rigid->setCollisionShape(b->compound.get()); });
  }
  // The compound holds only a raw pointer, so the body must own the shape for as long as the
  // compound lists it.
  b->shapes.push_back(std::move(shape));
  b->volume += volume;
  Refresh(b);
  QueueRays(b, true);
}

bool PhysicsWorld::AddBox(int body, const Vec3& min, const Vec3& max, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // The corners may come in any order: (1,0,0) and (-1,2,4) give half extents (1,1,2), centre
  // (0,1,2) and volume 16.
  Vec3 half = (Max(min, max) - Min(min, max)) * 0.5f;
  Vec3 centre = (min + max) * 0.5f;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  impl_->AddChild(b, std::move(shape), Translation(centre) * local, 8 * half.x * half.y * half.z);
  return true;
}

bool PhysicsWorld::AddSphere(int body, float radius, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  impl_->AddChild(b, std::make_unique<btSphereShape>(radius), local,
                  4.0f / 3.0f * kPi * radius * radius * radius);
  return true;
}

bool PhysicsWorld::AddEllipsoid(int body, const Vec3& radii, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btVector3 centre(0, 0, 0);
  btScalar one = 1;
  // A multi-sphere of one unit sphere can be scaled differently on each axis, while btSphereShape
  // takes its radius from the x scale alone.
  auto sphere = std::make_unique<btMultiSphereShape>(&centre, &one, 1);
  sphere->setLocalScaling(ToBt(radii));
  impl_->AddChild(b, std::move(sphere), local, 4.0f / 3.0f * kPi * radii.x * radii.y * radii.z);
  return true;
}

bool PhysicsWorld::AddCylinder(int body, float radius, float height, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  impl_->AddChild(b, std::make_unique<btCylinderShape>(btVector3(radius, height / 2, radius)),
                  local, kPi * radius * radius * height);
  return true;
}

bool PhysicsWorld::AddCone(int body, float radius, float height, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  impl_->AddChild(b, std::make_unique<btConeShape>(radius, height), local,
                  kPi * radius * radius * height / 3);
  return true;
}

bool PhysicsWorld::AddCapsule(int body, float radius, float height, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // `height` is the whole length, caps included.
  float cylinder = std::max(0.0f, height - 2 * radius);
  // Radius 1 and height 5 leave a cylinder of 3. A height under twice the radius gives a plain
  // sphere, longer than asked.
  impl_->AddChild(b, std::make_unique<btCapsuleShape>(radius, cylinder), local,
                  kPi * radius * radius * (cylinder + 4.0f / 3.0f * radius));
  return true;
}

bool PhysicsWorld::AddConvexHull(int body, const std::vector<Vec3>& points, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (points.empty()) return true;
  auto hull = std::make_unique<btConvexHullShape>();
  Vec3 lo = points[0], hi = points[0];
  for (const Vec3& p : points) {
    hull->addPoint(ToBt(p), false);
    lo = Min(lo, p);
    hi = Max(hi, p);
  }
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);
  hull->optimizeConvexHull();
  Vec3 d = hi - lo;
  // The volume is that of the points' bounding box, so it is an upper bound for the hull.
  impl_->AddChild(b, std::move(hull), local, d.x * d.y * d.z);
  return true;
}

bool PhysicsWorld::AddTriangleMesh(int body, const MeshGeometry& geometry, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (geometry.triangles.empty()) return true;
  // Bullet's triangle tree shape is for bodies that do not move, so a body with mass gets the
  // convex hull of the vertices instead.
  if (b->mass > 0 && !b->staticMesh) {
    std::vector<Vec3> points;
    points.reserve(geometry.vertices.size());
    for (const MeshVertex& v : geometry.vertices) points.push_back(v.position);
    return AddConvexHull(body, points, local);
  }
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  mesh->preallocateVertices(static_cast<int>(geometry.triangles.size() * 3));
  for (const MeshTriangle& t : geometry.triangles)
    mesh->addTriangle(ToBt(geometry.vertices[t.v[0]].position),
                      ToBt(geometry.vertices[t.v[1]].position),
                      ToBt(geometry.vertices[t.v[2]].position), false);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
  // The shape reads its triangles through a raw pointer, so the body keeps the mesh too.
  b->meshes.push_back(std::move(mesh));
  impl_->AddChild(b, std::move(shape), local, 0);
  return true;
}

}  // namespace platform::gfx
