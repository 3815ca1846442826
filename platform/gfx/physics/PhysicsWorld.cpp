// The world, its bodies, their state and motion, and the material groups.

#include "platform/gfx/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace platform::gfx {

using namespace physics;

namespace physics {

// A body whose meshes hold this many triangles takes longer to free than to hand over: their
// arrays are large enough that freeing them gives their pages back to the system.
constexpr std::size_t kReclaimedTriangles = 16384;

// Beside Bullet's hashed pairs the cache keeps, for each proxy, the uids of its partners, so that
// work on one proxy visits that list and not the whole pair table. The base class may refuse a
// pair through the filter or return one that exists already. Only a grown pair count proves a new
// pair, and only then are both sides linked; linking on every call would push the live counts too
// high.
btBroadphasePair* PartneredPairCache::addOverlappingPair(btBroadphaseProxy* a,
                                                         btBroadphaseProxy* b) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (getNumOverlappingPairs() > before) {
    Link(a, b);
    Link(b, a);
  }
  return pair;
}

// A request for a pair that does not exist leaves the count unchanged, so the live counts stay
// right. The base call must come first, because Unlink may ask findPair which partners remain.
void* PartneredPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                                btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (getNumOverlappingPairs() < before) {
    Unlink(a);
    Unlink(b);
  }
  return info;
}

void PartneredPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  const auto it = partners_.find(proxy->getUid());
  if (it == partners_.end()) return;
  // The list may hold stale or repeated uids. LivePartner drops the stale ones, and a repeated one
  // only finds its pair's algorithm already released.
  for (const int uid : it->second.uids)
    if (btBroadphaseProxy* partner = LivePartner(proxy, uid))
      if (btBroadphasePair* pair = findPair(proxy, partner))
        cleanOverlappingPair(*pair, dispatcher);
}

void PartneredPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                               btDispatcher* dispatcher) {
  const auto it = partners_.find(proxy->getUid());
  if (it == partners_.end()) return;
  // The list is moved out and the proxy's entry erased before the loop, because
  // removeOverlappingPair calls Unlink, which could otherwise erase or compact the very list being
  // walked. Unlink on this proxy then finds no entry and returns, while the partner's side is
  // still counted down.
  const std::vector<int> uids = std::move(it->second.uids);
  partners_.erase(it);
  for (const int uid : uids) {
    const auto partner = partners_.find(uid);
    if (partner != partners_.end()) removeOverlappingPair(proxy, partner->second.proxy, dispatcher);
  }
}

// The uid is appended without a search, so a pair that ends and forms again can be listed twice.
// The field live counts the real pairs; the list is only a superset of them.
void PartneredPairCache::Link(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
  Partners& p = partners_[proxy->getUid()];
  p.proxy = proxy;
  p.uids.push_back(partner->getUid());
  ++p.live;
}

// Counts one pair less but leaves the partner's uid in the list, which avoids a search on each
// removal. When the last pair goes, the whole entry goes with it.
void PartneredPairCache::Unlink(btBroadphaseProxy* proxy) {
  const auto it = partners_.find(proxy->getUid());
  if (it == partners_.end()) return;
  Partners& p = it->second;
  if (--p.live <= 0) {
    partners_.erase(it);
    return;
  }
  // Compaction waits until leftovers dominate. With 10 live pairs the list may hold 36 entries; at
  // 37 it is sorted, stripped of repeats and filtered against the real pairs, which spreads the
  // cost over many removals.
  if (p.uids.size() <= 2 * static_cast<std::size_t>(p.live) + 16) return;
  std::sort(p.uids.begin(), p.uids.end());
  p.uids.erase(std::unique(p.uids.begin(), p.uids.end()), p.uids.end());
  std::erase_if(p.uids, [&](int uid) { return LivePartner(proxy, uid) == nullptr; });
}

// Returns null both when the uid has no entry any more and when its proxy is still known but no
// longer paired with this one.
btBroadphaseProxy* PartneredPairCache::LivePartner(btBroadphaseProxy* proxy, int uid) {
  const auto it = partners_.find(uid);
  if (it == partners_.end()) return nullptr;
  btBroadphaseProxy* partner = it->second.proxy;
  return findPair(proxy, partner) ? partner : nullptr;
}

// The flag is set under the mutex so that the thread cannot miss it between testing its condition
// and going to sleep. Run returns only with an empty queue, so the join also waits for the bodies
// still queued to be freed.
Reclaimer::~Reclaimer() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

// Takes ownership of a body that nothing else may still refer to. The thread starts with the first
// body handed over, so a world that never needs it has none. If it cannot start, the parameter
// still owns the body and frees it on return.
void Reclaimer::Free(std::unique_ptr<Body> body) {
  {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        // No thread to be had: the caller frees it, as it would have.
        return;
      }
    }
    queue_.push_back(std::move(body));
  }
  wake_.notify_one();
}

void Reclaimer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // Stopped with nothing left to free.
    if (queue_.empty()) return;
    std::vector<std::unique_ptr<Body>> batch = std::move(queue_);
    // A moved-from vector is valid but its content is unspecified, so it is cleared before anyone
    // queues into it again.
    queue_.clear();
    // The bodies are destroyed without the lock, so a caller of Free does not wait for them. The
    // explicit clear matters: left to the end of the scope, the destruction would happen after the
    // lock is taken again.
    lock.unlock();
    batch.clear();
    lock.lock();
  }
}

}  // namespace physics

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // The dispatcher asks the material and group rules for a pair of objects, in addition to the
  // broadphase filter set below, which decides whether a pair is made at all.
  dispatcher.allowed = [this](const btCollisionObject* a, const btCollisionObject* b) {
    return Allowed(BodyOf(a), BodyOf(b));
  };
  world.getPairCache()->setOverlapFilterCallback(this);
  world.setInternalTickCallback(&Impl::Tick, this);
  // The last argument registers this as the callback before each internal step; the one above runs
  // after it. Both calls store the same user pointer, which the static callbacks cast back to
  // Impl.
  world.setInternalTickCallback(&Impl::PreTick, this, true);
  StartRays();
}

// Constraints leave first because they hold references to the rigid bodies. A body that was
// created but never simulated has not entered the world, so only its ray data is dropped.
PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints)
    if (j && j->constraint) world.removeConstraint(j->constraint.get());
  for (auto& b : bodies)
    if (b && b->rigid) {
      if (b->inWorld) world.removeRigidBody(b->rigid.get());
      DropRays(b.get());
    }
  EndRays();
}

// Runs before each internal step and keeps the velocities the body had before contacts and joints
// were solved, as the solver overwrites them.
void PhysicsWorld::Impl::PreTick(btDynamicsWorld* w, btScalar) {
  for (auto& b : static_cast<Impl*>(w->getWorldUserInfo())->bodies)
    if (b) {
      b->linearBefore = b->rigid->getLinearVelocity();
      b->angularBefore = b->rigid->getAngularVelocity();
    }
}

void PhysicsWorld::Impl::Tick(btDynamicsWorld* w, btScalar step) {
  static_cast<Impl*>(w->getWorldUserInfo())->AfterStep(step);
}

// Runs after each internal step, so several times in a Simulate call that covers several steps,
// and the still counter counts steps rather than calls.
void PhysicsWorld::Impl::AfterStep(float step) {
  lastStep = step;
  for (auto& bp : bodies) {
    Body* b = bp.get();
    if (!b || !b->rigid || b->mass <= 0 || !b->movable) continue;
    btRigidBody* r = b->rigid.get();
    if (!r->isActive()) continue;
    if (!b->autoFreeze) continue;
    if (r->getLinearVelocity().length() < b->linearThreshold &&
        r->getAngularVelocity().length() < b->angularThreshold) {
      // Both speeds must stay under their thresholds for freezeSteps steps in a row. With 3, the
      // first two slow steps only count and the third zeroes the velocities and puts the body to
      // sleep; one faster step in between starts the count again.
      if (++b->stillSteps >= b->freezeSteps) {
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
        r->setActivationState(ISLAND_SLEEPING);
      }
    } else {
      b->stillSteps = 0;
    }
  }
  GatherEvents(step);
}

// Turns the stored mass, movability and inertia into Bullet's mass properties. It must run after
// each change to these or to the shapes. An effective mass of 0 makes the body static, while
// b->mass keeps the value that was set.
void PhysicsWorld::Impl::Refresh(Body* b) {
  btRigidBody* r = b->rigid.get();
  float mass = (b->movable && !b->staticMesh) ? b->mass : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    // An inertia set by the caller wins over one computed from the shapes. A body without shapes
    // gets that of a solid sphere of radius 1, so mass 10 gives 4 on each axis; a zero inertia
    // would make Bullet refuse to turn it.
    if (b->customInertia)
      inertia = b->inertia;
    else if (b->compound->getNumChildShapes() > 0)
      b->compound->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(mass, mass, mass) * 0.4f;
  }
  // Bullet picks a body's default filter group, and whether it receives the world's gravity, from
  // its static flag at the moment it is added. Changing mass and flags outside Reenter would leave
  // those choices as they were.
  Reenter(b, [&] {
    r->setMassProps(mass, inertia);
    r->updateInertiaTensor();
    if (mass > 0) {
      r->setCollisionFlags(r->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
      r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      r->setLinearVelocity(btVector3(0, 0, 0));
      r->setAngularVelocity(btVector3(0, 0, 0));
    }
  });
  r->activate(true);
  b->stillSteps = 0;
  // A body that starts or stops moving changes its form in the ray scene.
  if (b->RayStill() != b->rayFlatForm) QueueRays(b, true);
}

// The id is the slot index plus one, so 0 is never given to a body. DestroyBody empties a slot
// without removing it, which keeps the other ids valid and this one from being given out again.
int PhysicsWorld::Impl::NewBody(float mass) {
  auto b = std::make_unique<Body>();
  b->world = this;
  b->id = static_cast<int>(bodies.size()) + 1;
  b->mass = mass;
  b->compound = std::make_unique<btCompoundShape>();
  b->motion = std::make_unique<btDefaultMotionState>();
  // The body is built with mass 0; the Refresh below applies the real mass once the body is in the
  // list.
  btRigidBody::btRigidBodyConstructionInfo info(0, b->motion.get(), b->compound.get());
  b->rigid = std::make_unique<btRigidBody>(info);
  b->rigid->setUserPointer(b.get());
  // Bullet calls the contact-added callback only for objects that carry this flag.
  b->rigid->setCollisionFlags(b->rigid->getCollisionFlags() |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b->rigid->setSleepingThresholds(b->linearThreshold, b->angularThreshold);
  Body* raw = b.get();
  bodies.push_back(std::move(b));
  // The body does not enter Bullet's world here but at the next Simulate, so its shapes, mass and
  // groups can be set up before then.
  newBodies.push_back(raw->id);
  Refresh(raw);
  QueueRays(raw, true);
  return raw->id;
}

// A body may have been destroyed between its creation and this call, so the list holds ids rather
// than pointers and a failed lookup is skipped.
void PhysicsWorld::Impl::EnterNewBodies() {
  for (const int id : newBodies) {
    Body* b = Find(id);
    if (!b || b->inWorld) continue;
    btRigidBody* r = b->rigid.get();
    // Entering puts a still body to sleep; it keeps the state its calls gave it, as if it had
    // been in the world all along.
    const int state = r->getActivationState();
    world.addRigidBody(r);
    r->forceActivationState(state);
    b->inWorld = true;
  }
  newBodies.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  // This callback is a Bullet global shared by every world in the process, so each world installs
  // the same static function.
  gContactAddedCallback = &Impl::ContactAdded;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world.setGravity(ToBt(g));
}
Vec3 PhysicsWorld::Gravity() const {
  return FromBt(impl_->world.getGravity());
}
void PhysicsWorld::SetWorldSize(const Vec3& min, const Vec3& max) {
  impl_->bounded = true;
  impl_->worldMin = ToBt(Min(min, max));
  impl_->worldMax = ToBt(Max(min, max));
  impl_->KeepInBounds();
}

void PhysicsWorld::Impl::KeepInBounds() {
  for (auto& bp : bodies) {
    Body* b = bp.get();
    if (!b || !b->rigid || b->mass <= 0 || !b->movable || b->staticMesh) continue;
    btVector3 lo, hi;
    b->rigid->getAabb(lo, hi);
    const bool outside = bounded && b->compound->getNumChildShapes() > 0 &&
                         (hi.x() < worldMin.x() || hi.y() < worldMin.y() || hi.z() < worldMin.z() ||
                          lo.x() > worldMax.x() || lo.y() > worldMax.y() || lo.z() > worldMax.z());
    // Only a crossing does anything. Without this test each call would wake again all the bodies
    // inside the bounds, and none could stay asleep.
    if (outside == b->outside) continue;
    b->outside = outside;
    btRigidBody* r = b->rigid.get();
    if (outside) {
      r->setLinearVelocity(btVector3(0, 0, 0));
      r->setAngularVelocity(btVector3(0, 0, 0));
      r->forceActivationState(DISABLE_SIMULATION);
    } else {
      // The state has to be forced, because Bullet ignores an ordinary state change, activate
      // included, while simulation is disabled.
      r->forceActivationState(ACTIVE_TAG);
      r->activate(true);
    }
  }
}

// Adds fluid forces to awake bodies from the part of their world box below the fluid plane. It
// must run before stepSimulation, which consumes the forces.
void PhysicsWorld::Impl::ApplyBuoyancy() {
  const btVector3 gravity = world.getGravity();
  for (auto& bp : bodies) {
    Body* b = bp.get();
    if (!b || !b->buoyant || !b->rigid || b->mass <= 0 || !b->movable || b->outside) continue;
    btRigidBody* r = b->rigid.get();
    // A body at rest in the fluid stays at rest.
    if (!r->isActive()) continue;
    btVector3 lo, hi;
    r->getAabb(lo, hi);
    // The box's extent across the surface: the share of it below the plane is in the fluid.
    float below = 1e30f, above = -1e30f;
    for (int i = 0; i < 8; ++i) {
      const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                             (i & 4) ? hi.z() : lo.z());
      // The signed distance to the plane, negative inside the fluid. A surface at y = 5 with an
      // upward normal has distance term -5, so a corner at y = 3 gives -2.
      const float height = b->fluidNormal.dot(corner) + b->fluidDist;
      below = std::min(below, height);
      above = std::max(above, height);
    }
    if (below >= 0) continue;
    // A box reaching from -1 to 3 across the surface is a quarter under: 1 / (3 + 1). The division
    // is reached only with above > 0 and below < 0, so the divisor is never zero.
    const float share = above <= 0 ? 1.0f : -below / (above - below);
    const btVector3 size = hi - lo;
    // A body made of triangle meshes alone has no volume of its own, so its world box stands in
    // for it.
    const float volume = b->volume > 0 ? b->volume : size.x() * size.y() * size.z();
    // The lift is the weight of the displaced fluid, against gravity. Density 1000, volume 0.5 and
    // share 0.25 under 9.81 give about 1226 upwards.
    r->applyCentralForce(-gravity * (b->fluidDensity * volume * share));
    // The drag is scaled by mass, so heavy and light bodies lose speed at the same rate for the
    // same viscosity and share.
    r->applyCentralForce(-r->getLinearVelocity() * (b->linearViscosity * b->mass * share));
    // The spin's angular momentum, through the body's own axes.
    const btMatrix3x3& basis = r->getWorldTransform().getBasis();
    // The angular velocity is turned into body axes, multiplied component by component with the
    // diagonal inertia, and turned back into world axes.
    const btVector3 momentum =
        basis * ((basis.transpose() * r->getAngularVelocity()) * r->getLocalInertia());
    r->applyTorque(-momentum * (b->angularViscosity * share));
  }
}

void PhysicsWorld::Simulate(float seconds, float step) {
  // Written as a negation so that NaN is turned away along with zero and negative times; the step
  // below is tested likewise.
  if (!(seconds > 0)) return;
  if (!(step > 0)) step = 1.0f / 60.0f;
  // Persistent forces are cleared by every step; apply them again before each.
  for (auto& b : impl_->bodies)
    if (b && b->rigid && b->mass > 0) {
      if (!b->force.isZero()) b->rigid->applyCentralForce(b->force);
      if (!b->torque.isZero()) b->rigid->applyTorque(b->torque);
    }
  impl_->EnterNewBodies();
  if (impl_->bounded) impl_->KeepInBounds();
  impl_->ApplyBuoyancy();
  // Bullet carries unfinished time over to the next call, so one step more than the rounded-up
  // quotient is allowed: 0.05 seconds at a step of 0.02 gives 3 + 1 = 4. The cap of 64 bounds the
  // work of one call; time beyond it is dropped, not caught up later.
  int maxSteps = std::min(64, static_cast<int>(std::ceil(seconds / step)) + 1);
  impl_->world.stepSimulation(seconds, maxSteps, step);
  // Checked again so that a body that left the bounds during these steps is already parked when
  // the call returns.
  if (impl_->bounded) impl_->KeepInBounds();
  for (auto& b : impl_->bodies)
    if (b && b->mass > 0 && b->movable && !b->staticMesh) impl_->QueueRays(b.get(), false);
}

int PhysicsWorld::BodyCount() const {
  int n = 0;
  for (auto& b : impl_->bodies) n += b != nullptr;
  return n;
}

int PhysicsWorld::ActiveBodyCount() const {
  int n = 0;
  for (auto& b : impl_->bodies)
    if (b && b->mass > 0 && b->movable && !b->staticMesh && b->rigid->isActive()) ++n;
  return n;
}

// An estimate: 64 bytes are charged for each shape and 48 for each triangle, whatever was really
// allocated.
std::size_t PhysicsWorld::MemoryUsed() const {
  std::size_t bytes = sizeof(Impl);
  for (auto& b : impl_->bodies)
    if (b) {
      bytes += sizeof(Body) + sizeof(btRigidBody) + b->shapes.size() * 64;
      for (auto& m : b->meshes) bytes += static_cast<std::size_t>(m->getNumTriangles()) * 48;
    }
  return bytes;
}

int PhysicsWorld::CreateBody(float mass) {
  return impl_->NewBody(std::max(0.0f, mass));
}

// The placement is baked into a copy of the vertices, so the body itself stays at the origin
// without rotation. Empty geometry still yields a valid body, only without a shape.
int PhysicsWorld::CreateStaticMeshBody(const MeshGeometry& geometry, const Mat4& world) {
  int id = impl_->NewBody(0);
  Body* b = impl_->Find(id);
  b->staticMesh = true;
  b->movable = false;
  MeshGeometry copy = geometry;
  copy.Transform(world);
  AddTriangleMesh(id, copy, Mat4::Identity());
  // A level's geometry is the body: contacts then meet its triangle tree directly instead of going
  // through a compound of one child. Rays keep reading the compound (PhysicsRays.cpp).
  if (b->compound->getNumChildShapes() == 1) {
    impl_->Reenter(b, [b] { b->rigid->setCollisionShape(b->shapes.back().get()); });
  }
  return id;
}

bool PhysicsWorld::IsBody(int body) const {
  return impl_->Find(body) != nullptr;
}

bool PhysicsWorld::DestroyBody(int body) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // Joints on the body go with it.
  for (auto& j : impl_->joints)
    if (j && j->alive && j->constraint &&
        (&j->constraint->getRigidBodyA() == b->rigid.get() ||
         &j->constraint->getRigidBodyB() == b->rigid.get())) {
      // The constraint refers to both rigid bodies, so it must leave the world before this one
      // does. The joint's slot remains, marked as not alive.
      impl_->world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->alive = false;
    }
  if (b->inWorld) impl_->world.removeRigidBody(b->rigid.get());
  impl_->DropRays(b);
  // Out of Bullet's world and the ray scenes now, its shapes read by nothing: a body of many
  // triangles (a level's ground) is freed away from the caller, a small one at once.
  std::unique_ptr<Body> gone = std::move(impl_->bodies[body - 1]);
  std::size_t triangles = 0;
  for (auto& m : gone->meshes) triangles += static_cast<std::size_t>(m->getNumTriangles());
  // A body below the limit is still owned by the local pointer and is destroyed when this function
  // returns.
  if (triangles >= kReclaimedTriangles) impl_->reclaimer.Free(std::move(gone));
  return true;
}

// Moves the body at once and leaves its velocity alone. The motion state is written as well so
// that both copies of the transform agree, and the box is updated because Bullet would otherwise
// do that only during the next step.
bool PhysicsWorld::SetPosition(int body, const Vec3& p) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btTransform t = b->rigid->getWorldTransform();
  t.setOrigin(ToBt(p));
  b->rigid->setWorldTransform(t);
  b->motion->setWorldTransform(t);
  impl_->UpdateAabb(b);
  b->rigid->activate(true);
  impl_->QueueRays(b, false);
  return true;
}

bool PhysicsWorld::SetRotation(int body, const Quat& q) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btTransform t = b->rigid->getWorldTransform();
  t.setRotation(ToBt(Normalize(q)));
  b->rigid->setWorldTransform(t);
  b->motion->setWorldTransform(t);
  impl_->UpdateAabb(b);
  b->rigid->activate(true);
  impl_->QueueRays(b, false);
  return true;
}

bool PhysicsWorld::SetMatrix(int body, const Mat4& m) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btTransform t = ToBt(m);
  b->rigid->setWorldTransform(t);
  b->motion->setWorldTransform(t);
  impl_->UpdateAabb(b);
  b->rigid->activate(true);
  impl_->QueueRays(b, false);
  return true;
}

Vec3 PhysicsWorld::Position(int body) const {
  Body* b = impl_->Find(body);
  return b ? FromBt(b->rigid->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::Rotation(int body) const {
  Body* b = impl_->Find(body);
  return b ? FromBt(b->rigid->getWorldTransform().getRotation()) : Quat::Identity();
}

Mat4 PhysicsWorld::Matrix(int body) const {
  Body* b = impl_->Find(body);
  return b ? FromBt(b->rigid->getWorldTransform()) : Mat4::Identity();
}

bool PhysicsWorld::SetMass(int body, float mass) {
  Body* b = impl_->Find(body);
  if (!b || b->staticMesh) return false;
  b->mass = std::max(0.0f, mass);
  impl_->Refresh(b);
  return true;
}

// Reports the mass that was set, even while the body is immovable and Bullet holds it with mass 0.
float PhysicsWorld::Mass(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->mass : 0.0f;
}

float PhysicsWorld::TotalVolume(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->volume : 0.0f;
}

// From here on Refresh uses this inertia in place of one computed from the shapes, also after
// later changes of mass or shapes.
bool PhysicsWorld::SetInertia(int body, const Vec3& inertia) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->customInertia = true;
  b->inertia = ToBt(inertia);
  impl_->Refresh(b);
  return true;
}

Vec3 PhysicsWorld::Inertia(int body) const {
  Body* b = impl_->Find(body);
  if (!b) return {};
  const btVector3& inv = b->rigid->getInvInertiaDiagLocal();
  // Bullet stores the inverse, where 0 means the body cannot turn about that axis. An inverse of
  // 0.25 reads back as 4, and 0 is reported as 0.
  auto f = [](float x) { return x != 0 ? 1.0f / x : 0.0f; };
  return {f(inv.x()), f(inv.y()), f(inv.z())};
}

bool PhysicsWorld::SetCenterOfMass(int body, const Vec3& c) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // Shift the shapes the other way so that the body's origin becomes the centre of mass.
  btTransform shift;
  shift.setIdentity();
  shift.setOrigin(-ToBt(c));
  // With c = (0,1,0), a shape at (0,3,0) moves to (0,2,0). The false defers the compound's box to
  // the single recalculation after the loop. Shapes added later are placed from the new origin,
  // and a second call shifts everything again.
  for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
    b->compound->updateChildTransform(i, shift * b->compound->getChildTransform(i), false);
  b->compound->recalculateLocalAabb();
  impl_->Refresh(b);
  impl_->QueueRays(b, true);
  return true;
}

Vec3 PhysicsWorld::CenterOfMass(int body) const {
  Body* b = impl_->Find(body);
  return b ? FromBt(b->rigid->getCenterOfMassPosition()) : Vec3{};
}

bool PhysicsWorld::SetMovable(int body, bool movable) {
  Body* b = impl_->Find(body);
  if (!b || b->staticMesh) return false;
  // The mass is left untouched, so making the body movable again brings it back through Refresh.
  b->movable = movable;
  impl_->Refresh(b);
  return true;
}

bool PhysicsWorld::SetCollidable(int body, bool collidable) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (b->collidable == collidable) return true;
  b->collidable = collidable;
  impl_->QueueRays(b, false);
  btRigidBody* r = b->rigid.get();
  // A body out of collisions is held where it is: nothing could stop its fall, and an item put
  // away in a pocket would otherwise drop through the floor for ever and never come to rest.
  if (collidable)
    r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else
    r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Re-entering the world re-runs the pair filter, so pairs appear or vanish at once (and gives
  // a collidable body the world's gravity back).
  impl_->Reenter(b, [&] {
    if (!collidable) {
      // The flag above only keeps Bullet from handing out gravity when the body is added; the
      // acceleration it received earlier would remain, so it is cleared by hand.
      r->setGravity(btVector3(0, 0, 0));
      r->setLinearVelocity(btVector3(0, 0, 0));
      r->setAngularVelocity(btVector3(0, 0, 0));
    }
  });
  r->activate(true);
  return true;
}

bool PhysicsWorld::SetKinGroup(int body, int group) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (b->kin == group) return true;
  b->kin = group;
  // The change is empty because the re-entry itself is what is needed: the present pairs were
  // judged by the old group.
  impl_->Reenter(b, [] {});
  return true;
}

bool PhysicsWorld::SetContinuousCollision(int body, bool on) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (on) {
    // The sizes come from the compound as it is now; shapes added later need another call. A
    // bounding radius of 1 sweeps a sphere of 0.4 once the body moves more than 0.5 in a step. A
    // threshold of 0 turns this off.
    btVector3 c;
    btScalar r = 0;
    b->compound->getBoundingSphere(c, r);
    b->rigid->setCcdMotionThreshold(r * 0.5f);
    b->rigid->setCcdSweptSphereRadius(r * 0.4f);
  } else {
    b->rigid->setCcdMotionThreshold(0);
  }
  return true;
}

bool PhysicsWorld::SetDamping(int body, float linear, const Vec3& angular) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // Bullet has one angular damping factor for all axes, so the three are averaged: (0.3, 0, 0)
  // damps every axis by 0.1.
  b->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f),
                       std::clamp((angular.x + angular.y + angular.z) / 3, 0.0f, 1.0f));
  return true;
}

bool PhysicsWorld::SetAutoFreeze(int body, bool on, float linearThreshold, float angularThreshold,
                                 int steps) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->autoFreeze = on;
  b->linearThreshold = linearThreshold;
  b->angularThreshold = angularThreshold;
  b->freezeSteps = std::max(1, steps);
  b->stillSteps = 0;
  b->rigid->setSleepingThresholds(linearThreshold, angularThreshold);
  if (on) {
    // Turning freezing on only lifts the state that forbids sleep, so a body already asleep is not
    // woken.
    if (b->rigid->getActivationState() == DISABLE_DEACTIVATION)
      b->rigid->forceActivationState(ACTIVE_TAG);
  } else {
    b->rigid->forceActivationState(DISABLE_DEACTIVATION);
  }
  return true;
}

bool PhysicsWorld::IsFrozen(int body) const {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // Bodies that cannot move count as frozen whatever their activation state.
  if (b->mass <= 0 || !b->movable || b->staticMesh) return true;
  return !b->rigid->isActive();
}

bool PhysicsWorld::Freeze(int body) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because a body with automatic freezing off is in a state that ordinary changes do not
  // replace. Unfreeze picks the state to return to from autoFreeze.
  b->rigid->forceActivationState(ISLAND_SLEEPING);
  return true;
}

bool PhysicsWorld::Unfreeze(int body) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->forceActivationState(b->autoFreeze ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  b->rigid->activate(true);
  b->stillSteps = 0;
  return true;
}

bool PhysicsWorld::SetTag(int body, const std::string& tag) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->tag = tag;
  return true;
}

std::string PhysicsWorld::Tag(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->tag : std::string();
}

bool PhysicsWorld::SetBuoyancy(int body, bool on, float density, float linearViscosity,
                               float angularViscosity, const Vec3& normal, float dist) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  const float length = Length(normal);
  // A zero, infinite or NaN normal describes no plane, so it switches buoyancy off, and the call
  // still returns true.
  b->buoyant = on && length > 0 && std::isfinite(length);
  if (!b->buoyant) return true;
  b->fluidDensity = std::max(0.0f, density);
  b->linearViscosity = std::max(0.0f, linearViscosity);
  b->angularViscosity = std::max(0.0f, angularViscosity);
  // Normal and distance are divided by the same length, which keeps the plane in place: (0,2,0)
  // with -10 becomes (0,1,0) with -5, both the surface y = 5. ApplyBuoyancy relies on the unit
  // length.
  b->fluidNormal = ToBt(normal) / length;
  b->fluidDist = dist / length;
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetCoriolisForces(int body, bool on) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  const int flags = b->rigid->getFlags();
  b->rigid->setFlags(on ? flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                        : flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  return true;
}

bool PhysicsWorld::CoriolisForces(int body) const {
  Body* b = impl_->Find(body);
  return b && (b->rigid->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) != 0;
}

bool PhysicsWorld::SetMaterialGroup(int body, int group) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // -1 (or any unknown group) clears the material: the body is back in the default group.
  b->material = (group > 0 && group < MaterialGroupCount()) ? group : 0;
  impl_->Reenter(b, [] {});
  return true;
}

int PhysicsWorld::MaterialGroup(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->material : 0;
}

bool PhysicsWorld::AddForce(int body, const Vec3& f, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // This goes into Bullet's own sum, which is cleared when stepping ends, so it lasts for one
  // Simulate call.
  b->rigid->applyCentralForce(impl_->ToWorld(b, f, local));
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetForce(int body, const Vec3& f, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // Kept by the body and applied again at each Simulate until replaced. A local force is converted
  // to world axes now and does not turn with the body afterwards.
  b->force = impl_->ToWorld(b, f, local);
  b->rigid->activate(true);
  return true;
}

Vec3 PhysicsWorld::Force(int body, bool local) const {
  Body* b = impl_->Find(body);
  // The sum of the lasting force and what has been added since the last step.
  return b ? impl_->FromWorld(b, b->force + b->rigid->getTotalForce(), local) : Vec3{};
}

bool PhysicsWorld::AddTorque(int body, const Vec3& t, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->applyTorque(impl_->ToWorld(b, t, local));
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetTorque(int body, const Vec3& t, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->torque = impl_->ToWorld(b, t, local);
  b->rigid->activate(true);
  return true;
}

Vec3 PhysicsWorld::Torque(int body, bool local) const {
  Body* b = impl_->Find(body);
  return b ? impl_->FromWorld(b, b->torque + b->rigid->getTotalTorque(), local) : Vec3{};
}

bool PhysicsWorld::AddImpulse(int body, const Vec3& impulse, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->activate(true);
  b->rigid->applyCentralImpulse(impl_->ToWorld(b, impulse, local));
  b->stillSteps = 0;
  return true;
}

bool PhysicsWorld::AddImpulseAtPoint(int body, const Vec3& impulse, const Vec3& point, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // The flag covers both the point and the impulse. Bullet wants the lever arm from the centre of
  // mass in world axes, hence the subtraction below.
  btVector3 p = local ? b->rigid->getWorldTransform() * ToBt(point) : ToBt(point);
  b->rigid->activate(true);
  b->rigid->applyImpulse(impl_->ToWorld(b, impulse, local),
                         p - b->rigid->getCenterOfMassPosition());
  b->stillSteps = 0;
  return true;
}

bool PhysicsWorld::SetLinearVelocity(int body, const Vec3& v, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->activate(true);
  b->rigid->setLinearVelocity(impl_->ToWorld(b, v, local));
  b->stillSteps = 0;
  return true;
}

bool PhysicsWorld::SetAngularVelocity(int body, const Vec3& v, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->activate(true);
  b->rigid->setAngularVelocity(impl_->ToWorld(b, v, local));
  b->stillSteps = 0;
  return true;
}

Vec3 PhysicsWorld::LinearVelocity(int body, bool local) const {
  Body* b = impl_->Find(body);
  return b ? impl_->FromWorld(b, b->rigid->getLinearVelocity(), local) : Vec3{};
}

Vec3 PhysicsWorld::AngularVelocity(int body, bool local) const {
  Body* b = impl_->Find(body);
  return b ? impl_->FromWorld(b, b->rigid->getAngularVelocity(), local) : Vec3{};
}

// Pushes movable, collidable bodies away from the centre and returns how many it reached. A
// massLimit of 0 or less means no limit. The distance is taken to the centre of mass, so a large
// body whose edge alone lies within the radius is not pushed.
int PhysicsWorld::Explosion(const Vec3& center, float radius, float strength, float massLimit) {
  if (!(radius > 0)) return 0;
  int pushed = 0;
  for (auto& bp : impl_->bodies) {
    Body* b = bp.get();
    if (!b || b->mass <= 0 || !b->movable || b->staticMesh || !b->collidable) continue;
    if (massLimit > 0 && b->mass > massLimit) continue;
    Vec3 p = FromBt(b->rigid->getCenterOfMassPosition());
    Vec3 d = p - center;
    float dist = Length(d);
    if (dist >= radius) continue;
    // A body right at the centre has no direction to be pushed in, so it goes straight up.
    Vec3 dir = dist > 1e-6f ? d / dist : Vec3{0, 1, 0};
    // The push falls off linearly: strength 50 and radius 10 give 30 at distance 4. It is an
    // impulse, so lighter bodies gain more speed from it.
    float push = strength * (1.0f - dist / radius);
    b->rigid->activate(true);
    b->stillSteps = 0;
    b->rigid->applyCentralImpulse(ToBt(dir * push));
    ++pushed;
  }
  return pushed;
}

// The index in the list is the group's id. Names are not checked for repeats, and a lookup by name
// finds the earliest.
int PhysicsWorld::CreateMaterialGroup(const std::string& name) {
  impl_->materialNames.push_back(name);
  return static_cast<int>(impl_->materialNames.size()) - 1;
}

int PhysicsWorld::MaterialGroupByName(const std::string& name) const {
  for (std::size_t i = 0; i < impl_->materialNames.size(); ++i)
    if (impl_->materialNames[i] == name) return static_cast<int>(i);
  return -1;
}

int PhysicsWorld::MaterialGroupCount() const {
  return static_cast<int>(impl_->materialNames.size());
}

MaterialInteraction& PhysicsWorld::Interaction(int g1, int g2) {
  // The bodies of the two groups re-enter the world (their touching pairs and contacts are made
  // afresh through the filter) and wake up, so a changed interaction acts at once.
  for (auto& b : impl_->bodies)
    if (b && (b->material == g1 || b->material == g2)) {
      impl_->Reenter(b.get(), [] {});
      if (b->mass > 0 && b->movable) {
        b->rigid->activate(true);
        b->stillSteps = 0;
      }
    }
  // The smaller id comes first in the key, so (3,1) and (1,3) reach the same entry.
  return impl_->interactions[{std::min(g1, g2), std::max(g1, g2)}];
}

// Never destroyed: the binding's wrapper is often kept in a class-wide variable, and its release
// at exit reaches this table after every function-local static made later is gone.
ObjectTable<PhysicsObject>& PhysicsTable() {
  static auto* table = new ObjectTable<PhysicsObject>(ObjectKind::Physics);
  return *table;
}

}  // namespace platform::gfx
