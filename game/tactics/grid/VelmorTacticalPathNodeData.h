#pragma once
// What the AI reads of a tile: how much cover it gives at three heights, how far one sees from it
// and how many ways lead out of it, each 0..1, measured once per grid with rays from the tile
// centre; and the per-tile record kept for the AI in play.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorPathNode;
class VelmorPathSystem;
struct _xmlNode;

class VelmorTacticalPathNodeData {
 public:
  static constexpr float CoverRayLength = 3.0f;
  static constexpr float VisibilityRayLength = 10.0f;

  float Cover = 0.0f;
  float StandingCover = 0.0f;
  float CrouchedCover = 0.0f;
  float LyingCover = 0.0f;
  float Visibility = 0.0f;
  float Exits = 0.0f;

  // A ray from p to q: true on a hit, with the distance to it.
  using RayFunction =
      std::function<bool(const cTV_3DVECTOR& p, const cTV_3DVECTOR& q, float& distance)>;
  // The rays the measurements cast: the graphics engine's physics world unless a caller (the grid
  // builder's tests, a tool) lends another; an empty function restores the physics world.
  static void SetRayFunction(RayFunction rays);
  static bool CastRay(const cTV_3DVECTOR& p, const cTV_3DVECTOR& q, float& distance);

  static std::shared_ptr<VelmorTacticalPathNodeData> Create(const VelmorPathSystem& pathSystem,
                                                            const VelmorPathNode& node);
  int CalculateCover(const VelmorPathSystem& pathSystem, const VelmorPathNode& node);
  int CalculateVisibility(const VelmorPathSystem& pathSystem, const VelmorPathNode& node);
  int CalculateExits(const VelmorPathSystem& pathSystem, const VelmorPathNode& node);
};

class VelmorDynamicTacticalPathNodeData {
 public:
  std::vector<int> OccupiedByActor;
  static std::shared_ptr<VelmorDynamicTacticalPathNodeData> Create(const VelmorPathNode& node);
};
