#pragma once
// One walkable tile of a level's tactical grid: its place in the grid and in the world, nine height
// samples of its top, how a soldier lying prone on it is oriented in each direction, who or what
// stands on it, the items lying on it and its tactical values. Scripts hold tiles as handles.
//
// Standard directions: 1 = +z, 2 = -z, 3 = -x, 4 = +x, 5 = (-x, +z), 6 = (+x, +z), 7 = (-x, -z),
// 8 = (+x, -z); 0 is none.

#include <array>
#include <memory>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorActor;
class VelmorArea;
class VelmorDynamicTacticalPathNodeData;
class VelmorInventory;
class VelmorPathSystem;
class VelmorTacticalPathNodeData;

// A world point on or near the grid, used as a camera target.
class VelmorVirtualPathNode {
 public:
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
};

class VelmorPathNode : public VelmorScriptableObject {
 public:
  VelmorPathNode();
  ~VelmorPathNode() override;
  VelmorPathNode(const VelmorPathNode&) = delete;
  VelmorPathNode& operator=(const VelmorPathNode&) = delete;

  // World x and z of the tile centre.
  float X = 0.0f, Z = 0.0f;
  // Heights of the tile top: [0] centre, [1..4] middle of the edge in that direction, [5..8] the
  // corner in that direction.
  std::array<float, 9> Y{};
  cTV_PLANE Plane;
  // Entries 1..8: orientation and extra height of a soldier lying prone here facing that way. The
  // orientations are "none" until computed (CrawlQuatsPresent 0).
  std::array<cTV_3DQUATERNION, 9> CrawlQuat{};
  int CrawlQuatsPresent = 0;
  std::array<float, 9> CrawlYOffset{};
  int MapX = 0, MapZ = 0;
  std::shared_ptr<VelmorActor> Actor;
  int OccupiedByVisibleActor = 0;
  int OccupiedByInvisibleActor = 0;
  int OccupiedByUnseenActor = 0;
  int OccupiedByEntity = 0;
  std::shared_ptr<VelmorInventory> GroundInventory;
  std::shared_ptr<VelmorTacticalPathNodeData> StaticTacticalData;
  std::shared_ptr<VelmorDynamicTacticalPathNodeData> DynamicTacticalData;
  std::shared_ptr<VelmorArea> Area;
  // Action points needed to reach the tile in the last search.
  float Cost = 0.0f;

  // Number of live nodes.
  static int GetResourceCount();

  // The four corner heights go to Y[5], Y[6], Y[8], Y[7] in that order; the edge heights are the
  // means of their corners.
  static std::shared_ptr<VelmorPathNode> create(float x, float yCentre, float y5, float y6,
                                                float y8, float y7, float z, int mapX, int mapZ);
  int Destroy() override;
  int IsEqualTo(const VelmorPathNode& node) const;
  float GetDistanceToNode(const VelmorPathNode& node) const;
  float GetDistanceToPoint(float x, float z) const;
  float GetDistanceToActor(VelmorActor& actor) const;
  static float GetDistanceFromPointToPoint(float x1, float y1, float z1, float x2, float y2,
                                           float z2);
  std::shared_ptr<VelmorPathNode> Clone() const;

  VelmorVirtualPathNode GetVirtual() const;
  VelmorVirtualPathNode GetVirtualUp(float d) const;
  VelmorVirtualPathNode GetVirtualDown(float d) const;
  VelmorVirtualPathNode GetVirtualLeft(float d) const;
  VelmorVirtualPathNode GetVirtualRight(float d) const;
  VelmorVirtualPathNode GetVirtualUpLeft(float d) const;
  VelmorVirtualPathNode GetVirtualDownLeft(float d) const;
  VelmorVirtualPathNode GetVirtualUpRight(float d) const;
  VelmorVirtualPathNode GetVirtualDownRight(float d) const;

  // Prone orientation and extra height for direction d from this tile's heights and the centres of
  // the tiles ahead and behind (looked up in `grid`).
  cTV_3DQUATERNION CalculateQuaternionFromHeights(int d, const VelmorPathSystem& grid,
                                                  float& yOffset) const;

  // 1 when the actor's footprint around this tile is free on the current level's grid.
  int FitsActor(VelmorActor& actor) const;

  // Scores over the static tactical data.
  int IsInActorsConeOfView(VelmorActor& actor) const;
  float GetAmbushScore(VelmorActor& actor) const;
  float GetSafetyScore() const;
  float GetVisibilityScore() const;
  float GetCorneredScore() const;
  float GetHPAPValue(VelmorActor& shooter, VelmorActor& target, float value) const;
  float GetAttackingScore(VelmorActor& shooter, VelmorActor& target, float value,
                          float divisor) const;
};

// The yaw of each standard direction's facing in degrees (1 -> 292.5 ...), 0 for any other value.
float StandardDirectionFacingAngle(int direction);
// Grid step of each standard direction.
inline constexpr int kDirectionStepX[9] = {0, 0, 0, -1, 1, -1, 1, -1, 1};
inline constexpr int kDirectionStepZ[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};
