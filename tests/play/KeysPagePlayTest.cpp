// The options screen's Keys page as a player uses it from the main menu, by the mouse and keys
// through the X server: picking an action readies its name box (empty, with the keyboard), so a
// key's name typed next binds that action; a second action's box does not keep the first name; a
// key bound to two actions is reported; the HUD's actions say that their keys are kept for later;
// and a pick scrolled out of view is let go, so that a name typed then binds nothing.

#include <gtest/gtest.h>

#include <string>

#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIScrolledGadget.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {
namespace {

VelmorGUIListbox* Actions() {
  return dynamic_cast<VelmorGUIListbox*>(ScreenGadget("Options", "KeyActions"));
}

std::string Caption(const std::string& gadget) {
  const VelmorGUIGadget* g = ScreenGadget("Options", gadget);
  return g ? g->Caption : "(missing)";
}

// Where a player clicks the list's row (its left part, where the action's name is written).
PlayerScript::Point Row(std::size_t row) {
  return [row] {
    const VelmorGUIListbox* list = Actions();
    if (!list || row >= list->Slots.size()) return std::make_pair(-1, -1);
    const VelmorGUIGadget& slot = *list->Slots[row];
    return GuiPixel(static_cast<float>(slot.X + 10), static_cast<float>(slot.Y + 5));
  };
}

// The list's down arrow.
std::pair<int, int> DownArrow() {
  const VelmorGUIListbox* list = Actions();
  if (!list) return {-1, -1};
  return GuiPixel(
      static_cast<float>(list->X + list->width - VelmorGUIScrolledGadget::DownWidth() / 2),
      static_cast<float>(list->Y + list->height - VelmorGUIScrolledGadget::DownHeight() / 2));
}

class KeysPagePlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(hands_.Ok()) << hands_.Error();
  }

  // A key's name typed as a person types it (the underscore with Shift) and Return.
  void TypeName(PlayerScript& player, const std::string& name) {
    for (char c : name) {
      if (c == '_') {
        player.Do([this] { hands_.Key("Shift_L", true); }).Press("minus").Do([this] {
          hands_.Key("Shift_L", false);
        });
      } else {
        player.Press(std::string(1, c));
      }
    }
    player.Press("Return").Wait(3);
  }

  XTestInput hands_;
};

TEST_F(KeysPagePlayTest, APickReadiesItsNameBoxSharedKeysAreToldAndAPickOutOfViewIsLetGo) {
  PlayerScript player(hands_);
  std::string firstBox, firstShown, secondBox, sharedShown, hudShown, goneShown;
  bool firstFocused = false, goneFocused = true;
  int gonePick = 0;
  std::size_t rows = 0;
  player
      .WaitUntil(
          "the main menu", [] { return ScreenGadget("MainMenu", "OptionsButton") != nullptr; }, 200)
      .Wait(5)
      .Click([] { return GadgetMiddle(*ScreenGadget("MainMenu", "OptionsButton")); })
      .WaitUntil(
          "the options", [] { return GadgetShown(ScreenGadget("Options", "OptionsWindow")); }, 60)
      .Wait(5)
      .Click([] { return GadgetMiddle(*ScreenGadget("Options", "KeysTab")); })
      .Wait(5)
      .Do([&] { rows = Actions() ? Actions()->Slots.size() : 0; })
      // The first action picked: its box is empty and has the keyboard.
      .Click(Row(0))
      .Wait(3)
      .Do([&] {
        firstBox = Caption("KeyName");
        firstShown = Caption("KeyShown");
        firstFocused = VelmorGUIInputbox::Focused() == ScreenGadget("Options", "KeyName");
      });
  // A name typed straight away binds it.
  TypeName(player, "key_j");
  // The second action: its box starts empty again; the same name is told as shared.
  player.Click(Row(1)).Wait(3).Do([&] { secondBox = Caption("KeyName"); });
  TypeName(player, "key_j");
  player
      .Do([&] { sharedShown = Caption("KeyShown"); })
      // The list scrolled one row down: the last row shows the HUD's first action, whose key is
      // kept for later.
      .Click([] { return DownArrow(); })
      .Wait(3)
      .Click(Row(9))
      .Wait(3)
      .Do([&] { hudShown = Caption("KeyShown"); });
  // The list scrolled on down until the picked row has left its view.
  for (int click = 0; click < 15; ++click) player.Click([] { return DownArrow(); }).Wait(2);
  player.Wait(3).Do([&] {
    gonePick = Actions() ? Actions()->GetSelectedGadgetItem() : 0;
    goneShown = Caption("KeyShown");
    goneFocused = VelmorGUIInputbox::Focused() == ScreenGadget("Options", "KeyName");
  });
  TypeName(player, "key_q");
  std::string moveKey, leftKey, rightKey;
  player.Do([&] {
    moveKey = VelmorGameSettings::GetKeyBinding("HUDMove");
    leftKey = VelmorGameSettings::GetKeyBinding("PanCameraLeft");
    rightKey = VelmorGameSettings::GetKeyBinding("PanCameraRight");
  });

  const int code = Play({}, [&](const std::string& part) {
    if (part != "Render") return;
    hands_.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 2000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(player.Failure(), "");
  ASSERT_EQ(rows, 10u) << "the test scrolls a list of ten rows";

  EXPECT_EQ(firstBox, "");
  EXPECT_TRUE(firstFocused) << "the picked action's name box did not take the keyboard";
  EXPECT_EQ(firstShown, "Pan camera left: KEY_LEFTARROW");
  EXPECT_EQ(leftKey, "KEY_J");
  EXPECT_EQ(secondBox, "") << "the box kept the previous name";
  EXPECT_EQ(rightKey, "KEY_J");
  EXPECT_EQ(sharedShown, "Pan camera right: KEY_J - also Pan camera left");
  EXPECT_EQ(hudShown, "Move: KEY_M (kept for later)");
  EXPECT_EQ(gonePick, -1) << "the pick stayed on a row out of view";
  EXPECT_EQ(goneShown, "Pick an action first");
  EXPECT_FALSE(goneFocused);
  EXPECT_EQ(moveKey, "KEY_M") << "a name typed after the pick left the view bound an action";
}

}  // namespace
}  // namespace velmor::test
