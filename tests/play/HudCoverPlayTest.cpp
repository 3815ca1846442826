// The screens a player opens over a mission, played by the mouse and keys through the X server on
// the demo mission: what he clicks and types on them reaches nothing under them. The save and load
// pages' Next turns the page and leaves the HUD's buttons beneath it alone; keys typed on the
// options' Keys page (a key's name, the hot keys of Snap and Run) leave the soldier's points, his
// orders and the HUD's buttons as they were; a double click on the overwrite question's Yes, its
// second press on the same pixel or a hand's few pixels off, saves and picks nothing on the map
// where a click picks a target once the question is long gone.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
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

// From the overwrite question's Yes, where it is drawn, to the nearest tile the selected soldier
// can walk to, in window pixels; (0, 0) without one.
std::pair<int, int> YesToReachableTile() {
  const VelmorGUIGadget* yes = ScreenGadget("SaveGameOverwrite", "YesButton");
  const auto& level = VelmorGame::CurrentLevel;
  if (!yes || !level || !level->PathSystem) return {0, 0};
  const auto [x, y] = GadgetMiddle(*yes);
  const VelmorPathSystem& grid = *level->PathSystem;
  std::pair<int, int> nearest{0, 0};
  long best = -1;
  for (const auto& node : grid.ViableNodes) {
    if (!node || !grid.GetPathAt(node->MapX, node->MapZ)) continue;
    const auto [nx, ny] = WorldPixel(node->X, node->Y[0], node->Z);
    const long d = static_cast<long>(nx - x) * (nx - x) + static_cast<long>(ny - y) * (ny - y);
    if (best < 0 || d < best) best = d, nearest = {nx - x, ny - y};
  }
  return nearest;
}

// A tile the selected soldier can walk to lies where Yes is drawn, its middle rather than its
// edge.
bool ReachableTileUnderYes() {
  const VelmorGUIGadget* yes = ScreenGadget("SaveGameOverwrite", "YesButton");
  const auto& level = VelmorGame::CurrentLevel;
  const auto soldier = VelmorGame::SelectedActor();
  if (!yes || !level || !level->PathSystem || !soldier || !soldier->PathNode) return false;
  const auto [x, y] = GadgetMiddle(*yes);
  float fx = 0.0f, fy = soldier->PathNode->Y[0], fz = 0.0f;
  VelmorGame::GraphicsEngine->GetMousePickYPlaneIntersection(x, y, fy, fx, fz);
  const float px = fx, pz = fz;
  const auto node = level->PathSystem->FindNode(fx, fy, fz, 0);
  return node && node != soldier->PathNode &&
         level->PathSystem->GetPathAt(node->MapX, node->MapZ) && std::abs(px - node->X) < 0.3f &&
         std::abs(pz - node->Z) < 0.3f;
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
  std::vector<std::string> keys_;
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
  Squad before;
  // The second press on Yes's very pixel, then two pixels off, as a hand's double click lands.
  constexpr std::array<int, 2> kStrays = {0, 2};
  std::array<Squad, kStrays.size()> after;
  bool asked = false, live = false;
  Ready(player);
  // A first save fills slot 1; the later ones, into the same slot, ask first.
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
      .Wait(10);
  // The camera panned with the arrow keys until a tile the soldier can reach lies under Yes.
  for (int i = 0; i < 40; ++i) {
    player.OnlyIf([] { return !ReachableTileUnderYes(); },
                  [&] {
                    // The keys that bring the tile towards Yes, tapped.
                    player
                        .Do([&] {
                          const auto [dx, dy] = YesToReachableTile();
                          keys_.clear();
                          if (std::abs(dx) >= 10) keys_.emplace_back(dx > 0 ? "Right" : "Left");
                          if (std::abs(dy) >= 8) keys_.emplace_back(dy < 0 ? "Up" : "Down");
                          for (const auto& k : keys_) hands_.Key(k, true);
                        })
                        .Wait(1)
                        .Do([&] {
                          for (const auto& k : keys_) hands_.Key(k, false);
                        })
                        .Wait(15);
                  });
  }
  player.Wait(10).Do([&] { before = Squad::Now(); });
  for (std::size_t i = 0; i < kStrays.size(); ++i) {
    const int stray = kStrays[i];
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
        // Yes, double-clicked: the second press two frames after the first.
        .Click(Middle("SaveGameOverwrite", "YesButton"))
        .Wait(1)
        .Click([stray] {
          const auto [x, y] = Middle("SaveGameOverwrite", "YesButton")();
          return std::make_pair(x + stray, y + stray / 2);
        })
        .WaitUntil(
            "saved", [] { return !ScreenShown("SaveGame") && !ScreenShown("InGameMenu"); }, 300)
        .Wait(40)
        .Do([&, i] { after[i] = Squad::Now(); });
  }
  // Where Yes was, a click once the question is long gone picks a target: the double clicks
  // could have.
  player.Click(Middle("SaveGameOverwrite", "YesButton")).Wait(10).Do([&] {
    live = Squad::Now().moveTarget;
  });
  Run(player);
  EXPECT_TRUE(asked);
  for (std::size_t i = 0; i < kStrays.size(); ++i) {
    ExpectUnchanged(before, after[i],
                    "after the double click, " + std::to_string(kStrays[i]) + " pixels off");
  }
  EXPECT_TRUE(live) << "no tile the soldier reaches lies under Yes";
}

}  // namespace
}  // namespace velmor::test
