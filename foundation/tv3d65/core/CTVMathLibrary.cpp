/*
 * Vector, matrix, quaternion, plane and colour arithmetic on the public cTV_ records, plus picking
 * and projection through the current camera and viewport. Component-wise work is done by the small
 * templates below; the rest converts its records with ToGfx, calls platform::gfx and converts back
 * with FromGfx. The TV members that produce a record write it through a reference and answer 0,
 * even where the input allowed no result, while the V members return theirs by value. A result is
 * complete before it is assigned, so `out` may be the same object as an input. The arithmetic
 * reads neither the wrapper's handle nor any state kept between calls.
 */
#include "foundation/tv3d65/core/CTVMathLibrary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/ObjectTable.h"

namespace gfx = platform::gfx;

namespace {

// Empty on purpose: the table is needed only to give each wrapper a handle of its own, and there
// is nothing to store behind it.
struct MathLibraryObject {};

// Built on first use and never deleted, so a wrapper released during static destruction still
// finds a table to remove itself from.
gfx::ObjectTable<MathLibraryObject>& MathTable() {
  static auto* table = new gfx::ObjectTable<MathLibraryObject>(
      gfx::ObjectKind::MathLibrary);  // lives until the process ends
  return *table;
}

// Angles from callers are in the engine's own unit, which gfx::ToRadians knows. Every angle has to
// pass through here before it reaches a trigonometric or gfx rotation call, and through Eng on the
// way back.
float Rad(float engineAngle) {
  return gfx::ToRadians(engineAngle);
}
float Eng(float radians) {
  return gfx::FromRadians(radians);
}

// Component-wise helpers over the records' float fields.
template <class F>
cTV_2DVECTOR Map2(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b, F f) {
  return {f(a.X, b.X), f(a.Y, b.Y)};
}
template <class F>
cTV_3DVECTOR Map2(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, F f) {
  return {f(a.x, b.x), f(a.y, b.y), f(a.z, b.z)};
}
template <class F>
cTV_4DVECTOR Map2(const cTV_4DVECTOR& a, const cTV_4DVECTOR& b, F f) {
  return {f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w)};
}
template <class F>
cTV_COLOR Map2(const cTV_COLOR& a, const cTV_COLOR& b, F f) {
  return {f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a)};
}

// The arithmetic helpers are written once on top of Map2, and overload resolution picks the
// record. Another record type needs its own Map2 overload, and a Dot as well if Normalized is to
// accept it.
template <class V>
V Add(const V& a, const V& b) {
  return Map2(a, b, [](float p, float q) { return p + q; });
}
template <class V>
V Sub(const V& a, const V& b) {
  return Map2(a, b, [](float p, float q) { return p - q; });
}
template <class V>
V Min(const V& a, const V& b) {
  return Map2(a, b, [](float p, float q) { return std::min(p, q); });
}
template <class V>
V Max(const V& a, const V& b) {
  return Map2(a, b, [](float p, float q) { return std::max(p, q); });
}
template <class V>
V Scale(const V& v, float s) {
  // Map2 wants two operands, so the vector is passed twice and the second value is ignored.
  return Map2(v, v, [s](float p, float) { return p * s; });
}
template <class V>
V Lerp(const V& a, const V& b, float t) {
  return Map2(a, b, [t](float p, float q) { return p + (q - p) * t; });
}

float Dot(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b) {
  return a.X * b.X + a.Y * b.Y;
}
float Dot(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Dot(const cTV_4DVECTOR& a, const cTV_4DVECTOR& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

template <class V>
V Normalized(const V& v) {
  float l = std::sqrt(Dot(v, v));
  // A zero vector comes back unchanged, which avoids dividing by 0; callers therefore cannot count
  // on a unit length. For (3, 4, 0) the length is 5 and the result (0.6, 0.8, 0).
  return l > 0 ? Scale(v, 1.0f / l) : v;
}

// Cubic curve from v1 to v2 with t1 and t2 as the slopes at its ends. At s = 0 the four weights
// are 1, 0, 0, 0 and only v1 remains; at s = 0.5 they are 0.5 for each point, 0.125 for t1 and
// -0.125 for t2; at s = 1 only v2 remains.
template <class V>
V Hermite(const V& v1, const V& t1, const V& v2, const V& t2, float s) {
  float s2 = s * s, s3 = s2 * s;
  return Add(Add(Scale(v1, 2 * s3 - 3 * s2 + 1), Scale(t1, s3 - 2 * s2 + s)),
             Add(Scale(v2, -2 * s3 + 3 * s2), Scale(t2, s3 - s2)));
}

// The curve runs from v1 at s = 0 to v2 at s = 1; v0 and v3 only bend it, so a path through many
// points is walked by shifting the four arguments by one point per segment.
template <class V>
V CatmullRom(const V& v0, const V& v1, const V& v2, const V& v3, float s) {
  float s2 = s * s, s3 = s2 * s;
  V r = Scale(v0, -s3 + 2 * s2 - s);
  r = Add(r, Scale(v1, 3 * s3 - 5 * s2 + 2));
  r = Add(r, Scale(v2, -3 * s3 + 4 * s2 + s));
  r = Add(r, Scale(v3, s3 - s2));
  // The four weights above add up to 2 for any s, so the halving makes them a true average. At s =
  // 0.5 they end as -0.0625, 0.5625, 0.5625 and -0.0625.
  return Scale(r, 0.5f);
}

// f moves from a towards b and g from a towards c: (0, 0) gives a, (1, 0) gives b and (0, 1) gives
// c. The point is inside the triangle while both are at least 0 and f + g is at most 1; nothing
// enforces that.
template <class V>
V BaryCentric(const V& a, const V& b, const V& c, float f, float g) {
  return Add(a, Add(Scale(Sub(b, a), f), Scale(Sub(c, a), g)));
}

// Keeps the distance as the fourth component, so that a plane can be multiplied by a matrix like
// any four-component row vector.
gfx::Vec4 ToGfx4(const cTV_PLANE& p) {
  return {p.Normal.x, p.Normal.y, p.Normal.z, p.Dist};
}

// The gfx call takes yaw first, which is the turn about y, so the arguments are reordered here: y,
// x, z.
gfx::Mat4 RotationXYZ(float x, float y, float z) {
  return gfx::RotationYawPitchRoll(Rad(y), Rad(x), Rad(z));
}

}  // namespace

int CTVMathLibrary::Internal_DestroyBM(TVHandle handle) {
  MathTable().Destroy(handle);
  return 0;
}

// Pairs the handle from Emplace with Internal_DestroyBM, the function that removes an entry from
// MathTable. The two must stay together, since a handle from this table means nothing to another
// class's destroy function.
std::shared_ptr<CTVMathLibrary> CTVMathLibrary::create() {
  auto w = std::make_shared<CTVMathLibrary>();
  w->WrapperHandle = MathTable().Emplace();
  w->Internal_Destroy = &CTVMathLibrary::Internal_DestroyBM;
  return w;
}

// Matrices.

int CTVMathLibrary::TVMatrixTranslation(cTV_3DMATRIX& out, float x, float y, float z) {
  out = FromGfx(gfx::Translation({x, y, z}));
  return 0;
}

int CTVMathLibrary::TVMatrixScaling(cTV_3DMATRIX& out, float x, float y, float z) {
  out = FromGfx(gfx::Scaling({x, y, z}));
  return 0;
}

int CTVMathLibrary::TVMatrixIdentity(cTV_3DMATRIX& out) {
  out = cTV_3DMATRIX::Identity();
  return 0;
}

int CTVMathLibrary::TVMatrixReflect(cTV_3DMATRIX& out, const cTV_PLANE& plane) {
  // The mirror formula (identity minus twice the product of the normal with itself) holds only for
  // a unit normal, so the plane is normalised first.
  gfx::Plane p = gfx::Normalize(ToGfx(plane));
  float n[4] = {p.a, p.b, p.c, p.d};
  gfx::Mat4 m;
  // Only three columns are written; the fourth keeps the value of a fresh Mat4 and has to be 0, 0,
  // 0, 1 for points to keep w = 1. For the plane y = 2 (normal (0, 1, 0), distance -2), m[1][1]
  // becomes -1 and m[3][1] becomes 4, so a point at y = 5 lands at -5 + 4 = -1.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] = (r == c ? 1.0f : 0.0f) - 2 * n[r] * n[c];
  out = FromGfx(m);
  return 0;
}

// Flattens geometry onto the plane along the light. A light with w = 0 is a direction and one with
// w = 1 a position. The result is homogeneous, so points need a division by w afterwards.
int CTVMathLibrary::TVMatrixShadow(cTV_3DMATRIX& out, const cTV_4DVECTOR& light,
                                   const cTV_PLANE& plane) {
  gfx::Plane p = gfx::Normalize(ToGfx(plane));
  float n[4] = {p.a, p.b, p.c, p.d};
  float l[4] = {light.x, light.y, light.z, light.w};
  float d = -(n[0] * l[0] + n[1] * l[1] + n[2] * l[2] + n[3] * l[3]);
  gfx::Mat4 m;
  // Each point v becomes (v . plane) * light + d * v, which lies on the plane once divided by w.
  // With the plane y = 0 and the light (0, -1, 0, 0), d is 1 and the point (3, 5, 0) becomes 5 *
  // (0, -1, 0) + (3, 5, 0) = (3, 0, 0).
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = n[r] * l[c] + (r == c ? d : 0.0f);
  out = FromGfx(m);
  return 0;
}

int CTVMathLibrary::TVMatrixRotationYawPitchRoll(cTV_3DMATRIX& out, float yaw, float pitch,
                                                 float roll) {
  out = FromGfx(gfx::RotationYawPitchRoll(Rad(yaw), Rad(pitch), Rad(roll)));
  return 0;
}

int CTVMathLibrary::TVMatrixRotationX(cTV_3DMATRIX& out, float angle) {
  out = FromGfx(gfx::RotationX(Rad(angle)));
  return 0;
}

int CTVMathLibrary::TVMatrixRotationY(cTV_3DMATRIX& out, float angle) {
  out = FromGfx(gfx::RotationY(Rad(angle)));
  return 0;
}

int CTVMathLibrary::TVMatrixRotationZ(cTV_3DMATRIX& out, float angle) {
  out = FromGfx(gfx::RotationZ(Rad(angle)));
  return 0;
}

int CTVMathLibrary::TVMatrixInverse(cTV_3DMATRIX& out, float& determinant,
                                    const cTV_3DMATRIX& source) {
  gfx::Mat4 inv;
  float det = 0;
  // A determinant of 0 is the only sign of failure, because the member answers 0 either way.
  // Callers must test it before using `out`, which then holds just what was left in `inv`.
  if (!gfx::Inverse(ToGfx(source), inv, &det)) det = 0;
  determinant = det;
  out = FromGfx(inv);
  return 0;
}

int CTVMathLibrary::TVMatrixTranspose(cTV_3DMATRIX& out, const cTV_3DMATRIX& source) {
  out = FromGfx(gfx::Transpose(ToGfx(source)));
  return 0;
}

int CTVMathLibrary::TVMatrixRotationQuaternion(cTV_3DMATRIX& out, const cTV_3DQUATERNION& q) {
  out = FromGfx(gfx::RotationQuat(ToGfx(q)));
  return 0;
}

int CTVMathLibrary::TVMatrixMultiply(cTV_3DMATRIX& out, const cTV_3DMATRIX& a,
                                     const cTV_3DMATRIX& b) {
  out = FromGfx(ToGfx(a) * ToGfx(b));
  return 0;
}

int CTVMathLibrary::TVMatrixRotationAxis(cTV_3DMATRIX& out, const cTV_3DVECTOR& axis, float angle) {
  out = FromGfx(gfx::RotationAxis(ToGfx(axis), Rad(angle)));
  return 0;
}

// Blends element by element, so the mix of two rotations is in general no rotation: halfway
// between no turn and a half turn about z, the x and y axes shrink to zero. For turning smoothly,
// blend quaternions instead.
int CTVMathLibrary::TVMatrixLerp(cTV_3DMATRIX& out, const cTV_3DMATRIX& a, const cTV_3DMATRIX& b,
                                 float amount) {
  cTV_3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[i][j] + (b.m[i][j] - a.m[i][j]) * amount;
  out = r;
  return 0;
}

// Builds a left-handed view matrix. The eye and the target must differ and `up` must not be
// parallel to the line between them, or the axes are undefined.
int CTVMathLibrary::TVMatrixLookAt(cTV_3DMATRIX& out, const cTV_3DVECTOR& eye,
                                   const cTV_3DVECTOR& at, const cTV_3DVECTOR& up) {
  out = FromGfx(gfx::LookAtLH(ToGfx(eye), ToGfx(at), ToGfx(up)));
  return 0;
}

int CTVMathLibrary::TVMatrixDecompose(cTV_3DVECTOR& scale, cTV_3DQUATERNION& rotation,
                                      cTV_3DVECTOR& translation, const cTV_3DMATRIX& source) {
  gfx::Vec3 s, t;
  gfx::Quat q;
  gfx::Decompose(ToGfx(source), s, q, t);
  scale = FromGfx(s);
  rotation = FromGfx(q);
  translation = FromGfx(t);
  return 0;
}

// Replaces the near plane of a projection with an arbitrary world-space plane, so that geometry
// behind the plane is clipped without a separate clip plane. Both matrices must be invertible,
// since the results of the two inversions are used without a check.
int CTVMathLibrary::TVMatrixClipPlaneProjection(cTV_3DMATRIX& out, const cTV_3DMATRIX& view,
                                                const cTV_3DMATRIX& projection,
                                                const cTV_PLANE& plane) {
  // The plane in view space: C_v[i] = sum_j inverse(view)[i][j] * C_w[j].
  gfx::Mat4 viewInverse;
  gfx::Inverse(ToGfx(view), viewInverse);
  gfx::Vec4 cw = ToGfx4(plane);
  float w[4] = {cw.x, cw.y, cw.z, cw.w};
  float cv[4];
  for (int i = 0; i < 4; ++i)
    cv[i] = viewInverse.m[i][0] * w[0] + viewInverse.m[i][1] * w[1] + viewInverse.m[i][2] * w[2] +
            viewInverse.m[i][3] * w[3];
  // Oblique near plane: the clip-space corner farthest from the plane, back in view space, fixes
  // the scale; the projection's depth column becomes the scaled plane.
  gfx::Mat4 p = ToGfx(projection), pInverse;
  gfx::Inverse(p, pInverse);
  // Gives 0 for 0, so a plane with no x or y part in view space picks the middle of that axis and
  // not a corner: cv = (0, 2, ...) leads to (0, 1, 1, 1).
  auto sgn = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
  gfx::Vec4 q = gfx::Transform(gfx::Vec4{sgn(cv[0]), sgn(cv[1]), 1, 1}, pInverse);
  float dot = cv[0] * q.x + cv[1] * q.y + cv[2] * q.z + cv[3] * q.w;
  // With a dot product of 0 there is no finite scale, and the projection is handed back as it
  // came.
  if (dot != 0) {
    float k = 1.0f / dot;
    // Clip-space z is the product of a view-space point with this column. Points on the plane
    // therefore get 0, the near limit, and q gets 1, the far limit; x, y and w are untouched, so
    // the picture itself does not shift, only the depth values do.
    for (int i = 0; i < 4; ++i) p.m[i][2] = cv[i] * k;
  }
  out = FromGfx(p);
  return 0;
}

// Negates the third column, so z is flipped after the source transform has been applied. That also
// changes the sign of the determinant and with it the winding of triangles.
int CTVMathLibrary::TVMatrixInvertReflectCulling(cTV_3DMATRIX& out, const cTV_3DMATRIX& source) {
  out = FromGfx(ToGfx(source) * gfx::Scaling({1, 1, -1}));
  return 0;
}

int CTVMathLibrary::TVConvertQuaternionToMatrix(cTV_3DMATRIX& out, const cTV_3DQUATERNION& q) {
  return TVMatrixRotationQuaternion(out, q);
}

// Goes through a decomposition, so scale and translation in the matrix are dropped and not carried
// into the quaternion.
int CTVMathLibrary::TVConvertMatrixToQuaternion(cTV_3DQUATERNION& out, const cTV_3DMATRIX& m) {
  return TVQuaternionRotationMatrix(out, m);
}

int CTVMathLibrary::TVEulerAnglesFromMatrix(cTV_3DVECTOR& out, const cTV_3DMATRIX& m) {
  gfx::Vec3 s, t;
  gfx::Quat q;
  gfx::Decompose(ToGfx(m), s, q, t);
  // The rotation is rebuilt from the quaternion so that the angles are read from a matrix without
  // scale; a scaled source would otherwise distort them.
  gfx::Vec3 e = gfx::EulerFromMatrix(gfx::RotationQuat(q));
  out = {Eng(e.x), Eng(e.y), Eng(e.z)};
  return 0;
}

// 3D vectors.

int CTVMathLibrary::TVVec3Hermite(cTV_3DVECTOR& out, const cTV_3DVECTOR& v1, const cTV_3DVECTOR& t1,
                                  const cTV_3DVECTOR& v2, const cTV_3DVECTOR& t2, float amount) {
  out = Hermite(v1, t1, v2, t2, amount);
  return 0;
}

int CTVMathLibrary::TVVec3CatmulRom(cTV_3DVECTOR& out, const cTV_3DVECTOR& v0,
                                    const cTV_3DVECTOR& v1, const cTV_3DVECTOR& v2,
                                    const cTV_3DVECTOR& v3, float amount) {
  out = CatmullRom(v0, v1, v2, v3, amount);
  return 0;
}

int CTVMathLibrary::TVVec3BaryCentric(cTV_3DVECTOR& out, const cTV_3DVECTOR& a,
                                      const cTV_3DVECTOR& b, const cTV_3DVECTOR& c, float f,
                                      float g) {
  out = BaryCentric(a, b, c, f, g);
  return 0;
}

int CTVMathLibrary::TVVec3Add(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  out = Add(a, b);
  return 0;
}
int CTVMathLibrary::TVVec3Subtract(cTV_3DVECTOR& out, const cTV_3DVECTOR& a,
                                   const cTV_3DVECTOR& b) {
  out = Sub(a, b);
  return 0;
}
int CTVMathLibrary::TVVec3Minimize(cTV_3DVECTOR& out, const cTV_3DVECTOR& a,
                                   const cTV_3DVECTOR& b) {
  out = Min(a, b);
  return 0;
}
int CTVMathLibrary::TVVec3Maximize(cTV_3DVECTOR& out, const cTV_3DVECTOR& a,
                                   const cTV_3DVECTOR& b) {
  out = Max(a, b);
  return 0;
}
int CTVMathLibrary::TVVec3Cross(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  out = a.Cross(b);
  return 0;
}
int CTVMathLibrary::TVVec3Scale(cTV_3DVECTOR& out, const cTV_3DVECTOR& v, float f) {
  out = Scale(v, f);
  return 0;
}
int CTVMathLibrary::TVVec3Normalize(cTV_3DVECTOR& out, const cTV_3DVECTOR& v) {
  out = Normalized(v);
  return 0;
}

// The factor belongs to the first vector: a = (1, 2, 3), factor 2 and b = (1, 1, 1) give (3, 5,
// 7).
int CTVMathLibrary::TVVec3MultiplyAdd(cTV_3DVECTOR& out, const cTV_3DVECTOR& a, float factor,
                                      const cTV_3DVECTOR& b) {
  out = Add(Scale(a, factor), b);
  return 0;
}

// Meant for directions; nothing here restores the length afterwards, so a matrix with scale needs
// a TVVec3Normalize on the result.
int CTVMathLibrary::TVVec3TransformNormal(cTV_3DVECTOR& out, const cTV_3DVECTOR& v,
                                          const cTV_3DMATRIX& m) {
  out = FromGfx(gfx::TransformNormal(ToGfx(v), ToGfx(m)));
  return 0;
}

int CTVMathLibrary::TVVec3TransformCoord(cTV_3DVECTOR& out, const cTV_3DVECTOR& v,
                                         const cTV_3DMATRIX& m) {
  out = FromGfx(gfx::TransformCoord(ToGfx(v), ToGfx(m)));
  return 0;
}

int CTVMathLibrary::TVVec3Transform(cTV_4DVECTOR& out, const cTV_3DVECTOR& v,
                                    const cTV_3DMATRIX& m) {
  // The point enters with w = 1 so that the translation of the matrix takes effect. The w of the
  // product is returned undivided; after a projection matrix the caller has to divide by it.
  out = FromGfx(gfx::Transform(gfx::Vec4{v.x, v.y, v.z, 1}, ToGfx(m)));
  return 0;
}

// x, y and z are turns about those axes in engine angles, combined into one matrix by RotationXYZ;
// they are not an axis vector.
int CTVMathLibrary::TVVec3Rotate(cTV_3DVECTOR& out, const cTV_3DVECTOR& v, float x, float y,
                                 float z) {
  out = FromGfx(gfx::TransformNormal(ToGfx(v), RotationXYZ(x, y, z)));
  return 0;
}

// 2D vectors.

int CTVMathLibrary::TVVec2Add(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b) {
  out = Add(a, b);
  return 0;
}

int CTVMathLibrary::TVVec2BaryCentric(cTV_2DVECTOR& out, const cTV_2DVECTOR& a,
                                      const cTV_2DVECTOR& b, const cTV_2DVECTOR& c, float f,
                                      float g) {
  out = BaryCentric(a, b, c, f, g);
  return 0;
}

int CTVMathLibrary::TVVec2CatmulRom(cTV_2DVECTOR& out, const cTV_2DVECTOR& v0,
                                    const cTV_2DVECTOR& v1, const cTV_2DVECTOR& v2,
                                    const cTV_2DVECTOR& v3, float amount) {
  out = CatmullRom(v0, v1, v2, v3, amount);
  return 0;
}

int CTVMathLibrary::TVVec2Hermite(cTV_2DVECTOR& out, const cTV_2DVECTOR& v1, const cTV_2DVECTOR& t1,
                                  const cTV_2DVECTOR& v2, const cTV_2DVECTOR& t2, float amount) {
  out = Hermite(v1, t1, v2, t2, amount);
  return 0;
}

int CTVMathLibrary::TVVec2Lerp(cTV_2DVECTOR& out, const cTV_2DVECTOR& a, const cTV_2DVECTOR& b,
                               float amount) {
  out = Lerp(a, b, amount);
  return 0;
}

int CTVMathLibrary::TVVec2Maximize(cTV_2DVECTOR& out, const cTV_2DVECTOR& a,
                                   const cTV_2DVECTOR& b) {
  out = Max(a, b);
  return 0;
}
int CTVMathLibrary::TVVec2Minimize(cTV_2DVECTOR& out, const cTV_2DVECTOR& a,
                                   const cTV_2DVECTOR& b) {
  out = Min(a, b);
  return 0;
}
int CTVMathLibrary::TVVec2Normalize(cTV_2DVECTOR& out, const cTV_2DVECTOR& v) {
  out = Normalized(v);
  return 0;
}
int CTVMathLibrary::TVVec2Scale(cTV_2DVECTOR& out, const cTV_2DVECTOR& v, float f) {
  out = Scale(v, f);
  return 0;
}
int CTVMathLibrary::TVVec2Subtract(cTV_2DVECTOR& out, const cTV_2DVECTOR& a,
                                   const cTV_2DVECTOR& b) {
  out = Sub(a, b);
  return 0;
}

int CTVMathLibrary::TVVec2Transform(cTV_4DVECTOR& out, const cTV_2DVECTOR& v,
                                    const cTV_3DMATRIX& m) {
  // A 2D point is treated as lying in the plane z = 0, again with w = 1 to pick up the
  // translation.
  out = FromGfx(gfx::Transform(gfx::Vec4{v.X, v.Y, 0, 1}, ToGfx(m)));
  return 0;
}

int CTVMathLibrary::TVVec2TransformCoord(cTV_2DVECTOR& out, const cTV_2DVECTOR& v,
                                         const cTV_3DMATRIX& m) {
  gfx::Vec3 r = gfx::TransformCoord({v.X, v.Y, 0}, ToGfx(m));
  out = {r.x, r.y};
  return 0;
}

int CTVMathLibrary::TVVec2TransformNormal(cTV_2DVECTOR& out, const cTV_2DVECTOR& v,
                                          const cTV_3DMATRIX& m) {
  gfx::Vec3 r = gfx::TransformNormal({v.X, v.Y, 0}, ToGfx(m));
  out = {r.x, r.y};
  return 0;
}

// Turns X towards Y: a quarter turn takes (1, 0) to (0, 1).
int CTVMathLibrary::TVVec2Rotate(cTV_2DVECTOR& out, const cTV_2DVECTOR& v, float angle) {
  float a = Rad(angle), c = std::cos(a), s = std::sin(a);
  out = {v.X * c - v.Y * s, v.X * s + v.Y * c};
  return 0;
}

// 4D vectors.

int CTVMathLibrary::TVVec4Add(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b) {
  out = Add(a, b);
  return 0;
}

int CTVMathLibrary::TVVec4BaryCentric(cTV_4DVECTOR& out, const cTV_4DVECTOR& a,
                                      const cTV_4DVECTOR& b, const cTV_4DVECTOR& c, float f,
                                      float g) {
  out = BaryCentric(a, b, c, f, g);
  return 0;
}

int CTVMathLibrary::TVVec4CatmulRom(cTV_4DVECTOR& out, const cTV_4DVECTOR& v0,
                                    const cTV_4DVECTOR& v1, const cTV_4DVECTOR& v2,
                                    const cTV_4DVECTOR& v3, float amount) {
  out = CatmullRom(v0, v1, v2, v3, amount);
  return 0;
}

int CTVMathLibrary::TVVec4Hermite(cTV_4DVECTOR& out, const cTV_4DVECTOR& v1, const cTV_4DVECTOR& t1,
                                  const cTV_4DVECTOR& v2, const cTV_4DVECTOR& t2, float amount) {
  out = Hermite(v1, t1, v2, t2, amount);
  return 0;
}

int CTVMathLibrary::TVVec4Lerp(cTV_4DVECTOR& out, const cTV_4DVECTOR& a, const cTV_4DVECTOR& b,
                               float amount) {
  out = Lerp(a, b, amount);
  return 0;
}

int CTVMathLibrary::TVVec4Maximize(cTV_4DVECTOR& out, const cTV_4DVECTOR& a,
                                   const cTV_4DVECTOR& b) {
  out = Max(a, b);
  return 0;
}
int CTVMathLibrary::TVVec4Minimize(cTV_4DVECTOR& out, const cTV_4DVECTOR& a,
                                   const cTV_4DVECTOR& b) {
  out = Min(a, b);
  return 0;
}
int CTVMathLibrary::TVVec4Normalize(cTV_4DVECTOR& out, const cTV_4DVECTOR& v) {
  out = Normalized(v);
  return 0;
}
int CTVMathLibrary::TVVec4Scale(cTV_4DVECTOR& out, const cTV_4DVECTOR& v, float f) {
  out = Scale(v, f);
  return 0;
}
int CTVMathLibrary::TVVec4Subtract(cTV_4DVECTOR& out, const cTV_4DVECTOR& a,
                                   const cTV_4DVECTOR& b) {
  out = Sub(a, b);
  return 0;
}

int CTVMathLibrary::TVVec4Transform(cTV_4DVECTOR& out, const cTV_4DVECTOR& v,
                                    const cTV_3DMATRIX& m) {
  out = FromGfx(gfx::Transform(ToGfx(v), ToGfx(m)));
  return 0;
}

int CTVMathLibrary::TVVec4Rotate(cTV_4DVECTOR& out, const cTV_4DVECTOR& v, float x, float y,
                                 float z) {
  gfx::Vec3 r = gfx::TransformNormal({v.x, v.y, v.z}, RotationXYZ(x, y, z));
  // Only x, y and z turn; w is copied from the input.
  out = {r.x, r.y, r.z, v.w};
  return 0;
}

// Quaternions.

int CTVMathLibrary::TVQuaternionBaryCentric(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                                            const cTV_3DQUATERNION& b, const cTV_3DQUATERNION& c,
                                            float f, float g) {
  // Works in two stages: a is blended towards b and towards c by f + g, then the two results are
  // blended by the share of g. With f = g = 0.25 both first steps use 0.5 and the last one 0.5.
  float s = f + g;
  // Avoids the division g / s below. Besides f = g = 0 it also catches opposite values such as 0.5
  // and -0.5, which give a as well.
  if (s == 0) {
    out = a;
    return 0;
  }
  gfx::Quat ab = gfx::Slerp(ToGfx(a), ToGfx(b), s), ac = gfx::Slerp(ToGfx(a), ToGfx(c), s);
  out = FromGfx(gfx::Slerp(ab, ac, g / s));
  return 0;
}

int CTVMathLibrary::TVQuaternionConjugate(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q) {
  out = FromGfx(gfx::Conjugate(ToGfx(q)));
  return 0;
}

int CTVMathLibrary::TVQuaternionExp(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q) {
  out = FromGfx(gfx::Exp(ToGfx(q)));
  return 0;
}

int CTVMathLibrary::TVQuaternionIdentity(cTV_3DQUATERNION& out) {
  out = {0, 0, 0, 1};
  return 0;
}

int CTVMathLibrary::TVQuaternionInverse(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q) {
  out = FromGfx(gfx::Inverse(ToGfx(q)));
  return 0;
}

int CTVMathLibrary::TVQuaternionLn(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& q) {
  out = FromGfx(gfx::Ln(ToGfx(q)));
  return 0;
}

// The quaternion product is not commutative, so swapping a and b gives a different rotation.
int CTVMathLibrary::TVQuaternionMultiply(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                                         const cTV_3DQUATERNION& b) {
  out = FromGfx(ToGfx(a) * ToGfx(b));
  return 0;
}

int CTVMathLibrary::TVQuaternionRotationAxis(cTV_3DQUATERNION& out, const cTV_3DVECTOR& axis,
                                             float angle) {
  out = FromGfx(gfx::QuatFromAxisAngle(ToGfx(axis), Rad(angle)));
  return 0;
}

int CTVMathLibrary::TVQuaternionRotationMatrix(cTV_3DQUATERNION& out, const cTV_3DMATRIX& m) {
  gfx::Vec3 s, t;
  gfx::Quat q;
  gfx::Decompose(ToGfx(m), s, q, t);
  out = FromGfx(q);
  return 0;
}

int CTVMathLibrary::TVQuaternionRotationYawPitchRoll(cTV_3DQUATERNION& out, float yaw, float pitch,
                                                     float roll) {
  out = FromGfx(gfx::QuatFromYawPitchRoll(Rad(yaw), Rad(pitch), Rad(roll)));
  return 0;
}

// A plain blend of the four components, neither spherical nor normalised, so the result is usually
// shorter than 1 and needs normalising before it serves as a rotation. Halfway between (0, 0, 0,
// 1) and (0, 0, 0, -1), which are the same rotation, it is all zeros.
int CTVMathLibrary::TVQuaternionLerp(cTV_3DQUATERNION& out, const cTV_3DQUATERNION& a,
                                     const cTV_3DQUATERNION& b, float amount) {
  out = {a.x + (b.x - a.x) * amount, a.y + (b.y - a.y) * amount, a.z + (b.z - a.z) * amount,
         a.w + (b.w - a.w) * amount};
  return 0;
}

// Planes.

int CTVMathLibrary::TVPlaneFromPointNormal(cTV_PLANE& out, const cTV_3DVECTOR& point,
                                           const cTV_3DVECTOR& normal) {
  out = FromGfx(gfx::PlaneFromPointNormal(ToGfx(point), ToGfx(normal)));
  return 0;
}

int CTVMathLibrary::TVPlaneFromPoints(cTV_PLANE& out, const cTV_3DVECTOR& a, const cTV_3DVECTOR& b,
                                      const cTV_3DVECTOR& c) {
  out = FromGfx(gfx::PlaneFromPoints(ToGfx(a), ToGfx(b), ToGfx(c)));
  return 0;
}

int CTVMathLibrary::TVPlaneNormalize(cTV_PLANE& out, const cTV_PLANE& p) {
  out = FromGfx(gfx::Normalize(ToGfx(p)));
  return 0;
}

// Normal and distance are scaled together, so for any f but 0 the plane stays where it is: normal
// (0, 1, 0) with distance -2, scaled by 3, still describes y = 2. What changes is the size of the
// values TVPlaneDotCoord gives.
int CTVMathLibrary::TVPlaneScale(cTV_PLANE& out, const cTV_PLANE& p, float f) {
  out = {Scale(p.Normal, f), p.Dist * f};
  return 0;
}

// Multiplies the plane as a bare four-component vector. To make a plane follow points that are
// moved by a matrix T, the caller must pass the inverse transpose of T and not T itself. The
// result is not normalised.
int CTVMathLibrary::TVPlaneTransform(cTV_PLANE& out, const cTV_PLANE& p, const cTV_3DMATRIX& m) {
  gfx::Vec4 r = gfx::Transform(ToGfx4(p), ToGfx(m));
  out = {{r.x, r.y, r.z}, r.w};
  return 0;
}

int CTVMathLibrary::TVPlaneIntersectLine(cTV_3DVECTOR& out, const cTV_PLANE& p,
                                         const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  gfx::Vec3 hit;
  // Without a hit `out` keeps its old value and the answer is 0 all the same, so a caller that
  // must tell the cases apart has to preset `out`.
  if (gfx::IntersectLine(ToGfx(p), ToGfx(a), ToGfx(b), hit)) out = FromGfx(hit);
  return 0;
}

// Colours.

int CTVMathLibrary::TVColorAdd(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b) {
  // Nothing is clamped, and alpha takes part like the other channels: two opaque colours add up to
  // an alpha of 2.
  out = Add(a, b);
  return 0;
}
int CTVMathLibrary::TVColorSubtract(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b) {
  out = Sub(a, b);
  return 0;
}

int CTVMathLibrary::TVColorModulate(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b) {
  out = Map2(a, b, [](float p, float q) { return p * q; });
  return 0;
}

int CTVMathLibrary::TVColorLerp(cTV_COLOR& out, const cTV_COLOR& a, const cTV_COLOR& b,
                                float amount) {
  out = Lerp(a, b, amount);
  return 0;
}

int CTVMathLibrary::TVColorNegative(cTV_COLOR& out, const cTV_COLOR& c) {
  // Alpha is kept, since inverting it would turn an opaque colour transparent.
  out = {1 - c.r, 1 - c.g, 1 - c.b, c.a};
  return 0;
}

int CTVMathLibrary::TVColorScale(cTV_COLOR& out, const cTV_COLOR& c, float f) {
  // Scales alpha too, unlike the contrast, saturation and negative members.
  out = Scale(c, f);
  return 0;
}

int CTVMathLibrary::TVColorAdjustContrast(cTV_COLOR& out, const cTV_COLOR& c, float s) {
  // Stretches each channel away from the middle value 0.5. With s = 2, 0.75 becomes 1 and 0.25
  // becomes 0; s = 0 gives flat grey and s = 1 changes nothing.
  out = {0.5f + s * (c.r - 0.5f), 0.5f + s * (c.g - 0.5f), 0.5f + s * (c.b - 0.5f), c.a};
  return 0;
}

int CTVMathLibrary::TVColorAdjustSaturation(cTV_COLOR& out, const cTV_COLOR& c, float s) {
  // Weighted brightness; the weights add up to 1, so a grey colour stays the same for any s. Pure
  // red has a brightness of 0.2125, and s = 0.5 turns it into about (0.606, 0.106, 0.106).
  float grey = c.r * 0.2125f + c.g * 0.7154f + c.b * 0.0721f;
  out = {grey + s * (c.r - grey), grey + s * (c.g - grey), grey + s * (c.b - grey), c.a};
  return 0;
}

int CTVMathLibrary::GetMousePickVectors(float x, float y, cTV_3DVECTOR& nearPoint,
                                        cTV_3DVECTOR& farPoint) {
  gfx::Vec3 n, f;
  // The comma keeps both assignments under the one condition: either both points are written or,
  // without a pick ray, neither is.
  if (gfx::CurrentPickRay(x, y, n, f)) nearPoint = FromGfx(n), farPoint = FromGfx(f);
  return 0;
}

int CTVMathLibrary::Project2DPointTo3D(float x, float y, float depth, cTV_3DVECTOR& out) {
  gfx::ViewportObject* v = gfx::CurrentViewport();
  gfx::CameraObject* c = gfx::CurrentCamera();
  // Needs a current viewport as well as a current camera; if either is missing, `out` is left
  // alone and the answer is still 0.
  if (v && c) out = FromGfx(gfx::UnprojectPoint(*c, *v, x, y, depth));
  return 0;
}

// Scalar queries.

float CTVMathLibrary::TVVec3Dot(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return Dot(a, b);
}
float CTVMathLibrary::TVVec3Length(const cTV_3DVECTOR& v) {
  return std::sqrt(Dot(v, v));
}
// Skips the square root, which is enough for comparing lengths as long as the other side is
// squared too.
float CTVMathLibrary::TVVec3LengthSq(const cTV_3DVECTOR& v) {
  return Dot(v, v);
}
float CTVMathLibrary::TVVec3Distance(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return TVVec3Length(Sub(a, b));
}
float CTVMathLibrary::TVVec2Dot(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b) {
  return Dot(a, b);
}
float CTVMathLibrary::TVVec2Length(const cTV_2DVECTOR& v) {
  return std::sqrt(Dot(v, v));
}
float CTVMathLibrary::TVVec2LengthSq(const cTV_2DVECTOR& v) {
  return Dot(v, v);
}
float CTVMathLibrary::TVVec2Distance(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b) {
  return TVVec2Length(Sub(a, b));
}
float CTVMathLibrary::TVVec4Dot(const cTV_4DVECTOR& a, const cTV_4DVECTOR& b) {
  return Dot(a, b);
}
float CTVMathLibrary::TVVec4Length(const cTV_4DVECTOR& v) {
  return std::sqrt(Dot(v, v));
}
float CTVMathLibrary::TVVec4LengthSq(const cTV_4DVECTOR& v) {
  return Dot(v, v);
}
float CTVMathLibrary::TVVec4Distance(const cTV_4DVECTOR& a, const cTV_4DVECTOR& b) {
  return TVVec4Length(Sub(a, b));
}
float CTVMathLibrary::TVQuaternionDot(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b) {
  return gfx::Dot(ToGfx(a), ToGfx(b));
}
float CTVMathLibrary::TVQuaternionLength(const cTV_3DQUATERNION& q) {
  return std::sqrt(TVQuaternionLengthSq(q));
}
float CTVMathLibrary::TVQuaternionLengthSq(const cTV_3DQUATERNION& q) {
  return gfx::Dot(ToGfx(q), ToGfx(q));
}

// With w = 1 this equals TVPlaneDotCoord, and with w = 0 TVPlaneDotNormal.
float CTVMathLibrary::TVPlaneDot(const cTV_PLANE& p, const cTV_4DVECTOR& v) {
  return p.Normal.x * v.x + p.Normal.y * v.y + p.Normal.z * v.z + p.Dist * v.w;
}

// For a unit normal this is the signed distance from the plane: with normal (0, 1, 0) and distance
// -2, a point at y = 5 gives 3 and one at y = 0 gives -2.
float CTVMathLibrary::TVPlaneDotCoord(const cTV_PLANE& p, const cTV_3DVECTOR& v) {
  return Dot(p.Normal, v) + p.Dist;
}
float CTVMathLibrary::TVPlaneDotNormal(const cTV_PLANE& p, const cTV_3DVECTOR& v) {
  return Dot(p.Normal, v);
}
float CTVMathLibrary::VDotProduct(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return Dot(a, b);
}
// Same result as VLength; both go through TVVec3Length.
float CTVMathLibrary::VModulus(const cTV_3DVECTOR& v) {
  return TVVec3Length(v);
}
float CTVMathLibrary::VLength(const cTV_3DVECTOR& v) {
  return TVVec3Length(v);
}

float CTVMathLibrary::GetDistance2D(float x1, float y1, float x2, float y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

float CTVMathLibrary::GetDistance3D(float x1, float y1, float z1, float x2, float y2, float z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

float CTVMathLibrary::GetDistanceVec2D(const cTV_2DVECTOR& a, const cTV_2DVECTOR& b) {
  return TVVec2Distance(a, b);
}
float CTVMathLibrary::GetDistanceVec3D(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return TVVec3Distance(a, b);
}

// A heading in the ground plane. x is passed first, so the angle counts from the +z axis towards
// +x: (0, 1) gives 0 and (1, 0) a quarter turn.
float CTVMathLibrary::Direction2Ang(float x, float z) {
  float a = std::atan2(x, z);
  // atan2 answers between minus and plus half a turn; adding a full turn to negative values makes
  // the range start at 0, so (-1, 0) gives three quarters of a turn.
  if (a < 0) a += 2 * gfx::kPi;
  return Eng(a);
}

// Works in degrees whatever unit the engine uses for its angles, which is why it bypasses Rad.
float CTVMathLibrary::Deg2Rad(float degrees) {
  return gfx::DegToRad(degrees);
}
float CTVMathLibrary::Rad2Deg(float radians) {
  return gfx::RadToDeg(radians);
}
// Takes y first and, unlike Direction2Ang, leaves negative angles negative.
float CTVMathLibrary::ATan2(float y, float x) {
  return Eng(std::atan2(y, x));
}
// An input outside -1 to 1 gives NaN, here and in ACos. A dot product of two unit vectors can pass
// 1 slightly through rounding, so clamp it first.
float CTVMathLibrary::ASin(float v) {
  return Eng(std::asin(v));
}
float CTVMathLibrary::ACos(float v) {
  return Eng(std::acos(v));
}
float CTVMathLibrary::ATan(float v) {
  return Eng(std::atan(v));
}

int CTVMathLibrary::VCompare(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return a.IsEqual(b);
}

// The tolerance applies to each axis separately and is inclusive: a difference of 0.5 on all three
// axes passes with a tolerance of 0.5, although the points are about 0.87 apart. A negative
// tolerance or a NaN component never matches.
int CTVMathLibrary::VCompare2(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
                 std::fabs(a.z - b.z) <= tolerance
             ? 1
             : 0;
}

int CTVMathLibrary::Project3DPointTo2D(const cTV_3DVECTOR& point, float& x, float& y, int) {
  gfx::Vec3 s;
  bool inFront = gfx::ProjectToScreen(ToGfx(point), s);
  // Written for points behind the camera as well, so x and y may be used only when the answer is
  // 1. The unnamed last argument has no effect.
  if (gfx::CurrentCamera() && gfx::CurrentViewport()) x = s.x, y = s.y;
  return inFront ? 1 : 0;
}

// New vectors.

cTV_3DVECTOR CTVMathLibrary::VAdd(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return Add(a, b);
}
cTV_3DVECTOR CTVMathLibrary::VSubtract(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return Sub(a, b);
}
cTV_3DVECTOR CTVMathLibrary::VCrossProduct(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
  return a.Cross(b);
}
cTV_3DVECTOR CTVMathLibrary::VScale(const cTV_3DVECTOR& v, float f) {
  return Scale(v, f);
}
// Same operation as VScale: a factor for the whole vector, not a product of two vectors.
cTV_3DVECTOR CTVMathLibrary::VMultiply(const cTV_3DVECTOR& v, float f) {
  return Scale(v, f);
}
cTV_3DVECTOR CTVMathLibrary::VNormalize(const cTV_3DVECTOR& v) {
  return Normalized(v);
}

cTV_3DVECTOR CTVMathLibrary::MoveAroundPoint(const cTV_3DVECTOR& centre, float distance,
                                             float horizontal, float vertical) {
  return FromGfx(gfx::MoveAroundPoint(ToGfx(centre), distance, Rad(horizontal), Rad(vertical)));
}

cTV_3DVECTOR CTVMathLibrary::IntersectionXZPlane(float height, const cTV_3DVECTOR& a,
                                                 const cTV_3DVECTOR& b) {
  gfx::Vec3 hit;
  // The plane equation is y - height = 0, hence the negated height as the distance.
  if (gfx::IntersectLine(gfx::Plane{0, 1, 0, -height}, ToGfx(a), ToGfx(b), hit))
    return FromGfx(hit);
  // Without a hit the start point is returned, which looks the same as a hit exactly at a;
  // comparing its y with the height tells them apart.
  return a;
}

// Sorts indexes and leaves the vectors where they are: order[0] receives the position in `vectors`
// of the first one in the sorted sequence.
int CTVMathLibrary::SortVectorList(const cTV_3DVECTOR& centre, int count,
                                   std::span<const cTV_3DVECTOR> vectors, std::span<int> order,
                                   int mode) {
  // The smallest of the three sizes limits the work, so 5 requested with 3 vectors sorts 3, and
  // entries of `order` past that stay untouched. The max with 0 comes before the cast because a
  // negative count would turn into a huge unsigned number.
  std::size_t n =
      std::min({static_cast<std::size_t>(std::max(count, 0)), vectors.size(), order.size()});
  std::vector<int> idx(n);
  std::iota(idx.begin(), idx.end(), 0);
  // Squared distances give the same order as real ones and save the root. They are computed again
  // for each comparison.
  auto dist = [&](int i) {
    return Dot(Sub(vectors[static_cast<std::size_t>(i)], centre),
               Sub(vectors[static_cast<std::size_t>(i)], centre));
  };
  // Mode 0 puts the nearest first, any other value the farthest. Distances of 5, 1 and 3 give the
  // order 1, 2, 0 or 0, 2, 1. The sort is stable, so vectors at equal distance keep their index
  // order in both modes.
  if (mode == 0)
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return dist(a) < dist(b); });
  else
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return dist(a) > dist(b); });
  std::copy(idx.begin(), idx.end(), order.begin());
  return 0;
}
