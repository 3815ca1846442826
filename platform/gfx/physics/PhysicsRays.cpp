// Queries: the closest body on a segment, and whether two bodies touch.

#include "platform/gfx/physics/PhysicsImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace platform::gfx {

using namespace physics;

namespace {

// Closest hit among the collidable bodies that Bullet answers for.
struct ClosestCollidable : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* b = static_cast<const Body*>(o->getUserPointer());
    if (b && (!b->collidable || PhysicsWorld::Impl::RaysUseTree(b))) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
};

}  // namespace

// Static level geometry goes through the bodies' own triangle trees first; Bullet's broadphase
// then answers for every other body on the part of the segment before that hit only.
PhysicsRayHit PhysicsWorld::RayCast(const Vec3& from, const Vec3& to) const {
  PhysicsRayHit hit;
  btVector3 a = ToBt(from), b = ToBt(to);
  if (a == b) return hit;
  float best = 1;
  const Body* treeBody = nullptr;
  btVector3 treeNormal(0, 0, 0);
  for (const Body* body : impl_->treeBodies) {
    if (!body->collidable || !Impl::RaysUseTree(body)) continue;
    const btTransform& place = body->rigid->getWorldTransform();
    const bool moved = place.getOrigin() != btVector3(0, 0, 0) ||
                       place.getRotation() != btQuaternion::getIdentity();
    btVector3 la = a, lb = b;
    if (moved) {
      la = place.invXform(a);
      lb = place.invXform(b);
    }
    RayHit rh;
    Vec3 lf = FromBt(la);
    if (!body->tree->Intersect(lf, FromBt(lb) - lf, best, rh)) continue;
    best = rh.t;
    treeBody = body;
    btVector3 n = ToBt(body->faceNormals[static_cast<std::size_t>(rh.triangle)]);
    if (n.dot(lb - la) >= 0) n = -n;  // facing the segment's start, as Bullet reports it
    treeNormal = moved ? place.getBasis() * n : n;
  }
  btVector3 end = treeBody ? a.lerp(b, best) : b;
  ClosestCollidable cb(a, end);
  impl_->world.rayTest(a, end, cb);
  if (cb.hasHit()) {
    const Body* body = static_cast<const Body*>(cb.m_collisionObject->getUserPointer());
    hit.body = body ? body->id : 0;
    hit.impact = FromBt(cb.m_hitPointWorld);
    hit.normal = Normalize(FromBt(cb.m_hitNormalWorld));
  } else if (treeBody) {
    hit.body = treeBody->id;
    hit.impact = FromBt(a.lerp(b, best));
    hit.normal = Normalize(FromBt(treeNormal));
  } else {
    return hit;
  }
  hit.hit = true;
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
