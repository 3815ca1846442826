// Maths, picking, input and the physics world, as the game reaches them through the engine.

#include <algorithm>
#include <cmath>

#include "engine/host/EngineHost.h"
#include "engine/render/entities/Velmor3DEntity.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/core/CTVEngine.h"
#include "foundation/tv3d65/core/CTVInputEngine.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/core/CTVWindow.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"

namespace {

// Gives the game one place to rotate vectors, pick with rays, read input and run the physics
// world, mostly by forwarding to the engine's subsystem objects. Each subsystem pointer is tested
// before use, and when it is null the call does nothing or returns a neutral value. Picking and
// projection share the class-wide scratch vectors, so a later call overwrites what an earlier one
// left there. The physics world exists between InitializePhysics and ShutdownPhysics, and the
// other physics calls have an effect only in that span.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Slots 0, 1 and 2 of the scratch array hold the ray start, ray end and plane intersection. They
// are references, so assigning through them changes the class-wide array.
cTV_3DVECTOR& RayStart() {
  return VelmorGraphicsEngine::ScratchVector[0];
}
cTV_3DVECTOR& RayEnd() {
  return VelmorGraphicsEngine::ScratchVector[1];
}
cTV_3DVECTOR& Intersection() {
  return VelmorGraphicsEngine::ScratchVector[2];
}

// Keeps key codes within 0 to 255 before they reach the host's key state; other codes read as not
// pressed.
bool ValidKey(int code) {
  return code >= 0 && code < 256;
}

}  // namespace

// ---- Maths ----

cTV_3DVECTOR VelmorGraphicsEngine::MultiplyVectorByQuat(const cTV_3DVECTOR& v,
                                                        const cTV_3DQUATERNION& q) {
  // This is the rotation matrix of the quaternion written out and applied to v. A quarter turn
  // about z, q = (0, 0, 0.7071, 0.7071), takes (1, 0, 0) to (0, 1, 0): w*w - z*z gives 0 and 2*w*z
  // gives 1. The quaternion should have unit length, since any other length scales the result by
  // its square.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  cTV_3DVECTOR r;
  r.x =
      (w * w + x * x - y * y - z * z) * v.x + 2 * (x * y - w * z) * v.y + 2 * (x * z + w * y) * v.z;
  r.y =
      2 * (x * y + w * z) * v.x + (w * w - x * x + y * y - z * z) * v.y + 2 * (y * z - w * x) * v.z;
  r.z =
      2 * (x * z - w * y) * v.x + 2 * (y * z + w * x) * v.y + (w * w - x * x - y * y + z * z) * v.z;
  return r;
}

int VelmorGraphicsEngine::RotateVectorByQuaternion(cTV_3DVECTOR& v, const cTV_3DQUATERNION& q) {
  v = MultiplyVectorByQuat(v, q);
  return 0;
}

int VelmorGraphicsEngine::QuatToEuler(const cTV_3DQUATERNION& q, cTV_3DVECTOR& out) {
  // Works in double and returns degrees. For q = (0, 0, 0.7071, 0.7071) only out.z is nonzero,
  // with atan2(1, 0) giving 90. Both atan2 angles are unaffected by the quaternion's length, but
  // the asin term is not, so the input should be of unit length.
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  out.x = static_cast<float>(std::atan2(2 * (y * z + x * w), -x * x - y * y + z * z + w * w) *
                             kDegreesPerRadian);
  // A unit quaternion read from single-precision fields can put the sine a hair past 1 at the
  // poles; clamping keeps 90 degrees there instead of a NaN and changes nothing elsewhere.
  const double sine = std::clamp(-2 * (x * z - y * w), -1.0, 1.0);
  out.y = static_cast<float>(std::asin(sine) * kDegreesPerRadian);
  out.z = static_cast<float>(std::atan2(2 * (x * y + z * w), x * x - y * y - z * z + w * w) *
                             kDegreesPerRadian);
  return 0;
}

float VelmorGraphicsEngine::GetDistance3D(float x1, float y1, float z1, float x2, float y2,
                                          float z2) {
  return TVMathLibrary ? TVMathLibrary->GetDistance3D(x1, y1, z1, x2, y2, z2) : 0.0f;
}

cTV_3DVECTOR VelmorGraphicsEngine::MoveAroundPoint(const cTV_3DVECTOR& point, float a, float b,
                                                   float c) {
  // Without the maths library the point comes back where it was.
  return TVMathLibrary ? TVMathLibrary->MoveAroundPoint(point, a, b, c) : point;
}

int VelmorGraphicsEngine::QuaternionFromRotationMatrix(cTV_3DQUATERNION& q, const cTV_3DMATRIX& m) {
  // Without the maths library q keeps its earlier value, so callers should set it beforehand; the
  // slerp and multiply methods below treat their output the same way.
  if (TVMathLibrary) TVMathLibrary->TVQuaternionRotationMatrix(q, m);
  return 0;
}

int VelmorGraphicsEngine::SlerpQuaternion(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q1,
                                          const cTV_3DQUATERNION& q2, float t) {
  if (TVMathLibrary) TVMathLibrary->TVQuaternionSlerp(out, q1, q2, t);
  return 0;
}

int VelmorGraphicsEngine::MultiplyQuaternions(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                                              const cTV_3DQUATERNION& b) {
  if (TVMathLibrary) TVMathLibrary->TVQuaternionMultiply(out, a, b);
  return 0;
}

cTV_3DVECTOR VelmorGraphicsEngine::TFormVectorcTV(const cTV_3DVECTOR& v,
                                                  const cTV_3DQUATERNION* from,
                                                  const cTV_3DQUATERNION* to) {
  // A null quaternion stands for world space: the vector is first turned out of the from frame
  // into world axes, then into the to frame by the inverse rotation. With equal unit quaternions
  // on both sides the two turns cancel and v comes back, apart from rounding.
  cTV_3DVECTOR r = v;
  if (from) r = MultiplyVectorByQuat(r, *from);
  if (!to) return r;
  // Starting from the identity means that without the maths library the second rotation changes
  // nothing, instead of using unset values.
  cTV_3DQUATERNION inverse = cTV_3DQUATERNION::create(0, 0, 0, 1);
  if (TVMathLibrary) TVMathLibrary->TVQuaternionInverse(inverse, *to);
  return MultiplyVectorByQuat(r, inverse);
}

cTV_3DVECTOR VelmorGraphicsEngine::TFormVector(const cTV_3DVECTOR& v, Velmor3DEntity* fromEntity,
                                               Velmor3DEntity* toEntity) {
  cTV_3DQUATERNION from, to;
  if (fromEntity) from = fromEntity->GetQuaternion();
  if (toEntity) to = toEntity->GetQuaternion();
  // A missing entity is passed on as a null pointer, so its unset local quaternion is never read.
  // The addresses need to last only for this call.
  return TFormVectorcTV(v, fromEntity ? &from : nullptr, toEntity ? &to : nullptr);
}

cTV_3DVECTOR VelmorGraphicsEngine::ReOrientPoint(const cTV_3DVECTOR& v, Velmor3DEntity* fromEntity,
                                                 Velmor3DEntity* toEntity) {
  // Only the rotations are applied; the entities' positions play no part, unlike in TFormPoint.
  return TFormVector(v, fromEntity, toEntity);
}

cTV_3DVECTOR VelmorGraphicsEngine::TFormNormal(const cTV_3DVECTOR& v, Velmor3DEntity* fromEntity,
                                               Velmor3DEntity* toEntity) {
  cTV_3DVECTOR r = TFormVector(v, fromEntity, toEntity);
  // The input's length is dropped, so the result serves as a direction only.
  r.Normalize();
  return r;
}

// The translation comes after both rotations: for a point going from an entity into world space
// this is the usual local-to-world transform.
cTV_3DVECTOR VelmorGraphicsEngine::TFormPoint(const cTV_3DVECTOR& p, Velmor3DEntity* fromEntity,
                                              Velmor3DEntity* toEntity) {
  cTV_3DVECTOR r = TFormVector(p, fromEntity, toEntity);
  // With an entity at (10, 0, 0) turned 90 degrees about z and no target entity, the point (1, 0,
  // 0) rotates to (0, 1, 0) and then moves to (10, 1, 0).
  if (fromEntity) r.Add(fromEntity->GetPositionVector());
  if (toEntity) r.Subtract(toEntity->GetPositionVector());
  return r;
}

// ---- Camera and picking ----

int VelmorGraphicsEngine::SetCamera(const std::shared_ptr<CTVCamera>& camera) {
  if (TVEngine) TVEngine->SetCamera(camera);
  return 0;
}

std::shared_ptr<CTVCamera> VelmorGraphicsEngine::GetCamera() {
  return TVEngine ? TVEngine->GetCamera() : nullptr;
}

int VelmorGraphicsEngine::SimpleLinePick(float x1, float y1, float z1, float x2, float y2, float z2,
                                         int objectTypes, int testType) {
  RayStart() = cTV_3DVECTOR::create(x1, y1, z1);
  RayEnd() = cTV_3DVECTOR::create(x2, y2, z2);
  // Without a scene the answer is 0, yet the scratch ray has already been replaced.
  return TVScene ? TVScene->Collision(RayStart(), RayEnd(), objectTypes, testType) : 0;
}

std::shared_ptr<cTV_COLLISIONRESULT> VelmorGraphicsEngine::ComplexLinePick(
    float x1, float y1, float z1, float x2, float y2, float z2, int objectTypes, int testType) {
  RayStart() = cTV_3DVECTOR::create(x1, y1, z1);
  RayEnd() = cTV_3DVECTOR::create(x2, y2, z2);
  if (!TVScene) return nullptr;
  int count = 1;
  std::vector<cTV_COLLISIONRESULT> results =
      TVScene->AdvancedCollision(RayStart(), RayEnd(), objectTypes, testType, count);
  // Both the list and the count must report a hit before the first entry is read; otherwise the
  // caller gets null.
  if (results.empty() || count < 1) return nullptr;
  // The first result is copied to the heap because the vector holding it ends with this function.
  return std::make_shared<cTV_COLLISIONRESULT>(results.front());
}

int VelmorGraphicsEngine::MousePickTo(const std::shared_ptr<CTVCollisionResult>& result,
                                      int objectTypes, int testType) {
  int x = 0, y = 0;
  velmor::EngineHost& host = velmor::EngineHost::Get();
  host.MousePosition(x, y);
  const velmor::EngineHost::GUIScreen screen = host.Screen();
  // With the mouse outside the GUI screen or no scene, the pick is skipped and result stays as the
  // caller passed it. The return value is 0 in both cases, so it says nothing about a hit.
  if (x >= 0 && y >= 0 && x <= screen.Width && y <= screen.Height && TVScene) {
    TVScene->MousePickTo(result, x, y, objectTypes, testType);
  }
  return 0;
}

namespace {

// The pick ray through the screen point, met with the plane.
void PickOnPlane(CTVMathLibrary* maths, int x, int y, const cTV_PLANE& plane, float& X, float& Z) {
  // Without the maths library X and Z keep the caller's values.
  if (!maths) return;
  // The order matters: this call fills the scratch ray that the plane intersection on the next
  // line reads.
  maths->GetMousePickVectors(static_cast<float>(x), static_cast<float>(y), RayStart(), RayEnd());
  maths->TVPlaneIntersectLine(Intersection(), plane, RayStart(), RayEnd());
  // Only X and Z are handed back, since the caller chose the plane and so knows the height.
  X = Intersection().x;
  Z = Intersection().z;
}

}  // namespace

int VelmorGraphicsEngine::GetMousePickGroundPlaneIntersection(int x, int y, float& X, float& Z) {
  // The plane (0, 1, 0, 0) is y = 0, the ground.
  PickOnPlane(TVMathLibrary.get(), x, y, cTV_PLANE::create(0, 1, 0, 0), X, Z);
  return 0;
}

// The plane (0, -1, 0, planeY) is the plane y = planeY.
int VelmorGraphicsEngine::GetMousePickYPlaneIntersection(int x, int y, float planeY, float& X,
                                                         float& Z) {
  PickOnPlane(TVMathLibrary.get(), x, y, cTV_PLANE::create(0, -1, 0, planeY), X, Z);
  return 0;
}

int VelmorGraphicsEngine::Project3DPointTo2D(float x, float y, float z, float& sx, float& sy) {
  RayStart() = cTV_3DVECTOR::create(x, y, z);
  // Without the 2D screen object sx and sy are not written.
  if (TVScreen2D) TVScreen2D->Math_3DPointTo2D(RayStart(), sx, sy, 1);
  return 0;
}

// ---- Input ----

int VelmorGraphicsEngine::KeyDown(int code) {
  if (!ValidKey(code)) return 0;
  return velmor::EngineHost::Get().KeyState(code) == 1 ? 1 : 0;
}

int VelmorGraphicsEngine::KeyJustPressed(int code) {
  if (!ValidKey(code)) return 0;
  velmor::EngineHost& host = velmor::EngineHost::Get();
  // True only while the key is down now and was not down in the host's previous state, so a held
  // key stops counting once that previous state catches up.
  return host.KeyState(code) == 1 && host.PreviousKeyState(code) != 1 ? 1 : 0;
}

int VelmorGraphicsEngine::SetMousePosition(int x, int y) {
  if (TVInputEngine) TVInputEngine->SetMousePosition(x, y);
  return 0;
}

int VelmorGraphicsEngine::GetMousePosition(int& x, int& y) {
  if (TVWindow) TVWindow->GetMousePosition(x, y);
  return 0;
}

int VelmorGraphicsEngine::GetMouseState(int& x, int& y, int& b1, int& b2, int& b3, int& b4,
                                        int& roll) {
  if (TVInputEngine) TVInputEngine->GetAbsMouseState(x, y, b1, b2, b3, b4, roll);
  // Must follow the input engine's call: it overwrites x and y with the window's mouse position,
  // while buttons and roll stay from the input engine. Without a window the input engine's x and y
  // remain.
  GetMousePosition(x, y);
  return 0;
}

// ---- Physics ----

int VelmorGraphicsEngine::InitializePhysics() {
  // The world must exist before bodies can be created, as those methods return null without it.
  // The solver and friction models chosen here are starting values that the setters below can
  // replace.
  TVPhysics = CTVPhysics::Create();
  TVPhysics->Initialize();
  TVPhysics->SetThreadCount(1);
  TVPhysics->EnableCPUOptimizations(1);
  TVPhysics->SetSolverModel(2);
  TVPhysics->SetFrictionModel(1);
  // Gravity is read at this moment and used as the y component alone; SetPhysicsGlobalGravity can
  // later set a full vector.
  TVPhysics->SetGlobalGravity(cTV_3DVECTOR::create(0, Gravity, 0));
  return 0;
}

int VelmorGraphicsEngine::ShutdownPhysics() {
  // Unload needs the object, so it comes before the reset. With no world both steps are harmless,
  // and the material library is still cleared.
  if (TVPhysics) TVPhysics->Unload();
  TVPhysics.reset();
  // Unloading drops every material group; a table left behind would name groups that are gone.
  VelmorPhysicsMaterial::ClearLibrary();
  return 0;
}

int VelmorGraphicsEngine::UpdatePhysics(float dt) {
  if (TVPhysics) TVPhysics->Simulate(dt);
  return 0;
}

int VelmorGraphicsEngine::UpdatePhysicsFixedStep(float dt, float step) {
  if (TVPhysics) TVPhysics->SimulateFixedStep(dt, step);
  return 0;
}

int VelmorGraphicsEngine::RenderDebugInfo(int flag) {
  if (TVPhysics) TVPhysics->RenderDebugInfo(flag);
  return 0;
}

// The first float is ignored. The integer n becomes the strength and f3 is cut to an integer flag,
// so n = 50 and f3 = 1 pass 50.0 and 1, while f3 = 0.9 would pass 0.
int VelmorGraphicsEngine::PhysicsExplosion(const cTV_3DVECTOR& position, float /*f1*/, float f2,
                                           int n, float f3) {
  if (TVPhysics) {
    // NOLINTNEXTLINE(bugprone-swapped-arguments): n is the strength and f3 the flag, on purpose
    TVPhysics->Explosion(position, f2, static_cast<float>(n), static_cast<int>(f3), -1.0f);
  }
  return 0;
}

int VelmorGraphicsEngine::SetPhysicsSolverModel(int model) {
  if (TVPhysics) TVPhysics->SetSolverModel(model);
  return 0;
}

int VelmorGraphicsEngine::SetPhysicsFrictionModel(int model) {
  if (TVPhysics) TVPhysics->SetFrictionModel(model);
  return 0;
}

int VelmorGraphicsEngine::SetPhysicsWorldSize(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max) {
  if (TVPhysics) TVPhysics->SetWorldSize(min, max);
  return 0;
}

int VelmorGraphicsEngine::SetPhysicsGlobalGravity(const cTV_3DVECTOR& gravity) {
  if (TVPhysics) TVPhysics->SetGlobalGravity(gravity);
  return 0;
}

// The count comes from PollEvents, so call this before reading events by index and keep the index
// below the count.
int VelmorGraphicsEngine::CountPhysicsEvents() {
  return TVPhysics ? TVPhysics->PollEvents() : 0;
}

int VelmorGraphicsEngine::GetPhysicsEventType(int index) {
  return TVPhysics ? TVPhysics->GetEventType(index) : 0;
}

// Here and in the two methods below, 0 can mean either an empty world or no world at all.
int VelmorGraphicsEngine::GetActivePhysicsBodyCount() {
  return TVPhysics ? TVPhysics->GetActiveBodyCount() : 0;
}

int VelmorGraphicsEngine::GetPhysicsBodyCount() {
  return TVPhysics ? TVPhysics->GetBodyCount() : 0;
}

int VelmorGraphicsEngine::GetPhysicsMemoryUsed() {
  return TVPhysics ? TVPhysics->GetMemoryUsed() : 0;
}
