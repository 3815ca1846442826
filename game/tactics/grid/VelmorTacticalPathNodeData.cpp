/*
 * Measures how sheltered, how open and how easy to leave each tile is. CalculateStaticTacticalData
 * gives every node fresh data, for which Create casts cover and visibility rays and then walks the
 * weight map for exits. The rays all pass through CastRay, which prefers a lent function to the
 * physics engine. The physics world and the weights must therefore be ready before the measuring
 * starts, as later changes to them do not reach the stored values.
 */
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"

#include <cmath>
#include <numbers>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"

namespace {

// Being local to the function, the holder is constructed on first use, whatever order the static
// objects start in.
VelmorTacticalPathNodeData::RayFunction& LentRays() {
  static VelmorTacticalPathNodeData::RayFunction rays;
  return rays;
}

velmor::ClassStateReset g_reset("VelmorTacticalPathNodeData", velmor::StateLayer::Game,
                                [] { LentRays() = nullptr; });

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

// Hits among eight level rays of the given length at height h above the tile centre.
int CountCoverHits(const VelmorPathNode& node, float h) {
  const cTV_3DVECTOR p{node.X, node.Y[0] + h, node.Z};
  int hits = 0;
  for (int k = 0; k < 8; ++k) {
    const float a = static_cast<float>(k) * 45.0f * kRadians;
    // Both ends share one height, so an obstacle lower than h gives no cover at that height.
    const cTV_3DVECTOR q{p.x + VelmorTacticalPathNodeData::CoverRayLength * std::cos(a), p.y,
                         p.z + VelmorTacticalPathNodeData::CoverRayLength * std::sin(a)};
    float distance = 0.0f;
    if (VelmorTacticalPathNodeData::CastRay(p, q, distance)) ++hits;
  }
  return hits;
}

}  // namespace

void VelmorTacticalPathNodeData::SetRayFunction(RayFunction rays) {
  LentRays() = std::move(rays);
}

bool VelmorTacticalPathNodeData::CastRay(const cTV_3DVECTOR& p, const cTV_3DVECTOR& q,
                                         float& distance) {
  // A lent function wins even when an engine is present.
  if (LentRays()) return LentRays()(p, q, distance);
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  // Without physics each ray counts as free, which yields cover 0 and visibility 1.
  if (!engine || !engine->TVPhysics) return false;
  cTV_COLLISIONRESULT result;
  engine->TVPhysics->AdvancedCollision(p, q, result);
  // Written on a miss too, so callers use the distance only after a true result.
  distance = result.fDistance;
  return result.bHasCollided == 1;
}

std::shared_ptr<VelmorTacticalPathNodeData> VelmorTacticalPathNodeData::Create(
    const VelmorPathSystem& pathSystem, const VelmorPathNode& node) {
  auto data = std::make_shared<VelmorTacticalPathNodeData>();
  data->CalculateCover(pathSystem, node);
  data->CalculateVisibility(pathSystem, node);
  data->CalculateExits(pathSystem, node);
  return data;
}

int VelmorTacticalPathNodeData::CalculateCover(const VelmorPathSystem& /*pathSystem*/,
                                               const VelmorPathNode& node) {
  CrouchedCover = 0.125f * static_cast<float>(CountCoverHits(node, 1.0f));
  LyingCover = 0.125f * static_cast<float>(CountCoverHits(node, 0.5f));
  StandingCover = 0.125f * static_cast<float>(CountCoverHits(node, 1.85f));
  // Plain mean of the three heights: 8 lying hits, 4 crouched and none standing give (0 + 1 + 0.5)
  // / 3 = 0.5.
  Cover = (StandingCover + LyingCover + CrouchedCover) / 3.0f;
  return 0;
}

int VelmorTacticalPathNodeData::CalculateVisibility(const VelmorPathSystem& /*pathSystem*/,
                                                    const VelmorPathNode& node) {
  const cTV_3DVECTOR p{node.X, node.Y[0] + 1.85f, node.Z};
  float sum = 0.0f;
  for (int k = 0; k < 24; ++k) {
    const float a = static_cast<float>(k) * 15.0f * kRadians;
    // The far end lies at the fixed height 1.85, not relative to the tile.
    const cTV_3DVECTOR q{p.x + VisibilityRayLength * std::cos(a), 1.85f,
                         p.z + VisibilityRayLength * std::sin(a)};
    float distance = 0.0f;
    // A blocked ray counts by the share of its length that is free, an unblocked one as 1. With 12
    // rays free and 12 stopped halfway the sum is 18, and the factor of 1/24 makes that 0.75.
    sum += CastRay(p, q, distance) ? distance / VisibilityRayLength : 1.0f;
  }
  Visibility = sum * 0.0416666679f;
  return 0;
}

// A direction is an exit when its next three tiles are all inside the grid with weights of 0 or
// more; occupants are not considered. In a corner of an otherwise open grid three directions
// remain, giving 0.375.
int VelmorTacticalPathNodeData::CalculateExits(const VelmorPathSystem& pathSystem,
                                               const VelmorPathNode& node) {
  int count = 0;
  for (int d = 1; d <= 8; ++d) {
    bool open = true;
    for (int step = 1; step <= 3 && open; ++step) {
      const int x = node.MapX + kDirectionStepX[d] * step;
      const int z = node.MapZ + kDirectionStepZ[d] * step;
      // InGrid has to come first, because Weight indexes the map without a bounds check.
      open = pathSystem.InGrid(x, z) && pathSystem.Weight(x, z) >= 0;
    }
    if (open) ++count;
  }
  Exits = 0.125f * static_cast<float>(count);
  return 0;
}

std::shared_ptr<VelmorDynamicTacticalPathNodeData> VelmorDynamicTacticalPathNodeData::Create(
    const VelmorPathNode& /*node*/) {
  auto data = std::make_shared<VelmorDynamicTacticalPathNodeData>();
  data->OccupiedByActor.assign(3, 0);
  return data;
}

int VelmorPathSystem::CalculateStaticTacticalData() {
  for (int x = 0; x < MapWidth; ++x) {
    for (int z = 0; z < MapHeight; ++z) {
      VelmorPathNode* node = NodeAt(x, z);
      if (!node) continue;
      // A repeated run replaces the data object instead of changing it, so a clone made earlier
      // keeps the old values.
      node->StaticTacticalData = VelmorTacticalPathNodeData::Create(*this, *node);
      node->DynamicTacticalData = VelmorDynamicTacticalPathNodeData::Create(*node);
    }
  }
  return 0;
}
