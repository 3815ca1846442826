// The screens a player opens during the demo mission, in the game's window: the HUD, the
// inventory (its titles, the items' pictures, an item dragged and its tooltip), the in-game menu,
// the save and load pages and the question asked before the mission is left, each reached by
// clicks and checked in the game's own screenshot against where the screen's gadgets lie.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/interface/VelmorHUD.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {
namespace {

class MissionScreensViewTest : public ScreenTourTest {
 protected:
  void SetUp() override {
    ScreenTourTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
  }

  // The steps appended to the walk.
  static void Then(std::vector<Step>& steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
  }

  // From the open save page: the game saved into slot 1, the turn back, and the in-game menu's
  // load page opened.
  static std::vector<Step> SaveInSlot1AndOpenLoadPage() {
    return {
        [](int) { return TapGadget(ScreenGadget("SaveGame", "Save1Button")); },
        [first = 0](int frame) mutable {
          if (first == 0) first = frame;
          return PlayerHasTurn() && frame > first + 10;
        },
        [](int) { return TapGadget(ScreenGadget("HUD", "MenuButton")); },
        [](int) { return TapGadget(ScreenGadget("InGameMenu", "LoadButton")); },
    };
  }
};

using SlotPtr = std::shared_ptr<VelmorGUIInventorySlot>;

// The soldier's slots and the ground's that hold an item.
std::vector<SlotPtr> FilledSlots() {
  std::vector<SlotPtr> out;
  auto& screen = VelmorInventoryScreen::GetScreen();
  for (auto* grid : {&screen.InventorySlots, &screen.GroundSlots}) {
    for (auto& column : *grid) {
      for (auto& slot : column) {
        if (slot && slot->Hidden == 0 && slot->Item && slot->Item->GetItem()) out.push_back(slot);
      }
    }
  }
  for (const SlotPtr& slot : {screen.WeaponSlot1, screen.ArmorSlot1}) {
    if (slot && slot->Hidden == 0 && slot->Item && slot->Item->GetItem()) out.push_back(slot);
  }
  return out;
}

// The window pixels of a label's text as laid out: from its position, its text's size.
Box LabelBox(const VelmorGUIGadget& label) {
  return WindowBox(static_cast<float>(label.X), static_cast<float>(label.Y),
                   static_cast<float>(label.X + label.width),
                   static_cast<float>(label.Y + label.height));
}

TEST_F(MissionScreensViewTest, TheInventoryShowsTitlesPicturesTheDraggedItemAndItsTooltip) {
  std::vector<Box> items;
  std::vector<std::string> itemNames;
  Box playerTitle, groundTitle, dragged, draggedAtStart, slotArea;
  std::string playerCaption, groundCaption;
  WindowPoint grab;
  std::vector<Step> steps = {
      [&](int) {
        if (!PlayerHasTurn()) return false;
        VelmorGUIMouse::HideCursor();
        Shoot("hud");
        return true;
      },
      [&](int) {
        VelmorGame::SetInventoryActionMode(1, 0);
        return ScreenShown("InventoryInterface");
      },
      [&](int) {
        for (const SlotPtr& slot : FilledSlots()) {
          items.push_back(GadgetBox(*slot->Item));
          itemNames.push_back(slot->Item->GetItem()->GetDisplayName());
        }
        auto& screen = VelmorInventoryScreen::GetScreen();
        if (screen.PlayerNameLabel) {
          playerTitle = LabelBox(*screen.PlayerNameLabel);
          playerCaption = screen.PlayerNameLabel->Caption;
        }
        if (screen.GroundLabel) {
          groundTitle = LabelBox(*screen.GroundLabel);
          groundCaption = screen.GroundLabel->Caption;
        }
        const auto& first = screen.InventorySlots[0][0];
        const auto& last = screen.GroundSlots[2][4];
        if (first && last)
          slotArea = Grown(Box{GadgetBox(*first).x0, GadgetBox(*first).y0, GadgetBox(*last).x1,
                               GadgetBox(*last).y1},
                           2);
        Shoot("inventory");
        return true;
      },
      [&](int) {
        const std::vector<SlotPtr> filled = FilledSlots();
        if (filled.empty()) return false;
        grab = GadgetCentre(*filled.front()->Item);
        draggedAtStart = GadgetBox(*filled.front()->Item);
        PointAt(grab);
        return true;
      },
      // The tooltip shows once the mouse has rested on the item for a while.
      [&, first = 0](int frame) mutable {
        if (first == 0) first = frame;
        if (frame < first + 90) return false;
        Shoot("inventory-tooltip");
        return true;
      },
      [&](int) {
        ButtonAt(grab, true);
        return true;
      },
      [&](int) {
        PointAt({grab.x + 120, grab.y + 50});
        return true;
      },
      [&](int) {
        PointAt({grab.x + 230, grab.y + 100});
        return true;
      },
      [&](int) {
        dragged = Box{draggedAtStart.x0 + 230, draggedAtStart.y0 + 100, draggedAtStart.x1 + 230,
                      draggedAtStart.y1 + 100};
        Shoot("inventory-drag");
        return true;
      },
      [&](int) {
        ButtonAt({grab.x + 230, grab.y + 100}, false);
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("InventoryInterface", "CloseButton")); },
  };
  ASSERT_EQ(Tour({"--mission", "Missions/Demo/Mission.xml"}, steps),
            static_cast<int>(steps.size()));
  Shot("hud");
  const Image open = Shot("inventory"), tip = Shot("inventory-tooltip");
  const Image drag = Shot("inventory-drag");
  ASSERT_FALSE(open.Empty());

  // The two titles stand where the screen lays them out, each written there, apart.
  EXPECT_FALSE(playerCaption.empty());
  EXPECT_EQ(groundCaption, "Ground");
  for (const Box& title : {playerTitle, groundTitle}) {
    ASSERT_GT(title.Area(), 0);
    EXPECT_GT(Unevenness(open, title), 0.05) << "no title written at x " << title.x0;
  }
  EXPECT_TRUE(playerTitle.x1 <= groundTitle.x0 || groundTitle.x1 <= playerTitle.x0);

  // Every item shows a picture of its own, not a flat square.
  ASSERT_FALSE(items.empty());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_GT(Unevenness(open, items[i]), 0.1) << itemNames[i] << " shows no picture";
  }

  // The item follows the cursor while it is dragged: its picture is drawn where the cursor took
  // it, over what the screen showed there before.
  EXPECT_GT(ChangedShare(open, drag, dragged), 0.2) << "nothing follows the cursor";
  EXPECT_GT(Unevenness(drag, dragged), 0.1);

  // The tooltip is drawn whole on the screen, under the item, over the slots. Its face is a pale
  // cream: the pixels below the item that turned that colour form its box, which lies inside the
  // window, and inside that box the face covers what lay there (the caption's dark letters
  // aside), the slots' frames and faces included.
  const auto face = [](uint32_t c) { return Luma(c) > 200 && BlueOf(c) + 20 < RedOf(c); };
  Box shown{1 << 20, 1 << 20, -1, -1};
  // Searched near the item only: the soldier in the scene behind the screen moves meanwhile.
  const Box near{draggedAtStart.x0 - 300, draggedAtStart.y1 + 1, draggedAtStart.x1 + 200,
                 draggedAtStart.y1 + 150};
  ForEachPixel(tip, near, [&](int x, int y, uint32_t c) {
    if (!face(c) || !Differ(c, open.At(x, y))) return;
    shown.x0 = std::min(shown.x0, x), shown.y0 = std::min(shown.y0, y);
    shown.x1 = std::max(shown.x1, x + 1), shown.y1 = std::max(shown.y1, y + 1);
  });
  ASSERT_GT(shown.x1, shown.x0) << "no tooltip";
  EXPECT_GT(shown.x0, 0) << "the tooltip runs off the screen's left edge";
  EXPECT_LT(shown.x1, open.width);
  EXPECT_LT(shown.y0, draggedAtStart.y1 + 24) << "the tooltip is not under the item";
  EXPECT_GT(ShareWhere(tip, shown, [&](int, int, uint32_t c) { return face(c); }), 0.6)
      << "slots are drawn over the tooltip";
}

TEST_F(MissionScreensViewTest, SaveAndLoadPagesCoverTheGameAndOfferWhatFitsEachSlot) {
  std::vector<Box> menuButtons, pageGadgets;
  Box hudMenu, emptyDelete, emptySave, filledLoad, filledDelete, preview, question;
  std::vector<Box> emptyLoadButtons;
  int missionAfterNo = 0, menuAfterYes = 0, askedWithMissionRunning = 0;
  const auto pageBoxes = [](const std::string& page) {
    std::vector<Box> out;
    if (auto s = VelmorInterface::FindByName(page)) {
      for (VelmorGUIGadget* g : s->CreateListOfGadgets()) {
        if (g->Hidden == 0 && g->name.find("Background") == std::string::npos)
          out.push_back(Grown(GadgetBox(*g), 4));
      }
    }
    return out;
  };
  std::vector<Step> steps = {
      [&](int) {
        if (!PlayerHasTurn()) return false;
        VelmorGUIMouse::HideCursor();
        if (const VelmorGUIGadget* m = ScreenGadget("HUD", "MenuButton")) hudMenu = GadgetBox(*m);
        return TapGadget(ScreenGadget("HUD", "MenuButton"));
      },
      [&](int) {
        menuButtons = ButtonColumn("InGameMenu", 412);
        Shoot("in-game-menu");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("InGameMenu", "SaveButton")); },
      [&](int) {
        if (!ScreenShown("SaveGame")) return false;
        pageGadgets = pageBoxes("SaveGame");
        if (const VelmorGUIGadget* d = ScreenGadget("SaveGame", "Delete1Button"))
          emptyDelete = GadgetBox(*d);
        if (const VelmorGUIGadget* s = ScreenGadget("SaveGame", "Save1Button"))
          emptySave = GadgetBox(*s);
        Shoot("save-page");
        return true;
      },
  };
  Then(steps, SaveInSlot1AndOpenLoadPage());
  Then(steps,
       {
           [&](int) {
             if (!ScreenShown("LoadGameInGame")) return false;
             if (const VelmorGUIGadget* g = ScreenGadget("LoadGameInGame", "Load1Button"))
               filledLoad = GadgetBox(*g);
             if (const VelmorGUIGadget* g = ScreenGadget("LoadGameInGame", "Delete1Button"))
               filledDelete = GadgetBox(*g);
             if (const VelmorGUIGadget* g = ScreenGadget("LoadGameInGame", "Game1PreviewCanvas"))
               preview = GadgetBox(*g);
             for (int e = 2; e <= 5; ++e) {
               for (const char* kind : {"Load", "Delete"}) {
                 const std::string name = kind + std::to_string(e) + "Button";
                 if (const VelmorGUIGadget* g = ScreenGadget("LoadGameInGame", name))
                   emptyLoadButtons.push_back(GadgetBox(*g));
               }
             }
             Shoot("load-page");
             return true;
           },
           [&](int) { return TapGadget(ScreenGadget("LoadGameInGame", "BackButton")); },
           [&](int) { return TapGadget(ScreenGadget("InGameMenu", "MainMenuButton")); },
           [&](int) {
             askedWithMissionRunning = ScreenShown("LeaveMission") && VelmorGame::CurrentMission &&
                                       !ScreenShown("MainMenu");
             if (const VelmorGUIGadget* p = ScreenGadget("LeaveMission", "LeaveMissionPanel"))
               question = GadgetBox(*p);
             Shoot("leave-mission");
             return true;
           },
           [&](int) { return TapGadget(ScreenGadget("LeaveMission", "NoButton")); },
           [&](int) {
             missionAfterNo = VelmorGame::CurrentMission && ScreenShown("InGameMenu") &&
                              !ScreenShown("LeaveMission") && !ScreenShown("MainMenu");
             return TapGadget(ScreenGadget("InGameMenu", "MainMenuButton"));
           },
           [&](int) { return TapGadget(ScreenGadget("LeaveMission", "YesButton")); },
           [&, first = 0](int frame) mutable {
             if (first == 0) first = frame;
             menuAfterYes = ScreenShown("MainMenu") ? 1 : 0;
             return menuAfterYes == 1 || frame > first + 60;
           },
       });
  ASSERT_EQ(Tour({"--mission", "Missions/Demo/Mission.xml"}, steps),
            static_cast<int>(steps.size()));
  const Image menu = Shot("in-game-menu"), save = Shot("save-page");
  const Image load = Shot("load-page"), leave = Shot("leave-mission");
  ASSERT_FALSE(save.Empty());

  // The save page hides the in-game menu and the HUD: where their buttons lay, and no gadget of
  // the page lies, the page's flat background shows.
  ASSERT_FALSE(menuButtons.empty());
  std::vector<Box> under = menuButtons;
  under.push_back(hudMenu);
  for (const Box& b : under) {
    const double shows = ShareWhere(save, b, [&](int x, int y, uint32_t c) {
      for (const Box& g : pageGadgets) {
        if (g.Holds(x, y)) return false;
      }
      return Differ(c, save.At(std::clamp(WindowX(20), 0, save.width - 1), y));
    });
    EXPECT_LT(shows, 0.02) << "what is under the save page shows through at y " << b.y0;
  }
  // An empty slot offers a save and no delete.
  EXPECT_GT(Unevenness(save, emptySave), 0.05) << "no Save on an empty slot";
  EXPECT_LT(Unevenness(save, emptyDelete), 0.02) << "Delete offered on an empty slot";

  // The load page: the saved slot offers Load and Delete and shows the game's screenshot; the
  // empty slots offer neither.
  EXPECT_GT(Unevenness(load, filledLoad), 0.05);
  EXPECT_GT(Unevenness(load, filledDelete), 0.05);
  for (const Box& b : emptyLoadButtons) {
    EXPECT_LT(Unevenness(load, b), 0.02) << "a button offered on an empty slot at y " << b.y0;
  }
  // (An empty slot's picture is black throughout; the saved game's has the lit yard, less the
  // briefing window's dark face over its top left.)
  ASSERT_GT(preview.Area(), 0);
  EXPECT_GT(ShareWhere(load, preview, [](int, int, uint32_t c) { return Luma(c) > 30; }), 0.2)
      << "the saved game's screenshot is not shown";

  // Main Menu asks first; No keeps the mission, Yes leaves it.
  EXPECT_EQ(askedWithMissionRunning, 1);
  ASSERT_GT(question.Area(), 0);
  EXPECT_GT(ChangedShare(menu, leave, question), 0.3) << "the question is not drawn";
  EXPECT_EQ(missionAfterNo, 1);
  EXPECT_EQ(menuAfterYes, 1);
}

TEST_F(MissionScreensViewTest, AGameSavedWhileAimingAnAttackIsLoadedAimingIt) {
  Box aimed;
  int modeBefore = -1, modeAfter = -1, attackAfter = -1;
  std::vector<Step> steps = {
      [&](int) {
        if (!PlayerHasTurn()) return false;
        VelmorGUIMouse::HideCursor();
        const auto button = VelmorHUD::Button(VelmorHUD::AimedShot);
        if (!button) return false;
        aimed = GadgetBox(*button);
        return TapGadget(button.get());
      },
      [&](int) {
        modeBefore = VelmorGame::ActionMode;
        Shoot("aiming");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("HUD", "MenuButton")); },
      [&](int) { return TapGadget(ScreenGadget("InGameMenu", "SaveButton")); },
  };
  Then(steps, SaveInSlot1AndOpenLoadPage());
  Then(steps, {
                  [&](int) { return TapGadget(ScreenGadget("LoadGameInGame", "Load1Button")); },
                  [&, first = 0](int frame) mutable {
                    if (first == 0) first = frame;
                    return PlayerHasTurn() && frame > first + 30;
                  },
                  [&](int) {
                    modeAfter = VelmorGame::ActionMode;
                    attackAfter = VelmorGame::AttackMode;
                    Shoot("loaded-aiming");
                    return true;
                  },
              });
  ASSERT_EQ(Tour({"--mission", "Missions/Demo/Mission.xml"}, steps),
            static_cast<int>(steps.size()));
  const Image before = Shot("aiming"), after = Shot("loaded-aiming");
  ASSERT_FALSE(before.Empty());
  ASSERT_FALSE(after.Empty());
  EXPECT_EQ(modeBefore, VelmorGame::ACTIONMODE_ATTACK);
  EXPECT_EQ(modeAfter, VelmorGame::ACTIONMODE_ATTACK);
  EXPECT_EQ(attackAfter, VelmorGame::ATTACKMODE_AIMED);
  // The HUD's aimed-shot button looks as it did when the game was saved: set.
  ASSERT_GT(aimed.Area(), 0);
  EXPECT_LT(ChangedShare(before, after, aimed), 0.1) << "the attack button is not set after a load";
}

}  // namespace
}  // namespace velmor::test
