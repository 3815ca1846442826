/*
 * Builds the tiles of the tactical grid and answers questions about a single tile: distances,
 * nearby camera points, the lie of a prone body, view cones and scores. create derives the edge
 * heights from the corners; the prone calculation later reads the neighbours' centres through the
 * grid, so their nodes should be in place first, or edge heights stand in for them. The scores mix
 * Cost, left by the last search, with StaticTacticalData, which is measured separately and counts
 * as 0 until then. Constructor and destructor keep one live count for the whole process.
 */
#include "game/tactics/grid/VelmorPathNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/core/ClassStateRegistry.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorBaseObject.h"

namespace {

int g_liveNodes = 0;

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

float Atan2Degrees(float y, float x) {
  return std::atan2(y, x) * kDegrees;
}

// The product that applies `a` first, then `b`.
cTV_3DQUATERNION Multiply(const cTV_3DQUATERNION& a, const cTV_3DQUATERNION& b) {
  // These are the components of the product b * a. Quaternion products do not commute, so swapping
  // the arguments turns the body about the wrong axes.
  return {
      b.w * a.x + b.x * a.w + b.y * a.z - b.z * a.y, b.w * a.y - b.x * a.z + b.y * a.w + b.z * a.x,
      b.w * a.z + b.x * a.y - b.y * a.x + b.z * a.w, b.w * a.w - b.x * a.x - b.y * a.y - b.z * a.z};
}

cTV_3DQUATERNION Slerp(const cTV_3DQUATERNION& a, cTV_3DQUATERNION b, float t) {
  float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation; flipping b takes the shorter way round.
  if (cosine < 0.0f) {
    cosine = -cosine;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float ka = 1.0f - t, kb = t;
  // Nearly equal rotations keep the linear weights, because s would be close to 0 and the
  // divisions below would blow up.
  if (cosine < 0.9999f) {
    const float angle = std::acos(cosine);
    const float s = std::sin(angle);
    ka = std::sin((1.0f - t) * angle) / s;
    kb = std::sin(t * angle) / s;
  }
  return {ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z, ka * a.w + kb * b.w};
}

// Per direction: the samples ahead, behind, side 1 and side 2.
constexpr int kHeightSamples[9][4] = {{0, 0, 0, 0}, {1, 2, 3, 4}, {2, 1, 4, 3},
                                      {3, 4, 2, 1}, {4, 3, 1, 2}, {5, 8, 7, 6},
                                      {6, 7, 5, 8}, {7, 6, 8, 5}, {8, 5, 6, 7}};

velmor::ClassStateReset g_reset("VelmorPathNode", velmor::StateLayer::Game, [] {
  // Live nodes of an earlier test are gone with their grids; counting starts afresh.
  g_liveNodes = 0;
});

}  // namespace

// Each entry is the atan2 angle of the direction's grid step plus 202.5, brought into 0..360:
// direction 1 gives 90 + 202.5 = 292.5, direction 3 gives 180 + 202.5 - 360 = 22.5.
// IsInActorsConeOfView adds the same 202.5, so the two must change together.
float StandardDirectionFacingAngle(int direction) {
  static constexpr float kFacing[9] = {0.0f,   292.5f, 112.5f, 22.5f, 202.5f,
                                       337.5f, 247.5f, 67.5f,  157.5f};
  return direction >= 1 && direction <= 8 ? kFacing[direction] : 0.0f;
}

VelmorPathNode::VelmorPathNode() : GroundInventory(std::make_shared<VelmorInventory>()) {
  ++g_liveNodes;
}

VelmorPathNode::~VelmorPathNode() {
  --g_liveNodes;
}

int VelmorPathNode::GetResourceCount() {
  return g_liveNodes;
}

std::shared_ptr<VelmorPathNode> VelmorPathNode::create(float x, float yCentre, float y5, float y6,
                                                       float y8, float y7, float z, int mapX,
                                                       int mapZ) {
  auto node = std::make_shared<VelmorPathNode>();
  node->X = x;
  node->Z = z;
  node->Y[0] = yCentre;
  node->Y[5] = y5;
  node->Y[6] = y6;
  node->Y[8] = y8;
  node->Y[7] = y7;
  // Each edge is the mean of the two corners that share its side: +z lies between corners 5 and 6,
  // -x between 5 and 7.
  node->Y[1] = (y5 + y6) / 2.0f;
  node->Y[2] = (y7 + y8) / 2.0f;
  node->Y[3] = (y5 + y7) / 2.0f;
  node->Y[4] = (y6 + y8) / 2.0f;
  node->Area = VelmorArea::FindByCoords(x, z);
  node->Plane = cTV_PLANE::CreateFromVectors(cTV_3DVECTOR{x + 0.5f, y6, z - 0.5f},
                                             cTV_3DVECTOR{x + 0.5f, y6, z + 0.5f},
                                             cTV_3DVECTOR{x - 0.5f, y5, z + 0.5f});
  node->MapX = mapX;
  node->MapZ = mapZ;
  return node;
}

// Lets go of the shared objects only; the live count drops when the last handle to the node is
// released.
int VelmorPathNode::Destroy() {
  Area.reset();
  Actor.reset();
  GroundInventory.reset();
  return VelmorScriptableObject::Destroy();
}

// Compares grid places, not identity: a clone equals its original, and so do tiles of two grids
// with the same indices.
int VelmorPathNode::IsEqualTo(const VelmorPathNode& node) const {
  return MapX == node.MapX && MapZ == node.MapZ ? 1 : 0;
}

// Heights are ignored, so a tile on a slope is as far away as on level ground.
float VelmorPathNode::GetDistanceFromPointToPoint(float x1, float /*y1*/, float z1, float x2,
                                                  float /*y2*/, float z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
}

float VelmorPathNode::GetDistanceToNode(const VelmorPathNode& node) const {
  return GetDistanceFromPointToPoint(X, 0.0f, Z, node.X, 0.0f, node.Z);
}

float VelmorPathNode::GetDistanceToPoint(float x, float z) const {
  return GetDistanceFromPointToPoint(X, 0.0f, Z, x, 0.0f, z);
}

float VelmorPathNode::GetDistanceToActor(VelmorActor& actor) const {
  float x = 0, y = 0, z = 0;
  actor.GetPosition(x, y, z);
  return GetDistanceToPoint(x, z);
}

// Area, actor, inventory and static data are shared with the original, so an item added to the
// inventory shows in both. The occupancy flags and DynamicTacticalData are not carried over and
// keep their defaults.
std::shared_ptr<VelmorPathNode> VelmorPathNode::Clone() const {
  auto node = std::make_shared<VelmorPathNode>();
  node->MapX = MapX;
  node->MapZ = MapZ;
  node->X = X;
  node->Z = Z;
  node->Cost = Cost;
  node->Actor = Actor;
  node->Y = Y;
  node->CrawlYOffset = CrawlYOffset;
  node->CrawlQuat = CrawlQuat;
  node->CrawlQuatsPresent = CrawlQuatsPresent;
  node->Plane = Plane;
  node->Area = Area;
  node->GroundInventory = GroundInventory;
  node->StaticTacticalData = StaticTacticalData;
  return node;
}

VelmorVirtualPathNode VelmorPathNode::GetVirtual() const {
  return {X, Y[0], Z};
}
// In this family up is -z and left is +x. The height stays that of this tile's centre wherever the
// point lands, and the diagonal variants move d along both axes.
VelmorVirtualPathNode VelmorPathNode::GetVirtualUp(float d) const {
  return {X, Y[0], Z - d};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualDown(float d) const {
  return {X, Y[0], Z + d};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualLeft(float d) const {
  return {X + d, Y[0], Z};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualRight(float d) const {
  return {X - d, Y[0], Z};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualUpLeft(float d) const {
  return {X + d, Y[0], Z - d};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualDownLeft(float d) const {
  return {X + d, Y[0], Z + d};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualUpRight(float d) const {
  return {X - d, Y[0], Z - d};
}
VelmorVirtualPathNode VelmorPathNode::GetVirtualDownRight(float d) const {
  return {X - d, Y[0], Z + d};
}

cTV_3DQUATERNION VelmorPathNode::CalculateQuaternionFromHeights(int d, const VelmorPathSystem& grid,
                                                                float& yOffset) const {
  float ahead = 0, behind = 0, side1 = 0, side2 = 0, aheadCentre = 0, behindCentre = 0;
  const bool straightOrDiagonal = d >= 1 && d <= 8;
  if (straightOrDiagonal) {
    ahead = Y[kHeightSamples[d][0]];
    behind = Y[kHeightSamples[d][1]];
    side1 = Y[kHeightSamples[d][2]];
    side2 = Y[kHeightSamples[d][3]];
    const VelmorPathNode* front = grid.NodeAt(MapX + kDirectionStepX[d], MapZ + kDirectionStepZ[d]);
    const VelmorPathNode* back = grid.NodeAt(MapX - kDirectionStepX[d], MapZ - kDirectionStepZ[d]);
    // At the border of the grid, or beside a tile without a node, this tile's own edge or corner
    // sample stands in for the neighbour's centre.
    aheadCentre = front ? front->Y[0] : ahead;
    behindCentre = back ? back->Y[0] : behind;
  }
  const float centre = Y[0];
  // Extends the line from the centre through the front sample one tile on, so the body clears that
  // edge: centre 1.0 and edge 1.25 ask for at least 1.5.
  aheadCentre = std::max(aheadCentre, 2.0f * ahead - centre);
  // Keeps the mean of both ends at or above the centre, so the body does not sink into the middle
  // of the tile.
  behindCentre = std::max(behindCentre, 2.0f * centre - aheadCentre);
  // Does the same for the rear sample: the line from the front end drops (aheadCentre - behind)
  // over one and a half tiles, hence a third of that over the last half.
  behindCentre = std::max(behindCentre, behind - (aheadCentre - behind) / 3.0f);
  // Level ground gives 0.5, uphill less and downhill more. A rise of 2 over the 2 tiles is 45
  // degrees, so pitch is 0.25 and the blend below goes halfway to the tilt.
  const float pitch = 0.5f - Atan2Degrees(aheadCentre - behindCentre, 2.0f) / 180.0f;
  yOffset = std::max((aheadCentre + behindCentre) / 2.0f, (side1 + side2) / 2.0f) - centre;
  const float roll = 0.5f + Atan2Degrees(side1 - side2, 1.0f) / 180.0f;
  // Leaves before d indexes the tables below; yOffset has been written by then.
  if (!straightOrDiagonal) return VelmorBaseObject::IdentityQuaternion;

  // The tilt toward d tips the vertical back from d: a body facing up a slope lies nose up.
  using Base = VelmorBaseObject;
  const auto at = [d](const Base::QuaternionTable& table) {
    return *table[static_cast<std::size_t>(d)];
  };
  const cTV_3DQUATERNION identity = Base::IdentityQuaternion;
  const cTV_3DQUATERNION pitchQuat =
      pitch > 0.5f ? Slerp(identity, at(Base::TiltQuaternionsOpposite), (pitch - 0.5f) * 2.0f)
                   : Slerp(at(Base::TiltQuaternions), identity, pitch * 2.0f);
  const cTV_3DQUATERNION rollQuat =
      roll > 0.5f
          ? Slerp(identity, at(Base::TiltQuaternionsQuarterAnticlockwise), (roll - 0.5f) * 2.0f)
          : Slerp(at(Base::TiltQuaternionsQuarterClockwise), identity, roll * 2.0f);
  // Facing is applied first, then pitch, then roll.
  return Multiply(Multiply(at(Base::StandardDirectionQuaternions), pitchQuat), rollQuat);
}

int VelmorPathNode::FitsActor(VelmorActor& actor) const {
  // The tile is one of the grid the soldier stands on: its own level's.
  const auto level = actor.LevelOrCurrent();
  // Without an additional radius the answer is 1 even when there is no level or grid.
  if (actor.AdditionalPathRadius <= 0) return 1;
  if (!level || !level->PathSystem) return 0;
  return level->PathSystem->FitsActorOn(*this, actor);
}

// Tests range and horizontal angle only; nothing here looks for obstacles between the two.
int VelmorPathNode::IsInActorsConeOfView(VelmorActor& actor) const {
  float ax = 0, ay = 0, az = 0;
  actor.GetGlobalPosition(ax, ay, az);
  if (GetDistanceToPoint(ax, az) > 30.0f) return 0;
  const float bearing = Atan2Degrees(Z - az, X - ax) + 202.5f;
  const float delta = std::fabs(bearing - StandardDirectionFacingAngle(actor.StandardDirection));
  // The second range catches the wrap at 360: for an actor facing direction 3 (22.5), a tile
  // straight ahead has bearing 382.5 and delta 360.
  return delta <= 46.0f || (delta >= 314.0f && delta <= 406.0f) ? 1 : 0;
}

// A larger share of the action points raises the score: cost 3.2 rounds up to 4, and with 10
// points adds 0.4 * 0.6 = 0.24. Without static data the whole score is 0, the cost part included.
float VelmorPathNode::GetAmbushScore(VelmorActor& actor) const {
  const auto* data = StaticTacticalData.get();
  if (!data) return 0.0f;
  // Divided as floats: the cost rounded up and the points are whole numbers either way.
  const float ratio = static_cast<float>(std::ceil(Cost)) / static_cast<float>(actor.ActionPoints);
  return ratio * 0.6f + data->CrouchedCover * 0.15f + data->Cover * 0.1f + data->Visibility * 0.2f;
}

float VelmorPathNode::GetSafetyScore() const {
  return StaticTacticalData ? StaticTacticalData->Cover : 0.0f;
}

float VelmorPathNode::GetVisibilityScore() const {
  return StaticTacticalData ? StaticTacticalData->Visibility : 0.0f;
}

float VelmorPathNode::GetCorneredScore() const {
  return StaticTacticalData ? StaticTacticalData->Exits : 0.0f;
}

// Gives the margin over the shooter's to-hit points at this tile's distance per action point
// spent: value 60 against 40 at cost 3.5 is 20 / 4 = 5. A margin within 0.01 of zero counts as 1,
// and a tile that costs nothing is not divided.
float VelmorPathNode::GetHPAPValue(VelmorActor& shooter, VelmorActor& target, float value) const {
  const float d = GetDistanceToActor(target);
  float v = value - shooter.GetCurrentToHitPoints(d);
  if (std::fabs(v) <= 0.01f) v = 1.0f;
  const float cost = std::ceil(Cost);
  return cost == 0.0f ? v : v / cost;
}

// Unlike GetAmbushScore, missing static data only drops the cover and visibility terms. With
// GetHPAPValue at 5 and a divisor of 10 the first term is 0.4.
float VelmorPathNode::GetAttackingScore(VelmorActor& shooter, VelmorActor& target, float value,
                                        float divisor) const {
  if (divisor == 0.0f) divisor = 1.0f;
  const auto* data = StaticTacticalData.get();
  const float crouched = data ? data->CrouchedCover : 0.0f;
  const float cover = data ? data->Cover : 0.0f;
  const float visibility = data ? data->Visibility : 0.0f;
  return GetHPAPValue(shooter, target, value) / divisor * 0.8f + crouched * 0.025f + cover * 0.1f +
         visibility * 0.075f;
}
