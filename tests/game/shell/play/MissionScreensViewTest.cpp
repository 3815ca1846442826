// The screens a player opens during the demo mission, in the game's window: the HUD, the
// inventory (its titles, the items' pictures, an item dragged and its tooltip), the in-game menu,
// the save and load pages and the question asked before the mission is left, each reached by
// clicks and checked in the game's own screenshot against where the screen's gadgets lie.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorInventoryManager.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/shell/play/ScreenTour.h"

namespace velmor::test {
namespace {

class MissionScreensViewTest : public ScreenTourTest {
 protected:
  void SetUp() override {
    ScreenTourTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }
};

// The first of the soldier's slots that holds an item; null when none does.
VelmorGUIInventorySlot* FilledSlot() {
  for (auto& column : VelmorInventoryManager::GetScreen().InventorySlots) {
    for (auto& slot : column) {
      if (slot && slot->Item && slot->Item->GetItem()) return slot.get();
    }
  }
  return nullptr;
}

TEST_F(MissionScreensViewTest, Tour) {
  WindowPoint grab;
  std::vector<Step> steps = {
      [&](int) {
        if (!PlayerHasTurn()) return false;
        Shoot("hud");
        return true;
      },
      [&](int) {
        VelmorGame::SetInventoryActionMode(1, 0);
        return true;
      },
      [&](int) {
        Shoot("inventory");
        return true;
      },
      [&](int) {
        VelmorGUIInventorySlot* slot = FilledSlot();
        if (!slot) return false;
        grab = GadgetCentre(*slot);
        PointAt(grab);
        return true;
      },
      [&](int) {
        Shoot("inventory-tooltip");
        return true;
      },
      [&](int) {
        ButtonAt(grab, true);
        return true;
      },
      [&](int) {
        PointAt({grab.x + 150, grab.y + 60});
        return true;
      },
      [&](int) {
        PointAt({grab.x + 300, grab.y + 80});
        return true;
      },
      [&](int) {
        Shoot("inventory-drag");
        return true;
      },
      [&](int) {
        ButtonAt(grab, false);
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("InventoryInterface", "CloseButton")); },
      [&](int) { return TapGadget(ScreenGadget("HUD", "MenuButton")); },
      [&](int) {
        Shoot("in-game-menu");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("InGameMenu", "SaveButton")); },
      [&](int) {
        Shoot("save-page");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("SaveGame", "Save1Button")); },
      [&](int) { return PlayerHasTurn(); },
      [&](int) { return TapGadget(ScreenGadget("HUD", "MenuButton")); },
      [&](int) { return TapGadget(ScreenGadget("InGameMenu", "LoadButton")); },
      [&](int) {
        Shoot("load-page");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("LoadGameInGame", "BackButton")); },
      [&](int) { return TapGadget(ScreenGadget("InGameMenu", "MainMenuButton")); },
      [&](int) {
        Shoot("leave-mission");
        return true;
      },
  };
  EXPECT_EQ(Tour({"--mission", "Missions/Demo/Mission.xml"}, steps), static_cast<int>(steps.size()));
  for (const auto& s : shots_) Shot(s.name);
}

}  // namespace
}  // namespace velmor::test
