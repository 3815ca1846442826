#pragma once
// An entity that can be carried. At every moment an item is in exactly one place, named by its
// location code: a cell of a tile's ground inventory, a cell of a soldier's or a container's
// inventory, a soldier's first or second weapon, or the armour he wears. The item keeps that place,
// moves between places, switches its physics body off while it is carried and on when it is back in
// the world, and saves its place by the holder's name so that a level or saved game puts it back.

#include <map>
#include <memory>
#include <string>

#include "game/world/entities/VelmorEntity.h"
#include "gui/system/qnGUISystem.h"

class VelmorActor;
class VelmorPathNode;
class VelmorTexture;

class VelmorInventoryEntity : public VelmorEntity {
 public:
  static constexpr int LOCATION_NONE = 0;
  static constexpr int LOCATION_GROUNDSLOT = 1;
  static constexpr int LOCATION_INVENTORYSLOT = 2;
  static constexpr int LOCATION_WEAPONSLOT = 3;
  static constexpr int LOCATION_ARMORSLOT = 4;
  static constexpr int LOCATION_ENTITYSLOT = 5;
  static constexpr int LOCATION_WEAPONTWOSLOT = 6;
  // What picking an item up costs beyond the walk to it.
  static constexpr int PickupAPCost = 5;

  VelmorInventoryEntity();
  ~VelmorInventoryEntity() override;

  // ---- Fields ----
  std::string Description;
  std::shared_ptr<VelmorTexture> InventoryImage;
  std::string InventoryImageName;
  qnUVSection InventoryImageSection;
  int Location = LOCATION_NONE;
  int LocationXIndex = 0, LocationYIndex = 0;
  // Holders are weak: a tile, soldier or crate holds its items, not the other way round.
  std::weak_ptr<VelmorPathNode> LocationGroundPathNode;
  int LocationGroundPathNodeMapX = 0, LocationGroundPathNodeMapZ = 0;
  std::weak_ptr<VelmorActor> LocationInventoryActor;
  std::string LocationInventoryActorName;
  std::weak_ptr<VelmorEntity> LocationEntityEntity;
  std::string LocationEntityEntityName;
  std::weak_ptr<VelmorActor> LocationWeaponActor;
  std::string LocationWeaponActorName;
  std::weak_ptr<VelmorActor> LocationWeaponTwoActor;
  std::string LocationWeaponTwoActorName;
  std::weak_ptr<VelmorActor> LocationArmorActor;
  std::string LocationArmorActorName;
  int PhysicsEnabled = 0;

  // A coordinate of the icon's section, as the field tables of the item and its kinds reach it.
  template <class Item, float qnUVSection::*Coordinate>
  static float& ImageSection(Item& item) {
    return item.InventoryImageSection.*Coordinate;
  }

  // Live items (constructed, not yet released).
  static int pGetResourceUse();

  // ---- Simple answers ----
  virtual std::string GetInventoryDescription() { return Description; }
  int ForceOcclusionOff();
  // Nothing in the game calls it; it completes the class's operations.
  virtual int PreventActorCollisions() { return 0; }
  virtual int GetUseCost() { return PickupAPCost; }
  int AcceptsOnPickUpScripts() override { return 1; }
  int IsInventoryEntity() override { return 1; }
  int IsUseable() override { return Location == LOCATION_GROUNDSLOT ? 1 : 0; }
  int IsAttackable() override { return 0; }
  int AffectsPaths() override { return 0; }
  virtual int Equip(const std::shared_ptr<VelmorActor>& /*actor*/) { return 0; }
  virtual int Unequip(const std::shared_ptr<VelmorActor>& /*actor*/, int /*flag*/) { return 0; }

  // ---- Location ----
  int SetCurrentLocationGround(const std::shared_ptr<VelmorPathNode>& node, int x, int y);
  int SetCurrentLocationInventory(const std::shared_ptr<VelmorActor>& actor, int x, int y);
  int SetCurrentLocationWeapon(const std::shared_ptr<VelmorActor>& actor);
  int SetCurrentLocationWeaponTwo(const std::shared_ptr<VelmorActor>& actor);
  int SetCurrentLocationArmor(const std::shared_ptr<VelmorActor>& actor);
  int SetCurrentLocationEntity(const std::shared_ptr<VelmorEntity>& entity, int x, int y);
  // Empties the place the item occupies and leaves it nowhere; names and cell are kept.
  int RemoveFromCurrentLocation();
  // The holder's name (or the tile's map column and row) into the fields a save writes.
  int StoreLocationData();
  // After every object of the level exists: the holder by its saved name; an item whose holder
  // is gone dies.
  int RestoreCurrentLocation();

  // ---- Moves ----
  int Pickup(const std::shared_ptr<VelmorActor>& actor, int x, int y);
  int Drop(const std::shared_ptr<VelmorPathNode>& node, const std::shared_ptr<VelmorActor>& actor,
           int x, int y);
  int DropInMidAir(const std::shared_ptr<VelmorActor>& actor);
  int PutInEntity(const std::shared_ptr<VelmorEntity>& entity, int x, int y, int move);
  int PlaceIntoEntity(const std::shared_ptr<VelmorEntity>& entity, int x, int y, int move);
  int TakeFromEntity(const std::shared_ptr<VelmorActor>& actor, int x, int y, int move);
  int PlaceIntoMap() override;
  static int PlaceGroundEntities();
  // Out of its own level, and into the given one (the level of the soldier it is carried by in
  // the next mission); a carried item has no level between the two.
  int DetachFromLevel();
  int AttachToLevel(const std::shared_ptr<VelmorLevel>& level);

  // ---- Physics body ----
  int DisablePhysicsBody();
  int EnablePhysicsBody(int push);
  int PausePhysicsBody();
  // Nothing in the game calls these; they complete the class's operations.
  int UnpausePhysicsBody(int push);
  int Wake() override;

  int MatchObjectToPhysicsBody() override;
  int UpdateEntitySpecifics() override;

  // ---- Pick-up control ----
  // The item's own use control: a click walks the selected soldier to the item and opens his
  // inventory with the item in the ground cells. Made disabled; the use mode switches it on.
  int CreateUseMousePickController() override;
  virtual int ShowPickupInformation(const std::shared_ptr<VelmorActor>& actor, int cost);
  virtual int ShowUnableToPickupInformationAP(const std::shared_ptr<VelmorActor>& actor);
  virtual int ShowUnableToPickupInformationReach(const std::shared_ptr<VelmorActor>& actor);
  // What picking the item up costs the soldier: the walk to its tile and the pick-up itself.
  int GetPickupCost();
  static int ShowEntityUseInformationCallback(int x, int y, const PickResult& r,
                                              const std::shared_ptr<void>& o);
  static int HideEntityUseInformationCallback(int x, int y, const PickResult& r,
                                              const std::shared_ptr<void>& o);
  static int InventoryEntityGetsUsedCallback(int x, int y, const PickResult& r,
                                             const std::shared_ptr<void>& o);

  // ---- Life cycle ----
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  int PostInstantiate(int flag) override;
  int Destroy() override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // ---- File ----
  int SaveEntitySpecificsToNode(xmlNode* node) override;
  int LoadEntitySpecificsFromNode(xmlNode* node) override;
  int CloneEntitySpecifics(VelmorEntity& target) override;

 protected:
  // The item's own meshes on (1) or off (0).
  void ShowMeshes(int show);
  // Moves the item to 1.0 above the ground of the actor's tile with an upright pivot.
  void LiftAboveTileOf(const std::shared_ptr<VelmorActor>& actor);
  void LiftAboveNode(const VelmorPathNode* node);
  // Runs the item's pick-up script event in the level's machine, when it has one.
  void RunPickUpEvent();

 private:
  bool counted_ = false;
};
