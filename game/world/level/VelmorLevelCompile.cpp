// Compiling a level: the tactical grid generated from vertical probes through the areas' floor
// meshes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorGameIndicators.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"
#include "platform/os/MessageBox.h"
#include "platform/os/QuitSignal.h"

namespace {

constexpr float kTop = 10.0f;
constexpr float kBottom = -10.0f;

// One probe from (x1, 10, z1) down to (x2, -10, z2): the first hit, or nothing.
struct Probe {
  bool hit = false;
  int collided = 0;
  float height = 0.0f;
};

Probe Pick(VelmorGraphicsEngine& engine, float x1, float z1, float x2, float z2) {
  Probe p;
  std::shared_ptr<cTV_COLLISIONRESULT> r =
      engine.ComplexLinePick(x1, kTop, z1, x2, kBottom, z2, 1, 3);
  if (!r) return p;
  p.hit = true;
  p.collided = r->bHasCollided;
  p.height = kTop - r->fDistance;
  return p;
}

Probe Down(VelmorGraphicsEngine& engine, float x, float z) {
  return Pick(engine, x, z, x, z);
}

std::vector<std::shared_ptr<Velmor3DMesh>> FloorMeshes(const VelmorLevel& level) {
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes;
  for (const auto& [name, object] : level.ObjectList) {
    auto* area = dynamic_cast<VelmorArea*>(object.get());
    if (area && area->FloorMesh) meshes.push_back(area->FloorMesh);
  }
  return meshes;
}

// The most tiles a side of a compiled grid may span (VelmorPathSystem::kLargestFloorSpan). Each
// tile costs several probes through the floors and about 1.7 KB of node map, and a saved game's
// level may ask to be compiled while it loads: at 512 a side a level from outside cost 41 s and
// 2.2 GB to compile and wrote a node map of 427 MB; at 256 it costs a quarter of that.
constexpr auto kLargestFloorSpan = static_cast<float>(VelmorPathSystem::kLargestFloorSpan);

// Whether the floors' box makes a grid: finite, within the world's bounds (so that the casts to
// tile counts are defined) and no wider than kLargestFloorSpan either way.
bool SaneFloorBox(float minX, float maxX, float minZ, float maxZ) {
  for (const float v : {minX, maxX, minZ, maxZ}) {
    if (!(std::fabs(v) <= velmor::world::kLargestCoordinate)) return false;
  }
  return maxX - minX <= kLargestFloorSpan && maxZ - minZ <= kLargestFloorSpan;
}

// The grid's first tile centre from the floor's lower edge (see CreatePathSystem).
float Origin(float min) {
  const auto whole = static_cast<float>(static_cast<int>(min));
  return min >= 0.0f ? whole + 1.5f : whole - 0.5f;
}

// The box the floor meshes span on the ground (all 0 without floors).
struct FloorBox {
  float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
};

// Shows the floors and lets them answer the probes' picks (until CreatePathSystem puts them away
// again), and answers the box they span.
FloorBox ReadyFloorsForProbes(const std::vector<std::shared_ptr<Velmor3DMesh>>& floors) {
  FloorBox box;
  bool first = true;
  for (const auto& mesh : floors) {
    cTV_3DVECTOR lo, hi;
    mesh->GetBoundingBox(lo, hi, 0);
    mesh->Enable();
    mesh->EnableCollision(-1, 3);
    TDebugger::DebugLog("AIMING TO PICK: " + mesh->getName());
    if (first) {
      box = {lo.x, hi.x, lo.z, hi.z};
      first = false;
    } else {
      box.minX = std::min(box.minX, lo.x);
      box.maxX = std::max(box.maxX, hi.x);
      box.minZ = std::min(box.minZ, lo.z);
      box.maxZ = std::max(box.maxZ, hi.z);
    }
  }
  return box;
}

// The floor's height at a tile centre: straight down, else two slightly slanted probes whose
// heights are averaged (0 when neither meets a floor). False for a hole: a probe straight down
// that meets something with no floor to stand on.
bool CentreHeight(VelmorGraphicsEngine& engine, float x, float z, float& h) {
  h = 0.0f;
  const Probe centre = Down(engine, x, z);
  if (centre.hit) {
    if (centre.collided != 1) return false;
    h = centre.height;
    return true;
  }
  const Probe right = Pick(engine, x + 0.1f, z, x, z);
  if (right.hit && right.collided == 1) {
    h = right.height;
    const Probe left = Pick(engine, x - 0.1f, z, x, z);
    if (left.hit && left.collided == 1) h = 0.5f * (right.height + left.height);
  }
  return true;
}

// The corners Y1 (-,-), Y2 (-,+), Y3 (+,+), Y4 (+,-) of the tile centred on (x, z) at height h:
// a probe a quarter (or a fifth) of the way along the diagonal, extrapolated to the corner.
// False when some corner's floor could not be found (every corner is still tried and logged).
bool CornerHeights(VelmorGraphicsEngine& engine, float x, float z, float h, float (&corner)[4]) {
  static constexpr int kSigns[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  bool broken = false;
  for (int k = 0; k < 4; ++k) {
    corner[k] = 0.0f;
    const auto sx = static_cast<float>(kSigns[k][0]);
    const auto sz = static_cast<float>(kSigns[k][1]);
    Probe p = Down(engine, x + 0.25f * sx, z + 0.25f * sz);
    if (p.hit) {
      corner[k] = h + (p.height - h) * 2.0f;
    } else if ((p = Down(engine, x + 0.2f * sx, z + 0.2f * sz)).hit) {
      corner[k] = h + (p.height - h) * 2.5f;
    } else {
      // Last resort: along x towards the corner, and a check an eighth of a tile along z.
      const Probe a =
          k == 3 ? Pick(engine, x + 0.25f, z, x - 0.25f, z) : Down(engine, x + 0.25f * sx, z);
      const Probe b = k == 3 ? Pick(engine, x + 0.25f, z + 0.125f * sz, x - 0.25f, z + 0.125f * sz)
                             : Down(engine, x + 0.25f * sx, z + 0.125f * sz);
      if (a.hit && b.hit) {
        corner[k] = h + (a.height - h) * 2.5f;
      } else {
        broken = true;
        if (k < 2) {
          TDebugger::DebugLog("PATH MESH IS TOO BROKEN TO PICK", 1);
        } else {
          TDebugger::DebugLog("PATH MESH IS TOO FUCKED TO PICK");
        }
      }
    }
    TDebugger::DebugLog("FloorY" + std::to_string(k + 1) + ":" + std::to_string(corner[k]));
  }
  return !broken;
}

// Tile (j, i) of the grid from the probes: a walkable tile (weight 2) with its corner heights
// and node, or a blocked one (-1) where the floor has a hole or cannot be found.
void CompileTile(VelmorGraphicsEngine& engine, VelmorPathSystem& grid, int j, int i) {
  const float x = grid.GlobalOffSetX + static_cast<float>(j);
  const float z = grid.GlobalOffsetZ + static_cast<float>(i);
  float h = 0.0f;
  if (!CentreHeight(engine, x, z, h)) {
    TDebugger::DebugLog("THERE IS A HOLE IN THE FLOOR AT:" + std::to_string(j) + "," +
                        std::to_string(i));
    grid.WeightMap(j, i) = -1;
    return;
  }
  float corner[4];
  if (!CornerHeights(engine, x, z, h, corner)) {
    grid.WeightMap(j, i) = -1;
    return;
  }
  grid.WeightMap(j, i) = 2;
  grid.FloorMapY1(j, i) = corner[0];
  grid.FloorMapY2(j, i) = corner[1];
  grid.FloorMapY3(j, i) = corner[2];
  grid.FloorMapY4(j, i) = corner[3];
  grid.SetNode(VelmorPathNode::create(x, h, corner[1], corner[2], corner[3], corner[0], z, j, i));
}

}  // namespace

int VelmorLevel::Compile(int force) {
  if (Compiled == 1 && force != 1) return 0;
  if (SaveFolder.empty() || SaveName.empty()) {
    platform::os::ShowMessageBox(VelmorGame::Title,
                                 "You must save the level before you can compile it!");
    return 0;
  }
  if (PathSystemCompiled == 0 || force == 1) {
    VelmorMousePickController::TemporarilyDisableAll();
    CreatePathSystem();
    VelmorMousePickController::RestoreAllTempDisabled();
  } else {
    LoadPathSystem();
  }
  Compiled = 1;
  return 0;
}

int VelmorLevel::CreatePathSystem() {
  // The probes pick the floor meshes: nothing of the level may answer a pick meanwhile.
  velmor::gameindicators::TemporarilyDisableAllMousePickControllers();
  VelmorGraphicsEngine* engine = VelmorGame::GraphicsEngine.get();
  const std::vector<std::shared_ptr<Velmor3DMesh>> floors = FloorMeshes(*this);
  const FloorBox box = ReadyFloorsForProbes(floors);
  // The floors go back to answering no pick, and the level's objects to answering them.
  auto putAway = [&floors] {
    for (const auto& mesh : floors) {
      mesh->Disable(1);
      mesh->DisableCollision(-1, 3);
    }
    velmor::gameindicators::RestoreDisabledMousePickControllers();
  };
  if (PathSystem) PathSystem->Destroy();
  PathSystem = nullptr;
  GridRefusal.clear();
  if (!SaneFloorBox(box.minX, box.maxX, box.minZ, box.maxZ)) {
    GridRefusal = "its floors span x " + velmor::FormatFloat(box.minX) + " to " +
                  velmor::FormatFloat(box.maxX) + ", z " + velmor::FormatFloat(box.minZ) + " to " +
                  velmor::FormatFloat(box.maxZ) + ", beyond the " +
                  std::to_string(VelmorPathSystem::kLargestFloorSpan) +
                  " tiles a side a level may compile";
    TDebugger::DebugLog(
        "**Warning** - Level " + SaveName + ": " + GridRefusal + "; it has no tile grid", 1);
    putAway();
    return -1;
  }
  const int width = static_cast<int>(box.maxX) - static_cast<int>(box.minX) + 2;
  const int height = static_cast<int>(box.maxZ) - static_cast<int>(box.minZ) + 2;
  PathSystem = VelmorPathSystem::Create(width, height, 1.5f);
  VelmorPathSystem& grid = *PathSystem;
  grid.GlobalOffSetX = Origin(box.minX);
  grid.GlobalOffsetZ = Origin(box.minZ);
  for (int i = 0; i < height && engine; ++i) {
    platform::os::QuitTestPoint("level rows");
    // Ctrl-C stops a long compile between rows; the level is left without a grid and the game
    // goes on to its loop, which takes the quit.
    if (platform::os::QuitSignalReceived()) {
      TDebugger::DebugLog("Level " + SaveName + ": compiling stopped, the game was asked to quit");
      PathSystem->Destroy();
      PathSystem = nullptr;
      putAway();
      return -1;
    }
    for (int j = 0; j < width; ++j) CompileTile(*engine, grid, j, i);
  }
  grid.CalculateStaticTacticalData();
  grid.PrecalculateCrawlQuaternions();
  putAway();
  PathSystemCompiled = 1;
  return 0;
}
