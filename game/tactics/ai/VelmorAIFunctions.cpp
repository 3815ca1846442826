/*
 * Picks tiles, targets and weapons for the soldier bound to the current player's controller, and
 * tells what that soldier can afford. Tile queries rank the grid's viable list, which has to be
 * filled for that soldier beforehand, while target queries walk its maps of seen and remembered
 * soldiers. Path searches also leave their result in the grid's path map, which later path and
 * cost lookups read, so their order matters. A missing player, controller or level gives null or
 * 0.
 */
#include "game/tactics/ai/VelmorAIFunctions.h"

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/NumberText.h"
#include "foundation/core/Random.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorProneStance.h"
#include "game/tactics/ai/ActorBeliefs.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"

using Node = VelmorAIFunctions::Node;
using Actor = VelmorAIFunctions::Actor;
using Weapon = VelmorAIFunctions::Weapon;

namespace {

// Second argument of DebugLog for entries that report a failed query; the plain trace entries
// leave it out.
constexpr int kSerious = 1;

// The viable list in its order, without the entries that are no tiles.
std::vector<Node> ViableNodes() {
  // The returned copy shares ownership of the tiles, so a caller can run path searches while
  // looping over it without relying on the grid's own list staying as it was. Without a grid the
  // list is empty, and the tile searches then find nothing.
  std::vector<Node> nodes;
  if (VelmorPathSystem* grid = VelmorAIFunctions::CurrentGrid()) {
    nodes.reserve(grid->ViableNodes.size());
    for (const auto& node : grid->ViableNodes) {
      if (node) nodes.push_back(node);
    }
  }
  return nodes;
}

// The viable tile with the highest score among those the filter lets through; the first of equal
// scores stays.
Node HighestScoring(const std::function<bool(const VelmorPathNode&)>& accept,
                    const std::function<float(const VelmorPathNode&)>& score) {
  Node best;
  float bestScore = 0.0f;
  for (const auto& node : ViableNodes()) {
    if (accept && !accept(*node)) continue;
    const float s = score(*node);
    // The first accepted tile is taken whatever its score, so the initial 0 never competes. That
    // matters because several callers pass negated values: with scores -7, -3 and -3 the second
    // tile wins, and the third does not replace it because the comparison is strict.
    if (!best || s > bestScore) {
      best = node;
      bestScore = s;
    }
  }
  return best;
}

bool Affordable(const VelmorActor& actor, const VelmorPathNode& node) {
  return actor.CanAffordActionPoints(VelmorPathSystem::GetMoveCost(node)) == 1;
}

// Crippled soldiers drop out here, so the counts and target choices built on this test pass over
// them even while a sight map still lists them.
bool IsEnemyCandidate(const VelmorActor& actor) {
  return actor.Team != VelmorActor::TEAM_NEUTRALS && actor.Crippled == 0;
}

// Calls `visit` for each enemy candidate of a sight map, in the map's order (by name).
void ForEachCandidate(const VelmorActor::ActorMap& map,
                      const std::function<void(const Actor&)>& visit) {
  for (const auto& [name, weak] : map) {
    // The sight maps do not own their soldiers. An entry whose soldier is gone locks to null and
    // is skipped, and a successful lock keeps the soldier alive during the visit.
    Actor other = weak.lock();
    if (other && IsEnemyCandidate(*other)) visit(other);
  }
}

bool IsGrenade(const VelmorWeapon& weapon) {
  return weapon.WeaponType == VelmorWeapon::WEAPONTYPE_PROJECTILE && weapon.ExplodeWhenFrozen == 1;
}

bool CanFire(const VelmorWeapon& weapon) {
  // A weapon that uses no ammunition counts as ready to fire, so its ammunition count is not asked
  // for.
  return weapon.UsesAmmo == 0 || weapon.GetCurrentAmmunition() > 0;
}

// Calls `visit` for each weapon of the actor's inventory grid, column by column (0..2) and, within
// one, cell by cell (0..4); a visit that answers true ends the walk.
void ForEachCarriedWeapon(const VelmorActor& actor,
                          const std::function<bool(const Weapon&)>& visit) {
  if (!actor.Inventory) return;
  for (int x = 0; x < VelmorInventory::Columns; ++x) {
    for (int y = 0; y < VelmorInventory::Rows; ++y) {
      // The cast gives null for an item that is not a weapon as well as for a null entry, and both
      // are stepped over. The return below leaves both loops at once.
      auto weapon = std::dynamic_pointer_cast<VelmorWeapon>(actor.Inventory->GetEntity(x, y));
      if (weapon && visit(weapon)) return;
    }
  }
}

bool ValidAttackMode(int mode) {
  // Relies on auto and melee being the two ends of the mode numbering. A mode numbered outside
  // them would be refused by both queries that check it.
  return mode >= VelmorActor::ATTACKMODE_AUTO && mode <= VelmorActor::ATTACKMODE_MELEE;
}

// The weapon's cost for the mode; unarmed, the soldier's own melee cost for a melee attack and
// nothing for the others.
int AttackCost(const VelmorActor& actor, int mode) {
  if (!actor.Weapon) return mode == VelmorActor::ATTACKMODE_MELEE ? actor.MeleeAPCost : 0;
  return actor.GetAttackActionPoints(mode);
}

// The injury triggers of the previous turn that hurt the actor by surprise: from nobody, or from
// someone it does not see now. Newest first.
std::vector<std::shared_ptr<VelmorActorInjuredAITrigger>> UnexpectedAttacks(VelmorActor& actor) {
  std::vector<std::shared_ptr<VelmorActorInjuredAITrigger>> found;
  for (const auto& trigger : VelmorAITriggerManager::OldInjuryTriggers()) {
    auto injury = std::dynamic_pointer_cast<VelmorActorInjuredAITrigger>(trigger);
    if (!injury || injury->AffectsActor(actor) != 1) continue;
    // Sight is judged at the time of the call, not at the time of the injury. An attacker that has
    // since come into view no longer counts as a surprise, while one that is merely remembered
    // still does.
    if (!injury->Perpetrator || actor.VisibleActors.count(injury->Perpetrator->Name) == 0) {
      found.push_back(injury);
    }
  }
  return found;
}

}  // namespace

Actor VelmorAIFunctions::ActingActor() {
  // Looked up afresh by each query, so no answer depends on a soldier kept from an earlier call.
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller) return nullptr;
  return player->Controller->BoundActor;
}

VelmorPathSystem* VelmorAIFunctions::CurrentGrid() {
  const auto& level = VelmorGame::CurrentLevel;
  // The level keeps ownership of the grid. The raw pointer is meant for use within one query and
  // must not be held across a change of level.
  return level ? level->PathSystem.get() : nullptr;
}

// ---- Tiles ----

Node VelmorAIFunctions::FindNearestViablePathNodeToNode(const Node& target, const Node& start) {
  const Actor actor = ActingActor();
  VelmorPathSystem* grid = CurrentGrid();
  if (!actor || !grid || !target || !start) return nullptr;
  // The last argument decides whether soldiers block the way: 0 lets them block, 1 searches
  // through them. The second search runs only when the first finds no path, so a free route is
  // preferred.
  auto path = grid->CalculateSpecificPath(*actor, start, target->MapX, target->MapZ, 0);
  if (!path) path = grid->CalculateSpecificPath(*actor, start, target->MapX, target->MapZ, 1);
  if (!path) return nullptr;
  const auto list = path->List();
  const auto viable = ViableNodes();
  // Walks the path from its far end back to entry 1, leaving out entry 0, where the path begins.
  // With four entries it tries 3, 2 and 1, so the first match is the viable tile furthest along
  // the way. The test comes before the decrement, which keeps the unsigned index from wrapping on
  // an empty path.
  for (std::size_t i = list.size(); i-- > 1;) {
    for (const auto& node : viable) {
      if (list[i]->IsEqualTo(*node) != 1) continue;
      // Only for what it leaves in the path map: the way from the start to the answer, which the
      // attack-tile choice and the walk read next.
      grid->CalculateSpecificPath(*actor, start, node->MapX, node->MapZ, 0);
      return node;
    }
  }
  return nullptr;
}

Node VelmorAIFunctions::FindRandomViablePathNode() {
  const auto viable = ViableNodes();
  // The empty list has to leave here, as the bounds for the draw below would otherwise be 0 and
  // -1.
  if (viable.empty()) {
    TDebugger::DebugLog("AIFunctions->FindRandomViablePathNode - No Walkable Nodes!", kSerious);
    return nullptr;
  }
  const int i = velmor::Random::Int(0, static_cast<int>(viable.size()) - 1);
  return viable[static_cast<std::size_t>(i)];
}

Node VelmorAIFunctions::FindRightMostViablePathNode() {
  return HighestScoring(nullptr, [](const VelmorPathNode& n) { return n.MapX; });
}

Node VelmorAIFunctions::FindLeftMostViablePathNode() {
  return HighestScoring(nullptr, [](const VelmorPathNode& n) { return -n.MapX; });
}

Node VelmorAIFunctions::FindUpMostViablePathNode() {
  return HighestScoring(nullptr, [](const VelmorPathNode& n) { return n.MapZ; });
}

Node VelmorAIFunctions::FindDownMostViablePathNode() {
  return HighestScoring(nullptr, [](const VelmorPathNode& n) { return -n.MapZ; });
}

Node VelmorAIFunctions::GetOneNodeCloserToActor(const Actor& target) {
  VelmorPathSystem* grid = CurrentGrid();
  if (!target || !grid) return nullptr;
  // The negated sum makes the cheapest combination score highest, with one unit of distance
  // weighing as much as five points of move cost. A tile 3 away that costs 8 scores -46, one 4
  // away that costs 2 scores -44, so the second is chosen.
  const Node chosen = HighestScoring(nullptr, [&](const VelmorPathNode& n) {
    return -(10.0f * n.GetDistanceToActor(*target) +
             2.0f * static_cast<float>(VelmorPathSystem::GetMoveCost(n)));
  });
  if (!chosen) return nullptr;
  const auto path = grid->GetPathAt(chosen->MapX, chosen->MapZ);
  // The path comes from the grid's path map and begins with the starting tile, so entry 1 is the
  // first step. A path with fewer than two entries holds no step to take.
  if (!path || path->ListSize() < 2) return nullptr;
  return path->List()[1];
}

Node VelmorAIFunctions::GetClosestViableNodeToActor(const Actor& target, const Node& from) {
  const Actor actor = ActingActor();
  VelmorPathSystem* grid = CurrentGrid();
  if (!actor || !grid || !target) return nullptr;
  const Node believed = velmor::ai::GetBelievedPathNode(*target, *actor);
  if (!believed) return nullptr;
  // The tile passed in is the one to beat, with its own distance and cost as the opening mark.
  // Distances are taken to where the acting soldier believes the target stands, so an unknown
  // target ends the query above.
  Node best = from;
  float bestDist = from ? from->GetDistanceToNode(*believed) : 0.0f;
  int bestCost = from ? grid->GetMoveToNodeCost(from->MapX, from->MapZ) : 0;
  for (const auto& node : ViableNodes()) {
    // Distances within 0.1 of each other count as equal and the move cost decides, with equal cost
    // going to the later tile. Against a best tile at 5.0 costing 6, a tile at 4.95 costing 8 is
    // refused, one at 5.05 costing 6 takes over, and one at 4.5 wins at any cost.
    const float d = node->GetDistanceToNode(*believed);
    if (!best) {
      best = node;
      bestDist = d;
    } else if (bestDist - d >= 0.1f) {
      best = node;
      bestDist = d;
      bestCost = grid->GetMoveToNodeCost(node->MapX, node->MapZ);
    } else if (d - bestDist > 0.1f) {
      continue;
    } else {
      const int cost = grid->GetMoveToNodeCost(node->MapX, node->MapZ);
      if (cost <= bestCost) {
        best = node;
        bestDist = d;
        bestCost = cost;
      }
    }
  }
  // Null tells the caller that no viable tile improves on the one it passed in, as well as that
  // nothing could be evaluated.
  return best == from ? nullptr : best;
}

int VelmorAIFunctions::NodeIsViable(const Node& node) {
  if (!node) return 0;
  for (const auto& viable : ViableNodes()) {
    // Compares the pointers, not the coordinates, so another node object describing the same tile
    // is not recognised.
    if (viable == node) return 1;
  }
  return 0;
}

int VelmorAIFunctions::CountWalkablePathNodes() {
  return static_cast<int>(ViableNodes().size());
}

Node VelmorAIFunctions::FindMostDirectViablePathNodeToAttack(const Actor& target) {
  const Actor actor = ActingActor();
  VelmorPathSystem* grid = CurrentGrid();
  if (!actor || !grid || !target) return nullptr;
  const Node believed = velmor::ai::GetBelievedPathNode(*target, *actor);
  if (!believed) return nullptr;
  // Must run before the path lookup below: besides finding the tile, it leaves the way from the
  // soldier to that tile in the path map.
  const Node furthest = FindNearestViablePathNodeToNode(believed, actor->PathNode);
  if (!furthest) return nullptr;
  const auto full = grid->GetPathAt(furthest->MapX, furthest->MapZ);
  if (!full) {
    TDebugger::DebugLog("<Begin>", kSerious);
    TDebugger::DebugLog("FindMostDirectViablePathNodeToAttack - Error - FullPath is Null!",
                        kSerious);
    TDebugger::DebugLog(
        "Furthest Node:" + std::to_string(furthest->MapX) + "," + std::to_string(furthest->MapZ),
        kSerious);
    TDebugger::DebugLog("Viable Node List:", kSerious);
    for (const auto& node : ViableNodes()) {
      TDebugger::DebugLog(
          "Viable Node:" + std::to_string(node->MapX) + "," + std::to_string(node->MapZ), kSerious);
    }
    return nullptr;
  }
  const auto list = full->List();
  const float range = actor->GetWeaponRange();
  Node autoTile, aimedTile, snapTile;
  // The first pass wants the attack affordable on arrival; only when no tile at all qualifies so
  // does the second take the first tiles in range whatever they leave.
  for (int pass = 1; pass <= 2 && !autoTile && !aimedTile && !snapTile; ++pass) {
    // Entry 0 is the tile the soldier stands on, so the answer is a tile to move to.
    for (std::size_t i = 1; i < list.size(); ++i) {
      const Node& p = list[i];
      if (range < believed->GetDistanceToNode(*p)) continue;
      const int apLeft = actor->GetActionPoints() - grid->GetMoveToNodeCost(p->MapX, p->MapZ);
      auto fits = [&](int mode) {
        // The first pass compares what remains after the walk with the cost of the mode. With 8
        // points, a snapshot at 3, an aimed shot at 5 and an auto attack at 7, a tile in range
        // costing 4 leaves 4 and suits only the snapshot. That one find is enough to prevent the
        // second pass.
        return pass == 2 || apLeft >= actor->GetAttackActionPoints(mode);
      };
      // Each mode keeps its first match, and the path runs outward from the soldier, so that is
      // the earliest suitable tile on the way.
      if (!aimedTile && fits(VelmorActor::ATTACKMODE_AIMED)) aimedTile = p;
      if (!snapTile && fits(VelmorActor::ATTACKMODE_SNAPSHOT)) snapTile = p;
      if (!autoTile && fits(VelmorActor::ATTACKMODE_AUTO)) autoTile = p;
    }
  }
  // The auto tile counts only for a weapon able to fire that way; otherwise the aimed tile goes
  // before the snapshot tile.
  if (autoTile && actor->Weapon && actor->Weapon->HasAutoAbility() == 1) return autoTile;
  if (aimedTile) return aimedTile;
  return snapTile;
}

Node VelmorAIFunctions::FindClosestViablePathNodeToAttack(const Actor& target) {
  const Actor actor = ActingActor();
  VelmorPathSystem* grid = CurrentGrid();
  if (!actor || !grid || !target) return nullptr;
  const Node start = actor->PathNode;
  const Node believed = velmor::ai::GetBelievedPathNode(*target, *actor);
  if (!start || !believed) return nullptr;
  // The target's own tile blocks a search in which soldiers block, so that search alone never
  // reaches a target standing where it is believed to: as the nearest-tile search does, the way is
  // then sought again through the soldiers.
  auto path = grid->CalculateSpecificPath(*actor, start, believed->MapX, believed->MapZ, 0);
  if (!path) path = grid->CalculateSpecificPath(*actor, start, believed->MapX, believed->MapZ, 1);
  if (!path) return nullptr;
  const auto list = path->List();
  const auto viable = ViableNodes();
  const float range = actor->GetWeaponRange();
  for (const auto& p : list) {
    if (p->GetDistanceToActor(*target) > range) continue;
    Node match;
    for (const auto& v : viable) {
      // The answer is the viable list's own node rather than the path's, so NodeIsViable, which
      // compares pointers, can recognise it.
      if (v->IsEqualTo(*p) == 1) match = v;
    }
    if (match) return match;
  }
  // Reached when no viable tile on the path lies within range. The first viable tile counted from
  // the path's start is then taken.
  for (const auto& p : list) {
    for (const auto& v : viable) {
      if (v->IsEqualTo(*p) == 1) return p;
    }
  }
  return nullptr;
}

Node VelmorAIFunctions::FindBestViablePathNodeToAttack(const Actor& target) {
  const Actor actor = ActingActor();
  // A soldier without a single action point left cannot move, so the ranking is not started.
  if (!actor || !target || actor->CanAffordActionPoints(1) == 0) return nullptr;
  TDebugger::DebugLog("FindBestViablePathNodeToAttack");
  const Node believed = velmor::ai::GetBelievedPathNode(*target, *actor);
  const Node current = actor->PathNode;
  if (!believed || !current) return nullptr;
  const float currentDistance = current->GetDistanceToNode(*believed);
  const float toHit = actor->GetCurrentToHitPoints(currentDistance);
  const float threshold = 0.01f * VelmorAttackResult::CalculateActorHitChance(*actor, *target);
  // Every tile's attack efficiency is taken as it is (divided by one), so the ranking weighs it
  // against the tile's cover and view on the same scale on every map.
  const float divisor = 1.0f;
  const Node best = HighestScoring(
      [&](const VelmorPathNode& v) {
        // A tile has to bring the soldier more than 0.95 closer to the believed tile, which keeps
        // small shifts out of the ranking. From a distance of 6.0, a tile at 5.2 is refused and
        // one at 5.0 is accepted.
        return Affordable(*actor, v) && v.GetDistanceToNode(*believed) < currentDistance - 0.95f;
      },
      [&](const VelmorPathNode& v) {
        return v.GetAttackingScore(*actor, *target, toHit, divisor);
      });
  if (!best) return nullptr;
  return actor->GetCurrentToHitPoints(current->GetDistanceToNode(*best)) > threshold ? best
                                                                                     : nullptr;
}

int VelmorAIFunctions::BetterPathNodeToAttackExists(const Actor& target) {
  TDebugger::DebugLog("BetterPathNodetoAttackExists");
  // Runs the whole ranking and keeps nothing of it, so asking for the tile afterwards ranks the
  // viable list again.
  return FindBestViablePathNodeToAttack(target) ? 1 : 0;
}

Node VelmorAIFunctions::FindSafestViablePathNode() {
  TDebugger::DebugLog("FindSafestViablePathNode");
  return HighestScoring(nullptr, [](const VelmorPathNode& n) { return n.GetSafetyScore(); });
}

Node VelmorAIFunctions::FindHighestVisibilityViablePathNode() {
  TDebugger::DebugLog("FindHighestVisibilityViablePathNode");
  return HighestScoring(nullptr, [](const VelmorPathNode& n) { return n.GetVisibilityScore(); });
}

Node VelmorAIFunctions::FindNearerSafeAmbushNode() {
  const Actor actor = ActingActor();
  if (!actor) return nullptr;
  std::vector<Actor> enemies;
  // Takes only soldiers in view, not remembered ones, and unlike the candidate test it compares
  // teams and lets crippled soldiers through.
  for (const auto& [name, weak] : actor->VisibleActors) {
    Actor other = weak.lock();
    if (other && other->Team != actor->Team && other->Team != VelmorActor::TEAM_NEUTRALS) {
      enemies.push_back(other);
    }
  }
  float nearest = 0.0f;
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const float d = velmor::ai::GetDistanceToActor(*actor, *enemies[i]);
    if (i == 0 || d < nearest) nearest = d;
  }
  return HighestScoring(
      [&](const VelmorPathNode& v) {
        if (!Affordable(*actor, v)) return false;
        // A tile passes when it lies outside the view cone of each listed enemy and is closer to
        // at least one of them than the nearest enemy is now. With enemies at 6 and 9, a tile 10
        // from the first and 5 from the second qualifies. Without enemies the flag stays false, so
        // no tile passes and the search returns null.
        bool nearer = false;
        for (const auto& e : enemies) {
          if (v.IsInActorsConeOfView(*e) == 1) return false;
          if (v.GetDistanceToActor(*e) < nearest) nearer = true;
        }
        return nearer;
      },
      [&](const VelmorPathNode& v) { return v.GetAmbushScore(*actor); });
}

int VelmorAIFunctions::NearerSafeAmbushNodesExist() {
  return FindNearerSafeAmbushNode() ? 1 : 0;
}

Node VelmorAIFunctions::FindBestAmbushNode() {
  const Actor actor = ActingActor();
  if (!actor) return nullptr;
  return HighestScoring([&](const VelmorPathNode& v) { return Affordable(*actor, v); },
                        [&](const VelmorPathNode& v) { return v.GetAmbushScore(*actor); });
}

int VelmorAIFunctions::BetterAmbushNodeAvailable() {
  const Node best = FindBestAmbushNode();
  const Actor actor = ActingActor();
  if (!best || !actor || !actor->PathNode) return 0;
  // The soldier's present tile is scored by the same rule, and a tie answers 0, so it is not sent
  // to a tile that is merely as good.
  return best->GetAmbushScore(*actor) > actor->PathNode->GetAmbushScore(*actor) ? 1 : 0;
}

// ---- Enemies and perception ----

int VelmorAIFunctions::CountVisibleEnemies(int includeUnseen) {
  const Actor actor = ActingActor();
  int count = 0;
  if (actor) {
    ForEachCandidate(actor->VisibleActors, [&](const Actor&) { ++count; });
    // Only the exact value 1 adds the remembered soldiers.
    if (includeUnseen == 1) {
      ForEachCandidate(actor->UnseenVisibleActors, [&](const Actor&) { ++count; });
    }
  }
  TDebugger::DebugLog("Counting Visible Enemies(IncludeUnseen=" + std::to_string(includeUnseen) +
                      " - Found:" + std::to_string(count));
  return count;
}

Actor VelmorAIFunctions::GetClosestVisibleEnemy(int includeUnseen) {
  const Actor actor = ActingActor();
  if (!actor) return nullptr;
  Actor best;
  float bestDistance = 0.0f;
  // Equal distances go to the later soldier visited.
  auto consider = [&](const Actor& other) {
    const float d = velmor::ai::GetDistanceToActor(*actor, *other);
    if (!best || d <= bestDistance) {
      best = other;
      bestDistance = d;
    }
  };
  // Seen soldiers are visited first, so with the tie rule above a remembered soldier at the same
  // distance displaces a seen one.
  ForEachCandidate(actor->VisibleActors, consider);
  if (includeUnseen == 1) ForEachCandidate(actor->UnseenVisibleActors, consider);
  return best;
}

int VelmorAIFunctions::CountEnemiesVisibleTo(int flag) {
  const Actor actor = ActingActor();
  if (!actor) return 0;
  int count = 0;
  // Covers the team numbers from goodies to baddies except the soldier's own; a team numbered
  // outside that span is not asked.
  for (int team = VelmorActor::TEAM_GOODIES; team <= VelmorActor::TEAM_BADDIES; ++team) {
    if (team == actor->Team) continue;
    count += VelmorLineOfSightManager::CountTeamMembersWhoCanSeeActor(team, *actor, flag);
  }
  return count;
}

int VelmorAIFunctions::CountViableTargetActors(int /*unused*/) {
  const Actor actor = ActingActor();
  // A soldier with neither a weapon nor the ability to fight hand to hand has no targets, whatever
  // its range says.
  if (!actor || (!actor->Weapon && actor->MeleeCapable != 1)) return 0;
  const float range = actor->GetWeaponRange();
  int count = 0;
  auto consider = [&](const Actor& other) {
    // Measured from tile to tile, unlike GetClosestVisibleEnemy, which uses the positions, so the
    // two queries can disagree about a soldier that is between tiles.
    const float d = velmor::ai::GetAttackingDistanceToActor(*actor, *other);
    if (d <= range) {
      ++count;
    } else {
      TDebugger::DebugLog("AttackingDistance:" + velmor::FormatFloat(d));
    }
  };
  ForEachCandidate(actor->VisibleActors, consider);
  ForEachCandidate(actor->UnseenVisibleActors, consider);
  return count;
}

Actor VelmorAIFunctions::GetClosestViableTargetActor(int /*unused*/) {
  const Actor actor = ActingActor();
  if (!actor || (!actor->Weapon && actor->MeleeCapable != 1)) return nullptr;
  const float range = actor->GetWeaponRange();
  Actor best;
  float bestDistance = 0.0f;
  auto consider = [&](const Actor& other) {
    const float d = velmor::ai::GetAttackingDistanceToActor(*actor, *other);
    if (!best || d <= bestDistance) {
      best = other;
      bestDistance = d;
    }
  };
  ForEachCandidate(actor->VisibleActors, consider);
  // A seen target in range ends the search even if a remembered one is nearer. With a range of 10,
  // a soldier seen at 8 beats one remembered at 5; if the seen one stands at 12, the remembered
  // one is chosen.
  if (best && bestDistance <= range) return best;
  // The best seen soldier stays in the running against the remembered ones.
  ForEachCandidate(actor->UnseenVisibleActors, consider);
  return best && bestDistance <= range ? best : nullptr;
}

int VelmorAIFunctions::GetDirectionToActor(const Actor& other) {
  const Actor actor = ActingActor();
  // 0 lies outside the directions 1 to 8, so it can be told apart from a real answer.
  if (!actor || !other) return 0;
  return velmor::ai::GetCurrentDirectionToActor(*actor, *other);
}

int VelmorAIFunctions::CountUnexpectedAttacks() {
  const Actor actor = ActingActor();
  return actor ? static_cast<int>(UnexpectedAttacks(*actor).size()) : 0;
}

std::shared_ptr<VelmorActorInjuredAITrigger> VelmorAIFunctions::FindMostSevereUnexpectedAttack() {
  const Actor actor = ActingActor();
  if (!actor) return nullptr;
  std::shared_ptr<VelmorActorInjuredAITrigger> best;
  for (const auto& injury : UnexpectedAttacks(*actor)) {
    // The list comes newest first and the comparison is strict, so among equally severe injuries
    // the most recent one stays.
    if (!best || injury->Severity > best->Severity) best = injury;
  }
  return best;
}

// ---- Equipment and action points ----

int VelmorAIFunctions::GetActionPointsRequiredToAttack(int attackMode) {
  if (!ValidAttackMode(attackMode)) {
    TDebugger::DebugLog(
        "AIFunctions->GetActionPointsRequiredToAttack() - No valid attack mode is set", kSerious);
    return 0;
  }
  const Actor actor = ActingActor();
  return actor ? AttackCost(*actor, attackMode) : 0;
}

int VelmorAIFunctions::CanAffordToAttack(int attackMode) {
  if (!ValidAttackMode(attackMode)) {
    TDebugger::DebugLog("AIFunctions->CanAffordToAttack() - No Valid AttackMode is set", kSerious);
    return 0;
  }
  const Actor actor = ActingActor();
  if (!actor) return 0;
  // AttackCost answers 0 for an unarmed soldier in every mode but melee, which would pass as
  // affordable, so those modes are turned down before the cost is asked.
  if (!actor->Weapon && attackMode != VelmorActor::ATTACKMODE_MELEE) return 0;
  return actor->CanAffordActionPoints(AttackCost(*actor, attackMode));
}

int VelmorAIFunctions::CanAffordToMoveTo(const Node& node) {
  const Actor actor = ActingActor();
  if (!actor || !node) return 0;
  return Affordable(*actor, *node) ? 1 : 0;
}

int VelmorAIFunctions::CanAffordToReloadWeapon() {
  const Actor actor = ActingActor();
  return actor ? actor->CanAffordToReload() : 0;
}

int VelmorAIFunctions::HasAmmunitionForCurrentWeapon() {
  const Actor actor = ActingActor();
  return actor ? actor->HasAmmunitionForCurrentWeapon() : 0;
}

int VelmorAIFunctions::HasEnoughAmmoToAttack(int attackMode) {
  const Actor actor = ActingActor();
  if (!actor || !actor->Weapon) return 0;
  const VelmorWeapon& weapon = *actor->Weapon;
  if (weapon.UsesAmmo == 0) return 1;
  // An auto attack needs five rounds loaded, the other modes one. With four rounds left, auto is
  // refused while a snapshot is still allowed.
  const int needed = attackMode == VelmorActor::ATTACKMODE_AUTO ? 5 : 1;
  return weapon.CurrentAmmo >= needed ? 1 : 0;
}

int VelmorAIFunctions::CanChangeStance(int stance) {
  const Actor actor = ActingActor();
  if (!actor) return 0;
  switch (stance) {
    case VelmorActor::STANCE_PRONE:
      // Lying down depends on the ground as well as on the soldier: the check takes the tile's
      // coordinates and the facing direction, so a soldier without a tile is refused. The other
      // stances ask only for the soldier's own ability.
      if (!actor->PathNode) return 0;
      return VelmorProneStance::CheckIfProneStanceChangePossible(
                 actor->PathNode->MapX, actor->PathNode->MapZ, actor->StandardDirection) == 1
                 ? actor->ProneCapable
                 : 0;
    case VelmorActor::STANCE_DUCKED:
      return actor->DuckCapable;
    case VelmorActor::STANCE_STANDING:
      return actor->WalkCapable;
    case VelmorActor::STANCE_RUNNING:
      return actor->RunCapable;
    default:
      return 0;
  }
}

Weapon VelmorAIFunctions::GetCurrentWeapon() {
  const Actor actor = ActingActor();
  return actor ? actor->Weapon : nullptr;
}

Weapon VelmorAIFunctions::GetFirstWeaponWithAmmunition() {
  const Actor actor = ActingActor();
  if (!actor) return nullptr;
  // The weapon in hand goes first, so a carried one is offered only when the current one cannot
  // fire. A weapon that uses no ammunition qualifies too.
  if (actor->Weapon && CanFire(*actor->Weapon)) return actor->Weapon;
  Weapon found;
  ForEachCarriedWeapon(*actor, [&](const Weapon& weapon) {
    if (!CanFire(*weapon)) return false;
    found = weapon;
    return true;
  });
  return found;
}

int VelmorAIFunctions::CarryingWeaponWithAmmunition() {
  return GetFirstWeaponWithAmmunition() ? 1 : 0;
}

int VelmorAIFunctions::CarryingGrenades() {
  const Actor actor = ActingActor();
  if (!actor) return 0;
  if (actor->Weapon && IsGrenade(*actor->Weapon)) return 1;
  bool found = false;
  ForEachCarriedWeapon(*actor, [&](const Weapon& weapon) {
    // The flag is overwritten for each weapon, but returning it ends the walk at the first
    // grenade, so a later weapon cannot reset it.
    found = IsGrenade(*weapon);
    return found;
  });
  return found ? 1 : 0;
}

int VelmorAIFunctions::EquippedWithGrenade() {
  const Actor actor = ActingActor();
  return actor && actor->Weapon && IsGrenade(*actor->Weapon) ? 1 : 0;
}

Weapon VelmorAIFunctions::GetBestGrenade() {
  const Actor actor = ActingActor();
  if (!actor) return nullptr;
  Weapon best;
  float bestScore = 0.0f;
  // Walks the inventory grid alone and does not consult the weapon in hand. Scores are 1 or 0 and
  // a tie keeps the earlier find, so the first grenade scoring 1 wins, or the first grenade of all
  // if none does.
  ForEachCarriedWeapon(*actor, [&](const Weapon& weapon) {
    // Answering false keeps the walk going, since every grenade has to be compared before the best
    // is known.
    if (!IsGrenade(*weapon)) return false;
    const float score = velmor::ai::GetGrenadeScore(*weapon);
    if (!best || score > bestScore) {
      best = weapon;
      bestScore = score;
    }
    return false;
  });
  return best;
}
