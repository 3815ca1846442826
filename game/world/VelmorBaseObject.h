#pragma once
// The base of every level object: its name, world position and facing, and the class-wide
// orientation tables (facing and tilt per standard direction) that the crawl orientations of the
// path grid read. Transforms, save and load and the lifecycle come with the world objects.

#include <array>
#include <string>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorBaseObject {
 public:
  virtual ~VelmorBaseObject() = default;
  // Builds the orientation tables (nine entries each, 1..8 used).
  static int Init();

  std::string Name;
  float XPos = 0.0f, YPos = 0.0f, ZPos = 0.0f;
  int StandardDirection = 0;

  virtual std::string getName() { return Name; }

  // k = trunc(angle / 45): 0 or 8 -> 3, 1 -> 7, 2 -> 2, 3 -> 8, 4 -> 4, 5 -> 6, 6 -> 1, 7 -> 5,
  // anything else -> 0.
  static int GetDirectionFromAngle(float angle);

  // Facing of each standard direction: a turn about the vertical axis that points +z along it.
  static const std::array<cTV_3DQUATERNION, 9>& StandardDirectionQuats();
  // A quarter turn that tips the vertical toward the direction; slerped from the identity by a
  // fraction it tilts by that fraction of 90 degrees.
  static const std::array<cTV_3DQUATERNION, 9>& TiltQuats();
  static cTV_3DQUATERNION IdentityQuat() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
};
