#include "platform/gfx/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace platform::gfx {

namespace {

btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Our matrices multiply row vectors; Bullet's bases multiply column vectors: transposes.
btTransform ToBt(const Mat4& m) {
  Vec3 s, t;
  Quat r;
  if (!Decompose(m, s, r, t)) {
    r = Quat::Identity();
    t = m.Translation();
  }
  return btTransform(ToBt(Normalize(r)), ToBt(t));
}

Mat4 FromBt(const btTransform& t) {
  return Compose({1, 1, 1}, FromBt(t.getRotation()), FromBt(t.getOrigin()));
}

struct Body {
  PhysicsWorld::Impl* world = nullptr;
  int id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btDefaultMotionState> motion;
  float mass = 0;
  bool movable = true;
  bool collidable = true;
  bool staticMesh = false;
  int material = 0;
  std::string tag;
  // Putting to rest: after `freezeSteps` steps below both thresholds the body sleeps.
  bool autoFreeze = true;
  float linearThreshold = 0.1f, angularThreshold = 0.1f;
  int freezeSteps = 10;
  int stillSteps = 0;
  bool customInertia = false;
  btVector3 inertia{0, 0, 0};
  btVector3 force{0, 0, 0}, torque{0, 0, 0};  // persistent (SetForce / SetTorque)
  // Velocities before the current step: a new contact's impact speed is measured with them.
  btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0};
  float volume = 0;
};

struct Joint {
  std::unique_ptr<btTypedConstraint> constraint;
  JointKind kind = JointKind::kBall;
  bool alive = true;
  Vec3 upDirection;
};

}  // namespace

// Asks the material pair at every step, so a pair switched off stops colliding at once even
// when its bodies already overlap.
struct MaterialDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  std::function<bool(const btCollisionObject*, const btCollisionObject*)> allowed;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && (!allowed || allowed(a, b));
  }
};

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  btDefaultCollisionConfiguration config;
  MaterialDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<Body>> bodies;   // index = body number - 1
  std::vector<std::unique_ptr<Joint>> joints;  // index = joint number - 1
  std::vector<std::string> materialNames{"default"};
  std::map<std::pair<int, int>, MaterialInteraction> interactions;
  std::vector<PhysicsCollisionEvent> pending, polled;
  float lastStep = 1.0f / 60.0f;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    dispatcher.allowed = [this](const btCollisionObject* a, const btCollisionObject* b) {
      return Allowed(BodyOf(a), BodyOf(b));
    };
    world.getPairCache()->setOverlapFilterCallback(this);
    world.setInternalTickCallback(&Impl::Tick, this);
    world.setInternalTickCallback(&Impl::PreTick, this, true);
  }

  ~Impl() override {
    for (auto& j : joints)
      if (j && j->constraint) world.removeConstraint(j->constraint.get());
    for (auto& b : bodies)
      if (b && b->rigid) world.removeRigidBody(b->rigid.get());
  }

  Body* Find(int id) const {
    if (id < 1 || id > static_cast<int>(bodies.size())) return nullptr;
    return bodies[id - 1].get();
  }
  Joint* FindJoint(int id) const {
    if (id < 1 || id > static_cast<int>(joints.size())) return nullptr;
    Joint* j = joints[id - 1].get();
    return j && j->alive ? j : nullptr;
  }

  static Body* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
  }

  const MaterialInteraction* PairOf(int a, int b) const {
    auto it = interactions.find({std::min(a, b), std::max(a, b)});
    return it == interactions.end() ? nullptr : &it->second;
  }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    return Allowed(BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                   BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

  bool Allowed(const Body* a, const Body* b) const {
    if (!a || !b) return true;
    if (!a->collidable || !b->collidable) return false;
    const MaterialInteraction* m = PairOf(a->material, b->material);
    return !m || m->collide;
  }

  // Contacts take the friction and bounciness of their material pair when one is set.
  static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) {
    Body* a = BodyOf(w0->getCollisionObject());
    Body* b = BodyOf(w1->getCollisionObject());
    if (!a || !b || !a->world) return false;
    const MaterialInteraction* m = a->world->PairOf(a->material, b->material);
    if (!m) return false;
    if (m->frictionSet) cp.m_combinedFriction = m->kineticFriction;
    if (m->bouncinessSet) cp.m_combinedRestitution = m->bounciness;
    return true;
  }

  static void PreTick(btDynamicsWorld* w, btScalar) {
    for (auto& b : static_cast<Impl*>(w->getWorldUserInfo())->bodies)
      if (b) {
        b->linearBefore = b->rigid->getLinearVelocity();
        b->angularBefore = b->rigid->getAngularVelocity();
      }
  }

  static void Tick(btDynamicsWorld* w, btScalar step) {
    static_cast<Impl*>(w->getWorldUserInfo())->AfterStep(step);
  }

  void AfterStep(float step) {
    lastStep = step;
    for (auto& bp : bodies) {
      Body* b = bp.get();
      if (!b || !b->rigid || b->mass <= 0 || !b->movable) continue;
      btRigidBody* r = b->rigid.get();
      if (!r->isActive()) continue;
      if (!b->autoFreeze) continue;
      if (r->getLinearVelocity().length() < b->linearThreshold &&
          r->getAngularVelocity().length() < b->angularThreshold) {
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

  void GatherEvents(float step) {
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
        std::pair<int, int> key{std::min(a->id, b->id), std::max(a->id, b->id)};
        if (mi->onePerPair && !reported.insert(key).second) continue;
        btVector3 va =
            a->linearBefore +
            a->angularBefore.cross(p.getPositionWorldOnA() - a->rigid->getCenterOfMassPosition());
        btVector3 vb =
            b->linearBefore +
            b->angularBefore.cross(p.getPositionWorldOnB() - b->rigid->getCenterOfMassPosition());
        btVector3 rel = va - vb;
        float normalSpeed = rel.dot(p.m_normalWorldOnB);
        btVector3 tangent = rel - p.m_normalWorldOnB * normalSpeed;
        PhysicsCollisionEvent e;
        e.normal = FromBt(p.m_normalWorldOnB);
        e.position = FromBt(p.getPositionWorldOnB());
        e.normalSpeed = std::fabs(normalSpeed);
        e.tangentSpeed = tangent.length();
        e.force = step > 0 ? p.getAppliedImpulse() / step : 0;
        e.body1 = a->id;
        e.body2 = b->id;
        e.material1 = a->material;
        e.material2 = b->material;
        pending.push_back(e);
      }
    }
  }

  // Rebuilds the body's mass properties after its shapes or mass changed.
  void Refresh(Body* b) {
    btRigidBody* r = b->rigid.get();
    float mass = (b->movable && !b->staticMesh) ? b->mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (b->customInertia)
        inertia = b->inertia;
      else if (b->compound->getNumChildShapes() > 0)
        b->compound->calculateLocalInertia(mass, inertia);
      else
        inertia = btVector3(mass, mass, mass) * 0.4f;
    }
    world.removeRigidBody(r);
    r->setMassProps(mass, inertia);
    r->updateInertiaTensor();
    if (mass > 0) {
      r->setCollisionFlags(r->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
      r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
      r->setLinearVelocity(btVector3(0, 0, 0));
      r->setAngularVelocity(btVector3(0, 0, 0));
    }
    world.addRigidBody(r);
    r->activate(true);
    b->stillSteps = 0;
  }

  void AddChild(Body* b, std::unique_ptr<btCollisionShape> shape, const Mat4& local, float volume) {
    b->compound->addChildShape(ToBt(local), shape.get());
    // A static mesh body that gets more shapes goes back to its compound, which holds them all.
    if (b->rigid->getCollisionShape() != b->compound.get()) {
      world.removeRigidBody(b->rigid.get());
      b->rigid->setCollisionShape(b->compound.get());
      world.addRigidBody(b->rigid.get());
    }
    b->shapes.push_back(std::move(shape));
    b->volume += volume;
    Refresh(b);
  }

  int NewBody(float mass) {
    auto b = std::make_unique<Body>();
    b->world = this;
    b->id = static_cast<int>(bodies.size()) + 1;
    b->mass = mass;
    b->compound = std::make_unique<btCompoundShape>();
    b->motion = std::make_unique<btDefaultMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(0, b->motion.get(), b->compound.get());
    b->rigid = std::make_unique<btRigidBody>(info);
    b->rigid->setUserPointer(b.get());
    b->rigid->setCollisionFlags(b->rigid->getCollisionFlags() |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    b->rigid->setSleepingThresholds(b->linearThreshold, b->angularThreshold);
    Body* raw = b.get();
    bodies.push_back(std::move(b));
    Refresh(raw);
    return raw->id;
  }

  btVector3 ToWorld(Body* b, const Vec3& v, bool local) const {
    btVector3 w = ToBt(v);
    return local ? b->rigid->getWorldTransform().getBasis() * w : w;
  }
  Vec3 FromWorld(Body* b, const btVector3& w, bool local) const {
    return FromBt(local ? b->rigid->getWorldTransform().getBasis().transpose() * w : w);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  gContactAddedCallback = &Impl::ContactAdded;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world.setGravity(ToBt(g));
}
Vec3 PhysicsWorld::Gravity() const {
  return FromBt(impl_->world.getGravity());
}
void PhysicsWorld::SetWorldSize(const Vec3&, const Vec3&) {
  // The broadphase grows as needed; the size is only a hint.
}

void PhysicsWorld::Simulate(float seconds, float step) {
  if (!(seconds > 0)) return;
  if (!(step > 0)) step = 1.0f / 60.0f;
  // Persistent forces are cleared by every step; apply them again before each.
  for (auto& b : impl_->bodies)
    if (b && b->rigid && b->mass > 0) {
      if (!b->force.isZero()) b->rigid->applyCentralForce(b->force);
      if (!b->torque.isZero()) b->rigid->applyTorque(b->torque);
    }
  int maxSteps = std::min(64, static_cast<int>(std::ceil(seconds / step)) + 1);
  impl_->world.stepSimulation(seconds, maxSteps, step);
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

int PhysicsWorld::CreateStaticMeshBody(const MeshGeometry& geometry, const Mat4& world) {
  int id = impl_->NewBody(0);
  Body* b = impl_->Find(id);
  b->staticMesh = true;
  b->movable = false;
  MeshGeometry copy = geometry;
  copy.Transform(world);
  AddTriangleMesh(id, copy, Mat4::Identity());
  // A level's geometry is the body: rays then meet its triangle tree directly instead of going
  // through a compound of one child, which every line-of-sight query would pay for.
  if (b->compound->getNumChildShapes() == 1) {
    impl_->world.removeRigidBody(b->rigid.get());
    b->rigid->setCollisionShape(b->shapes.back().get());
    impl_->world.addRigidBody(b->rigid.get());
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
      impl_->world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->alive = false;
    }
  impl_->world.removeRigidBody(b->rigid.get());
  impl_->bodies[body - 1].reset();
  return true;
}

bool PhysicsWorld::AddBox(int body, const Vec3& min, const Vec3& max, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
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
  impl_->AddChild(b, std::move(hull), local, d.x * d.y * d.z);
  return true;
}

bool PhysicsWorld::AddTriangleMesh(int body, const MeshGeometry& geometry, const Mat4& local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (geometry.triangles.empty()) return true;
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
  b->meshes.push_back(std::move(mesh));
  impl_->AddChild(b, std::move(shape), local, 0);
  return true;
}

bool PhysicsWorld::SetPosition(int body, const Vec3& p) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btTransform t = b->rigid->getWorldTransform();
  t.setOrigin(ToBt(p));
  b->rigid->setWorldTransform(t);
  b->motion->setWorldTransform(t);
  impl_->world.updateSingleAabb(b->rigid.get());
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetRotation(int body, const Quat& q) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btTransform t = b->rigid->getWorldTransform();
  t.setRotation(ToBt(Normalize(q)));
  b->rigid->setWorldTransform(t);
  b->motion->setWorldTransform(t);
  impl_->world.updateSingleAabb(b->rigid.get());
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetMatrix(int body, const Mat4& m) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  btTransform t = ToBt(m);
  b->rigid->setWorldTransform(t);
  b->motion->setWorldTransform(t);
  impl_->world.updateSingleAabb(b->rigid.get());
  b->rigid->activate(true);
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

float PhysicsWorld::Mass(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->mass : 0.0f;
}

float PhysicsWorld::TotalVolume(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->volume : 0.0f;
}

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
  for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
    b->compound->updateChildTransform(i, shift * b->compound->getChildTransform(i), false);
  b->compound->recalculateLocalAabb();
  impl_->Refresh(b);
  return true;
}

Vec3 PhysicsWorld::CenterOfMass(int body) const {
  Body* b = impl_->Find(body);
  return b ? FromBt(b->rigid->getCenterOfMassPosition()) : Vec3{};
}

bool PhysicsWorld::SetMovable(int body, bool movable) {
  Body* b = impl_->Find(body);
  if (!b || b->staticMesh) return false;
  b->movable = movable;
  impl_->Refresh(b);
  return true;
}

bool PhysicsWorld::SetCollidable(int body, bool collidable) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (b->collidable == collidable) return true;
  b->collidable = collidable;
  // Re-entering the world re-runs the pair filter, so pairs appear or vanish at once.
  impl_->world.removeRigidBody(b->rigid.get());
  impl_->world.addRigidBody(b->rigid.get());
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetContinuousCollision(int body, bool on) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  if (on) {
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
  if (b->mass <= 0 || !b->movable || b->staticMesh) return true;
  return !b->rigid->isActive();
}

bool PhysicsWorld::Freeze(int body) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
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

bool PhysicsWorld::SetMaterialGroup(int body, int group) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  // -1 (or any unknown group) clears the material: the body is back in the default group.
  b->material = (group > 0 && group < MaterialGroupCount()) ? group : 0;
  impl_->world.removeRigidBody(b->rigid.get());
  impl_->world.addRigidBody(b->rigid.get());
  return true;
}

int PhysicsWorld::MaterialGroup(int body) const {
  Body* b = impl_->Find(body);
  return b ? b->material : 0;
}

bool PhysicsWorld::AddForce(int body, const Vec3& f, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->rigid->applyCentralForce(impl_->ToWorld(b, f, local));
  b->rigid->activate(true);
  return true;
}

bool PhysicsWorld::SetForce(int body, const Vec3& f, bool local) {
  Body* b = impl_->Find(body);
  if (!b) return false;
  b->force = impl_->ToWorld(b, f, local);
  b->rigid->activate(true);
  return true;
}

Vec3 PhysicsWorld::Force(int body, bool local) const {
  Body* b = impl_->Find(body);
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
    Vec3 dir = dist > 1e-6f ? d / dist : Vec3{0, 1, 0};
    float push = strength * (1.0f - dist / radius);
    b->rigid->activate(true);
    b->stillSteps = 0;
    b->rigid->applyCentralImpulse(ToBt(dir * push));
    ++pushed;
  }
  return pushed;
}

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
      impl_->world.removeRigidBody(b->rigid.get());
      impl_->world.addRigidBody(b->rigid.get());
      if (b->mass > 0 && b->movable) {
        b->rigid->activate(true);
        b->stillSteps = 0;
      }
    }
  return impl_->interactions[{std::min(g1, g2), std::max(g1, g2)}];
}

int PhysicsWorld::PollEvents() {
  impl_->polled.swap(impl_->pending);
  impl_->pending.clear();
  return static_cast<int>(impl_->polled.size());
}

const PhysicsCollisionEvent* PhysicsWorld::Event(int index) const {
  if (index < 0 || index >= static_cast<int>(impl_->polled.size())) return nullptr;
  return &impl_->polled[index];
}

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

int PhysicsWorld::CreateJoint(JointKind kind, int body1, int body2, const Vec3& pivot,
                              const Vec3& axis) {
  Body* a = impl_->Find(body1);
  if (!a) return 0;
  Body* b = impl_->Find(body2);
  btVector3 p = ToBt(pivot);
  btVector3 ax = ToBt(Normalize(axis).x == 0 && Normalize(axis).y == 0 && Normalize(axis).z == 0
                          ? Vec3{0, 1, 0}
                          : Normalize(axis));
  btRigidBody& ra = *a->rigid;
  btVector3 pa = ra.getWorldTransform().inverse() * p;
  std::unique_ptr<btTypedConstraint> c;
  auto frameAt = [&](const btRigidBody& r) {
    btTransform f;
    f.setIdentity();
    f.setOrigin(r.getWorldTransform().inverse() * p);
    btVector3 localAxis = r.getWorldTransform().getBasis().transpose() * ax;
    btVector3 xAxis(1, 0, 0);
    btQuaternion q = shortestArcQuatNormalize2(xAxis, localAxis);
    f.setRotation(q);
    return f;
  };
  switch (kind) {
    case JointKind::kBall:
      c = b ? std::make_unique<btPoint2PointConstraint>(ra, *b->rigid, pa,
                                                        b->rigid->getWorldTransform().inverse() * p)
            : std::make_unique<btPoint2PointConstraint>(ra, pa);
      break;
    case JointKind::kHinge: {
      btVector3 axA = ra.getWorldTransform().getBasis().transpose() * ax;
      if (b) {
        btVector3 axB = b->rigid->getWorldTransform().getBasis().transpose() * ax;
        c = std::make_unique<btHingeConstraint>(
            ra, *b->rigid, pa, b->rigid->getWorldTransform().inverse() * p, axA, axB);
      } else {
        c = std::make_unique<btHingeConstraint>(ra, pa, axA);
      }
      break;
    }
    case JointKind::kSlider:
      c = b ? std::make_unique<btSliderConstraint>(ra, *b->rigid, frameAt(ra), frameAt(*b->rigid),
                                                   true)
            : std::make_unique<btSliderConstraint>(ra, frameAt(ra), true);
      break;
    case JointKind::kUniversal:
    case JointKind::kUp:
      c = b ? std::make_unique<btGeneric6DofConstraint>(ra, *b->rigid, frameAt(ra),
                                                        frameAt(*b->rigid), true)
            : std::make_unique<btGeneric6DofConstraint>(ra, frameAt(ra), true);
      break;
  }
  impl_->world.addConstraint(c.get(), false);
  auto j = std::make_unique<Joint>();
  j->constraint = std::move(c);
  j->kind = kind;
  j->upDirection = axis;
  impl_->joints.push_back(std::move(j));
  return static_cast<int>(impl_->joints.size());
}

bool PhysicsWorld::DestroyJoint(int joint) {
  Joint* j = impl_->FindJoint(joint);
  if (!j) return false;
  impl_->world.removeConstraint(j->constraint.get());
  j->constraint.reset();
  j->alive = false;
  return true;
}

bool PhysicsWorld::SetJointBreakage(int joint, float force) {
  Joint* j = impl_->FindJoint(joint);
  if (!j) return false;
  j->constraint->setBreakingImpulseThreshold(force > 0 ? force * impl_->lastStep : SIMD_INFINITY);
  return true;
}

bool PhysicsWorld::IsJointBroken(int joint) const {
  Joint* j = impl_->FindJoint(joint);
  return j && !j->constraint->isEnabled();
}

float PhysicsWorld::HingeAngle(int joint) const {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kHinge) return 0;
  return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle();
}

float PhysicsWorld::SliderPosition(int joint) const {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kSlider) return 0;
  return static_cast<btSliderConstraint*>(j->constraint.get())->getLinearPos();
}

bool PhysicsWorld::SetHingeLimits(int joint, float low, float high) {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kHinge) return false;
  static_cast<btHingeConstraint*>(j->constraint.get())->setLimit(low, high);
  return true;
}

bool PhysicsWorld::SetSliderLimits(int joint, float low, float high) {
  Joint* j = impl_->FindJoint(joint);
  if (!j || j->kind != JointKind::kSlider) return false;
  auto* s = static_cast<btSliderConstraint*>(j->constraint.get());
  s->setLowerLinLimit(low);
  s->setUpperLinLimit(high);
  return true;
}

bool PhysicsWorld::SetJointCollision(int joint, bool collide) {
  Joint* j = impl_->FindJoint(joint);
  if (!j) return false;
  impl_->world.removeConstraint(j->constraint.get());
  impl_->world.addConstraint(j->constraint.get(), !collide);
  return true;
}

ObjectTable<PhysicsObject>& PhysicsTable() {
  static ObjectTable<PhysicsObject> table(ObjectKind::Physics);
  return table;
}

}  // namespace platform::gfx
