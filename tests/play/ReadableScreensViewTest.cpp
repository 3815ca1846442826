// The screens as a player reads them, in the game's window, every step a click or a key press
// through the X server: check boxes that say which way they are set, a mod page that offers Play
// only where there is a mod, the tutorial's briefing with its text on a backdrop it reads on, the
// options opened from the HUD drawn whole over the briefing with the tab of the page it shows, the
// tutorial's message gone once the tutorial is left, the dialogue line that says a click goes on,
// the inventory's titles on a backdrop, the HUD back at once when the inventory closes, and the
// turn's banner on the screen for its three seconds however fast the game draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/interface/VelmorHUD.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ScreenTour.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;

// The mean brightness of the pixels of the box.
double MeanLuma(const Image& image, const Box& box) {
  const Rgb m = MeanOf(image, box);
  return 0.299 * m.r + 0.587 * m.g + 0.114 * m.b;
}

// The share of the box's pixels that `test` passes.
template <class Test>
double Share(const Image& image, const Box& box, Test test) {
  return ShareWhere(image, box, [&](int, int, uint32_t c) { return test(c); });
}

// The window box of a gadget's virtual rectangle at (X, Y), w x h.
Box VirtualBox(const VelmorGUIGadget& g, int w, int h) {
  return WindowBox(static_cast<float>(g.X), static_cast<float>(g.Y), static_cast<float>(g.X + w),
                   static_cast<float>(g.Y + h));
}

// A box drawn as a box: each of its four sides (the outermost line of pixels, or the one just
// inside it) is light.
bool FramedAllRound(const Image& image, const Box& b) {
  const auto side = [&](const Box& outer, const Box& inner) {
    return std::max(MeanLuma(image, outer), MeanLuma(image, inner)) > 80.0;
  };
  return side({b.x0, b.y0, b.x1, b.y0 + 1}, {b.x0, b.y0 + 1, b.x1, b.y0 + 2}) &&
         side({b.x0, b.y1 - 1, b.x1, b.y1}, {b.x0, b.y1 - 2, b.x1, b.y1 - 1}) &&
         side({b.x0, b.y0, b.x0 + 1, b.y1}, {b.x0 + 1, b.y0, b.x0 + 2, b.y1}) &&
         side({b.x1 - 1, b.y0, b.x1, b.y1}, {b.x1 - 2, b.y0, b.x1 - 1, b.y1});
}

// Light pixels: a caption's letters, a tick.
bool Light(uint32_t c) {
  return Luma(c) > 170;
}

// Dark pixels: a backdrop that light letters read on.
bool Dark(uint32_t c) {
  return Luma(c) < 45;
}

class ReadableScreensViewTest : public ScreenTourTest {
 protected:
  void SetUp() override {
    ScreenTourTest::SetUp();
    playswitches::Register();
    ASSERT_TRUE(hands_.Ok()) << hands_.Error();
  }

  // Plays `args` with the script; false (with a failure) when the script failed or did not end.
  bool PlayScript(const std::vector<std::string>& args, PlayerScript& player, int limit) {
    const int code = Play(args, [&](const std::string& part) {
      if (part != "Render") return;
      hands_.UseWindow(GameXWindow());
      if (player.Advance() || player.Frames() > limit) VelmorGame::Terminate();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(player.Failure(), "");
    EXPECT_TRUE(player.Done()) << "the game ended before the script";
    return code == 0 && player.Failure().empty() && player.Done();
  }

  // The middle of a gadget of a screen, for a click.
  static PlayerScript::Point Middle(const std::string& screen, const std::string& gadget) {
    return [screen, gadget] {
      const VelmorGUIGadget* g = ScreenGadget(screen, gadget);
      return g ? GadgetMiddle(*g) : std::make_pair(-1, -1);
    };
  }

  // A screenshot for the checks alone (Shoot's are also kept for the documentation).
  void ShootForCheck(const std::string& name) {
    VelmorGame::GraphicsEngine->TakeScreenshot(out_.File(name + ".png"), 3, nullptr);
  }

  XTestInput hands_;
};

TEST_F(ReadableScreensViewTest, CheckBoxesReadTheRightWayAndTheModPageOffersPlayOnlyForAMod) {
  PlayerScript player(hands_);
  std::vector<std::pair<Box, int>> boxes;  // each graphics check box and whether it is on
  Box playFilled;
  std::vector<Box> playEmpty;
  int modsShown = 0;
  player
      .WaitUntil(
          "the main menu", [] { return ScreenGadget("MainMenu", "OptionsButton") != nullptr; }, 200)
      .Wait(5)
      .Do([] { VelmorGUIMouse::HideCursor(); })
      .Click(Middle("MainMenu", "OptionsButton"))
      .WaitUntil(
          "the options", [] { return GadgetShown(ScreenGadget("Options", "OptionsWindow")); }, 60)
      .Wait(5)
      .Do([&] {
        for (const char* name : {"DynamicShadows", "DynamicLighting", "GlowEffects"}) {
          if (const auto* box = dynamic_cast<VelmorGUICheckbox*>(ScreenGadget("Options", name)))
            boxes.emplace_back(VirtualBox(*box, 20, 20), box->State);
        }
        ShootForCheck("checkboxes");
      })
      .Wait(3)
      .Click(Middle("Options", "CancelButton"))
      .Wait(5)
      .Click(Middle("MainMenu", "ModsButton"))
      .WaitUntil(
          "the mod page", [] { return ScreenShown("Mods"); }, 60)
      .Wait(5)
      .Do([&] {
        modsShown = 1;
        if (const VelmorGUIGadget* g = ScreenGadget("Mods", "Play1Button"))
          playFilled = GadgetBox(*g);
        for (int e = 2; e <= 5; ++e) {
          const std::string name = "Play" + std::to_string(e) + "Button";
          if (const VelmorGUIGadget* g = ScreenGadget("Mods", name))
            playEmpty.push_back(GadgetBox(*g));
        }
        Shoot("mods-page");
      })
      .Wait(3);
  ASSERT_TRUE(PlayScript({}, player, 1500));
  const Image options = Shot("checkboxes"), mods = Shot("mods-page");
  ASSERT_FALSE(options.Empty());
  ASSERT_FALSE(mods.Empty());

  // Each box is a framed box, whichever way it is set; one that is on holds a tick, one that is
  // off is empty inside. The screen shows both kinds.
  int on = 0, off = 0;
  for (const auto& [box, state] : boxes) {
    EXPECT_TRUE(FramedAllRound(options, box)) << "a box drawn without its frame, state " << state;
    const double ticked = Share(options, Grown(box, -3), Light);
    if (state == VelmorGUICheckbox::CHECKBOXSTATE_CHECKED) {
      ++on;
      EXPECT_GT(ticked, 0.08) << "a box that is on shows no tick";
    } else {
      ++off;
      EXPECT_LT(ticked, 0.02) << "a box that is off is not empty";
    }
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0);

  // The demo mod's row offers Play; the empty rows offer nothing.
  EXPECT_EQ(modsShown, 1);
  ASSERT_GT(playFilled.Area(), 0);
  EXPECT_GT(Unevenness(mods, playFilled), 0.05) << "no Play for the demo mod";
  ASSERT_EQ(playEmpty.size(), 4u);
  for (const Box& b : playEmpty) {
    EXPECT_LT(Unevenness(mods, b), 0.02) << "Play offered on an empty row at y " << b.y0;
  }
}

TEST_F(ReadableScreensViewTest, TheTutorialsBriefingOptionsAndMessageAsAPlayerReadsThem) {
  PlayerScript player(hands_);
  Box briefingText, optionsTitle, briefing, messageBox;
  std::vector<Box> tabs;
  std::string briefingCaption;
  bool messageAfterLeaving = true, menuAfterLeaving = false;
  player
      .WaitUntil(
          "the main menu", [] { return ScreenGadget("MainMenu", "TutorialButton") != nullptr; },
          200)
      .Wait(5)
      .Do([] { VelmorGUIMouse::HideCursor(); })
      .Do([&] { ShootForCheck("menu"); })
      .Wait(3)
      // The options from the main menu, left on their Keys page.
      .Click(Middle("MainMenu", "OptionsButton"))
      .WaitUntil(
          "the options", [] { return GadgetShown(ScreenGadget("Options", "OptionsWindow")); }, 60)
      .Wait(5)
      .Do([&] { ShootForCheck("menu-options"); })
      .Wait(3)
      .Click(Middle("Options", "KeysTab"))
      .Wait(5)
      .Click(Middle("Options", "CancelButton"))
      .Wait(5)
      .Click(Middle("MainMenu", "TutorialButton"))
      .WaitUntil(
          "the tutorial's first step",
          [] {
            return PlayerHasTurn() && VelmorGame::CurrentPlayer &&
                   VelmorGame::CurrentPlayer->Team == 1 && ScreenShown("TutorialMessage");
          },
          900)
      .Wait(10)
      .Do([&] {
        if (const VelmorGUIGadget* l = ScreenGadget("HUD", "MissionBriefingLabel")) {
          briefingText = GadgetBox(*l);
          briefingCaption = l->Caption;
        }
        if (const VelmorGUIGadget* p = ScreenGadget("TutorialMessage", "TutorialPanel"))
          messageBox = GadgetBox(*p);
        Shoot("tutorial-briefing");
      })
      .Wait(3)
      // The options from the HUD, over the tutorial's briefing.
      .Click([] { return GadgetMiddle(*VelmorHUD::OptionsButton()); })
      .WaitUntil(
          "the options in the game",
          [] { return GadgetShown(ScreenGadget("Options", "OptionsWindow")); }, 60)
      .Wait(5)
      .Do([&] {
        if (const VelmorGUIGadget* w = ScreenGadget("Options", "OptionsWindow")) {
          const Box b = GadgetBox(*w);
          optionsTitle = {b.x0 + 4, b.y0 + 4, b.x1 - 4, b.y0 + 24};
        }
        if (const VelmorGUIGadget* w = ScreenGadget("HUD", "CurrentMissionWindow"))
          briefing = GadgetBox(*w);
        for (const char* tab : {"GraphicsTab", "AudioTab", "GameTab", "KeysTab"}) {
          if (const VelmorGUIGadget* t = ScreenGadget("Options", tab))
            tabs.push_back(GadgetBox(*t));
        }
        Shoot("options-over-briefing");
      })
      .Wait(3)
      .Click(Middle("Options", "CancelButton"))
      .Wait(5)
      // Out of the tutorial to the main menu.
      .Click([] { return GadgetMiddle(*ScreenGadget("HUD", "MenuButton")); })
      .WaitUntil(
          "the in-game menu", [] { return ScreenShown("InGameMenu"); }, 60)
      .Wait(3)
      .Click(Middle("InGameMenu", "MainMenuButton"))
      .WaitUntil(
          "the leave question", [] { return ScreenShown("LeaveMission"); }, 60)
      .Wait(3)
      .Click(Middle("LeaveMission", "YesButton"))
      .WaitUntil(
          "the main menu again", [] { return ScreenShown("MainMenu"); }, 300)
      .Wait(10)
      .Do([&] {
        menuAfterLeaving = true;
        messageAfterLeaving = ScreenShown("TutorialMessage");
        ShootForCheck("menu-after-tutorial");
      })
      .Wait(3);
  ASSERT_TRUE(PlayScript({"--seed", "3"}, player, 4000));
  const Image menu = Shot("menu"), menuOptions = Shot("menu-options");
  const Image tutorial = Shot("tutorial-briefing"), gameOptions = Shot("options-over-briefing");
  const Image after = Shot("menu-after-tutorial");
  for (const Image* i : {&menu, &menuOptions, &tutorial, &gameOptions, &after})
    ASSERT_FALSE(i->Empty());

  // The tutorial's briefing says what the tutorial is, light letters on a dark backdrop (not the
  // sunlit yard seen through it).
  EXPECT_FALSE(briefingCaption.empty()) << "the tutorial's briefing has no text";
  EXPECT_GT(Share(tutorial, briefingText, Light), 0.03) << "no text in the briefing window";
  EXPECT_GT(Share(tutorial, briefingText, Dark), 0.6)
      << "the briefing's text lies on the scene, not on a backdrop";

  // The options opened from the HUD lie over the briefing: their title bar is drawn whole, where
  // the briefing would cover its left part.
  ASSERT_GT(optionsTitle.Area(), 0);
  ASSERT_GT(briefing.Area(), 0);
  const Box titleOverBriefing{optionsTitle.x0, optionsTitle.y0,
                              std::min(optionsTitle.x1, briefing.x1), optionsTitle.y1};
  ASSERT_GT(titleOverBriefing.Area(), 0);
  const auto face = [](uint32_t c) { return RedOf(c) > GreenOf(c) + 30; };
  EXPECT_GT(Share(gameOptions, titleOverBriefing, face), 0.7)
      << "the briefing covers the options' title bar";
  // The Graphics page opens under its own tab drawn as the active one (red; the others grey), as
  // from the main menu, whatever page the options were left on.
  ASSERT_EQ(tabs.size(), 4u);
  const auto redness = [](const Image& shot, const Box& b) {
    const Rgb m = MeanOf(shot, b);
    return m.r - m.g;
  };
  for (const Image* shot : {&menuOptions, &gameOptions}) {
    for (std::size_t t = 1; t < tabs.size(); ++t) {
      EXPECT_GT(redness(*shot, tabs[0]), redness(*shot, tabs[t]) + 30.0)
          << (shot == &menuOptions ? "from the menu" : "from the HUD") << ": the tab at x "
          << tabs[t].x0 << " is drawn as the active one";
    }
  }

  // Once the tutorial is left, its message is gone from the main menu.
  EXPECT_TRUE(menuAfterLeaving);
  EXPECT_FALSE(messageAfterLeaving) << "the tutorial's message outlives the tutorial";
  ASSERT_GT(messageBox.Area(), 0);
  EXPECT_LT(ChangedShare(menu, after, messageBox), 0.02)
      << "the tutorial's message is drawn over the main menu";
}

TEST_F(ReadableScreensViewTest, TheDialogueSaysAClickGoesOnAndTheHudComesBackWithTheInventory) {
  PlayerScript player(hands_);
  Box dialogueBody, continueHint, playerTitle, groundTitle;
  std::vector<Box> hudParts;
  int moveModeAfterKey = 0;
  player
      .WaitUntil(
          "a line of the opening",
          [] {
            return VelmorDialogueBox::BoxInterface && VelmorDialogueBox::BoxInterface->Hidden == 0;
          },
          1500)
      .Wait(10)
      .Do([&] {
        VelmorGUIMouse::HideCursor();
        if (const VelmorGUIGadget* w = VelmorDialogueBox::BoxWindow) {
          const Box b = GadgetBox(*w);
          dialogueBody = {b.x0 + 6, b.y0 + 32, b.x1 - 6, b.y1 - 6};
        }
        if (const VelmorGUIGadget* hint = ScreenGadget("Dialogue", "DialogContinueLabel"))
          continueHint = Grown(GadgetBox(*hint), 2);
        Shoot("dialogue-line");
      })
      .Wait(3)
      // The player clicks each line away, then waits for his turn.
      .Click([] { return GadgetMiddle(*VelmorDialogueBox::BoxWindow); })
      .WaitUntil(
          "the player's turn",
          [&] {
            if (VelmorDialogueBox::BoxInterface && VelmorDialogueBox::BoxInterface->Hidden == 0) {
              TapAt(GadgetCentre(*VelmorDialogueBox::BoxWindow));
              return false;
            }
            return PlayerHasTurn() && ScreenShown("HUD");
          },
          3000)
      .Wait(10)
      .Do([&] {
        // The HUD's opaque parts: the soldier's portrait and the scanner's button (the bar
        // behind them lets the scene through, which changes as the tiles' overlay comes and goes).
        for (const char* name : {"UnitPortraitCanvas", "ScannerButton"}) {
          if (const VelmorGUIGadget* g = ScreenGadget("HUD", name))
            hudParts.push_back(GadgetBox(*g));
        }
        ShootForCheck("hud-before-inventory");
      })
      .Wait(3)
      // Turn mode first, so that only the key pressed after the close brings move mode.
      .Press("t")
      .WaitUntil(
          "turn mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_TURN; }, 30)
      .Press("i")
      .WaitUntil(
          "the inventory", [] { return ScreenShown("InventoryInterface"); }, 120)
      .Wait(10)
      .Do([&] {
        if (const VelmorGUIGadget* t = ScreenGadget("InventoryInterface", "PlayerNameBackdrop"))
          playerTitle = GadgetBox(*t);
        if (const VelmorGUIGadget* t = ScreenGadget("InventoryInterface", "GroundBackdrop"))
          groundTitle = GadgetBox(*t);
        if (playerTitle.Area() == 0) {
          if (const VelmorGUIGadget* l = ScreenGadget("InventoryInterface", "PlayerNameLabel"))
            playerTitle = Grown(GadgetBox(*l), 4);
          if (const VelmorGUIGadget* l = ScreenGadget("InventoryInterface", "GroundLabel"))
            groundTitle = Grown(GadgetBox(*l), 4);
        }
        ShootForCheck("inventory-titles");
      })
      .Wait(3)
      .Click(Middle("InventoryInterface", "CloseButton"))
      .Wait(2)
      // A key pressed straight after the close is taken.
      .Press("m")
      .Do([&] { ShootForCheck("hud-after-inventory"); })
      .Wait(2)
      .WaitUntil(
          "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 30)
      .Do([&] { moveModeAfterKey = 1; });
  ASSERT_TRUE(PlayScript({"--mission", "Missions/Demo/Mission.xml"}, player, 6000));
  const Image dialogue = Shot("dialogue-line"), inventory = Shot("inventory-titles");
  const Image hudBefore = Shot("hud-before-inventory"), hudAfter = Shot("hud-after-inventory");
  for (const Image* i : {&dialogue, &inventory, &hudBefore, &hudAfter}) ASSERT_FALSE(i->Empty());

  // The line says that a click goes on, and it reads on a dark backdrop.
  EXPECT_GT(Share(dialogue, continueHint, Light), 0.03)
      << "the dialogue box does not say how to go on";
  ASSERT_GT(dialogueBody.Area(), 0);
  EXPECT_GT(Share(dialogue, dialogueBody, Dark), 0.6) << "the dialogue lies on the scene";

  // The inventory's titles read on a dark backdrop, their letters light.
  for (const Box& title : {playerTitle, groundTitle}) {
    ASSERT_GT(title.Area(), 0);
    EXPECT_GT(Share(inventory, title, Light), 0.01) << "no title at x " << title.x0;
    EXPECT_GT(Share(inventory, title, [](uint32_t c) { return Dark(c) || Light(c); }), 0.9)
        << "the title at x " << title.x0 << " lies on the floor";
  }

  // Two frames after the close the HUD is drawn as before, and the key pressed then was taken.
  ASSERT_EQ(hudParts.size(), 2u);
  for (const Box& part : hudParts) {
    ASSERT_GT(part.Area(), 0);
    EXPECT_LT(ChangedShare(hudBefore, hudAfter, part), 0.1)
        << "the HUD is gone after the close, at x " << part.x0;
  }
  EXPECT_EQ(moveModeAfterKey, 1) << "the key pressed after the close was lost";
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

// The turn's banner ("Turn N" over "Player Control") as the player sees it come back after the
// computer's turn, with the game drawing `frameSeconds` apart: how long it stays on the screen.
class TurnBannerViewTest : public ReadableScreensViewTest,
                           public ::testing::WithParamInterface<double> {};

TEST_P(TurnBannerViewTest, TheTurnBannerStaysItsThreeSecondsWhateverTheFrameRate) {
  ASSERT_TRUE(DropOpeningCutscene());
  const double frameSeconds = GetParam();
  PlayerScript player(hands_);
  int bannerFrames = 0, lastBannerFrame = 0;
  std::string title, text;
  const auto bannerUp = [] {
    return ScreenShown("HUD") && GadgetShown(ScreenGadget("HUD", "BigFadingMessageWindow"));
  };
  bool counting = false;
  player
      .WaitUntil(
          "the player's turn", [] { return PlayerHasTurn() && ScreenShown("HUD"); }, 900)
      .Wait(5)
      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
      .WaitUntil(
          "the end-turn question", [] { return ScreenShown("EndTurn"); }, 60)
      .Click(Middle("EndTurn", "YesButton"))
      .WaitUntil(
          "the computer's turn", [] { return !PlayerHasTurn(); }, 300)
      .WaitUntil(
          "the banner", [&] { return counting = bannerUp(); }, 6000)
      .Do([&] {
        const VelmorGUIGadget* window = ScreenGadget("HUD", "BigFadingMessageWindow");
        const VelmorGUIGadget* label = ScreenGadget("HUD", "BigFadingMessageLabel");
        title = window ? window->Caption : "";
        text = label ? label->Caption : "";
      })
      .WaitUntil(
          "the banner gone", [&] { return !(counting = bannerUp()); }, 400);
  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    if (counting) {
      ++bannerFrames;
      lastBannerFrame = player.Frames();
    }
    hands_.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 9000) VelmorGame::Terminate();
    // The rest of the frame's time, past the one step the harness gives every frame.
    platform::os::Clock::Advance(frameSeconds - VelmorGame::FixedDelta);
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  EXPECT_EQ(title.rfind("Turn ", 0), 0u) << title;
  EXPECT_EQ(text, "Player Control");
  // Three seconds on the screen, give or take a frame.
  EXPECT_GE(bannerFrames * frameSeconds, 3.0 - frameSeconds) << lastBannerFrame;
  EXPECT_LE(bannerFrames * frameSeconds, 3.0 + 2 * frameSeconds);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TurnBannerViewTest, ::testing::Values(1.0 / 30.0, 0.25));

}  // namespace
}  // namespace velmor::test
