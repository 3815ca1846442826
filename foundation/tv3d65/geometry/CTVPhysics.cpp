/*
 * Wraps a rigid-body world behind a handle: calls look up the physics object in a shared table,
 * convert the engine's vectors, matrices and angles to the gfx types, and pass the work to its
 * PhysicsWorld. Initialize gives the object a world, and calls that need one do nothing or answer
 * a neutral value without it. Bodies come first, then shapes are added to them, joints link them,
 * Simulate moves them, and the getters and events read the outcome back. Meshes and actors enter
 * as geometry with scale baked in. Up-joint directions are kept in a table beside the worlds.
 */
#include "foundation/tv3d65/geometry/CTVPhysics.h"

#include <algorithm>
#include <map>

#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/physics/PhysicsWorld.h"
#include "platform/gfx/surfaces/Draw2D.h"

namespace gfx = platform::gfx;

namespace {

// Null has two causes, an unknown handle or an object that holds no world, and callers treat them
// alike. The pointer is borrowed from the object's unique_ptr, so it must not be kept across
// Initialize or Unload, which replace the world. That is why the methods look it up afresh on each
// call.
gfx::PhysicsWorld* W(TVHandle h) {
  gfx::PhysicsObject* p = gfx::PhysicsTable().Find(h);
  return p ? p->world.get() : nullptr;
}

// Position and rotation (engine angles) of a shape in its body.
gfx::Mat4 Place(float x, float y, float z, float rx, float ry, float rz) {
  // The angles arrive as pitch, yaw, roll (rx, ry, rz), but the quaternion builder takes yaw
  // first, hence ry before rx. Scale is fixed at one, since shapes get their size from their
  // dimensions or from geometry scaled beforehand. With degrees as the engine unit, ry = 90 alone
  // is a quarter turn of yaw, followed by the move to (x, y, z).
  return gfx::Compose(
      {1, 1, 1},
      gfx::QuatFromYawPitchRoll(gfx::ToRadians(ry), gfx::ToRadians(rx), gfx::ToRadians(rz)),
      {x, y, z});
}

// Null for an empty pointer and also for a wrapper whose handle the mesh table does not know, so
// callers need one check for both.
gfx::MeshObject* MeshOf(const std::shared_ptr<CTVMesh>& mesh) {
  return mesh ? gfx::MeshTable().Find(mesh->WrapperHandle) : nullptr;
}

gfx::ActorObject* ActorOf(const std::shared_ptr<CTVActor>& actor) {
  return actor ? gfx::ActorTable().Find(actor->WrapperHandle) : nullptr;
}

// The mesh's geometry with its own scale applied (bodies carry position and rotation only).
gfx::MeshGeometry Scaled(const gfx::MeshGeometry& g, const gfx::Vec3& scale) {
  // The copy matters: the source geometry belongs to the mesh or actor and may be drawn or shared,
  // so it must not be scaled in place. A scale of exactly (1, 1, 1) skips the transform but still
  // copies.
  gfx::MeshGeometry copy = g;
  if (!(scale == gfx::Vec3{1, 1, 1})) copy.Transform(gfx::Scaling(scale));
  return copy;
}

// Takes positions only, in vertex order and with duplicates kept. The indices are dropped, which
// suits a convex hull, where only the point cloud counts.
std::vector<gfx::Vec3> Points(const gfx::MeshGeometry& g) {
  std::vector<gfx::Vec3> p;
  p.reserve(g.vertices.size());
  for (const gfx::MeshVertex& v : g.vertices) p.push_back(v.position);
  return p;
}

// World scale of an actor or mesh transform.
gfx::Vec3 WorldScale(const gfx::Mat4& world) {
  // A matrix that cannot be decomposed, for example one with a zero scale axis, counts as
  // unscaled. Unscaled falls back on the same test, so the two stay a matching pair for one
  // matrix.
  gfx::Vec3 s, t;
  gfx::Quat q;
  if (!gfx::Decompose(world, s, q, t)) return {1, 1, 1};
  return s;
}

// The other half of WorldScale: the rotation and translation left for the body once the scale has
// gone into the vertices. When decomposition fails the rotation is given up too and only the
// position is kept, so the body still lands where the object is.
gfx::Mat4 Unscaled(const gfx::Mat4& world) {
  gfx::Vec3 s, t;
  gfx::Quat q;
  if (!gfx::Decompose(world, s, q, t)) return gfx::Translation(world.Translation());
  return gfx::Compose({1, 1, 1}, q, t);
}

// The body's mass at this moment picks the shape. With mass 5 the vertices become a convex hull,
// which fills in hollows; with mass 0 the triangles are kept as they are, so a room or an arch
// stays open. The choice is made once, so a mass meant to decide it has to be set before the shape
// is added.
bool AddShapeOfGeometry(gfx::PhysicsWorld& w, int body, const gfx::MeshGeometry& g,
                        const gfx::Mat4& local) {
  if (w.Mass(body) > 0) return w.AddConvexHull(body, Points(g), local);
  return w.AddTriangleMesh(body, g, local);
}

}  // namespace

int CTVPhysics::Internal_DestroyBM(TVHandle handle) {
  gfx::PhysicsTable().Destroy(handle);
  return 0;
}

// The wrapper owns the table entry it makes here. Internal_Destroy holds the static function that
// releases the entry by its handle, so the two assignments belong together.
std::shared_ptr<CTVPhysics> CTVPhysics::Create() {
  auto w = std::make_shared<CTVPhysics>();
  w->WrapperHandle = gfx::PhysicsTable().Emplace();
  w->Internal_Destroy = &CTVPhysics::Internal_DestroyBM;
  return w;
}

// Assigning the new world destroys the former one with its bodies, joints and material groups, so
// numbers handed out before the call no longer name anything in it. Settings stored on the physics
// object itself, such as the solver model or thread count, are not touched.
int CTVPhysics::Initialize() {
  if (auto* p = gfx::PhysicsTable().Find(WrapperHandle))
    p->world = std::make_unique<gfx::PhysicsWorld>();
  return 0;
}

// Leaves a fresh, empty world in place rather than none, so later calls still find one to work on.
int CTVPhysics::Unload() {
  return Initialize();
}

// An answer of 0 means there was no world. Real bodies count up from 1, so 0 can serve as "no
// body".
int CTVPhysics::CreateBody(float mass) {
  auto* w = W(WrapperHandle);
  return w ? w->CreateBody(mass) : 0;
}

int CTVPhysics::SetBodyInertia(int body, float x, float y, float z) {
  if (auto* w = W(WrapperHandle)) w->SetInertia(body, {x, y, z});
  return 0;
}

int CTVPhysics::SetBodyPosition(int body, float x, float y, float z) {
  if (auto* w = W(WrapperHandle)) w->SetPosition(body, {x, y, z});
  return 0;
}

// The world's last argument has the opposite sense to `world`: 0 from the caller goes in as true,
// any other value as false. The force, impulse, torque and velocity calls here, getters included,
// follow the same inversion, so a new one must keep the comparison with 0.
int CTVPhysics::AddForce(int body, const cTV_3DVECTOR& force, int world) {
  if (auto* w = W(WrapperHandle)) w->AddForce(body, ToGfx(force), world == 0);
  return 0;
}

int CTVPhysics::AddImpulseToPoint(int body, const cTV_3DVECTOR& impulse, const cTV_3DVECTOR& point,
                                  int world) {
  if (auto* w = W(WrapperHandle))
    w->AddImpulseAtPoint(body, ToGfx(impulse), ToGfx(point), world == 0);
  return 0;
}

int CTVPhysics::AddImpulse(int body, const cTV_3DVECTOR& impulse, int world) {
  if (auto* w = W(WrapperHandle)) w->AddImpulse(body, ToGfx(impulse), world == 0);
  return 0;
}

int CTVPhysics::AddTorque(int body, const cTV_3DVECTOR& torque, int world) {
  if (auto* w = W(WrapperHandle)) w->AddTorque(body, ToGfx(torque), world == 0);
  return 0;
}

int CTVPhysics::Simulate(float seconds) {
  if (auto* w = W(WrapperHandle)) w->Simulate(seconds);
  return 0;
}

int CTVPhysics::SetBodyMovable(int body, int movable) {
  if (auto* w = W(WrapperHandle)) w->SetMovable(body, movable != 0);
  return 0;
}

int CTVPhysics::SetBodyAngularVelocity(int body, const cTV_3DVECTOR& velocity, int world) {
  if (auto* w = W(WrapperHandle)) w->SetAngularVelocity(body, ToGfx(velocity), world == 0);
  return 0;
}

int CTVPhysics::SetBodyLinearVelocity(int body, const cTV_3DVECTOR& velocity, int world) {
  if (auto* w = W(WrapperHandle)) w->SetLinearVelocity(body, ToGfx(velocity), world == 0);
  return 0;
}

// Uses the mesh's own scale, not its world scale, and leaves the body's transform alone. The
// mesh's position and rotation are not read: the shape sits at the body's origin, and AddMeshEx is
// the variant that places it. A null mesh adds nothing.
int CTVPhysics::AddMesh(int body, const std::shared_ptr<CTVMesh>& mesh, int, int) {
  auto* w = W(WrapperHandle);
  auto* m = MeshOf(mesh);
  if (w && m)
    AddShapeOfGeometry(*w, body, Scaled(*m->geometry, m->transform.Scale()), gfx::Mat4::Identity());
  return 0;
}

int CTVPhysics::AddBox(int body, const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
  if (auto* w = W(WrapperHandle)) w->AddBox(body, ToGfx(min), ToGfx(max));
  return 0;
}

// The centre becomes a pure translation of the shape within the body. It does not move the body.
int CTVPhysics::AddSphere(int body, const cTV_3DVECTOR& centre, float radius) {
  if (auto* w = W(WrapperHandle)) w->AddSphere(body, radius, gfx::Translation(ToGfx(centre)));
  return 0;
}

int CTVPhysics::SetGlobalGravity(const cTV_3DVECTOR& gravity) {
  if (auto* w = W(WrapperHandle)) w->SetGravity(ToGfx(gravity));
  return 0;
}

// Hands over the full world matrix together with the unscaled geometry, unlike CreateMeshBody,
// which splits scale from placement itself. A missing mesh still creates a body, from empty
// geometry at the origin, so the caller gets a body number back; 0 is left for a missing world.
int CTVPhysics::CreateStaticMeshBody(const std::shared_ptr<CTVMesh>& mesh, int, int) {
  auto* w = W(WrapperHandle);
  auto* m = MeshOf(mesh);
  if (!w) return 0;
  if (!m) return w->CreateStaticMeshBody(gfx::MeshGeometry{}, gfx::Mat4::Identity());
  return w->CreateStaticMeshBody(*m->geometry, m->World());
}

int CTVPhysics::GetActiveBodyCount() {
  auto* w = W(WrapperHandle);
  return w ? w->ActiveBodyCount() : 0;
}

int CTVPhysics::GetBodyCount() {
  auto* w = W(WrapperHandle);
  return w ? w->BodyCount() : 0;
}

int CTVPhysics::GetMemoryUsed() {
  auto* w = W(WrapperHandle);
  // The byte count is capped before the cast, because a size above 2147483647 does not fit an int:
  // 3000000000 is answered as 2147483647 instead of a negative number.
  return w ? static_cast<int>(std::min<std::size_t>(w->MemoryUsed(), 0x7fffffff)) : 0;
}

int CTVPhysics::CreateBallJoint(int body1, int body2, const cTV_3DVECTOR& pivot) {
  auto* w = W(WrapperHandle);
  // The joint call takes an axis whatever the kind. A ball joint's caller supplies none, so the up
  // direction fills the place.
  return w ? w->CreateJoint(gfx::JointKind::kBall, body1, body2, ToGfx(pivot), {0, 1, 0}) : 0;
}

int CTVPhysics::SetBallJointLimits(int, const cTV_3DVECTOR&, float, float) {
  return 0;
}

int CTVPhysics::CreateHingeJoint(int body1, int body2, const cTV_3DVECTOR& pivot,
                                 const cTV_3DVECTOR& axis) {
  auto* w = W(WrapperHandle);
  return w ? w->CreateJoint(gfx::JointKind::kHinge, body1, body2, ToGfx(pivot), ToGfx(axis)) : 0;
}

// Hinge limits are angles and go from the engine's unit to radians, so -90 to 90 degrees becomes
// about -1.571 to 1.571. The slider limits below are distances and pass through unconverted.
int CTVPhysics::SetHingeJointLimits(int joint, float min, float max) {
  if (auto* w = W(WrapperHandle))
    w->SetHingeLimits(joint, gfx::ToRadians(min), gfx::ToRadians(max));
  return 0;
}

int CTVPhysics::CreateSliderJoint(int body1, int body2, const cTV_3DVECTOR& pivot,
                                  const cTV_3DVECTOR& axis) {
  auto* w = W(WrapperHandle);
  return w ? w->CreateJoint(gfx::JointKind::kSlider, body1, body2, ToGfx(pivot), ToGfx(axis)) : 0;
}

int CTVPhysics::SetSliderJointLimits(int joint, float min, float max) {
  if (auto* w = W(WrapperHandle)) w->SetSliderLimits(joint, min, max);
  return 0;
}

namespace {
// Up directions of up joints, per physics object and joint.
std::map<std::pair<int, int>, gfx::Vec3>& UpDirections() {
  // The key pairs the physics handle with the joint number because two physics objects can each
  // have a joint 1. A function-local static is built on first use, so it does not depend on the
  // order in which other globals are initialised.
  static std::map<std::pair<int, int>, gfx::Vec3> m;
  return m;
}
}  // namespace

int CTVPhysics::CreateUpJoint(int body, const cTV_3DVECTOR& up) {
  auto* w = W(WrapperHandle);
  if (!w) return 0;
  // The pivot is the body's position at this moment, so the body should be placed before the joint
  // is made. The 0 stands where the other joints name their second body: an up joint holds a
  // single one.
  int j = w->CreateJoint(gfx::JointKind::kUp, body, 0, w->Position(body), ToGfx(up));
  // A joint number of 0 means creation failed, and nothing is recorded for it.
  if (j) UpDirections()[{WrapperHandle, j}] = ToGfx(up);
  return j;
}

int CTVPhysics::SetUpJointDirection(int joint, const cTV_3DVECTOR& up) {
  // Joint numbers of 0 or less are refused, so the failure answer of CreateUpJoint can be passed
  // on without leaving an entry behind.
  if (W(WrapperHandle) && joint > 0) UpDirections()[{WrapperHandle, joint}] = ToGfx(up);
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetUpJointDirection(int joint) {
  // Looks up with find, since indexing the map would insert an entry for a joint that was merely
  // asked about. An unknown joint answers a default vector.
  auto it = UpDirections().find({WrapperHandle, joint});
  return it == UpDirections().end() ? cTV_3DVECTOR{} : FromGfx(it->second);
}

int CTVPhysics::SetJointBreakage(int joint, float force) {
  if (auto* w = W(WrapperHandle)) w->SetJointBreakage(joint, force);
  return 0;
}

int CTVPhysics::DestroyJoint(int joint) {
  if (auto* w = W(WrapperHandle)) w->DestroyJoint(joint);
  return 0;
}

int CTVPhysics::DestroyBody(int body, int) {
  if (auto* w = W(WrapperHandle)) w->DestroyBody(body);
  return 0;
}

int CTVPhysics::CreateMaterialGroup(const std::string& name) {
  auto* w = W(WrapperHandle);
  return w ? w->CreateMaterialGroup(name) : 0;
}

int CTVPhysics::GetDefaultMaterialGroup() {
  return 0;
}

int CTVPhysics::SetMaterialInteractionSoftness(int g1, int g2, float softness) {
  // Interaction hands back a reference to the record for the pair of groups, and the setters of
  // this family write into it directly. Each changes its own fields and leaves the rest of the
  // pair's settings as they were.
  if (auto* w = W(WrapperHandle)) w->Interaction(g1, g2).softness = softness;
  return 0;
}

int CTVPhysics::SetMaterialInteractionFriction(int g1, int g2, float staticFriction,
                                               float kineticFriction) {
  if (auto* w = W(WrapperHandle)) {
    gfx::MaterialInteraction& i = w->Interaction(g1, g2);
    // The flag records that friction was given explicitly, so that a chosen value of 0 can be told
    // from one never set. Bounciness carries a flag of its own for the same reason.
    i.staticFriction = staticFriction, i.kineticFriction = kineticFriction, i.frictionSet = true;
  }
  return 0;
}

int CTVPhysics::SetMaterialInteractionBounciness(int g1, int g2, float bounciness) {
  if (auto* w = W(WrapperHandle)) {
    gfx::MaterialInteraction& i = w->Interaction(g1, g2);
    i.bounciness = bounciness, i.bouncinessSet = true;
  }
  return 0;
}

int CTVPhysics::SetMaterialInteractionCollision(int g1, int g2, int collide) {
  if (auto* w = W(WrapperHandle)) w->Interaction(g1, g2).collide = collide != 0;
  return 0;
}

// Also writes the collide switch, with the sense reversed: collisionDisabled = 0 turns collisions
// on, anything else turns them off. It therefore overrides an earlier
// SetMaterialInteractionCollision for the pair, and whichever of the two is called last decides.
int CTVPhysics::SetMaterialInteractionEvents(int g1, int g2, int events, int onePerPair,
                                             int collisionDisabled) {
  if (auto* w = W(WrapperHandle)) {
    gfx::MaterialInteraction& i = w->Interaction(g1, g2);
    i.events = events != 0, i.onePerPair = onePerPair != 0, i.collide = collisionDisabled == 0;
  }
  return 0;
}

int CTVPhysics::SetBodyMaterialGroup(int body, int group) {
  if (auto* w = W(WrapperHandle)) w->SetMaterialGroup(body, group);
  return 0;
}

int CTVPhysics::GetBodyMaterialGroup(int body) {
  auto* w = W(WrapperHandle);
  return w ? w->MaterialGroup(body) : 0;
}

int CTVPhysics::SetDamping(int body, float linear, const cTV_3DVECTOR& angular) {
  if (auto* w = W(WrapperHandle)) w->SetDamping(body, linear, ToGfx(angular));
  return 0;
}

int CTVPhysics::SetTorque(int body, const cTV_3DVECTOR& torque, int world) {
  if (auto* w = W(WrapperHandle)) w->SetTorque(body, ToGfx(torque), world == 0);
  return 0;
}

int CTVPhysics::SetForce(int body, const cTV_3DVECTOR& force, int world) {
  if (auto* w = W(WrapperHandle)) w->SetForce(body, ToGfx(force), world == 0);
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetTorque(int body, int world) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->Torque(body, world == 0)) : cTV_3DVECTOR{};
}

cTV_3DVECTOR CTVPhysics::GetForce(int body, int world) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->Force(body, world == 0)) : cTV_3DVECTOR{};
}

cTV_3DMATRIX CTVPhysics::GetBodyMatrix(int body) {
  auto* w = W(WrapperHandle);
  return FromGfx(w ? w->Matrix(body) : gfx::Mat4::Identity());
}

int CTVPhysics::GetToBodyMatrix(cTV_3DMATRIX& matrix, int body) {
  matrix = GetBodyMatrix(body);
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetBodyAngularVelocity(int body, int world) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->AngularVelocity(body, world == 0)) : cTV_3DVECTOR{};
}

cTV_3DVECTOR CTVPhysics::GetBodyLinearVelocity(int body, int world) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->LinearVelocity(body, world == 0)) : cTV_3DVECTOR{};
}

// Delegates to CreateActorBody, so the answer is the number of one body that stands for the whole
// actor.
int CTVPhysics::CreateAutoRagdoll(const std::shared_ptr<CTVActor>& actor, float mass) {
  return CreateActorBody(actor, mass, 0);
}

int CTVPhysics::CreateStaticTerrainBody(const std::shared_ptr<CTVLandscape>&) {
  // Landscapes carry no geometry in the stand-in: an empty immovable body keeps the numbering.
  auto* w = W(WrapperHandle);
  return w ? w->CreateBody(0) : 0;
}

int CTVPhysics::SetBodyMatrix(int body, const cTV_3DMATRIX& matrix) {
  if (auto* w = W(WrapperHandle)) w->SetMatrix(body, ToGfx(matrix));
  return 0;
}

int CTVPhysics::SetAutoFreeze(int body, int enable, float linearThreshold, float angularThreshold,
                              int steps) {
  if (auto* w = W(WrapperHandle))
    w->SetAutoFreeze(body, enable != 0, linearThreshold, angularThreshold, steps);
  return 0;
}

int CTVPhysics::IsBodyFrozen(int body) {
  auto* w = W(WrapperHandle);
  // IsBody is asked first, so a number that names no living body answers 0 and never reaches the
  // frozen test.
  return w && w->IsBody(body) && w->IsFrozen(body) ? 1 : 0;
}

int CTVPhysics::IsJointBroken(int joint) {
  auto* w = W(WrapperHandle);
  return w && w->IsJointBroken(joint) ? 1 : 0;
}

cTV_3DVECTOR CTVPhysics::GetJointForce(int) {
  return {};
}

int CTVPhysics::GetMaterialGroupByName(const std::string& name) {
  auto* w = W(WrapperHandle);
  // Without a world the answer is -1, not 0, because 0 is the number of the default material
  // group.
  return w ? w->MaterialGroupByName(name) : -1;
}

int CTVPhysics::SetBodyRotation(int body, float x, float y, float z) {
  if (auto* w = W(WrapperHandle))
    w->SetRotation(
        body, gfx::QuatFromYawPitchRoll(gfx::ToRadians(y), gfx::ToRadians(x), gfx::ToRadians(z)));
  return 0;
}

// The mesh's world transform is split in two. The scale, parents included, is baked into the
// vertices, and the rotation and position go to the body. For a mesh scaled by 2 and standing at
// (10, 0, 0), the shape has doubled vertices around the body's origin and the body is set at (10,
// 0, 0). The mass is given at creation, before the shape is added, because AddShapeOfGeometry
// reads it. A missing mesh leaves a body without a shape, and its number is still answered.
int CTVPhysics::CreateMeshBody(float mass, const std::shared_ptr<CTVMesh>& mesh, int, int) {
  auto* w = W(WrapperHandle);
  if (!w) return 0;
  int body = w->CreateBody(mass);
  if (auto* m = MeshOf(mesh)) {
    gfx::Mat4 world = m->World();
    AddShapeOfGeometry(*w, body, Scaled(*m->geometry, WorldScale(world)), gfx::Mat4::Identity());
    w->SetMatrix(body, Unscaled(world));
  }
  return body;
}

int CTVPhysics::AddMeshEx(int body, const std::shared_ptr<CTVMesh>& mesh, int, float x, float y,
                          float z, float rx, float ry, float rz) {
  auto* w = W(WrapperHandle);
  auto* m = MeshOf(mesh);
  if (w && m)
    AddShapeOfGeometry(*w, body, Scaled(*m->geometry, m->transform.Scale()),
                       Place(x, y, z, rx, ry, rz));
  return 0;
}

int CTVPhysics::AddBoxEx(int body, const cTV_3DVECTOR& size, float x, float y, float z, float rx,
                         float ry, float rz) {
  if (auto* w = W(WrapperHandle)) {
    // The box is centred on its placement, so the size is halved into two opposite corners: (2, 4,
    // 6) runs from (-1, -2, -3) to (1, 2, 3).
    gfx::Vec3 h = ToGfx(size) * 0.5f;
    w->AddBox(body, -h, h, Place(x, y, z, rx, ry, rz));
  }
  return 0;
}

int CTVPhysics::AddSphereEx(int body, float radius, float x, float y, float z, float rx, float ry,
                            float rz) {
  if (auto* w = W(WrapperHandle)) w->AddSphere(body, radius, Place(x, y, z, rx, ry, rz));
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetBodyPosition(int body) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->Position(body)) : cTV_3DVECTOR{};
}

int CTVPhysics::SetBodyBuoyancy(int body, int enable, float density, float linearViscosity,
                                float angularViscosity, const cTV_PLANE& surface) {
  if (auto* w = W(WrapperHandle)) {
    w->SetBuoyancy(body, enable != 0, density, linearViscosity, angularViscosity,
                   ToGfx(surface.Normal), surface.Dist);
  }
  return 0;
}
int CTVPhysics::SetHingeJointMotor(int, int, float, float) {
  return 0;
}

int CTVPhysics::AddCylinder(int body, float radius, float height) {
  if (auto* w = W(WrapperHandle)) w->AddCylinder(body, radius, height, gfx::Mat4::Identity());
  return 0;
}

int CTVPhysics::AddCylinderEx(int body, float radius, float height, float x, float y, float z,
                              float rx, float ry, float rz) {
  if (auto* w = W(WrapperHandle)) w->AddCylinder(body, radius, height, Place(x, y, z, rx, ry, rz));
  return 0;
}

int CTVPhysics::AddCone(int body, float radius, float height) {
  if (auto* w = W(WrapperHandle)) w->AddCone(body, radius, height, gfx::Mat4::Identity());
  return 0;
}

int CTVPhysics::AddConeEx(int body, float radius, float height, float x, float y, float z, float rx,
                          float ry, float rz) {
  if (auto* w = W(WrapperHandle)) w->AddCone(body, radius, height, Place(x, y, z, rx, ry, rz));
  return 0;
}

int CTVPhysics::AddConvexHull(int body, const std::shared_ptr<CTVMesh>& mesh) {
  // Zero offsets and angles make the placement an identity, so the hull keeps the mesh's own
  // coordinates.
  return AddConvexHullEx(body, mesh, 0, 0, 0, 0, 0, 0);
}

// Builds a hull whatever the body's mass, where AddMeshEx would keep the triangles of a massless
// body. The mesh's own scale is applied to the points before they are placed.
int CTVPhysics::AddConvexHullEx(int body, const std::shared_ptr<CTVMesh>& mesh, float x, float y,
                                float z, float rx, float ry, float rz) {
  auto* w = W(WrapperHandle);
  auto* m = MeshOf(mesh);
  if (w && m)
    w->AddConvexHull(body, Points(Scaled(*m->geometry, m->transform.Scale())),
                     Place(x, y, z, rx, ry, rz));
  return 0;
}

int CTVPhysics::CreateVehicle(int) {
  return 0;
}
int CTVPhysics::AddVehicleWheel(int, const std::shared_ptr<CTVMesh>&, const cTV_3DVECTOR&,
                                const cTV_3DVECTOR&, float, float) {
  return 0;
}
int CTVPhysics::AddVehicleWheelEx(int, const std::shared_ptr<CTVMesh>&, const cTV_3DVECTOR&,
                                  const cTV_3DVECTOR&, float, float, float, float, float) {
  return 0;
}
int CTVPhysics::DestroyVehicle(int) {
  return 0;
}
int CTVPhysics::SetVehicleWheelSteering(int, int, float) {
  return 0;
}
int CTVPhysics::SetVehicleWheelTorque(int, int, float) {
  return 0;
}
int CTVPhysics::DestroyVehicleWheel(int, int) {
  return 0;
}

int CTVPhysics::SimulateFixedStep(float seconds, float step) {
  // The second argument gives the world the step length; the plain Simulate call leaves that to
  // the world's default.
  if (auto* w = W(WrapperHandle)) w->Simulate(seconds, step);
  return 0;
}

float CTVPhysics::GetVehicleWheelLoad(int, int) {
  return 0;
}
// Each living body goes into the frame's draw log as "Physics_DebugBody(body, x, y, z)", at its
// position. Bodies count up from 1 and are never renumbered, so the walk stops once it has met
// every living one.
int CTVPhysics::RenderDebugInfo(int flag) {
  auto* w = W(WrapperHandle);
  if (!w || flag == 0) return 0;
  // The count is read once as the goal of the walk. The loop has no upper bound on the body
  // number, so it ends only because BodyCount and IsBody agree on which bodies are living; a
  // change to one of them must keep that agreement.
  const int living = w->BodyCount();
  for (int body = 1, found = 0; found < living; ++body) {
    if (!w->IsBody(body)) continue;
    ++found;
    const gfx::Vec3 p = w->Position(body);
    gfx::DrawLog::Instance().Record(
        "Physics_DebugBody",
        {gfx::DrawArg::I(body), gfx::DrawArg::F(p.x), gfx::DrawArg::F(p.y), gfx::DrawArg::F(p.z)});
  }
  return 0;
}

int CTVPhysics::EnableDebugInfo(int enable, int, int) {
  if (auto* p = gfx::PhysicsTable().Find(WrapperHandle)) p->debugInfo = enable;
  return 0;
}

int CTVPhysics::SetBodyTag(int body, const std::string& tag) {
  if (auto* w = W(WrapperHandle)) w->SetTag(body, tag);
  return 0;
}

std::string CTVPhysics::GetBodyTag(int body) {
  auto* w = W(WrapperHandle);
  return w ? w->Tag(body) : std::string();
}

int CTVPhysics::PollEvents() {
  auto* w = W(WrapperHandle);
  return w ? w->PollEvents() : 0;
}

int CTVPhysics::GetEventType(int event) {
  auto* w = W(WrapperHandle);
  // Answers whether the event exists: 1 for an event the world can return, 0 for an unknown one or
  // without a world.
  return w && w->Event(event) ? 1 : 0;
}

cTV_EVENT_PHYSICSCOLLISION CTVPhysics::GetEventCollisionDesc(int event) {
  cTV_EVENT_PHYSICSCOLLISION r;
  auto* w = W(WrapperHandle);
  const gfx::PhysicsCollisionEvent* e = w ? w->Event(event) : nullptr;
  // With no such event the caller gets the record as default constructed. Otherwise the fields are
  // copied out one by one, so the answer does not depend on how long the world keeps the event.
  if (!e) return r;
  r.vNormal = FromGfx(e->normal);
  r.vPosition = FromGfx(e->position);
  r.fNormalSpeed = e->normalSpeed;
  r.fTangentSpeed = e->tangentSpeed;
  r.fForce = e->force;
  r.iBody1 = e->body1;
  r.iBody2 = e->body2;
  r.iMaterial1 = e->material1;
  r.iMaterial2 = e->material2;
  return r;
}

float CTVPhysics::GetHingeJointAngle(int joint) {
  auto* w = W(WrapperHandle);
  // The world works in radians, so the angle is turned back into the engine's unit, the reverse of
  // what SetHingeJointLimits does.
  return w ? gfx::FromRadians(w->HingeAngle(joint)) : 0.0f;
}

float CTVPhysics::GetSliderJointPosition(int joint) {
  auto* w = W(WrapperHandle);
  return w ? w->SliderPosition(joint) : 0.0f;
}

float CTVPhysics::GetHingeJointRotationSpeed(int) {
  return 0;
}
int CTVPhysics::SetHingeTorque(int, float) {
  return 0;
}
float CTVPhysics::GetVehicleWheelAngularVelocity(int, int) {
  return 0;
}
int CTVPhysics::SetVehicleWheelParameters(int, int, float, float, float) {
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetBodyInertia(int body) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->Inertia(body)) : cTV_3DVECTOR{};
}

int CTVPhysics::GetVehicleWheelSpeed(int, int, float& speed, float& sideSpeed) {
  // Both outputs are written, so a caller's variables hold a defined value after the call.
  speed = sideSpeed = 0;
  return 0;
}

int CTVPhysics::VehicleWheelHandBrake(int, int, float) {
  return 0;
}
int CTVPhysics::VehicleWheelBrake(int, int, float) {
  return 0;
}
int CTVPhysics::IsVehicleWheelColliding(int, int) {
  return 0;
}
int CTVPhysics::IsVehicleWheelLosingTraction(int, int) {
  return 0;
}
int CTVPhysics::IsVehicleWheelLosingSideGrip(int, int) {
  return 0;
}
float CTVPhysics::VehicleWheelGetMaxBrakeAcceleration(int, int) {
  return 0;
}

int CTVPhysics::SetBodyContinuousCollision(int body, int enable) {
  if (auto* w = W(WrapperHandle)) w->SetContinuousCollision(body, enable != 0);
  return 0;
}

float CTVPhysics::GetBodyTotalVolume(int body) {
  auto* w = W(WrapperHandle);
  return w ? w->TotalVolume(body) : 0.0f;
}

int CTVPhysics::SetBodyCoriolisForces(int body, int enable) {
  if (auto* w = W(WrapperHandle)) w->SetCoriolisForces(body, enable != 0);
  return 0;
}
int CTVPhysics::VehicleReset(int) {
  return 0;
}

int CTVPhysics::SetBodyMass(int body, float mass) {
  if (auto* w = W(WrapperHandle)) w->SetMass(body, mass);
  return 0;
}

int CTVPhysics::Explosion(const cTV_3DVECTOR& position, float radius, float strength, int,
                          float massLimit) {
  auto* w = W(WrapperHandle);
  return w ? w->Explosion(ToGfx(position), radius, strength, massLimit) : 0;
}

int CTVPhysics::SetSolverModel(int model) {
  // Stored on the physics object and not in its world, so it can be set before Initialize and
  // stays when the world is replaced. The friction model, thread count, debug and CPU switches are
  // kept the same way.
  if (auto* p = gfx::PhysicsTable().Find(WrapperHandle)) p->solverModel = model;
  return 0;
}

int CTVPhysics::SetFrictionModel(int model) {
  if (auto* p = gfx::PhysicsTable().Find(WrapperHandle)) p->frictionModel = model;
  return 0;
}

int CTVPhysics::SetJointStiffness(int, float) {
  return 0;
}
float CTVPhysics::GetVehicleWheelSteering(int, int) {
  return 0;
}

int CTVPhysics::SetBodyQuaternion(int body, const cTV_3DQUATERNION& q) {
  if (auto* w = W(WrapperHandle)) w->SetRotation(body, ToGfx(q));
  return 0;
}

cTV_3DQUATERNION CTVPhysics::GetBodyQuaternion(int body) {
  auto* w = W(WrapperHandle);
  // Without a world this is the identity rotation, which remains valid to convert or multiply
  // with.
  return FromGfx(w ? w->Rotation(body) : gfx::Quat::Identity());
}

int CTVPhysics::AddConvexHullFromPoints(int body, std::span<const cTV_3DVECTOR> points, int count,
                                        float x, float y, float z, float rx, float ry, float rz) {
  auto* w = W(WrapperHandle);
  if (!w) return 0;
  // The count is held to what the span really contains: 10 asked of 4 points reads 4, and a
  // negative count reads none. The loop below relies on this to stay inside the span.
  int n = std::clamp(count, 0, static_cast<int>(points.size()));
  std::vector<gfx::Vec3> p;
  for (int i = 0; i < n; ++i) p.push_back(ToGfx(points[i]));
  w->AddConvexHull(body, p, Place(x, y, z, rx, ry, rz));
  return 0;
}

// The hull is taken from the actor's deformed vertices, with its own scale applied. The points are
// copied when the call is made, so a later change of pose does not alter the shape.
int CTVPhysics::AddActorEx(int body, const std::shared_ptr<CTVActor>& actor, int, float x, float y,
                           float z, float rx, float ry, float rz) {
  auto* w = W(WrapperHandle);
  auto* a = ActorOf(actor);
  if (w && a)
    w->AddConvexHull(body, Points(Scaled(a->Deformed(), a->transform.Scale())),
                     Place(x, y, z, rx, ry, rz));
  return 0;
}

int CTVPhysics::AddActor(int body, const std::shared_ptr<CTVActor>& actor, int, int) {
  return AddActorEx(body, actor, 0, 0, 0, 0, 0, 0, 0);
}

// The actor's counterpart of CreateMeshBody, with the same split of scale into the points and
// rotation and position into the body. The shape is a convex hull even at mass 0, with no
// triangle-mesh case. A missing actor leaves a body without a shape.
int CTVPhysics::CreateActorBody(const std::shared_ptr<CTVActor>& actor, float mass, int) {
  auto* w = W(WrapperHandle);
  if (!w) return 0;
  int body = w->CreateBody(mass);
  if (auto* a = ActorOf(actor)) {
    gfx::Mat4 world = a->World();
    w->AddConvexHull(body, Points(Scaled(a->Deformed(), WorldScale(world))), gfx::Mat4::Identity());
    w->SetMatrix(body, Unscaled(world));
  }
  return body;
}

// Collects the vertices that belong mainly to one bone and wraps them in a hull. Membership comes
// from the weights of the model's undeformed geometry, while the positions come from the deformed
// one, so index i must mean the same vertex in both. The loop stops at the shorter of the two
// lists.
int CTVPhysics::AddActorBone(int body, const std::shared_ptr<CTVActor>& actor, int bone) {
  auto* w = W(WrapperHandle);
  auto* a = ActorOf(actor);
  if (!w || !a) return 0;
  const gfx::MeshGeometry& g = a->Deformed();
  const gfx::MeshGeometry& rest = a->model->geometry;
  std::vector<gfx::Vec3> points;
  for (std::size_t i = 0; i < g.vertices.size() && i < rest.vertices.size(); ++i) {
    const gfx::MeshVertex& v = rest.vertices[i];
    int best = 0;
    // Finds the slot with the largest weight. The comparison is strict, so a tie goes to the
    // earlier slot: with weights 0.5 and 0.5 for bones 3 and 7 the vertex counts for bone 3 only,
    // and no vertex is given to two bones.
    for (int s = 1; s < gfx::kMaxInfluences; ++s)
      if (v.weights[s] > v.weights[best]) best = s;
    // A largest weight of 0 means the vertex is bound to nothing. Without this test its slot 0
    // would still name a bone, and the vertex could be counted for it.
    if (v.weights[best] > 0 && v.bones[best] == bone) points.push_back(g.vertices[i].position);
  }
  w->AddConvexHull(body, points, gfx::Mat4::Identity());
  return 0;
}

int CTVPhysics::AddEllipsoidEx(int body, const cTV_3DVECTOR& radii, float x, float y, float z,
                               float rx, float ry, float rz) {
  if (auto* w = W(WrapperHandle)) w->AddEllipsoid(body, ToGfx(radii), Place(x, y, z, rx, ry, rz));
  return 0;
}

int CTVPhysics::AddEllipsoid(int body, const cTV_3DVECTOR& centre, const cTV_3DVECTOR& radii) {
  if (auto* w = W(WrapperHandle))
    w->AddEllipsoid(body, ToGfx(radii), gfx::Translation(ToGfx(centre)));
  return 0;
}

int CTVPhysics::FreezeBody(int body) {
  if (auto* w = W(WrapperHandle)) w->Freeze(body);
  return 0;
}

int CTVPhysics::UnfreezeBody(int body) {
  if (auto* w = W(WrapperHandle)) w->Unfreeze(body);
  return 0;
}

int CTVPhysics::SyncBodiesWithBones(const std::shared_ptr<CTVActor>&) {
  return 0;
}

int CTVPhysics::SetJointCollision(int joint, int collide) {
  if (auto* w = W(WrapperHandle)) w->SetJointCollision(joint, collide != 0);
  return 0;
}

int CTVPhysics::SetMaterialInteractionContinuousCollision(int g1, int g2, int enable) {
  if (auto* w = W(WrapperHandle)) w->Interaction(g1, g2).continuous = enable != 0;
  return 0;
}

int CTVPhysics::AddCapsule(int body, const cTV_3DVECTOR& centre, float radius, float height) {
  if (auto* w = W(WrapperHandle))
    w->AddCapsule(body, radius, height, gfx::Translation(ToGfx(centre)));
  return 0;
}

int CTVPhysics::AddCapsuleEx(int body, float radius, float height, float x, float y, float z,
                             float rx, float ry, float rz) {
  if (auto* w = W(WrapperHandle)) w->AddCapsule(body, radius, height, Place(x, y, z, rx, ry, rz));
  return 0;
}

float CTVPhysics::GetBodyMass(int body) {
  auto* w = W(WrapperHandle);
  return w ? w->Mass(body) : 0.0f;
}

int CTVPhysics::SetBodyCenterOfMass(int body, const cTV_3DVECTOR& centre) {
  if (auto* w = W(WrapperHandle)) w->SetCenterOfMass(body, ToGfx(centre));
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetBodyCenterOfMass(int body) {
  auto* w = W(WrapperHandle);
  return w ? FromGfx(w->CenterOfMass(body)) : cTV_3DVECTOR{};
}

int CTVPhysics::SetWorldSize(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
  if (auto* w = W(WrapperHandle)) w->SetWorldSize(ToGfx(min), ToGfx(max));
  return 0;
}

int CTVPhysics::CreateUniversalJoint(int body1, int body2, const cTV_3DVECTOR& pivot,
                                     const cTV_3DVECTOR& axis1, const cTV_3DVECTOR&) {
  auto* w = W(WrapperHandle);
  return w ? w->CreateJoint(gfx::JointKind::kUniversal, body1, body2, ToGfx(pivot), ToGfx(axis1))
           : 0;
}

int CTVPhysics::SetUniversalJointLimits(int, float, float, float, float) {
  return 0;
}

cTV_3DVECTOR CTVPhysics::GetBodyRotation(int body) {
  auto* w = W(WrapperHandle);
  if (!w) return {};
  // The rotation goes from quaternion to matrix to angles, then into the engine's unit. Different
  // angle triples can describe one rotation, so the values read back may differ from those given
  // to SetBodyRotation: a yaw of 370 degrees is the same turn as 10.
  gfx::Vec3 e = gfx::EulerFromMatrix(gfx::RotationQuat(w->Rotation(body)));
  return {gfx::FromRadians(e.x), gfx::FromRadians(e.y), gfx::FromRadians(e.z)};
}

int CTVPhysics::SetVehicleWheelMaterialGroup(int, int, int) {
  return 0;
}

int CTVPhysics::SetBodyCollidable(int body, int collidable) {
  if (auto* w = W(WrapperHandle)) w->SetCollidable(body, collidable != 0);
  return 0;
}

int CTVPhysics::AdvancedCollision(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end,
                                  cTV_COLLISIONRESULT& result) {
  // Cleared before anything can return early, so a result reused from an earlier ray does not
  // still show the old hit.
  result = cTV_COLLISIONRESULT{};
  auto* w = W(WrapperHandle);
  if (!w) return 0;
  gfx::PhysicsRayHit hit = w->RayCast(ToGfx(start), ToGfx(end));
  if (!hit.hit) return 0;
  // A hit is reported through this field; the return value is 0 for hit and miss alike. iEntityID
  // receives the number of the body that was struck, not an engine entity index.
  result.bHasCollided = 1;
  result.fDistance = hit.distance;
  result.iEntityID = hit.body;
  result.vCollisionImpact = FromGfx(hit.impact);
  result.vCollisionNormal = FromGfx(hit.normal);
  return 0;
}

// The yes-or-no form of the ray query, for callers that need no hit details. Without a world
// nothing blocks the ray and the answer is 0.
int CTVPhysics::RayBlocked(const cTV_3DVECTOR& start, const cTV_3DVECTOR& end) {
  auto* w = W(WrapperHandle);
  return w && w->RayBlocked(ToGfx(start), ToGfx(end)) ? 1 : 0;
}

int CTVPhysics::PrepareRays() {
  if (auto* w = W(WrapperHandle)) w->PrepareRays();
  return 0;
}

int CTVPhysics::EnableCPUOptimizations(int enable) {
  if (auto* p = gfx::PhysicsTable().Find(WrapperHandle)) p->cpuOptimizations = enable;
  return 0;
}

int CTVPhysics::ComputeAccurateInerta(int) {
  return 0;
}
int CTVPhysics::DestroySimulation(int) {
  return 0;
}
int CTVPhysics::GetActiveSimulation() {
  return 0;
}
int CTVPhysics::SetActiveSimulation(int) {
  return 0;
}
int CTVPhysics::CreateNewSimulation() {
  return 0;
}

int CTVPhysics::TestCollision(int body1, int body2) {
  auto* w = W(WrapperHandle);
  return w && w->TestCollision(body1, body2) ? 1 : 0;
}

int CTVPhysics::SetThreadCount(int count) {
  if (auto* p = gfx::PhysicsTable().Find(WrapperHandle)) p->threadCount = count;
  return 0;
}
