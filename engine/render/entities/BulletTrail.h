#pragma once
// The 36 vertices of the bullet-trail mesh, in the order they are added: three strips of twelve
// (flat, upright, and upright with the opposite winding), each six pairs along +z from 0 to 1.5.
// The second texture set marks the trail's ends. Welding then merges the pairs that share a place.

#include <array>

namespace velmor {

struct BulletTrailVertex {
  float x, y, z, nx, ny, nz, u, v, u2, v2;
};

const std::array<BulletTrailVertex, 36>& BulletTrailVertices();

}  // namespace velmor
