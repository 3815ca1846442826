#pragma once
// How a player gets a soldier of the Outpost squad forward and judges a shot: where on the window a
// click reaches the scene, the tile he would walk the soldier to next (toward the barracks in the
// north-east, points left for an aimed shot), the raiders in the soldier's sight and whether
// pointing at one offers a hit chance.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {

using ActorPtr = std::shared_ptr<VelmorActor>;
using NodePtr = std::shared_ptr<VelmorPathNode>;

inline bool Fit(const ActorPtr& a) {
  return a && a->Enabled == 1 && a->IsDead() == 0 && a->IsStunned() == 0;
}

inline std::pair<int, int> TilePixel(const VelmorPathNode& node) {
  return WorldPixel(node.X, node.Y[0] + 0.02f, node.Z);
}

// The top of the HUD's bar along the window's foot: clicks and samples of the scene stay above.
inline int SceneBottom() {
  int top = VelmorGame::GraphicsEngine->gHeight;
  for (const char* name : {"UnitNameLabel", "MoveCaption"}) {
    if (const VelmorGUIGadget* g = Gadget(VelmorInterfaceManager::MainGameHUD, name)) {
      top = std::min(top, BoxOf(*g).y0);
    }
  }
  if (const auto end = VelmorHUD::EndTurnButton()) top = std::min(top, BoxOf(*end).y0);
  return top - 24;
}

// A pixel of the scene a click reaches: inside the window, above the HUD, clear of the windows the
// HUD may show over the scene.
inline bool InScene(std::pair<int, int> p) {
  if (!(p.first > 16 && p.first < VelmorGame::GraphicsEngine->gWidth - 16 && p.second > 16 &&
        p.second < SceneBottom())) {
    return false;
  }
  // The action preview's box comes up over the scene with a walk's preview: the click that
  // confirms the walk would land on it. The turn message and the briefing cover it while shown.
  for (const char* name : {"ActionPreviewCanvas", "ShowHideMissionButton", "MenuButton",
                           "ScannerButton", "BigFadingMessageWindow", "CurrentMissionWindow"}) {
    const VelmorGUIGadget* g = Gadget(VelmorInterfaceManager::MainGameHUD, name);
    if (!g) continue;
    const bool always = std::string(name) == "ActionPreviewCanvas";
    if (!always && g->Hidden != 0) continue;
    const PixelBox box = BoxOf(*g);
    if (p.first > box.x0 - 12 && p.first < box.x1 + 12 && p.second > box.y0 - 12 &&
        p.second < box.y1 + 12) {
      return false;
    }
  }
  return true;
}

inline double Distance(std::pair<int, int> a, std::pair<int, int> b) {
  return std::hypot(a.first - b.first, a.second - b.second);
}

// Every soldier's pixel, of both sides: tiles sampled or clicked keep clear of them.
inline std::vector<std::pair<int, int>> SoldierPixels() {
  std::vector<std::pair<int, int>> out;
  if (!VelmorGame::CurrentLevel) return out;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    const auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (!actor || actor->Enabled == 0 || !actor->PathNode) continue;
    out.push_back(TilePixel(*actor->PathNode));
    out.push_back(SoldierPixel(*actor));
  }
  return out;
}

inline bool ClearOfSoldiers(std::pair<int, int> p, double margin) {
  for (const auto& s : SoldierPixels()) {
    if (Distance(p, s) < margin) return false;
  }
  return true;
}

inline bool Occupied(const VelmorPathNode& node) {
  return node.OccupiedByVisibleActor != 0 || node.OccupiedByInvisibleActor != 0 ||
         node.OccupiedByUnseenActor != 0 || node.OccupiedByEntity != 0;
}

// The raiders the soldier sees now, fit to be shot at and where the player can point at them.
inline std::vector<ActorPtr> RaidersInSight(const VelmorActor& soldier) {
  std::vector<ActorPtr> out;
  for (const auto& [name, seen] : soldier.VisibleActors) {
    const auto actor = seen.lock();
    if (actor && actor->Team == VelmorPlayer::TEAM_BADDIES && Fit(actor) && actor->Visible == 1 &&
        InScene(WorldPixel(actor->XPos, actor->YPos + 1.0f, actor->ZPos))) {
      out.push_back(actor);
    }
  }
  return out;
}

// In attack mode, with the pointer on the raider: his caption shows a hit chance, which is where
// a click fires (otherwise it names why not: no line of sight, out of range...).
inline bool ShotOffered(const VelmorActor& raider) {
  const auto& caption = raider.TargetTextOverlay;
  if (!caption || caption->Hidden != 0) return false;
  const std::string text = caption->GetCaption();
  return !text.empty() && text.back() == '%';
}

// The tile a player would walk the soldier to: reachable, on toward the barracks in the north-east,
// its walk leaving points for an aimed shot, free, where a click finds it, and not tried before.
inline NodePtr WalkTarget(const VelmorActor& soldier, const std::vector<NodePtr>& tried) {
  const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
  NodePtr best;
  for (const auto& node : grid.ViableNodes) {
    if (!node || node == soldier.PathNode || Occupied(*node)) continue;
    if (std::find(tried.begin(), tried.end(), node) != tried.end()) continue;
    const int cost = VelmorPathSystem::GetMoveCost(*node);
    if (cost < 4 || soldier.ActionPoints - cost < 24) continue;
    const auto pixel = TilePixel(*node);
    if (!InScene(pixel) || !ClearOfSoldiers(pixel, 28)) continue;
    if (!best || node->MapX + node->MapZ > best->MapX + best->MapZ) best = node;
  }
  return best;
}

// The walk's preview is up: the tile it ends on and its cost.
inline bool Previewed(const VelmorActor& soldier) {
  const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
  return grid.CurrentEndNode && grid.CurrentEndNode != soldier.PathNode && !grid.APCostText.empty();
}

// Where the player points at a raider: his body, a metre above his feet.
inline std::pair<int, int> RaiderPixel(const VelmorActor& raider) {
  return WorldPixel(raider.XPos, raider.YPos + 1.0f, raider.ZPos);
}

}  // namespace velmor::test
