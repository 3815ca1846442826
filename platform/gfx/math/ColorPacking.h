#pragma once
// The one packed colour of the 3D stand-in, used by every colour function of the engine and the
// binding: a 32-bit Int holding alpha in bits 24-31, red 16-23, green 8-15, blue 0-7 (ARGB). Each
// channel is clamped to [0, 1] and rounded to the nearest of 0..255, so (1, 1, 1, 1) packs to
// 0xFFFFFFFF, which as an Int is -1.

#include <cstdint>

namespace platform::gfx {

inline int PackRGBA(float r, float g, float b, float a) {
  auto channel = [](float v) -> std::uint32_t {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
  };
  std::uint32_t packed = channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
  return static_cast<int>(packed);
}

struct UnpackedColor {
  float r = 0, g = 0, b = 0, a = 0;
};

inline UnpackedColor UnpackRGBA(int color) {
  auto c = static_cast<std::uint32_t>(color);
  return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f,
          ((c >> 24) & 255) / 255.0f};
}

}  // namespace platform::gfx
