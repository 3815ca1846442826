#pragma once
// The ghost that stands where a team last saw an enemy soldier: a frozen copy of the body's
// deformed mesh at that moment (Mesh, painted with the unseen-actor brushes; none without an
// engine). Sight predictions cast their rays at its box, not at the body, because the team only
// knows where the soldier was.

#include <memory>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorUnseenMesh {
 public:
  cTV_3DVECTOR Position;
  cTV_3DQUATERNION Rotation{0.0f, 0.0f, 0.0f, 1.0f};
  // The body's box when the marker was made, moved along with the marker.
  cTV_3DVECTOR BoxMin, BoxMax;
  // 1 while the marker is shown.
  int Enabled = 0;
  std::shared_ptr<Velmor3DMesh> Mesh;

  int Enable() {
    Enabled = 1;
    if (Mesh) Mesh->Enable();
    return 0;
  }
  int Disable() {
    Enabled = 0;
    if (Mesh) Mesh->Disable(1);
    return 0;
  }
  // Moves the marker and its box to a new position.
  int SetPosition(const cTV_3DVECTOR& position) {
    const cTV_3DVECTOR d{position.x - Position.x, position.y - Position.y, position.z - Position.z};
    BoxMin = {BoxMin.x + d.x, BoxMin.y + d.y, BoxMin.z + d.z};
    BoxMax = {BoxMax.x + d.x, BoxMax.y + d.y, BoxMax.z + d.z};
    Position = position;
    if (Mesh) Mesh->SetPosition(position.x, position.y, position.z);
    return 0;
  }
  int SetRotation(const cTV_3DQUATERNION& rotation) {
    Rotation = rotation;
    if (Mesh) Mesh->SetQuaternion(rotation);
    return 0;
  }
};
