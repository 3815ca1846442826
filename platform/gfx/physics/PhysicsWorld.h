#pragma once
// The rigid-body world of the 3D stand-in, on Bullet (float build). Bodies, joints and material
// groups are plain numbers:
// - bodies are numbered from 1 in creation order and a number is never reused; the number is what
//   a ray reports as the body it hit;
// - material groups are numbered from 1 in creation order; group 0 is the default group;
// - a body is a compound of shapes placed in its own space; mass 0 makes it static.
// Angles here are radians; vectors are this system's left-handed ones (Bullet does not care).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct PhysicsRayHit {
  bool hit = false;
  int body = 0;
  float distance = 0;  // from the ray's start to the impact
  Vec3 impact;
  Vec3 normal;
};

struct PhysicsCollisionEvent {
  Vec3 normal;
  Vec3 position;
  float normalSpeed = 0;
  float tangentSpeed = 0;
  float force = 0;
  int body1 = 0, body2 = 0;
  int material1 = 0, material2 = 0;
};

struct MaterialInteraction {
  float softness = 0.1f;
  float staticFriction = 0.9f;
  float kineticFriction = 0.5f;
  float bounciness = 0.0f;
  bool collide = true;
  bool events = false;
  bool onePerPair = false;
  bool continuous = false;
  bool frictionSet = false, bouncinessSet = false;
};

enum class JointKind { kBall, kHinge, kSlider, kUp, kUniversal };

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- World --------------------------------------------------------------------------------
  void SetGravity(const Vec3& g);
  Vec3 Gravity() const;
  // Bounds the world: a moving body wholly outside the box leaves the simulation (it stops where
  // it is and no longer moves until it is placed inside again). Unset, the world has no bounds.
  void SetWorldSize(const Vec3& min, const Vec3& max);
  // Advances by `seconds` in fixed internal steps of `step` seconds (at most 64 of them).
  void Simulate(float seconds, float step = 1.0f / 60.0f);
  int BodyCount() const;        // living bodies
  int ActiveBodyCount() const;  // living bodies that move and are not at rest
  std::size_t MemoryUsed() const;

  // --- Bodies -------------------------------------------------------------------------------
  int CreateBody(float mass);
  // Immovable triangle-mesh body from geometry given in world space (transform applied).
  int CreateStaticMeshBody(const MeshGeometry& geometry, const Mat4& world);
  bool IsBody(int body) const;
  bool DestroyBody(int body);

  // Shapes, placed by a local transform (scale ignored). Each returns false for an unknown body.
  bool AddBox(int body, const Vec3& min, const Vec3& max, const Mat4& local = Mat4::Identity());
  bool AddSphere(int body, float radius, const Mat4& local);
  bool AddEllipsoid(int body, const Vec3& radii, const Mat4& local);
  bool AddCylinder(int body, float radius, float height, const Mat4& local);
  bool AddCone(int body, float radius, float height, const Mat4& local);
  bool AddCapsule(int body, float radius, float height, const Mat4& local);
  // Convex hull of the points (the geometry's vertices, `scale` applied first).
  bool AddConvexHull(int body, const std::vector<Vec3>& points, const Mat4& local);
  // Exact triangles (only for static bodies; a moving body gets the convex hull instead).
  bool AddTriangleMesh(int body, const MeshGeometry& geometry, const Mat4& local);

  // State.
  bool SetPosition(int body, const Vec3& p);
  bool SetRotation(int body, const Quat& q);
  bool SetMatrix(int body, const Mat4& m);
  Vec3 Position(int body) const;
  Quat Rotation(int body) const;
  Mat4 Matrix(int body) const;
  bool SetMass(int body, float mass);
  float Mass(int body) const;
  float TotalVolume(int body) const;
  bool SetInertia(int body, const Vec3& inertia);
  Vec3 Inertia(int body) const;
  bool SetCenterOfMass(int body, const Vec3& c);
  Vec3 CenterOfMass(int body) const;
  bool SetMovable(int body, bool movable);
  bool SetCollidable(int body, bool collidable);
  // Bodies of the same non-zero group never collide with one another (0, the default: no group).
  // Things that lie in heaps, such as items dropped on one spot, would otherwise make a pair of
  // every two of them: a heap of n costs n squared in time and memory.
  bool SetKinGroup(int body, int group);
  bool SetContinuousCollision(int body, bool on);
  bool SetDamping(int body, float linear, const Vec3& angular);
  bool SetAutoFreeze(int body, bool on, float linearThreshold, float angularThreshold, int steps);
  bool IsFrozen(int body) const;
  bool Freeze(int body);
  bool Unfreeze(int body);
  bool SetTag(int body, const std::string& tag);
  std::string Tag(int body) const;
  // Floats the body in a fluid below the plane (points p with normal . p + dist < 0 are in it):
  // the part of its box below the surface is pushed up against gravity by the fluid's density times
  // the body's volume in it, and slowed by the two viscosities (per second, in proportion to the
  // part in the fluid). `on` false takes it out of the fluid.
  bool SetBuoyancy(int body, bool on, float density, float linearViscosity, float angularViscosity,
                   const Vec3& normal, float dist);
  // The gyroscopic (Coriolis) forces of a spinning body; on by default.
  bool SetCoriolisForces(int body, bool on);
  bool CoriolisForces(int body) const;
  bool SetMaterialGroup(int body, int group);
  int MaterialGroup(int body) const;

  // Motion. `local` vectors are in the body's own space.
  bool AddForce(int body, const Vec3& f, bool local);
  bool SetForce(int body, const Vec3& f, bool local);
  Vec3 Force(int body, bool local) const;
  bool AddTorque(int body, const Vec3& t, bool local);
  bool SetTorque(int body, const Vec3& t, bool local);
  Vec3 Torque(int body, bool local) const;
  bool AddImpulse(int body, const Vec3& impulse, bool local);
  bool AddImpulseAtPoint(int body, const Vec3& impulse, const Vec3& point, bool local);
  bool SetLinearVelocity(int body, const Vec3& v, bool local);
  bool SetAngularVelocity(int body, const Vec3& v, bool local);
  Vec3 LinearVelocity(int body, bool local) const;
  Vec3 AngularVelocity(int body, bool local) const;
  // Pushes every moving body within `radius` of the centre away from it, the push falling off
  // linearly to 0 at the radius. `massLimit` > 0 spares heavier bodies. Returns bodies pushed.
  int Explosion(const Vec3& center, float radius, float strength, float massLimit);

  // --- Materials ----------------------------------------------------------------------------
  int CreateMaterialGroup(const std::string& name);
  // 0 for the default group's name "default", -1 for an unknown name.
  int MaterialGroupByName(const std::string& name) const;
  int MaterialGroupCount() const;  // default group included
  // The interaction of a pair, for reading or changing; the resting bodies of both groups wake
  // up so that a change acts at once.
  MaterialInteraction& Interaction(int group1, int group2);

  // --- Events -------------------------------------------------------------------------------
  // Moves the events gathered since the last poll into the polled list; returns their number.
  int PollEvents();
  const PhysicsCollisionEvent* Event(int index) const;

  // --- Queries ------------------------------------------------------------------------------
  // Closest collidable body on the segment, met exactly whatever its shapes, where it stands now.
  // A segment that starts inside a body meets it where it leaves it (the exit face). The normal is
  // the face's, turned to face the segment's start.
  PhysicsRayHit RayCast(const Vec3& from, const Vec3& to) const;
  // True when any collidable body lies on the segment: the line-of-sight question, answered by the
  // first body found rather than the closest.
  // Both queries answer nothing for a segment with an end beyond kLargestRayCoordinate (or not a
  // finite number): the ray core cannot take such a ray, and no world reaches that far.
  bool RayBlocked(const Vec3& from, const Vec3& to) const;
  static constexpr float kLargestRayCoordinate = 1.0e9f;
  // Brings the ray scene up to date now, as the first ray after a change would: a level's loading
  // pays for its triangles, not the first shot fired in it.
  void PrepareRays();
  // The triangles the rays meet, in world space, three corners each: every collidable body's
  // meshes, boxes and hulls where it stands now, the still bodies' corners the very numbers the
  // ray scene holds. Curved shapes are no triangles; `curvedBodies` counts the bodies that have
  // any. For setting the ray scene beside a bare one of the same triangles.
  std::vector<Vec3> RayTriangles(int* curvedBodies = nullptr) const;
  // 1 when the two bodies touch now.
  bool TestCollision(int body1, int body2) const;

  // --- Joints -------------------------------------------------------------------------------
  int CreateJoint(JointKind kind, int body1, int body2, const Vec3& pivot, const Vec3& axis);
  bool DestroyJoint(int joint);
  bool SetJointBreakage(int joint, float force);
  bool IsJointBroken(int joint) const;
  float HingeAngle(int joint) const;
  float SliderPosition(int joint) const;
  bool SetHingeLimits(int joint, float low, float high);
  bool SetSliderLimits(int joint, float low, float high);
  bool SetJointCollision(int joint, bool collide);

  // The Bullet side; public only so that the implementation's helpers can name it.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The engine object behind the binding's physics class: one world, rebuilt by Initialize.
struct PhysicsObject {
  std::unique_ptr<PhysicsWorld> world = std::make_unique<PhysicsWorld>();
  int solverModel = 0;
  int frictionModel = 0;
  int threadCount = 1;
  int cpuOptimizations = 0;
  int debugInfo = 0;
};

ObjectTable<PhysicsObject>& PhysicsTable();

}  // namespace platform::gfx
