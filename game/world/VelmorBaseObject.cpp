/*
 * Turns the ground vectors of the standard directions into two quaternion tables, a yaw and a
 * quarter-turn tilt, with the identity at entry 0. Both are built together on the first call
 * through Orientations, so Init only moves that cost forward. The angle look-up uses neither
 * table.
 */
#include "game/world/VelmorBaseObject.h"

#include <cmath>
#include <numbers>

namespace {

// Ground vector of each standard direction (x, z); entry 0 is none.
constexpr float kDirX[9] = {0, 0, 0, -1, 1, -1, 1, -1, 1};
constexpr float kDirZ[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};

cTV_3DQUATERNION AxisAngle(float ax, float ay, float az, float radians) {
  const float len = std::sqrt(ax * ax + ay * ay + az * az);
  if (len == 0.0f) return VelmorBaseObject::IdentityQuat();
  // Dividing by the length lets a diagonal axis such as (1, 0, -1), length 1.41, still give a unit
  // quaternion.
  const float s = std::sin(radians / 2.0f) / len;
  return {ax * s, ay * s, az * s, std::cos(radians / 2.0f)};
}

struct Tables {
  std::array<cTV_3DQUATERNION, 9> facing{};
  std::array<cTV_3DQUATERNION, 9> tilt{};
  Tables() {
    facing[0] = tilt[0] = VelmorBaseObject::IdentityQuat();
    for (int d = 1; d <= 8; ++d) {
      // Yaw measured from +z toward +x.
      const float yaw = std::atan2(kDirX[d], kDirZ[d]);
      facing[d] = AxisAngle(0.0f, 1.0f, 0.0f, yaw);
      // The axis up x direction tips +y toward the direction.
      tilt[d] = AxisAngle(kDirZ[d], 0.0f, -kDirX[d], std::numbers::pi_v<float> / 2.0f);
    }
  }
};

const Tables& Orientations() {
  static const Tables tables;
  return tables;
}

}  // namespace

int VelmorBaseObject::Init() {
  Orientations();
  return 0;
}

int VelmorBaseObject::GetDirectionFromAngle(float angle) {
  const float q = angle / 45.0f;
  // NaN, infinity and huge quotients must go first, because casting a float outside int's range is
  // undefined.
  if (!std::isfinite(q) || std::fabs(q) > 1e6f) return 0;
  // The cast truncates toward zero: 100 gives 2 and so direction 2, -30 gives 0 and so 3, but -50
  // gives -1 and so 0.
  switch (static_cast<int>(q)) {
    case 0:
    case 8:
      return 3;
    case 1:
      return 7;
    case 2:
      return 2;
    case 3:
      return 8;
    case 4:
      return 4;
    case 5:
      return 6;
    case 6:
      return 1;
    case 7:
      return 5;
    default:
      return 0;
  }
}

const std::array<cTV_3DQUATERNION, 9>& VelmorBaseObject::StandardDirectionQuats() {
  return Orientations().facing;
}

const std::array<cTV_3DQUATERNION, 9>& VelmorBaseObject::TiltQuats() {
  return Orientations().tilt;
}
