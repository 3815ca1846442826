// The screens a player opens over a mission, played by the mouse and keys through the X server on
// the demo mission: what he clicks and types on them reaches nothing under them. The save and load
// pages' Next turns the page and leaves the HUD's buttons beneath it alone; keys typed on the
// options' Keys page (a key's name, the hot keys of Snap and Run) leave the soldier's points, his
// orders and the HUD's buttons as they were; a double click on the overwrite question's Yes saves
// and picks nothing on the map.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {
namespace {

// What the soldier and the HUD hold that a stray click or key would change.
struct Squad {
  std::string soldier;
  int points = -1;
  int mode = -1;
  std::array<int, VelmorHUD::ActionButtonCount> lit{};
  bool busy = false;
  bool moveTarget = false;

  static Squad Now() {
    Squad s;
    s.soldier = SelectedName();
    if (const auto actor = VelmorGame::SelectedActor()) s.points = actor->ActionPoints;
    s.mode = VelmorGame::ActionMode;
    for (int b = 0; b < VelmorHUD::ActionButtonCount; ++b) {
      const auto button = VelmorHUD::Button(static_cast<VelmorHUD::ActionButton>(b));
      s.lit[static_cast<std::size_t>(b)] = button ? button->State : -1;
    }
    s.busy = VelmorGame::IsBusy() == 1 || VelmorGame::IsWaiting() == 1;
    s.moveTarget = VelmorGame::CurrentLevel && VelmorGame::CurrentLevel->PathSystem &&
                   VelmorGame::CurrentLevel->PathSystem->CurrentEndNode != nullptr;
    return s;
  }
};

void ExpectUnchanged(const Squad& before, const Squad& after, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(after.soldier, before.soldier);
  EXPECT_EQ(after.points, before.points) << "the soldier's points were spent";
  EXPECT_EQ(after.mode, before.mode) << "the HUD's action changed";
  for (int b = 0; b < VelmorHUD::ActionButtonCount; ++b) {
    EXPECT_EQ(after.lit[static_cast<std::size_t>(b)], before.lit[static_cast<std::size_t>(b)])
        << VelmorHUD::ButtonName(static_cast<VelmorHUD::ActionButton>(b)) << " changed";
  }
  EXPECT_FALSE(after.busy) << "an order was given";
  EXPECT_FALSE(after.moveTarget) << "a move target was picked";
}

// The options screen closes by hiding its window, not itself.
bool OptionsUp() {
  return GadgetShown(ScreenGadget("Options", "OptionsWindow"));
}

class HudCoverPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_TRUE(DropOpeningCutscene());
    ASSERT_TRUE(hands_.Ok()) << hands_.Error();
  }

  static PlayerScript::Point Middle(const std::string& screen, const std::string& gadget) {
    return [screen, gadget] {
      const VelmorGUIGadget* g = ScreenGadget(screen, gadget);
      return g ? GadgetMiddle(*g) : std::make_pair(-1, -1);
    };
  }

  // The squad's turn with the briefing put away and the pointer parked on the HUD's bar.
  static void Ready(PlayerScript& player) {
    player.WaitUntil("the squad's turn", PlayerHasTurn, 900)
        .Wait(5)
        .Click([] {
          return GadgetMiddle(
              *Gadget(VelmorInterfaceManager::MainGameHUD, "ShowHideMissionButton"));
        })
        .Wait(10);
  }

  static void OpenMenu(PlayerScript& player) {
    player.Click(Middle("HUD", "MenuButton"))
        .WaitUntil(
            "the in-game menu", [] { return ScreenShown("InGameMenu"); }, 60)
        .Wait(5);
  }

  void Run(PlayerScript& player) {
    const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
      if (part != "Render") return;
      hands_.UseWindow(GameXWindow());
      if (player.Advance() || player.Frames() > 4000) VelmorGame::Terminate();
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(player.Failure(), "");
    EXPECT_TRUE(player.Done());
  }

  XTestInput hands_;
};

TEST_F(HudCoverPlayTest, TheSaveAndLoadPagesNextTurnsThePageAndReachesNothingUnderIt) {
  PlayerScript player(hands_);
  Squad before;
  std::array<std::string, 2> pages;
  std::array<Squad, 2> after;
  Ready(player);
  player.Do([&] { before = Squad::Now(); });
  const std::array<std::pair<const char*, const char*>, 2> routes = {
      {{"SaveButton", "SaveGame"}, {"LoadButton", "LoadGameInGame"}}};
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const std::string button = routes[i].first, page = routes[i].second;
    OpenMenu(player);
    player.Click(Middle("InGameMenu", button))
        .WaitUntil(
            page, [page] { return ScreenShown(page); }, 60)
        .Wait(5)
        .Click(Middle(page, "NextPageButton"))
        .Wait(20)
        .Do([&, i, page] {
          if (const VelmorGUIGadget* label = ScreenGadget(page, "PageLabel"))
            pages[i] = label->Caption;
          after[i] = Squad::Now();
        })
        .Click(Middle(page, "BackButton"))
        .WaitUntil(
            "the page closed", [page] { return !ScreenShown(page); }, 60)
        .Click(Middle("InGameMenu", "ResumeButton"))
        .WaitUntil(
            "back in the game", [] { return !ScreenShown("InGameMenu"); }, 60)
        .Wait(10);
  }
  Run(player);
  for (std::size_t i = 0; i < routes.size(); ++i) {
    SCOPED_TRACE(routes[i].second);
    EXPECT_EQ(pages[i], "Page 2") << "Next did not turn the page";
    ExpectUnchanged(before, after[i], std::string(routes[i].second) + "'s Next");
  }
}

TEST_F(HudCoverPlayTest, KeysTypedInTheOptionsReachNothingUnderThem) {
  PlayerScript player(hands_);
  Squad before, typed, closed;
  Ready(player);
  player.Do([&] { before = Squad::Now(); })
      .Click([] { return GadgetMiddle(*VelmorHUD::OptionsButton()); })
      .WaitUntil("the options", OptionsUp, 60)
      .Wait(5)
      .Click(Middle("Options", "KeysTab"))
      .Wait(5)
      // The first action picked, its box clicked and a key's name typed into it.
      .Click([] {
        auto* actions = dynamic_cast<VelmorGUIListbox*>(ScreenGadget("Options", "KeyActions"));
        if (!actions || actions->Slots.empty()) return std::make_pair(-1, -1);
        const VelmorGUIGadget& row = *actions->Slots.front();
        return GuiPixel(static_cast<float>(row.X + 10), static_cast<float>(row.Y + 5));
      })
      .Wait(3)
      .Click(Middle("Options", "KeyName"))
      .Wait(3);
  for (const char* key : {"k", "e", "y", "j", "s", "r", "g", "a", "m"}) player.Press(key).Wait(2);
  player.Wait(10)
      .Do([&] { typed = Squad::Now(); })
      .Click(Middle("Options", "CancelButton"))
      .WaitUntil(
          "the options closed", [] { return !OptionsUp(); }, 60)
      .Wait(20)
      .Do([&] { closed = Squad::Now(); });
  Run(player);
  ExpectUnchanged(before, typed, "while typing");
  ExpectUnchanged(before, closed, "after Cancel");
}

TEST_F(HudCoverPlayTest, ADoubleClickOnTheOverwriteQuestionsYesSavesAndPicksNothingOnTheMap) {
  PlayerScript player(hands_);
  Squad before, after;
  bool asked = false;
  Ready(player);
  // A first save fills slot 1; the second, into the same slot, asks first.
  OpenMenu(player);
  player.Click(Middle("InGameMenu", "SaveButton"))
      .WaitUntil(
          "the save page", [] { return ScreenShown("SaveGame"); }, 60)
      .Wait(5)
      .Click(Middle("SaveGame", "Save1Button"))
      .WaitUntil(
          "saved", [] { return !ScreenShown("SaveGame") && !ScreenShown("InGameMenu"); }, 300)
      .WaitUntil("the squad's turn", PlayerHasTurn, 300)
      .Wait(20)
      // The move mode, where a click on the floor picks a target.
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .WaitUntil(
          "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 60)
      .Wait(10)
      .Do([&] { before = Squad::Now(); });
  OpenMenu(player);
  player.Click(Middle("InGameMenu", "SaveButton"))
      .WaitUntil(
          "the save page", [] { return ScreenShown("SaveGame"); }, 60)
      .Wait(5)
      .Click(Middle("SaveGame", "Save1Button"))
      .WaitUntil(
          "the overwrite question", [] { return ScreenShown("SaveGameOverwrite"); }, 60)
      .Wait(5)
      .Do([&] { asked = true; })
      // Yes, double-clicked: the second press a tenth of a second after the first.
      .Click(Middle("SaveGameOverwrite", "YesButton"))
      .Wait(8)
      .Click(Middle("SaveGameOverwrite", "YesButton"))
      .WaitUntil(
          "saved", [] { return !ScreenShown("SaveGame") && !ScreenShown("InGameMenu"); }, 300)
      .Wait(40)
      .Do([&] { after = Squad::Now(); });
  Run(player);
  EXPECT_TRUE(asked);
  ExpectUnchanged(before, after, "after the double click");
}

}  // namespace
}  // namespace velmor::test
