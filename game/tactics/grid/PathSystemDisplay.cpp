// What the player sees of the grid: the tile overlay over every reachable tile (also the surface
// floor clicks are picked on), the dotted path line to the selected tile and its move-cost label.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/grid/PathCostLabel.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "gui/VelmorGUITextOverlay.h"
#include "gui/VelmorInterface.h"
#include "gui/VelmorInterfaceManager.h"

namespace {

struct Overlay {
  std::shared_ptr<Velmor3DMesh> mesh;
  std::shared_ptr<VelmorTexture> texture;
  std::shared_ptr<VelmorBrush> brush;
  int shown = 0;
  // The overlay's raw vertices, kept between rebuilds (one per reachable-area search) so that
  // each rebuild writes into room the last one made.
  std::vector<float> raw;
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

int VelmorPathSystem::BuildTileMesh(const std::vector<std::size_t>* tiles) {
  VelmorGraphicsEngine* engine = Engine();
  if (!engine) return 0;
  Overlay& o = TileOverlay();
  // The overlay stands for a fresh mesh: emptied in place (its engine mesh keeps its storage),
  // shown and painted again below as a new one would be.
  const bool reused = o.mesh && o.mesh->TVMeshHandle;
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
  // Raw records of eight floats (position, normal, texture coordinates), handed over at once.
  std::vector<float>& raw = o.raw;
  raw.clear();
  auto addTile = [&](int mapX, int mapZ) {
    const std::size_t i = Index(mapX, mapZ);
    const int value = display[i];
    if (value == DISPLAYMAP_UNREACHABLE) return;
    float ua = 0.0f, ub = 0.5f, va = 0.0f, vb = 0.5f;
    if (value == DISPLAYMAP_SNAP) {
      ua = 0.5f;
      ub = 1.0f;
    } else if (value == DISPLAYMAP_AIMED) {
      va = 0.5f;
      vb = 1.0f;
    }
    const float x = static_cast<float>(mapX) + GlobalOffSetX;
    const float z = static_cast<float>(mapZ) + GlobalOffsetZ;
    const float h1 = FloorMapY1.Data()[i] + 0.0005f;
    const float h2 = FloorMapY2.Data()[i] + 0.0005f;
    const float h3 = FloorMapY3.Data()[i] + 0.0005f;
    const float h4 = FloorMapY4.Data()[i] + 0.0005f;
    // The tile's six records, appended at once.
    const float tile[6][8] = {{x - 0.5f, h1, z - 0.5f, 0.0f, -1.0f, 0.0f, ua, vb},
                              {x - 0.5f, h2, z + 0.5f, 0.0f, -1.0f, 0.0f, ua, va},
                              {x + 0.5f, h3, z + 0.5f, 0.0f, -1.0f, 0.0f, ub, va},
                              {x + 0.5f, h3, z + 0.5f, 0.0f, -1.0f, 0.0f, ub, va},
                              {x + 0.5f, h4, z - 0.5f, 0.0f, -1.0f, 0.0f, ub, vb},
                              {x - 0.5f, h1, z - 0.5f, 0.0f, -1.0f, 0.0f, ua, vb}};
    raw.insert(raw.end(), &tile[0][0], &tile[0][0] + 6 * 8);
  };
  constexpr std::size_t kTileFloats = 6 * 8;
  if (tiles) {
    // Row by row (MapZ), then along the row (MapX), as the walk over the whole grid meets them.
    const auto height = static_cast<std::size_t>(MapHeight);
    const auto width = static_cast<std::size_t>(MapWidth);
    overlayOrder_.clear();
    for (std::size_t i : *tiles) overlayOrder_.push_back((i % height) * width + i / height);
    std::sort(overlayOrder_.begin(), overlayOrder_.end());
    overlayOrder_.erase(std::unique(overlayOrder_.begin(), overlayOrder_.end()),
                        overlayOrder_.end());
    raw.reserve(overlayOrder_.size() * kTileFloats);
    for (std::size_t key : overlayOrder_) {
      addTile(static_cast<int>(key % width), static_cast<int>(key / width));
    }
  } else {
    std::size_t shown = 0;
    for (std::size_t i = 0, n = DisplayMap.Count(); i < n; ++i) {
      shown += display[i] != DISPLAYMAP_UNREACHABLE ? 1 : 0;
    }
    raw.reserve(shown * kTileFloats);
    for (int mapZ = 0; mapZ < MapHeight; ++mapZ) {
      for (int mapX = 0; mapX < MapWidth; ++mapX) addTile(mapX, mapZ);
    }
  }
  if (!raw.empty() && mesh.TVMeshHandle) {
    mesh.TVMeshHandle->AddVertexEx(raw.data(), static_cast<int>(raw.size() / 8));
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
  if (!o.brush && o.texture) {
    // Without the brush library's "AITiles" the plain brush would leave the tiles untextured.
    mesh.SetTexture(o.texture, -1);
  }
  mesh.EnableCollision(-1, 3);
  mesh.UpdateMesh();
  if (VelmorGameSettings::IsTileMeshEnabled() == 0) mesh.Disable(1);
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
