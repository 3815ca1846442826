// The options screen's two lists as a player meets them in the game's window, by the X server's
// pointer and keyboard: the screen-size list fills its rows with window sizes that fit the desktop
// (a display that lists one mode left one row and three empty ones) and a size chosen there is
// the window's size after Save; in the Keys tab a key typed for an action shows in the action's
// own row at once, and Cancel puts the old key back in the row.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/shell/settings/VelmorGraphicsSettings.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {
namespace {

VelmorGUIGadget* OptionsGadget(const std::string& name) {
  auto options = VelmorInterface::FindByName("Options");
  return options ? options->GetGadgetByName(name) : nullptr;
}

VelmorGUIListbox* List(const std::string& name) {
  return dynamic_cast<VelmorGUIListbox*>(OptionsGadget(name));
}

VelmorGUIGadget* MenuGadget(const std::string& name) {
  const auto menu = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainMenu);
  return menu && menu->Hidden == 0 ? menu->GetGadgetByName(name) : nullptr;
}

bool Shown(const VelmorGUIGadget* g) {
  return g && g->Hidden == 0;
}

// A row of a list as the player sees it: where it lies and what it shows ("" when empty).
struct Row {
  Box box;
  std::string caption;
  bool selected = false;
};

std::vector<Row> Rows(const VelmorGUIListbox& list) {
  std::vector<Row> rows;
  for (const auto& slot : list.Slots) {
    Row row{GadgetBox(*slot), "", false};
    if (const VelmorGUIGadgetItem* item = slot->ShownItem()) {
      row.caption = item->Caption;
      row.selected = item->selected == 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// The pixels of the row's text: the caption is drawn in white over the row's dark field.
int Letters(const Image& image, const Box& row) {
  return CountWhere(image, row, [](uint32_t p) { return Luma(p) > 170; });
}

std::pair<int, int> Middle(const Box& b) {
  return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

class OptionsListsPlayTest : public PlayTest {
 protected:
  // Runs the player's script on the game started at its main menu; false with a failure when the
  // script did not play to its end.
  bool PlayScript(XTestInput& hands, PlayerScript& player) {
    const int code = Play({}, [&](const std::string& part) {
      if (part != "Render") return;
      hands.UseWindow(GameXWindow());
      if (player.Advance() || player.Frames() > 3000) VelmorGame::Terminate();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(player.Failure(), "");
    EXPECT_TRUE(player.Done()) << "the game ended before the script";
    return code == 0 && player.Failure().empty() && player.Done();
  }

  // The main menu's Options button clicked, and the options window up.
  static void OpenOptions(PlayerScript& player) {
    player
        .WaitUntil(
            "the main menu", [] { return Shown(MenuGadget("OptionsButton")); }, 300)
        .Wait(5)
        .Click([] { return GadgetMiddle(*MenuGadget("OptionsButton")); })
        .WaitUntil(
            "the options window", [] { return Shown(OptionsGadget("OptionsWindow")); }, 60)
        .Wait(3);
  }
};

TEST_F(OptionsListsPlayTest, TheScreenSizeListFillsItsRowsWithSizesThatFitAndSaveAppliesOne) {
  const std::string shot = out_.File("sizes.png"), resized = out_.File("resized.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::vector<Row> rows;
  int items = 0, chosen = -1, width = 0, height = 0, savedWidth = 0, savedHeight = 0;
  Box menuButton;
  OpenOptions(player);
  player
      .Do([&] {
        VelmorGUIMouse::HideCursor();
        const VelmorGUIListbox* list = List("Resolutions");
        if (!list) return;
        rows = Rows(*list);
        items = list->CountGadgetItems();
        VelmorGame::GraphicsEngine->TakeScreenshot(shot, 3, nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
          if (rows[i].caption == "800 x 600") chosen = static_cast<int>(i);
        }
      })
      .Wait(2)
      .OnlyIf([&] { return chosen >= 0; },
              [&] {
                player.Click([&] { return Middle(rows[static_cast<std::size_t>(chosen)].box); })
                    .Wait(3)
                    .Click([] { return GadgetMiddle(*OptionsGadget("SaveButton")); })
                    .WaitUntil(
                        "the window resized",
                        [] { return VelmorGame::GraphicsEngine->gWidth == 800; }, 120)
                    .Wait(10)
                    .Do([&] {
                      width = VelmorGame::GraphicsEngine->gWidth;
                      height = VelmorGame::GraphicsEngine->gHeight;
                      savedWidth = VelmorGraphicsSettings::GetWidth();
                      savedHeight = VelmorGraphicsSettings::GetHeight();
                      VelmorGUIMouse::HideCursor();
                      menuButton = GadgetBox(*MenuGadget("OptionsButton"));
                      VelmorGame::GraphicsEngine->TakeScreenshot(resized, 3, nullptr);
                    });
              });
  ASSERT_TRUE(PlayScript(hands, player));

  // Every row shows a size, written where the row is drawn; the window's own size is the one
  // selected when the screen opens. The test's display lists one mode, 1024 x 768.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_GT(items, static_cast<int>(rows.size()) - 1);
  const Image image = ReadPng(shot);
  ASSERT_FALSE(image.Empty());
  int selected = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_FALSE(row.caption.empty()) << "an empty row in the screen-size list";
    int w = 0, h = 0;
    EXPECT_EQ(std::sscanf(row.caption.c_str(), "%d x %d", &w, &h), 2);
    EXPECT_GE(w, 640);
    EXPECT_GE(h, 480);
    EXPECT_LE(w, kWidth) << "wider than the desktop";
    EXPECT_LE(h, kHeight) << "taller than the desktop";
    EXPECT_GT(Letters(image, row.box), 20) << "nothing written in the row";
    if (row.selected) {
      ++selected;
      EXPECT_EQ(row.caption, "1024 x 768");
    }
  }
  EXPECT_EQ(selected, 1);

  // The size chosen by a click is the window's after Save, the settings keep it, and the menu
  // under the closed screen is laid out for it: its Options button drawn inside the new window.
  ASSERT_GE(chosen, 0) << "no 800 x 600 row";
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(savedWidth, 800);
  EXPECT_EQ(savedHeight, 600);
  const Image after = ReadPng(resized);
  ASSERT_FALSE(after.Empty());
  ASSERT_GT(menuButton.Area(), 0);
  EXPECT_TRUE(menuButton.Within(800, 600));
  const Rgb button = MeanOf(after, menuButton);
  EXPECT_GT(button.r, button.b + 30) << "no button drawn where the menu lays it out";
}

TEST_F(OptionsListsPlayTest, AKeyTypedForAnActionShowsInItsRowAtOnceAndCancelPutsTheOldOneBack) {
  const std::string before = out_.File("before.png"), after = out_.File("after.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::vector<Row> rowsBefore, rowsAfter, rowsReopened;
  std::string bindingBefore, bindingAfter, bindingAfterCancel;
  const auto keyRows = [] { return Rows(*List("KeyActions")); };
  OpenOptions(player);
  player.Click([] { return GadgetMiddle(*OptionsGadget("KeysTab")); })
      .WaitUntil(
          "the Keys tab", [] { return Shown(List("KeyActions")); }, 60)
      .Wait(3)
      .Do([&] {
        VelmorGUIMouse::HideCursor();
        rowsBefore = keyRows();
        bindingBefore = VelmorGameSettings::GetKeyBinding("PanCameraLeft");
      })
      // The first row, the action to rebind.
      .Click([&] { return Middle(rowsBefore.at(0).box); })
      .Wait(3)
      .Do([&] { VelmorGame::GraphicsEngine->TakeScreenshot(before, 3, nullptr); })
      .Click([] { return GadgetMiddle(*OptionsGadget("KeyName")); })
      .Wait(3)
      .Press("k")
      .Press("e")
      .Press("y")
      .Do([&] { hands.Key("Shift_L", true); })
      .Wait(2)
      .Press("minus")
      .Wait(2)
      .Do([&] { hands.Key("Shift_L", false); })
      .Wait(2)
      .Press("j")
      .Wait(2)
      .Press("Return")
      .Wait(5)
      .Do([&] {
        VelmorGUIMouse::HideCursor();
        rowsAfter = keyRows();
        bindingAfter = VelmorGameSettings::GetKeyBinding("PanCameraLeft");
        VelmorGame::GraphicsEngine->TakeScreenshot(after, 3, nullptr);
      })
      .Click([] { return GadgetMiddle(*OptionsGadget("CancelButton")); })
      .WaitUntil(
          "the options window closed", [] { return !Shown(OptionsGadget("OptionsWindow")); }, 60)
      .Do([&] { bindingAfterCancel = VelmorGameSettings::GetKeyBinding("PanCameraLeft"); })
      .Wait(3)
      .Click([] { return GadgetMiddle(*MenuGadget("OptionsButton")); })
      .WaitUntil(
          "the options window", [] { return Shown(OptionsGadget("OptionsWindow")); }, 60)
      .Click([] { return GadgetMiddle(*OptionsGadget("KeysTab")); })
      .WaitUntil(
          "the Keys tab", [] { return Shown(List("KeyActions")); }, 60)
      .Wait(3)
      .Do([&] { rowsReopened = keyRows(); });
  ASSERT_TRUE(PlayScript(hands, player));

  ASSERT_GE(rowsBefore.size(), 2u);
  ASSERT_EQ(rowsAfter.size(), rowsBefore.size());
  ASSERT_FALSE(bindingBefore.empty());
  EXPECT_NE(bindingBefore, "KEY_J");
  EXPECT_EQ(rowsBefore[0].caption, "Pan camera left: " + bindingBefore);
  // The typed key is bound, and the action's row says so at once; the next row is untouched.
  EXPECT_EQ(bindingAfter, "KEY_J");
  EXPECT_EQ(rowsAfter[0].caption, "Pan camera left: KEY_J");
  EXPECT_EQ(rowsAfter[1].caption, rowsBefore[1].caption);
  // Cancel put the old key back, in the settings and in the row.
  EXPECT_EQ(bindingAfterCancel, bindingBefore);
  ASSERT_FALSE(rowsReopened.empty());
  EXPECT_EQ(rowsReopened[0].caption, rowsBefore[0].caption);

  // In the window: the row's writing changed where the row is drawn, and nowhere in the next row.
  const Image a = ReadPng(before), b = ReadPng(after);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  const Box& first = rowsAfter[0].box;
  const Box& second = rowsAfter[1].box;
  const auto changed = [&](const Box& box) {
    int n = 0;
    ForEachPixel(a, box, [&](int x, int y, uint32_t c) { n += Differ(c, b.At(x, y)) ? 1 : 0; });
    return n;
  };
  EXPECT_GT(changed(first), 20) << "the row still shows the old key";
  EXPECT_EQ(changed(second), 0);
}

}  // namespace
}  // namespace velmor::test
