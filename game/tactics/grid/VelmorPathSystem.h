#pragma once
// A level's tactical grid of 1 x 1 tiles: the maps of weights, display values, floor heights and
// claimed tiles, the tile nodes, the searches over them (the reachable area within a soldier's
// action points, and a path to one tile), the tile overlay and path line the player sees, and the
// saved form in the level's "PathSystem" folder.
//
// Tile (MapX, MapZ) has its centre at world (MapX + GlobalOffSetX, MapZ + GlobalOffsetZ); every
// grid is indexed [MapX, MapZ]. Searches run wave by wave over eight neighbours in the fixed order
// (x - 1, z), (x + 1, z), (x, z - 1), (x, z + 1), then the four diagonals; the first parent to
// reach a tile keeps it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Grid2D.h"
#include "game/tactics/grid/VelmorLastResortPath.h"
#include "game/tactics/grid/VelmorPath.h"
#include "game/tactics/grid/VelmorPathNode.h"

class VelmorActor;
class VelmorBrush;
class VelmorTexture;
class Velmor3DMesh;
struct _xmlNode;

class VelmorPathSystem {
 public:
  static constexpr int DISPLAYMAP_UNREACHABLE = 0;
  static constexpr int DISPLAYMAP_NONE = 1;
  static constexpr int DISPLAYMAP_SNAP = 2;
  static constexpr int DISPLAYMAP_AIMED = 3;
  static constexpr int TEAM_GOODIES = 1;
  // The most tiles a side a level's floors may span to be compiled: seven times the largest level
  // made so far. A grid has at most kLargestSide tiles a side (the span and a tile of margin
  // either way), whether compiled or read from a level's or a saved game's folder: a grid folder
  // of a few sparse files could otherwise claim gigabytes of nodes.
  static constexpr int kLargestFloorSpan = 256;
  static constexpr int kLargestSide = kLargestFloorSpan + 2;

  VelmorPathSystem() = default;
  ~VelmorPathSystem();
  VelmorPathSystem(const VelmorPathSystem&) = delete;
  VelmorPathSystem& operator=(const VelmorPathSystem&) = delete;

  float GlobalOffSetX = 0.0f, GlobalOffsetZ = 0.0f;
  int MapWidth = 0, MapHeight = 0;
  velmor::Grid2D<std::int32_t> WeightMap;
  velmor::Grid2D<std::int32_t> ClosedMap;
  velmor::Grid2D<std::int32_t> DisplayMap;
  velmor::Grid2D<float> FloorMapY1, FloorMapY2, FloorMapY3, FloorMapY4;
  // The tiles reachable in the last reachable-area search, newest first.
  std::deque<std::shared_ptr<VelmorPathNode>> ViableNodes;
  std::shared_ptr<Velmor3DMesh> CurrentPathMesh;
  std::shared_ptr<VelmorTexture> CurrentPathTex;
  std::shared_ptr<VelmorBrush> CurrentPathBrush;
  // The move-cost label's text and place while a target is selected ("" when none).
  std::string APCostText;
  float DiagonalMultiplier = 0.0f;
  std::shared_ptr<VelmorPathNode> StartNode;
  std::shared_ptr<VelmorPathNode> CurrentEndNode;
  std::shared_ptr<VelmorPath> CurrentPath;
  // The permissive specific search's last-resort candidates, newest at the front.
  VelmorLastResortPath::List LastResortList;

  // ---- Grid life cycle ----
  // Class-wide: the tile overlay's texture, brush and mesh; Shutdown forgets them.
  static int Init();
  static int Shutdown();
  static std::shared_ptr<VelmorPathSystem> Create(int width, int height, float diagonalMultiplier);
  int Destroy();
  int NukeNode(int mapX, int mapZ);
  int NukeNodeList(const std::string& file);
  int GetMapDimensions(int& width, int& height) const;
  int PrecalculateCrawlQuaternions();
  // Measures cover, visibility and exits of every node (rays through the physics world).
  int CalculateStaticTacticalData();

  // ---- Tiles ----
  bool InGrid(int mapX, int mapZ) const {
    return mapX >= 0 && mapX < MapWidth && mapZ >= 0 && mapZ < MapHeight;
  }
  // The node of a tile, null outside the grid or where there is none.
  VelmorPathNode* NodeAt(int mapX, int mapZ) const {
    return InGrid(mapX, mapZ) ? nodeMap_[Index(mapX, mapZ)].get() : nullptr;
  }
  std::shared_ptr<VelmorPathNode> GetNode(int mapX, int mapZ) const {
    return InGrid(mapX, mapZ) ? nodeMap_[Index(mapX, mapZ)] : nullptr;
  }
  // Puts a node into the grid at its MapX, MapZ (the grid builder's and the loader's step).
  int SetNode(const std::shared_ptr<VelmorPathNode>& node);
  int Weight(int mapX, int mapZ) const { return WeightMap.Data()[Index(mapX, mapZ)]; }

  // Snaps x and z to the tile centre and writes them back; y gets the node's centre height when
  // the tile has a node. search 1 falls back to SearchForANode.
  std::shared_ptr<VelmorPathNode> FindNode(float& x, float& y, float& z, int search);
  // The node at the tile, else the first node met on rings of growing distance; null on a grid
  // without nodes.
  std::shared_ptr<VelmorPathNode> SearchForANode(int mapX, int mapZ, float dx, float dz) const;
  int FindNodeIndexBoundary(float minX, float minZ, float maxX, float maxZ, int& minMapX,
                            int& minMapZ, int& maxMapX, int& maxMapZ) const;
  // A world point for a tile (the nearest node's point moved onto it); null without nodes.
  std::unique_ptr<VelmorVirtualPathNode> FindVirtualNode(float x, float y, float z) const;
  std::unique_ptr<VelmorVirtualPathNode> GetVirtualNode(int mapX, int mapZ) const;
  std::shared_ptr<VelmorPath> GetPathToNode(const VelmorPathNode& node) const;
  std::shared_ptr<VelmorPath> GetPathAt(int mapX, int mapZ) const {
    return InGrid(mapX, mapZ) ? PathOf(Index(mapX, mapZ)) : nullptr;
  }
  static int GetMoveCost(const VelmorPathNode& node);
  int GetMoveToNodeCost(int mapX, int mapZ) const;
  int SetStartNode(const std::shared_ptr<VelmorPathNode>& node);
  int SetCurrentEndNode(const std::shared_ptr<VelmorPathNode>& node);

  // ---- Reachable area ----
  int CalculatePaths(int show, const std::shared_ptr<VelmorPathNode>& start, VelmorActor& actor,
                     int ap, int aimedCost, int snapCost, int stance);
  int AddViableNode(const std::shared_ptr<VelmorPathNode>& node);
  int PlotActors() { return PlotUnPlotActors(1); }
  int UnplotActors() { return PlotUnPlotActors(0); }
  int PlotUnPlotActors(int value);
  int PlotEntities() { return PlotUnPlotEntities(1); }
  int UnPlotEntities() { return PlotUnPlotEntities(0); }
  int CheckViableNodesHaveNoActors();
  // FitsActor on this grid.
  int FitsActorOn(const VelmorPathNode& node, VelmorActor& actor) const;

  // ---- Specific paths ----
  std::shared_ptr<VelmorPath> CalculateSpecificPath(VelmorActor& actor,
                                                    const std::shared_ptr<VelmorPathNode>& start,
                                                    int targetMapX, int targetMapZ,
                                                    int ignoreActors);
  // The newest candidate whose tile the search has not claimed, taken off the list; none when
  // every candidate is tested.
  std::optional<VelmorLastResortPath> FindFirstUntestedLastResortPath();

  // ---- Display ----
  int CreateTileMesh();
  int ShowTileMesh(int temporary);
  int HideTileMesh(int temporary);
  int EnableTileMesh();
  int DisableTileMesh();
  int Enable() { return EnableTileMesh(); }
  int Disable();
  int SelectTargetNode(const std::shared_ptr<VelmorPathNode>& node);
  int ConfirmTargetNode() { return 0; }
  int DestroyPathMesh();
  int DestroyTileMesh();
  int DestroyPathTargetOverlay();
  int CreatePathMesh(const std::shared_ptr<VelmorPath>& path);
  int CreatePathTargetOverlay();
  // Height of the tile top under a ribbon vertex; part 1 near the tile's own centre, 2 at the
  // step's midpoint, 3 at the far end when the tile is the step's destination.
  static float CalculateYTileHeight(float fallback, float dx, float dz, const VelmorPathNode& tile,
                                    int kind, int part);
  // The process-wide overlay mesh and its shown flag.
  static const std::shared_ptr<Velmor3DMesh>& TileMesh();
  static int TileMeshShown();

  // ---- Files ----
  int Save(const std::string& folder, const std::string& prefix);
  int SaveNodeMap(const std::string& folder);
  // The grid saved in the folder, or null (logged) when it is missing or damaged: a grid is
  // loaded whole or not at all.
  static std::shared_ptr<VelmorPathSystem> Load(const std::string& folder);
  static std::shared_ptr<VelmorPathSystem> CreateFromNode(_xmlNode* root,
                                                          const std::string& folder);
  int LoadNodeMap(const std::string& folder);

  // The standard direction of a point seen from a position (0 for the same point).
  static int DirectionFromTo(float fromX, float fromZ, float toX, float toZ);

 private:
  std::size_t Index(int mapX, int mapZ) const {
    return static_cast<std::size_t>(mapX) * static_cast<std::size_t>(MapHeight) +
           static_cast<std::size_t>(mapZ);
  }
  int Allocate(int width, int height);
  int PlotUnPlotEntities(int value);
  // Puts every tile's search state back: path, cost, claimed and display value.
  void ResetSearchState();
  void MarkFlag(VelmorPathNode& node, int which, int value);
  bool Enterable(const VelmorPathNode& node, int team, int ignoreActors) const;
  // The neighbour k of the parent when a search may step onto it (claims, weights, occupancy,
  // corners and footprint; not the points), with its index; else null.
  VelmorPathNode* StepTarget(const VelmorPathNode& parent, std::size_t k, VelmorActor& actor,
                             int ignoreActors, std::size_t& index) const;
  // Claims a tile for a search: reached from `parent` (kRoot for the start), its walk closed at
  // it when `closes`.
  void Claim(VelmorPathNode& node, std::size_t index, std::int32_t parent, bool closes);
  // The same without opening the tile for the next wave.
  void Record(std::size_t index, std::int32_t parent, bool closes);
  // The path of a claimed tile, made from its parents' on first request.
  std::shared_ptr<VelmorPath> PathOf(std::size_t index) const;
  // Makes the paths of every claimed tile (before the grid under them changes).
  void MakeAllPaths();
  void AddRibbonStep(Velmor3DMesh& mesh, const VelmorPathNode& g, const VelmorPathNode& h);
  // The overlay from the display values of `tiles` (null: of every tile), in the order of the
  // whole grid's walk. A reachable-area search passes the tiles it claimed, the only ones whose
  // display value it can have set, so that a small search does not walk the whole grid.
  int BuildTileMesh(const std::vector<std::size_t>* tiles);

  std::vector<std::shared_ptr<VelmorPathNode>> nodeMap_;
  // The paths a search finds. A search records for each tile it claims the tile it came from and
  // whether the walk closes there; the path objects, which share their parents' tiles, are made
  // when first asked for, so a search costs no allocation per tile.
  mutable std::vector<std::shared_ptr<VelmorPath>> pathMap_;
  static constexpr std::int32_t kNoParent = -1;
  static constexpr std::int32_t kRoot = -2;
  std::vector<std::int32_t> parentMap_;
  // Per tile: bit 0, the walk closes at the tile; bit 1, its walk list holds more than the start.
  std::vector<std::uint8_t> claimFlags_;
  // Work lists of a search: the wave being examined and the tiles claimed for the next one, in
  // the order they were claimed.
  std::vector<VelmorPathNode*> openList_;
  std::vector<VelmorPathNode*> soonToBeOpenList_;
  // Tiles whose search state the last search set; everything when `allDirty_`.
  std::vector<std::size_t> touched_;
  bool allDirty_ = true;
  // The claimed tiles in the overlay's order, kept between searches for its room.
  std::vector<std::size_t> overlayOrder_;
};
