/*
 * Turns mouse button edges into orders by comparing MB1 with its previous value, so holding the
 * button down repeats nothing. Update leads to UpdateAllVelmorActors, which checks the bound
 * soldier, the pointer and the action mode before MoveMode or TurnMode reads the mouse. MoveMode
 * spreads one walk order over two clicks and keeps its progress partly on the soldier and partly
 * in the grid's CurrentEndNode, so the two have to change together.
 */
#include "game/tactics/control/VelmorHumanPlayerController.h"

#include <cmath>
#include <numbers>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/input/VelmorMouseState.h"

namespace {

// A pick's object type that never counts as the floor.
constexpr int kExcludedObjectType = 256;

VelmorPathSystem* CurrentGrid() {
  const auto& level = VelmorGame::CurrentLevel;
  return level ? level->PathSystem.get() : nullptr;
}

}  // namespace

VelmorHumanPlayerController::VelmorHumanPlayerController() : ColRes(CTVCollisionResult::create()) {}

// Only flag 0 acts. The camera goes to the first enabled soldier of the player's team, but that
// soldier is not bound.
int VelmorHumanPlayerController::Enable(int flag) {
  if (flag != 0) return 0;
  VelmorActor::ReactivateAllSelectionMPControllers();
  const auto& level = VelmorGame::CurrentLevel;
  const auto& player = VelmorGame::CurrentPlayer;
  if (!level || !player || !VelmorGame::GameCamera) return 0;
  for (const auto& [name, object] : level->ObjectList) {
    auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (actor && actor->Team == player->Team && actor->Enabled == 1) {
      VelmorGame::GameCamera->SetToActor(actor, 0, 0);
      break;
    }
  }
  return 0;
}

int VelmorHumanPlayerController::Disable(int flag) {
  if (flag == 0) VelmorActor::DeactivateAllSelectionMPControllers();
  return 0;
}

// A step in which no time passes handles no clicks.
int VelmorHumanPlayerController::Update(float delta) {
  if (delta > 0.0f) UpdateAllVelmorActors();
  return 0;
}

int VelmorHumanPlayerController::Start() {
  VelmorGame::TurnTime = 0.0f;
  return 0;
}

// A refused soldier leaves the earlier binding in place. Null only drops the binding, while
// UnbindActor also takes off the outline and resets the camera.
int VelmorHumanPlayerController::BindActor(const std::shared_ptr<VelmorActor>& actor) {
  if (!actor) {
    BoundActor.reset();
  } else if (actor->IsStunned() == 1) {
    VelmorFadingMessage::Display(actor->GetDisplayName() + " is stunned.");
  } else {
    BoundActor = actor;
  }
  return 0;
}

int VelmorHumanPlayerController::UnbindActor() {
  if (!BoundActor) return 0;
  BoundActor->DisableSelectionOutline(0);
  BoundActor.reset();
  if (VelmorGame::GameCamera) VelmorGame::GameCamera->SetGameMode();
  return 0;
}

int VelmorHumanPlayerController::UpdateAllVelmorActors() {
  // Held for the step: an order may change what the controller is bound to.
  const std::shared_ptr<VelmorActor> actor = BoundActor;
  const auto& mouse = VelmorGame::MouseState;
  // MoveMode and TurnMode dereference MouseState unchecked and rely on this test. Input over the
  // interface is ignored, so a click on a button does not also order a walk beneath it.
  if (!actor || !mouse || mouse->ObstructedByGUI != 0) return 0;
  // A tutorial may forbid an order after its mode was chosen: the clicks then order nothing.
  if (actor->ActionMode == VelmorActor::ACTIONMODE_MOVE && VelmorGame::IsMoveActionModeSet() == 1) {
    if (VelmorTutorialFunctions::IsMovingProhibited() == 0) MoveMode(*actor);
  } else if (actor->ActionMode == VelmorActor::ACTIONMODE_TURN &&
             VelmorGame::IsTurnActionModeSet() == 1 &&
             VelmorTutorialFunctions::IsTurningProhibited() == 0) {
    TurnMode(*actor);
  }
  return 0;
}

std::shared_ptr<VelmorPathNode> VelmorHumanPlayerController::PickTile() {
  VelmorPathSystem* grid = CurrentGrid();
  const auto& engine = VelmorGame::GraphicsEngine;
  const auto& overlay = VelmorPathSystem::TileMesh();
  if (!grid || !engine || !overlay) return nullptr;
  engine->MousePickTo(ColRes, 1, 3);
  if (!ColRes || ColRes->IsCollision() != 1) return nullptr;
  if (ColRes->GetCollisionObjectType() == kExcludedObjectType) return nullptr;
  const auto mesh = ColRes->GetCollisionMesh();
  // A hit counts only on the overlay mesh itself; a pick that lands on another mesh gives no tile.
  // Without an overlay there is nothing to click.
  if (!mesh || mesh->GetMeshIndex() != overlay->getIndex()) return nullptr;
  const cTV_3DVECTOR impact = ColRes->GetCollisionImpact();
  // Only the impact's x and z choose the tile; the height handed over is 0.
  float x = impact.x, y = 0.0f, z = impact.z;
  return grid->FindNode(x, y, z, 0);
}

void VelmorHumanPlayerController::MoveMode(VelmorActor& actor) {
  const VelmorMouseState& mouse = *VelmorGame::MouseState;
  VelmorPathSystem* grid = CurrentGrid();
  if (!grid) return;
  if (mouse.MB1 == 1 && mouse.previous_MB1 == 0) {
    const auto tile = PickTile();
    if (!tile) return;
    // Without an end node there is no selection to confirm, so the press begins a new one and
    // drops a leftover confirmation.
    if (!grid->CurrentEndNode) {
      actor.ClickingWalkTargetNode = tile;
      actor.ConfirmingWalkTarget = 0;
    } else if (tile == actor.SelectedWalkTargetNode) {
      actor.ConfirmingWalkTarget = 1;
    } else {
      actor.ClickingWalkTargetNode = tile;
    }
  } else if (mouse.MB1 == 0 && mouse.previous_MB1 == 1) {
    const auto tile = PickTile();
    if (!tile) return;
    if (actor.ClickingWalkTargetNode) {
      // A release on another tile leaves the pressed tile pending.
      if (tile != actor.ClickingWalkTargetNode) return;
      actor.SelectedWalkTargetNode = tile;
      actor.ClickingWalkTargetNode.reset();
      // SelectTargetNode answers 0 and clears the end node when no path of at least two tiles
      // leads there. Dropping the selection as well keeps the soldier and the grid in agreement.
      if (grid->SelectTargetNode(tile) == 0) actor.SelectedWalkTargetNode.reset();
    } else if (actor.ConfirmingWalkTarget == 1) {
      actor.ConfirmingWalkTarget = 0;
      grid->ConfirmTargetNode();
      // The walk is ordered before the display is cleared away. With the tile mesh gone, PickTile
      // returns null until a new one is built. With the end node empty, the next press starts a
      // new selection even though SelectedWalkTargetNode is still set.
      actor.NewWalkAlongPath(grid->CurrentPath, actor.GetCurrentState(), 0, 0.0f);
      grid->DestroyPathTargetOverlay();
      grid->DestroyTileMesh();
      grid->DestroyPathMesh();
      grid->SetCurrentEndNode(nullptr);
      grid->SetStartNode(nullptr);
    }
  }
}

void VelmorHumanPlayerController::TurnMode(VelmorActor& actor) {
  const VelmorMouseState& mouse = *VelmorGame::MouseState;
  const auto& engine = VelmorGame::GraphicsEngine;
  // Acts on the release only, and needs the soldier's tile for the floor height used below.
  if (mouse.MB1 != 0 || mouse.previous_MB1 != 1 || !engine || !actor.PathNode) return;
  float x = 0.0f, z = 0.0f;
  // The pointer is met with a level plane at the soldier's floor height, so a click off the tile
  // overlay still gives a direction.
  engine->GetMousePickYPlaneIntersection(mouse.MX, mouse.MY, actor.PathNode->Y[0], x, z);
  // atan2 gives -180 to 180 degrees, so the sum runs from 22.5 to 382.5 and can pass 360. A click
  // straight along +x gives 202.5, along +z 292.5 and along -z 112.5.
  const float angle =
      std::atan2(z - actor.ZPos, x - actor.XPos) * 180.0f / std::numbers::pi_v<float> + 202.5f;
  actor.TurnTo(VelmorBaseObject::GetDirectionFromAngle(angle));
}
