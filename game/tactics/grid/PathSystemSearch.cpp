// The searches over the grid: the reachable area within a soldier's action points, a path to one
// tile regardless of them, and the occupancy marking both share.

#include <array>
#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// Neighbour order of every search: the four straight steps, then the four diagonals.
constexpr std::array<int, 8> kStepX = {-1, 1, 0, 0, -1, -1, 1, 1};
// Read together with kStepX at the same index. StepTarget and CalculatePaths treat k >= 4 as
// diagonal, so the straight steps must stay in the first four places. The order also decides which
// step claims a tile first.
constexpr std::array<int, 8> kStepZ = {0, 0, -1, 1, -1, 1, -1, 1};

enum OccupancyFlag { kVisible = 0, kUnseen = 1, kInvisible = 2 };

// Null when there is no current player or controller, in which case the actor marking leaves
// nobody out.
std::shared_ptr<VelmorActor> BoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller) return nullptr;
  return player->Controller->BoundActor;
}

}  // namespace

// Puts the tiles back to unclaimed, by a full sweep after the grid was made or emptied and
// otherwise by the touched_ list. claimFlags_ needs no clearing, because Record writes a tile's
// flags before PathOf or a child's claim reads them.
void VelmorPathSystem::ResetSearchState() {
  float zero = 0.0f;
  if (allDirty_) {
    std::fill(pathMap_.begin(), pathMap_.end(), nullptr);
    std::fill(parentMap_.begin(), parentMap_.end(), kNoParent);
    for (auto& node : nodeMap_) {
      if (node) node->Cost = zero;
    }
    std::fill(ClosedMap.Data(), ClosedMap.Data() + ClosedMap.Count(), 0);
    std::fill(DisplayMap.Data(), DisplayMap.Data() + DisplayMap.Count(), 0);
    allDirty_ = false;
  } else {
    // Only the tiles the last search claimed hold anything.
    for (std::size_t i : touched_) {
      // This releases just the grid's own hold; a path someone else keeps stays whole.
      pathMap_[i].reset();
      parentMap_[i] = kNoParent;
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

// Writes value into the occupancy flags of the tiles held by enabled actors. Tile and flag are
// chosen from the actor's state at the time of the call, so marking and unmarking must see the
// same positions and visibility or stale flags remain. The bound actor is left out and so does not
// block its own search.
int VelmorPathSystem::PlotUnPlotActors(int value) {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  const std::shared_ptr<VelmorActor> bound = BoundActor();
  for (const auto& [name, object] : level->ObjectList) {
    auto* actor = dynamic_cast<VelmorActor*>(object.get());
    if (!actor || actor->Enabled != 1 || actor == bound.get()) continue;
    VelmorPathNode* tile = actor->PathNode.get();
    int which = kInvisible;
    // A visible actor marks its real tile. One with UnseenVisible set marks UnseenPathNode
    // instead, which may be another tile, and the rest mark their real tile as invisible.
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
    // The footprint is a square: a radius of 1 covers 3 by 3 tiles, and the parts beyond the grid
    // are skipped.
    for (int x = tile->MapX - r; x <= tile->MapX + r; ++x) {
      for (int z = tile->MapZ - r; z <= tile->MapZ + r; ++z) {
        if (VelmorPathNode* node = NodeAt(x, z)) MarkFlag(*node, which, value);
      }
    }
  }
  return 0;
}

// Unlike actors, entities write their own tiles, so the shape they block is decided by
// PlotInPathSystem.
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

// Each tile of the square footprint must exist and be free of entities and of visible or unseen
// actors, so an actor of radius 1 does not fit at the grid's edge. An invisible actor inside the
// footprint does not refuse the spot.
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

// A diagnostic that just logs. It must run while the actors are still plotted, since it reads
// their flags. It is skipped for TEAM_GOODIES, whose searches may enter the tile of an invisible
// actor and list it as viable.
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

// An entity blocks in every case, and ignoreActors lifts all the actor tests. Otherwise an
// invisible actor blocks every team but TEAM_GOODIES, whose walk is closed at that tile by the
// caller.
bool VelmorPathSystem::Enterable(const VelmorPathNode& node, int team, int ignoreActors) const {
  if (node.OccupiedByEntity) return false;
  if (ignoreActors) return true;
  if (node.OccupiedByVisibleActor || node.OccupiedByUnseenActor) return false;
  return !node.OccupiedByInvisibleActor || team == TEAM_GOODIES;
}

// Claims a tile for one parent; StepTarget refuses it from then on, so the first claim stands.
// Flag 1 means the walk is closed, flag 2 that it holds at least one step beyond the start.
void VelmorPathSystem::Record(std::size_t index, std::int32_t parent, bool closes) {
  ClosedMap.Data()[index] = 1;
  parentMap_[index] = parent;
  std::uint8_t flags = 0;
  if (parent >= 0) {
    const std::uint8_t up = claimFlags_[static_cast<std::size_t>(parent)];
    const bool parentClosed = (up & 1) != 0;
    // Once closed, a walk stays closed and its walk list stops growing.
    if (closes || parentClosed) flags |= 1;
    // The start has 0 and an open first step gets 2. If the next tile holds an invisible actor it
    // gets 3, as do the tiles behind it. An invisible actor right beside the start gives 1, and
    // tiles reached through it stay at 1, so they are not viable.
    if ((up & 2) != 0 || (!parentClosed && !closes)) flags |= 2;
  }
  claimFlags_[index] = flags;
  touched_.push_back(index);
}

// The tile joins the next wave, not the one being walked, because the caller is still iterating
// over openList_.
void VelmorPathSystem::Claim(VelmorPathNode& node, std::size_t index, std::int32_t parent,
                             bool closes) {
  Record(index, parent, closes);
  soonToBeOpenList_.push_back(&node);
}

// Builds a path on demand and stores one for each tile passed on the way, so that later calls
// share the common beginning. An unclaimed tile gives null.
std::shared_ptr<VelmorPath> VelmorPathSystem::PathOf(std::size_t index) const {
  if (pathMap_[index]) return pathMap_[index];
  if (parentMap_[index] == kNoParent) return nullptr;
  // Up to the nearest tile whose path exists, or the start.
  std::vector<std::size_t> chain;
  std::size_t j = index;
  // If the parent of B already has a path, the chain is just B and one link is added. If nothing
  // is built yet, the chain runs B, A, start, and is then worked through backwards so that the
  // start comes first.
  while (!pathMap_[j]) {
    chain.push_back(j);
    const std::int32_t parent = parentMap_[j];
    if (parent < 0) break;
    j = static_cast<std::size_t>(parent);
  }
  std::shared_ptr<VelmorPath> path =
      parentMap_[chain.back()] < 0 ? nullptr
                                   : pathMap_[static_cast<std::size_t>(parentMap_[chain.back()])];
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const std::shared_ptr<VelmorPathNode>& node = nodeMap_[*it];
    if (!path) {
      path = VelmorPath::CreateBlank()->Create(node);
    } else {
      path = VelmorPath::Extend(path, node, claimFlags_[*it] & 1 ? 1 : 0);
    }
    pathMap_[*it] = path;
  }
  return path;
}

// With allDirty_ set the claims are waiting for a full clear, so there is nothing to build from.
void VelmorPathSystem::MakeAllPaths() {
  if (allDirty_) return;
  for (std::size_t i : touched_) PathOf(i);
}

// The one test both searches use for a step. It changes no tile, and index is written just when a
// node is returned.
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
    if ((na && !Enterable(*na, team, ignoreActors)) ||
        (nb && !Enterable(*nb, team, ignoreActors))) {
      return nullptr;
    }
  }
  if (actor.AdditionalPathRadius > 0 && !FitsActorOn(*n, actor)) return nullptr;
  index = i;
  return n;
}

// Spreads from the start in waves and gives each tile the cost and parent of the first affordable
// step to reach it; a later, cheaper one does not replace them. A bad start returns at once and
// leaves the previous results standing.
int VelmorPathSystem::CalculatePaths(int show, const std::shared_ptr<VelmorPathNode>& start,
                                     VelmorActor& actor, int ap, int aimedCost, int snapCost,
                                     int stance) {
  if (!start || !InGrid(start->MapX, start->MapZ)) return 0;
  StartNode = start;
  // The reset has to come before the start is recorded, because it empties touched_ and undoes the
  // claims listed there.
  ResetSearchState();
  start->Cost = 0.0f;
  ViableNodes.clear();
  openList_.clear();
  soonToBeOpenList_.clear();

  openList_.push_back(start.get());
  Record(Index(start->MapX, start->MapZ), kRoot, false);

  // The marks live on the shared nodes, so each way out below this point has to pass the two
  // unplot calls.
  PlotActors();
  PlotEntities();

  // A stance outside 0 to 4 uses the move costs of stance 0.
  const int s = stance >= 0 && stance < 5 ? stance : 0;
  const float straight = VelmorGame::MoveAPCostStraight[static_cast<std::size_t>(s)];
  const float diagonal = VelmorGame::MoveAPCostDiagonal[static_cast<std::size_t>(s)];
  const float budget = static_cast<float>(ap);
  const std::int32_t* weight = WeightMap.Data();
  std::int32_t* display = DisplayMap.Data();

  while (!openList_.empty()) {
    for (VelmorPathNode* parent : openList_) {
      const auto parentIndex = static_cast<std::int32_t>(Index(parent->MapX, parent->MapZ));
      for (std::size_t k = 0; k < 8; ++k) {
        std::size_t i = 0;
        VelmorPathNode* n = StepTarget(*parent, k, actor, 0, i);
        if (!n) continue;
        const float cost =
            parent->Cost + static_cast<float>(weight[i]) * (k >= 4 ? diagonal : straight);
        // A step that is too dear leaves the tile unclaimed, so another parent may still reach it
        // within the budget.
        if (budget < cost) continue;
        n->Cost = cost;
        const float left = budget - cost;
        // With ap 20, aimedCost 10 and snapCost 6, a tile costing 8 leaves 12 and shows aimed, one
        // costing 12 leaves 8 and shows snap, and one costing 16 leaves 4 and shows none.
        display[i] = left >= static_cast<float>(aimedCost)  ? DISPLAYMAP_AIMED
                     : left >= static_cast<float>(snapCost) ? DISPLAYMAP_SNAP
                                                            : DISPLAYMAP_NONE;
        Claim(*n, i, parentIndex, n->OccupiedByInvisibleActor != 0);
        if ((claimFlags_[i] & 2) != 0) AddViableNode(nodeMap_[i]);
      }
    }
    openList_.swap(soonToBeOpenList_);
    soonToBeOpenList_.clear();
  }

  CheckViableNodesHaveNoActors();
  UnPlotEntities();
  UnplotActors();
  BuildTileMesh(&touched_);
  if (show == 0) Disable();
  return 0;
}

// Takes records from the back, the newest first. A record whose tile has been claimed since it was
// listed is dropped for good.
std::optional<VelmorLastResortPath> VelmorPathSystem::FindFirstUntestedLastResortPath() {
  while (!LastResortList.empty()) {
    VelmorLastResortPath candidate = std::move(LastResortList.back());
    LastResortList.pop_back();
    if (candidate.Node &&
        ClosedMap.Data()[Index(candidate.Node->MapX, candidate.Node->MapZ)] == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Spreads in the same waves but without a budget: weights just tell passable from blocked, and
// costs are not computed. The result is null when the target cannot be reached.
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
      std::fill(parentMap_.begin(), parentMap_.end(), kNoParent);
      std::fill(ClosedMap.Data(), ClosedMap.Data() + ClosedMap.Count(), 0);
    } else {
      for (std::size_t i : touched_) {
        pathMap_[i].reset();
        parentMap_[i] = kNoParent;
        ClosedMap.Data()[i] = 0;
      }
      // This search does not empty touched_, so repeated calls add the same tiles again. On a grid
      // of 100 tiles the list is given up once it passes 100 entries, and the next search sweeps
      // the whole grid instead.
      if (touched_.size() > ClosedMap.Count()) {
        allDirty_ = true;
        touched_.clear();
      }
    }
    openList_.clear();
    soonToBeOpenList_.clear();
    LastResortList.clear();

    openList_.push_back(start.get());
    Record(Index(start->MapX, start->MapZ), kRoot, false);
    std::size_t resultIndex = 0;

    PlotActors();
    PlotEntities();

    bool found = true;
    bool reached = false;
    // A round that reaches the target still finishes its wave. The target is claimed by then, so
    // resultIndex does not change. The loop ends unsuccessfully after a round that accepts no step
    // and finds no candidate.
    while (found && !reached) {
      found = false;
      for (VelmorPathNode* parent : openList_) {
        const auto parentIndex = static_cast<std::int32_t>(Index(parent->MapX, parent->MapZ));
        for (std::size_t k = 0; k < 8; ++k) {
          std::size_t i = 0;
          VelmorPathNode* n = StepTarget(*parent, k, actor, ignoreActors, i);
          if (!n) continue;
          const std::shared_ptr<VelmorPathNode>& shared = nodeMap_[i];
          // The tile is put off without being claimed, so several parents may list it;
          // FindFirstUntestedLastResortPath discards the spare records once one has been used.
          // With other values of ignoreActors the tile is claimed at once and closes the walk.
          if (n->OccupiedByInvisibleActor && ignoreActors == 1) {
            VelmorLastResortPath::Create(LastResortList, parent->MapX, parent->MapZ, shared);
          } else {
            Claim(*n, i, parentIndex, n->OccupiedByInvisibleActor != 0);
            if (n->MapX == targetMapX && n->MapZ == targetMapZ) {
              resultIndex = i;
              reached = true;
            }
          }
          found = true;
        }
      }
      openList_.swap(soonToBeOpenList_);
      soonToBeOpenList_.clear();
      // One candidate is released at a time, and the ordinary waves then spread from it before
      // another is tried.
      if (openList_.empty() && !reached) {
        // Every other route is exhausted: walk through the newest untested hidden actor's tile.
        if (const std::optional<VelmorLastResortPath> candidate =
                FindFirstUntestedLastResortPath()) {
          const std::size_t ci = Index(candidate->Node->MapX, candidate->Node->MapZ);
          // An open walk through the hidden actor's tile.
          Record(ci, static_cast<std::int32_t>(Index(candidate->PathMapX, candidate->PathMapZ)),
                 false);
          openList_.push_back(candidate->Node.get());
          // A target held by a hidden actor is reached through its own tile.
          if (candidate->Node->MapX == targetMapX && candidate->Node->MapZ == targetMapZ) {
            resultIndex = ci;
            reached = true;
          }
          found = true;
        }
      }
    }
    UnPlotEntities();
    UnplotActors();
    // The start is claimed before the first wave, so a target equal to the start is not reached
    // and ends in the warning below.
    if (reached) result = PathOf(resultIndex);
  }
  if (!result) {
    TDebugger::DebugLog("**Warning** - Could not find desired path node in CalculateSpecificPath");
  }
  return result;
}
