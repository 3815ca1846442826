#pragma once
// The engine's rigid-body physics (platform/gfx/PhysicsWorld.h, on Bullet): bodies built from
// shapes, meshes and actors, joints, material groups and their interactions, forces, collision
// events and ray queries. `Create` makes a physics object owned by its wrapper.
//
// Numbers: bodies count from 1 in creation order and are never reused (a ray reports the body it
// hit as iEntityID); material groups count from 1 in creation order, group 0 being the default;
// joints count from 1. Unknown numbers are ignored (getters answer 0, zero vectors, "").
// Vector arguments with a trailing Int flag (forces, impulses, velocities) are in world space when
// the flag is 1 and in the body's own space when it is 0. The six floats of the ...Ex shape
// members are a position (x, y, z) and a rotation (pitch, yaw, roll in the engine's angle unit)
// of the shape in the body's space. Times are seconds.
//
// Vehicles and simulations beyond the first are not supported by the stand-in: their members
// answer 0 and change nothing.

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVPhysics : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVPhysics"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVPhysics> Create();
  // Starts a fresh world (no bodies, no groups besides the default).
  int Initialize();
  // Removes every body, joint and group.
  int Unload();
  int CreateBody(float mass);
  int SetBodyInertia(int body, float x, float y, float z);
  int SetBodyPosition(int body, float x, float y, float z);
  int AddForce(int body, const cTV_3DVECTOR& force, int world = 1);
  int AddImpulseToPoint(int body, const cTV_3DVECTOR& impulse, const cTV_3DVECTOR& point,
                        int world = 1);
  int AddImpulse(int body, const cTV_3DVECTOR& impulse, int world = 1);
  int AddTorque(int body, const cTV_3DVECTOR& torque, int world = 1);
  int Simulate(float seconds);
  int SetBodyMovable(int body, int movable);
  int SetBodyAngularVelocity(int body, const cTV_3DVECTOR& velocity, int world = 1);
  int SetBodyLinearVelocity(int body, const cTV_3DVECTOR& velocity, int world = 1);
  // The mesh's triangles in the body's space (scale applied); a moving body gets their hull.
  int AddMesh(int body, const std::shared_ptr<CTVMesh>& mesh, int a = 0, int b = 0);
  // A box between two corners in the body's space.
  int AddBox(int body, const cTV_3DVECTOR& min, const cTV_3DVECTOR& max);
  int AddSphere(int body, const cTV_3DVECTOR& centre, float radius);
  int SetGlobalGravity(const cTV_3DVECTOR& gravity);
  // An immovable body of the mesh's triangles where the mesh stands now.
  int CreateStaticMeshBody(const std::shared_ptr<CTVMesh>& mesh, int a = 0, int b = 0);
  int GetActiveBodyCount();
  int GetBodyCount();
  int GetMemoryUsed();
  int CreateBallJoint(int body1, int body2, const cTV_3DVECTOR& pivot);
  int SetBallJointLimits(int joint, const cTV_3DVECTOR& pin, float cone, float twist);
  int CreateHingeJoint(int body1, int body2, const cTV_3DVECTOR& pivot, const cTV_3DVECTOR& axis);
  int SetHingeJointLimits(int joint, float min, float max);
  int CreateSliderJoint(int body1, int body2, const cTV_3DVECTOR& pivot, const cTV_3DVECTOR& axis);
  int SetSliderJointLimits(int joint, float min, float max);
  int CreateUpJoint(int body, const cTV_3DVECTOR& up);
  int SetUpJointDirection(int joint, const cTV_3DVECTOR& up);
  cTV_3DVECTOR GetUpJointDirection(int joint);
  int SetJointBreakage(int joint, float force);
  int DestroyJoint(int joint);
  int DestroyBody(int body, int flag = 1);
  int CreateMaterialGroup(const std::string& name);
  int GetDefaultMaterialGroup();
  int SetMaterialInteractionSoftness(int group1, int group2, float softness);
  int SetMaterialInteractionFriction(int group1, int group2, float staticFriction,
                                     float kineticFriction);
  int SetMaterialInteractionBounciness(int group1, int group2, float bounciness);
  int SetMaterialInteractionCollision(int group1, int group2, int collide);
  int SetMaterialInteractionEvents(int group1, int group2, int events, int onePerPair,
                                   int collisionDisabled);
  // -1 (or any unknown group) puts the body back in the default group.
  int SetBodyMaterialGroup(int body, int group);
  int GetBodyMaterialGroup(int body);
  int SetDamping(int body, float linear, const cTV_3DVECTOR& angular);
  // Persistent force and torque, applied at every step until changed.
  int SetTorque(int body, const cTV_3DVECTOR& torque, int world = 1);
  int SetForce(int body, const cTV_3DVECTOR& force, int world = 1);
  cTV_3DVECTOR GetTorque(int body, int world = 1);
  cTV_3DVECTOR GetForce(int body, int world = 1);
  cTV_3DMATRIX GetBodyMatrix(int body);
  // Refills the caller's matrix with the body's matrix.
  int GetToBodyMatrix(cTV_3DMATRIX& matrix, int body);
  cTV_3DVECTOR GetBodyAngularVelocity(int body, int world = 1);
  cTV_3DVECTOR GetBodyLinearVelocity(int body, int world = 1);
  // One body of the actor's posed hull (the stand-in makes no ragdoll joints).
  int CreateAutoRagdoll(const std::shared_ptr<CTVActor>& actor, float mass = 1);
  int CreateStaticTerrainBody(const std::shared_ptr<CTVLandscape>& landscape);
  int SetBodyMatrix(int body, const cTV_3DMATRIX& matrix);
  // Puts the body to rest after `steps` steps below both speed thresholds.
  int SetAutoFreeze(int body, int enable, float linearThreshold, float angularThreshold, int steps);
  int IsBodyFrozen(int body);
  int IsJointBroken(int joint);
  cTV_3DVECTOR GetJointForce(int joint);
  // -1 for an unknown name.
  int GetMaterialGroupByName(const std::string& name);
  int SetBodyRotation(int body, float x, float y, float z);
  // A body where the mesh stands, of the mesh's hull (its triangles when the mass is 0).
  int CreateMeshBody(float mass, const std::shared_ptr<CTVMesh>& mesh, int a = 0, int b = 0);
  int AddMeshEx(int body, const std::shared_ptr<CTVMesh>& mesh, int a, float x, float y, float z,
                float rx, float ry, float rz);
  // A box of the given size centred on the position.
  int AddBoxEx(int body, const cTV_3DVECTOR& size, float x, float y, float z, float rx, float ry,
               float rz);
  int AddSphereEx(int body, float radius, float x, float y, float z, float rx, float ry, float rz);
  cTV_3DVECTOR GetBodyPosition(int body);
  int SetBodyBuoyancy(int body, int enable, float density, float linearViscosity,
                      float angularViscosity, const cTV_PLANE& surface);
  int SetHingeJointMotor(int joint, int enable, float speed, float torque);
  // Upright (along y), centred on the body's origin.
  int AddCylinder(int body, float radius, float height);
  int AddCylinderEx(int body, float radius, float height, float x, float y, float z, float rx,
                    float ry, float rz);
  int AddCone(int body, float radius, float height);
  int AddConeEx(int body, float radius, float height, float x, float y, float z, float rx, float ry,
                float rz);
  int AddConvexHull(int body, const std::shared_ptr<CTVMesh>& mesh);
  int AddConvexHullEx(int body, const std::shared_ptr<CTVMesh>& mesh, float x, float y, float z,
                      float rx, float ry, float rz);
  int CreateVehicle(int body);
  int AddVehicleWheel(int vehicle, const std::shared_ptr<CTVMesh>& mesh,
                      const cTV_3DVECTOR& position, const cTV_3DVECTOR& axis, float radius,
                      float width);
  int AddVehicleWheelEx(int vehicle, const std::shared_ptr<CTVMesh>& mesh,
                        const cTV_3DVECTOR& position, const cTV_3DVECTOR& axis, float radius,
                        float width, float suspension, float spring, float damper);
  int DestroyVehicle(int vehicle);
  int SetVehicleWheelSteering(int vehicle, int wheel, float angle);
  int SetVehicleWheelTorque(int vehicle, int wheel, float torque);
  int DestroyVehicleWheel(int vehicle, int wheel);
  // Advances by `seconds` in fixed steps of `step` seconds.
  int SimulateFixedStep(float seconds, float step);
  float GetVehicleWheelLoad(int vehicle, int wheel);
  int RenderDebugInfo(int flag);
  int EnableDebugInfo(int enable, int a = 0, int b = 0);
  int SetBodyTag(int body, const std::string& tag);
  std::string GetBodyTag(int body);
  // Collects the collision events gathered since the last poll; answers their number.
  int PollEvents();
  // 1 (collision) for a polled event, 0 otherwise.
  int GetEventType(int event);
  cTV_EVENT_PHYSICSCOLLISION GetEventCollisionDesc(int event);
  float GetHingeJointAngle(int joint);
  float GetSliderJointPosition(int joint);
  float GetHingeJointRotationSpeed(int joint);
  int SetHingeTorque(int joint, float torque);
  float GetVehicleWheelAngularVelocity(int vehicle, int wheel);
  int SetVehicleWheelParameters(int vehicle, int wheel, float a, float b, float c);
  cTV_3DVECTOR GetBodyInertia(int body);
  int GetVehicleWheelSpeed(int vehicle, int wheel, float& speed, float& sideSpeed);
  int VehicleWheelHandBrake(int vehicle, int wheel, float force);
  int VehicleWheelBrake(int vehicle, int wheel, float force);
  int IsVehicleWheelColliding(int vehicle, int wheel);
  int IsVehicleWheelLosingTraction(int vehicle, int wheel);
  int IsVehicleWheelLosingSideGrip(int vehicle, int wheel);
  float VehicleWheelGetMaxBrakeAcceleration(int vehicle, int wheel);
  int SetBodyContinuousCollision(int body, int enable);
  float GetBodyTotalVolume(int body);
  int SetBodyCoriolisForces(int body, int enable);
  int VehicleReset(int vehicle);
  int SetBodyMass(int body, float mass);
  // Pushes the moving bodies within `radius` away from the point, strongest at the centre;
  // `massLimit` > 0 spares heavier bodies. Answers the number of bodies pushed.
  int Explosion(const cTV_3DVECTOR& position, float radius, float strength, int flag,
                float massLimit);
  int SetSolverModel(int model);
  int SetFrictionModel(int model);
  int SetJointStiffness(int joint, float stiffness);
  float GetVehicleWheelSteering(int vehicle, int wheel);
  int SetBodyQuaternion(int body, const cTV_3DQUATERNION& q);
  cTV_3DQUATERNION GetBodyQuaternion(int body);
  // The hull of the first `count` points (never more than the span holds).
  int AddConvexHullFromPoints(int body, std::span<const cTV_3DVECTOR> points, int count, float x,
                              float y, float z, float rx, float ry, float rz);
  int AddActorEx(int body, const std::shared_ptr<CTVActor>& actor, int a, float x, float y, float z,
                 float rx, float ry, float rz);
  int AddActor(int body, const std::shared_ptr<CTVActor>& actor, int a = 0, int b = 0);
  // A body where the actor stands, of its posed hull.
  int CreateActorBody(const std::shared_ptr<CTVActor>& actor, float mass = 1, int flag = 0);
  // The hull of the vertices the bone carries most.
  int AddActorBone(int body, const std::shared_ptr<CTVActor>& actor, int bone);
  int AddEllipsoidEx(int body, const cTV_3DVECTOR& radii, float x, float y, float z, float rx,
                     float ry, float rz);
  int AddEllipsoid(int body, const cTV_3DVECTOR& centre, const cTV_3DVECTOR& radii);
  int FreezeBody(int body);
  int UnfreezeBody(int body);
  int SyncBodiesWithBones(const std::shared_ptr<CTVActor>& actor);
  int SetJointCollision(int joint, int collide);
  int SetMaterialInteractionContinuousCollision(int group1, int group2, int enable);
  // Upright capsule of the whole height given, centred on the point.
  int AddCapsule(int body, const cTV_3DVECTOR& centre, float radius, float height);
  int AddCapsuleEx(int body, float radius, float height, float x, float y, float z, float rx,
                   float ry, float rz);
  float GetBodyMass(int body);
  int SetBodyCenterOfMass(int body, const cTV_3DVECTOR& centre);
  cTV_3DVECTOR GetBodyCenterOfMass(int body);
  int SetWorldSize(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max);
  int CreateUniversalJoint(int body1, int body2, const cTV_3DVECTOR& pivot,
                           const cTV_3DVECTOR& axis1, const cTV_3DVECTOR& axis2);
  int SetUniversalJointLimits(int joint, float min1, float max1, float min2, float max2);
  // Pitch, yaw and roll in the engine's angle unit.
  cTV_3DVECTOR GetBodyRotation(int body);
  int SetVehicleWheelMaterialGroup(int vehicle, int wheel, int group);
  int SetBodyCollidable(int body, int collidable);
  // Casts a ray from `start` to `end`; fills bHasCollided, fDistance, iEntityID (the body),
  // vCollisionImpact and vCollisionNormal. Answers 0, hit or miss.
  int AdvancedCollision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end,
                        cTV_COLLISIONRESULT& result);
  // 1 when AdvancedCollision on the same segment would report a hit, found by the first body on
  // it rather than the closest: for the callers that need only the yes or no (lines of sight).
  int RayBlocked(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end);
  // Builds what the rays need for the bodies made or moved since the last ray, which the first
  // ray would otherwise do: called once a level has loaded.
  int PrepareRays();
  int EnableCPUOptimizations(int enable);
  int ComputeAccurateInerta(int body);
  int DestroySimulation(int simulation);
  int GetActiveSimulation();
  int SetActiveSimulation(int simulation);
  int CreateNewSimulation();
  // 1 when the two bodies touch.
  int TestCollision(int body1, int body2);
  int SetThreadCount(int count);
};
