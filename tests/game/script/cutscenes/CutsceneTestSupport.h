#pragma once
// The game started on the demo data with the cutscene and dialogue screens named in its
// definition, the mouse driven through the 3D stand-in as a user moves and clicks it, and the
// demo mission loaded up to its opening cutscene.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/VelmorPlayerController.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorPlayCutsceneActionEvent.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "tests/support/GameDefinition.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {

class CutsceneGameTest : public MenuGameTest {
 protected:
  void SetUp() override {
    MenuGameTest::SetUp();
    SetGameDefinition(base_.File("Game.XML"), {{"CutsceneInterface", "Interfaces/Cutscene.xml"},
                                               {"DialogueInterface", "Interfaces/Dialogue.xml"}});
  }

  // One game step with the pointer resting in a corner, away from every screen.
  void Idle(VelmorGame& game) { Step(game, 4, 4, false); }
  bool StepUntil(VelmorGame& game, const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Idle(game);
    return done();
  }

  static bool CutscenePlaying() {
    return std::dynamic_pointer_cast<VelmorPlayCutsceneActionEvent>(
               VelmorActorActionQueue::CurrentActionEvent()) != nullptr;
  }
  static bool BoxShown() {
    return VelmorDialogueBox::BoxInterface && VelmorDialogueBox::BoxInterface->Hidden == 0;
  }
  static std::string Line() {
    return VelmorDialogueBox::DialogueLabel ? VelmorDialogueBox::DialogueLabel->Caption : "";
  }
  static std::shared_ptr<VelmorActor> Actor(const std::string& name) {
    return VelmorGame::CurrentLevel->GetActor(name);
  }

  // Started at the menu, the demo mission loaded and started: its opening cutscene is playing.
  VelmorGame& StartDemo() {
    VelmorGame& game = StartAtMenu();
    VelmorGame::LoadMission("Missions/Demo/Mission.xml");
    game.Render();
    Idle(game);
    EXPECT_TRUE(VelmorGame::CurrentLevel);
    // Soldiers take their team from their actor definition, which levels do not read yet.
    Actor("Soldier")->Team = 1;
    Actor("Raider")->Team = 2;
    EXPECT_TRUE(StepUntil(game, [] { return CutscenePlaying(); }));
    return game;
  }

  // The opening skipped and the game settled after it, the soldier selected.
  VelmorGame& StartAfterOpening() {
    VelmorGame& game = StartDemo();
    VelmorCutscene::SkipToEnd();
    EXPECT_TRUE(PlayOut(game));
    VelmorGame::CurrentPlayer->Controller->BindActor(Actor("Soldier"));
    return game;
  }

  // Clicks the middle of the dialogue window, as the player does to go on.
  void ClickBox(VelmorGame& game) {
    ASSERT_NE(VelmorDialogueBox::BoxWindow, nullptr);
    ClickGadget(game, *VelmorDialogueBox::BoxWindow);
  }

  // Until the cutscene has ended and the game has settled after it.
  bool PlayOut(VelmorGame& game) {
    return StepUntil(game, [] {
      return !CutscenePlaying() && VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0;
    });
  }
};

}  // namespace velmor::test
