// The HUD of the Outpost mission as a player sees it in the game's window, played through the X
// server: the selected soldier's hit points drawn as a filled bar; a disabled button (Melee, with
// a rifle in hand) drawn darker than an enabled one and, when the pointer rests on it, the action
// preview saying why; a button's preview gone once the pointer has left the button; the Ambush
// button drawn on once the ambush is set; the options screen opened from the HUD's button and
// from the in-game menu, and closed back to the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {
namespace {

VelmorGUIGadget* HudGadget(const std::string& name) {
  const auto hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
  return hud ? hud->GetGadgetByName(name) : nullptr;
}

VelmorGUIGadget* ScreenGadget(const std::string& screen, const std::string& name) {
  const auto found = VelmorInterface::FindByName(screen);
  return found ? found->GetGadgetByName(name) : nullptr;
}

bool HudReady() {
  const auto hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
  return PlayerHasTurn() && hud && hud->Hidden == 0 &&
         VelmorGame::ActionMode != VelmorGame::ACTIONMODE_CUTSCENE && VelmorGame::SelectedActor();
}

// The window pixel at the middle of the named HUD gadget (the HUD's own when it is missing).
PlayerScript::Point Middle(const std::string& name) {
  return [name] {
    const VelmorGUIGadget* g = HudGadget(name);
    return g ? GadgetMiddle(*g) : std::make_pair(0, 0);
  };
}
PlayerScript::Point MiddleOf(const std::string& screen, const std::string& name) {
  return [screen, name] {
    const VelmorGUIGadget* g = ScreenGadget(screen, name);
    return g ? GadgetMiddle(*g) : std::make_pair(0, 0);
  };
}

Box HudBox(const std::string& name) {
  const VelmorGUIGadget* g = HudGadget(name);
  return g ? GadgetBox(*g) : Box{};
}

// The share of the box's pixels drawn in a clear green (the hit points bar's colour).
double GreenBarShare(const Image& image, const Box& box) {
  const int all = CountWhere(image, box, [](uint32_t) { return true; });
  const int green = CountWhere(image, box, [](uint32_t c) {
    const int r = static_cast<int>(RedOf(c)), g = static_cast<int>(GreenOf(c)),
              b = static_cast<int>(BlueOf(c));
    return g > r + 60 && g > b + 60;
  });
  return all == 0 ? 0.0 : static_cast<double>(green) / all;
}

// How many of the box's pixels are bright as a caption's letters are.
int BrightPixels(const Image& image, const Box& box) {
  return CountWhere(image, box, [](uint32_t c) { return Luma(c) > 180; });
}

std::string Describe(const Box& b) {
  return "(" + std::to_string(b.x0) + "," + std::to_string(b.y0) + ")-(" + std::to_string(b.x1) +
         "," + std::to_string(b.y1) + ")";
}

double MeanLuma(const Image& image, const Box& box) {
  const Rgb m = MeanOf(image, box);
  return 0.299 * m.r + 0.587 * m.g + 0.114 * m.b;
}

class HudButtonsPlayTest : public PlayTest {
 protected:
  // Runs the Outpost mission from its first turn (its opening cutscene skipped) with the script.
  int PlayOutpost(XTestInput& hands, PlayerScript& player, int limit) {
    return Play({"--mission", "Missions/Outpost/Mission.xml"}, [&](const std::string& part) {
      if (VelmorGame::CurrentMission && VelmorGame::CurrentMission->Started == 0) {
        VelmorGame::CurrentMission->OnStartCutscene.clear();
      }
      if (part != "Render") return;
      hands.UseWindow(GameXWindow());
      if (player.Advance() || player.Frames() > limit) VelmorGame::Terminate();
    });
  }
  void Shoot(const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(out_.File(file), 3, nullptr);
  }
  Image Shot(const std::string& file) { return ReadPng(out_.File(file)); }
};

// The hit points bar's box split at the soldier's share of his hit points.
struct BarSplit {
  Box filled, empty;
};
BarSplit SplitBar(const VelmorActor& soldier) {
  const VelmorGUIGadget* bar = HudGadget("HitPointsBar");
  if (!bar || soldier.MaximumHitPoints <= 0) return {};
  const float share = static_cast<float>(soldier.HitPoints) / soldier.MaximumHitPoints;
  const float x0 = static_cast<float>(bar->X), y0 = static_cast<float>(bar->Y);
  const float x1 = x0 + static_cast<float>(bar->width), y1 = y0 + static_cast<float>(bar->height);
  const float split = x0 + share * static_cast<float>(bar->width);
  // A pixel of margin each side of the split and round the bar's ends.
  return {WindowBox(x0 + 1, y0 + 1, split - 2, y1 - 1),
          WindowBox(split + 2, y0 + 1, x1 - 1, y1 - 1)};
}

TEST_F(HudButtonsPlayTest, HealthBarsDisabledButtonsPreviewsAndTheAmbushAsThePlayerSeesThem) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  BarSplit fullBar, hurtBar;
  Box melee, snap, preview, ambush;
  int meleeEnabled = -1, previewShownAfterLeaving = -1, ambushState = -1;
  std::string hintName, hintDescription, stepped, firstName;
  std::shared_ptr<VelmorActor> first;
  player.WaitUntil("the squad's first turn", HudReady, 900)
      .Move(MiddleOf("HUD", "ActionPointBar"))
      .Wait(10)
      .Do([&] {
        first = VelmorGame::SelectedActor();
        firstName = first->getName();
        fullBar = SplitBar(*first);
        melee = HudBox("MeleeAttackButton");
        snap = HudBox("SnapShotButton");
        preview = HudBox("ActionPreviewCanvas");
        meleeEnabled = VelmorHUD::Button(VelmorHUD::MeleeAttack)->Enabled;
        Shoot("start.png");
      })
      .Wait(3)
      // Hurt, as a hit leaves him: the game puts the HUD to the soldier's new state.
      .Do([&] {
        first->HitPoints = first->MaximumHitPoints / 2;
        VelmorHUD::SetToActor(first);
      })
      .Wait(3)
      .Do([&] {
        hurtBar = SplitBar(*first);
        Shoot("hurt.png");
      })
      // The pointer rests on the disabled Melee button.
      .Move(Middle("MeleeAttackButton"))
      .WaitUntil(
          "the disabled button's preview", [] { return VelmorActionPreview::Shown() == 1; }, 60)
      .Wait(3)
      .Do([&] {
        hintName = VelmorActionPreview::Name();
        hintDescription = VelmorActionPreview::Description();
        Shoot("hint.png");
      })
      // Next Unit: its preview while the pointer is on it, gone once the pointer has left.
      .Move(Middle("NextUnitButton"))
      .WaitUntil(
          "Next Unit's preview", [] { return VelmorActionPreview::Name() == "Next Unit"; }, 60)
      .Click(Middle("NextUnitButton"))
      .WaitUntil(
          "the next soldier", [&] { return HudReady() && VelmorGame::SelectedActor() != first; },
          300)
      .Move(Middle("ActionPointBar"))
      .Wait(10)
      .Do([&] {
        stepped = VelmorGame::SelectedActor()->getName();
        previewShownAfterLeaving = VelmorActionPreview::Shown();
        Shoot("left.png");
      })
      // The ambush, set by its key.
      .Press("o")
      .WaitUntil(
          "the ambush set",
          [] {
            const auto actor = VelmorGame::SelectedActor();
            return HudReady() && actor && actor->PassiveAttackActionPoints > 0;
          },
          300)
      .Wait(5)
      .Do([&] {
        ambush = HudBox("PassiveAttackButton");
        ambushState = VelmorHUD::Button(VelmorHUD::PassiveAttack)->State;
        Shoot("ambush.png");
      });

  ASSERT_EQ(PlayOutpost(hands, player, 3000), 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";
  const Image start = Shot("start.png"), hurt = Shot("hurt.png"), hint = Shot("hint.png"),
              left = Shot("left.png"), set = Shot("ambush.png");
  ASSERT_FALSE(start.Empty() || hurt.Empty() || hint.Empty() || left.Empty() || set.Empty());

  // Hit points: the bar filled as far as the soldier's share, and no further.
  ASSERT_GT(fullBar.filled.Area(), 100);
  EXPECT_GT(GreenBarShare(start, fullBar.filled), 0.9) << Describe(fullBar.filled);
  ASSERT_GT(hurtBar.filled.Area(), 100);
  ASSERT_GT(hurtBar.empty.Area(), 100);
  EXPECT_GT(GreenBarShare(hurt, hurtBar.filled), 0.9) << Describe(hurtBar.filled);
  EXPECT_LT(GreenBarShare(hurt, hurtBar.empty), 0.05);

  // The rifleman's Melee button is disabled and drawn darker than the enabled Snap button beside
  // it (both unchecked, neither under the pointer).
  EXPECT_EQ(meleeEnabled, 0);
  ASSERT_GT(melee.Area(), 400);
  EXPECT_LT(MeanLuma(start, melee), 0.75 * MeanLuma(start, snap));
  // Resting on it, the preview names the action and says why.
  EXPECT_EQ(hintName, "Melee: Unavailable");
  EXPECT_NE(hintDescription.find("cannot strike"), std::string::npos) << hintDescription;
  // The preview panel's three lines of text are drawn there, and were not before.
  ASSERT_GT(preview.Area(), 1000);
  EXPECT_LT(BrightPixels(hurt, preview), 20);
  EXPECT_GT(BrightPixels(hint, preview), 100);

  // The pointer left Next Unit: the preview went with it.
  EXPECT_NE(stepped, firstName);
  EXPECT_EQ(previewShownAfterLeaving, 0);
  EXPECT_LT(BrightPixels(left, preview), 20);

  // The ambush set: its button is drawn on.
  EXPECT_EQ(ambushState, 1);
  ASSERT_GT(ambush.Area(), 400);
  EXPECT_GT(ChangedShare(left, set, {ambush.x0, ambush.y0, ambush.x1, ambush.y1}), 0.3);
}

TEST_F(HudButtonsPlayTest, OptionsOpenFromTheHudAndTheInGameMenuAndCloseBackToTheGame) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  Box window, menuOptions;
  int pausedWithOptions = -1, pausedAfter = -1, menuHiddenWithOptions = -1;
  int pausedAfterMenuOptions = -1;
  auto optionsShown = [] {
    const VelmorGUIGadget* w = ScreenGadget("Options", "OptionsWindow");
    const auto screen = VelmorInterface::FindByName("Options");
    return w && w->Hidden == 0 && screen && screen->Hidden == 0;
  };
  auto optionsHidden = [] {
    const VelmorGUIGadget* w = ScreenGadget("Options", "OptionsWindow");
    return !w || w->Hidden == 1;
  };
  auto menuShown = [] {
    const auto menu = VelmorInterface::FindByName("InGameMenu");
    return menu && menu->Hidden == 0;
  };
  player.WaitUntil("the squad's first turn", HudReady, 900)
      .Move(Middle("ActionPointBar"))
      .Wait(5)
      .Do([&] { Shoot("game.png"); })
      .Click(Middle("OptionsButton"))
      .WaitUntil("the options screen from the HUD", optionsShown, 60)
      .Wait(3)
      .Do([&] {
        window = GadgetBox(*ScreenGadget("Options", "OptionsWindow"));
        pausedWithOptions = VelmorGame::IsPaused();
        Shoot("options.png");
      })
      .Click(MiddleOf("Options", "CancelButton"))
      .WaitUntil("the options screen closed", optionsHidden, 60)
      .Wait(3)
      .Do([&] { pausedAfter = VelmorGame::IsPaused(); })
      .Click(Middle("MenuButton"))
      .WaitUntil("the in-game menu", menuShown, 60)
      .Wait(3)
      .Do([&] {
        const VelmorGUIGadget* b = ScreenGadget("InGameMenu", "OptionsButton");
        if (b) menuOptions = GadgetBox(*b);
        Shoot("menu.png");
      })
      .Click(MiddleOf("InGameMenu", "OptionsButton"))
      .WaitUntil("the options screen from the menu", optionsShown, 60)
      .Wait(3)
      .Do([&] {
        menuHiddenWithOptions = menuShown() ? 0 : 1;
        Shoot("menuoptions.png");
      })
      .Click(MiddleOf("Options", "CancelButton"))
      .WaitUntil("the options screen closed again", optionsHidden, 60)
      .WaitUntil(
          "the game the player's again", [] { return HudReady() && !VelmorGame::IsPaused(); }, 60)
      .Do([&] { pausedAfterMenuOptions = VelmorGame::IsPaused(); });

  ASSERT_EQ(PlayOutpost(hands, player, 2000), 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";
  const Image game = Shot("game.png"), options = Shot("options.png"), menu = Shot("menu.png"),
              fromMenu = Shot("menuoptions.png");
  ASSERT_FALSE(game.Empty() || options.Empty() || menu.Empty() || fromMenu.Empty());
  // The options window drawn over the game, the game waiting under it, and going on after.
  ASSERT_GT(window.Area(), 10000);
  const PixelBox w{window.x0, window.y0, window.x1, window.y1};
  EXPECT_GT(ChangedShare(game, options, w), 0.5);
  EXPECT_EQ(pausedWithOptions, 1);
  EXPECT_EQ(pausedAfter, 0);
  // The menu's Options entry fills the place between Save Game and Load Game, and opens the
  // screen in the menu's place.
  ASSERT_GT(menuOptions.Area(), 200);
  EXPECT_GT(
      ChangedShare(game, menu, {menuOptions.x0, menuOptions.y0, menuOptions.x1, menuOptions.y1}),
      0.3);
  EXPECT_EQ(menuHiddenWithOptions, 1);
  EXPECT_GT(ChangedShare(game, fromMenu, w), 0.5);
  EXPECT_EQ(pausedAfterMenuOptions, 0);
}

}  // namespace
}  // namespace velmor::test
