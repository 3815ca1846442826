/*
 * Defines the values that engine calls take and give back: vectors, a quaternion, a matrix, a
 * colour, a plane, a light, a collision result and a row of bare data records. The arithmetic sits
 * in the vectors and the matrix, and the larger records embed these as members. A value is built
 * by a create or Make function or a brace list, worked on here, and crosses to the maths library
 * through ToGfx and back through FromGfx. Both directions copy field by field, so a later change
 * on one side never reaches the other.
 */
#pragma once
// Value records of the 3D engine binding: plain C++ values whose fields are the truth. Members that
// answer a "new" record return it by value; members that work "in place" change the receiver and
// return 0. All maths is done in 32-bit floats on the fields.
//
// There is no engine-side copy of a record to keep in step, so the records have no handle, no
// PopulateStruct/PopulateType and no release routine; nested records (a plane's Normal, a light's
// colours) are plain members.
//
// Conversions to and from the stand-in's maths types (platform/gfx/GfxMath.h) are at the end:
// ToGfx(record) and FromGfx(value). Matrices are row-major with the translation in row 4
// (m[3][0..2]), row vectors multiplied on the left, as GfxMath.h states.

#include <cmath>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "platform/gfx/math/GfxMath.h"

// Plus, Minus, Multiply, Divide, Cross, Inverse and Reflect give a new vector. Add, Subtract,
// Scale, ScaleByVector, Fractionize, Normalize and SetLength change this one, and their int result
// is a constant 0 that carries no information.
struct cTV_3DVECTOR {
  float x = 0, y = 0, z = 0;

  static cTV_3DVECTOR create(float x, float y, float z) { return {x, y, z}; }

  // (3, 4, 0) gives sqrt(9 + 16) = 5. The squares are floats, so a component beyond about 1.8e19
  // overflows and the length becomes infinity.
  float Length() const { return std::sqrt(Dot(*this)); }
  float Dot(const cTV_3DVECTOR& u) const { return x * u.x + y * u.y + z * u.z; }
  // The order of the operands sets the sign: (1, 0, 0) x (0, 1, 0) is (0, 0, 1), and swapped it is
  // (0, 0, -1). Parallel vectors give zero.
  cTV_3DVECTOR Cross(const cTV_3DVECTOR& u) const {
    return {y * u.z - z * u.y, z * u.x - x * u.z, x * u.y - y * u.x};
  }
  // Each component reads only its own counterpart, so u may be this very vector, which then
  // doubles.
  int Add(const cTV_3DVECTOR& u) {
    x += u.x, y += u.y, z += u.z;
    return 0;
  }
  cTV_3DVECTOR Plus(const cTV_3DVECTOR& u) const { return {x + u.x, y + u.y, z + u.z}; }
  int Subtract(const cTV_3DVECTOR& u) {
    x -= u.x, y -= u.y, z -= u.z;
    return 0;
  }
  cTV_3DVECTOR Minus(const cTV_3DVECTOR& u) const { return {x - u.x, y - u.y, z - u.z}; }
  cTV_3DVECTOR Multiply(float f) const { return {f * x, f * y, f * z}; }
  // Multiplies by the reciprocal, so the last bit can differ from a true division per component.
  // With f = 0 the factor is infinite: non-zero components become infinite and zero components
  // NaN.
  cTV_3DVECTOR Divide(float f) const {
    float k = 1.0f / f;
    return {k * x, k * y, k * z};
  }
  int Scale(float f) {
    x *= f, y *= f, z *= f;
    return 0;
  }
  int ScaleByVector(const cTV_3DVECTOR& u) {
    x *= u.x, y *= u.y, z *= u.z;
    return 0;
  }
  // The in-place partner of Divide, with the same reciprocal and the same outcome for f = 0.
  int Fractionize(float f) {
    float k = 1.0f / f;
    x *= k, y *= k, z *= k;
    return 0;
  }
  // Turns the direction round by changing signs; it does not take reciprocals.
  cTV_3DVECTOR Inverse() const { return {-x, -y, -z}; }
  // n is taken as a unit vector.
  cTV_3DVECTOR Reflect(const cTV_3DVECTOR& n) const { return Minus(n.Multiply(2.0f * Dot(n))); }
  // Exact comparison with no tolerance, so results of different calculations may differ by a
  // rounding step and count as unequal. A vector with a NaN is unequal even to itself.
  int IsEqual(const cTV_3DVECTOR& u) const { return x == u.x && y == u.y && z == u.z ? 1 : 0; }
  int IsNotEqual(const cTV_3DVECTOR& u) const { return IsEqual(u) ? 0 : 1; }
  // A zero vector becomes NaNs, as float division gives.
  int Normalize() {
    // The length is taken once, before x changes; computed again for y it would already include
    // the scaled x.
    float l = Length();
    x /= l, y /= l, z /= l;
    return 0;
  }
  // Scales the vector to length f; a zero vector stays zero.
  int SetLength(float f) {
    // (3, 4, 0) with f = 10 has length 5, is scaled by 2 and becomes (6, 8, 0). A negative f also
    // reverses the direction.
    float l = Length();
    if (l != 0) Scale(f / l);
    return 0;
  }
  // The copy runs from this record into the argument, whose old content is lost. The other CloneTo
  // members run the same way.
  int CloneTo(cTV_3DVECTOR& other) const {
    other = *this;
    return 0;
  }
};

// The fields are upper-case X and Y here, while the 3D and 4D vectors use lower case; the
// conversions at the end map between the two spellings.
struct cTV_2DVECTOR {
  float X = 0, Y = 0;

  static cTV_2DVECTOR create(float x, float y) { return {x, y}; }

  float Dot(const cTV_2DVECTOR& u) const { return X * u.X + Y * u.Y; }
  float Length() const { return std::sqrt(Dot(*this)); }
  // Unlike cTV_3DVECTOR, Add and Subtract leave both operands as they are.
  cTV_2DVECTOR Add(const cTV_2DVECTOR& u) const { return {X + u.X, Y + u.Y}; }
  cTV_2DVECTOR Subtract(const cTV_2DVECTOR& u) const { return {X - u.X, Y - u.Y}; }
  cTV_2DVECTOR Multiply(float f) const { return {f * X, f * Y}; }
  // Same reciprocal method as in the 3D vector, so f = 0 gives infinities or NaNs and not an
  // error.
  cTV_2DVECTOR Divide(float f) const {
    float k = 1.0f / f;
    return {k * X, k * Y};
  }
  int IsEqual(const cTV_2DVECTOR& u) const { return X == u.X && Y == u.Y ? 1 : 0; }
  int IsNotEqual(const cTV_2DVECTOR& u) const { return IsEqual(u) ? 0 : 1; }
  int CloneTo(cTV_2DVECTOR& other) const {
    other = *this;
    return 0;
  }
};

// Among the arithmetic members only Fractionize changes the receiver; Add and Subtract return new
// vectors as in 2D. w counts like the other components in Dot, Length and IsEqual.
struct cTV_4DVECTOR {
  float x = 0, y = 0, z = 0, w = 0;

  static cTV_4DVECTOR create(float x, float y, float z, float w) { return {x, y, z, w}; }
  // The caller chooses w. With the translation in row 4 of a matrix, w = 1 lets the translation
  // move the vector as a point, and w = 0 leaves it out, as a direction needs.
  static cTV_4DVECTOR CreateFrom3dVector(const cTV_3DVECTOR& v, float w) {
    return {v.x, v.y, v.z, w};
  }

  float Dot(const cTV_4DVECTOR& u) const { return x * u.x + y * u.y + z * u.z + w * u.w; }
  float Length() const { return std::sqrt(Dot(*this)); }
  cTV_4DVECTOR Add(const cTV_4DVECTOR& u) const { return {x + u.x, y + u.y, z + u.z, w + u.w}; }
  cTV_4DVECTOR Subtract(const cTV_4DVECTOR& u) const {
    return {x - u.x, y - u.y, z - u.z, w - u.w};
  }
  cTV_4DVECTOR Multiply(float f) const { return {f * x, f * y, f * z, f * w}; }
  cTV_4DVECTOR Divide(float f) const {
    float k = 1.0f / f;
    return {k * x, k * y, k * z, k * w};
  }
  cTV_4DVECTOR Negative() const { return {-x, -y, -z, -w}; }
  int Fractionize(float f) {
    float k = 1.0f / f;
    x *= k, y *= k, z *= k, w *= k;
    return 0;
  }
  int IsEqual(const cTV_4DVECTOR& u) const {
    return x == u.x && y == u.y && z == u.z && w == u.w ? 1 : 0;
  }
  int IsNotEqual(const cTV_4DVECTOR& u) const { return IsEqual(u) ? 0 : 1; }
  // Copies x, y and z into a 3D vector.
  int CloneTo(cTV_3DVECTOR& other) const {
    // w is dropped and not divided by: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    other = {x, y, z};
    return 0;
  }
};

// A default quaternion is all zeros, which is no rotation at all in the usual sense; the identity
// rotation is (0, 0, 0, 1) and has to be set.
struct cTV_3DQUATERNION {
  float x = 0, y = 0, z = 0, w = 0;

  static cTV_3DQUATERNION create(float x, float y, float z, float w) { return {x, y, z, w}; }
  int CloneTo(cTV_3DQUATERNION& other) const {
    other = *this;
    return 0;
  }
};

// Add, Subtract, Multiply, Divide, Negate and MatrixProduct change this matrix. MatrixSum,
// MatrixDifference, Product and Fraction work on a copy and return it. A default matrix is all
// zeros, so a neutral start has to come from Identity.
struct cTV_3DMATRIX {
  // m[row][column], row-major; field mRC (1-based, as in m41) is m[R-1][C-1].
  float m[4][4] = {};

  // The arguments run row by row, so a translation goes into m41, m42 and m43, the thirteenth to
  // fifteenth arguments.
  static cTV_3DMATRIX create(float m11, float m12, float m13, float m14, float m21, float m22,
                             float m23, float m24, float m31, float m32, float m33, float m34,
                             float m41, float m42, float m43, float m44) {
    return {
        {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}}};
  }
  static cTV_3DMATRIX Identity() { return create(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

  int Add(const cTV_3DMATRIX& o) {
    Each([&](int r, int c) { m[r][c] += o.m[r][c]; });
    return 0;
  }
  int Subtract(const cTV_3DMATRIX& o) {
    Each([&](int r, int c) { m[r][c] -= o.m[r][c]; });
    return 0;
  }
  int Multiply(float f) {
    Each([&](int r, int c) { m[r][c] *= f; });
    return 0;
  }
  // Divides every cell directly, while Fraction multiplies by 1 / f, so the two may differ in the
  // last bit.
  int Divide(float f) {
    Each([&](int r, int c) { m[r][c] /= f; });
    return 0;
  }
  int Negate() {
    Each([&](int r, int c) { m[r][c] = -m[r][c]; });
    return 0;
  }
  // This matrix becomes this x M.
  int MatrixProduct(const cTV_3DMATRIX& o) {
    // The product is gathered in t because each cell of a row needs that whole row unchanged. It
    // also allows o to be this same matrix.
    cTV_3DMATRIX t;
    // With row vectors this matrix acts first and o second. A move by 1 along x times a scaling by
    // 2 gives m41 = 1 * 2 = 2; in the other order m41 stays 1.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        t.m[r][c] =
            m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c] + m[r][3] * o.m[3][c];
    *this = t;
    return 0;
  }
  cTV_3DMATRIX MatrixSum(const cTV_3DMATRIX& o) const {
    cTV_3DMATRIX t = *this;
    t.Add(o);
    return t;
  }
  cTV_3DMATRIX MatrixDifference(const cTV_3DMATRIX& o) const {
    cTV_3DMATRIX t = *this;
    t.Subtract(o);
    return t;
  }
  cTV_3DMATRIX Product(float f) const {
    cTV_3DMATRIX t = *this;
    t.Multiply(f);
    return t;
  }
  cTV_3DMATRIX Fraction(float f) const {
    cTV_3DMATRIX t = *this;
    // f = 0 gives an infinite factor, which turns the zero cells into NaNs.
    t.Multiply(1.0f / f);
    return t;
  }
  int CloneTo(cTV_3DMATRIX& other) const {
    other = *this;
    return 0;
  }

 private:
  // Calls f once for each cell with its row and column, from 0 to 3. It passes indices and not the
  // value so that the callers can read the same cell of a second matrix.
  template <class F>
  void Each(F f) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) f(r, c);
  }
};

struct cTV_COLOR {
  float r = 0, g = 0, b = 0, a = 0;

  static cTV_COLOR create(float r, float g, float b, float a) { return {r, g, b, a}; }
  int CloneTo(cTV_COLOR& other) const {
    other = *this;
    return 0;
  }
};

// Points p on the plane satisfy Normal . p + Dist = 0.
struct cTV_PLANE {
  cTV_3DVECTOR Normal;
  float Dist = 0;

  static cTV_PLANE create(float a, float b, float c, float d) { return {{a, b, c}, d}; }
  // The normal is stored as given, so n and d must belong to the same scale: (0, 0, 2) with d = -4
  // is the plane z = 2, while (0, 0, 1) with d = -4 is z = 4.
  static cTV_PLANE CreateFromNormal(const cTV_3DVECTOR& n, float d) {
    return create(n.x, n.y, n.z, d);
  }
  // Normal = (p2 - p1) x (p3 - p1) made unit, Dist = -(Normal . p1).
  static cTV_PLANE CreateFromVectors(const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2,
                                     const cTV_3DVECTOR& p3);
};

// The setters replace whole members of this record and reach no engine light, so a changed record
// has to be handed on by the caller. Range, Phi, Theta, LType and bManaged have no setter and are
// written directly.
struct cTV_LIGHT {
  cTV_3DVECTOR Position;
  cTV_3DVECTOR Direction;
  cTV_COLOR Ambient;
  cTV_COLOR Diffuse;
  cTV_COLOR Specular;
  float Range = 0;
  float Phi = 0;
  float Theta = 0;
  cTV_3DVECTOR Attenuation;
  int LType = 0;
  int bManaged = 0;

  static cTV_LIGHT create() { return {}; }
  int SetPosition(float x, float y, float z) {
    Position = {x, y, z};
    return 0;
  }
  int SetDirection(float x, float y, float z) {
    Direction = {x, y, z};
    return 0;
  }
  int SetAttenuation(float x, float y, float z) {
    Attenuation = {x, y, z};
    return 0;
  }
  int SetAmbient(float r, float g, float b, float a) {
    Ambient = {r, g, b, a};
    return 0;
  }
  int SetDiffuse(float r, float g, float b, float a) {
    Diffuse = {r, g, b, a};
    return 0;
  }
  int SetSpecular(float r, float g, float b, float a) {
    Specular = {r, g, b, a};
    return 0;
  }
};

struct cTV_COLLISIONRESULT {
  cTV_3DVECTOR vCollisionNormal;
  cTV_3DVECTOR vCollisionImpact;
  float fDistance = 0;
  float fU = 0;
  float fV = 0;
  int iFaceindex = 0;
  int iGroupIndex = 0;
  int bHasCollided = 0;
  int eCollidedObjectType = 0;
  int iEntityID = 0;
  int iMeshID = 0;
  int iLandscapeID = 0;
  int iBoneID = 0;
  // Create has no parameter for fTexU and fTexV, so both stay 0 until someone writes them.
  float fTexU = 0;
  float fTexV = 0;

  // The first thirteen fields: nine floats, then eight Ints.
  static cTV_COLLISIONRESULT Create(float normalX, float normalY, float normalZ, float impactX,
                                    float impactY, float impactZ, float distance, float u, float v,
                                    int faceIndex, int groupIndex, int hasCollided,
                                    int collidedObjectType, int entityId, int meshId,
                                    int landscapeId, int boneId);
};

// The brace list in create fills the fields by position. Reordering the fields without the
// parameters would still compile and put values in the wrong places.
struct cTV_SVERTEX {
  float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 0, tu = 0, tv = 0;
  static cTV_SVERTEX create(float x, float y, float z, float nx, float ny, float nz, float tu,
                            float tv) {
    return {x, y, z, nx, ny, nz, tu, tv};
  }
};

// From here to the Make functions the records have no member functions, and plain assignment
// copies every field.
struct cTV_TEXTUREFONT_CHAR {
  int iAsciiChar = 0;
  float fX1 = 0, fY1 = 0, fX2 = 0, fY2 = 0;
};

struct cTV_CUSTOM2DVERTEX {
  float x = 0, y = 0;
  int color = 0;
  float tu = 0, tv = 0, tu1 = 0, tv1 = 0, tu2 = 0, tv2 = 0, tu3 = 0, tv3 = 0;
};

struct cTV_VERTEXELEMENT {
  int Element = 0, Usage = 0, Stream = 0;
};

struct cTV_RASTERSTATUS {
  int inVBlank = 0, curScanline = 0;
};

struct cTV_MODEFORMAT {
  int Width = 0, Height = 0, Format = 0;
};

// Holds a std::string, so it must be copied by assignment and never as raw bytes; the same goes
// for cTV_TEXTURE.
struct cTV_DRIVERSETTINGS {
  std::string DriveName;
  int ID = 0, ModeCount = 0, ModeFormat = 0;
};

struct cTV_POINTAPI {
  int x = 0, y = 0;
};

struct cTV_KEYDATA {
  int Pressed = 0, Released = 0, Key = 0;
};

struct cTV_KEYBUFFER {
  cTV_KEYDATA Data;
};

struct cTV_TEXTURE {
  int Active = 0;
  std::string Name;
  std::string Filename;
  int Width = 0, Height = 0, Size = 0, bitdepth = 0, colorkeyed = 0, RealWidth = 0, RealHeight = 0,
      TextureType = 0;
};

struct cTV_JOYSTATE {
  int X = 0, Y = 0, Z = 0, RotationX = 0, RotationY = 0, RotationZ = 0, Slider0 = 0, Slider1 = 0,
      PointOfView0 = 0, PointOfView1 = 0, PointOfView2 = 0, PointOfView3 = 0;
};

// Starts with the same twelve fields as cTV_JOYSTATE but is not derived from it, so neither
// converts to the other and shared values have to be copied one by one.
struct cTV_JOYSTATE2 {
  int X = 0, Y = 0, Z = 0, RotationX = 0, RotationY = 0, RotationZ = 0, Slider0 = 0, Slider1 = 0,
      PointOfView0 = 0, PointOfView1 = 0, PointOfView2 = 0, PointOfView3 = 0;
  int TorqueX = 0, TorqueY = 0, TorqueZ = 0, ForceX = 0, ForceY = 0, ForceZ = 0,
      AngularVelocityX = 0, AngularVelocityY = 0, AngularVelocityZ = 0, vx = 0, vy = 0, vz = 0,
      vslider0 = 0, vslider1 = 0, fslider0 = 0, fslider1 = 0, ax = 0, ay = 0, az = 0, arx = 0,
      ary = 0, arz = 0, aslider0 = 0, aslider1 = 0;
};

struct cTV_PARTICLE_KEYFRAME {
  float fKey = 0;
  cTV_3DVECTOR fSize;
  cTV_COLOR cColor;
  cTV_3DVECTOR vRotation;
};

struct cTV_PARTICLEEMITTER_KEYFRAME {
  cTV_3DVECTOR vLocalPosition;
  cTV_3DVECTOR vMainDirection;
  cTV_3DVECTOR vGeneratorBoxSize;
  cTV_COLOR vDefaultColor;
  float fKey = 0, fSpeed = 0, fGeneratorSphereRadius = 0, fParticleLifeTime = 0, fPower = 0;
};

struct cTV_EVENT_PHYSICSCOLLISION {
  cTV_3DVECTOR vNormal;
  cTV_3DVECTOR vPosition;
  float fNormalSpeed = 0, fTangentSpeed = 0, fForce = 0;
  int iBody1 = 0, iBody2 = 0, iMaterial1 = 0, iMaterial2 = 0;
};

struct cTV_VERTEX_BUMP {
  float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 0, tx = 0, ty = 0, tz = 0, bx = 0, by = 0, bz = 0,
        tu = 0, tv = 0;
};

struct cTV_VERTEX_COLORED {
  float x = 0, y = 0, z = 0;
  int iDiffuseColor = 0, iSpecularColor = 0;
  float tu = 0, tv = 0;
};

// Makers of the binding.
inline cTV_3DVECTOR MakeVector3(float x, float y, float z) {
  return {x, y, z};
}
inline cTV_2DVECTOR MakeVector2(float x, float y) {
  return {x, y};
}
inline cTV_4DVECTOR MakeVector4(float x, float y, float z, float w) {
  return {x, y, z, w};
}
inline cTV_3DQUATERNION MakeQuaternion(float x, float y, float z, float w) {
  return {x, y, z, w};
}
inline cTV_COLOR MakeColor(float r, float g, float b, float a) {
  return {r, g, b, a};
}
inline cTV_3DMATRIX MakeMatrix(float m11, float m12, float m13, float m14, float m21, float m22,
                               float m23, float m24, float m31, float m32, float m33, float m34,
                               float m41, float m42, float m43, float m44) {
  return cTV_3DMATRIX::create(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42,
                              m43, m44);
}

// Conversions to and from platform/gfx.
inline platform::gfx::Vec3 ToGfx(const cTV_3DVECTOR& v) {
  // The overload is chosen by the type of the record, so the same call works for every type that
  // has a counterpart.
  return {v.x, v.y, v.z};
}
inline platform::gfx::Vec2 ToGfx(const cTV_2DVECTOR& v) {
  return {v.X, v.Y};
}
inline platform::gfx::Vec4 ToGfx(const cTV_4DVECTOR& v) {
  return {v.x, v.y, v.z, v.w};
}
inline platform::gfx::Quat ToGfx(const cTV_3DQUATERNION& q) {
  return {q.x, q.y, q.z, q.w};
}
inline platform::gfx::Plane ToGfx(const cTV_PLANE& p) {
  // Flattens the nested normal into the first three numbers and passes Dist on with its sign
  // unchanged.
  return {p.Normal.x, p.Normal.y, p.Normal.z, p.Dist};
}
inline platform::gfx::Mat4 ToGfx(const cTV_3DMATRIX& m) {
  // Copies cell to cell with the indices in the same order, so nothing is transposed on the way.
  platform::gfx::Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[i][j];
  return r;
}
inline cTV_3DVECTOR FromGfx(const platform::gfx::Vec3& v) {
  return {v.x, v.y, v.z};
}
inline cTV_2DVECTOR FromGfx(const platform::gfx::Vec2& v) {
  return {v.x, v.y};
}
inline cTV_4DVECTOR FromGfx(const platform::gfx::Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
inline cTV_3DQUATERNION FromGfx(const platform::gfx::Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline cTV_PLANE FromGfx(const platform::gfx::Plane& p) {
  return {{p.a, p.b, p.c}, p.d};
}
inline cTV_3DMATRIX FromGfx(const platform::gfx::Mat4& m) {
  cTV_3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[i][j];
  return r;
}
