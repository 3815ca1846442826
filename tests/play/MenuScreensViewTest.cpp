// The main menu's screens as a player meets them in the game's window: the menu itself, the
// options screen's four tabs, the difficulty choice and the load page, each reached by clicks and
// checked in the game's own screenshot against where the screen's gadgets lie.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/app/VelmorGame.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {
namespace {

class MenuScreensViewTest : public ScreenTourTest {};

// The boxes of the options screen's shown gadgets that draw on the window's face, grown a little
// (the window, the backdrop behind it and the tabs' pages, which span the face, left out).
std::vector<Box> OptionsGadgetBoxes() {
  std::vector<Box> out;
  auto options = VelmorInterface::FindByName("Options");
  if (!options) return out;
  for (VelmorGUIGadget* g : options->CreateListOfGadgets()) {
    const Box b = GadgetBox(*g);
    if (g->Hidden == 0 && b.Area() < 60000) out.push_back(Grown(b, 6));
  }
  return out;
}

TEST_F(MenuScreensViewTest, TheMenusScreensAreWholeAndDoWhatTheirButtonsSay) {
  std::vector<Box> menuColumn, difficultyColumn, optionsGadgets;
  Box window, softness;
  int missionAfterDifficulty = -1, difficultyShown = 0, menuHiddenForDifficulty = 0;
  int modeRows = -1, keyRows = -1;
  std::vector<std::string> modeCaptions, keyCaptions;
  std::vector<Step> steps = {
      [&](int frame) {
        if (!ScreenShown("MainMenu") || frame < 10) return false;
        VelmorGUIMouse::HideCursor();
        menuColumn = ButtonColumn("MainMenu", 412);
        Shoot("main-menu");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("MainMenu", "OptionsButton")); },
      [&](int) {
        const VelmorGUIGadget* w = ScreenGadget("Options", "OptionsWindow");
        if (!GadgetShown(w)) return false;
        window = GadgetBox(*w);
        optionsGadgets = OptionsGadgetBoxes();
        if (const VelmorGUIGadget* s = ScreenGadget("Options", "ShadowSoftness")) {
          softness = GadgetBox(*s);
        }
        if (auto* modes = dynamic_cast<VelmorGUIListbox*>(ScreenGadget("Options", "Resolutions"))) {
          modeRows = modes->CountGadgetItems();
          for (int i = 0; i < modeRows; ++i)
            modeCaptions.push_back(modes->GetGadgetItem(i)->Caption);
        }
        Shoot("options-graphics");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "AudioTab")); },
      [&](int) {
        Shoot("options-audio");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "GameTab")); },
      [&](int) {
        Shoot("options-game");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "KeysTab")); },
      [&](int) {
        if (auto* keys = dynamic_cast<VelmorGUIListbox*>(ScreenGadget("Options", "KeyActions"))) {
          keyRows = keys->CountGadgetItems();
          for (int i = 0; i < keyRows; ++i) keyCaptions.push_back(keys->GetGadgetItem(i)->Caption);
        }
        Shoot("options-keys");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Options", "CancelButton")); },
      [&](int) { return TapGadget(ScreenGadget("MainMenu", "DifficultyButton")); },
      [&, first = 0](int frame) mutable {
        if (first == 0) first = frame;
        if (frame < first + 30) return false;  // time for a mission to start, were one asked for
        missionAfterDifficulty = VelmorGame::CurrentMission ? 1 : 0;
        difficultyShown = ScreenShown("Difficulty") ? 1 : 0;
        menuHiddenForDifficulty = ScreenShown("MainMenu") ? 0 : 1;
        difficultyColumn = ButtonColumn("Difficulty", 412);
        Shoot("difficulty");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("Difficulty", "BackButton")); },
      [&](int) { return TapGadget(ScreenGadget("MainMenu", "LoadButton")); },
      [&](int) {
        Shoot("load-page-menu");
        return true;
      },
      [&](int) { return TapGadget(ScreenGadget("LoadGame", "BackButton")); },
  };
  ASSERT_EQ(Tour({}, steps), static_cast<int>(steps.size()));
  const Image menu = Shot("main-menu"), graphics = Shot("options-graphics");
  const Image keys = Shot("options-keys"), difficulty = Shot("difficulty");
  Shot("options-audio"), Shot("options-game"), Shot("load-page-menu");
  ASSERT_FALSE(menu.Empty());
  ASSERT_FALSE(graphics.Empty());

  // The menu's buttons stand one under another with no hole where a button would be.
  ASSERT_GE(menuColumn.size(), 5u);
  const int buttonHeight = menuColumn.front().y1 - menuColumn.front().y0;
  EXPECT_LT(LongestBareRun(menu, menuColumn), buttonHeight) << "a hole in the main menu";

  // "Choose Difficulty" shows the choice and starts nothing; the choice has no hole either.
  EXPECT_EQ(missionAfterDifficulty, 0) << "a mission started before a difficulty was chosen";
  EXPECT_EQ(difficultyShown, 1);
  EXPECT_EQ(menuHiddenForDifficulty, 1);
  ASSERT_GE(difficultyColumn.size(), 3u);
  EXPECT_LT(LongestBareRun(difficulty, difficultyColumn), buttonHeight)
      << "a hole in the difficulty choice";

  // The options window hides the menu's buttons behind it: where a button lay under the window
  // (and no gadget of the window lies), the window's face looks as it does in the gap just under
  // that button, where nothing lay under it; a button seen through the face lightens it.
  const auto faceMean = [&](const Box& box) {
    Rgb sum;
    int n = 0;
    ForEachPixel(graphics, box, [&](int x, int y, uint32_t c) {
      for (const Box& g : optionsGadgets) {
        if (g.Holds(x, y)) return;
      }
      const Rgb v = RgbOf(c);
      sum.r += v.r, sum.g += v.g, sum.b += v.b;
      ++n;
    });
    if (n > 0) sum.r /= n, sum.g /= n, sum.b /= n;
    return std::make_pair(sum, n);
  };
  int under = 0;
  for (std::size_t i = 0; i + 1 < menuColumn.size(); ++i) {
    const Box& b = menuColumn[i];
    const Box in{std::max(b.x0, window.x0 + 24), std::max(b.y0 + 2, window.y0 + 60),
                 std::min(b.x1, window.x1 - 24), std::min(b.y1 - 2, window.y1 - 24)};
    const Box gap{in.x0, b.y1 + 3, in.x1, std::min(menuColumn[i + 1].y0 - 3, window.y1 - 24)};
    if (in.Area() <= 0 || gap.Area() <= 0) continue;
    const auto [over, n] = faceMean(in);
    const auto [bare, m] = faceMean(gap);
    if (n < 50 || m < 50) continue;
    const double lighter = (over.r - bare.r) + (over.g - bare.g) + (over.b - bare.b);
    EXPECT_LT(lighter, 8.0) << "a menu button shows through the options window at y " << in.y0;
    ++under;
  }
  EXPECT_GT(under, 0);

  // The shadow softness slider shows its value: not an empty bar.
  ASSERT_GT(softness.Area(), 0);
  EXPECT_GT(ShareWhere(graphics, softness,
                       [](int, int, uint32_t c) { return GreenOf(c) > RedOf(c) + 40; }),
            0.15)
      << "the softness slider is an empty bar";

  // The screen sizes are sizes, each row a mode; the keys' rows name the key of each action.
  ASSERT_GT(modeRows, 0);
  for (const std::string& row : modeCaptions) {
    EXPECT_EQ(row.find('@'), std::string::npos) << row;
    EXPECT_NE(row.find(" x "), std::string::npos) << row;
  }
  ASSERT_GT(keyRows, 0);
  for (const std::string& row : keyCaptions) {
    EXPECT_NE(row.find(": "), std::string::npos) << row;
    EXPECT_EQ(row.find("HUD"), std::string::npos) << row;
  }
  EXPECT_FALSE(keys.Empty());
}

}  // namespace
}  // namespace velmor::test
