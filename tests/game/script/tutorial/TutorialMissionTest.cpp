// The tutorial mission of data/ played through its five steps as a player plays it: each step
// explains itself on the tutorial's screen, refuses the actions it does not teach yet and moves on
// when the player does what it asks. The Duck button and the aimed shot have no caller in the game
// yet (the HUD's buttons and the weapons' attacks come later), so the test reports those two
// actions to the tutorial as the button and the weapon will.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/system/VelmorInterface.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
using T = VelmorTutorialSystem;
using F = VelmorTutorialFunctions;

class TutorialMissionTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
    }
    fs::create_directories(base_.Path() / "Interfaces");
    fs::copy_file(data / "Interfaces" / "TutorialMessage.xml",
                  base_.Path() / "Interfaces" / "TutorialMessage.xml");
  }

  VelmorGame& StartTutorial() {
    VelmorGame& game = Start();
    DrainWindowMessages();
    VelmorGame::LoadMission("Missions/Tutorial/Mission.xml");
    game.Render();
    game.Update();
    // Soldiers take their team from their actor definition, which levels do not read yet.
    VelmorGame::CurrentLevel->GetActor("Soldier")->Team = 1;
    VelmorGame::CurrentLevel->GetActor("Raider")->Team = 2;
    Settle(game);
    return game;
  }
  static void Settle(VelmorGame& game) {
    for (int i = 0; i < 400 && (VelmorGame::IsWaiting() == 1 || VelmorGame::IsBusy() == 1); ++i) {
      game.Update();
    }
  }

  std::string LevelGlobal(const std::string& name) {
    lua_State* L = VelmorGame::CurrentLevel->VM->LuaVM;
    lua_getglobal(L, name.c_str());
    const char* text = lua_tostring(L, -1);
    std::string out = text ? text : "nil";
    lua_pop(L, 1);
    return out;
  }
  int Step() { return std::stoi(LevelGlobal("TutorialStep")); }
  std::string Shown() {
    const auto screen = VelmorInterface::FindByName("TutorialMessage");
    VelmorGUIGadget* text = screen ? screen->GetGadgetByName("TutorialText") : nullptr;
    return screen && screen->Hidden == 0 && text ? text->GetCaption() : std::string();
  }
  static int HumanTeam() {
    return VelmorGame::CurrentPlayer ? VelmorGame::CurrentPlayer->Team : -1;
  }
};

TEST_F(TutorialMissionTest, EachStepExplainsItselfRefusesWhatItDoesNotTeachAndMovesOn) {
  VelmorGame& game = StartTutorial();
  auto& level = *VelmorGame::CurrentLevel;
  ASSERT_EQ(level.Tutorial, 1);
  EXPECT_EQ(T::TutorialOn, 1);
  auto soldier = level.GetActor("Soldier");
  ASSERT_TRUE(soldier);
  ASSERT_EQ(HumanTeam(), 1);

  // 1. Select: nothing else is allowed, not even ending the turn (the prohibition disables the
  // HUD's End Turn button; the game's own turn end is not refused).
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Shown(), "Step 1 of 5: click Sergeant Hale to select him.");
  for (int f = 0; f < F::FlagCount; ++f) EXPECT_EQ(F::IsProhibited(static_cast<F::Flag>(f)), 1);
  EXPECT_EQ(F::IsTurnEndingProhibited(), 1);
  ASSERT_TRUE(soldier->SelectionMPController);
  const auto& select = soldier->SelectionMPController;
  select->OnMouseClickCallback(0, 0, nullptr, select->CustomObject);
  // The selection plays as queued actions.
  Settle(game);
  EXPECT_EQ(VelmorGame::SelectedActor(), soldier);

  // 2. Move: turning stays refused; the Move button and a walk are accepted.
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(Shown(), "Step 2 of 5: press Move, then click a lit tile twice to walk there.");
  VelmorGame::SetTurnActionMode(0, 0);
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_TURN);
  VelmorGame::SetMoveActionMode(0, 0);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  VelmorPathSystem& grid = *level.PathSystem;
  const auto start = soldier->PathNode;
  ASSERT_TRUE(start);
  float x = static_cast<float>(start->MapX + 1) + grid.GlobalOffSetX, y = 0.0f,
        z = static_cast<float>(start->MapZ) + grid.GlobalOffsetZ;
  auto target = grid.FindNode(x, y, z, 0);
  ASSERT_TRUE(target);
  grid.CalculatePaths(1, start, *soldier, soldier->ActionPoints, 10, 3, 0);
  ASSERT_NE(grid.SelectTargetNode(target), 0);
  grid.ConfirmTargetNode();
  soldier->NewWalkAlongPath(grid.CurrentPath, soldier->GetCurrentState(), 0, 0.0f);
  EXPECT_EQ(Step(), 3);
  Settle(game);
  EXPECT_EQ(soldier->PathNode, target);

  // 3. Take cover: moving again is refused; ducking is the one stance allowed.
  EXPECT_EQ(Shown(), "Step 3 of 5: take cover behind the crate: press Duck.");
  VelmorGame::CancelActionMode();
  VelmorGame::SetNoActionMode(1, 0);
  VelmorGame::SetMoveActionMode(0, 0);
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_MOVE);
  EXPECT_EQ(F::IsStanceProhibited(1), 0);
  EXPECT_EQ(F::IsStanceProhibited(3), 1);
  T::DuckButtonPressed();

  // 4. Shoot: automatic fire is refused, the aimed shot is accepted.
  EXPECT_EQ(Step(), 4);
  EXPECT_EQ(Shown(), "Step 4 of 5: press Aimed Shot and click the raider (hidden? Move first).");
  VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AUTO, 0, 0);
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_ATTACK);
  VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AIMED, 0, 0);
  EXPECT_EQ(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_ATTACK);
  EXPECT_EQ(VelmorGame::AttackMode, VelmorGame::ATTACKMODE_AIMED);
  // Walking on and ending the turn stay open while the shot is not fired (a walk may have ended
  // out of the raider's sight or short of points).
  EXPECT_EQ(F::IsMovingProhibited(), 0);
  EXPECT_EQ(F::IsTurnEndingProhibited(), 0);
  // The raider's own shot (in his turn, after the sergeant ended his) teaches nothing.
  auto raider = level.GetActor("Raider");
  ASSERT_TRUE(raider && raider->Weapon);
  raider->Weapon->Attack(raider, VelmorActor::ATTACKOBJECT_ACTOR, soldier, nullptr, 0, nullptr,
                         nullptr, 0);
  EXPECT_EQ(Step(), 4);
  T::FirearmFired();

  // 5. End the turn: aiming again is refused; the turn ends, and the tutorial hears the
  // opponents' turn end.
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(Shown(), "Step 5 of 5: press End Turn and watch the raider take his turn.");
  VelmorGame::CancelActionMode();
  VelmorGame::SetNoActionMode(1, 0);
  VelmorGame::SetAttackActionMode(VelmorGame::ATTACKMODE_AIMED, 0, 0);
  EXPECT_NE(VelmorGame::ActionMode, VelmorGame::ACTIONMODE_ATTACK);
  VelmorGame::EndTurn();
  EXPECT_EQ(HumanTeam(), 2);
  for (int i = 0; i < 5; ++i) game.Update();
  VelmorGame::EndTurn();
  EXPECT_EQ(Step(), 6);
  EXPECT_EQ(Shown(), "Well done: the tutorial is complete.");
  for (int f = 0; f < F::FlagCount; ++f) EXPECT_EQ(F::IsProhibited(static_cast<F::Flag>(f)), 0);
  EXPECT_EQ(VelmorGame::CurrentMission->CheckVictoryConditions(), 1);
}

TEST_F(TutorialMissionTest, TheTutorialsStateAndProhibitionsTravelWithASavedGame) {
  StartTutorial();
  auto soldier = VelmorGame::CurrentLevel->GetActor("Soldier");
  const auto& select = soldier->SelectionMPController;
  ASSERT_TRUE(select);
  select->OnMouseClickCallback(0, 0, nullptr, select->CustomObject);
  ASSERT_EQ(Step(), 2);
  ASSERT_EQ(VelmorGame::Save(1, ""), 0);

  // Play on, then load: the second step is where the save left it.
  T::Activate();
  F::ProhibitAll();
  VelmorGame::Load(1, "");
  VelmorGame::Game->Render();
  VelmorGame::Game->Update();
  ASSERT_TRUE(VelmorGame::CurrentLevel);
  EXPECT_EQ(T::TutorialOn, 1);
  EXPECT_EQ(T::Mode, T::MODE_MOVEORDERGIVEN);
  EXPECT_EQ(T::GetDone(T::MODE_ACTOR_SELECTION), 1);
  EXPECT_EQ(T::GetCallback(T::MODE_MOVEORDERGIVEN), "Tutorial_Step3_Cover");
  EXPECT_EQ(F::IsMovingProhibited(), 0);
  EXPECT_EQ(F::IsTurningProhibited(), 1);
}

TEST_F(TutorialMissionTest, TheGamesOwnActionsReachTheirTutorialHooks) {
  StartTutorial();
  auto& level = *VelmorGame::CurrentLevel;
  auto soldier = level.GetActor("Soldier");
  ASSERT_TRUE(soldier->Weapon);
  ASSERT_TRUE(soldier->Armor);
  ASSERT_EQ(level.VM->RunLuaScriptFromString(R"(
    Heard = {}
    for _, n in ipairs({"Equip", "Armour", "Turn", "Cancel"}) do
      _G["On" .. n] = function() Heard[#Heard + 1] = n end
    end
    VelmorTutorialSystem_Activate()
    VelmorTutorialSystem_SetEquipWeaponCallback("OnEquip")
    VelmorTutorialSystem_SetTurnOrderGivenCallback("OnTurn")
    VelmorTutorialSystem_SetActionCancelledCallback("OnCancel")
  )"),
            "");
  T::SetCallback(T::MODE_EQUIPARMOR, "OnArmour");
  auto heard = [&] {
    EXPECT_EQ(level.VM->RunLuaScriptFromString("HeardText = table.concat(Heard, ',')"), "");
    return LevelGlobal("HeardText");
  };

  ASSERT_EQ(level.VM->RunLuaScriptFromString("VelmorTutorialSystem_EnableEquipWeapon()"), "");
  soldier->Weapon->Equip(soldier);
  soldier->Weapon->Equip(soldier);
  T::SetMode(T::MODE_EQUIPARMOR);
  soldier->Armor->Equip(soldier);
  ASSERT_EQ(level.VM->RunLuaScriptFromString("VelmorTutorialSystem_EnableTurnOrderGiven()"), "");
  soldier->TurnTo(soldier->StandardDirection == 1 ? 2 : 1);
  EXPECT_EQ(heard(), "Equip,Armour,Turn");

  // A right click cancels the selected soldier's action.
  VelmorGame::SelectActor(soldier);
  ASSERT_EQ(level.VM->RunLuaScriptFromString("VelmorTutorialSystem_EnableActionCancelled()"), "");
  Settle(*VelmorGame::Game);
  ASSERT_EQ(VelmorGame::SelectedActor(), soldier);
  VelmorGame::RightClick();
  EXPECT_EQ(heard(), "Equip,Armour,Turn,Cancel");
}

}  // namespace
}  // namespace velmor::test
