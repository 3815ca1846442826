#pragma once
// A computer player's turn on a small grid: a game object with a fresh AI machine holding the AI
// functions and the demo's AI constants, the local player (team 1) and a computer player (team 2)
// in turn order with the computer's turn running, and soldiers placed on the grid with a script
// prefix of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/VelmorAIBindings.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/control/VelmorAIPlayerController.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/game/tactics/grid/GridTestSupport.h"

namespace velmor::test {

class AIWorld : public GridWorld {
 protected:
  void BeginAI() {
    BeginWorld();
    game_ = std::make_unique<VelmorGame>();
    machine = VelmorScriptManager::CreateVM();
    VelmorGame::Game->AIScript = machine;
    Lua_VelmorAI::Lua_Init(machine.get());
    ASSERT_EQ(machine->RunLuaScriptFromDisk(DemoDataFolder() + "Scripts/Bindings/AI.lua"), "");
    VelmorPlayer::Create(VelmorPlayer::CONTROL_LOCAL, 1, 1);
    VelmorPlayer::Create(VelmorPlayer::CONTROL_CPU, 2, 2);
    VelmorPlayer::FinalizePlayers(0);
    computer = VelmorPlayer::Players()[1];
    controller = std::dynamic_pointer_cast<VelmorAIPlayerController>(computer->Controller);
    ASSERT_TRUE(controller);
    VelmorGame::CurrentPlayer = computer;
    VelmorGame::ActionMode = VelmorGame::ACTIONMODE_NONE;
    mission = std::make_shared<VelmorMission>();
    mission->LevelFile = "Levels/Yard/Level.xml";
    mission->DifficultyLevel = 1;
    VelmorGame::CurrentMission = mission;
  }
  void EndAI() {
    VelmorGame::CurrentMission.reset();
    VelmorPlayer::DestroyAll();
    if (machine) machine->Destroy();
    machine.reset();
    if (VelmorGame::Game) VelmorGame::Game->AIScript.reset();
    game_.reset();
    EndWorld();
  }

  // A computer soldier on tile (x, z) whose behaviour functions begin with `prefix`.
  std::shared_ptr<VelmorActor> Computer(const std::string& name, int x, int z,
                                        const std::string& prefix, int team = 2) {
    auto actor = Place(name, x, z, team);
    actor->GeneralAIScriptPrefix = prefix;
    actor->StandardDirection = 2;
    actor->ActionPoints = actor->MaximumActionPoints = 40;
    actor->HitPoints = actor->MaximumHitPoints = 60;
    actor->StandingMoveTime = 0.5f;
    actor->StandingTurnTime = 0.1f;
    return actor;
  }

  void Script(const std::string& text) { ASSERT_EQ(machine->RunLuaScriptFromString(text), ""); }
  // A global of the AI machine as Lua's tostring writes it.
  std::string Value(const std::string& expression) {
    const std::string error =
        machine->RunLuaScriptFromString("ValueText = tostring(" + expression + ")");
    if (!error.empty()) return "error: " + error;
    lua_getglobal(machine->LuaVM, "ValueText");
    std::string text = lua_isstring(machine->LuaVM, -1) ? lua_tostring(machine->LuaVM, -1) : "?";
    lua_pop(machine->LuaVM, 1);
    return text;
  }

  // Plays the queued order out in steps of 1/30 s, then lets the game settle as the loop does
  // once the level is happy (at most `limit` steps).
  void PlayOrder(const std::vector<std::shared_ptr<VelmorActor>>& actors, int limit = 2000) {
    for (int i = 0; i < limit && VelmorActorActionQueue::IsProcessing() == 1; ++i) {
      VelmorActorActionQueue::UpdateForActors(actors, 1.0f / 30.0f);
    }
    VelmorGame::ActionMode = VelmorGame::ACTIONMODE_NONE;
  }

  std::unique_ptr<VelmorGame> game_;
  std::shared_ptr<VelmorVirtualMachine> machine;
  std::shared_ptr<VelmorPlayer> computer;
  std::shared_ptr<VelmorAIPlayerController> controller;
  std::shared_ptr<VelmorMission> mission;
};

}  // namespace velmor::test
