// Where an item is, how it moves between places, its physics body while it moves, and its place
// in the entity element.

#include "game/world/items/VelmorInventoryEntity.h"

#include <libxml/tree.h>

#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/ObjectXml.h"

namespace {

// The counter is a function-local static, so it is ready on first use whichever source file
// creates an item first. It is returned by reference because the constructor, the destructor and
// the registered reset all change the same number.
int& LiveItems() {
  static int count = 0;
  return count;
}

velmor::ClassStateReset g_reset("VelmorInventoryEntity", velmor::StateLayer::Game,
                                [] { LiveItems() = 0; });

int IntOf(const xmlNode* node, const char* name) {
  return velmor::world::AttributeReader::Quiet(node).Int(name, 0, false);
}

using Field = velmor::world::Field<VelmorInventoryEntity>;
using Kind = velmor::world::FieldKind;
using I = VelmorInventoryEntity;

// The item's attributes on the entity element, in the order they are written; a clone takes them
// all. Its place is written apart, in the "Location" child, from the live holder.
const Field kItemFields[] = {
    {"Description", &I::Description, Kind::kText},
    {"InventoryImageSectionU1", &I::ImageSection<I, &qnUVSection::U1>, Kind::kFloat},
    {"InventoryImageSectionV1", &I::ImageSection<I, &qnUVSection::V1>, Kind::kFloat},
    {"InventoryImageSectionU2", &I::ImageSection<I, &qnUVSection::U2>, Kind::kFloat},
    {"InventoryImageSectionV2", &I::ImageSection<I, &qnUVSection::V2>, Kind::kFloat},
    {"InventoryImageName", &I::InventoryImageName, Kind::kPath},
};

// Each step from the player to the controller can be missing, and the result is then null. Callers
// hand it to LiftAboveTileOf, which accepts null.
std::shared_ptr<VelmorActor> BoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  return player && player->Controller ? player->Controller->BoundActor : nullptr;
}

// The actor of that name in the level, or null.
std::shared_ptr<VelmorActor> LevelActor(const std::shared_ptr<VelmorLevel>& level,
                                        const std::string& name) {
  return level ? level->GetActor(name) : nullptr;
}

// A holder that has expired gives an empty name. Saving relies on this: an empty name makes it
// fall back on the name read from the file.
std::string NameOf(const std::weak_ptr<VelmorActor>& holder) {
  const auto actor = holder.lock();
  return actor ? actor->getName() : "";
}

}  // namespace

// A derived constructor runs after this one and may replace EntityType, as VelmorArmor does with
// ENTITYTYPE_ARMOR. The item stays in the same count whatever its type.
VelmorInventoryEntity::VelmorInventoryEntity() {
  EntityType = ENTITYTYPE_INVENTORYITEM;
  ++LiveItems();
  counted_ = true;
}

// The flag ties the decrement to the increment made in the constructor, so an object that was not
// counted takes nothing off.
VelmorInventoryEntity::~VelmorInventoryEntity() {
  if (counted_) --LiveItems();
}

// The figure is a number of live items, not an amount of memory.
int VelmorInventoryEntity::pGetResourceUse() {
  return LiveItems();
}

// The item and its meshes carry separate flags, so all are cleared together to agree. Either mesh
// may be absent.
int VelmorInventoryEntity::ForceOcclusionOff() {
  if (BaseMesh) BaseMesh->Occluded = 0;
  if (ShadowMesh) ShadowMesh->Occluded = 0;
  Occluded = 0;
  return 0;
}

// ---- Location setters ----

int VelmorInventoryEntity::SetCurrentLocationGround(const std::shared_ptr<VelmorPathNode>& node,
                                                    int x, int y) {
  // Like the other location setters, this records only the item's side. It does not write the
  // tile's grid or empty the place the item came from; the caller does both. The tile is held
  // weakly, so the item does not keep it alive.
  Location = LOCATION_GROUNDSLOT;
  LocationGroundPathNode = node;
  LocationXIndex = x;
  LocationYIndex = y;
  return 0;
}

// The two indices are shared by the ground, inventory and entity places. An item leaving a grid
// must therefore be removed before a setter runs: if it lies in cell 2,1 and is first recorded at
// 0,0, the removal would look in 0,0 and leave 2,1 filled.
int VelmorInventoryEntity::SetCurrentLocationInventory(const std::shared_ptr<VelmorActor>& actor,
                                                       int x, int y) {
  Location = LOCATION_INVENTORYSLOT;
  LocationInventoryActor = actor;
  LocationXIndex = x;
  LocationYIndex = y;
  return 0;
}

// A weapon slot has no cell, so the indices keep whatever the last grid left in them and mean
// nothing while the item is here.
int VelmorInventoryEntity::SetCurrentLocationWeapon(const std::shared_ptr<VelmorActor>& actor) {
  Location = LOCATION_WEAPONSLOT;
  LocationWeaponActor = actor;
  return 0;
}

// The second slot has a holder reference of its own, and Location decides which of the two counts.
int VelmorInventoryEntity::SetCurrentLocationWeaponTwo(const std::shared_ptr<VelmorActor>& actor) {
  Location = LOCATION_WEAPONTWOSLOT;
  LocationWeaponTwoActor = actor;
  return 0;
}

// Records the wearer only. Filling the actor's Armor pointer and applying the armour are separate
// steps, as RestoreCurrentLocation shows.
int VelmorInventoryEntity::SetCurrentLocationArmor(const std::shared_ptr<VelmorActor>& actor) {
  Location = LOCATION_ARMORSLOT;
  LocationArmorActor = actor;
  return 0;
}

// The entity needs no inventory for this call. A caller that also fills the cell has to see that
// there is one.
int VelmorInventoryEntity::SetCurrentLocationEntity(const std::shared_ptr<VelmorEntity>& entity,
                                                    int x, int y) {
  Location = LOCATION_ENTITYSLOT;
  LocationEntityEntity = entity;
  LocationXIndex = x;
  LocationYIndex = y;
  return 0;
}

// Undoes both sides of the current place: the holder's cell or slot, then the item's reference to
// it. A holder that is already gone is passed over, and a second call does nothing more. The
// caller must hold its own shared pointer to the item, because the holder's pointer is dropped
// here while members are still to be written.
int VelmorInventoryEntity::RemoveFromCurrentLocation() {
  TDebugger::DebugLog("RemoveFromCurrentLocation: " + Name);
  // A cell is emptied only while it still holds this item: a grid written over since must not
  // lose what is there now.
  auto clearCell = [this](const std::shared_ptr<VelmorInventory>& grid) {
    if (grid && grid->GetEntity(LocationXIndex, LocationYIndex).get() == this)
      grid->SetEntity(LocationXIndex, LocationYIndex, nullptr);
  };
  switch (Location) {
    case LOCATION_GROUNDSLOT:
      if (auto node = LocationGroundPathNode.lock()) clearCell(node->GroundInventory);
      LocationGroundPathNode.reset();
      break;
    case LOCATION_INVENTORYSLOT:
      if (auto actor = LocationInventoryActor.lock()) clearCell(actor->Inventory);
      LocationInventoryActor.reset();
      break;
    case LOCATION_ENTITYSLOT:
      if (auto entity = LocationEntityEntity.lock()) clearCell(entity->Inventory);
      LocationEntityEntity.reset();
      break;
    case LOCATION_WEAPONSLOT:
      // The equipment slots are emptied without the identity test that grid cells get, so Location
      // may name such a slot only while the item really occupies it.
      if (auto actor = LocationWeaponActor.lock()) actor->Weapon.reset();
      LocationWeaponActor.reset();
      break;
    case LOCATION_WEAPONTWOSLOT:
      if (auto actor = LocationWeaponTwoActor.lock()) actor->WeaponTwo.reset();
      LocationWeaponTwoActor.reset();
      break;
    case LOCATION_ARMORSLOT:
      if (auto actor = LocationArmorActor.lock()) actor->Armor.reset();
      LocationArmorActor.reset();
      break;
    default:
      break;
  }
  // This marks the item as loose, the state in which PlaceGroundEntities and UpdateEntitySpecifics
  // look for a tile for it. The cell indices keep their old values.
  Location = LOCATION_NONE;
  return 0;
}

// Turns the live reference into plain data, a name or tile coordinates, from which
// RestoreCurrentLocation can find the holder again. Only the data for the current kind of place is
// refreshed; the cell indices are plain numbers already.
int VelmorInventoryEntity::StoreLocationData() {
  switch (Location) {
    case LOCATION_GROUNDSLOT:
      // If the tile is gone, the coordinates stored earlier stay as they are.
      if (auto node = LocationGroundPathNode.lock()) {
        LocationGroundPathNodeMapX = node->MapX;
        LocationGroundPathNodeMapZ = node->MapZ;
      }
      break;
    case LOCATION_INVENTORYSLOT:
      LocationInventoryActorName = NameOf(LocationInventoryActor);
      break;
    case LOCATION_WEAPONSLOT:
      LocationWeaponActorName = NameOf(LocationWeaponActor);
      break;
    case LOCATION_WEAPONTWOSLOT:
      LocationWeaponTwoActorName = NameOf(LocationWeaponTwoActor);
      break;
    case LOCATION_ARMORSLOT:
      LocationArmorActorName = NameOf(LocationArmorActor);
      break;
    case LOCATION_ENTITYSLOT:
      if (auto entity = LocationEntityEntity.lock()) LocationEntityEntityName = entity->getName();
      break;
    default:
      break;
  }
  return 0;
}

// The counterpart of StoreLocationData: finds the holder by its saved name or coordinates and sets
// up both sides again. A missing tile leaves the item loose, while a missing actor or entity, or
// an item of the wrong class for its slot, ends it. The result is 0 in each case, so the outcome
// shows only in the item's state. The item must already be owned by a shared pointer.
int VelmorInventoryEntity::RestoreCurrentLocation() {
  TDebugger::DebugLog("RestoreCurrentLocation: " + Name);
  const std::string cell = std::to_string(LocationXIndex) + "," + std::to_string(LocationYIndex);
  const auto self = std::static_pointer_cast<VelmorInventoryEntity>(shared_from_this());
  // The level the item was placed in: while a level is being instantiated the game's current
  // level may still be another one, whose tiles and soldiers are not this level's.
  const std::shared_ptr<VelmorLevel> level = LevelOrCurrent();
  // Location is cleared before Die, so a later RemoveFromCurrentLocation finds no cell or slot to
  // empty.
  auto gone = [this] {
    Location = LOCATION_NONE;
    Die();
    return 0;
  };
  // A saved cell outside the grid cannot be filled: the item is set loose instead of lost, and
  // finds a tile of its own.
  const bool gridded = Location == LOCATION_INVENTORYSLOT || Location == LOCATION_ENTITYSLOT;
  // Ground cells are left out here because their case checks the cell together with the tile.
  if (gridded && !VelmorInventory::InGrid(LocationXIndex, LocationYIndex)) {
    TDebugger::DebugLog("**Warning** - " + Name + ": saved in the cell " + cell +
                        ", which no inventory has; set loose");
    Location = LOCATION_NONE;
    return 0;
  }
  switch (Location) {
    case LOCATION_GROUNDSLOT: {
      auto node =
          level && level->PathSystem
              ? level->PathSystem->GetNode(LocationGroundPathNodeMapX, LocationGroundPathNodeMapZ)
              : nullptr;
      TDebugger::DebugLog("Ground:" + std::to_string(LocationGroundPathNodeMapX) + "," +
                          std::to_string(LocationGroundPathNodeMapZ));
      TDebugger::DebugLog("Inventory Slot:" + cell);
      // The tile is tested before its grid is touched, and a cell outside the grid is treated just
      // like a missing tile.
      if (!node || !node->GroundInventory ||
          !VelmorInventory::InGrid(LocationXIndex, LocationYIndex)) {
        // A tile the grid does not have: the item is loose again and finds a tile of its own.
        TDebugger::DebugLog("**Warning** - " + Name +
                            ": saved on a tile the level does not have (" +
                            std::to_string(LocationGroundPathNodeMapX) + "," +
                            std::to_string(LocationGroundPathNodeMapZ) + "); placed anew");
        Location = LOCATION_NONE;
        return 0;
      }
      // Both sides are written: the item remembers the tile and cell, and the grid holds the item.
      // RemoveFromCurrentLocation needs the two to match.
      SetCurrentLocationGround(node, LocationXIndex, LocationYIndex);
      node->GroundInventory->SetEntity(LocationXIndex, LocationYIndex, self);
      // It lies at rest where the level put it: its body, made away from it, is brought to it and
      // held there, as a fallen item's is once it has settled.
      PausePhysicsBody();
      return 0;
    }
    case LOCATION_INVENTORYSLOT: {
      auto actor = LevelActor(level, LocationInventoryActorName);
      if (!actor || !actor->Inventory) return gone();
      TDebugger::DebugLog("Actor Inventory:" + actor->getName());
      TDebugger::DebugLog("Inventory Slot:" + cell);
      SetCurrentLocationInventory(actor, LocationXIndex, LocationYIndex);
      DisablePhysicsBody();
      // A carried item stays in the level's object list but is not drawn.
      ShowMeshes(0);
      actor->Inventory->SetEntity(LocationXIndex, LocationYIndex, self);
      return 0;
    }
    case LOCATION_WEAPONSLOT: {
      auto actor = LevelActor(level, LocationWeaponActorName);
      // The slot comes from the saved data and need not fit the item's class. An item that is no
      // weapon gives null here and ends like one whose actor is missing.
      auto weapon = std::dynamic_pointer_cast<VelmorWeapon>(self);
      if (!actor || !weapon) return gone();
      TDebugger::DebugLog("Actor Weapon:" + actor->getName());
      // The meshes are not hidden for either weapon slot, unlike the inventory, armour and entity
      // cases, so a held weapon keeps the visibility it had.
      actor->EquipWeapon(weapon, 0);
      SetCurrentLocationWeapon(actor);
      DisablePhysicsBody();
      actor->Weapon = weapon;
      return 0;
    }
    case LOCATION_ARMORSLOT: {
      auto actor = LevelActor(level, LocationArmorActorName);
      auto armor = std::dynamic_pointer_cast<VelmorArmor>(self);
      if (!actor || !armor) return gone();
      TDebugger::DebugLog("Actor Armor:" + actor->getName());
      // The slot is filled before EquipArmor is called; in the weapon cases the pointer is set
      // after the equip call.
      actor->Armor = armor;
      actor->EquipArmor(armor);
      SetCurrentLocationArmor(actor);
      ShowMeshes(0);
      DisablePhysicsBody();
      return 0;
    }
    case LOCATION_ENTITYSLOT: {
      auto entity = level ? level->GetEntity(LocationEntityEntityName) : nullptr;
      if (!entity) return gone();
      TDebugger::DebugLog("Entity Inventory:" + entity->getName());
      TDebugger::DebugLog("Inventory Slot:" + cell);
      SetCurrentLocationEntity(entity, LocationXIndex, LocationYIndex);
      DisablePhysicsBody();
      ShowMeshes(0);
      // An entity may come without an inventory, so one is added on demand. The second test covers
      // the case where there is still none.
      if (!entity->Inventory) entity->AddInventory();
      if (entity->Inventory) entity->Inventory->SetEntity(LocationXIndex, LocationYIndex, self);
      return 0;
    }
    case LOCATION_WEAPONTWOSLOT: {
      auto actor = LevelActor(level, LocationWeaponTwoActorName);
      auto weapon = std::dynamic_pointer_cast<VelmorWeapon>(self);
      if (!actor || !weapon) return gone();
      TDebugger::DebugLog("Actor WeaponTwo:" + actor->getName());
      actor->EquipWeaponTwo(weapon);
      SetCurrentLocationWeaponTwo(actor);
      DisablePhysicsBody();
      actor->WeaponTwo = weapon;
      return 0;
    }
    // A loose item has nothing to restore. It gets a tile later, from PlaceGroundEntities or once
    // its body has settled.
    default:
      return 0;
  }
}

// ---- Moves ----

void VelmorInventoryEntity::ShowMeshes(int show) {
  for (const auto& mesh : {BaseMesh, ShadowMesh}) {
    if (!mesh) continue;
    if (show != 0) {
      mesh->Enable();
    } else {
      mesh->Disable(1);
    }
  }
}

// The item is turned upright even when there is no tile; only the move is left out then.
void VelmorInventoryEntity::LiftAboveNode(const VelmorPathNode* node) {
  SetQuaternion(cTV_3DQUATERNION{0.0f, 0.0f, 0.0f, 1.0f});
  // The item is set one unit over the tile's first height, which leaves it room to fall: with Y[0]
  // at 2.5 it starts at 3.5.
  if (node) SetPosition(node->X, node->Y[0] + 1.0f, node->Z);
}

void VelmorInventoryEntity::LiftAboveTileOf(const std::shared_ptr<VelmorActor>& actor) {
  LiftAboveNode(actor ? actor->PathNode.get() : nullptr);
}

// Callers run this last, so the script function finds the item already recorded at its new place.
// Without a name, a level or a script machine nothing happens.
void VelmorInventoryEntity::RunPickUpEvent() {
  if (OnPickUpEventName.empty()) return;
  const auto level = LevelOrCurrent();
  if (level && level->VM) level->VM->RunLuaFunction(OnPickUpEventName, 0, 0);
}

// Neither the old place is emptied nor the new cell filled here; both are the caller's part. The
// item is moved to the tile of the player's bound actor, which need not be the actor who receives
// it. The move comes before DisablePhysicsBody because that call brings the body to wherever the
// item is.
int VelmorInventoryEntity::Pickup(const std::shared_ptr<VelmorActor>& actor, int x, int y) {
  LiftAboveTileOf(BoundActor());
  SetCurrentLocationInventory(actor, x, y);
  DisablePhysicsBody();
  ShowMeshes(0);
  // A carried item must not go on claiming the tile it was picked up from.
  UseNode.reset();
  RunPickUpEvent();
  return 0;
}

// Passing -1 for both x and y asks for a free cell on the tile. The chosen cell can be read
// afterwards from LocationXIndex and LocationYIndex.
int VelmorInventoryEntity::Drop(const std::shared_ptr<VelmorPathNode>& node,
                                const std::shared_ptr<VelmorActor>& actor, int x, int y) {
  LiftAboveTileOf(actor);
  TDebugger::DebugLog("Drop - Actor:" + (actor ? actor->getName() : std::string()) +
                      " Location:" + velmor::FormatFloat(XPos) + "," + velmor::FormatFloat(YPos) +
                      "," + velmor::FormatFloat(ZPos));
  // FindEmptySlot writes its find into x and y: if the first free cell is 3,0, they change from
  // -1,-1 to 3,0 and are recorded below. With no tile, no grid or no free cell, the item is
  // destroyed rather than left without a place.
  if (x == -1 && y == -1) {
    if (!node || !node->GroundInventory || node->GroundInventory->FindEmptySlot(x, y) == 0) {
      Destroy();
      return 0;
    }
  }
  SetCurrentLocationGround(node, x, y);
  // The body starts with no speed and falls by itself; DropInMidAir gives it a push instead.
  EnablePhysicsBody(0);
  ShowMeshes(1);
  UseNode = node;
  return 0;
}

// Leaves the item with no place on purpose. It falls, and when its body comes to rest
// UpdateEntitySpecifics finds it loose and calls PlaceIntoMap. Unlike Drop, this also takes the
// item out of its old holder.
int VelmorInventoryEntity::DropInMidAir(const std::shared_ptr<VelmorActor>& actor) {
  LiftAboveTileOf(actor);
  RemoveFromCurrentLocation();
  EnablePhysicsBody(1);
  ShowMeshes(1);
  UseNode.reset();
  return 0;
}

// With move at 1 the whole transfer is done here, out of the old place and into the entity's cell.
// With another value only the item's own record, body and meshes change, and the grids are left to
// the caller.
int VelmorInventoryEntity::PutInEntity(const std::shared_ptr<VelmorEntity>& entity, int x, int y,
                                       int move) {
  // The removal must come before the new place is recorded, as it needs the old Location and
  // indices to find the cell to empty.
  if (move == 1) RemoveFromCurrentLocation();
  LiftAboveTileOf(BoundActor());
  SetCurrentLocationEntity(entity, x, y);
  DisablePhysicsBody();
  ShowMeshes(0);
  if (move == 1 && entity && entity->Inventory) {
    entity->Inventory->SetEntity(
        x, y, std::static_pointer_cast<VelmorInventoryEntity>(shared_from_this()));
  }
  return 0;
}

// Does the same bookkeeping as PutInEntity but leaves position, body and meshes alone, which suits
// an item that is already hidden with its body switched off.
int VelmorInventoryEntity::PlaceIntoEntity(const std::shared_ptr<VelmorEntity>& entity, int x,
                                           int y, int move) {
  if (move == 1) RemoveFromCurrentLocation();
  SetCurrentLocationEntity(entity, x, y);
  if (move == 1 && entity && entity->Inventory) {
    entity->Inventory->SetEntity(
        x, y, std::static_pointer_cast<VelmorInventoryEntity>(shared_from_this()));
  }
  return 0;
}

// The way back from PlaceIntoEntity, again without touching body or meshes. The pick-up event runs
// whatever move is, so a caller that handles the grids itself must not run it again.
int VelmorInventoryEntity::TakeFromEntity(const std::shared_ptr<VelmorActor>& actor, int x, int y,
                                          int move) {
  if (move == 1) RemoveFromCurrentLocation();
  SetCurrentLocationInventory(actor, x, y);
  if (move == 1 && actor && actor->Inventory) {
    actor->Inventory->SetEntity(
        x, y, std::static_pointer_cast<VelmorInventoryEntity>(shared_from_this()));
  }
  RunPickUpEvent();
  return 0;
}

// Puts the item into the first free cell of its use tile. If the tile has no grid or each cell is
// taken by another item, nothing changes and the item keeps its present Location.
int VelmorInventoryEntity::PlaceIntoMap() {
  TDebugger::DebugLog("PlaceIntoMap: " + Name);
  auto node = GetUseNode(1);
  if (!node) {
    TDebugger::DebugLog(
        "No Valid Node Found (InventoryEntity->PlaceIntoMap) - This should never happen!", 1);
    return 0;
  }
  if (!node->GroundInventory) return 0;
  const auto self = std::static_pointer_cast<VelmorInventoryEntity>(shared_from_this());
  // Cells are tried column by column: 0,0, then 0,1 and on to the last row, then 1,0.
  for (int x = 0; x < VelmorInventory::Columns; ++x) {
    for (int y = 0; y < VelmorInventory::Rows; ++y) {
      const auto held = node->GroundInventory->GetEntity(x, y);
      // A cell that already holds this very item counts as free, so placing it again on the same
      // tile does not fail.
      if (held && held != self) continue;
      // The removal has to precede SetEntity. If the item already lies in this cell, removing it
      // afterwards would empty the cell just filled.
      RemoveFromCurrentLocation();
      node->GroundInventory->SetEntity(x, y, self);
      SetCurrentLocationGround(node, x, y);
      return 0;
    }
  }
  return 0;
}

int VelmorInventoryEntity::PlaceGroundEntities() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return 0;
  // The loose items are gathered first, so that none is placed while the object list is being
  // walked. The shared pointers keep them alive until their turn.
  std::vector<std::shared_ptr<VelmorInventoryEntity>> loose;
  for (const auto& [name, object] : level->ObjectList) {
    auto item = std::dynamic_pointer_cast<VelmorInventoryEntity>(object);
    if (item && item->Location == LOCATION_NONE) loose.push_back(item);
  }
  for (const auto& item : loose) item->PlaceIntoMap();
  return 0;
}

// The list entry is erased only if it is this item, since another object may now be listed under
// the same name. The caller must hold its own shared pointer, because the erased one may be the
// last and Level is reset afterwards. The item's Location does not change.
int VelmorInventoryEntity::DetachFromLevel() {
  if (const std::shared_ptr<VelmorLevel> level = Level.lock()) {
    const auto found = level->ObjectList.find(Name);
    if (found != level->ObjectList.end() && found->second.get() == this)
      level->ObjectList.erase(found);
  }
  Level.reset();
  return 0;
}

// The item must already be owned by a shared pointer. With a null level nothing happens.
int VelmorInventoryEntity::AttachToLevel(const std::shared_ptr<VelmorLevel>& level) {
  if (level) level->AddObject(std::static_pointer_cast<VelmorBaseObject>(shared_from_this()));
  return 0;
}

// ---- Physics body ----

int VelmorInventoryEntity::DisablePhysicsBody() {
  // The flag is set before the body is looked up, so it records the wish even for an item that has
  // no body.
  PhysicsEnabled = 0;
  auto* body = PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
  if (!body) return 0;
  MatchPhysicsBodyToObject();
  body->Disable();
  return 0;
}

// The body is brought to the item before it is switched on, so that it starts from where the item
// was put and not from where it last lay.
int VelmorInventoryEntity::EnablePhysicsBody(int push) {
  PhysicsEnabled = 1;
  auto* body = PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
  if (!body) return 0;
  MatchPhysicsBodyToObject();
  body->Enable();
  // Both speeds are set outright, so no movement from an earlier fall carries over. A push gives a
  // downward speed of 1, no push gives 0.
  body->SetLinearVelocity(cTV_3DVECTOR{0.0f, push != 0 ? -1.0f : 0.0f, 0.0f}, 1);
  body->SetAngularVelocity(cTV_3DVECTOR{0.0f, 0.0f, 0.0f}, 1);
  return 0;
}

// Pausing is tracked apart from enabling: the body is frozen in place, not switched off, and
// PhysicsEnabled keeps its value. The item's position wins over the body's here.
int VelmorInventoryEntity::PausePhysicsBody() {
  PhysicsPaused = 1;
  auto* body = PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
  if (!body) return 0;
  MatchPhysicsBodyToObject();
  body->Freeze();
  return 0;
}

// The counterpart of PausePhysicsBody, with the same push rule as EnablePhysicsBody. The body
// takes the item's position as the last step.
int VelmorInventoryEntity::UnpausePhysicsBody(int push) {
  PhysicsPaused = 0;
  auto* body = PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
  if (!body) return 0;
  body->Unfreeze();
  body->SetLinearVelocity(cTV_3DVECTOR{0.0f, push != 0 ? -1.0f : 0.0f, 0.0f}, 1);
  body->SetAngularVelocity(cTV_3DVECTOR{0.0f, 0.0f, 0.0f}, 1);
  MatchPhysicsBodyToObject();
  return 0;
}

// Only an item on the ground is woken; the body of a carried or loose one is left alone.
// PhysicsPaused does not change, so an item paused before still counts as paused in
// UpdateEntitySpecifics.
int VelmorInventoryEntity::Wake() {
  auto* body = PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
  if (body && Location == LOCATION_GROUNDSLOT) body->Unfreeze();
  return 0;
}

// Works the opposite way from MatchPhysicsBodyToObject: here the item follows its body. This holds
// only for loose items and those on the ground.
int VelmorInventoryEntity::MatchObjectToPhysicsBody() {
  // A carried item goes where its holder takes it, whatever its body does.
  if (Location != LOCATION_NONE && Location != LOCATION_GROUNDSLOT) return 0;
  return VelmorEntity::MatchObjectToPhysicsBody();
}

// Watches for the moment a falling item comes to rest, which shows as its body being frozen. The
// item is then held there and, if loose, given a tile. In development mode this is left out.
int VelmorInventoryEntity::UpdateEntitySpecifics() {
  if (VelmorGame::MODE_DEV != 0) return 0;
  auto* body = PhysicsControlMechanism ? PhysicsControlMechanism->RigidBody.get() : nullptr;
  // PausePhysicsBody sets PhysicsPaused to 1, so the steps below run once for each settling and
  // not again until the item is unpaused.
  if (!body || body->IsBodyFrozen() == 0 || PhysicsPaused == 1) return 0;
  PausePhysicsBody();
  // An item let go through Drop already has its ground cell; one dropped in mid-air does not.
  if (Location == LOCATION_NONE) PlaceIntoMap();
  return 0;
}

// ---- Life cycle ----

namespace {

// The item's picture on the inventory screen; a file that is not there is reported (once for
// each item record and file), as the screen would only show an empty slot.
std::shared_ptr<VelmorTexture> LoadInventoryImage(const VelmorInventoryEntity& item) {
  if (VelmorGraphicsEngine::GetFileType(item.InventoryImageName) != 1) {
    const std::string& category = item.CatalogueCategory;
    // Keeps the separator from being doubled in the message: "Vests\" and "Vests" with the item
    // "Light" both give "Vests\Light". The test for an empty category must come first, because
    // back() may not be called on an empty string.
    const bool ended = !category.empty() && (category.back() == '\\' || category.back() == '/');
    velmor::xml::WarnOnce("**Warning** - item " + category + (ended ? "" : "\\") +
                          item.CatalogueName + " \"" + item.Name +
                          "\": attribute InventoryImageName names a picture that is not there (" +
                          item.InventoryImageName + "); the inventory shows none");
  }
  // The engine pointer is used without a test, so callers check it first. The path serves as both
  // arguments.
  return VelmorGame::GraphicsEngine->LoadTexture(item.InventoryImageName, item.InventoryImageName);
}

}  // namespace

// The picture is loaded either here or in Instantiate, whichever comes first; the flags keep it
// from being loaded twice.
int VelmorInventoryEntity::PreloadResources(int flag) {
  if (Preloaded == 1 || Instantiated == 1) return 0;
  VelmorEntity::PreloadResources(flag);
  if (VelmorGame::GraphicsEngine && !InventoryImageName.empty())
    InventoryImage = LoadInventoryImage(*this);
  return 0;
}

// The flags are read before the base class takes over, while they still tell whether a preload has
// been done.
int VelmorInventoryEntity::Instantiate(int flag) {
  if (Preloaded == 0 && Instantiated == 0 && VelmorGame::GraphicsEngine &&
      !InventoryImageName.empty()) {
    InventoryImage = LoadInventoryImage(*this);
  }
  return VelmorEntity::Instantiate(flag);
}

// The place is restored in this later step and not in Instantiate, because the holder is looked up
// in the level by name and has to be there by then.
int VelmorInventoryEntity::PostInstantiate(int /*flag*/) {
  return RestoreCurrentLocation();
}

// The holder may own the last pointer to the item, so the caller must keep one of its own until
// this returns.
int VelmorInventoryEntity::Destroy() {
  VelmorEntity::Destroy();
  RemoveFromCurrentLocation();
  if (InventoryImage) InventoryImage->Destroy(1, 0);
  InventoryImage.reset();
  // RemoveFromCurrentLocation drops only the reference for the current kind of place. The others
  // may still be set, for instance when an item was recorded in a weapon slot without first being
  // removed from an inventory, so all are cleared here.
  LocationGroundPathNode.reset();
  LocationInventoryActor.reset();
  LocationEntityEntity.reset();
  LocationWeaponActor.reset();
  LocationWeaponTwoActor.reset();
  LocationArmorActor.reset();
  return 0;
}

// The map is keyed by path, so a picture shared by several items is listed once.
int VelmorInventoryEntity::ExportResourceList(std::map<std::string, std::string>& resources) {
  VelmorEntity::ExportResourceList(resources);
  if (!InventoryImageName.empty()) resources[InventoryImageName] = InventoryImageName;
  return 0;
}

// ---- File ----

int VelmorInventoryEntity::SaveEntitySpecificsToNode(xmlNode* node) {
  using velmor::world::SetAttribute;
  velmor::world::SaveFields(node, *this, kItemFields);
  xmlNode* location =
      xmlNewChild(node, nullptr, reinterpret_cast<const xmlChar*>("Location"), nullptr);
  // The kind of place is written as its number, so renumbering the LOCATION_ constants would
  // change the meaning of existing files. The indices are written for each kind, even those
  // without cells.
  SetAttribute(location, "Location", std::to_string(Location));
  SetAttribute(location, "LocationXIndex", std::to_string(LocationXIndex));
  SetAttribute(location, "LocationYIndex", std::to_string(LocationYIndex));
  switch (Location) {
    case LOCATION_GROUNDSLOT: {
      // The live tile when there is one; else what was read, so that an item whose tile is not
      // yet resolved is written back where it was.
      const auto node = LocationGroundPathNode.lock();
      // Inside this case node is the tile and hides the XML element of the same name; the
      // attributes go to location.
      const int mapX = node ? node->MapX : LocationGroundPathNodeMapX;
      const int mapZ = node ? node->MapZ : LocationGroundPathNodeMapZ;
      SetAttribute(location, "LocationGroundPathNodeMapX", std::to_string(mapX));
      SetAttribute(location, "LocationGroundPathNodeMapZ", std::to_string(mapZ));
      break;
    }
    case LOCATION_INVENTORYSLOT: {
      // The live name comes first. An item that was loaded but not yet restored has no live
      // holder, so the name read from the file is written back.
      const std::string name = NameOf(LocationInventoryActor);
      SetAttribute(location, "LocationInventoryActorName",
                   name.empty() ? LocationInventoryActorName : name);
      break;
    }
    case LOCATION_WEAPONSLOT: {
      const std::string name = NameOf(LocationWeaponActor);
      SetAttribute(location, "LocationWeaponActorName",
                   name.empty() ? LocationWeaponActorName : name);
      break;
    }
    case LOCATION_ARMORSLOT: {
      const std::string name = NameOf(LocationArmorActor);
      SetAttribute(location, "LocationArmorActorName",
                   name.empty() ? LocationArmorActorName : name);
      break;
    }
    case LOCATION_ENTITYSLOT: {
      // Follows the same rule as the actor cases: the stored name is used when the entity is not
      // there.
      const auto entity = LocationEntityEntity.lock();
      SetAttribute(location, "LocationEntityEntityName",
                   entity ? entity->getName() : LocationEntityEntityName);
      break;
    }
    case LOCATION_WEAPONTWOSLOT: {
      const std::string name = NameOf(LocationWeaponTwoActor);
      SetAttribute(location, "LocationWeaponTwoActorName",
                   name.empty() ? LocationWeaponTwoActorName : name);
      break;
    }
    default:
      break;
  }
  return 0;
}

// Only names and numbers are read here; no holder is looked up until RestoreCurrentLocation.
// Without a "Location" child the place stays as it was, and with several the last one decides the
// kind and the cell.
int VelmorInventoryEntity::LoadEntitySpecificsFromNode(xmlNode* node) {
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(node), *this, kItemFields);
  for (xmlNode* child : velmor::xml::ChildElements(node, "Location")) {
    Location = IntOf(child, "Location");
    LocationXIndex = IntOf(child, "LocationXIndex");
    LocationYIndex = IntOf(child, "LocationYIndex");
    switch (Location) {
      case LOCATION_GROUNDSLOT:
        LocationGroundPathNodeMapX = IntOf(child, "LocationGroundPathNodeMapX");
        LocationGroundPathNodeMapZ = IntOf(child, "LocationGroundPathNodeMapZ");
        break;
      case LOCATION_INVENTORYSLOT:
        LocationInventoryActorName = velmor::xml::Attribute(child, "LocationInventoryActorName");
        break;
      case LOCATION_WEAPONSLOT:
        LocationWeaponActorName = velmor::xml::Attribute(child, "LocationWeaponActorName");
        break;
      case LOCATION_ARMORSLOT:
        LocationArmorActorName = velmor::xml::Attribute(child, "LocationArmorActorName");
        break;
      case LOCATION_ENTITYSLOT:
        LocationEntityEntityName = velmor::xml::Attribute(child, "LocationEntityEntityName");
        break;
      case LOCATION_WEAPONTWOSLOT:
        LocationWeaponTwoActorName = velmor::xml::Attribute(child, "LocationWeaponTwoActorName");
        break;
      default:
        break;
    }
  }
  return 0;
}

// The place is not copied, as two items cannot share one cell or slot; the clone has to be placed
// by itself. A target that is not an item is left unchanged, and the result is 0 all the same.
int VelmorInventoryEntity::CloneEntitySpecifics(VelmorEntity& target) {
  auto* item = dynamic_cast<VelmorInventoryEntity*>(&target);
  if (item) velmor::world::CopyFields(*this, *item, kItemFields, velmor::world::kCloneCopy);
  return 0;
}
