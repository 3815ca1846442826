#pragma once
// Maths of the 3D stand-in. Every part of platform/gfx uses these types and these conventions:
//
// - Left-handed coordinates: +x right, +y up, +z forward (into the screen).
// - Row vectors multiplied on the left: p' = p * M. A transform that first scales, then rotates,
//   then translates is S * R * T. Matrices are stored row-major, m[row][col]; the translation sits
//   in row 3 (m[3][0..2]). Field mXY of a record is m[X-1][Y-1].
// - Rotations: positive angles turn clockwise when looking along the axis toward the origin
//   (the left-handed rule); quaternions are (x, y, z, w) with w the scalar part, and a * b applies
//   a first, then b (matching the row-vector matrix order).
// - Angles are radians here; the binding converts from the engine's angle mode.
// - Projection maps view-space z in [near, far] to depth [0, 1].

#include <cmath>

namespace platform::gfx {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) {
  return v * s;
}
inline constexpr float Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vec3& v) {
  return std::sqrt(Dot(v, v));
}
inline constexpr float LengthSq(const Vec3& v) {
  return Dot(v, v);
}
// A zero vector stays zero.
inline Vec3 Normalize(const Vec3& v) {
  float l = Length(v);
  return l > 0 ? v / l : Vec3{};
}
inline constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
inline constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;
};

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static constexpr Mat4 Identity() { return {}; }
  Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
  bool operator==(const Mat4&) const = default;
};

// Axis-aligned box.
struct Box {
  Vec3 min, max;
};

// ax + by + cz + d = 0 with (a, b, c) the normal.
struct Plane {
  float a = 0, b = 0, c = 0, d = 0;
};

// Matrices (row-vector convention: Multiply(a, b) applies a first, then b).
Mat4 Multiply(const Mat4& a, const Mat4& b);
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  return Multiply(a, b);
}
Mat4 Transpose(const Mat4& m);
// False (and identity) for a singular matrix.
bool Inverse(const Mat4& m, Mat4& out, float* determinant = nullptr);
Mat4 Translation(const Vec3& t);
Mat4 Scaling(const Vec3& s);
Mat4 RotationX(float radians);
Mat4 RotationY(float radians);
Mat4 RotationZ(float radians);
// Yaw about y, pitch about x, roll about z, applied roll, then pitch, then yaw.
Mat4 RotationYawPitchRoll(float yaw, float pitch, float roll);
Mat4 RotationQuat(const Quat& q);
Mat4 RotationAxis(const Vec3& axis, float radians);
// Scale, rotate, translate.
Mat4 Compose(const Vec3& scale, const Quat& rotation, const Vec3& translation);
// False when a scale is zero.
bool Decompose(const Mat4& m, Vec3& scale, Quat& rotation, Vec3& translation);
// Point (w = 1, divided by the resulting w) and direction (w = 0).
Vec3 TransformCoord(const Vec3& p, const Mat4& m);
Vec3 TransformNormal(const Vec3& v, const Mat4& m);
Vec4 Transform(const Vec4& v, const Mat4& m);
Mat4 LookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
Mat4 PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Mat4 OrthoLH(float width, float height, float zNear, float zFar);

// Quaternions.
Quat Multiply(const Quat& a, const Quat& b);
inline Quat operator*(const Quat& a, const Quat& b) {
  return Multiply(a, b);
}
inline constexpr float Dot(const Quat& a, const Quat& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Inline: the per-frame tween of every moving entity normalises two rotations.
// A quaternion whose squared length is exactly 1 is its own result (a division by 1 is exact), so
// it skips the square root and the divisions.
inline Quat Normalize(const Quat& q) {
  const float d = Dot(q, q);
  if (d == 1.0f) return q;
  const float l = std::sqrt(d);
  if (l == 0) return Quat::Identity();
  return {q.x / l, q.y / l, q.z / l, q.w / l};
}
Quat Conjugate(const Quat& q);
Quat QuatFromAxisAngle(const Vec3& axis, float radians);
Quat QuatFromYawPitchRoll(float yaw, float pitch, float roll);
Quat QuatFromMatrix(const Mat4& rotation);
// Above this cosine Slerp blends straight and normalises: the angle is too small for its sines.
// Any other path that must give Slerp's bits (the tween's four at once) splits where it does.
constexpr float kSlerpStraightCos = 0.9999f;
// Shortest-path spherical interpolation; t = 0 gives a, t = 1 gives b. Inline for the same reason
// as Normalize.
inline Quat Slerp(const Quat& a, const Quat& b0, float t) {
  Quat b = b0;
  float cosom = Dot(a, b);
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  if (cosom > kSlerpStraightCos) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float omega = std::acos(1.0f < cosom ? 1.0f : cosom);  // std::min(cosom, 1.0f)
    float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  Quat r{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1};
  return cosom > kSlerpStraightCos ? Normalize(r) : r;
}
Vec3 Rotate(const Vec3& v, const Quat& q);

// Planes.
Plane PlaneFromPoints(const Vec3& a, const Vec3& b, const Vec3& c);
Plane PlaneFromPointNormal(const Vec3& point, const Vec3& normal);
Plane Normalize(const Plane& p);
float DistanceToPlane(const Plane& p, const Vec3& point);
// False when the segment's line is parallel to the plane; otherwise the intersection of the
// infinite line through a and b.
bool IntersectLine(const Plane& p, const Vec3& a, const Vec3& b, Vec3& out);

// Boxes.
Box TransformBox(const Box& box, const Mat4& m);

// Additions for the engine core (same conventions as above).
// Euler angles of a rotation matrix as (pitch about x, yaw about y, roll about z), the inverse of
// RotationYawPitchRoll(yaw, pitch, roll).
Vec3 EulerFromMatrix(const Mat4& rotation);
// The rotation whose +z axis points along `direction` and whose +y axis lies in the plane of
// `direction` and `up` (when the two are parallel, +z is used as the up hint, then +x).
Quat QuatLookRotation(const Vec3& direction, const Vec3& up = {0, 1, 0});
// Conjugate divided by the squared length (the identity for a zero quaternion).
Quat Inverse(const Quat& q);
// Exponential and logarithm of quaternions (w = 0 on the way into Exp and out of Ln).
Quat Exp(const Quat& q);
Quat Ln(const Quat& q);
// True when the box is at least partly on the positive side of every plane.
bool BoxInsidePlanes(const Box& box, const Plane* planes, int count);
bool SphereInsidePlanes(const Vec3& centre, float radius, const Plane* planes, int count);
// The six inward-facing planes (left, right, bottom, top, near, far) of a view-projection matrix
// that maps the visible volume to x, y in [-1, 1] and z in [0, 1]; normalised.
void FrustumPlanesFromMatrix(const Mat4& viewProjection, Plane out[6]);

constexpr float kPi = 3.14159265358979323846f;
inline constexpr float DegToRad(float d) {
  return d * (kPi / 180.0f);
}
inline constexpr float RadToDeg(float r) {
  return r * (180.0f / kPi);
}

}  // namespace platform::gfx
