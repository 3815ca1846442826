// The demo's inventory screen in the started game: loaded and bound with the standard screens,
// an item dragged with the mouse as a user drags it, and the screen's close button writing the
// screen back into the soldier's inventory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

// Follows one item from a soldier's inventory grid into the screen's slots and back. The fixture
// names the inventory interface in the game definition before the test starts the game, so the
// screen is already loaded and bound at the menu. The test then sets the theme, fills the slots
// from it, moves an icon with single mouse steps and presses the close button, checking both the
// slots and the soldier's grid.
class InventoryCloseTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"), {{"InventoryInterface", "Interfaces/Inventory.xml"}});
  }
  void TearDown() override {
    // The theme is set through a static call and would otherwise outlast this test's soldier.
    VelmorInventoryManager::SetTheme(nullptr);
    MenuGameTest::TearDown();
  }
};

TEST_F(InventoryCloseTest, AnItemDraggedWithTheMouseIsWhereTheSoldierFindsItOnceTheScreenCloses) {
  VelmorGame& game = StartAtMenu();
  const auto screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Hidden, 1);
  EXPECT_EQ(Errors().find("Inventory"), std::string::npos) << Errors();
  auto& shown = VelmorInventoryScreen::GetScreen();
  ASSERT_NE(shown.InventorySlots[2][4], nullptr);  // bound when the standard screens loaded
  ASSERT_NE(shown.ArmorSlot1, nullptr);

  auto soldier = std::make_shared<VelmorActor>();
  soldier->setName("Hale");
  soldier->DisplayName = "Hale";
  soldier->Inventory = std::make_shared<VelmorInventory>();
  auto medkit = std::make_shared<VelmorInventoryEntity>();
  medkit->setName("Medkit");
  soldier->Inventory->SetEntity(0, 0, medkit);
  // The theme comes before the populate call, which fills the slots from it; with no tile given,
  // the drag stays within the soldier's own cells.
  VelmorInventoryManager::SetTheme(VelmorInventoryTheme::CreateActorPathNode(soldier, nullptr));
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::Inventory, 1);
  VelmorInventoryManager::PopulateInventoryToInterface();
  EXPECT_EQ(shown.PlayerNameLabel->GetCaption(), "Hale");

  const auto& from = *shown.InventorySlots[0][0];
  const auto& to = *shown.InventorySlots[2][1];
  // Button up first, so that the next step counts as a fresh press; 30 pixels in lies well inside
  // a 64-pixel slot.
  Step(game, from.X + 30, from.Y + 30, false);
  Step(game, from.X + 30, from.Y + 30, true);
  Step(game, to.X + 30, to.Y + 30, true);
  Step(game, to.X + 30, to.Y + 30, false);
  EXPECT_EQ(shown.InventorySlots[2][1]->Item->GetItem(), medkit);
  EXPECT_EQ(soldier->Inventory->GetEntity(0, 0), medkit);  // not yet written back

  ClickGadget(game, *screen->GetGadgetByName("CloseButton"));
  EXPECT_EQ(screen->Hidden, 1);
  EXPECT_EQ(screen->Enabled, 0);
  // The old cell must be emptied too, or the medkit would lie in both (0, 0) and (2, 1).
  EXPECT_EQ(soldier->Inventory->GetEntity(0, 0), nullptr);
  EXPECT_EQ(soldier->Inventory->GetEntity(2, 1), medkit);
  // Closing also clears the slots, so the hidden screen keeps no item.
  EXPECT_EQ(shown.InventorySlots[2][1]->Item->GetItem(), nullptr);
}

}  // namespace
}  // namespace velmor::test
