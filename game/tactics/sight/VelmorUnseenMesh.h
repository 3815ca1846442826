#pragma once
// The grey marker that stands where a team last saw an enemy soldier: a frozen copy of the body's
// pose at that moment. Sight predictions cast their rays at its box, not at the body, because the
// team only knows where the soldier was.

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorUnseenMesh {
 public:
  cTV_3DVECTOR Position;
  cTV_3DQUATERNION Rotation{0.0f, 0.0f, 0.0f, 1.0f};
  // The body's box when the marker was made, moved along with the marker.
  cTV_3DVECTOR BoxMin, BoxMax;
  // 1 while the marker is shown.
  int Enabled = 0;

  int Enable() {
    Enabled = 1;
    return 0;
  }
  int Disable() {
    Enabled = 0;
    return 0;
  }
  // Moves the marker and its box to a new position.
  int SetPosition(const cTV_3DVECTOR& position) {
    const cTV_3DVECTOR d{position.x - Position.x, position.y - Position.y, position.z - Position.z};
    BoxMin = {BoxMin.x + d.x, BoxMin.y + d.y, BoxMin.z + d.z};
    BoxMax = {BoxMax.x + d.x, BoxMax.y + d.y, BoxMax.z + d.z};
    Position = position;
    return 0;
  }
};
