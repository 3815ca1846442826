#pragma once
// What the model readers and the writer share: the mirror between this system's left-handed
// space and glTF's right-handed one, and number conversions that stay defined for any input.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx::model_io {

// Mirrors across the z = 0 plane. Its own inverse.
inline Mat4 MirrorZ(const Mat4& m) {
  Mat4 r = m;
  for (int i = 0; i < 4; ++i) {
    r.m[i][2] = -r.m[i][2];
    r.m[2][i] = -r.m[2][i];
  }
  return r;
}
inline Vec3 MirrorZ(const Vec3& v) {
  return {v.x, v.y, -v.z};
}
inline Quat MirrorZ(const Quat& q) {
  return {-q.x, -q.y, q.z, q.w};
}

// A number beyond float range becomes an infinity (which the finite check then refuses), never
// an undefined conversion.
inline float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Colour channels in 0..1 packed as A8R8G8B8; a NaN channel reads as 0.
inline std::uint32_t PackUnitColor(float r, float g, float b, float a) {
  auto channel = [](float f) {
    if (!std::isfinite(f)) return 0u;
    return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

}  // namespace platform::gfx::model_io
