// Contacts between material groups: their friction and bounciness, and the collision events.

#include "platform/gfx/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::gfx {

using namespace physics;

// The callback's arguments carry no world, so it is reached through the first body. Values the
// material pair does not set keep what the contact point already holds.
bool PhysicsWorld::Impl::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                      int, const btCollisionObjectWrapper* w1, int, int) {
  Body* a = BodyOf(w0->getCollisionObject());
  Body* b = BodyOf(w1->getCollisionObject());
  if (!a || !b || !a->world) return false;
  const MaterialInteraction* m = a->world->PairOf(a->material, b->material);
  if (!m) return false;
  if (m->frictionSet) cp.m_combinedFriction = m->kineticFriction;
  if (m->bouncinessSet) cp.m_combinedRestitution = m->bounciness;
  return true;
}

// Appends to pending, which grows until PollEvents takes it. Speeds come from linearBefore and
// angularBefore, as the rigid bodies' current velocities may already include the response to the
// contact.
void PhysicsWorld::Impl::GatherEvents(float step) {
  const int n = dispatcher.getNumManifolds();
  std::set<std::pair<int, int>> reported;
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    Body* a = BodyOf(m->getBody0());
    Body* b = BodyOf(m->getBody1());
    if (!a || !b) continue;
    const MaterialInteraction* mi = PairOf(a->material, b->material);
    if (!mi || !mi->events) continue;
    for (int c = 0; c < m->getNumContacts(); ++c) {
      const btManifoldPoint& p = m->getContactPoint(c);
      if (p.getLifeTime() != 1 || p.getDistance() > 0) continue;  // new touches only
      // Ordering the ids makes 3 against 7 and 7 against 3 one key. The set is local, so a pair
      // can report again on the next call.
      std::pair<int, int> key{std::min(a->id, b->id), std::max(a->id, b->id)};
      if (mi->onePerPair && !reported.insert(key).second) continue;
      // Velocity at the contact point: linear plus angular crossed with the arm from the centre of
      // mass.
      btVector3 va = a->linearBefore + a->angularBefore.cross(p.getPositionWorldOnA() -
                                                              a->rigid->getCenterOfMassPosition());
      btVector3 vb = b->linearBefore + b->angularBefore.cross(p.getPositionWorldOnB() -
                                                              b->rigid->getCenterOfMassPosition());
      btVector3 rel = va - vb;
      float normalSpeed = rel.dot(p.m_normalWorldOnB);
      // With rel (3, -4, 0) and normal (0, 1, 0), normalSpeed is -4 and the tangent (3, 0, 0),
      // reported as speeds 4 and 3.
      btVector3 tangent = rel - p.m_normalWorldOnB * normalSpeed;
      PhysicsCollisionEvent e;
      e.normal = FromBt(p.m_normalWorldOnB);
      e.position = FromBt(p.getPositionWorldOnB());
      e.normalSpeed = std::fabs(normalSpeed);
      e.tangentSpeed = tangent.length();
      // Impulse over time gives the average force: 2 over a 0.02 step is 100.
      e.force = step > 0 ? p.getAppliedImpulse() / step : 0;
      e.body1 = a->id;
      e.body2 = b->id;
      e.material1 = a->material;
      e.material2 = b->material;
      pending.push_back(e);
    }
  }
}

// Replaces the previously polled batch, so read it through Event before polling again.
int PhysicsWorld::PollEvents() {
  impl_->polled.swap(impl_->pending);
  impl_->pending.clear();
  return static_cast<int>(impl_->polled.size());
}

// The pointer refers into the polled batch and must not be kept past the next PollEvents.
const PhysicsCollisionEvent* PhysicsWorld::Event(int index) const {
  if (index < 0 || index >= static_cast<int>(impl_->polled.size())) return nullptr;
  return &impl_->polled[index];
}

}  // namespace platform::gfx
