#include "game/interface/inventory/VelmorGUIInventoryItem.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/VelmorArmor.h"
#include "game/world/VelmorEntity.h"
#include "game/world/VelmorWeapon.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "gui/VelmorGUIHotspot.h"
#include "gui/VelmorGUIScripts.h"
#include "gui/VelmorGUIToolTip.h"
#include "gui/VelmorInterface.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/qnGUISystem.h"

namespace {

using Entity = std::shared_ptr<VelmorInventoryEntity>;
using ActorPtr = std::shared_ptr<VelmorActor>;
using Slot = VelmorGUIInventorySlot;

constexpr const char* kRed = "Textures/Essential/Red.png";
constexpr const char* kWhite = "Textures/Essential/White.png";
constexpr const char* kInvisible = "Textures/Essential/Invisible.png";

std::shared_ptr<qnUVSection> WholeSection() {
  return std::make_shared<qnUVSection>(qnUVSection{0, 0, 1.0f, 1.0f, 0, 0});
}

// The soldier the current player's controller is bound to.
ActorPtr BoundActor() {
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller) return nullptr;
  return player->Controller->BoundActor;
}

// The side of the inventory theme a slot belongs to: its actor, container or tile. None for a
// set other than 1 or 2 or without a theme.
ActorPtr ThemeActor(int set) {
  const auto theme = VelmorInventoryManager::GetTheme();
  if (!theme) return nullptr;
  return set == 1 ? theme->Actor1 : set == 2 ? theme->Actor2 : nullptr;
}
std::shared_ptr<VelmorEntity> ThemeEntity(int set) {
  const auto theme = VelmorInventoryManager::GetTheme();
  if (!theme) return nullptr;
  return set == 1 ? theme->Entity1 : set == 2 ? theme->Entity2 : nullptr;
}
std::shared_ptr<VelmorPathNode> ThemeNode(int set) {
  const auto theme = VelmorInventoryManager::GetTheme();
  if (!theme) return nullptr;
  return set == 1 ? theme->PathNode1 : set == 2 ? theme->PathNode2 : nullptr;
}

// An item picked up from the ground or out of a container: the tutorial hears of it.
void Notify() {
  VelmorTutorialSystem::ItemPickedUp();
}

// The moves an entity can make, each skipped when the entity or the place it goes to is missing.
struct Mover {
  ActorPtr bound;
  std::shared_ptr<VelmorPathNode> ground;

  static void Cell(const Entity& e, const Slot& slot) {
    if (!e) return;
    e->LocationXIndex = slot.XIndex;
    e->LocationYIndex = slot.YIndex;
  }
  void Drop(const Entity& e, const std::shared_ptr<VelmorPathNode>& node, const Slot& slot) const {
    if (e && node) e->Drop(node, bound, slot.XIndex, slot.YIndex);
  }
  static void Pickup(const Entity& e, const ActorPtr& actor, const Slot& slot) {
    if (!e || !actor) return;
    Notify();
    e->Pickup(actor, slot.XIndex, slot.YIndex);
  }
  void Unequip(const Entity& e) const {
    if (e) e->Unequip(bound, 0);
  }
  static void Equip(const Entity& e, const ActorPtr& actor) {
    if (e && actor) e->Equip(actor);
  }
  static void Carry(const Entity& e, const ActorPtr& actor, const Slot& slot) {
    if (e && actor) e->SetCurrentLocationInventory(actor, slot.XIndex, slot.YIndex);
  }
  static void PlaceInto(const Entity& e, const std::shared_ptr<VelmorEntity>& box,
                        const Slot& slot) {
    if (e && box) e->PlaceIntoEntity(box, slot.XIndex, slot.YIndex, 0);
  }
  static void PutIn(const Entity& e, const std::shared_ptr<VelmorEntity>& box, const Slot& slot) {
    if (e && box) e->PutInEntity(box, slot.XIndex, slot.YIndex, 0);
  }
  static void TakeFrom(const Entity& e, const ActorPtr& actor, const Slot& slot) {
    if (!e || !actor) return;
    Notify();
    e->TakeFromEntity(actor, slot.XIndex, slot.YIndex, 0);
  }
};

// The entities follow their icons: d left slot `from` for `to`, t the other way round.
void MoveEntities(const Entity& d, const Slot& from, const Entity& t, const Slot& to) {
  Mover m{BoundActor(), nullptr};
  if (m.bound) m.ground = m.bound->PathNode;
  const ActorPtr& a = m.bound;
  const int sd = from.SlotType, st = to.SlotType;
  const bool sdGear = sd == Slot::SLOTTYPE_WEAPON || sd == Slot::SLOTTYPE_ARMOR;
  const bool stGear = st == Slot::SLOTTYPE_WEAPON || st == Slot::SLOTTYPE_ARMOR;
  if (sd == st && !sdGear) {
    // Within one grid only the cells change.
    Mover::Cell(d, to);
    Mover::Cell(t, from);
  } else if (sdGear && stGear) {
    if (sd == st) return;
    m.Unequip(d);
    Mover::Equip(d, a);
    m.Unequip(t);
    Mover::Equip(t, a);
  } else if (sd == Slot::SLOTTYPE_PLAYER) {
    if (st == Slot::SLOTTYPE_GROUND) {
      m.Drop(d, m.ground, to);
      Mover::Pickup(t, a, from);
    } else if (stGear) {
      m.Unequip(t);
      Mover::Carry(t, a, from);
      Mover::Equip(d, a);
    } else if (st == Slot::SLOTTYPE_ENTITY) {
      Mover::PlaceInto(d, ThemeEntity(to.Set), to);
      Mover::TakeFrom(t, ThemeActor(from.Set), from);
    }
  } else if (sd == Slot::SLOTTYPE_GROUND) {
    if (st == Slot::SLOTTYPE_PLAYER) {
      Mover::Pickup(d, a, to);
      m.Drop(t, m.ground, from);
    } else if (stGear) {
      m.Unequip(t);
      m.Drop(t, m.ground, from);
      Mover::Pickup(d, a, to);
      Mover::Equip(d, a);
    } else if (st == Slot::SLOTTYPE_ENTITY) {
      Mover::PutIn(d, ThemeEntity(to.Set), to);
      m.Drop(t, ThemeNode(from.Set), from);
    }
  } else if (sdGear) {
    if (st == Slot::SLOTTYPE_PLAYER) {
      m.Unequip(d);
      Mover::Carry(d, a, to);
      Mover::Equip(t, a);
    } else if (st == Slot::SLOTTYPE_GROUND) {
      m.Unequip(d);
      m.Drop(d, m.ground, to);
      Mover::Pickup(t, a, from);
      Mover::Equip(t, a);
    } else if (st == Slot::SLOTTYPE_ENTITY) {
      // Weapons go back to the soldier on the slot's side, armour to the first side's soldier.
      const ActorPtr taker = sd == Slot::SLOTTYPE_WEAPON ? ThemeActor(from.Set) : ThemeActor(1);
      if (sd == Slot::SLOTTYPE_WEAPON && !taker) return;
      m.Unequip(d);
      Mover::PlaceInto(d, ThemeEntity(to.Set), to);
      Mover::TakeFrom(t, taker, from);
      Mover::Equip(t, taker);
    }
  } else if (sd == Slot::SLOTTYPE_ENTITY) {
    if (st == Slot::SLOTTYPE_PLAYER) {
      Mover::TakeFrom(d, ThemeActor(to.Set), to);
      Mover::PlaceInto(t, ThemeEntity(from.Set), from);
    } else if (st == Slot::SLOTTYPE_GROUND) {
      m.Drop(d, ThemeNode(to.Set), to);
      Mover::PutIn(t, ThemeEntity(from.Set), from);
    } else if (stGear) {
      m.Unequip(t);
      Mover::PlaceInto(t, ThemeEntity(from.Set), from);
      Mover::TakeFrom(d, st == Slot::SLOTTYPE_WEAPON ? a : ThemeActor(1), to);
      Mover::Equip(d, ThemeActor(1));
    }
  }
}

bool IsWeapon(const Entity& e) {
  return dynamic_cast<VelmorWeapon*>(e.get()) != nullptr;
}
bool IsArmor(const Entity& e) {
  return dynamic_cast<VelmorArmor*>(e.get()) != nullptr;
}

}  // namespace

std::shared_ptr<VelmorGUIInventoryItem> VelmorGUIInventoryItem::Create(
    VelmorInterface* layout, const std::shared_ptr<VelmorTexture>& texture,
    const std::shared_ptr<qnUVSection>& section, int x, int y, int w, int h,
    VelmorGUIGadget* parent) {
  auto item = std::make_shared<VelmorGUIInventoryItem>();
  item->Layout = layout;
  item->X = x;
  item->Y = y;
  item->width = w;
  item->height = h;
  item->Image = texture;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!item->Image && engine) item->Image = engine->LoadTexture(kRed, kRed);
  item->Section = section;
  if (!item->Section) {
    item->Section = std::make_shared<qnUVSection>(
        qnUVSection{0, 0, 0, 0, item->Image ? item->Image->GetWidth() : 0,
                    item->Image ? item->Image->GetHeight() : 0});
  }
  item->CreateHotSpots();
  item->SetParent(parent);
  item->ParentToInterfaceIfNoParentSet();
  return item;
}

xmlNode* VelmorGUIInventoryItem::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "InventoryItem");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  SetGadgetAttribute(e, "Width", width);
  SetGadgetAttribute(e, "Height", height);
  velmor::gui::WriteSection(e, "", Section);
  SetGadgetAttribute(e, "SectionTextureType", Image ? Image->TextureType : -1);
  SetGadgetAttribute(e, "ImageName", Image ? Image->FilenameAndPath : std::string());
  return e;
}

int VelmorGUIInventoryItem::SetItem(const std::shared_ptr<VelmorInventoryEntity>& entity) {
  // The standard textures are counted per load; an entity's own picture is the entity's.
  if (Image && !(Item && Image == Item->InventoryImage)) velmor::gui::ReleaseTexture(Image);
  Item = entity;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (!entity) {
    Image = engine ? engine->LoadTextureWithAlphaChannel(kInvisible, kInvisible) : nullptr;
    Section = WholeSection();
    if (ItemHotspot && ItemHotspot->ToolTip) {
      ItemHotspot->ToolTip->Destroy();
      ItemHotspot->ToolTip.reset();
      ItemHotspot->ToolTipActive = 0;
    }
    velmor::gui::Redraw();
    return 0;
  }
  if (entity->InventoryImage) {
    Image = entity->InventoryImage;
    Section = std::make_shared<qnUVSection>(entity->InventoryImageSection);
  } else {
    Image = engine ? engine->LoadTexture(kWhite, kWhite) : nullptr;
    Section = WholeSection();
  }
  const std::string tip = entity->GetDisplayName() + "\n\n" + entity->GetInventoryDescription();
  if (ItemHotspot && ItemHotspot->ToolTip) {
    ItemHotspot->SetToolTip(tip);
  } else {
    AddToolTip(tip);
  }
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIInventoryItem::AddToolTip(const std::string& text) {
  if (ItemHotspot) ItemHotspot->AddToolTip(text);
  return 0;
}

int VelmorGUIInventoryItem::SetTooltip(const std::string& text) {
  if (ItemHotspot) ItemHotspot->SetToolTip(text);
  return 0;
}

int VelmorGUIInventoryItem::SetParent(VelmorGUIGadget* parent) {
  const int result = VelmorGUIGadget::SetParent(parent);
  velmor::gui::Redraw();
  return result;
}

// ---- Dragging ----

int VelmorGUIInventoryItem::ItemBeginClick() {
  auto keep = Self();
  if (TempInterface) TempInterface->Destroy();
  TempInterface = VelmorInterface::create(0, 0, -1, -1);
  // The icon rides on its own interface, the newest of layer 0: over the screen it came from.
  RemoveParent(0);
  Layout = TempInterface.get();
  ParentToInterfaceIfNoParentSet();
  velmor::gui::Redraw();
  return 0;
}

int VelmorGUIInventoryItem::ItemMoveBy(int dx, int dy) {
  ClampedMoveBy(*this, dx, dy);
  velmor::gui::Redraw();
  return 0;
}

void VelmorGUIInventoryItem::SettleInSlot() {
  auto keep = Self();
  const std::shared_ptr<VelmorGUIInventorySlot> slot = Slot.lock();
  RemoveParent(0);
  if (slot) {
    Layout = slot->Layout;
    SetParent(slot.get());
    LocalX = VelmorGUIInventorySlot::ItemOffset;
    LocalY = VelmorGUIInventorySlot::ItemOffset;
    UpdateInheritedCoords();
  }
  if (TempInterface) {
    const std::shared_ptr<VelmorInterface> carrier = std::move(TempInterface);
    carrier->Destroy();
  }
  velmor::gui::Redraw();
}

int VelmorGUIInventoryItem::ItemEndClick_ReturnToSlot() {
  SettleInSlot();
  return 0;
}

int VelmorGUIInventoryItem::ItemEndClick_DropOnSlot(VelmorGUIGadget* target) {
  auto keep = Self();
  velmor::gui::Redraw();
  auto* other = dynamic_cast<VelmorGUIInventoryItem*>(target);
  const std::shared_ptr<VelmorGUIInventorySlot> from = Slot.lock();
  const std::shared_ptr<VelmorGUIInventorySlot> to = other ? other->Slot.lock() : nullptr;
  if (!other || !from || !to || other == this) return ItemEndClick_ReturnToSlot();
  const auto otherKeep = other->Self();
  const Entity d = Item;
  const Entity t = other->Item;

  // Only a weapon goes into the weapon slot and only armour onto the body; matching ammunition
  // dropped on the weapon reloads it instead.
  bool refused = false;
  if (from->IsWeaponSlot() && t && !IsWeapon(t)) refused = true;
  if (!refused && to->IsWeaponSlot() && d && !IsWeapon(d)) {
    refused = true;
    auto clip = std::dynamic_pointer_cast<VelmorAmmunition>(d);
    auto weapon = std::dynamic_pointer_cast<VelmorWeapon>(t);
    if (clip && weapon && clip->GetClass() == weapon->GetAmmoClass()) {
      const bool roundsLeft = clip->ContainsMoreAmmoThanWeaponCanTake(*weapon) == 1;
      weapon->Reload(clip, BoundActor());
      if (!roundsLeft) SetItem(nullptr);
    }
  }
  if (!refused && from->IsArmorSlot() && t && !IsArmor(t)) refused = true;
  if (!refused && to->IsArmorSlot() && d && !IsArmor(d)) refused = true;
  if (refused) return ItemEndClick_ReturnToSlot();

  // The icons swap slots; the entities follow.
  Slot = to;
  to->Item = std::static_pointer_cast<VelmorGUIInventoryItem>(Self());
  other->Slot = from;
  from->Item = std::static_pointer_cast<VelmorGUIInventoryItem>(otherKeep);
  other->RemoveParent(0);
  other->Layout = from->Layout;
  other->SetParent(from.get());
  other->LocalX = other->LocalY = VelmorGUIInventorySlot::ItemOffset;
  UpdateInheritedCoords();
  MoveEntities(d, *from, t, *to);
  SettleInSlot();
  return 0;
}

// ---- Hotspot ----

int VelmorGUIInventoryItem::CreateHotSpots() {
  ItemHotspot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  ItemHotspot->Name = name + "_InventoryItem";
  ItemHotspot->OnMouseClickBegins = [](VelmorGUIGadget* g) {
    static_cast<VelmorGUIInventoryItem*>(g)->ItemBeginClick();
  };
  ItemHotspot->OnMouseDrag = [](VelmorGUIGadget* g, int dx, int dy) {
    static_cast<VelmorGUIInventoryItem*>(g)->ItemMoveBy(dx, dy);
  };
  ItemHotspot->OnMouseDragFinished = [](VelmorGUIGadget* g) {
    static_cast<VelmorGUIInventoryItem*>(g)->ItemEndClick_ReturnToSlot();
  };
  ItemHotspot->OnMouseDragAndDrop = [](VelmorGUIGadget* g, VelmorGUIGadget* target) {
    static_cast<VelmorGUIInventoryItem*>(g)->ItemEndClick_DropOnSlot(target);
  };
  ItemHotspot->MovesWithMouseDrag = 1;
  ItemHotspot->DragAndDropEnabled = 1;
  ItemHotspot->SetLayer(Layer);
  ItemHotspot->Disable();
  return CreateDebugHotspots();
}

int VelmorGUIInventoryItem::UpdateHotspotLayers() {
  if (ItemHotspot) ItemHotspot->SetLayer(Layer);
  return 0;
}

int VelmorGUIInventoryItem::DestroyHotspots() {
  if (ItemHotspot) ItemHotspot->Destroy();
  ItemHotspot.reset();
  return 0;
}

int VelmorGUIInventoryItem::EnableHotspots() {
  if (ItemHotspot && Hidden == 0) ItemHotspot->Enable();
  return 0;
}

int VelmorGUIInventoryItem::DisableHotspots() {
  if (ItemHotspot) ItemHotspot->Disable();
  return 0;
}

int VelmorGUIInventoryItem::Destroy() {
  // Leaving the parent may drop the last reference to this gadget.
  const auto keep = weak_from_this().lock();
  if (TempInterface) {
    const std::shared_ptr<VelmorInterface> carrier = std::move(TempInterface);
    RemoveParent(0);
    carrier->Destroy();
  }
  // The entity's picture belongs to the entity, not to the icon.
  if (Item && Image == Item->InventoryImage) Image.reset();
  Item.reset();
  return VelmorGUICanvas::Destroy();
}

int VelmorGUIInventoryItem::RenderImages() {
  if (Hidden) return 0;
  if (Item) {
    velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                             static_cast<float>(X + width), static_cast<float>(Y + height), false);
  }
  return RenderChildImages();
}

int VelmorGUIInventoryItem::RenderImages_Disabled() {
  if (Hidden) return 0;
  if (Item) {
    velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                             static_cast<float>(X + width - 1), static_cast<float>(Y + height - 1),
                             true);
  }
  return RenderChildImages();
}
