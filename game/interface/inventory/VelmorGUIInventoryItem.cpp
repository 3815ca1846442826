/*
 * Shows one inventory entity as an icon with a tooltip and lets the player drag it between slots.
 * The hotspot's callbacks drive the drag: ItemBeginClick lifts the icon onto a carrier interface,
 * ItemMoveBy moves it, and either ending finishes in SettleInSlot, which puts it into its slot and
 * destroys the carrier. Slot and icon refer to each other, so a swap has to change both sides for
 * both icons. The entities themselves are moved by the inventory rules, after the icons.
 */
#include "game/interface/inventory/VelmorGUIInventoryItem.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "game/actors/InventoryMoves.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/gadgets/GadgetPictures.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/qnGUISystem.h"

namespace {

using Entity = std::shared_ptr<VelmorInventoryEntity>;
using ActorPtr = std::shared_ptr<VelmorActor>;
using Slot = VelmorGUIInventorySlot;

// Red stands in when Create gets no picture, white when an entity has none, and the invisible one
// marks an icon without an entity.
constexpr const char* kRed = "Textures/Essential/Red.png";
constexpr const char* kWhite = "Textures/Essential/White.png";
constexpr const char* kInvisible = "Textures/Essential/Invisible.png";
// The layer of the interface a dragged icon rides on: above the game's screens.
constexpr int kCarrierLayer = 1000;

// Covers the whole picture by fractions from 0 to 1, so it needs no picture size, unlike the
// section Create makes.
std::shared_ptr<qnUVSection> WholeSection() {
  return std::make_shared<qnUVSection>(qnUVSection{0, 0, 1.0f, 1.0f, 0, 0});
}

// The soldier the current player's controller is bound to.
ActorPtr BoundActor() {
  // Empty when there is no current player or the player has no controller.
  const auto& player = VelmorGame::CurrentPlayer;
  if (!player || !player->Controller) return nullptr;
  return player->Controller->BoundActor;
}

// The slot as the inventory rules see it. The gadget's slot types are the inventory's.
static_assert(Slot::SLOTTYPE_PLAYER == VelmorInventoryManager::SLOTTYPE_PLAYER &&
              Slot::SLOTTYPE_GROUND == VelmorInventoryManager::SLOTTYPE_GROUND &&
              Slot::SLOTTYPE_WEAPON == VelmorInventoryManager::SLOTTYPE_WEAPON &&
              Slot::SLOTTYPE_ARMOR == VelmorInventoryManager::SLOTTYPE_ARMOR &&
              Slot::SLOTTYPE_ENTITY == VelmorInventoryManager::SLOTTYPE_ENTITY);
// Read at the moment of the call, and without the slot's icon, so swapping icons does not change
// the result.
velmor::inventory::MoveSlot RulesSlot(const Slot& slot) {
  return {slot.SlotType, slot.XIndex, slot.YIndex, slot.Set};
}

// False for an empty entity too, so the drop rules test for an entity first and let an empty icon
// pass.
bool IsWeapon(const Entity& e) {
  return dynamic_cast<VelmorWeapon*>(e.get()) != nullptr;
}
bool IsArmor(const Entity& e) {
  return dynamic_cast<VelmorArmor*>(e.get()) != nullptr;
}

}  // namespace

// Builds the icon in a fixed order: size and picture first, since the section and the hotspot are
// made from them, then the parent. With no parent given, the icon hangs directly on the interface.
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
  // The default section takes its size from the picture, so it has to follow the fallback above;
  // without an engine there may be no picture, and the size is 0.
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

// Writes the icon's place and picture but not its entity. Without a picture the texture type is -1
// and the name empty.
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

// Shows the entity, or empties the icon when given null. An empty icon stays in its slot, where it
// still serves as a target for drops.
int VelmorGUIInventoryItem::SetItem(const std::shared_ptr<VelmorInventoryEntity>& entity) {
  // The standard textures are counted per load; an entity's own picture is the entity's.
  if (Image && !(Item && Image == Item->InventoryImage)) velmor::gui::ReleaseTexture(Image);
  // Must come after the release above, which needs the old entity to tell whose picture Image is.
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
    // A section of the icon's own, so changing it leaves the entity's untouched.
    Section = std::make_shared<qnUVSection>(entity->InventoryImageSection);
  } else {
    Image = engine ? engine->LoadTexture(kWhite, kWhite) : nullptr;
    Section = WholeSection();
  }
  const std::string tip = entity->GetDisplayName() + "\n\n" + entity->GetInventoryDescription();
  // An existing tip only changes its text; a new one is needed the first time and after the icon
  // has been empty.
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
  // Leaving the parent may drop the last other reference, so this one keeps the icon alive to the
  // end of the method.
  auto keep = Self();
  if (TempInterface) TempInterface->Destroy();
  TempInterface = VelmorInterface::create(0, 0, -1, -1);
  // The icon rides on its own interface, above every screen (the inventory screen's own layer
  // among them), so that the player sees it follow the cursor.
  TempInterface->Layer = kCarrierLayer;
  // The carrier's layer has just been set, so any earlier sorting no longer holds.
  VelmorInterface::LayersSorted = 0;
  // The order matters: the icon must be without a parent and Layout must name the carrier before
  // the icon can be hung on it.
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

// Ends a drag: moves the icon from the carrier into the slot that Slot names at that moment. A
// successful drop therefore changes Slot first, and a refused one leaves it alone. If the slot is
// gone, the icon is left without a parent.
void VelmorGUIInventoryItem::SettleInSlot() {
  auto keep = Self();
  const std::shared_ptr<VelmorGUIInventorySlot> slot = Slot.lock();
  RemoveParent(0);
  if (slot) {
    Layout = slot->Layout;
    SetParent(slot.get());
    // The place inside the slot, set once the slot is the parent; the coordinates on the screen
    // are then worked out from it.
    LocalX = VelmorGUIInventorySlot::ItemOffset;
    LocalY = VelmorGUIInventorySlot::ItemOffset;
    UpdateInheritedCoords();
  }
  if (TempInterface) {
    // Empties the member before destroying the carrier. The icon has already left it, so it does
    // not go down with it.
    const std::shared_ptr<VelmorInterface> carrier = std::move(TempInterface);
    carrier->Destroy();
  }
  velmor::gui::Redraw();
}

int VelmorGUIInventoryItem::ItemEndClick_ReturnToSlot() {
  SettleInSlot();
  return 0;
}

// The target is the icon lying in the other slot, not the slot itself. A drop on anything else, on
// this same icon, or with either slot missing sends the icon back.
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
  // The swap sends the other entity back to the source slot, so that direction is checked too: a
  // weapon dragged onto armour is refused, but onto an empty icon it may go.
  if (from->IsWeaponSlot() && t && !IsWeapon(t)) refused = true;
  if (!refused && to->IsWeaponSlot() && d && !IsWeapon(d)) {
    refused = true;
    auto clip = std::dynamic_pointer_cast<VelmorAmmunition>(d);
    auto weapon = std::dynamic_pointer_cast<VelmorWeapon>(t);
    if (clip && weapon && clip->GetClass() == weapon->GetAmmoClass()) {
      // Asked before the reload, which uses up rounds from the clip. If none will be left over,
      // this icon is emptied. Either way the drop still counts as refused, so the icon goes home.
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
  // The other icon was never on a carrier, so it changes parent here; the dragged one follows in
  // SettleInSlot, which reads the new Slot.
  other->RemoveParent(0);
  other->Layout = from->Layout;
  other->SetParent(from.get());
  other->LocalX = other->LocalY = VelmorGUIInventorySlot::ItemOffset;
  UpdateInheritedCoords();
  // Each entity was noted before the swap and is passed with the slot it came from. Either may be
  // empty, when the move is into a free slot.
  velmor::inventory::MoveEntities(d, RulesSlot(*from), t, RulesSlot(*to), BoundActor());
  SettleInSlot();
  return 0;
}

// ---- Hotspot ----

int VelmorGUIInventoryItem::CreateHotSpots() {
  // The area is relative to the icon and its far edge counts: a width of 64 gives 0 to 63. It is
  // handed the addresses of X and Y rather than their values, so the hotspot must not outlive the
  // icon.
  ItemHotspot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  ItemHotspot->Name = name + "_InventoryItem";
  // The callbacks cast without a check, which holds because the hotspot is created with this icon
  // as its owner.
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
  // Starts switched off, so the icon takes no mouse until EnableHotspots is called.
  ItemHotspot->Disable();
  return CreateDebugHotspots();
}

// The hotspot keeps a layer of its own and has to be told when the icon's changes.
int VelmorGUIInventoryItem::UpdateHotspotLayers() {
  if (ItemHotspot) ItemHotspot->SetLayer(Layer);
  return 0;
}

int VelmorGUIInventoryItem::DestroyHotspots() {
  if (ItemHotspot) ItemHotspot->Destroy();
  ItemHotspot.reset();
  return 0;
}

// A hidden icon stays deaf to the mouse.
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
  // Destroyed in the middle of a drag, the icon leaves its carrier before that goes.
  if (TempInterface) {
    const std::shared_ptr<VelmorInterface> carrier = std::move(TempInterface);
    RemoveParent(0);
    carrier->Destroy();
  }
  // The entity's picture belongs to the entity, not to the icon.
  if (Item && Image == Item->InventoryImage) Image.reset();
  // Let go only now, since the picture test above still needed the entity.
  Item.reset();
  return VelmorGUICanvas::Destroy();
}

// Without an entity nothing is drawn for the icon itself, whatever Image holds; its children are
// drawn all the same.
int VelmorGUIInventoryItem::RenderImages() {
  if (Hidden) return 0;
  if (Item) {
    velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                             static_cast<float>(X + width), static_cast<float>(Y + height), false);
  }
  return RenderChildImages();
}

// The greyed picture ends a pixel short of the normal one: at X 100 and width 64 it runs to 163,
// not 164.
int VelmorGUIInventoryItem::RenderImages_Disabled() {
  if (Hidden) return 0;
  if (Item) {
    velmor::gui::DrawPicture(Image, Section, static_cast<float>(X), static_cast<float>(Y),
                             static_cast<float>(X + width - 1), static_cast<float>(Y + height - 1),
                             true);
  }
  return RenderChildImages();
}
