// The HUD on the demo mission, loaded from the demo's own HUD file as the game loads its standard
// screens: which buttons the selected soldier's state leaves enabled and checked, the mouse on the
// buttons (their action preview, the action mode they set, the end of the turn), the new-enemies
// button and the tutorial's pointing arrow.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlText.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/interface/VelmorActionPreview.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/VelmorHUDIndicator.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/app/VelmorTurnServices.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/grid/PathCostLabel.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/tactics/sight/VelmorNewlyDiscoveredActor.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIObjectIndicator.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

using B = VelmorHUD::ActionButton;

class HudTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"), {{"MainGameInterface", "Interfaces/HUD.xml"}});
  }

  // The demo mission loaded and settled, its sergeant selected by the player's controller.
  VelmorGame& StartMission() {
    VelmorGame& game = StartAtMenu();
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    game.Update();
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    // The mission settles, starts and plays its opening cutscene; then the player has the turn.
    for (int i = 0; i < 2000 && (VelmorGame::IsWaiting() == 1 || VelmorGame::IsBusy() == 1 ||
                                 VelmorGame::ActionMode == VelmorGame::ACTIONMODE_CUTSCENE ||
                                 VelmorGame::CurrentMission->Started == 0);
         ++i) {
      game.Update();
    }
    sergeant_ = VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor("Soldier") : nullptr;
    raider_ = VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor("Raider") : nullptr;
    EXPECT_TRUE(sergeant_ && raider_);
    if (sergeant_ && VelmorGame::SelectedActor() != sergeant_) VelmorGame::SelectActor(sergeant_);
    return game;
  }

  // The game's own refresh of the HUD for the selected soldier, as scripts ask for it.
  static void Refresh() { Lua("VelmorGame_SetHUDToCurrentActor()"); }

  static std::set<B> Enabled() {
    std::set<B> enabled;
    for (int b = 0; b < VelmorHUD::ActionButtonCount; ++b) {
      const auto box = VelmorHUD::Button(static_cast<B>(b));
      if (box && box->Enabled == 1) enabled.insert(static_cast<B>(b));
    }
    return enabled;
  }
  static std::set<B> Checked() {
    std::set<B> checked;
    for (int b = 0; b < VelmorHUD::ActionButtonCount; ++b) {
      const auto box = VelmorHUD::Button(static_cast<B>(b));
      if (box && box->State == 1) checked.insert(static_cast<B>(b));
    }
    return checked;
  }
  static std::set<B> All() {
    std::set<B> all;
    for (int b = 0; b < VelmorHUD::ActionButtonCount; ++b) all.insert(static_cast<B>(b));
    return all;
  }
  static std::set<B> Without(std::set<B> set, std::initializer_list<B> off) {
    for (B b : off) set.erase(b);
    return set;
  }
  static std::string Caption(const char* name) {
    auto* label = dynamic_cast<VelmorGUILabel*>(VelmorHUD::Interface()->GetGadgetByName(name));
    return label ? label->GetCaption() : "<none>";
  }
  static VelmorGUIGadget& Gadget(const char* name) {
    VelmorGUIGadget* g = VelmorHUD::Interface()->GetGadgetByName(name);
    EXPECT_NE(g, nullptr) << name;
    return *g;
  }

  // In move mode, the tile two steps along x from the sergeant selected as the walk target; null
  // when that fails.
  std::shared_ptr<VelmorPathNode> SelectWalkTarget() {
    Lua("VelmorHUD_MoveButtonPressed()");
    const auto& grid = VelmorGame::CurrentLevel->PathSystem;
    if (!grid || !sergeant_->PathNode) return nullptr;
    sergeant_->CalculatePossiblePaths(0);
    auto tile = grid->GetNode(sergeant_->PathNode->MapX + 2, sergeant_->PathNode->MapZ);
    if (!tile || grid->SelectTargetNode(tile) != 1) return nullptr;
    return tile;
  }

  std::shared_ptr<VelmorActor> sergeant_, raider_;
};

TEST_F(HudTest, TheMissionShowsTheHudWithTheSelectedSoldiersStatsAndEveryGadgetFound) {
  StartMission();
  ASSERT_TRUE(VelmorHUD::Interface());
  EXPECT_EQ(VelmorHUD::Interface()->Hidden, 0);
  EXPECT_EQ(VelmorGame::SelectedActor(), sergeant_);
  Refresh();
  for (int b = 0; b < VelmorHUD::ActionButtonCount; ++b) {
    EXPECT_TRUE(VelmorHUD::Button(static_cast<B>(b))) << VelmorHUD::ButtonName(static_cast<B>(b));
  }
  EXPECT_TRUE(VelmorHUD::EndTurnButton());
  EXPECT_TRUE(VelmorHUD::OptionsButton());
  EXPECT_TRUE(VelmorHUD::ShowHideMissionButton());
  EXPECT_EQ(Caption("UnitNameLabel"), "Unit:Sergeant Hale");
  EXPECT_EQ(Caption("ActionPointLabel"), std::to_string(sergeant_->ActionPoints));
  EXPECT_EQ(Caption("StrengthLabel"), "Strength: " + std::to_string(sergeant_->StrengthSkill));
  EXPECT_EQ(Caption("UnitWeaponLabel"), "30/30");  // the rifle's magazine
  EXPECT_EQ(VelmorHUD::UnitPortraitCanvas()->Image, sergeant_->PortraitTexture);
  // The new-enemies button shows only with enemies to show; the arrows wait hidden.
  EXPECT_EQ(VelmorHUD::NewEnemiesButton()->Hidden, VelmorNewlyDiscoveredActor::Count() == 0);
  EXPECT_EQ(Gadget("HUDRightIndicator").Hidden, 1);
  EXPECT_EQ(VelmorActionPreview::Shown(), 0);
}

TEST_F(HudTest, TheEnabledAndCheckedButtonsFollowTheSelectedSoldiersState) {
  StartMission();
  ASSERT_TRUE(sergeant_);
  const std::shared_ptr<VelmorWeapon> rifle = sergeant_->Weapon;
  ASSERT_TRUE(rifle);
  const std::shared_ptr<VelmorWeapon> pistol = raider_->Weapon;
  ASSERT_TRUE(pistol);
  struct Case {
    const char* what;
    std::function<void(VelmorActor&)> set;
    std::set<B> enabled;
    std::set<B> checked;
    bool menuEnabled = true;
  };
  const std::vector<Case> cases = {
      {"a rifleman standing with points left",
       [](VelmorActor&) {},
       Without(All(), {B::MeleeAttack}),
       {B::Stand}},
      {"no points left: no passive modes",
       [](VelmorActor& a) { a.ActionPoints = 0; },
       Without(All(), {B::MeleeAttack, B::PassiveAttack, B::PassiveDefend}),
       {B::Stand}},
      {"crippled: passive modes kept, no attacks",
       [](VelmorActor& a) {
         a.Crippled = 1;
         a.ActionPoints = 0;
       },
       Without(All(), {B::AutoShot, B::AimedShot, B::SnapShot, B::MeleeAttack}),
       {B::Stand}},
      {"a pistol has no automatic fire",
       [&](VelmorActor& a) {
         a.Weapon = pistol;
         a.Stance = VelmorActor::STANCE_DUCKED;
       },
       Without(All(), {B::AutoShot, B::MeleeAttack}),
       {B::Ducked}},
      {"unarmed and melee-capable: melee only",
       [](VelmorActor& a) {
         a.Weapon.reset();
         a.MeleeCapable = 1;
         a.Stance = VelmorActor::STANCE_UNABLETOLIEPRONE;
       },
       Without(All(), {B::AutoShot, B::AimedShot, B::SnapShot}),
       {B::Prone}},
      {"unarmed, no melee",
       [](VelmorActor& a) {
         a.Weapon.reset();
         a.MeleeCapable = 0;
         a.Stance = VelmorActor::STANCE_RUNNING;
       },
       Without(All(), {B::AutoShot, B::AimedShot, B::SnapShot, B::MeleeAttack}),
       {B::Run}},
      {"in move mode the move button is checked",
       [](VelmorActor&) { VelmorGame::SetMoveActionMode(1, 0); },
       Without(All(), {B::MeleeAttack}),
       {B::Stand, B::Move}},
      {"in aimed-shot mode the aimed button is checked",
       [](VelmorActor&) { VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AIMED, 1, 0); },
       Without(All(), {B::MeleeAttack}),
       {B::Stand, B::AimedShot}},
      {"a tutorial forbids ducking and ending the turn",
       [](VelmorActor&) {
         VelmorGame::CurrentLevel->Tutorial = 1;
         VelmorTutorialFunctions::Prohibit(VelmorTutorialFunctions::DuckProhibited);
         VelmorTutorialFunctions::Prohibit(VelmorTutorialFunctions::TurnEndProhibited);
       },
       Without(All(), {B::MeleeAttack, B::Ducked}),
       {B::Stand}},
      {"an enemy soldier: nothing but the menu buttons",
       [](VelmorActor& a) { a.Team = VelmorPlayer::TEAM_BADDIES; },
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VelmorGame::SetNoActionMode(1, 0);
    VelmorTutorialFunctions::PermitAll();
    VelmorGame::CurrentLevel->Tutorial = 0;
    sergeant_->Team = VelmorPlayer::TEAM_GOODIES;
    sergeant_->Weapon = rifle;
    sergeant_->ActionPoints = 60;
    sergeant_->Crippled = 0;
    sergeant_->Stance = VelmorActor::STANCE_STANDING;
    c.set(*sergeant_);
    Refresh();
    EXPECT_EQ(Enabled(), c.enabled);
    EXPECT_EQ(Checked(), c.checked);
    EXPECT_EQ(VelmorHUD::OptionsButton()->Enabled, 1);
    const bool endTurn = std::string(c.what).find("ending the turn") == std::string::npos;
    EXPECT_EQ(VelmorHUD::EndTurnButton()->Enabled, endTurn ? 1 : 0);
  }
  // The enemy shows no stats and no bars.
  EXPECT_EQ(Caption("UnitNameLabel"), "");
  EXPECT_EQ(Gadget("StrengthLabel").Hidden, 1);
  EXPECT_EQ(Gadget("HitPointsBar").Hidden, 1);

  // No soldier at all: the unit-stepping buttons stay, with the menu buttons.
  sergeant_->Team = VelmorPlayer::TEAM_GOODIES;
  VelmorGame::UnselectActor();
  Refresh();
  EXPECT_EQ(Enabled(), (std::set<B>{B::PreviousUnit, B::NextUnit}));
  EXPECT_EQ(VelmorHUD::EndTurnButton()->Enabled, 1);
}

TEST_F(HudTest, ButtonsTakeTheMouseShowTheirPreviewAndSetTheActionMode) {
  VelmorGame& game = StartMission();
  VelmorGame::SetNoActionMode(1, 0);
  Refresh();
  const auto move = VelmorHUD::Button(B::Move);
  ASSERT_TRUE(move);

  // Over the move button: its preview; away again: hidden.
  Step(game, move->X + 10, move->Y + 10, false);
  EXPECT_EQ(VelmorActionPreview::Shown(), 1);
  EXPECT_EQ(VelmorActionPreview::Name(), "Move To Location");
  EXPECT_EQ(VelmorActionPreview::Cost(), "AP Cost: Variable");
  Step(game, 500, 300, false);
  EXPECT_EQ(VelmorActionPreview::Shown(), 0);

  // A click sets the move mode and locks the preview in: hovering the turn button shows its own,
  // leaving it brings the move preview back.
  Click(game, move->X + 10, move->Y + 10);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  EXPECT_EQ(move->State, 1);
  Lua("VelmorHUD_TurnButtonEnter()");
  EXPECT_EQ(VelmorActionPreview::Name(), "Turn To Direction");
  Lua("VelmorHUD_TurnButtonExit()");
  EXPECT_EQ(VelmorActionPreview::Shown(), 1);
  EXPECT_EQ(VelmorActionPreview::Name(), "Move To Location");

  // The aimed-shot button with the rifle: attack mode 2, its button checked.
  const auto aimed = VelmorHUD::Button(B::AimedShot);
  Click(game, aimed->X + 10, aimed->Y + 10);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_ATTACK);
  EXPECT_EQ(VelmorGame::AttackMode, VelmorGame::ATTACKMODE_AIMED);
  EXPECT_EQ(Checked(), (std::set<B>{B::Stand, B::AimedShot}));

  // Leaving every mode hides the panel though it was locked.
  VelmorGame::SetNoActionMode(0, 0);
  EXPECT_EQ(VelmorActionPreview::Shown(), 0);
  EXPECT_EQ(VelmorActionPreview::Locked(), 0);

  // With 4 points the inventory does not open and says why.
  sergeant_->ActionPoints = 4;
  Refresh();
  const auto inventory = VelmorHUD::Button(B::Inventory);
  Click(game, inventory->X + 10, inventory->Y + 10);
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "Insufficient AP to Open Inventory");
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_INVENTORY);

  // The end-turn button hands the turn to the computer player.
  const auto endTurn = VelmorHUD::EndTurnButton();
  Click(game, endTurn->X + endTurn->width / 2, endTurn->Y + endTurn->height / 2);
  ASSERT_TRUE(VelmorGame::CurrentPlayer);
  EXPECT_EQ(VelmorGame::CurrentPlayer->Team, VelmorPlayer::TEAM_BADDIES);

  // The computer's orders refresh the HUD as they finish; its buttons, End Turn first, stay dead
  // for the player until his own turn, so neither a click nor a hot key cuts that turn short.
  VelmorHUD::SetToActor(raider_);
  EXPECT_EQ(Enabled(), std::set<B>{});
  EXPECT_EQ(endTurn->Enabled, 0);
  EXPECT_EQ(VelmorHUD::OptionsButton()->Enabled, 0);
}

// The turn message is what tells the player his turn is back. Given while the HUD is hidden (a
// cutscene, the computer's turn ending behind another screen), it waits to be seen for its time.
TEST_F(HudTest, TheTurnMessageCountsItsTimeOnlyWhileTheHudIsShown) {
  VelmorGame& game = StartMission();
  VelmorInterfaceManager::HideAndDisable(VelmorInterfaceManager::MainGameHUD, 1);
  VelmorFadingMessage::BigDisplay("Turn 2", "Player Control");
  for (int i = 0; i < 200; ++i) game.Update();  // over six seconds of play
  EXPECT_EQ(VelmorFadingMessage::BigActive, 1);
  VelmorInterfaceManager::ShowAndEnable(VelmorInterfaceManager::MainGameHUD, 1);
  game.Update();
  EXPECT_EQ(Gadget("BigFadingMessageWindow").Hidden, 0);
  EXPECT_EQ(VelmorFadingMessage::BigCaption, "Player Control");
  for (int i = 0; i < 100; ++i) game.Update();
  EXPECT_EQ(VelmorFadingMessage::BigActive, 0);
  EXPECT_EQ(Gadget("BigFadingMessageWindow").Hidden, 1);
}

// The cost the path display shows for the selected tile is a floating label on the game's overlay
// screen, over the tile, with the walk's cost; it goes when the selection does.
TEST_F(HudTest, TheMoveCostLabelFloatsOverTheSelectedTile) {
  StartMission();
  const auto tile = SelectWalkTarget();
  ASSERT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  ASSERT_TRUE(tile);
  const auto& grid = VelmorGame::CurrentLevel->PathSystem;
  const auto label = velmor::pathdisplay::CostLabel();
  ASSERT_TRUE(label) << "no cost label over the selected tile";
  EXPECT_EQ(label->GetCaption(),
            "Move: " + std::to_string(VelmorPathSystem::GetMoveCost(*tile)) + "AP");
  EXPECT_EQ(label->Hidden, 0);
  const auto& overlays =
      VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame)->TextOverlays;
  EXPECT_NE(std::find(overlays.begin(), overlays.end(), label), overlays.end());
  grid->Disable();
  EXPECT_FALSE(velmor::pathdisplay::CostLabel());
}

// Developer mode puts the tactical aids aside: the cost label over the selected tile is hidden and
// disabled while the level is in developer mode, and shown and enabled again when it leaves it.
TEST_F(HudTest, DeveloperModeHidesTheMoveCostLabelAndLeavingItShowsItAgain) {
  StartMission();
  ASSERT_TRUE(SelectWalkTarget());
  const auto label = velmor::pathdisplay::CostLabel();
  ASSERT_TRUE(label);
  const auto& level = VelmorGame::CurrentLevel;
  level->EnableDevMode();
  EXPECT_EQ(label->Hidden, 1);
  EXPECT_EQ(label->Enabled, 0);
  level->DisableDevMode();
  EXPECT_EQ(label->Hidden, 0);
  EXPECT_EQ(label->Enabled, 1);
  EXPECT_EQ(velmor::pathdisplay::CostLabel(), label);
}

// In aimed-shot mode the mouse on the enemy shows over it the chance the attack rolls against and,
// in the preview, what the shot costs.
TEST_F(HudTest, TheTargetUnderTheMouseShowsTheChanceToHitAndTheShotsCost) {
  VelmorGame& game = StartMission();
  // The opening leaves the sergeant a tile short of the doorway, where the wall hides the raider;
  // on the tile in front of it he sees him through the doorway.
  Lua("VelmorActor_SetMapLocation(VelmorLevel_GetActorByName('Soldier'), 6, 2)");
  Lua("VelmorHUD_AimedShotButtonPressed()");
  ASSERT_EQ(VelmorGame::AttackMode, VelmorGame::ATTACKMODE_AIMED);
  ASSERT_TRUE(raider_->WeaponTargetMPController);
  raider_->WeaponTargetMPController->Enable();
  VelmorGame::GameCamera->SetToActor(raider_, 1, 1);
  game.Update();
  float sx = 0, sy = 0;
  VelmorGame::GraphicsEngine->Project3DPointTo2D(raider_->XPos, raider_->YPos + 1.0f, raider_->ZPos,
                                                 sx, sy);
  const int vx =
      static_cast<int>((sx - static_cast<float>(qnGUISystem::GUIOffsetX)) / qnGUISystem::GUIScaleX);
  const int vy =
      static_cast<int>((sy - static_cast<float>(qnGUISystem::GUIOffsetY)) / qnGUISystem::GUIScaleY);
  Step(game, vx, vy, false);
  Step(game, vx, vy, false);
  ASSERT_TRUE(raider_->TargetTextOverlay) << "no text over the target";
  const float chance = VelmorAttackResult::CalculateActorHitChance(*sergeant_, *raider_);
  EXPECT_EQ(raider_->TargetTextOverlay->GetCaption(),
            std::to_string(static_cast<int>(chance)) + "%");
  EXPECT_EQ(VelmorActionPreview::Shown(), 1);
  const std::string name = VelmorActionPreview::Name();
  if (name == "Attack Raider") {
    EXPECT_EQ(VelmorActionPreview::Cost(),
              "AP Cost: " + std::to_string(VelmorActor::GetCurrentAttackCost()));
  } else {
    EXPECT_EQ(name, "Unable To Target Raider");
  }
  Step(game, 500, 50, false);
  EXPECT_EQ(raider_->TargetTextOverlay->Hidden, 1);
}

TEST_F(HudTest, TheAutoShotButtonWithoutAutomaticFireChangesNothingWhileAimedWithoutAWeaponResets) {
  StartMission();
  VelmorGame::SetMoveActionMode(1, 0);
  sergeant_->Weapon = raider_->Weapon;  // a pistol
  Lua("VelmorHUD_AutoShotButtonPressed()");
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  sergeant_->Weapon.reset();
  Lua("VelmorHUD_AimedShotButtonPressed()");
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_NONE);
  Lua("VelmorHUD_SnapShotButtonEnter()");
  EXPECT_EQ(VelmorActionPreview::Name(), "Snap-Shot");
  Lua("VelmorHUD_SnapShotButtonExit()");
  EXPECT_EQ(VelmorActionPreview::Shown(), 0);
}

TEST_F(HudTest, TheStanceAndInventoryButtonsGiveTheirOrdersThroughTheActionQueue) {
  VelmorGame& game = StartMission();
  VelmorGame::SetMoveActionMode(1, 0);
  Refresh();
  const int points = sergeant_->ActionPoints;
  // Until the queue has played the order out and the game has settled.
  auto settle = [&] {
    for (int i = 0; i < 600 && (VelmorActorActionQueue::IsProcessing() == 1 ||
                                VelmorGame::IsBusy() == 1 || VelmorGame::IsWaiting() == 1);
         ++i) {
      game.Update();
    }
  };

  // The ducked button: the sergeant crouches, for no points.
  const auto ducked = VelmorHUD::Button(B::Ducked);
  ASSERT_TRUE(ducked);
  Click(game, ducked->X + 10, ducked->Y + 10);
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 1);
  settle();
  EXPECT_EQ(sergeant_->Stance, VelmorActor::STANCE_DUCKED);
  EXPECT_EQ(sergeant_->ActionPoints, points);

  // The inventory button: the inventory is opened, paid for, and the queue waits there until
  // the screen closes.
  Refresh();
  const auto inventory = VelmorHUD::Button(B::Inventory);
  ASSERT_TRUE(inventory);
  Click(game, inventory->X + 10, inventory->Y + 10);
  for (int i = 0; i < 10; ++i) game.Update();
  ASSERT_TRUE(VelmorActorActionQueue::CurrentActionEvent());
  EXPECT_EQ(VelmorActorActionQueue::CurrentActionEvent()->DebugMe(),
            "VelmorActorOpenInventoryActionEvent");
  EXPECT_EQ(sergeant_->ActionPoints, points - 5);
  Lua("VelmorGame_CloseInventory()");
  settle();
  EXPECT_EQ(VelmorActorActionQueue::IsProcessing(), 0);
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
  EXPECT_EQ(sergeant_->ActionPoints, points - 5);
}

// The game's own inventory mode (not an order in the queue) shows the inventory screen; its close
// button runs the close function, which takes the screen down, gives the items back and returns
// the game to the player with the HUD set to the soldier again.
TEST_F(HudTest, TheInventoryScreenTheGameOpensClosesByItsCloseButton) {
  SetGameDefinition(base_.File("Game.XML"), {{"InventoryInterface", "Interfaces/Inventory.xml"}});
  VelmorGame& game = StartMission();
  VelmorGame::SetMoveActionMode(1, 0);
  Refresh();
  ASSERT_TRUE(sergeant_ && sergeant_->Inventory);
  const auto screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
  ASSERT_TRUE(screen);
  const int points = sergeant_->ActionPoints;
  auto medkit = std::make_shared<VelmorInventoryEntity>();
  medkit->setName("Medkit");
  sergeant_->Inventory->SetEntity(1, 0, medkit);
  // The backpack's cells, in reading order.
  auto carried = [this] {
    std::vector<std::shared_ptr<VelmorInventoryEntity>> cells;
    for (int y = 0; y < VelmorInventory::Rows; ++y) {
      for (int x = 0; x < VelmorInventory::Columns; ++x) {
        cells.push_back(sergeant_->Inventory->GetEntity(x, y));
      }
    }
    return cells;
  };
  const auto before = carried();

  VelmorGame::SetInventoryActionMode(0, 0);
  ASSERT_EQ(screen->Hidden, 0);
  EXPECT_EQ(VelmorGame::IsBusy(), 1);
  EXPECT_EQ(sergeant_->ActionPoints, points - 5);
  VelmorGUIGadget* close = screen->GetGadgetByName("CloseButton");
  ASSERT_NE(close, nullptr);
  ClickGadget(game, *close);
  EXPECT_EQ(screen->Hidden, 1);
  EXPECT_EQ(screen->Enabled, 0);
  // Nothing moved while the screen was up: the game hands the turn back in the same step, the
  // HUD set to the soldier again, with no settling time in which the HUD is gone and keys lost.
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
  EXPECT_EQ(VelmorGame::IsWaiting(), 0);
  EXPECT_TRUE(Enabled().count(B::Move)) << "the HUD waits for the game to settle";

  for (int i = 0; i < 600 && (VelmorGame::IsBusy() == 1 || VelmorGame::IsWaiting() == 1); ++i) {
    game.Update();
  }
  EXPECT_EQ(VelmorGame::IsBusy(), 0);
  EXPECT_EQ(VelmorGame::IsWaiting(), 0);
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_INVENTORY);
  EXPECT_EQ(VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameGame)->Enabled, 1);
  EXPECT_EQ(VelmorHUD::Interface()->Hidden, 0);
  EXPECT_TRUE(Enabled().count(B::Move)) << "the HUD was not set to the soldier again";
  // Paid once, and every item is back where it was.
  EXPECT_EQ(sergeant_->ActionPoints, points - 5);
  EXPECT_EQ(carried(), before);
}

TEST_F(HudTest, TheNextUnitButtonWithNoOtherSoldierLeftSaysSo) {
  VelmorGame& game = StartMission();
  sergeant_->ActionPoints = 0;
  Lua("VelmorHUD_NextUnitButtonPressed()");
  EXPECT_EQ(VelmorFadingMessage::SmallCaption, "No Actors Have AP remaining");
  EXPECT_EQ(VelmorGame::SelectedActor(), sergeant_);
  // Without a selection the first soldier of the squad with points is chosen; the selection plays
  // as queued actions.
  sergeant_->ActionPoints = 60;
  VelmorGame::UnselectActor();
  Lua("VelmorHUD_PreviousUnitButtonPressed()");
  for (int i = 0; i < 200 && VelmorGame::IsBusy() == 1; ++i) game.Update();
  EXPECT_EQ(VelmorGame::SelectedActor(), sergeant_);
}

TEST_F(HudTest, NewlySeenEnemiesCountOnTheirButtonWhichTurnsTheCameraToEach) {
  VelmorGame& game = StartMission();
  VelmorNewlyDiscoveredActor::Clear();
  VelmorNewlyDiscoveredActor::Add(raider_, sergeant_);
  const auto button = VelmorHUD::NewEnemiesButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->Hidden, 0);
  EXPECT_EQ(button->Enabled, 1);
  EXPECT_EQ(button->GetCaption(), "1 New Enemies");
  VelmorGame::GameCamera->SetToAbsolutePosition(200.0f, 0.0f, 200.0f, 0, 0);
  ClickGadget(game, *button);
  EXPECT_EQ(VelmorNewlyDiscoveredActor::LastShown(), raider_);
  EXPECT_NEAR(VelmorGame::GameCamera->OriginPos.x, raider_->XPos, 0.01f);
  EXPECT_NEAR(VelmorGame::GameCamera->OriginPos.z, raider_->ZPos, 0.01f);
  VelmorNewlyDiscoveredActor::Clear();
  EXPECT_EQ(button->Hidden, 1);
  EXPECT_EQ(button->Enabled, 0);
}

TEST_F(HudTest, TheTutorialArrowPointsBesideItsButtonAndComesBackFromTheTutorialFile) {
  StartMission();
  const auto move = VelmorHUD::Button(B::Move);
  Lua("VelmorHUDIndicator_HighlightMoveButton()");
  EXPECT_EQ(VelmorHUDIndicator::State, VelmorHUDIndicator::INDICATORSTATE_RIGHT);
  auto& right = dynamic_cast<VelmorGUIObjectIndicator&>(Gadget("HUDRightIndicator"));
  EXPECT_EQ(right.Hidden, 0);
  EXPECT_EQ(right.X, move->X - right.width / 2);
  EXPECT_EQ(right.Y, move->Y + move->width / 2 - right.width / 2);
  EXPECT_EQ(right.BoxWidth, move->width / 2);
  Lua("VelmorHUDIndicator_Disable()");
  EXPECT_EQ(right.Hidden, 1);

  // A box at the screen's left edge gets the left arrow, beyond its right half.
  VelmorHUDIndicator::SetIndicator(10, 100, 64, 40);
  EXPECT_EQ(VelmorHUDIndicator::State, VelmorHUDIndicator::INDICATORSTATE_LEFT);
  EXPECT_EQ(Gadget("HUDLeftIndicator").X, 42);
  EXPECT_EQ(VelmorHUDIndicator::Width, -32);

  // Saved with the tutorial and read back: the up arrow where it was.
  VelmorHUDIndicator::Disable();
  WriteFile(base_.File("T/Tutorial.xml"),
            "<VelmorTutorial HUDIndicatorState=\"Up\" HUDIndicatorPosX=\"300\""
            " HUDIndicatorPosY=\"500\" HUDIndicatorWidth=\"0\" HUDIndicatorHeight=\"16\"/>");
  VelmorTutorialSystem::LoadAll(base_.File("T/"));
  const VelmorGUIGadget& up = Gadget("HUDUpIndicator");
  EXPECT_EQ(up.Hidden, 0);
  EXPECT_EQ(up.X, 300);
  EXPECT_EQ(up.Y, 500);
  VelmorTutorialSystem::SaveAll(base_.File("U/"));
  const std::string saved = ReadFile(base_.File("U/Tutorial.xml"));
  EXPECT_NE(saved.find("HUDIndicatorState=\"Up\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("HUDIndicatorHeight=\"16\""), std::string::npos) << saved;
}

// The tutorial arrow's attributes: the state by its word (anything else, or none, keeps it), the
// numbers as the integer at the front of the text (0 when missing); written in one order, an
// unknown state as "Disabled".
TEST(HudIndicatorFileTest, AttributesReadAndWriteByTheirRules) {
  ResetClassWideState();
  struct Case {
    const char* attribute;
    const char* text;
    int expected;  // 7: kept
  };
  const Case cases[] = {
      {"HUDIndicatorState", nullptr, 7},   {"HUDIndicatorState", "Disabled", 0},
      {"HUDIndicatorState", "Left", 1},    {"HUDIndicatorState", "Right", 2},
      {"HUDIndicatorState", "Up", 3},      {"HUDIndicatorState", "Down", 4},
      {"HUDIndicatorState", "up", 7},      {"HUDIndicatorState", "", 7},
      {"HUDIndicatorPosX", nullptr, 0},    {"HUDIndicatorPosX", "300", 300},
      {"HUDIndicatorPosY", " -12.9", -12}, {"HUDIndicatorWidth", "$10", 16},
      {"HUDIndicatorHeight", "%11", 3},    {"HUDIndicatorHeight", "1e3", 1},
      {"HUDIndicatorWidth", "wide", 0},
  };
  const auto field = [](const std::string& attribute) -> int& {
    if (attribute == "HUDIndicatorState") return VelmorHUDIndicator::State;
    if (attribute == "HUDIndicatorPosX") return VelmorHUDIndicator::PosX;
    if (attribute == "HUDIndicatorPosY") return VelmorHUDIndicator::PosY;
    if (attribute == "HUDIndicatorWidth") return VelmorHUDIndicator::Width;
    return VelmorHUDIndicator::Height;
  };
  for (const Case& c : cases) {
    XmlDocument doc = XmlDocument::Parse("<VelmorTutorial/>", "Tutorial.xml");
    if (c.text)
      xmlSetProp(doc.Root(), reinterpret_cast<const xmlChar*>(c.attribute),
                 reinterpret_cast<const xmlChar*>(c.text));
    VelmorHUDIndicator::State = VelmorHUDIndicator::PosX = VelmorHUDIndicator::PosY =
        VelmorHUDIndicator::Width = VelmorHUDIndicator::Height = 7;
    VelmorHUDIndicator::LoadFromNode(doc.Root());
    EXPECT_EQ(field(c.attribute), c.expected) << c.attribute << " " << (c.text ? c.text : "");
  }
  const auto written = [] {
    xml::XmlElementText element{"VelmorTutorial", {}, {}};
    VelmorHUDIndicator::SaveToNode(element);
    return xml::RenderDocument(element);
  };
  VelmorHUDIndicator::State = VelmorHUDIndicator::INDICATORSTATE_DOWN;
  VelmorHUDIndicator::PosX = -5;
  VelmorHUDIndicator::PosY = 600;
  VelmorHUDIndicator::Width = 32;
  VelmorHUDIndicator::Height = 0;
  EXPECT_EQ(written(),
            "<?xml version=\"1.0\"?>\n<VelmorTutorial HUDIndicatorState=\"Down\" "
            "HUDIndicatorPosX=\"-5\" HUDIndicatorPosY=\"600\" HUDIndicatorWidth=\"32\" "
            "HUDIndicatorHeight=\"0\"/>\n");
  VelmorHUDIndicator::State = 9;
  EXPECT_NE(written().find("HUDIndicatorState=\"Disabled\""), std::string::npos);
  VelmorHUDIndicator::State = -1;
  EXPECT_NE(written().find("HUDIndicatorState=\"Disabled\""), std::string::npos);
  ResetClassWideState();
}

}  // namespace
}  // namespace velmor::test
