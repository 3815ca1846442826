// The grid itself: making and destroying it, tile look-ups from world points, crawl orientations.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/objects/VelmorBaseObject.h"

namespace {

// Far-off or non-numeric world values give tile numbers far outside any grid, never an overflow.
constexpr float kFarTile = 268435456.0f;  // 2^28

// The clamp comes before the cast because converting a float outside the range of int is
// undefined. Truncation goes toward zero, so 3.5 gives 3 and -3.5 gives -3.
int TruncToTile(float v) {
  if (std::isnan(v)) return -static_cast<int>(kFarTile);
  if (v > kFarTile) v = kFarTile;
  if (v < -kFarTile) v = -kFarTile;
  return static_cast<int>(std::trunc(v));
}

// A world value moved to the centre of its unit cell.
float SnapToCentre(float v) {
  // Floats this large have no fractional part, so there is no centre to move to and the value goes
  // back as given.
  if (std::isnan(v) || std::fabs(v) > kFarTile) return v;
  // 3.2 becomes 3.5 and -3.2 becomes -3.5; exactly 0 takes the second branch and becomes -0.5.
  return v > 0.0f ? std::trunc(v) + 0.5f : std::trunc(v) - 0.5f;
}

}  // namespace

VelmorPathSystem::~VelmorPathSystem() = default;

std::shared_ptr<VelmorPathSystem> VelmorPathSystem::Create(int width, int height,
                                                           float diagonalMultiplier) {
  auto grid = std::make_shared<VelmorPathSystem>();
  grid->DiagonalMultiplier = diagonalMultiplier;
  grid->Allocate(width, height);
  return grid;
}

// Sizes each layer alike, so that one Index value addresses the same tile in all of them. Setting
// allDirty_ makes the next search clear the whole grid instead of trusting the emptied touched_
// list.
int VelmorPathSystem::Allocate(int width, int height) {
  WeightMap.Resize(width, height);
  DisplayMap.Resize(width, height);
  ClosedMap.Resize(width, height);
  FloorMapY1.Resize(width, height);
  FloorMapY2.Resize(width, height);
  FloorMapY3.Resize(width, height);
  FloorMapY4.Resize(width, height);
  MapWidth = width;
  MapHeight = height;
  // Count is read after WeightMap.Resize, so the per-tile vectors follow the new size.
  nodeMap_.assign(WeightMap.Count(), nullptr);
  pathMap_.assign(WeightMap.Count(), nullptr);
  parentMap_.assign(WeightMap.Count(), kNoParent);
  claimFlags_.assign(WeightMap.Count(), 0);
  touched_.clear();
  allDirty_ = true;
  return 0;
}

// A null node or one outside the grid is ignored, and the return value is 0 either way. A node
// already on the tile is replaced, and the grid shares ownership of the new one.
int VelmorPathSystem::SetNode(const std::shared_ptr<VelmorPathNode>& node) {
  if (!node || !InGrid(node->MapX, node->MapZ)) return 0;
  nodeMap_[Index(node->MapX, node->MapZ)] = node;
  return 0;
}

// Empties the grid but keeps its dimensions and weights. touched_ is left as it is, which is
// harmless because allDirty_ sends the next search down the full clear.
int VelmorPathSystem::Destroy() {
  std::fill(pathMap_.begin(), pathMap_.end(), nullptr);
  std::fill(parentMap_.begin(), parentMap_.end(), kNoParent);
  DisplayMap.Resize(MapWidth, MapHeight);
  // Destroy is called before the pointer is dropped, since another owner may keep the node object
  // alive after the grid lets go.
  for (auto& node : nodeMap_) {
    if (node) node->Destroy();
    node.reset();
  }
  ViableNodes.clear();
  StartNode.reset();
  CurrentEndNode.reset();
  CurrentPath.reset();
  DestroyPathTargetOverlay();
  DestroyPathMesh();
  DestroyTileMesh();
  allDirty_ = true;
  return 0;
}

// Turns a tile into a permanent hole: weight -1 makes StepTarget refuse it. The paths are built
// first because PathOf makes them on demand from parentMap_ and nodeMap_, and both lose this tile
// below.
int VelmorPathSystem::NukeNode(int mapX, int mapZ) {
  if (!InGrid(mapX, mapZ)) return 0;
  // Paths found before keep the tile they went through.
  MakeAllPaths();
  const std::size_t i = Index(mapX, mapZ);
  if (nodeMap_[i]) nodeMap_[i]->Destroy();
  nodeMap_[i].reset();
  WeightMap.Data()[i] = -1;
  pathMap_[i].reset();
  parentMap_[i] = kNoParent;
  DisplayMap.Data()[i] = DISPLAYMAP_UNREACHABLE;
  return 0;
}

// The file holds pairs of lines, x and then z. A pair that does not parse is skipped and reading
// goes on with the next pair; a lone last line is dropped, and a file that cannot be opened
// changes nothing.
int VelmorPathSystem::NukeNodeList(const std::string& file) {
  std::ifstream in(file);
  if (!in) return 0;
  std::string xLine, zLine;
  while (std::getline(in, xLine) && std::getline(in, zLine)) {
    try {
      NukeNode(std::stoi(xLine), std::stoi(zLine));
    } catch (const std::exception&) {
      // A line that is not a number names no tile.
    }
  }
  return 0;
}

int VelmorPathSystem::GetMapDimensions(int& width, int& height) const {
  width = MapWidth;
  height = MapHeight;
  return 0;
}

// Directions run from 1 to 8 and index the arrays directly, so slot 0 is left untouched. The
// present flag is set once all eight orientations of a node are stored.
int VelmorPathSystem::PrecalculateCrawlQuaternions() {
  for (auto& node : nodeMap_) {
    if (!node) continue;
    for (int d = 1; d <= 8; ++d) {
      node->CrawlQuat[static_cast<std::size_t>(d)] = node->CalculateQuaternionFromHeights(
          d, *this, node->CrawlYOffset[static_cast<std::size_t>(d)]);
    }
    node->CrawlQuatsPresent = 1;
  }
  return 0;
}

// x and z are changed in place to the cell centre even when no node is found, while y is written
// just on a direct hit. A tile found by the wider search does not move the coordinates to itself.
std::shared_ptr<VelmorPathNode> VelmorPathSystem::FindNode(float& x, float& y, float& z,
                                                           int search) {
  const float givenX = x, givenZ = z;
  x = SnapToCentre(x);
  z = SnapToCentre(z);
  const int mapX = TruncToTile(x - GlobalOffSetX);
  const int mapZ = TruncToTile(z - GlobalOffsetZ);
  if (auto node = GetNode(mapX, mapZ)) {
    y = node->Y[0];
    return node;
  }
  // The shift to the centre tells which part of the cell the point lay in: 3.2 moves to 3.5, so dx
  // is about 0.3 and the point was in the lower half.
  if (search == 1) return SearchForANode(mapX, mapZ, x - givenX, z - givenZ);
  return nullptr;
}

// Looks through square rings of growing size around the tile and returns the first node met. The
// signs of dx and dz choose the scan direction along each side, and the larger of the two shifts
// decides whether a column or a row comes first.
std::shared_ptr<VelmorPathNode> VelmorPathSystem::SearchForANode(int mapX, int mapZ, float dx,
                                                                 float dz) const {
  if (auto node = GetNode(mapX, mapZ)) return node;
  if (MapWidth <= 0 || MapHeight <= 0) return nullptr;
  const int sx = dx < 0.0f ? 1 : 2;
  const int sz = dz < 0.0f ? 3 : 4;
  // Kinds 1 and 2 are rows scanned by rising or falling x, 3 and 4 are columns scanned by rising
  // or falling z. With dx 0.3 and dz -0.1 the order becomes 3, 2, 3, 2; the first two lie on the
  // negative side.
  int sides[4] = {sx, sz, sx, sz};
  if (std::fabs(dz) < std::fabs(dx)) {
    sides[0] = sides[2] = sz;
    sides[1] = sides[3] = sx;
  }
  // Rings nearer than the grid hold nothing; the ring that encloses the whole grid is the last.
  const long long toGridX =
      std::max({0LL, -static_cast<long long>(mapX), static_cast<long long>(mapX) - (MapWidth - 1)});
  const long long toGridZ = std::max(
      {0LL, -static_cast<long long>(mapZ), static_cast<long long>(mapZ) - (MapHeight - 1)});
  const long long farX =
      std::max(std::llabs(mapX), std::llabs(static_cast<long long>(mapX) - (MapWidth - 1)));
  const long long farZ =
      std::max(std::llabs(mapZ), std::llabs(static_cast<long long>(mapZ) - (MapHeight - 1)));
  // For a 10 by 10 grid and tile (-3, 4), toGridX is 3 and farX is 12, so rings 3 to 12 are
  // searched. Ring 0 is the tile already tested, hence the minimum of 1.
  const long long first = std::max({1LL, toGridX, toGridZ});
  const long long last = std::max(farX, farZ);
  for (long long hh = first; hh <= last; ++hh) {
    const int h = static_cast<int>(hh);
    for (int s = 0; s < 4; ++s) {
      const int kind = sides[s];
      const int sign = s < 2 ? -1 : 1;
      for (int k = 0; k <= 2 * h; ++k) {
        int x = 0, z = 0;
        if (kind == 1 || kind == 2) {
          z = mapZ + sign * h;
          x = kind == 1 ? mapX - h + k : mapX + h - k;
        } else {
          x = mapX + sign * h;
          z = kind == 3 ? mapZ - h + k : mapZ + h - k;
        }
        if (auto node = GetNode(x, z)) return node;
      }
    }
  }
  return nullptr;
}

// The indices are not limited to the grid, so callers must expect values outside it. A maximum
// below its minimum is raised to it, so the range covers at least one tile on each axis.
int VelmorPathSystem::FindNodeIndexBoundary(float minX, float minZ, float maxX, float maxZ,
                                            int& minMapX, int& minMapZ, int& maxMapX,
                                            int& maxMapZ) const {
  minMapX = TruncToTile(SnapToCentre(minX) - GlobalOffSetX);
  minMapZ = TruncToTile(SnapToCentre(minZ) - GlobalOffsetZ);
  maxMapX = TruncToTile(SnapToCentre(maxX) - GlobalOffSetX);
  maxMapZ = TruncToTile(SnapToCentre(maxZ) - GlobalOffsetZ);
  if (maxMapX < minMapX) maxMapX = minMapX;
  if (maxMapZ < minMapZ) maxMapZ = minMapZ;
  return 0;
}

std::unique_ptr<VelmorVirtualPathNode> VelmorPathSystem::FindVirtualNode(float x, float /*y*/,
                                                                         float z) const {
  const int mapX = TruncToTile(SnapToCentre(x) - GlobalOffSetX);
  const int mapZ = TruncToTile(SnapToCentre(z) - GlobalOffsetZ);
  return GetVirtualNode(mapX, mapZ);
}

// Off the grid or on a hole, probes outward along the eight directions and has the first node
// found make a virtual one, i tiles back toward the request. At equal distance straight neighbours
// win over diagonal ones. Tiles off those lines are not tried, so (-5, 30) beside a 10 by 10 grid
// gives null.
std::unique_ptr<VelmorVirtualPathNode> VelmorPathSystem::GetVirtualNode(int mapX, int mapZ) const {
  auto wrap = [](const VelmorVirtualPathNode& v) {
    return std::make_unique<VelmorVirtualPathNode>(v);
  };
  if (const VelmorPathNode* node = NodeAt(mapX, mapZ)) return wrap(node->GetVirtual());
  // Beyond this distance every probed cell lies outside the grid.
  const long long far =
      std::max({std::llabs(mapX), std::llabs(static_cast<long long>(mapX) - MapWidth),
                std::llabs(mapZ), std::llabs(static_cast<long long>(mapZ) - MapHeight)});
  for (long long ii = 1; ii <= far; ++ii) {
    const int i = static_cast<int>(ii);
    const float d = static_cast<float>(i);
    if (const auto* n = NodeAt(mapX - i, mapZ)) return wrap(n->GetVirtualRight(d));
    if (const auto* n = NodeAt(mapX + i, mapZ)) return wrap(n->GetVirtualLeft(d));
    if (const auto* n = NodeAt(mapX, mapZ - i)) return wrap(n->GetVirtualUp(d));
    if (const auto* n = NodeAt(mapX, mapZ + i)) return wrap(n->GetVirtualDown(d));
    if (const auto* n = NodeAt(mapX - i, mapZ - i)) return wrap(n->GetVirtualUpRight(d));
    if (const auto* n = NodeAt(mapX + i, mapZ - i)) return wrap(n->GetVirtualUpLeft(d));
    if (const auto* n = NodeAt(mapX - i, mapZ + i)) return wrap(n->GetVirtualDownRight(d));
    if (const auto* n = NodeAt(mapX + i, mapZ + i)) return wrap(n->GetVirtualDownLeft(d));
  }
  return nullptr;
}

std::shared_ptr<VelmorPath> VelmorPathSystem::GetPathToNode(const VelmorPathNode& node) const {
  return GetPathAt(node.MapX, node.MapZ);
}

// Fractions are rounded up, so a cost of 4.2 counts as 5 points.
int VelmorPathSystem::GetMoveCost(const VelmorPathNode& node) {
  return static_cast<int>(std::ceil(node.Cost));
}

// 0 also stands for a missing node, the start, and tiles the last area search did not reach, so it
// does not prove that a tile is reachable.
int VelmorPathSystem::GetMoveToNodeCost(int mapX, int mapZ) const {
  const VelmorPathNode* node = NodeAt(mapX, mapZ);
  return node ? GetMoveCost(*node) : 0;
}

int VelmorPathSystem::SetStartNode(const std::shared_ptr<VelmorPathNode>& node) {
  StartNode = node;
  return 0;
}

int VelmorPathSystem::SetCurrentEndNode(const std::shared_ptr<VelmorPathNode>& node) {
  CurrentEndNode = node;
  return 0;
}

// Equal points give 0, meaning no direction. Otherwise the angle passed on lies between 22.5 and
// 382.5 degrees and can exceed a full turn; a move straight along positive z gives 90 + 202.5 =
// 292.5.
int VelmorPathSystem::DirectionFromTo(float fromX, float fromZ, float toX, float toZ) {
  if (fromX == toX && fromZ == toZ) return 0;
  const float angle = std::atan2(toZ - fromZ, toX - fromX) * 180.0f / 3.14159265358979f + 202.5f;
  return VelmorBaseObject::GetDirectionFromAngle(angle);
}
