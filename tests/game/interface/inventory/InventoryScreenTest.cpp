// The inventory screen of the demo data: its slots read and written back, the inventory manager
// filling them from a soldier and the tile he stands on and reading them back, and items dragged
// with the GUI mouse from slot to slot: moved, refused, reloading the weapon, dropped on the
// ground, and kept on the screen at its edge.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/resources/VelmorTexture.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/GameGUIHost.h"
#include "game/interface/GameScreenNotices.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/input/VelmorGUIMouse.h"
#include "tests/gui/gadgets/GadgetKindTestSupport.h"
#include "tests/support/FlatGrid.h"

namespace velmor::test {
namespace {

using Item = VelmorInventoryEntity;
using Slot = VelmorGUIInventorySlot;

class InventoryScreenTest : public GadgetKindTest {
 protected:
  void SetUp() override {
    GadgetKindTest::SetUp();
    // The slot kinds are the game's: it registers them with the GUI's factory at start-up, and
    // installs the screens the inventory manager tells when the screen opens and closes.
    InstallGameGUIHost();
    InstallGameScreenNotices();
    level_ = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level_;
    level_->PathSystem = FlatGrid(3, 3);
    hale_ = std::make_shared<VelmorActor>();
    hale_->setName("Hale");
    hale_->DisplayName = "Hale";
    hale_->Team = VelmorActor::TEAM_GOODIES;
    hale_->PathNode = level_->PathSystem->GetNode(1, 1);
    level_->AddObject(hale_);
    auto player = std::make_shared<VelmorPlayer>();
    player->Controller = VelmorPlayerController::CreateLocal();
    player->Controller->BoundActor = hale_;
    VelmorGame::CurrentPlayer = player;
  }
  void TearDown() override {
    if (screen_) screen_->Destroy();
    level_->Destroy();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::CurrentPlayer.reset();
    VelmorInventoryScreen::InitInterface(nullptr);
    VelmorInventoryManager::SetTheme(nullptr);
    GadgetKindTest::TearDown();
  }

  template <class T>
  std::shared_ptr<T> Add(const char* name) {
    auto item = std::make_shared<T>();
    item->setName(name);
    item->DisplayName = name;
    level_->AddObject(item);
    return item;
  }
  // The demo's inventory screen, opened for Hale and the tile he stands on, as the game opens it.
  void Open() {
    screen_ = VelmorInterface::ImportInterface("Interfaces/Inventory.xml");
    ASSERT_NE(screen_, nullptr);
    VelmorInventoryScreen::InitInterface(screen_.get());
    VelmorInventoryManager::SetTheme(
        VelmorInventoryTheme::CreateActorPathNode(hale_, hale_->PathNode));
    screen_->Show(0);
    VelmorInventoryManager::PopulateInventoryToInterface();
    screen_->Enable(1);
  }
  static VelmorInventoryScreen::Screen& Shown() { return VelmorInventoryScreen::GetScreen(); }
  static std::shared_ptr<Item> In(const std::shared_ptr<Slot>& slot) {
    return slot->Item->GetItem();
  }
  // Presses on the slot's icon, drags it to (tx, ty) and releases it there, a step each.
  static void DragTo(const Slot& from, int tx, int ty) {
    const int x = from.X + 30, y = from.Y + 30;
    Step(x, y, 0);
    Step(x, y, 1);
    Step(tx, ty, 1);
    Step(tx, ty, 0);
  }
  static void Drag(const Slot& from, const Slot& to) { DragTo(from, to.X + 30, to.Y + 30); }
  // The icon is back in the slot: its child, 2 pixels in, drawn with the screen.
  static void ExpectSettled(const std::shared_ptr<Slot>& slot) {
    const auto& icon = slot->Item;
    EXPECT_EQ(icon->MyParent, slot.get());
    EXPECT_EQ(icon->GetSlot(), slot);
    EXPECT_EQ(icon->X, slot->X + 2);
    EXPECT_EQ(icon->Y, slot->Y + 2);
    EXPECT_EQ(icon->TempInterface, nullptr);
    EXPECT_EQ(icon->Layout, slot->Layout);
  }

  std::shared_ptr<VelmorLevel> level_;
  std::shared_ptr<VelmorActor> hale_;
  std::shared_ptr<VelmorInterface> screen_;
};

TEST_F(InventoryScreenTest, SlotsReadTheirKindAndCellAndWriteThemBack) {
  auto loaded = Load(
      "<Child GadgetType=\"GroundInventorySlot\" GadgetName=\"G\" XPosition=\"10\""
      " YPosition=\"20\" Width=\"300\" Height=\"7\" Set=\"2\" SectionTextureType=\"0\""
      " ImageName=\"Interfaces\\InventorySlot.png\" XIndex=\"2\" YIndex=\"4\"/>"
      "<Child GadgetType=\"WeaponInventorySlot\" GadgetName=\"W\" XPosition=\"100\""
      " YPosition=\"20\" Set=\"1\" ImageName=\"NoSuchImage.png\"/>");
  auto* ground = dynamic_cast<Slot*>(loaded->GetGadgetByName("G"));
  auto* weapon = dynamic_cast<Slot*>(loaded->GetGadgetByName("W"));
  ASSERT_TRUE(ground && weapon);
  EXPECT_EQ(ground->SlotType, Slot::SLOTTYPE_GROUND);
  EXPECT_EQ(ground->Set, 2);
  EXPECT_EQ(ground->XIndex, 2);
  EXPECT_EQ(ground->YIndex, 4);
  EXPECT_EQ(ground->width, 64);  // whatever the element says
  EXPECT_EQ(ground->height, 64);
  EXPECT_EQ(ground->Image->FilenameAndPath, "Interfaces/InventorySlot.png");
  EXPECT_EQ(weapon->IsWeaponSlot(), 1);
  ASSERT_NE(ground->Item, nullptr);
  EXPECT_EQ(ground->Item->GetSlot().get(), ground);
  EXPECT_EQ(ground->Item->X, 12);
  EXPECT_EQ(ground->Item->width, 60);
  EXPECT_EQ(ground->Item->GetItem(), nullptr);
  EXPECT_TRUE(Drawn(*ground->Item).empty());  // an empty cell shows only its slot

  std::string text;
  auto again = RoundTrip(*loaded, &text);
  auto* g2 = dynamic_cast<Slot*>(again->GetGadgetByName("G"));
  ASSERT_NE(g2, nullptr) << text;
  EXPECT_EQ(g2->IsGroundSlot(), 1);
  EXPECT_EQ(g2->Set, 2);
  EXPECT_EQ(g2->XIndex, 2);
  EXPECT_EQ(g2->YIndex, 4);
  EXPECT_EQ(g2->X, 10);
  EXPECT_EQ(dynamic_cast<Slot*>(again->GetGadgetByName("W"))->SlotType, Slot::SLOTTYPE_WEAPON);
  // Each slot writes its own item too; the item is made by the slot, not read, and not an error.
  EXPECT_NE(text.find("GadgetType=\"InventoryItem\""), std::string::npos) << text;
  EXPECT_EQ(g2->ChildList.size(), 1u);
  EXPECT_EQ(Errors().find("InventoryItem"), std::string::npos) << Errors();
}

TEST_F(InventoryScreenTest, TheManagerFillsTheSlotsAndReadsThemBack) {
  auto rifle = Add<VelmorWeapon>("Rifle");
  auto medkit = Add<Item>("Medkit");
  auto clip = Add<VelmorAmmunition>("Clip");
  medkit->Description = "Patches a soldier up.";
  hale_->EquipWeapon(rifle, 0);
  medkit->TakeFromEntity(hale_, 0, 0, 1);
  hale_->PathNode->GroundInventory->SetEntity(2, 4, clip);
  Open();
  auto& s = Shown();
  EXPECT_EQ(s.GroundLabel->GetCaption(), "Ground");
  EXPECT_EQ(s.PlayerNameLabel->GetCaption(), "Hale");
  EXPECT_EQ(In(s.InventorySlots[0][0]), medkit);
  EXPECT_EQ(s.InventorySlots[0][0]->SlotType, Slot::SLOTTYPE_PLAYER);
  EXPECT_EQ(In(s.GroundSlots[2][4]), clip);
  EXPECT_EQ(s.GroundSlots[2][4]->SlotType, Slot::SLOTTYPE_GROUND);
  EXPECT_EQ(In(s.WeaponSlot1), rifle);
  // The icon shows the entity (white without a picture of its own) with its name and description.
  const auto& icon = s.InventorySlots[0][0]->Item;
  EXPECT_EQ(icon->Image->FilenameAndPath, "Textures/Essential/White.png");
  ASSERT_NE(icon->ItemHotspot->ToolTip, nullptr);
  EXPECT_NE(icon->ItemHotspot->ToolTip->Caption.find("Medkit"), std::string::npos);
  EXPECT_NE(icon->ItemHotspot->ToolTip->Caption.find("Patches"), std::string::npos);
  EXPECT_EQ(Drawn(*icon).size(), 1u);

  // The player swaps the medkit and the clip; closing the screen writes the cells back.
  s.InventorySlots[0][0]->Item->SetItem(clip);
  s.GroundSlots[2][4]->Item->SetItem(medkit);
  EXPECT_EQ(s.GroundSlots[2][4]->Item->ItemHotspot->ToolTip->Caption.find("Clip"),
            std::string::npos);
  VelmorInventoryManager::PopulateInventoryFromInterface();
  EXPECT_EQ(hale_->Inventory->GetEntity(0, 0), clip);
  EXPECT_EQ(hale_->PathNode->GroundInventory->GetEntity(2, 4), medkit);
  EXPECT_EQ(hale_->Weapon, rifle);
  EXPECT_EQ(In(s.GroundSlots[2][4]), nullptr);
  EXPECT_EQ(In(s.WeaponSlot1), nullptr);
  EXPECT_EQ(s.GroundSlots[2][4]->Item->ItemHotspot->ToolTip, nullptr);
}

TEST_F(InventoryScreenTest, DraggingMovesAnItemToAnEmptyCellAndRefusesAFullSlot) {
  auto rifle = Add<VelmorWeapon>("Rifle");
  auto medkit = Add<Item>("Medkit");
  auto vest = Add<VelmorArmor>("Vest");
  hale_->EquipWeapon(rifle, 0);
  hale_->EquipArmor(vest);
  medkit->TakeFromEntity(hale_, 0, 0, 1);
  Open();
  auto& s = Shown();
  const auto a = s.InventorySlots[0][0], b = s.InventorySlots[1][2];
  const auto iconA = a->Item, iconB = b->Item;

  // Press: the icon leaves its slot for an interface of its own, above the screen.
  Step(a->X + 30, a->Y + 30, 0);
  Step(a->X + 30, a->Y + 30, 1);
  ASSERT_NE(iconA->TempInterface, nullptr);
  EXPECT_EQ(iconA->Layout, iconA->TempInterface.get());
  EXPECT_EQ(iconA->MyParent, nullptr);
  EXPECT_EQ(iconA->Layer, 2);
  // Dragged, it follows the mouse.
  Step(a->X + 130, a->Y + 30, 1);
  EXPECT_EQ(iconA->X, a->X + 102);
  Step(b->X + 30, b->Y + 30, 1);
  Step(b->X + 30, b->Y + 30, 0);
  // Dropped on the empty cell: the icons swap slots and the medkit changes cell.
  EXPECT_EQ(b->Item, iconA);
  EXPECT_EQ(a->Item, iconB);
  ExpectSettled(a);
  ExpectSettled(b);
  EXPECT_EQ(In(b), medkit);
  EXPECT_EQ(In(a), nullptr);
  EXPECT_EQ(medkit->LocationXIndex, 1);
  EXPECT_EQ(medkit->LocationYIndex, 2);

  // The medkit is no weapon: the weapon slot refuses it and the icon returns.
  Drag(*b, *s.WeaponSlot1);
  ExpectSettled(b);
  EXPECT_EQ(In(b), medkit);
  EXPECT_EQ(In(s.WeaponSlot1), rifle);
  EXPECT_EQ(hale_->Weapon, rifle);
  // Nor does the rifle go onto the armour.
  Drag(*s.WeaponSlot1, *s.ArmorSlot1);
  EXPECT_EQ(In(s.WeaponSlot1), rifle);
  EXPECT_EQ(In(s.ArmorSlot1), vest);
  ExpectSettled(s.WeaponSlot1);
  // Dropped on something that is not an icon (the title), the icon returns.
  DragTo(*b, 512, 60);
  ExpectSettled(b);
  EXPECT_EQ(In(b), medkit);
  // Every drag let its carrier interface go.
  EXPECT_EQ(VelmorInterface::All().size(), 2u);
}

TEST_F(InventoryScreenTest, MatchingAmmunitionOnTheWeaponReloadsIt) {
  auto rifle = Add<VelmorWeapon>("Rifle");
  rifle->AmmoClass = "7.62";
  rifle->MaximumAmmo = 30;
  rifle->CurrentAmmo = 10;
  hale_->EquipWeapon(rifle, 0);
  auto full = Add<VelmorAmmunition>("FullClip");
  full->Class = "7.62";
  full->Capacity = 30;
  auto small = Add<VelmorAmmunition>("SmallClip");
  small->Class = "7.62";
  small->Capacity = 5;
  auto other = Add<VelmorAmmunition>("Shells");
  other->Class = "12G";
  other->Capacity = 8;
  full->TakeFromEntity(hale_, 0, 0, 1);
  small->TakeFromEntity(hale_, 1, 0, 1);
  other->TakeFromEntity(hale_, 2, 0, 1);
  Open();
  auto& s = Shown();

  // Another class: refused, nothing reloaded.
  Drag(*s.InventorySlots[2][0], *s.WeaponSlot1);
  EXPECT_EQ(rifle->CurrentAmmo, 10);
  EXPECT_EQ(In(s.InventorySlots[2][0]), other);
  // More rounds than the rifle takes: it is filled and the clip stays with what is left.
  Drag(*s.InventorySlots[0][0], *s.WeaponSlot1);
  EXPECT_EQ(rifle->CurrentAmmo, 30);
  EXPECT_EQ(full->Capacity, 10);
  EXPECT_EQ(In(s.InventorySlots[0][0]), full);
  EXPECT_EQ(In(s.WeaponSlot1), rifle);
  ExpectSettled(s.InventorySlots[0][0]);
  // Used up: the clip's icon empties.
  rifle->CurrentAmmo = 20;
  Drag(*s.InventorySlots[1][0], *s.WeaponSlot1);
  EXPECT_EQ(rifle->CurrentAmmo, 25);
  EXPECT_EQ(In(s.InventorySlots[1][0]), nullptr);
  EXPECT_EQ(In(s.WeaponSlot1), rifle);
}

TEST_F(InventoryScreenTest, AnItemDroppedOnTheGroundLiesInThatGroundCell) {
  auto medkit = Add<Item>("Medkit");
  medkit->TakeFromEntity(hale_, 0, 0, 1);
  Open();
  auto& s = Shown();
  Drag(*s.InventorySlots[0][0], *s.GroundSlots[1][3]);
  EXPECT_EQ(In(s.GroundSlots[1][3]), medkit);
  EXPECT_EQ(medkit->Location, VelmorInventoryEntity::LOCATION_GROUNDSLOT);
  EXPECT_EQ(medkit->LocationGroundPathNode.lock(), hale_->PathNode);
  EXPECT_EQ(medkit->LocationXIndex, 1);
  EXPECT_EQ(medkit->LocationYIndex, 3);
  // Closing writes the screen back: the soldier's cell is empty, the tile's holds the medkit.
  VelmorInventoryManager::PopulateInventoryFromInterface();
  EXPECT_EQ(hale_->Inventory->GetEntity(0, 0), nullptr);
  EXPECT_EQ(hale_->PathNode->GroundInventory->GetEntity(1, 3), medkit);
}

TEST_F(InventoryScreenTest, ItemsMoveBetweenTheSoldierAndAContainerWithTheirIcons) {
  auto crate = std::make_shared<VelmorGeneralEntity>();
  crate->setName("Crate");
  crate->DisplayName = "Crate";
  crate->HasInventory = 1;
  crate->AddInventory();
  level_->AddObject(crate);
  auto medkit = Add<Item>("Medkit");
  auto rifle = Add<VelmorWeapon>("Rifle");
  auto pistol = Add<VelmorWeapon>("Pistol");
  medkit->TakeFromEntity(hale_, 0, 0, 1);
  rifle->PlaceIntoEntity(crate, 1, 1, 1);
  hale_->EquipWeapon(pistol, 0);
  screen_ = VelmorInterface::ImportInterface("Interfaces/Inventory.xml");
  ASSERT_NE(screen_, nullptr);
  VelmorInventoryScreen::InitInterface(screen_.get());
  VelmorInventoryManager::SetTheme(VelmorInventoryTheme::CreateActorEntity(hale_, crate));
  screen_->Show(0);
  VelmorInventoryManager::PopulateInventoryToInterface();
  screen_->Enable(1);
  auto& s = Shown();
  EXPECT_EQ(s.GroundLabel->GetCaption(), "Crate");
  EXPECT_EQ(s.GroundSlots[1][1]->SlotType, Slot::SLOTTYPE_ENTITY);
  EXPECT_EQ(In(s.GroundSlots[1][1]), rifle);

  // Into the crate: the medkit is in the crate's cell.
  Drag(*s.InventorySlots[0][0], *s.GroundSlots[2][0]);
  EXPECT_EQ(In(s.GroundSlots[2][0]), medkit);
  EXPECT_EQ(medkit->Location, VelmorInventoryEntity::LOCATION_ENTITYSLOT);
  EXPECT_EQ(medkit->LocationEntityEntity.lock(), crate);
  EXPECT_EQ(medkit->LocationXIndex, 2);
  // The crate's rifle onto the soldier's pistol: the rifle is taken and equipped, the pistol goes
  // into the crate where the rifle was.
  Drag(*s.GroundSlots[1][1], *s.WeaponSlot1);
  EXPECT_EQ(In(s.WeaponSlot1), rifle);
  EXPECT_EQ(In(s.GroundSlots[1][1]), pistol);
  EXPECT_EQ(hale_->Weapon, rifle);
  EXPECT_EQ(pistol->LocationEntityEntity.lock(), crate);
  EXPECT_EQ(pistol->LocationYIndex, 1);
  // Closing writes both grids back.
  VelmorInventoryManager::PopulateInventoryFromInterface();
  EXPECT_EQ(crate->Inventory->GetEntity(2, 0), medkit);
  EXPECT_EQ(crate->Inventory->GetEntity(1, 1), pistol);
  EXPECT_EQ(hale_->Inventory->GetEntity(0, 0), nullptr);
  EXPECT_EQ(hale_->Weapon, rifle);

  // A crate the level gives no name of its own: its side is still titled.
  crate->DisplayName.clear();
  VelmorInventoryManager::PopulateInventoryToInterface();
  EXPECT_EQ(s.GroundLabel->GetCaption(), "Contents");
}

TEST_F(InventoryScreenTest, AnIconDraggedPastTheRightEdgeStopsThereAndPullsTheMouseBack) {
  auto medkit = Add<Item>("Medkit");
  medkit->TakeFromEntity(hale_, 0, 0, 1);
  Open();
  auto& s = Shown();
  const auto icon = s.GroundSlots[2][0]->Item;
  const int x = icon->X + 30, y = icon->Y + 30;
  Step(x, y, 0);
  Step(x, y, 1);
  Step(x + 250, y, 1);  // 250 further would put its right side at 1040 + 30
  EXPECT_EQ(icon->X, 1023 - 60);
  EXPECT_EQ(VelmorGUIMouse::X, icon->X + 30);  // still on the same point of the icon
  Step(VelmorGUIMouse::X, y, 0);
  ExpectSettled(s.GroundSlots[2][0]);
}

}  // namespace
}  // namespace velmor::test
