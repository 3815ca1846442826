// The pick-up control of an item lying on the ground: hovering it in use mode tells what walking
// there and picking it up costs (or why the selected soldier cannot), and a click sends him there,
// where his inventory opens with the item in the ground cells.

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCollisionResult.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorOrderPreview.h"
#include "game/world/objects/VelmorPickRef.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/input/VelmorMouseState.h"

namespace {

using Controller = VelmorMousePickController;
using ItemPtr = std::shared_ptr<VelmorInventoryEntity>;
using ActorPtr = std::shared_ptr<VelmorActor>;

// A cost no soldier can pay: the item has no path to it.
constexpr int kUnreachable = 9999;

ActorPtr BoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  return player && player->Controller ? player->Controller->BoundActor : nullptr;
}

ItemPtr ItemOf(const std::shared_ptr<void>& custom) {
  return std::dynamic_pointer_cast<VelmorInventoryEntity>(
      VelmorPickRef::Target<VelmorEntity>(custom));
}

// The grid of the item's own level.
VelmorPathSystem* PathSystem(const VelmorInventoryEntity& item) {
  const auto level = item.LevelOrCurrent();
  return level ? level->PathSystem.get() : nullptr;
}

// The computed path to the item's tile, or null.
std::shared_ptr<VelmorPath> PathTo(const VelmorInventoryEntity& item,
                                   const std::shared_ptr<VelmorPathNode>& node) {
  VelmorPathSystem* paths = PathSystem(item);
  return node && paths ? paths->GetPathAt(node->MapX, node->MapZ) : nullptr;
}

// The item's floating use caption, saying `text`.
void ShowUseCaption(VelmorInventoryEntity& item, const std::string& text) {
  if (!item.UseTextOverlay) return;
  item.UseTextOverlay->SetCaption(text);
  item.UseTextOverlay->Show();
}

// How far above its tile's floor a pick may meet something and still count as meeting the floor
// (the tile overlay, a flat item lying there): anything higher stands in front of the tile.
constexpr float kFloorThickness = 0.1f;

// The item that answers for a tile: the first its ground cells hold whose pick-up control is on.
// Picking one up opens them all, so one caption is enough.
const VelmorInventoryEntity* ItemAnsweringFor(const VelmorPathNode& node) {
  for (int x = 0; x < VelmorInventory::Columns; ++x) {
    for (int y = 0; y < VelmorInventory::Rows; ++y) {
      const auto item = node.GroundInventory->GetEntity(x, y);
      const auto& control = item ? item->UseMPController : nullptr;
      if (control && control->Enabled == 1 && control->TempDisabled == 0) return item.get();
    }
  }
  return nullptr;
}

// An item on the floor is drawn a few pixels across: the pointer anywhere over the floor of its
// tile counts as over it, unless the pick met something standing on or before the tile there.
bool PointerOnItsTile(const VelmorInventoryEntity& item, const Controller::Result& pick) {
  if (item.Location != VelmorInventoryEntity::LOCATION_GROUNDSLOT) return false;
  const std::shared_ptr<VelmorPathNode> node = item.LocationGroundPathNode.lock();
  const auto& engine = VelmorGame::GraphicsEngine;
  const auto& mouse = VelmorGame::MouseState;
  VelmorPathSystem* paths = PathSystem(item);
  if (!node || !node->GroundInventory || !engine || !mouse || !paths) return false;
  if (ItemAnsweringFor(*node) != &item) return false;
  const float floor = node->Y[0];
  if (pick && pick->IsCollision() == 1 && pick->GetCollisionImpact().y > floor + kFloorThickness)
    return false;
  float x = 0.0f, y = floor, z = 0.0f;
  engine->GetMousePickYPlaneIntersection(mouse->MX, mouse->MY, floor, x, z);
  return paths->FindNode(x, y, z, 0) == node;
}

}  // namespace

int VelmorInventoryEntity::CreateUseMousePickController() {
  if (VelmorGame::MODE_DEV == 1 || !BaseMesh) return 0;
  auto mpc =
      Controller::CreateForMesh(Name + "_USE_MPC", BaseMesh, Controller::TESTTYPE_ACCURATE, -1);
  if (!mpc) return 0;
  mpc->SetCustomObject(
      VelmorPickRef::For(std::static_pointer_cast<VelmorBaseObject>(shared_from_this())));
  mpc->SetOnEnterCallback(&VelmorInventoryEntity::ShowEntityUseInformationCallback);
  mpc->SetOnExitCallback(&VelmorInventoryEntity::HideEntityUseInformationCallback);
  mpc->SetOnClickCallback(&VelmorInventoryEntity::InventoryEntityGetsUsedCallback);
  // Weak: the item owns its control.
  mpc->OverReach = [item = std::weak_ptr<VelmorScriptableObject>(shared_from_this())](
                       const Controller::Result& pick) {
    const auto self = std::dynamic_pointer_cast<VelmorInventoryEntity>(item.lock());
    return self && PointerOnItsTile(*self, pick);
  };
  // The use mode's controls switch it on and off.
  mpc->Disable();
  UseMPController = std::move(mpc);
  return 0;
}

int VelmorInventoryEntity::GetPickupCost() {
  const std::shared_ptr<VelmorPathNode> node = GetUseNode(0);
  return node ? VelmorPathSystem::GetMoveCost(*node) + GetUseCost() : GetUseCost();
}

int VelmorInventoryEntity::ShowPickupInformation(const std::shared_ptr<VelmorActor>& /*actor*/,
                                                 int cost) {
  if (IsUseable() != 1) return 0;
  ShowUseCaption(*this, "Pick Up\n" + std::to_string(cost) + "AP");
  VelmorOrderPreview::DisplayPickupEntityPreview(
      std::static_pointer_cast<VelmorEntity>(shared_from_this()), cost);
  return 0;
}

int VelmorInventoryEntity::ShowUnableToPickupInformationAP(
    const std::shared_ptr<VelmorActor>& /*actor*/) {
  if (IsUseable() == 1) ShowUseCaption(*this, "Insufficient\nAP");
  return 0;
}

int VelmorInventoryEntity::ShowUnableToPickupInformationReach(
    const std::shared_ptr<VelmorActor>& /*actor*/) {
  if (IsUseable() == 1) ShowUseCaption(*this, "Cannot Reach");
  return 0;
}

int VelmorInventoryEntity::ShowEntityUseInformationCallback(int, int, const PickResult&,
                                                            const std::shared_ptr<void>& o) {
  const ItemPtr item = ItemOf(o);
  const ActorPtr actor = BoundActor();
  if (!item || !actor) return 0;
  const std::shared_ptr<VelmorPathNode> node = item->GetUseNode(0);
  const std::shared_ptr<VelmorPath> path = PathTo(*item, node);
  const int cost = path ? item->GetPickupCost() : kUnreachable;
  if (actor->CanAffordActionPoints(cost) != 1) {
    item->ShowUnableToPickupInformationAP(actor);
  } else if (node && node->Actor && node->Actor != actor) {
    item->ShowUnableToPickupInformationReach(actor);
  } else {
    item->ShowPickupInformation(actor, cost);
    if (path && item->Location == LOCATION_GROUNDSLOT) PathSystem(*item)->CreatePathMesh(path);
  }
  return 0;
}

int VelmorInventoryEntity::HideEntityUseInformationCallback(int, int, const PickResult&,
                                                            const std::shared_ptr<void>& o) {
  const ItemPtr item = ItemOf(o);
  if (!item || !BoundActor()) return 0;
  item->HideUseInformation();
  VelmorOrderPreview::HidePreview();
  VelmorPathSystem* paths = PathSystem(*item);
  if (item->Location == LOCATION_GROUNDSLOT && paths && paths->CurrentPathMesh)
    paths->CurrentPathMesh->Disable(0);
  return 0;
}

int VelmorInventoryEntity::InventoryEntityGetsUsedCallback(int, int, const PickResult&,
                                                           const std::shared_ptr<void>& o) {
  const ItemPtr item = ItemOf(o);
  const ActorPtr actor = BoundActor();
  if (!item || !actor) return 0;
  if (actor->CanAffordActionPoints(item->GetPickupCost()) == 1) {
    VelmorGame::CancelActionMode();
    actor->PickUpInventoryEntity(item);
  } else {
    VelmorFadingMessage::Display("Insufficient AP to Use" + item->GetDisplayName());
  }
  return 0;
}
