// The searches over the grid: the reachable area within a soldier's action points, a path to one
// tile regardless of them, and the occupancy marking both share.

#include <array>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/VelmorEntity.h"
#include "game/world/VelmorLevel.h"

namespace {

// Neighbour order of every search: the four straight steps, then the four diagonals.
constexpr std::array<int, 8> kStepX = {-1, 1, 0, 0, -1, -1, 1, 1};
constexpr std::array<int, 8> kStepZ = {0, 0, -1, 1, -1, 1, -1, 1};

enum OccupancyFlag { kVisible = 0, kUnseen = 1, kInvisible = 2 };

std::shared_ptr<VelmorActor> BoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller) return nullptr;
  return player->Controller->BoundActor;
}

}  // namespace

void VelmorPathSystem::ResetSearchState() {
  float zero = 0.0f;
  if (allDirty_) {
    std::fill(pathMap_.begin(), pathMap_.end(), nullptr);
    for (auto& node : nodeMap_) {
      if (node) node->Cost = zero;
    }
    std::fill(ClosedMap.Data(), ClosedMap.Data() + ClosedMap.Count(), 0);
    std::fill(DisplayMap.Data(), DisplayMap.Data() + DisplayMap.Count(), 0);
    allDirty_ = false;
  } else {
    // Only the tiles the last search claimed hold anything.
    for (std::size_t i : touched_) {
      pathMap_[i].reset();
      if (nodeMap_[i]) nodeMap_[i]->Cost = zero;
      ClosedMap.Data()[i] = 0;
      DisplayMap.Data()[i] = 0;
    }
  }
  touched_.clear();
}

void VelmorPathSystem::MarkFlag(VelmorPathNode& node, int which, int value) {
  switch (which) {
    case kVisible:
      node.OccupiedByVisibleActor = value;
      break;
    case kUnseen:
      node.OccupiedByUnseenActor = value;
      break;
    default:
      node.OccupiedByInvisibleActor = value;
      break;
  }
}

int VelmorPathSystem::PlotUnPlotActors(int value) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  for (const auto& [name, object] : level->ObjectList) {
    auto* actor = dynamic_cast<VelmorActor*>(object.get());
    if (!actor || actor->Enabled != 1 || actor == bound.get()) continue;
    VelmorPathNode* tile = actor->PathNode.get();
    int which = kInvisible;
    if (actor->Visible == 1) {
      which = kVisible;
    } else if (actor->UnseenVisible == 1) {
      tile = actor->UnseenPathNode.get();
      which = kUnseen;
    }
    if (!tile) continue;
    MarkFlag(*tile, which, value);
    const int r = actor->AdditionalPathRadius;
    if (r < 1) continue;
    for (int x = tile->MapX - r; x <= tile->MapX + r; ++x) {
      for (int z = tile->MapZ - r; z <= tile->MapZ + r; ++z) {
        if (VelmorPathNode* node = NodeAt(x, z)) MarkFlag(*node, which, value);
      }
    }
  }
  return 0;
}

int VelmorPathSystem::PlotUnPlotEntities(int value) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    auto* entity = dynamic_cast<VelmorEntity*>(object.get());
    if (entity && entity->Enabled == 1 && entity->AffectsPaths() == 1) {
      entity->PlotInPathSystem(value);
    }
  }
  return 0;
}

int VelmorPathSystem::FitsActorOn(const VelmorPathNode& node, VelmorActor& actor) const {
  const int r = actor.AdditionalPathRadius;
  if (r <= 0) return 1;
  for (int x = node.MapX - r; x <= node.MapX + r; ++x) {
    for (int z = node.MapZ - r; z <= node.MapZ + r; ++z) {
      const VelmorPathNode* n = NodeAt(x, z);
      if (!n || n->OccupiedByEntity || n->OccupiedByVisibleActor || n->OccupiedByUnseenActor) {
        return 0;
      }
    }
  }
  return 1;
}

int VelmorPathSystem::AddViableNode(const std::shared_ptr<VelmorPathNode>& node) {
  ViableNodes.push_front(node);
  return 0;
}

int VelmorPathSystem::CheckViableNodesHaveNoActors() {
  const auto& player = VelmorGame::CurrentPlayer;
  if (player && player->Team == TEAM_GOODIES) return 0;
  for (const auto& node : ViableNodes) {
    if (node->OccupiedByInvisibleActor || node->OccupiedByUnseenActor ||
        node->OccupiedByVisibleActor) {
      TDebugger::DebugLog("Viable Node Has An Actor:" + std::to_string(node->MapX) + "," +
                              std::to_string(node->MapZ),
                          1);
    }
  }
  return 0;
}

bool VelmorPathSystem::Enterable(const VelmorPathNode& node, int team, int ignoreActors) const {
  if (node.OccupiedByEntity) return false;
  if (ignoreActors) return true;
  if (node.OccupiedByVisibleActor || node.OccupiedByUnseenActor) return false;
  return !node.OccupiedByInvisibleActor || team == TEAM_GOODIES;
}

void VelmorPathSystem::Claim(VelmorPathNode& node, std::size_t index,
                             const std::shared_ptr<VelmorPath>& path) {
  ClosedMap.Data()[index] = 1;
  pathMap_[index] = path;
  touched_.push_back(index);
  soonToBeOpenList_.push_back(&node);
}

VelmorPathNode* VelmorPathSystem::StepTarget(const VelmorPathNode& parent, std::size_t k,
                                            VelmorActor& actor, int ignoreActors,
                                            std::size_t& index) const {
  const int px = parent.MapX, pz = parent.MapZ;
  const int nx = px + kStepX[k], nz = pz + kStepZ[k];
  if (!InGrid(nx, nz)) return nullptr;
  const std::size_t i = Index(nx, nz);
  const std::int32_t* weight = WeightMap.Data();
  if (ClosedMap.Data()[i] != 0 || weight[i] < 0) return nullptr;
  VelmorPathNode* n = nodeMap_[i].get();
  const int team = actor.Team;
  if (!n || !Enterable(*n, team, ignoreActors)) return nullptr;
  if (k >= 4) {
    // Both straight tiles that share the corner must be passable and free: no cutting corners.
    const std::size_t a = Index(nx, pz), b = Index(px, nz);
    if (weight[a] < 0 || weight[b] < 0) return nullptr;
    const VelmorPathNode* na = nodeMap_[a].get();
    const VelmorPathNode* nb = nodeMap_[b].get();
    if ((na && !Enterable(*na, team, ignoreActors)) || (nb && !Enterable(*nb, team, ignoreActors))) {
      return nullptr;
    }
  }
  if (actor.AdditionalPathRadius > 0 && !FitsActorOn(*n, actor)) return nullptr;
  index = i;
  return n;
}

int VelmorPathSystem::CalculatePaths(int show, const std::shared_ptr<VelmorPathNode>& start,
                                     VelmorActor& actor, int ap, int aimedCost, int snapCost,
                                     int stance) {
  if (!start || !InGrid(start->MapX, start->MapZ)) return 0;
  StartNode = start;
  ResetSearchState();
  start->Cost = 0.0f;
  ViableNodes.clear();
  openList_.clear();
  soonToBeOpenList_.clear();

  const std::size_t startIndex = Index(start->MapX, start->MapZ);
  openList_.push_back(start.get());
  ClosedMap.Data()[startIndex] = 1;
  pathMap_[startIndex] = VelmorPath::CreateBlank()->Create(start);
  touched_.push_back(startIndex);

  PlotActors();
  PlotEntities();

  const int s = stance >= 0 && stance < 5 ? stance : 0;
  const float straight = VelmorGame::MoveAPCostStraight[static_cast<std::size_t>(s)];
  const float diagonal = VelmorGame::MoveAPCostDiagonal[static_cast<std::size_t>(s)];
  const float budget = static_cast<float>(ap);
  const std::int32_t* weight = WeightMap.Data();
  std::int32_t* display = DisplayMap.Data();

  while (!openList_.empty()) {
    for (VelmorPathNode* parent : openList_) {
      const std::shared_ptr<VelmorPath>& parentPath = pathMap_[Index(parent->MapX, parent->MapZ)];
      for (std::size_t k = 0; k < 8; ++k) {
        std::size_t i = 0;
        VelmorPathNode* n = StepTarget(*parent, k, actor, 0, i);
        if (!n) continue;
        const float cost = parent->Cost + static_cast<float>(weight[i]) * (k >= 4 ? diagonal : straight);
        if (budget < cost) continue;
        n->Cost = cost;
        const float left = budget - cost;
        display[i] = left >= static_cast<float>(aimedCost)  ? DISPLAYMAP_AIMED
                     : left >= static_cast<float>(snapCost) ? DISPLAYMAP_SNAP
                                                            : DISPLAYMAP_NONE;
        const std::shared_ptr<VelmorPathNode>& shared = nodeMap_[i];
        auto path = n->OccupiedByInvisibleActor ? parentPath->CreateClosed(shared)
                                                : parentPath->Create(shared);
        if (path->ListSize() > 1) AddViableNode(shared);
        Claim(*n, i, path);
      }
    }
    openList_.swap(soonToBeOpenList_);
    soonToBeOpenList_.clear();
  }

  CheckViableNodesHaveNoActors();
  UnPlotEntities();
  UnplotActors();
  CreateTileMesh();
  if (show == 0) Disable();
  return 0;
}

std::shared_ptr<VelmorPath> VelmorPathSystem::CalculateSpecificPath(
    VelmorActor& actor, const std::shared_ptr<VelmorPathNode>& start, int targetMapX,
    int targetMapZ, int ignoreActors) {
  TDebugger::DebugLog("VelmorPathSystem->CalculateSpecificPath");
  std::shared_ptr<VelmorPath> result;
  if (start && InGrid(start->MapX, start->MapZ)) {
    StartNode = start;
    start->Cost = 0.0f;
    // Only paths and claims are put back: costs and display values of the last reachable-area
    // search stay, so their tiles stay listed for the next one to clear.
    if (allDirty_) {
      std::fill(pathMap_.begin(), pathMap_.end(), nullptr);
      std::fill(ClosedMap.Data(), ClosedMap.Data() + ClosedMap.Count(), 0);
    } else {
      for (std::size_t i : touched_) {
        pathMap_[i].reset();
        ClosedMap.Data()[i] = 0;
      }
      if (touched_.size() > ClosedMap.Count()) {
        allDirty_ = true;
        touched_.clear();
      }
    }
    openList_.clear();
    soonToBeOpenList_.clear();
    lastResortList_.clear();

    const std::size_t startIndex = Index(start->MapX, start->MapZ);
    openList_.push_back(start.get());
    ClosedMap.Data()[startIndex] = 1;
    pathMap_[startIndex] = VelmorPath::CreateBlank()->Create(start);
    touched_.push_back(startIndex);

    PlotActors();
    PlotEntities();

    std::int32_t* closed = ClosedMap.Data();
    bool found = true;
    while (found && !result) {
      found = false;
      for (VelmorPathNode* parent : openList_) {
        const std::shared_ptr<VelmorPath>& parentPath = pathMap_[Index(parent->MapX, parent->MapZ)];
        for (std::size_t k = 0; k < 8; ++k) {
          std::size_t i = 0;
          VelmorPathNode* n = StepTarget(*parent, k, actor, ignoreActors, i);
          if (!n) continue;
          const std::shared_ptr<VelmorPathNode>& shared = nodeMap_[i];
          if (n->OccupiedByInvisibleActor && ignoreActors == 1) {
            lastResortList_.push_back({parent->MapX, parent->MapZ, shared});
          } else {
            Claim(*n, i, n->OccupiedByInvisibleActor ? parentPath->CreateClosed(shared)
                                                     : parentPath->Create(shared));
            if (n->MapX == targetMapX && n->MapZ == targetMapZ) result = pathMap_[i];
          }
          found = true;
        }
      }
      openList_.swap(soonToBeOpenList_);
      soonToBeOpenList_.clear();
      if (openList_.empty() && !result) {
        // Every other route is exhausted: walk through the newest untested hidden actor's tile.
        while (!lastResortList_.empty()) {
          LastResort candidate = std::move(lastResortList_.back());
          lastResortList_.pop_back();
          const std::size_t ci = Index(candidate.Node->MapX, candidate.Node->MapZ);
          if (closed[ci] != 0) continue;
          pathMap_[ci] =
              pathMap_[Index(candidate.PathMapX, candidate.PathMapZ)]->Create(candidate.Node);
          closed[ci] = 1;
          touched_.push_back(ci);
          openList_.push_back(candidate.Node.get());
          // A target held by a hidden actor is reached through its own tile.
          if (candidate.Node->MapX == targetMapX && candidate.Node->MapZ == targetMapZ) {
            result = pathMap_[ci];
          }
          found = true;
          break;
        }
      }
    }
    UnPlotEntities();
    UnplotActors();
  }
  if (!result) {
    TDebugger::DebugLog("**Warning** - Could not find desired path node in CalculateSpecificPath");
  }
  return result;
}
