// Queries: the closest body on a segment, and whether two bodies touch.

#include "platform/gfx/physics/PhysicsImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace platform::gfx {

using namespace physics;

namespace {

// Closest hit among collidable bodies.
struct ClosestCollidable : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* b = static_cast<const Body*>(o->getUserPointer());
    if (b && !b->collidable) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
};

}  // namespace

PhysicsRayHit PhysicsWorld::RayCast(const Vec3& from, const Vec3& to) const {
  PhysicsRayHit hit;
  btVector3 a = ToBt(from), b = ToBt(to);
  if (a == b) return hit;
  ClosestCollidable cb(a, b);
  impl_->world.rayTest(a, b, cb);
  if (!cb.hasHit()) return hit;
  const Body* body = static_cast<const Body*>(cb.m_collisionObject->getUserPointer());
  hit.hit = true;
  hit.body = body ? body->id : 0;
  hit.impact = FromBt(cb.m_hitPointWorld);
  hit.normal = Normalize(FromBt(cb.m_hitNormalWorld));
  hit.distance = Length(hit.impact - from);
  return hit;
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
