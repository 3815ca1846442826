#pragma once
// The Bullet side of PhysicsWorld, shared by its parts: the world, its bodies and their motion
// (PhysicsWorld.cpp), shapes (PhysicsShapes.cpp), rays (PhysicsRays.cpp), joints
// (PhysicsJoints.cpp) and contacts with their events (PhysicsEvents.cpp).

#include <btBulletDynamicsCommon.h>
#include <embree3/rtcore.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/geometry/RayDevice.h"
#include "platform/gfx/physics/PhysicsRayShapes.h"
#include "platform/gfx/physics/PhysicsWorld.h"

namespace platform::gfx {
namespace physics {

inline btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Our matrices multiply row vectors; Bullet's bases multiply column vectors: transposes.
inline btTransform ToBt(const Mat4& m) {
  Vec3 s, t;
  Quat r;
  if (!Decompose(m, s, r, t)) {
    r = Quat::Identity();
    t = m.Translation();
  }
  return btTransform(ToBt(Normalize(r)), ToBt(t));
}

inline Mat4 FromBt(const btTransform& t) {
  return Compose({1, 1, 1}, FromBt(t.getRotation()), FromBt(t.getOrigin()));
}

// A body of few triangles in the still scene, as the scene's filter sees it: once the body moves,
// is switched or goes, its triangles there are passed over (no longer `live`) until the scene is
// next built, rather than the scene built again at once.
struct StillPart {
  bool live = true;
};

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
  int kin = 0;  // SetKinGroup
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
  // The fluid the body floats in (SetBuoyancy): below the plane normal . p + dist = 0.
  bool buoyant = false;
  float fluidDensity = 0, linearViscosity = 0, angularViscosity = 0;
  btVector3 fluidNormal{0, 1, 0};
  float fluidDist = 0;
  // Wholly outside the world's bounds: out of the simulation until placed inside again.
  bool outside = false;
  // In Bullet's world. A new body enters it at the next step (Impl::EnterNewBodies), once it has
  // its shapes, mass, material and place: each change before that would otherwise take it out of
  // the world and put it back, making and dropping its pairs every time.
  bool inWorld = false;

  // Rays (PhysicsRays.cpp) meet the body in the world's ray scene, not through Bullet, whose ray
  // test against convex shapes is approximate. A body that moves (mass, movable) has its analytic
  // shapes as one user geometry and its triangles (meshes, flat hulls) in a scene of their own
  // placed by an instance, so that a step only moves them. A body that stays where it is put has
  // its triangles, boxes and hulls as triangles: in world space as one geometry of the still scene
  // while it stays as the level loaded it (they then cost a ray what a bare triangle scene does,
  // with no placing to undo and no callback per box), in a scene of their own placed by an
  // instance once it has left the still scene or was made after it. Only its curved shapes stay
  // user geometry.
  struct RayPart {
    RayShape shape;
    btTransform local;    // shape space -> body space
    btTransform world;    // shape space -> world, at the last placing
    btTransform inverse;  // world -> shape space
  };
  std::vector<RayPart> rayParts;
  RTCScene rayTriangles = nullptr;
  RTCGeometry rayShapes = nullptr, rayInstance = nullptr;
  unsigned rayShapesId = RTC_INVALID_GEOMETRY_ID, rayInstanceId = RTC_INVALID_GEOMETRY_ID;
  btTransform rayPlace = btTransform::getIdentity();  // where the ray scene has the body
  bool rayEnabled = true;
  bool rayRebuild = true;  // shapes changed since the ray scene last saw them
  bool rayQueued = false;
  // The triangles in world space (see above): their body-space corners, placed again on a move.
  // Its meshes' corners are not kept here but read again from Bullet's copy of the mesh at each
  // placing: a level of a million triangles would otherwise hold them twice more (here and in
  // the scene), and its loading pay for writing the copy.
  std::vector<Vec3> rayLocal;
  struct RayMesh {
    const btStridingMeshInterface* mesh;
    btTransform local;  // mesh space -> body space
    std::size_t at;     // its corners come before rayLocal[at]
  };
  std::vector<RayMesh> rayMeshes;
  std::size_t rayCorners = 0;  // all of the world-space form's corners
  RTCGeometry rayFlat = nullptr;
  unsigned rayFlatId = RTC_INVALID_GEOMETRY_ID;
  bool rayFlatForm = false;  // the form the ray scene holds the body in
  // Whether the world-space form lies in the still scene (see the world's rayStill); a body of few
  // triangles there has its part.
  bool rayInStill = false;
  std::unique_ptr<StillPart> rayStillPart;
  bool rayPlaced = false;  // placed once since the last build
  // A body of many triangles switched off where it stands in the still scene: passed over there.
  bool rayStillOff = false;
  // Left the still scene (moved, or switched where it could not be passed over): it keeps the
  // instance from then on, which a move or a switch does not rebuild.
  bool rayLeftStill = false;
  // A still body of many triangles in the still scene has its triangles also in a scene of their
  // own, in its own space, built with the still scene and instanced in the ray scene where it
  // stands, masked out of every ray: its first change then only places that instance and lets
  // rays meet it, as later ones do, instead of building the scene then.
  RTCScene rayOwn = nullptr;
  RTCGeometry rayOwnInstance = nullptr;
  unsigned rayOwnInstanceId = RTC_INVALID_GEOMETRY_ID;
  // A body beyond the load's budget for such scenes (the ground, most often) shares the still
  // scene instead: its masked-out instance (`rayOwnShared`, no rayOwn) places the still scene
  // itself, and a ray through it meets only the body's own geometry there. At its first change
  // that geometry stays where it is, passed over by the still scene's rays (`raySharedId`), and
  // the instance takes the body's place relative to where the still scene has it
  // (`raySharedAt`): no scene is built, at the load or at the change.
  bool rayOwnShared = false;
  unsigned raySharedId = RTC_INVALID_GEOMETRY_ID;
  std::size_t raySharedCorners = 0;
  btTransform raySharedAt = btTransform::getIdentity();
  // The instance's placing for the body placed at `place`.
  btTransform RayInstancePlace(const btTransform& place) const {
    return raySharedId == RTC_INVALID_GEOMETRY_ID ? place : place * raySharedAt.inverse();
  }
  // Whether the body has its boxes and hulls as triangles (the still form).
  bool RayStill() const { return staticMesh || mass <= 0 || !movable; }
};

// Frees destroyed bodies on a thread of its own. Bullet takes milliseconds to free a level's mesh
// of a million triangles and its tree; the body has left Bullet's world and the ray scenes by then,
// and nothing reads its shapes again, so the caller need not wait for it. Everything handed over is
// freed before the reclaimer is.
class Reclaimer {
 public:
  Reclaimer() = default;
  Reclaimer(const Reclaimer&) = delete;
  Reclaimer& operator=(const Reclaimer&) = delete;
  ~Reclaimer();
  // The body must be out of Bullet's world and the ray scenes, referenced by nothing else.
  void Free(std::unique_ptr<Body> body);

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::unique_ptr<Body>> queue_;
  bool stop_ = false;
  std::thread thread_;  // started by the first body handed over
};

struct Joint {
  std::unique_ptr<btTypedConstraint> constraint;
  JointKind kind = JointKind::kBall;
  bool alive = true;
  Vec3 upDirection;
};

// Asks the material pair at every step, so a pair switched off stops colliding at once even
// when its bodies already overlap.
struct MaterialDispatcher : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  std::function<bool(const btCollisionObject*, const btCollisionObject*)> allowed;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && (!allowed || allowed(a, b));
  }
};

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, and are
// written through in full when a world is made, at start-up, before any menu. A level's contacts
// are a few dozen; Bullet takes what outgrows a pool from the heap, with the same results.
inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

// Bullet's hashed pair cache finds a proxy's pairs by walking every pair it holds, and a body walks
// them twice each time it leaves the world: on removal and every time its mass, shapes, material or
// collidability change (it then leaves and enters again). A level's n items each did that a few
// times while being made, so its load grew with n times the pairs, the square of the items on the
// ground. This cache keeps each proxy's partners beside the pairs, so that a proxy's pairs cost
// what they number. The lists are kept lazily: a removed pair leaves its entries behind, checked
// against the pairs when read and swept once they outnumber the live ones. Proxies are named by
// their unique number, never reused, so an entry of a destroyed proxy is known to be stale.
class PartneredPairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  // Called by the broadphase as the proxy is destroyed.
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override;

 private:
  struct Partners {
    btBroadphaseProxy* proxy = nullptr;
    std::vector<int> uids;  // partners, some maybe stale or twice
    int live = 0;           // pairs the proxy is in
  };
  void Link(btBroadphaseProxy* proxy, btBroadphaseProxy* partner);
  void Unlink(btBroadphaseProxy* proxy);
  // The partner's proxy when the two are still a pair.
  btBroadphaseProxy* LivePartner(btBroadphaseProxy* proxy, int uid);
  std::unordered_map<int, Partners> partners_;
};

}  // namespace physics

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  using Body = physics::Body;
  using Joint = physics::Joint;

  btDefaultCollisionConfiguration config{physics::SmallPools()};
  physics::MaterialDispatcher dispatcher{&config};
  physics::PartneredPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<Body>> bodies;  // index = body number - 1
  // Frees destroyed bodies of many triangles; declared after Bullet's world so that it has freed
  // them all before the world goes.
  physics::Reclaimer reclaimer;
  std::vector<std::unique_ptr<Joint>> joints;  // index = joint number - 1
  std::vector<std::string> materialNames{"default"};
  std::map<std::pair<int, int>, MaterialInteraction> interactions;
  std::vector<PhysicsCollisionEvent> pending, polled;
  float lastStep = 1.0f / 60.0f;
  // The world's bounds (SetWorldSize), when set.
  bool bounded = false;
  btVector3 worldMin{0, 0, 0}, worldMax{0, 0, 0};
  // Takes the moving bodies that left the bounds out of the simulation, and brings back those
  // placed inside again.
  void KeepInBounds();
  // The fluid's push and drag on the buoyant bodies, for the coming step.
  void ApplyBuoyancy();

  // The ray scene (PhysicsRays.cpp): brought up to date by the first ray after a change.
  RTCScene rayScene = nullptr;
  std::vector<Body*> rayGeometryBody;  // by geometry identity in the ray scene
  std::vector<int> rayQueue;           // bodies changed or moved since the last ray
  // A scene answers rays only once committed, an empty one too: a world without bodies is
  // committed by its first ray, which then meets nothing.
  bool rayCommit = true;
  // The still scene: the world-space triangles of the still bodies as the level loaded them (its
  // meshes and props), built once; a ray meets it, then the ray scene when that holds anything. A
  // commit of a scene goes over each of its geometries' triangles again, so a crate moved or a
  // door switched beside a million triangles of ground in the same scene would cost a full build.
  // Here a prop that moves, is switched or goes leaves its triangles in the still scene, passed
  // over by its filter, and takes its place in the ray scene as an instance of a scene of its own
  // (each commit of the ray scene goes over all its geometries again, and an instance costs it
  // about a third of what a geometry of triangles does, so that hundreds of moved props keep a
  // change cheap); a body of many triangles that does is passed over too while the passed-over
  // triangles are a quarter of the scene at most (beyond that it builds the still scene again),
  // and takes an instance of the scene of its own built beside the still scene (`rayOwn`). Bodies
  // made once the still scene holds the level (`rayStillSealed`) go to the ray scene as an
  // instance of their own; once none of the level is left in it (the level taken down body by
  // body, as the game does between missions), the next level's bodies go to it again. Two scenes
  // side by side rather than the still one instanced in the other: no placing to undo on every ray,
  // and a level that nothing has changed costs a ray one scene, as a bare one does.
  RTCScene rayStill = nullptr;
  std::vector<Body*> rayStillBody;  // by geometry identity in the still scene
  bool rayStillCommit = true;
  bool rayStillSealed = false;
  int rayStillGeometries = 0;  // attached to the still scene, passed over ones too
  int rayStillLive = 0;        // attached to the still scene and not passed over
  int rayGeometries = 0;       // attached to the ray scene
  int rayDormant = 0;          // of them, instances of scenes of their own masked out (rayOwn)
  // Masked-out instances of bodies gone or changed, detached when the ray scene is next built:
  // no ray meets them meanwhile.
  std::vector<std::pair<unsigned, RTCGeometry>> rayDormantRetired;
  // Whether a ray has anything to meet in the ray scene.
  bool RaySceneLive() const { return rayGeometries > rayDormant; }
  // Passed-over parts, detached when the still scene is next built.
  std::vector<std::pair<unsigned, std::unique_ptr<physics::StillPart>>> rayStillRetired;
  // Passed-over bodies of many triangles, by geometry identity (the rays' filter reads it while
  // any is), and the corners of the scene and of its passed-over parts.
  std::vector<char> rayStillPassedOver;
  int rayStillPassedOverCount = 0;
  std::size_t rayStillCorners = 0;
  std::size_t rayStillRetiredCorners = 0;  // of parts passed over until the next build
  // Of bodies gone that shared the still scene, passed over until the next build: they stay in
  // its size, not in the quarter passed over (beyond which a body that changes builds it again),
  // since the rays have paid for passing them over since they changed.
  std::size_t rayStillSharedGoneCorners = 0;
  std::size_t rayStillOffCorners = 0;  // of bodies switched off where they stand
  // Instances of the still scene (see the bodies' rayOwnShared), and of them those rays meet.
  int raySharing = 0;
  int raySharedTaken = 0;
  std::size_t StillPassedOverCorners() const { return rayStillRetiredCorners + rayStillOffCorners; }
  // What the still scene may pass over rather than be built again, and the load's budget of
  // bodies' own scenes: a quarter of its corners.
  std::size_t StillQuarter() const { return rayStillCorners / 4; }
  bool CanPassOver(std::size_t corners) const {
    return StillPassedOverCorners() + corners <= StillQuarter();
  }
  // Marks the still scene's geometry `id` passed over by the rays' filter, or not.
  void PassOver(unsigned id, bool over);
  // Notes that the body moved, changed its shapes (`rebuild`) or was switched on or off.
  void QueueRays(Body* b, bool rebuild);
  void SyncRays();
  // Most rays find nothing changed: no call for them.
  void SyncRaysIfChanged() {
    if (rayCommit || rayStillCommit || !rayQueue.empty()) SyncRays();
  }
  void StartRays();
  void EndRays();
  void BuildRays(Body* b);
  // Builds the scenes of their own of the still scene's bodies of many triangles (see rayOwn).
  void BuildOwnScenes();
  void DropOwnScene(Body* b);
  // Takes the body's triangles out of the still scene (passed over, or detached and the scene
  // built again).
  void LeaveStill(Body* b);
  // The body leaves the still scene for the instance of its scene of its own.
  void TakeOwnScene(Body* b);
  // Its triangles stay in the still scene, passed over there, met through its instance of it.
  void ShareStill(Body* b);
  void DropShared(Body* b);
  void PlaceRays(Body* b);
  // Switches the body's curved shapes (in the ray scene) on or off.
  void SwitchShapes(Body* b, bool on);
  void DropRays(Body* b);

  Impl();
  ~Impl() override;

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
    if (a->kin != 0 && a->kin == b->kin) return false;
    const MaterialInteraction* m = PairOf(a->material, b->material);
    return !m || m->collide;
  }

  // Contacts take the friction and bounciness of their material pair when one is set
  // (PhysicsEvents.cpp).
  static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int);
  // The step hooks: velocities before each internal step; resting bodies and events after it.
  static void PreTick(btDynamicsWorld* w, btScalar);
  static void Tick(btDynamicsWorld* w, btScalar step);
  void AfterStep(float step);
  // New touches of the material pairs that ask for events (PhysicsEvents.cpp).
  void GatherEvents(float step);

  // Bodies made since the last step, by number: they enter Bullet's world before the next one.
  std::vector<int> newBodies;
  void EnterNewBodies();
  // Takes the body out of Bullet's world and, when it was in it, puts it back after `change`: its
  // pairs are then made afresh through the filter. A body not yet in the world only changes.
  template <typename Change>
  void Reenter(Body* b, Change&& change) {
    const bool in = b->inWorld;
    if (in) world.removeRigidBody(b->rigid.get());
    change();
    if (in) world.addRigidBody(b->rigid.get());
  }
  void UpdateAabb(Body* b) {
    if (b->inWorld) world.updateSingleAabb(b->rigid.get());
  }

  // Rebuilds the body's mass properties after its shapes or mass changed.
  void Refresh(Body* b);
  // Adds a shape to the body's compound (PhysicsShapes.cpp).
  void AddChild(Body* b, std::unique_ptr<btCollisionShape> shape, const Mat4& local, float volume);
  int NewBody(float mass);

  btVector3 ToWorld(Body* b, const Vec3& v, bool local) const {
    btVector3 w = physics::ToBt(v);
    return local ? b->rigid->getWorldTransform().getBasis() * w : w;
  }
  Vec3 FromWorld(Body* b, const btVector3& w, bool local) const {
    return physics::FromBt(local ? b->rigid->getWorldTransform().getBasis().transpose() * w : w);
  }
};

}  // namespace platform::gfx
