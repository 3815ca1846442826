/*
 * Turns camera calls into reads and writes of a camera object held in the engine's camera table,
 * which the wrapper reaches through its integer handle. Setters store a transform relative to the
 * camera's parent plus projection settings; view, projection and frustum data are worked out from
 * these when asked for. Following and chasing reduce the target to a frame without scale, place
 * the camera by an offset in that frame, then aim it. Records cross the boundary through ToGfx and
 * FromGfx. When the handle names no camera, setters do nothing and queries give a neutral value.
 */
#include "foundation/tv3d65/core/CTVCamera.h"

#include <algorithm>

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"

namespace gfx = platform::gfx;

namespace {

// Looked up afresh in each method and not cached in the wrapper, because another wrapper of the
// same camera may destroy the object between two calls.
gfx::CameraObject* Cam(TVHandle h) {
  return gfx::CameraTable().Find(h);
}

// Depends on the viewport that is current at the moment of the call, so projection and visibility
// answers can change though the camera did not.
float Aspect(const gfx::CameraObject& c) {
  return gfx::CameraAspect(c, gfx::CurrentViewport());
}

}  // namespace

// Runs from the base destructor for wrappers made by create. It may come after an explicit
// Destroy; since identities are not reused, the stale handle cannot hit another camera.
int CTVCamera::Internal_DestroyBM(TVHandle handle) {
  gfx::CameraTable().Destroy(handle);
  return 0;
}

std::shared_ptr<CTVCamera> CTVCamera::create() {
  auto w = std::make_shared<CTVCamera>();
  w->WrapperHandle = gfx::CameraTable().Add(std::make_unique<gfx::CameraObject>());
  // The index repeats the table identity, which is known only once Add has returned.
  gfx::CameraTable().Find(w->WrapperHandle)->index = w->WrapperHandle;
  // Replaces the default release, which frees nothing; without this line the camera would stay in
  // the table after its last wrapper is gone.
  w->Internal_Destroy = &CTVCamera::Internal_DestroyBM;
  return w;
}

// The loop argument is ignored. The comma joins both assignments into one statement, so both stay
// under the null check.
int CTVCamera::SetPathSpeed(float speed, float startNode, int) {
  if (auto* c = Cam(WrapperHandle)) c->pathSpeed = speed, c->pathNode = startNode;
  return 0;
}

int CTVCamera::GetCameraIndex() {
  auto* c = Cam(WrapperHandle);
  return c ? c->index : 0;
}

int CTVCamera::SetCameraIndex(int) {
  return 0;
}

// The position is relative to the parent when there is one, and GetPosition answers in the same
// space. GetFrontPosition and GetWorldPosition work from the world matrix instead.
int CTVCamera::SetPosition(float x, float y, float z) {
  if (auto* c = Cam(WrapperHandle)) c->transform.SetPosition({x, y, z});
  return 0;
}

int CTVCamera::SetLookAt(float x, float y, float z) {
  if (auto* c = Cam(WrapperHandle)) gfx::CameraLookAt(*c, {x, y, z});
  return 0;
}

// The quaternion helper takes yaw first, so the arguments are reordered: SetRotation(10, 90, 0)
// passes yaw 90, pitch 10, roll 0.
int CTVCamera::SetRotation(float x, float y, float z) {
  if (auto* c = Cam(WrapperHandle))
    c->transform.SetRotation(
        gfx::QuatFromYawPitchRoll(gfx::ToRadians(y), gfx::ToRadians(x), gfx::ToRadians(z)));
  return 0;
}

cTV_3DVECTOR CTVCamera::GetPosition() {
  auto* c = Cam(WrapperHandle);
  return c ? FromGfx(c->transform.Position()) : cTV_3DVECTOR{};
}

// Rebuilt from position, rotation and look-at distance, not read from a stored point, so it moves
// along when the camera moves or turns. An unrotated camera at the origin with distance 5 answers
// (0, 0, 5).
cTV_3DVECTOR CTVCamera::GetLookAt() {
  auto* c = Cam(WrapperHandle);
  if (!c) return {};
  return FromGfx(c->transform.Position() +
                 gfx::Rotate({0, 0, 1}, c->transform.Rotation()) * c->lookAtDistance);
}

int CTVCamera::SetViewFrustum(float fov, float farPlane, float nearPlane) {
  if (auto* c = Cam(WrapperHandle)) {
    c->fovY = gfx::ToRadians(fov);
    c->farPlane = farPlane;
    c->nearPlane = nearPlane;
    // Both other projection modes are switched off, so this call takes effect even after
    // SetViewIsometric or SetCustomProjection.
    c->isometric = false;
    c->customProjection = false;
  }
  return 0;
}

// Leaves the stored field of view alone, so GetViewFrustum still reports the earlier angle while
// the view is orthographic.
int CTVCamera::SetViewIsometric(float width, float farPlane, float nearPlane) {
  if (auto* c = Cam(WrapperHandle)) {
    c->isometric = true;
    c->isometricWidth = width;
    c->farPlane = farPlane;
    c->nearPlane = nearPlane;
    c->customProjection = false;
  }
  return 0;
}

// The new turn is the left factor, which makes it act about the camera's own axis; RotateAxis
// multiplies on the other side for a world axis. Normalizing stops rounding errors from building
// up over many small turns. The second argument is ignored.
int CTVCamera::RotateX(float angle, int) {
  if (auto* c = Cam(WrapperHandle))
    c->transform.SetRotation(gfx::Normalize(
        gfx::QuatFromAxisAngle({1, 0, 0}, gfx::ToRadians(angle)) * c->transform.Rotation()));
  return 0;
}

int CTVCamera::RotateY(float angle, int) {
  if (auto* c = Cam(WrapperHandle))
    c->transform.SetRotation(gfx::Normalize(
        gfx::QuatFromAxisAngle({0, 1, 0}, gfx::ToRadians(angle)) * c->transform.Rotation()));
  return 0;
}

int CTVCamera::RotateZ(float angle, int) {
  if (auto* c = Cam(WrapperHandle))
    c->transform.SetRotation(gfx::Normalize(
        gfx::QuatFromAxisAngle({0, 0, 1}, gfx::ToRadians(angle)) * c->transform.Rotation()));
  return 0;
}

int CTVCamera::SetCamera(float x, float y, float z, float lookX, float lookY, float lookZ) {
  if (auto* c = Cam(WrapperHandle)) {
    c->transform.SetPosition({x, y, z});
    // Aiming comes after the move because the direction to the look-at point depends on where the
    // camera stands.
    gfx::CameraLookAt(*c, {lookX, lookY, lookZ});
  }
  return 0;
}

// Each amount is scaled along a rotated unit axis: forward on z, up on y, right on x. Unrotated,
// MoveRelative(2, 1, 0) adds (0, 1, 2) to the position.
int CTVCamera::MoveRelative(float forward, float up, float right, int) {
  if (auto* c = Cam(WrapperHandle)) {
    const gfx::Quat& q = c->transform.Rotation();
    c->transform.SetPosition(c->transform.Position() + gfx::Rotate({0, 0, 1}, q) * forward +
                             gfx::Rotate({0, 1, 0}, q) * up + gfx::Rotate({1, 0, 0}, q) * right);
  }
  return 0;
}

cTV_3DMATRIX CTVCamera::GetMatrix() {
  auto* c = Cam(WrapperHandle);
  return FromGfx(c ? gfx::CameraViewMatrix(*c) : gfx::Mat4::Identity());
}

cTV_3DMATRIX CTVCamera::GetRotationMatrix() {
  auto* c = Cam(WrapperHandle);
  return FromGfx(c ? gfx::RotationQuat(c->transform.Rotation()) : gfx::Mat4::Identity());
}

cTV_3DMATRIX CTVCamera::GetProjectionMatrix() {
  auto* c = Cam(WrapperHandle);
  return FromGfx(c ? gfx::CameraProjectionMatrix(*c, Aspect(*c)) : gfx::Mat4::Identity());
}

int CTVCamera::SetMatrix(const cTV_3DMATRIX& matrix) {
  auto* c = Cam(WrapperHandle);
  gfx::Mat4 world;
  if (c && gfx::Inverse(ToGfx(matrix), world)) {
    // The view matrix is taken relative to the parent, as the camera's placement is.
    gfx::Vec3 s, p;
    gfx::Quat q;
    gfx::Mat4 parentInverse;
    gfx::Inverse(gfx::ParentWorldMatrix(c->transform.Parent()), parentInverse);
    // Multiplying by the parent's inverse brings the world placement into the parent's space: with
    // an unrotated parent at x = 10, a view matrix for world x = 13 stores x = 3. The scale is
    // dropped, and a matrix that cannot be decomposed changes nothing.
    if (gfx::Decompose(world * parentInverse, s, q, p))
      c->transform.SetPosition(p), c->transform.SetRotation(q);
  }
  return 0;
}

// Takes only the rotation; translation and scale in the matrix are ignored.
int CTVCamera::SetRotationMatrix(const cTV_3DMATRIX& matrix) {
  if (auto* c = Cam(WrapperHandle)) {
    gfx::Vec3 s, p;
    gfx::Quat q;
    if (gfx::Decompose(ToGfx(matrix), s, q, p)) c->transform.SetRotation(q);
  }
  return 0;
}

// The planes and field of view stay stored beside the matrix, so GetViewFrustum does not describe
// it. SetViewFrustum or SetViewIsometric ends the custom mode.
int CTVCamera::SetCustomProjection(const cTV_3DMATRIX& matrix) {
  if (auto* c = Cam(WrapperHandle)) c->customProjection = true, c->projection = ToGfx(matrix);
  return 0;
}

cTV_3DVECTOR CTVCamera::GetRotation() {
  auto* c = Cam(WrapperHandle);
  if (!c) return {};
  // Angles are derived from the orientation, which keeps no count of full turns, so a yaw set as
  // 370 degrees does not come back as 370.
  gfx::Vec3 e = gfx::EulerFromMatrix(gfx::RotationQuat(c->transform.Rotation()));
  return {gfx::FromRadians(e.x), gfx::FromRadians(e.y), gfx::FromRadians(e.z)};
}

int CTVCamera::IsPointVisible(const cTV_3DVECTOR& point) {
  return IsSphereVisible(point, 0);
}

int CTVCamera::IsBoxVisible(const cTV_3DVECTOR& boxMin, const cTV_3DVECTOR& boxMax) {
  auto* c = Cam(WrapperHandle);
  if (!c) return 0;
  gfx::Plane planes[6];
  gfx::FrustumPlanes(*c, Aspect(*c), planes);
  // Sorting each component lets the caller pass any two opposite corners: (5, 0, 0) and (-5, 2, 1)
  // become (-5, 0, 0) and (5, 2, 1).
  gfx::Box box{gfx::Min(ToGfx(boxMin), ToGfx(boxMax)), gfx::Max(ToGfx(boxMin), ToGfx(boxMax))};
  return gfx::BoxInsidePlanes(box, planes, 6) ? 1 : 0;
}

int CTVCamera::IsSphereVisible(const cTV_3DVECTOR& centre, float radius) {
  auto* c = Cam(WrapperHandle);
  if (!c) return 0;
  gfx::Plane planes[6];
  gfx::FrustumPlanes(*c, Aspect(*c), planes);
  return gfx::SphereInsidePlanes(ToGfx(centre), radius, planes, 6) ? 1 : 0;
}

cTV_3DVECTOR CTVCamera::GetDirection() {
  auto* c = Cam(WrapperHandle);
  return c ? FromGfx(gfx::CameraDirection(*c)) : cTV_3DVECTOR{};
}

cTV_3DVECTOR CTVCamera::GetFrontPosition(float distance) {
  auto* c = Cam(WrapperHandle);
  if (!c) return {};
  gfx::Mat4 w = gfx::CameraWorldMatrix(*c);
  return FromGfx(w.Translation() + gfx::CameraDirection(*c) * distance);
}

namespace {

// Moves the camera toward `position` by `speed` (a fraction; 0 or less, or 1 and more: at once)
// and looks at `target`.
void Chase(gfx::CameraObject& c, const gfx::Vec3& position, const gfx::Vec3& target, float speed) {
  // The fraction applies per call, with no elapsed time: at 0.25 a camera at x = 0 heading for x =
  // 10 reaches 2.5, then 4.375. The approach is therefore faster when called more often.
  float t = (speed <= 0 || speed >= 1) ? 1.0f : speed;
  c.transform.SetPosition(gfx::Lerp(c.transform.Position(), position, t));
  gfx::CameraLookAt(c, target);
}

// Keeps the target's scale from stretching offsets: for an unrotated target at x = 10 with scale
// 2, offset (0, 0, -5) lands at (10, 0, -5), not (10, 0, -10). Without rotation the offset stays
// along the world axes. A matrix that cannot be decomposed yields its translation alone, even if
// rotation was asked for.
gfx::Mat4 Unscaled(const gfx::Mat4& m, bool useRotation) {
  gfx::Vec3 s, p;
  gfx::Quat q;
  if (!gfx::Decompose(m, s, q, p)) return gfx::Translation(m.Translation());
  return useRotation ? gfx::Compose({1, 1, 1}, q, p) : gfx::Translation(p);
}

}  // namespace

// The distance limits and the collide flag are accepted but have no effect.
int CTVCamera::ChaseCameraMatrix(const cTV_3DMATRIX& target, const cTV_3DVECTOR& offset,
                                 const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation,
                                 float, float, int) {
  if (auto* c = Cam(WrapperHandle)) {
    gfx::Mat4 frame = Unscaled(ToGfx(target), useRotation != 0);
    Chase(*c, gfx::TransformCoord(ToGfx(offset), frame),
          gfx::TransformCoord(ToGfx(lookAtOffset), frame), speed);
  }
  return 0;
}

int CTVCamera::ChaseObject(gfx::ObjectKind kind, TVHandle id, const cTV_3DVECTOR& offset,
                           const cTV_3DVECTOR& lookAtOffset, float speed, int useRotation) {
  gfx::Mat4 m;
  // If no world matrix can be had for the target, the camera keeps its placement and the result is
  // still 0.
  if (auto* c = Cam(WrapperHandle); c && gfx::WorldMatrixOf(kind, id, -1, m)) {
    gfx::Mat4 frame = Unscaled(m, useRotation != 0);
    Chase(*c, gfx::TransformCoord(ToGfx(offset), frame),
          gfx::TransformCoord(ToGfx(lookAtOffset), frame), speed);
  }
  return 0;
}

int CTVCamera::FollowObject(gfx::ObjectKind kind, TVHandle id, const cTV_3DVECTOR& offset) {
  gfx::Mat4 m;
  if (auto* c = Cam(WrapperHandle); c && gfx::WorldMatrixOf(kind, id, -1, m)) {
    gfx::Mat4 frame = Unscaled(m, true);
    // Speed 1 puts the camera in place at once, and the aim is the object's origin.
    Chase(*c, gfx::TransformCoord(ToGfx(offset), frame), frame.Translation(), 1);
  }
  return 0;
}

int CTVCamera::LookAtObject(gfx::ObjectKind kind, TVHandle id) {
  gfx::Mat4 m;
  if (auto* c = Cam(WrapperHandle); c && gfx::WorldMatrixOf(kind, id, -1, m))
    gfx::CameraLookAt(*c, m.Translation());
  return 0;
}

int CTVCamera::OrbitObject(gfx::ObjectKind kind, TVHandle id, int useRotation, float distance,
                           float horizontal, float vertical) {
  gfx::Mat4 m;
  if (auto* c = Cam(WrapperHandle); c && gfx::WorldMatrixOf(kind, id, -1, m)) {
    gfx::Mat4 frame = Unscaled(m, useRotation != 0);
    // The orbit point is computed around the origin and then carried into the target's frame, so
    // with useRotation set the orbit turns along with the object.
    gfx::Vec3 local = gfx::MoveAroundPoint({0, 0, 0}, distance, gfx::ToRadians(horizontal),
                                           gfx::ToRadians(vertical));
    c->transform.SetPosition(gfx::TransformCoord(local, frame));
    gfx::CameraLookAt(*c, frame.Translation());
  }
  return 0;
}

int CTVCamera::RotateAxis(const cTV_3DVECTOR& axis, float angle, int) {
  // A zero axis gives no direction to turn about, so it is skipped before a quaternion is built
  // from it.
  if (auto* c = Cam(WrapperHandle); c && ToGfx(axis) != gfx::Vec3{})
    c->transform.SetRotation(gfx::Normalize(
        c->transform.Rotation() * gfx::QuatFromAxisAngle(ToGfx(axis), gfx::ToRadians(angle))));
  return 0;
}

cTV_3DQUATERNION CTVCamera::GetQuaternion() {
  auto* c = Cam(WrapperHandle);
  return c ? FromGfx(c->transform.Rotation()) : cTV_3DQUATERNION{0, 0, 0, 1};
}

int CTVCamera::SetQuaternion(const cTV_3DQUATERNION& q) {
  // Normalizing lets callers pass a quaternion that is not of unit length.
  if (auto* c = Cam(WrapperHandle)) c->transform.SetRotation(gfx::Normalize(ToGfx(q)));
  return 0;
}

int CTVCamera::AttachTo(int parentType, int parentIndex, int sub, int keepWorld) {
  auto* c = Cam(WrapperHandle);
  if (!c) return 0;
  // Must be read before SetParent, since the world matrix depends on the parent. Without keepWorld
  // the stored local values simply apply under the new parent: local x = 3 under an unrotated,
  // unscaled parent at x = 10 becomes world x = 13.
  gfx::Mat4 world = gfx::CameraWorldMatrix(*c);
  SetParent(parentType, parentIndex, sub);
  if (keepWorld) {
    gfx::Mat4 parentInverse;
    gfx::Inverse(gfx::ParentWorldMatrix(c->transform.Parent()), parentInverse);
    c->transform.SetLocal(world * parentInverse);
    // The parent's inverse brings in its inverse scale, 0.5 for a parent scaled by 2; the reset
    // keeps the camera itself unscaled.
    c->transform.SetScale({1, 1, 1});
  }
  return 0;
}

int CTVCamera::SetParent(int parentType, int parentIndex, int sub) {
  if (auto* c = Cam(WrapperHandle)) {
    gfx::ObjectKind kind = gfx::ParentKindFromCode(parentType);
    // A camera never becomes its own parent.
    if (kind == gfx::ObjectKind::None ||
        (kind == gfx::ObjectKind::Camera && parentIndex == WrapperHandle))
      c->transform.SetParent({});
    else
      c->transform.SetParent({kind, parentIndex, sub});
  }
  return 0;
}

int CTVCamera::SimpleFollowingMatrix(const cTV_3DMATRIX& target, const cTV_3DVECTOR& offset) {
  if (auto* c = Cam(WrapperHandle)) {
    gfx::Mat4 frame = Unscaled(ToGfx(target), true);
    Chase(*c, gfx::TransformCoord(ToGfx(offset), frame), frame.Translation(), 1);
  }
  return 0;
}

// Without a camera the point comes back unchanged, as if the frame were the identity.
cTV_3DVECTOR CTVCamera::GetWorldPosition(const cTV_3DVECTOR& local) {
  auto* c = Cam(WrapperHandle);
  return c ? FromGfx(gfx::TransformCoord(ToGfx(local), gfx::CameraWorldMatrix(*c))) : local;
}

int CTVCamera::ResetPath(float node) {
  if (auto* c = Cam(WrapperHandle)) c->pathNode = node;
  return 0;
}

int CTVCamera::SetProjectionClipPlane(int enable, const cTV_PLANE& plane) {
  if (auto* c = Cam(WrapperHandle)) c->clipPlaneEnabled = enable, c->clipPlane = ToGfx(plane);
  return 0;
}

int CTVCamera::GetBasisVectors(cTV_3DVECTOR& front, cTV_3DVECTOR& right, cTV_3DVECTOR& up) {
  if (auto* c = Cam(WrapperHandle)) {
    gfx::Mat4 w = gfx::CameraWorldMatrix(*c);
    // The rows of the world matrix are the camera's axes: row 0 right, row 1 up, row 2 front.
    // Normalizing removes scale inherited from a parent. Without a camera the three outputs are
    // left untouched, so callers should initialise them.
    right = FromGfx(gfx::Normalize(gfx::Vec3{w.m[0][0], w.m[0][1], w.m[0][2]}));
    up = FromGfx(gfx::Normalize(gfx::Vec3{w.m[1][0], w.m[1][1], w.m[1][2]}));
    front = FromGfx(gfx::Normalize(gfx::Vec3{w.m[2][0], w.m[2][1], w.m[2][2]}));
  }
  return 0;
}

std::string CTVCamera::getName() {
  return gfx::CameraTable().Name(WrapperHandle);
}

int CTVCamera::setName(const std::string& name) {
  gfx::CameraTable().SetName(WrapperHandle, name);
  return 0;
}

int CTVCamera::SetCustomAspectRatio(float aspect) {
  if (auto* c = Cam(WrapperHandle)) c->customAspect = aspect;
  return 0;
}

int CTVCamera::OccQuery_Init(int maxQueries) {
  // A negative count is stored as 0. The number is only kept for OccQuery_GetMaxQueries.
  if (auto* c = Cam(WrapperHandle)) c->occlusionQueries = std::max(0, maxQueries);
  return 0;
}

// This and the query calls below keep no state, so their order and the shapes passed make no
// difference to the results.
int CTVCamera::OccQuery_Begin(int) {
  return 0;
}
int CTVCamera::OccQuery_End() {
  return 0;
}
int CTVCamera::OccQuery_GetData(int, int) {
  return 0;
}
int CTVCamera::OccQuery_DrawBox(const cTV_3DVECTOR&, const cTV_3DVECTOR&) {
  return 0;
}
int CTVCamera::OccQuery_DrawBoxEx(const cTV_3DVECTOR&, const cTV_3DVECTOR&, const cTV_3DMATRIX&) {
  return 0;
}
int CTVCamera::OccQuery_DrawQuad(const cTV_3DVECTOR&, const cTV_3DVECTOR&, const cTV_3DVECTOR&,
                                 const cTV_3DVECTOR&) {
  return 0;
}

// Acts at once for every wrapper of this camera, including one that does not own it. The handle
// keeps its value but names nothing afterwards.
int CTVCamera::Destroy() {
  gfx::CameraTable().Destroy(WrapperHandle);
  return 0;
}

// Answers the stored settings whatever projection mode is active, and leaves the outputs untouched
// when there is no camera.
int CTVCamera::GetViewFrustum(float& fov, float& farPlane, float& nearPlane) {
  if (auto* c = Cam(WrapperHandle)) {
    fov = gfx::FromRadians(c->fovY);
    farPlane = c->farPlane;
    nearPlane = c->nearPlane;
  }
  return 0;
}

int CTVCamera::GetFrustumPlanes(std::span<cTV_PLANE> planes) {
  auto* c = Cam(WrapperHandle);
  if (!c) return 0;
  // The helper fills six planes, so it writes to a local array and not to the caller's span, which
  // may be shorter.
  gfx::Plane p[6];
  gfx::FrustumPlanes(*c, Aspect(*c), p);
  for (std::size_t i = 0; i < std::min<std::size_t>(2, planes.size()); ++i)
    planes[i] = FromGfx(p[i]);
  return 0;
}

float CTVCamera::GetPathCurrentNode() {
  auto* c = Cam(WrapperHandle);
  return c ? c->pathNode : 0.0f;
}

int CTVCamera::SetTag(const std::string& tag) {
  if (auto* c = Cam(WrapperHandle)) c->tag = tag;
  return 0;
}

int CTVCamera::SetUserData(int data) {
  if (auto* c = Cam(WrapperHandle)) c->userData = data;
  return 0;
}

int CTVCamera::GetUserData() {
  auto* c = Cam(WrapperHandle);
  return c ? c->userData : 0;
}

std::string CTVCamera::GetTag() {
  auto* c = Cam(WrapperHandle);
  return c ? c->tag : std::string();
}

int CTVCamera::OccQuery_GetMaxQueries() {
  auto* c = Cam(WrapperHandle);
  return c ? c->occlusionQueries : 0;
}

int CTVCamera::GetFrustumPoints(std::span<cTV_3DVECTOR> points) {
  auto* c = Cam(WrapperHandle);
  if (!c) return 0;
  gfx::Vec3 corners[8];
  gfx::FrustumCorners(*c, Aspect(*c), corners);
  // A span of 3 receives the first three corners and an empty one none; the return value is 0
  // either way.
  for (std::size_t i = 0; i < std::min<std::size_t>(8, points.size()); ++i)
    points[i] = FromGfx(corners[i]);
  return 0;
}
