#pragma once
// The engine's maths object: matrix, vector, quaternion, plane and colour operations, distances,
// angle conversions and the mouse-pick ray, computed by platform/gfx under its conventions
// (left-handed, +y up; row vectors times row-major matrices, translation in row 4; quaternion
// products apply the first factor first).
//
// Angles are in the engine's angle unit (CTVEngine::SetAngleSystem; degrees unless set), in and
// out; Deg2Rad and Rad2Deg convert regardless of it. Out-record members write their first argument
// (which may also be an input) and return 0.
//
// MoveAroundPoint(centre, distance, horizontal, vertical): the point `distance` from the centre,
// `horizontal` around the vertical axis (0 on the centre's -z side, growing clockwise seen from
// above) and at elevation `vertical`, where negative elevations lie above the centre. A camera
// there with yaw = horizontal and pitch = -vertical looks straight at the centre:
//   centre + distance * (-cos v sin h, -sin v, -cos v cos h).

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVMathLibrary : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVMathLibrary"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVMathLibrary> create();

  // Matrices.
  int TVMatrixTranslation(cTV_3DMATRIX& out, float x, float y, float z);
  int TVMatrixScaling(cTV_3DMATRIX& out, float x, float y, float z);
  int TVMatrixIdentity(cTV_3DMATRIX& out);
  int TVMatrixReflect(cTV_3DMATRIX& out, const cTV_PLANE& plane);
  // Flattens geometry onto the plane as seen from the light (w = 0: a direction, 1: a point).
  int TVMatrixShadow(cTV_3DMATRIX& out, const cTV_4DVECTOR& light, const cTV_PLANE& plane);
  int TVMatrixRotationYawPitchRoll(cTV_3DMATRIX& out, float yaw, float pitch, float roll);
  int TVMatrixRotationX(cTV_3DMATRIX& out, float angle);
  int TVMatrixRotationY(cTV_3DMATRIX& out, float angle);
  int TVMatrixRotationZ(cTV_3DMATRIX& out, float angle);
  // A singular matrix gives the identity and a determinant of 0.
  int TVMatrixInverse(cTV_3DMATRIX& out, float& determinant, const cTV_3DMATRIX& source);
  int TVMatrixTranspose(cTV_3DMATRIX& out, const cTV_3DMATRIX& source);
  int TVMatrixRotationQuaternion(cTV_3DMATRIX& out, const cTV_3DQUATERNION& q);
  // a x b: applies a first, then b.
  int TVMatrixMultiply(cTV_3DMATRIX& out, const cTV_3DMATRIX& a, const cTV_3DMATRIX& b);
  int TVMatrixRotationAxis(cTV_3DMATRIX& out, const cTV_3DVECTOR& axis, float angle);
  int TVMatrixLerp(cTV_3DMATRIX& out, const cTV_3DMATRIX& a, const cTV_3DMATRIX& b, float amount);
  // The view matrix of an eye looking at a point.
  int TVMatrixLookAt(cTV_3DMATRIX& out, const cTV_3DVECTOR& eye, const cTV_3DVECTOR& at,
                     const cTV_3DVECTOR& up);
  // Source = Scale * Rotation * Translation. A matrix with a zero scale leaves the rotation as
  // the identity.
  int TVMatrixDecompose(cTV_3DVECTOR& scale, cTV_3DQUATERNION& rotation, cTV_3DVECTOR& translation,
                        const cTV_3DMATRIX& source);
  // The projection `projection` with its near plane replaced by `plane` (world space, seen through
  // `view`): oblique near-plane clipping.
  int TVMatrixClipPlaneProjection(cTV_3DMATRIX& out, const cTV_3DMATRIX& view,
                                  const cTV_3DMATRIX& projection, const cTV_PLANE& plane);
  // The source followed by a mirror along z, which turns the winding (and so the culling) of
  // what it transforms.
  int TVMatrixInvertReflectCulling(cTV_3DMATRIX& out, const cTV_3DMATRIX& source);
  int TVConvertQuaternionToMatrix(cTV_3DMATRIX& out, const cTV_3DQUATERNION& q);
  int TVConvertMatrixToQuaternion(cTV_3DQUATERNION& out, const cTV_3DMATRIX& m);
  // (pitch, yaw, roll) of the matrix's rotation, as CTVCamera::GetRotation answers them.
  int TVEulerAnglesFromMatrix(cTV_3DVECTOR& out, const cTV_3DMATRIX& m);

  // 3D vectors.
  int TVVec3Hermite(cTV_3DVECTOR& out, const cTV_3DVECTOR& v1, const cTV_3DVECTOR& t1,
                    const cTV_3DVECTOR& v2, const cTV_3DVECTOR& t2, float amount);
  int TVVec3CatmulRom(cTV_3DVECTOR& out, const cTV_3DVECTOR& v0, const cTV_3DVECTOR& v1,
                      const cTV_3DVECTOR& v2, const cTV_3DVECTOR& v3, float amount);
  int TVVec3BaryCentric(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b,
                        const cTV_3DVECTOR& c, float f, float g);
  int TVVec3Add(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  int TVVec3Subtract(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  int TVVec3Minimize(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  int TVVec3Maximize(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  int TVVec3Cross(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  int TVVec3Scale(cTV_3DVECTOR& out, const cTV_3DVECTOR& v, float factor);
  // A zero vector stays zero.
  int TVVec3Normalize(cTV_3DVECTOR& out, const cTV_3DVECTOR& v);
  // Inline, as the two quaternion members below: the entities' tween runs them every frame.
  int TVVec3Lerp(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, float amount) {
    out = FromGfx(platform::gfx::Lerp(ToGfx(a), ToGfx(b), amount));
    return 0;
  }
  // a * factor + b.
  int TVVec3MultiplyAdd(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, float factor,
                        const cTV_3DVECTOR& b);
  int TVVec3TransformNormal(cTV_3DVECTOR& out, const cTV_3DVECTOR& v, const cTV_3DMATRIX& m);
  int TVVec3TransformCoord(cTV_3DVECTOR& out, const cTV_3DVECTOR& v, const cTV_3DMATRIX& m);
  int TVVec3Transform(cTV_4DVECTOR& out, const cTV_3DVECTOR& v, const cTV_3DMATRIX& m);
  // Rotates by pitch (x), yaw (y) and roll (z), as CTVCamera::SetRotation.
  int TVVec3Rotate(cTV_3DVECTOR& out, const cTV_3DVECTOR& v, float x, float y, float z);

  // 2D vectors.
  int TVVec2Add(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  int TVVec2BaryCentric(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b,
                        const cTV_2DVECTOR& c, float f, float g);
  int TVVec2CatmulRom(cTV_2DVECTOR& out, const cTV_2DVECTOR& v0, const cTV_2DVECTOR& v1,
                      const cTV_2DVECTOR& v2, const cTV_2DVECTOR& v3, float amount);
  int TVVec2Hermite(cTV_2DVECTOR& out, const cTV_2DVECTOR& v1, const cTV_2DVECTOR& t1,
                    const cTV_2DVECTOR& v2, const cTV_2DVECTOR& t2, float amount);
  int TVVec2Lerp(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b, float amount);
  int TVVec2Maximize(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  int TVVec2Minimize(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  int TVVec2Normalize(cTV_2DVECTOR& out, const cTV_2DVECTOR& v);
  int TVVec2Scale(cTV_2DVECTOR& out, const cTV_2DVECTOR& v, float factor);
  int TVVec2Subtract(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  // The point (x, y, 0, 1).
  int TVVec2Transform(cTV_4DVECTOR& out, const cTV_2DVECTOR& v, const cTV_3DMATRIX& m);
  int TVVec2TransformCoord(cTV_2DVECTOR& out, const cTV_2DVECTOR& v, const cTV_3DMATRIX& m);
  int TVVec2TransformNormal(cTV_2DVECTOR& out, const cTV_2DVECTOR& v, const cTV_3DMATRIX& m);
  // Counter-clockwise from +x toward +y.
  int TVVec2Rotate(cTV_2DVECTOR& out, const cTV_2DVECTOR& v, float angle);

  // 4D vectors.
  int TVVec4Add(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b);
  int TVVec4BaryCentric(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b,
                        const cTV_4DVECTOR& c, float f, float g);
  int TVVec4CatmulRom(cTV_4DVECTOR& out, const cTV_4DVECTOR& v0, const cTV_4DVECTOR& v1,
                      const cTV_4DVECTOR& v2, const cTV_4DVECTOR& v3, float amount);
  int TVVec4Hermite(cTV_4DVECTOR& out, const cTV_4DVECTOR& v1, const cTV_4DVECTOR& t1,
                    const cTV_4DVECTOR& v2, const cTV_4DVECTOR& t2, float amount);
  int TVVec4Lerp(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b, float amount);
  int TVVec4Maximize(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b);
  int TVVec4Minimize(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b);
  int TVVec4Normalize(cTV_4DVECTOR& out, const cTV_4DVECTOR& v);
  int TVVec4Scale(cTV_4DVECTOR& out, const cTV_4DVECTOR& v, float factor);
  int TVVec4Subtract(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b);
  int TVVec4Transform(cTV_4DVECTOR& out, const cTV_4DVECTOR& v, const cTV_3DMATRIX& m);
  // x, y, z rotated as TVVec3Rotate; w kept.
  int TVVec4Rotate(cTV_4DVECTOR& out, const cTV_4DVECTOR& v, float x, float y, float z);

  // Quaternions.
  int TVQuaternionBaryCentric(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                              const cTV_3DQUATERNION& b, const cTV_3DQUATERNION& c, float f,
                              float g);
  int TVQuaternionConjugate(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q);
  int TVQuaternionExp(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q);
  int TVQuaternionIdentity(cTV_3DQUATERNION& out);
  int TVQuaternionInverse(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q);
  int TVQuaternionLn(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q);
  // a x b: the rotation a, then b.
  int TVQuaternionMultiply(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                           const cTV_3DQUATERNION& b);
  int TVQuaternionNormalize(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q) {
    out = FromGfx(platform::gfx::Normalize(ToGfx(q)));
    return 0;
  }
  int TVQuaternionRotationAxis(cTV_3DQUATERNION& out, const cTV_3DVECTOR& axis, float angle);
  int TVQuaternionRotationMatrix(cTV_3DQUATERNION& out, const cTV_3DMATRIX& m);
  int TVQuaternionRotationYawPitchRoll(cTV_3DQUATERNION& out, float yaw, float pitch, float roll);
  int TVQuaternionLerp(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b,
                       float amount);
  // Shortest-path spherical interpolation.
  int TVQuaternionSlerp(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b,
                        float amount) {
    out = FromGfx(platform::gfx::Slerp(ToGfx(a), ToGfx(b), amount));
    return 0;
  }

  // Planes (Normal . p + Dist = 0).
  int TVPlaneFromPointNormal(cTV_PLANE& out, const cTV_3DVECTOR& point, const cTV_3DVECTOR& normal);
  int TVPlaneFromPoints(cTV_PLANE& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b,
                        const cTV_3DVECTOR& c);
  int TVPlaneNormalize(cTV_PLANE& out, const cTV_PLANE& p);
  int TVPlaneScale(cTV_PLANE& out, const cTV_PLANE& p, float factor);
  // `m` is the inverse transpose of the matrix that moves the points.
  int TVPlaneTransform(cTV_PLANE& out, const cTV_PLANE& p, const cTV_3DMATRIX& m);
  // The intersection of the infinite line through a and b with the plane; a line parallel to the
  // plane leaves `out` unchanged.
  int TVPlaneIntersectLine(cTV_3DVECTOR& out, const cTV_PLANE& p, const cTV_3DVECTOR& a,
                           const cTV_3DVECTOR& b);

  // Colours.
  int TVColorAdd(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b);
  int TVColorSubtract(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b);
  int TVColorModulate(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b);
  int TVColorLerp(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b, float amount);
  // 1 - r, 1 - g, 1 - b; alpha kept.
  int TVColorNegative(cTV_COLOR& out, const cTV_COLOR& c);
  int TVColorScale(cTV_COLOR& out, const cTV_COLOR& c, float factor);
  int TVColorAdjustContrast(cTV_COLOR& out, const cTV_COLOR& c, float contrast);
  int TVColorAdjustSaturation(cTV_COLOR& out, const cTV_COLOR& c, float saturation);

  // The pick ray through a screen point of the current camera and viewport: its points on the
  // near and the far plane.
  int GetMousePickVectors(float x, float y, cTV_3DVECTOR& nearPoint, cTV_3DVECTOR& farPoint);
  // The world point at screen (x, y) and depth in [0, 1] (0 near plane, 1 far plane).
  int Project2DPointTo3D(float x, float y, float depth, cTV_3DVECTOR& out);

  // Scalar queries.
  float TVVec3Dot(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  float TVVec3Length(const cTV_3DVECTOR& v);
  float TVVec3LengthSq(const cTV_3DVECTOR& v);
  float TVVec3Distance(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  float TVVec2Dot(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  float TVVec2Length(const cTV_2DVECTOR& v);
  float TVVec2LengthSq(const cTV_2DVECTOR& v);
  float TVVec2Distance(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  float TVVec4Dot(const cTV_4DVECTOR& a, const cTV_4DVECTOR& b);
  float TVVec4Length(const cTV_4DVECTOR& v);
  float TVVec4LengthSq(const cTV_4DVECTOR& v);
  float TVVec4Distance(const cTV_4DVECTOR& a, const cTV_4DVECTOR& b);
  float TVQuaternionDot(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b);
  float TVQuaternionLength(const cTV_3DQUATERNION& q);
  float TVQuaternionLengthSq(const cTV_3DQUATERNION& q);
  float TVPlaneDot(const cTV_PLANE& p, const cTV_4DVECTOR& v);
  float TVPlaneDotCoord(const cTV_PLANE& p, const cTV_3DVECTOR& v);
  float TVPlaneDotNormal(const cTV_PLANE& p, const cTV_3DVECTOR& v);
  float VDotProduct(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  float VModulus(const cTV_3DVECTOR& v);
  float VLength(const cTV_3DVECTOR& v);
  float GetDistance2D(float x1, float y1, float x2, float y2);
  float GetDistance3D(float x1, float y1, float z1, float x2, float y2, float z2);
  float GetDistanceVec2D(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b);
  float GetDistanceVec3D(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  // The yaw that faces the direction (x, z): atan2(x, z), in [0, full turn).
  float Direction2Ang(float x, float z);
  float Deg2Rad(float degrees);
  float Rad2Deg(float radians);
  float ATan2(float y, float x);
  float ASin(float v);
  float ACos(float v);
  float ATan(float v);
  // 1 when equal (exactly / within the tolerance per component), else 0.
  int VCompare(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  int VCompare2(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, float tolerance);
  // Screen position of a world point through the current camera and viewport; 1 when the point
  // lies in front of the camera, else 0 (x, y still filled). The Int is not used.
  int Project3DPointTo2D(const cTV_3DVECTOR& point, float& x, float& y, int clip = 0);

  // New vectors.
  cTV_3DVECTOR VAdd(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  cTV_3DVECTOR VSubtract(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  cTV_3DVECTOR VCrossProduct(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);
  cTV_3DVECTOR VScale(const cTV_3DVECTOR& v, float factor);
  cTV_3DVECTOR VMultiply(const cTV_3DVECTOR& v, float factor);
  cTV_3DVECTOR VNormalize(const cTV_3DVECTOR& v);
  cTV_3DVECTOR MoveAroundPoint(const cTV_3DVECTOR& centre, float distance, float horizontal,
                               float vertical);
  // Where the line through a and b crosses the plane y = height (a when the line is level).
  cTV_3DVECTOR IntersectionXZPlane(float height, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b);

  // Writes into `order` the indices (0-based) of the first `count` vectors sorted by distance from
  // the centre: mode 0 nearest first, otherwise farthest first. Ties keep their order.
  int SortVectorList(const cTV_3DVECTOR& centre, int count, std::span<const cTV_3DVECTOR> vectors,
                     std::span<int> order, int mode);
};
