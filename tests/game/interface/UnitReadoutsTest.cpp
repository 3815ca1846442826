// The two read-outs the engine draws into surfaces of their own, on the demo mission: the unit
// scanner the player switches on with the HUD's scanner button (blips where the scanner's scale
// puts them, redrawn only when asked), and the soldiers' ID cards (redrawn once a step
// after their points change, with the soldier's own name and values). The loop's two per-step
// calls run before each game step, as the game's loop runs them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/resources/VelmorTexture.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorUnitScanner.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Textures.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

using platform::gfx::DrawCall;
using platform::gfx::DrawLog;

class UnitReadoutsTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"), {{"MainGameInterface", "Interfaces/HUD.xml"}});
  }

  // One step of the game's loop: the read-outs first, then the game.
  static void LoopStep(VelmorGame& game) {
    DrawLog::Instance().Clear();
    VelmorActorIDCard::UpdateAll();
    VelmorUnitScanner::Update();
    game.Update();
  }

  // The demo mission loaded and settled, its sergeant selected, the player to move.
  VelmorGame& StartMission() {
    VelmorGame& game = StartAtMenu();
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    for (int i = 0;
         i < 2000 && (VelmorGame::IsWaiting() == 1 || VelmorGame::IsBusy() == 1 ||
                      VelmorGame::ActionMode == VelmorGame::ACTIONMODE_CUTSCENE ||
                      !VelmorGame::CurrentMission || VelmorGame::CurrentMission->Started == 0);
         ++i) {
      LoopStep(game);
    }
    const auto& level = VelmorGame::CurrentLevel;
    sergeant_ = level ? level->GetActor("Soldier") : nullptr;
    raider_ = level ? level->GetActor("Raider") : nullptr;
    EXPECT_TRUE(sergeant_ && raider_);
    if (sergeant_ && VelmorGame::SelectedActor() != sergeant_) VelmorGame::SelectActor(sergeant_);
    return game;
  }

  // This step's calls drawn into the surface.
  static std::vector<DrawCall> DrawnInto(const std::shared_ptr<CTVRenderSurface>& surface) {
    std::vector<DrawCall> calls;
    if (!surface) return calls;
    for (const DrawCall& call : DrawLog::Instance().Calls()) {
      if (call.target == surface->WrapperHandle) calls.push_back(call);
    }
    return calls;
  }

  // The blips of this step's scanner drawing: the rectangle's left and top corner and the texture.
  struct Blip {
    float x = 0, y = 0;
    int texture = 0;
  };
  static std::vector<Blip> Blips() {
    std::vector<Blip> blips;
    for (const DrawCall& call : DrawnInto(VelmorUnitScanner::Surface())) {
      if (call.call != "Draw_Texture") continue;
      EXPECT_FLOAT_EQ(call.args[3].f - call.args[1].f, 7.0f);
      EXPECT_FLOAT_EQ(call.args[4].f - call.args[2].f, 7.0f);
      blips.push_back({call.args[1].f, call.args[2].f, call.args[0].i});
    }
    return blips;
  }

  // This step's texts on the card of the soldier, in drawing order.
  static std::vector<std::string> CardTexts(const VelmorActor& actor) {
    std::vector<std::string> texts;
    if (!actor.IDCard) return texts;
    for (const DrawCall& call : DrawnInto(actor.IDCard->RenderSurface)) {
      if (call.call == "TextureFont_DrawTextScaled") texts.push_back(call.args[0].s);
    }
    return texts;
  }

  // The file the stand-in's texture was loaded from.
  static std::string FileOf(int texture) {
    const platform::gfx::Texture* t = platform::gfx::TextureStore::Instance().Get(texture);
    return t ? t->filename : std::string();
  }

  std::shared_ptr<VelmorActor> sergeant_, raider_;
};

TEST_F(UnitReadoutsTest, TheScannerButtonShowsEveryEnabledUnitInRangeOnThePortrait) {
  VelmorGame& game = StartMission();
  ASSERT_TRUE(sergeant_ && raider_);
  const auto portrait = VelmorHUD::UnitPortraitCanvas();
  ASSERT_TRUE(portrait && VelmorUnitScanner::Texture());
  ASSERT_EQ(VelmorHUD::ScannerOn(), 0);

  // The player clicks the scanner's button: the portrait shows the scanner, drawn at the next step
  // around the selected sergeant, his own blip in the middle.
  VelmorGUIGadget& button = *VelmorHUD::Interface()->GetGadgetByName("ScannerButton");
  ClickGadget(game, button);
  EXPECT_EQ(VelmorHUD::ScannerOn(), 1);
  EXPECT_EQ(portrait->Image, VelmorUnitScanner::Texture());
  const float x0 = sergeant_->XPos, z0 = sergeant_->ZPos;
  struct Case {
    const char* what;
    float dx, dz;
    int enabled;
    std::optional<std::pair<float, float>> at;  // the blip's centre on the scanner, or none
  };
  const Case cases[] = {
      {"25 along +x is drawn to the left", 25.0f, 0.0f, 1, std::pair{32.0f, 64.0f}},
      {"20 along +z is drawn below", 0.0f, 20.0f, 1, std::pair{64.0f, 89.6f}},
      {"49.9 away lands on the edge", 0.0f, -49.9f, 1, std::pair{64.0f, 0.128f}},
      {"exactly 50 away is out of range", -50.0f, 0.0f, 1, std::nullopt},
      {"a disabled unit is not shown", 10.0f, 0.0f, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    raider_->SetPosition(x0 + c.dx, raider_->YPos, z0 + c.dz);
    raider_->Enabled = c.enabled;
    VelmorUnitScanner::MarkForRedraw();
    LoopStep(game);
    const std::vector<Blip> blips = Blips();
    ASSERT_EQ(blips.size(), c.at ? 2u : 1u);
    const Blip* own = nullptr;
    const Blip* enemy = nullptr;
    for (const Blip& b : blips) {
      (FileOf(b.texture).ends_with("FriendlyBlip.png") ? own : enemy) = &b;
    }
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->x, 60.0f);
    EXPECT_FLOAT_EQ(own->y, 60.0f);
    if (c.at) {
      ASSERT_NE(enemy, nullptr);
      EXPECT_TRUE(FileOf(enemy->texture).ends_with("EnemyBlip.png")) << FileOf(enemy->texture);
      EXPECT_NEAR(enemy->x + 4.0f, c.at->first, 1e-3f);
      EXPECT_NEAR(enemy->y + 4.0f, c.at->second, 1e-3f);
    }
  }
  raider_->Enabled = 1;

  // Nothing asks for a redraw: the scanner is not drawn again.
  LoopStep(game);
  EXPECT_TRUE(Blips().empty());

  // A second click gives the sergeant's portrait back, upright.
  ClickGadget(game, button);
  EXPECT_EQ(VelmorHUD::ScannerOn(), 0);
  EXPECT_EQ(portrait->Image, sergeant_->PortraitTexture);
  EXPECT_FLOAT_EQ(portrait->Angle, 0.0f);
}

TEST_F(UnitReadoutsTest, TheScannerIsRedrawnWhenAnOrderEndsOrTheHudRefreshesThePortrait) {
  VelmorGame& game = StartMission();
  ASSERT_TRUE(sergeant_);
  Lua("VelmorHUD_ToggleScanner()");
  LoopStep(game);
  EXPECT_FALSE(Blips().empty());
  EXPECT_EQ(VelmorUnitScanner::NeedsRedraw(), 0);

  // The sergeant ducks: the order plays through the action queue, whose end asks for a redraw.
  Lua("VelmorHUD_DuckedButtonPressed()");
  bool redrawn = false;
  for (int i = 0; i < 300 && !redrawn; ++i) {
    LoopStep(game);
    redrawn = VelmorGame::IsBusy() == 0 && VelmorUnitScanner::NeedsRedraw() == 1;
  }
  EXPECT_EQ(sergeant_->Stance, 1);
  EXPECT_TRUE(redrawn);
  LoopStep(game);
  EXPECT_FALSE(Blips().empty());

  // The HUD's refresh sets the portrait, which the scanner takes in its place.
  Lua("VelmorGame_SetHUDToCurrentActor()");
  EXPECT_EQ(VelmorUnitScanner::NeedsRedraw(), 1);
  EXPECT_EQ(VelmorHUD::UnitPortraitCanvas()->Image, VelmorUnitScanner::Texture());
}

TEST_F(UnitReadoutsTest, ACardIsRedrawnOnceAStepAfterItsSoldiersPointsChange) {
  VelmorGame& game = StartMission();
  ASSERT_TRUE(raider_ && raider_->IDCard);
  // Every card has had its first drawing by now.
  EXPECT_EQ(raider_->IDCard->NeedsUpdating, 0);
  LoopStep(game);
  EXPECT_TRUE(CardTexts(*raider_).empty());

  // Two changes in one step, one redraw, with the values after both, whether or not the player
  // has the cards switched on.
  for (int shown : {0, 1}) {
    SCOPED_TRACE(shown);
    shown ? VelmorGameSettings::EnableIDCards() : VelmorGameSettings::DisableIDCards();
    raider_->SetActionPoints(41 + shown);
    raider_->SetHitPoints(33 + shown);
    EXPECT_EQ(raider_->IDCard->NeedsUpdating, 1);
    LoopStep(game);
    EXPECT_EQ(CardTexts(*raider_),
              (std::vector<std::string>{"Raider", "HP:" + std::to_string(33 + shown) + "/60",
                                        "AP:" + std::to_string(41 + shown) + "/60"}));
    EXPECT_EQ(raider_->IDCard->NeedsUpdating, 0);
    LoopStep(game);
    EXPECT_TRUE(CardTexts(*raider_).empty());
  }

  // Points spent (a walk, an attack, a reload or an opened inventory pays this way) redraw it too.
  raider_->SubtractActionPoints(7);
  EXPECT_EQ(raider_->IDCard->NeedsUpdating, 1);
  LoopStep(game);
  EXPECT_EQ(CardTexts(*raider_), (std::vector<std::string>{"Raider", "HP:34/60", "AP:35/60"}));

  // The card's layout: the portrait into its window, the background over the whole surface, the
  // name and the two values where the plate leaves room for them, twice the font's size.
  raider_->SetActionPoints(40);
  LoopStep(game);
  const std::vector<DrawCall> calls = DrawnInto(raider_->IDCard->RenderSurface);
  std::vector<std::string> lines;
  for (const DrawCall& call : calls) {
    if (call.call == "Draw_Texture" || call.call == "TextureFont_DrawTextScaled") {
      lines.push_back(call.ToString());
    }
  }
  ASSERT_EQ(lines.size(), 5u);
  const int portrait = raider_->PortraitTexture->TVTextureHandle;
  EXPECT_NE(lines[0].find("Draw_Texture(" + std::to_string(portrait) + ", 19, 21, 146, 148, -1"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(", 0, 0, 511, 255, -1, -1, -1, -1, 0, 0, 1, 1)"), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("(\"Raider\", 12, 160, "), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("(\"HP:34/60\", 180, 72, "), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find("(\"AP:40/60\", 372, 72, "), std::string::npos) << lines[4];
  // Twice the font's size; the name in its brown, the values in their lighter shade.
  const auto rgb = [](int r, int g, int b) {
    return FromRGBA(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                    static_cast<float>(b) / 255.0f, 1.0f);
  };
  std::vector<int> colours;
  for (const DrawCall& call : calls) {
    if (call.call != "TextureFont_DrawTextScaled") continue;
    colours.push_back(call.args[3].i);
    EXPECT_FLOAT_EQ(call.args[4].f, 2.0f);
    EXPECT_FLOAT_EQ(call.args[5].f, 2.0f);
    EXPECT_NE(call.args[6].i, 0) << "no font";
  }
  EXPECT_EQ(colours, (std::vector<int>{rgb(169, 127, 89), rgb(204, 185, 168), rgb(204, 185, 168)}));
}

}  // namespace
}  // namespace velmor::test
