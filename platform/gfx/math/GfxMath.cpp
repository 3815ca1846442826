/*
 * Builds and applies the matrices, quaternions and planes that the rest of the graphics code
 * passes around as plain values. Nothing here keeps state, so calls need no set order. Rotations
 * move between three forms: angles or an axis become a quaternion or matrix, RotationQuat and
 * QuatFromMatrix convert between those two, and EulerFromMatrix recovers angles. Compose and
 * Decompose pack and unpack whole transforms on top of that. A view-projection matrix goes to
 * FrustumPlanesFromMatrix, whose planes feed the box and sphere tests.
 */
#include "platform/gfx/math/GfxMath.h"

#include <algorithm>

namespace platform::gfx {

// The product is built in a local, so the caller may assign it back to either operand.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

Mat4 Transpose(const Mat4& m) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
  return r;
}

// The input is copied to a[] before out is written, so both may be the same matrix. The
// determinant, when asked for, is stored even if the inversion fails.
bool Inverse(const Mat4& mat, Mat4& out, float* determinant) {
  // Cofactor expansion in double, so near-singular transforms keep their precision.
  double a[16], inv[16];
  for (int i = 0; i < 16; ++i) a[i] = mat.m[i / 4][i % 4];
  // inv collects the cofactors already transposed, in the same row * 4 + column layout as a[]. For
  // example inv[4], row 1 column 0, is the cofactor of a[1], row 0 column 1.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expansion along row 0; the partners are inv[0], [4], [8], [12] because the cofactors are
  // stored transposed.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (determinant) *determinant = static_cast<float>(det);
  // Only an exact zero or a non-finite determinant is refused. Scaling({0, 1, 1}) fails here,
  // while a tiny determinant is still divided by.
  if (det == 0.0 || !std::isfinite(det)) {
    out = Mat4::Identity();
    return false;
  }
  for (int i = 0; i < 16; ++i) out.m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
  return true;
}

Mat4 Translation(const Vec3& t) {
  Mat4 r;
  r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z;
  return r;
}

Mat4 Scaling(const Vec3& s) {
  Mat4 r;
  r.m[0][0] = s.x, r.m[1][1] = s.y, r.m[2][2] = s.z;
  return r;
}

// Row 1 is the image of +y: at a quarter turn it is (0, 0, 1), so +y goes to +z.
Mat4 RotationX(float a) {
  Mat4 r;
  float c = std::cos(a), s = std::sin(a);
  r.m[1][1] = c, r.m[1][2] = s, r.m[2][1] = -s, r.m[2][2] = c;
  return r;
}

// The sines sit the other way round than in X and Z: a quarter turn takes +z to +x, and +x to -z.
Mat4 RotationY(float a) {
  Mat4 r;
  float c = std::cos(a), s = std::sin(a);
  r.m[0][0] = c, r.m[0][2] = -s, r.m[2][0] = s, r.m[2][2] = c;
  return r;
}

// A quarter turn takes +x to +y.
Mat4 RotationZ(float a) {
  Mat4 r;
  float c = std::cos(a), s = std::sin(a);
  r.m[0][0] = c, r.m[0][1] = s, r.m[1][0] = -s, r.m[1][1] = c;
  return r;
}

// QuatFromYawPitchRoll multiplies in this same order and EulerFromMatrix takes this exact product
// apart, so a change of order must be made in all three.
Mat4 RotationYawPitchRoll(float yaw, float pitch, float roll) {
  return RotationZ(roll) * RotationX(pitch) * RotationY(yaw);
}

// Expects a unit quaternion, as the 1 - 2(...) terms hold only for length 1; Compose normalises
// first, Rotate does not. For (0, 0, 0.7071, 0.7071), zz and zw are both 0.5, so row 0 becomes (0,
// 1, 0), the same as RotationZ of a quarter turn.
Mat4 RotationQuat(const Quat& q) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  r.m[0][0] = 1 - 2 * (yy + zz), r.m[0][1] = 2 * (xy + zw), r.m[0][2] = 2 * (xz - yw);
  r.m[1][0] = 2 * (xy - zw), r.m[1][1] = 1 - 2 * (xx + zz), r.m[1][2] = 2 * (yz + xw);
  r.m[2][0] = 2 * (xz + yw), r.m[2][1] = 2 * (yz - xw), r.m[2][2] = 1 - 2 * (xx + yy);
  return r;
}

// A zero axis gives the identity: the quaternion's vector part is then zero, and RotationQuat uses
// w only in products with it.
Mat4 RotationAxis(const Vec3& axis, float radians) {
  return RotationQuat(QuatFromAxisAngle(axis, radians));
}

// Scaling each row of the rotation gives the same result as multiplying by a scale matrix on the
// left, without the full products. A zero rotation quaternion counts as no rotation.
Mat4 Compose(const Vec3& scale, const Quat& rotation, const Vec3& translation) {
  Mat4 r = RotationQuat(Normalize(rotation));
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] *= scale.x;
    r.m[1][j] *= scale.y;
    r.m[2][j] *= scale.z;
  }
  r.m[3][0] = translation.x, r.m[3][1] = translation.y, r.m[3][2] = translation.z;
  return r;
}

// Reads back what Compose built: each row's length is the scale of that axis. On failure the scale
// and translation are still filled in and the rotation is the identity. Shear is not detected, so
// the rows are expected to be perpendicular.
bool Decompose(const Mat4& m, Vec3& scale, Quat& rotation, Vec3& translation) {
  translation = m.Translation();
  Vec3 rows[3] = {{m.m[0][0], m.m[0][1], m.m[0][2]},
                  {m.m[1][0], m.m[1][1], m.m[1][2]},
                  {m.m[2][0], m.m[2][1], m.m[2][2]}};
  scale = {Length(rows[0]), Length(rows[1]), Length(rows[2])};
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) {
    rotation = Quat::Identity();
    return false;
  }
  // A mirrored basis shows up as a negative x scale.
  if (Dot(Cross(rows[0], rows[1]), rows[2]) < 0) scale.x = -scale.x;
  // Dividing by the signed scale.x turns a mirrored basis back into a proper rotation, which
  // QuatFromMatrix needs. A mirror on another axis comes back in a different but equal form: rows
  // scaled (1, 1, -3) give scale (-1, 1, 3) and a half turn about y.
  Mat4 r;
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] = rows[0][j] / scale.x;
    r.m[1][j] = rows[1][j] / scale.y;
    r.m[2][j] = rows[2][j] / scale.z;
  }
  rotation = QuatFromMatrix(r);
  return true;
}

Vec4 Transform(const Vec4& v, const Mat4& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2],
          v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3]};
}

// A w of 0 has no finite point, so x, y and z are returned undivided. A negative w is divided too,
// which mirrors points behind a perspective camera.
Vec3 TransformCoord(const Vec3& p, const Mat4& m) {
  Vec4 r = Transform(Vec4{p.x, p.y, p.z, 1}, m);
  if (r.w != 0 && r.w != 1) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

// Row 3 is left out, so translation has no effect. The length changes with the matrix's scale;
// callers needing a unit vector must normalise.
Vec3 TransformNormal(const Vec3& v, const Mat4& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

// The camera axes go into the columns, the transpose of the camera's own rotation, because a view
// matrix undoes it. With eye (0, 0, -5) looking at the origin, m[3][2] is 5, so the origin lands
// at view depth 5. The eye must differ from the target and up must not be parallel to the view
// direction, or an axis becomes zero and the matrix singular.
Mat4 LookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
  Vec3 z = Normalize(at - eye);
  Vec3 x = Normalize(Cross(up, z));
  Vec3 y = Cross(z, x);
  Mat4 r;
  r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
  r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
  r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
  r.m[3][0] = -Dot(x, eye), r.m[3][1] = -Dot(y, eye), r.m[3][2] = -Dot(z, eye);
  return r;
}

// m[2][3] = 1 with m[3][3] = 0 copies view z into w, which the later divide uses. With near 1 and
// far 5, the z terms are 1.25 and -1.25: z = 1 gives 0 / 1 = 0 and z = 5 gives 5 / 5 = 1. The two
// distances must differ, and fovY and aspect must not be zero.
Mat4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  Mat4 r;
  float ys = 1.0f / std::tan(fovY / 2), xs = ys / aspect;
  r.m[0][0] = xs, r.m[1][1] = ys;
  r.m[2][2] = zFar / (zFar - zNear), r.m[2][3] = 1;
  r.m[3][2] = -zNear * zFar / (zFar - zNear), r.m[3][3] = 0;
  return r;
}

// Leaves w at 1, so depth is linear: with near 1 and far 5, z = 3 gives 0.75 - 0.25 = 0.5.
Mat4 OrthoLH(float width, float height, float zNear, float zFar) {
  Mat4 r;
  r.m[0][0] = 2 / width, r.m[1][1] = 2 / height;
  r.m[2][2] = 1 / (zFar - zNear), r.m[3][2] = zNear / (zNear - zFar);
  return r;
}

Quat Multiply(const Quat& a, const Quat& b) {
  // Hamilton product b * a, so that the result applies a first (row-vector order).
  const Quat& p = b;
  const Quat& q = a;
  return {
      p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
      p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

// Undoes the rotation only for a unit quaternion; Inverse handles other lengths.
Quat Conjugate(const Quat& q) {
  return {-q.x, -q.y, -q.z, q.w};
}

// The half angle is needed because every term RotationQuat uses is a product of two components,
// which doubles it again.
Quat QuatFromAxisAngle(const Vec3& axis, float radians) {
  Vec3 n = Normalize(axis);
  float s = std::sin(radians / 2);
  return {n.x * s, n.y * s, n.z * s, std::cos(radians / 2)};
}

Quat QuatFromYawPitchRoll(float yaw, float pitch, float roll) {
  return QuatFromAxisAngle({0, 0, 1}, roll) * QuatFromAxisAngle({1, 0, 0}, pitch) *
         QuatFromAxisAngle({0, 1, 0}, yaw);
}

// Expects a pure rotation in the upper 3x3, without scale or mirroring. Each branch solves first
// for a component that is large in its case, so the divisor s stays well away from zero. A half
// turn about y has diagonal (-1, 1, -1) and trace -1: the third branch gets s = 4 and the result
// (0, 1, 0, 0).
Quat QuatFromMatrix(const Mat4& r) {
  const auto& m = r.m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  Quat q;
  if (trace > 0) {
    // trace + 1 equals 4w², so s is 4w, and differences such as m[1][2] - m[2][1] equal 4xw.
    float s = std::sqrt(trace + 1) * 2;
    q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, s / 4};
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    float s = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]) * 2;
    q = {s / 4, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
  } else if (m[1][1] > m[2][2]) {
    float s = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]) * 2;
    q = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
  } else {
    float s = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]) * 2;
    q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4, (m[0][1] - m[1][0]) / s};
  }
  return Normalize(q);
}

Vec3 Rotate(const Vec3& v, const Quat& q) {
  return TransformNormal(v, RotationQuat(q));
}

// d is chosen so that the given point evaluates to 0. The normal is kept at its own length, which
// scales later distances.
Plane PlaneFromPointNormal(const Vec3& point, const Vec3& normal) {
  return {normal.x, normal.y, normal.z, -Dot(point, normal)};
}

// The order of the points picks the side: (0, 0, 0), (0, 1, 0), (1, 0, 0) gives the normal (0, 0,
// -1). Points on one line give a zero normal.
Plane PlaneFromPoints(const Vec3& a, const Vec3& b, const Vec3& c) {
  return PlaneFromPointNormal(a, Normalize(Cross(b - a, c - a)));
}

// d is divided as well, so the plane stays in place: (0, 2, 0, -6) becomes (0, 1, 0, -3).
Plane Normalize(const Plane& p) {
  float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (l == 0) return p;
  return {p.a / l, p.b / l, p.c / l, p.d / l};
}

// Positive on the side the normal points to; a true distance only when the plane is normalised.
float DistanceToPlane(const Plane& p, const Vec3& v) {
  return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

// t is not limited to [0, 1]: for the plane y = 0, a at height 2 and b at height 1, t is 2 and the
// hit lies beyond b. On false, out is left untouched.
bool IntersectLine(const Plane& p, const Vec3& a, const Vec3& b, Vec3& out) {
  Vec3 dir = b - a;
  float denom = p.a * dir.x + p.b * dir.y + p.c * dir.z;
  if (denom == 0) return false;
  float t = -DistanceToPlane(p, a) / denom;
  out = a + dir * t;
  return true;
}

// Encloses all eight transformed corners, since a rotation can make any of them the extreme. The
// result is often looser than the turned box, so repeated transforms make it grow.
Box TransformBox(const Box& box, const Mat4& m) {
  Box r{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick max or min for x, y and z: i = 5 takes max x, min y, max z.
    Vec3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
           (i & 4) ? box.max.z : box.min.z};
    Vec3 t = TransformCoord(c, m);
    r.min = Min(r.min, t);
    r.max = Max(r.max, t);
  }
  return r;
}

Vec3 EulerFromMatrix(const Mat4& r) {
  // R = RotationZ(roll) * RotationX(pitch) * RotationY(yaw): row 2 is the +z axis
  // (cos p sin y, -sin p, cos p cos y), and the y components of rows 0 and 1 are
  // (sin r cos p, cos r cos p).
  const auto& m = r.m;
  // Rounding can push the entry slightly past 1, where asin would return NaN.
  float sp = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sp);
  float yaw, roll;
  if (std::fabs(sp) < 0.99999f) {
    // Both arguments carry the factor cos p, which is positive here and so cancels in atan2.
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    roll = 0;
    yaw = std::atan2(-m[0][2], m[0][0]);
  }
  return {pitch, yaw, roll};
}

// Unlike LookAtLH, the axes go into rows, so the result turns an object toward the direction
// instead of undoing a camera. A zero direction gives the identity.
Quat QuatLookRotation(const Vec3& direction, const Vec3& up) {
  Vec3 z = Normalize(direction);
  if (LengthSq(z) == 0) return Quat::Identity();
  Vec3 hint = up;
  if (LengthSq(Cross(hint, z)) < 1e-12f) hint = {0, 0, 1};
  // Needed when the first fallback is itself parallel, as with direction and up both along +z.
  if (LengthSq(Cross(hint, z)) < 1e-12f) hint = {1, 0, 0};
  Vec3 x = Normalize(Cross(hint, z));
  Vec3 y = Cross(z, x);
  Mat4 m;
  m.m[0][0] = x.x, m.m[0][1] = x.y, m.m[0][2] = x.z;
  m.m[1][0] = y.x, m.m[1][1] = y.y, m.m[1][2] = y.z;
  m.m[2][0] = z.x, m.m[2][1] = z.y, m.m[2][2] = z.z;
  return QuatFromMatrix(m);
}

Quat Inverse(const Quat& q) {
  float l = Dot(q, q);
  if (l == 0) return Quat::Identity();
  return {-q.x / l, -q.y / l, -q.z / l, q.w / l};
}

// Ignores q.w. The vector part is the axis times half the angle: (0, 0, pi/4) gives (0, 0, 0.7071,
// 0.7071), a quarter turn. Near zero, sin(theta) / theta is replaced by its limit 1 to avoid 0 /
// 0.
Quat Exp(const Quat& q) {
  float theta = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  float s = theta > 1e-12f ? std::sin(theta) / theta : 1.0f;
  return {q.x * s, q.y * s, q.z * s, std::cos(theta)};
}

// Any length other than 1 is lost, as atan2 sees only the ratio of v to w. With no vector part the
// result is zero even for w = -1, so Exp then returns the identity, the same rotation with the
// opposite sign.
Quat Ln(const Quat& q) {
  float v = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  if (v < 1e-12f) return {0, 0, 0, 0};
  float theta = std::atan2(v, q.w);
  float s = theta / v;
  return {q.x * s, q.y * s, q.z * s, 0};
}

// Tests for overlap, not full containment, and can pass a box that lies outside near a corner
// where planes meet. Only the sign matters, so the planes need not be normalised. A count of 0
// passes.
bool BoxInsidePlanes(const Box& box, const Plane* planes, int count) {
  for (int i = 0; i < count; ++i) {
    const Plane& p = planes[i];
    // The corner farthest along the normal: if even that is behind, the whole box is.
    Vec3 c{p.a >= 0 ? box.max.x : box.min.x, p.b >= 0 ? box.max.y : box.min.y,
           p.c >= 0 ? box.max.z : box.min.z};
    if (DistanceToPlane(p, c) < 0) return false;
  }
  return true;
}

// The radius is compared with a real distance, so these planes must be normalised, as
// FrustumPlanesFromMatrix returns them.
bool SphereInsidePlanes(const Vec3& centre, float radius, const Plane* planes, int count) {
  for (int i = 0; i < count; ++i)
    if (DistanceToPlane(planes[i], centre) < -radius) return false;
  return true;
}

// Each clip inequality is rewritten as a plane: x >= -w becomes (w + x) >= 0, the sum of two
// matrix columns, positive inside the volume.
void FrustumPlanesFromMatrix(const Mat4& vp, Plane out[6]) {
  // Row-vector clip coordinates: clip_j = sum_i p_i m[i][j]; column j of the matrix gives the
  // plane of clip component j.
  auto col = [&](int j) { return Plane{vp.m[0][j], vp.m[1][j], vp.m[2][j], vp.m[3][j]}; };
  auto add = [](Plane a, Plane b) { return Plane{a.a + b.a, a.b + b.b, a.c + b.c, a.d + b.d}; };
  auto sub = [](Plane a, Plane b) { return Plane{a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d}; };
  Plane x = col(0), y = col(1), z = col(2), w = col(3);
  out[0] = Normalize(add(w, x));  // left: x >= -w
  out[1] = Normalize(sub(w, x));  // right: x <= w
  out[2] = Normalize(add(w, y));  // bottom
  out[3] = Normalize(sub(w, y));  // top
  out[4] = Normalize(z);          // near: z >= 0
  out[5] = Normalize(sub(w, z));  // far: z <= w
}

}  // namespace platform::gfx
