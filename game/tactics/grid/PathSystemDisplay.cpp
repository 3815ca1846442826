// What the player sees of the grid: the tile overlay over every reachable tile (also the surface
// floor clicks are picked on), the dotted path line to the selected tile and its move-cost label.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/MeshVertexRuns.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/grid/PathCostLabel.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

// One overlay tile's inputs: its place in the grid and everything its six vertices are made of.
struct OverlayTile {
  std::uint32_t index = 0;
  std::int32_t display = 0;
  std::array<float, 4> floor{};
  bool operator==(const OverlayTile&) const = default;
};

struct Overlay {
  std::shared_ptr<Velmor3DMesh> mesh;
  std::shared_ptr<VelmorTexture> texture;
  std::shared_ptr<VelmorBrush> brush;
  int shown = 0;
  // The overlay's raw vertices, kept between rebuilds (one per reachable-area search) so that
  // each rebuild writes into room the last one made.
  std::vector<float> raw;
  // What each tile of the overlay was built from, in the mesh's order, and where each grid tile
  // stands in it (slot + 1, 0: not shown): a search that reaches the same tiles as the last one
  // (the same soldier asked again after a turn, a cancelled order, a refreshed HUD) rewrites only
  // the tiles whose quadrant or floor changed, in the vertex storage the mesh already has.
  std::vector<OverlayTile> tiles;
  std::vector<std::uint32_t> slotOf;
  // Per slot, the check that last met it, so that a tile listed twice counts once.
  std::vector<std::uint32_t> seen;
  std::uint32_t check = 0;
  int width = -1, height = -1;
  float offsetX = 0, offsetZ = 0;
  // The geometry as the last build left it: anything else editing it means a full rebuild.
  tvgeo::GeometryStamp stamp;
  // Work lists of an in-place rewrite, kept for their room.
  std::vector<std::uint32_t> changed;
  std::vector<tvgeo::VertexRun> runs;
  // The floating "Move: nAP" label over the selected tile, on the game's full-screen overlay
  // interface.
  std::shared_ptr<VelmorGUITextOverlay> costLabel;
};

Overlay& TileOverlay() {
  static Overlay overlay;
  return overlay;
}

velmor::ClassStateReset g_reset("VelmorPathSystem", velmor::StateLayer::Game,
                                [] { TileOverlay() = Overlay{}; });

VelmorGraphicsEngine* Engine() {
  return VelmorGame::GraphicsEngine.get();
}

// Corners of the tile edge in each straight direction: (- side, + side) across the step.
constexpr int kEdgeCorners[5][2] = {{0, 0}, {5, 6}, {7, 8}, {7, 5}, {8, 6}};
constexpr int kOppositeStraight[5] = {0, 2, 1, 4, 3};

}  // namespace

int VelmorPathSystem::Init() {
  Overlay& o = TileOverlay();
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return 0;
  o.texture = engine->LoadTexture("Textures/Essential/AITiles.png", "AITiles");
  o.brush = velmor::gameservices::GetBrush("DevBrushes", "AITiles");
  o.mesh = engine->CreateMesh("TileMesh");
  o.mesh->AddGroup(o.texture);
  return 0;
}

int VelmorPathSystem::Shutdown() {
  Overlay& o = TileOverlay();
  if (o.mesh) o.mesh->Destroy(1, 0);
  o = Overlay{};
  return 0;
}

const std::shared_ptr<Velmor3DMesh>& VelmorPathSystem::TileMesh() {
  return TileOverlay().mesh;
}

int VelmorPathSystem::TileMeshShown() {
  return TileOverlay().shown;
}

int VelmorPathSystem::CreateTileMesh() {
  return BuildTileMesh(nullptr);
}

namespace {

constexpr std::size_t kTileFloats = 6 * 8;

OverlayTile TileInputs(const VelmorPathSystem& grid, std::size_t i) {
  return {static_cast<std::uint32_t>(i),
          grid.DisplayMap.Data()[i],
          {grid.FloorMapY1.Data()[i], grid.FloorMapY2.Data()[i], grid.FloorMapY3.Data()[i],
           grid.FloorMapY4.Data()[i]}};
}

// A tile's six raw records (position, normal, texture coordinates): its quadrant of the atlas by
// shot left, corners at its floor heights raised a little.
void WriteTileRecords(const VelmorPathSystem& grid, int mapX, int mapZ, const OverlayTile& tile,
                      float* out) {
  float ua = 0.0f, ub = 0.5f, va = 0.0f, vb = 0.5f;
  if (tile.display == VelmorPathSystem::DISPLAYMAP_SNAP) {
    ua = 0.5f;
    ub = 1.0f;
  } else if (tile.display == VelmorPathSystem::DISPLAYMAP_AIMED) {
    va = 0.5f;
    vb = 1.0f;
  }
  const float x = static_cast<float>(mapX) + grid.GlobalOffSetX;
  const float z = static_cast<float>(mapZ) + grid.GlobalOffsetZ;
  const float h1 = tile.floor[0] + 0.0005f;
  const float h2 = tile.floor[1] + 0.0005f;
  const float h3 = tile.floor[2] + 0.0005f;
  const float h4 = tile.floor[3] + 0.0005f;
  // Stored straight into place: a tile is written on every search of a moved soldier.
  auto record = [&out](float px, float py, float pz, float u, float v) {
    out[0] = px;
    out[1] = py;
    out[2] = pz;
    out[3] = 0.0f;
    out[4] = -1.0f;
    out[5] = 0.0f;
    out[6] = u;
    out[7] = v;
    out += 8;
  };
  record(x - 0.5f, h1, z - 0.5f, ua, vb);
  record(x - 0.5f, h2, z + 0.5f, ua, va);
  record(x + 0.5f, h3, z + 0.5f, ub, va);
  record(x + 0.5f, h3, z + 0.5f, ub, va);
  record(x + 0.5f, h4, z - 0.5f, ub, vb);
  record(x - 0.5f, h1, z - 0.5f, ua, vb);
}

// The overlay of the last build brought up to date where `tiles` (a search's claimed tiles) show
// exactly the tiles it shows, in place: the vertices of tiles whose inputs changed are rewritten
// with one change notice. False when the shown tiles differ, the grid's layout or the mesh's
// geometry changed since, and the overlay must be built anew.
bool RewriteChangedTiles(const VelmorPathSystem& grid, Overlay& o,
                         const std::vector<std::size_t>& tiles) {
  if (o.width != grid.MapWidth || o.height != grid.MapHeight || o.offsetX != grid.GlobalOffSetX ||
      o.offsetZ != grid.GlobalOffsetZ || !tvgeo::StillHolds(*o.mesh->TVMeshHandle, o.stamp)) {
    return false;
  }
  if (++o.check == 0) {
    std::fill(o.seen.begin(), o.seen.end(), 0);
    o.check = 1;
  }
  const std::int32_t* display = grid.DisplayMap.Data();
  std::size_t shown = 0;
  o.changed.clear();
  for (std::size_t i : tiles) {
    if (i >= o.slotOf.size()) return false;
    if (display[i] == VelmorPathSystem::DISPLAYMAP_UNREACHABLE) continue;
    const std::uint32_t slot = o.slotOf[i];
    if (slot == 0) return false;
    if (o.seen[slot - 1] == o.check) continue;
    o.seen[slot - 1] = o.check;
    ++shown;
    const OverlayTile now = TileInputs(grid, i);
    OverlayTile& before = o.tiles[slot - 1];
    if (now == before) continue;
    before = now;
    o.changed.push_back(slot - 1);
  }
  if (shown != o.tiles.size()) return false;
  if (o.changed.empty()) return true;
  if (o.raw.size() < o.changed.size() * kTileFloats) o.raw.resize(o.changed.size() * kTileFloats);
  o.runs.clear();
  for (std::size_t k = 0; k < o.changed.size(); ++k) {
    float* out = o.raw.data() + k * kTileFloats;
    const OverlayTile& tile = o.tiles[o.changed[k]];
    const auto height = static_cast<std::uint32_t>(grid.MapHeight);
    WriteTileRecords(grid, static_cast<int>(tile.index / height),
                     static_cast<int>(tile.index % height), tile, out);
    o.runs.push_back({static_cast<int>(o.changed[k] * 6), 6, out});
  }
  return tvgeo::RewriteVertexRuns(*o.mesh->TVMeshHandle, o.runs);
}

// The last steps of every build, in place or anew: the texture where no brush gives it, picking,
// the engine's copy, the player's option, and the stamp the next in-place rewrite checks.
void FinishOverlay(Overlay& o) {
  Velmor3DMesh& mesh = *o.mesh;
  if (!o.brush && o.texture) {
    // Without the brush library's "AITiles" the plain brush would leave the tiles untextured.
    mesh.SetTexture(o.texture, -1);
  }
  mesh.EnableCollision(-1, 3);
  mesh.UpdateMesh();
  if (VelmorGameSettings::IsTileMeshEnabled() == 0) mesh.Disable(1);
  o.stamp = mesh.TVMeshHandle ? tvgeo::StampOf(*mesh.TVMeshHandle) : tvgeo::GeometryStamp{};
}

}  // namespace

int VelmorPathSystem::BuildTileMesh(const std::vector<std::size_t>* tiles) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return 0;
  Overlay& o = TileOverlay();
  const bool reused = o.mesh && o.mesh->TVMeshHandle;
  if (reused && tiles && RewriteChangedTiles(*this, o, *tiles)) {
    // The same overlay as a rebuild would make, shown and picked as a new one would be.
    o.mesh->Enable();
    o.mesh->CalculateGroups();
    FinishOverlay(o);
    return 0;
  }
  // The overlay stands for a fresh mesh: emptied in place (its engine mesh keeps its storage),
  // shown and painted again below as a new one would be.
  if (reused) {
    o.mesh->TVMeshHandle->ResetMesh();
    o.mesh->Enable();
  } else {
    DestroyTileMesh();
    o.mesh = engine->CreateMesh("TileMesh");
  }
  Velmor3DMesh& mesh = *o.mesh;
  mesh.AddGroup(o.texture);
  const std::int32_t* display = DisplayMap.Data();
  const std::size_t count = DisplayMap.Count();
  // Forget where the last build's tiles stood (all of it when the grid's layout changed).
  if (o.width != MapWidth || o.height != MapHeight || o.slotOf.size() != count) {
    o.slotOf.assign(count, 0);
  } else {
    for (const OverlayTile& tile : o.tiles) o.slotOf[tile.index] = 0;
  }
  o.tiles.clear();
  // Raw records of eight floats (position, normal, texture coordinates), handed over at once.
  // Sized for every candidate tile once and cut to the tiles shown at the end.
  std::vector<float>& raw = o.raw;
  float* out = nullptr;
  auto addTile = [&](int mapX, int mapZ) {
    const std::size_t i = Index(mapX, mapZ);
    if (display[i] == DISPLAYMAP_UNREACHABLE) return;
    o.tiles.push_back(TileInputs(*this, i));
    o.slotOf[i] = static_cast<std::uint32_t>(o.tiles.size());
    WriteTileRecords(*this, mapX, mapZ, o.tiles.back(), out);
    out += kTileFloats;
  };
  if (tiles) {
    // Row by row (MapZ), then along the row (MapX), as the walk over the whole grid meets them.
    const auto height = static_cast<std::size_t>(MapHeight);
    const auto width = static_cast<std::size_t>(MapWidth);
    std::size_t minX = width, maxX = 0, minZ = height, maxZ = 0;
    for (std::size_t i : *tiles) {
      const std::size_t x = i / height, z = i % height;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minZ = std::min(minZ, z);
      maxZ = std::max(maxZ, z);
    }
    if (raw.size() < tiles->size() * kTileFloats) raw.resize(tiles->size() * kTileFloats);
    out = raw.data();
    o.tiles.reserve(tiles->size());
    const std::size_t box = tiles->empty() ? 0 : (maxX - minX + 1) * (maxZ - minZ + 1);
    if (box <= 4 * tiles->size()) {
      // A compact area, as reachable areas are: its box walked row by row, the listed tiles marked
      // beforehand where their slots are kept (all empty here), costs less than sorting them.
      constexpr std::uint32_t kListed = std::numeric_limits<std::uint32_t>::max();
      for (std::size_t i : *tiles) o.slotOf[i] = kListed;
      for (std::size_t z = minZ; z <= maxZ; ++z) {
        for (std::size_t x = minX; x <= maxX; ++x) {
          std::uint32_t& slot = o.slotOf[x * height + z];
          if (slot != kListed) continue;
          slot = 0;
          addTile(static_cast<int>(x), static_cast<int>(z));
        }
      }
    } else {
      // Scattered tiles (a winding corridor), sorted into that order instead.
      overlayOrder_.clear();
      for (std::size_t i : *tiles) overlayOrder_.push_back((i % height) * width + i / height);
      std::sort(overlayOrder_.begin(), overlayOrder_.end());
      overlayOrder_.erase(std::unique(overlayOrder_.begin(), overlayOrder_.end()),
                          overlayOrder_.end());
      for (std::size_t key : overlayOrder_) {
        addTile(static_cast<int>(key % width), static_cast<int>(key / width));
      }
    }
  } else {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < count; ++i) {
      shown += display[i] != DISPLAYMAP_UNREACHABLE ? 1 : 0;
    }
    if (raw.size() < shown * kTileFloats) raw.resize(shown * kTileFloats);
    out = raw.data();
    o.tiles.reserve(shown);
    for (int mapZ = 0; mapZ < MapHeight; ++mapZ) {
      for (int mapX = 0; mapX < MapWidth; ++mapX) addTile(mapX, mapZ);
    }
  }
  o.seen.assign(o.tiles.size(), 0);
  o.check = 0;
  o.width = MapWidth;
  o.height = MapHeight;
  o.offsetX = GlobalOffSetX;
  o.offsetZ = GlobalOffsetZ;
  if (!o.tiles.empty() && mesh.TVMeshHandle) {
    mesh.TVMeshHandle->AddVertexEx(raw.data(), static_cast<int>(o.tiles.size() * 6));
  }
  mesh.CalculateGroups();
  if (reused) {
    // The emptied mesh lost its group's material, not the brushes it stored: painting it with
    // fresh copies of the standard brush would leave two engine materials behind per search.
    mesh.ReapplyBrushes(1);
  } else {
    mesh.PaintWithDefaultBrush();
    if (o.brush) mesh.Paint(o.brush, -1, 0);
  }
  FinishOverlay(o);
  return 0;
}

int VelmorPathSystem::ShowTileMesh(int temporary) {
  Overlay& o = TileOverlay();
  if (temporary == 0) {
    if (o.mesh && VelmorGameSettings::IsTileMeshEnabled() == 1) o.mesh->Enable();
    o.shown = 1;
  } else if (o.shown == 1 && o.mesh) {
    o.mesh->Enable();
  }
  return 0;
}

int VelmorPathSystem::HideTileMesh(int temporary) {
  Overlay& o = TileOverlay();
  if (temporary == 0) {
    if (o.mesh && VelmorGameSettings::IsTileMeshEnabled() == 1) o.mesh->Disable(1);
    o.shown = 0;
  } else if (o.shown == 1 && o.mesh) {
    o.mesh->Disable(1);
  }
  return 0;
}

int VelmorPathSystem::EnableTileMesh() {
  Overlay& o = TileOverlay();
  if (o.mesh) {
    o.mesh->EnableCollision(-1, 3);
    if (VelmorGameSettings::IsTileMeshEnabled() == 1) o.mesh->Enable();
  }
  o.shown = 1;
  return 0;
}

int VelmorPathSystem::DisableTileMesh() {
  Overlay& o = TileOverlay();
  if (o.mesh) {
    if (VelmorGameSettings::IsTileMeshEnabled() == 1) o.mesh->Disable(1);
    o.mesh->DisableCollision(-1, 3);
  }
  o.shown = 0;
  return 0;
}

int VelmorPathSystem::Disable() {
  DestroyPathTargetOverlay();
  DisableTileMesh();
  DestroyPathMesh();
  CurrentEndNode.reset();
  CurrentPath.reset();
  return 0;
}

int VelmorPathSystem::SelectTargetNode(const std::shared_ptr<VelmorPathNode>& node) {
  CurrentEndNode = node;
  CurrentPath = node ? GetPathToNode(*node) : nullptr;
  if (!CurrentPath || CurrentPath->ListSize() < 2) {
    CurrentEndNode.reset();
    DestroyPathMesh();
    DestroyPathTargetOverlay();
    return 0;
  }
  CreatePathMesh(CurrentPath);
  CreatePathTargetOverlay();
  return 1;
}

int VelmorPathSystem::DestroyPathMesh() {
  if (CurrentPathMesh) CurrentPathMesh->Destroy(1, 0);
  CurrentPathMesh.reset();
  return 0;
}

int VelmorPathSystem::DestroyTileMesh() {
  Overlay& o = TileOverlay();
  if (o.mesh) o.mesh->Destroy(1, 0);
  o.mesh.reset();
  return 0;
}

int VelmorPathSystem::DestroyPathTargetOverlay() {
  APCostText.clear();
  Overlay& o = TileOverlay();
  if (o.costLabel) o.costLabel->Destroy();
  o.costLabel.reset();
  return 0;
}

int VelmorPathSystem::CreatePathTargetOverlay() {
  DestroyPathTargetOverlay();
  if (!CurrentEndNode) return 0;
  APCostText = "Move: " + std::to_string(GetMoveCost(*CurrentEndNode)) + "AP";
  const std::shared_ptr<VelmorInterface>& screen =
      VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame);
  if (!screen) return 0;
  std::shared_ptr<VelmorGUITextOverlay> label =
      screen->AddTextOverlay(APCostText, 0, 0, nullptr, 1);
  if (!label) return 0;
  label->Set3DPosition(CurrentEndNode->X, CurrentEndNode->Y[0], CurrentEndNode->Z);
  label->SetHAlignStyle(3);
  label->SetVAlignStyle(2);
  TileOverlay().costLabel = std::move(label);
  return 0;
}

std::shared_ptr<VelmorGUITextOverlay> velmor::pathdisplay::CostLabel() {
  return TileOverlay().costLabel;
}

float VelmorPathSystem::CalculateYTileHeight(float fallback, float dx, float dz,
                                             const VelmorPathNode& tile, int kind, int part) {
  if (kind < 1 || kind > 8 || part < 1 || part > 3) return fallback;
  if (kind >= 5) {
    // Diagonal steps: the centre near the tile's own end, the shared corner at the midpoint.
    return part == 2 ? tile.Y[static_cast<std::size_t>(kind)] : tile.Y[0];
  }
  const float s = part == 2 ? tile.Y[static_cast<std::size_t>(kind)] : tile.Y[0];
  const int edge = part == 3 ? kOppositeStraight[kind] : kind;
  const float c1 = tile.Y[static_cast<std::size_t>(kEdgeCorners[edge][0])];
  const float c2 = tile.Y[static_cast<std::size_t>(kEdgeCorners[edge][1])];
  if (s > c1 && s > c2) return s;
  const float across = kind <= 2 ? dx : dz;
  const float corner = across > 0.0f ? c2 : c1;
  return s + 0.1f * (corner - s);
}

void VelmorPathSystem::AddRibbonStep(Velmor3DMesh& mesh, const VelmorPathNode& g,
                                     const VelmorPathNode& h) {
  const int kind = DirectionFromTo(g.X, g.Z, h.X, h.Z);
  const float len = std::sqrt((h.X - g.X) * (h.X - g.X) + (h.Z - g.Z) * (h.Z - g.Z));
  if (kind == 0 || len == 0.0f) return;
  const float ux = (h.X - g.X) / len, uz = (h.Z - g.Z) / len;
  const float sx = g.X + 0.05f * ux, sz = g.Z + 0.05f * uz;
  const float mx = (g.X + h.X) / 2.0f, mz = (g.Z + h.Z) / 2.0f;
  const float ex = h.X - 0.05f * ux, ez = h.Z - 0.05f * uz;
  // Offsets across the ribbon: perpendicular for straight steps, along x for diagonal ones.
  const bool diagonal = kind >= 5;
  const float ox = diagonal ? 0.0707f : -uz * 0.05f;
  const float oz = diagonal ? 0.0f : ux * 0.05f;
  auto vertex = [&](float x, float z, float dx, float dz, float u, float v,
                    const VelmorPathNode& tile, int part) {
    const float y = CalculateYTileHeight(tile.Y[0], dx, dz, tile, kind, part) + 0.001f;
    mesh.AddVertex(x + dx, y, z + dz, 0, 1, 0, u, v, u, v);
  };
  auto quad = [&](float ax, float az, const VelmorPathNode& ta, int pa, float bx, float bz,
                  const VelmorPathNode& tb, int pb) {
    vertex(ax, az, ox, oz, 1, 0, ta, pa);
    vertex(bx, bz, ox, oz, 1, 1, tb, pb);
    vertex(bx, bz, -ox, -oz, 0, 1, tb, pb);
    vertex(bx, bz, -ox, -oz, 0, 1, tb, pb);
    vertex(ax, az, -ox, -oz, 0, 0, ta, pa);
    vertex(ax, az, ox, oz, 1, 0, ta, pa);
  };
  quad(sx, sz, g, 1, mx, mz, g, 2);
  quad(mx, mz, g, 2, ex, ez, h, 3);
  if (diagonal) {
    // A small square round the midpoint closes the joint of the two halves.
    constexpr float r = 0.0707f;
    vertex(mx, mz, -r, 0, 0, 0, g, 2);
    vertex(mx, mz, 0, r, 0, 0, h, 2);
    vertex(mx, mz, r, 0, 0, 0, h, 2);
    vertex(mx, mz, r, 0, 0, 0, h, 2);
    vertex(mx, mz, 0, -r, 0, 0, g, 2);
    vertex(mx, mz, -r, 0, 0, 0, g, 2);
  }
}

int VelmorPathSystem::CreatePathMesh(const std::shared_ptr<VelmorPath>& path) {
  DestroyPathMesh();
  VelmorGraphicsEngine* engine = Engine();
  if (!path || !engine) return 0;
  if (!CurrentPathTex) CurrentPathTex = engine->LoadTexture("Dev/DotLine.PNG", "DotLine");
  if (!CurrentPathBrush)
    CurrentPathBrush = velmor::gameservices::GetBrush("DevBrushes", "DottedLine");
  const VelmorPath::NodeList tiles = path->DisplayList();
  if (tiles.empty()) return 0;
  CurrentPathMesh = engine->CreateMesh("PathMesh");
  CurrentPathMesh->AddGroup(CurrentPathTex);
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    AddRibbonStep(*CurrentPathMesh, *tiles[i - 1], *tiles[i]);
  }
  CurrentPathMesh->CalculateGroups();
  CurrentPathMesh->PaintWithDefaultBrush();
  if (CurrentPathBrush) {
    CurrentPathMesh->Paint(CurrentPathBrush, -1, 0);
  } else if (CurrentPathTex) {
    CurrentPathMesh->SetTexture(CurrentPathTex, -1);
  }
  CurrentPathMesh->DisableCollision(-1, -1);
  CurrentPathMesh->UpdateMesh();
  return 0;
}
