// The keyboard as the player uses it in the demo mission's window: Escape skips the opening
// cutscene, then each of the HUD's sixteen hot keys, pressed and released as key events from the
// window system, does what its button does for the selected soldier. A key acts when it comes up,
// and only while its button is enabled.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/play/PlayTestSupport.h"

namespace velmor::test {
namespace {

class HotKeysPlayTest : public PlayTest {};

using ActorPtr = std::shared_ptr<VelmorActor>;

ActorPtr Actor(const char* name) {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor(name) : nullptr;
}

bool Idle() {
  return VelmorGame::IsBusy() == 0 && VelmorGame::IsWaiting() == 0;
}

bool Mode(int mode) {
  return VelmorGame::ActionMode == mode;
}
bool Attack(int attackMode) {
  return Mode(VelmorGame::ACTIONMODE_ATTACK) && VelmorGame::AttackMode == attackMode;
}

// The soldier with all his points, the HUD showing him as the game shows him.
void Ready(const ActorPtr& soldier) {
  soldier->ActionPoints = soldier->MaximumActionPoints;
  VelmorHUD::SetToActor(soldier);
}

struct KeyCase {
  const char* name;
  SDL_Scancode key;
  VelmorHUD::ActionButton button;
  std::function<void()> setup;
  std::function<bool()> done;
  // The button is disabled: the key must do nothing.
  bool blocked = false;
  // What the key opened must be put away before the next case.
  std::function<void()> cleanup = nullptr;
};

struct Outcome {
  int buttonEnabled = -1;
  bool doneOnPress = false;  // already done while the key was only down
  bool done = false;
  bool ran = false;
  bool idleAfter = false;  // the game is the player's again afterwards (the inventory closed)
};

// Moves the mouse onto the centre of a gadget and clicks it there, through the window system.
void Click(const VelmorGUIGadget& g) {
  const WindowPoint at = GadgetCentre(g);
  PointAt(at);
  TapAt(at);
}

TEST_F(HotKeysPlayTest, EscapeSkipsTheOpeningAndEveryHotKeyDoesWhatItsButtonDoes) {
  using B = VelmorHUD::ActionButton;
  using G = VelmorGame;
  ActorPtr sergeant, raider;
  auto s = [&] { return sergeant; };
  auto ready = [&] { Ready(sergeant); };
  // Ready, in another action mode than the key's.
  auto readyIn = [&](int (*setMode)(int, int)) {
    return [&, setMode] {
      Ready(sergeant);
      setMode(1, 0);
      VelmorHUD::SetToActor(sergeant);
    };
  };
  auto stance = [&](int st) { return [&, st] { return sergeant->Stance == st; }; };
  // The raider joins the player's side for the unit keys, so that there is a soldier to step to.
  auto bothReady = [&] {
    raider->Team = 1;
    raider->ActionPoints = raider->MaximumActionPoints;
    sergeant->ActionPoints = sergeant->MaximumActionPoints;
    VelmorHUD::SetToActor(G::SelectedActor());
  };
  const std::vector<KeyCase> cases = {
      {"M move", SDL_SCANCODE_M, B::Move, readyIn(&G::SetTurnActionMode),
       [] { return Mode(G::ACTIONMODE_MOVE); }},
      {"T turn", SDL_SCANCODE_T, B::Turn, readyIn(&G::SetMoveActionMode),
       [] { return Mode(G::ACTIONMODE_TURN); }},
      {"U use", SDL_SCANCODE_U, B::Use, readyIn(&G::SetMoveActionMode),
       [] { return Mode(G::ACTIONMODE_USE); }},
      {"A aimed shot", SDL_SCANCODE_A, B::AimedShot, readyIn(&G::SetMoveActionMode),
       [] { return Attack(G::ATTACKMODE_AIMED); }},
      {"S snap shot", SDL_SCANCODE_S, B::SnapShot, readyIn(&G::SetMoveActionMode),
       [] { return Attack(G::ATTACKMODE_SNAPSHOT); }},
      {"H melee attack (a rifle cannot strike: button disabled)", SDL_SCANCODE_H, B::MeleeAttack,
       readyIn(&G::SetMoveActionMode), [] { return Attack(G::ATTACKMODE_MELEE); }, true},
      {"Z auto shot (the sergeant's rifle fires automatic)", SDL_SCANCODE_Z, B::AutoShot,
       readyIn(&G::SetMoveActionMode), [] { return Attack(G::ATTACKMODE_AUTO); }},
      {"R run", SDL_SCANCODE_R, B::Run, ready, stance(3)},
      {"D ducked", SDL_SCANCODE_D, B::Ducked, ready, stance(1)},
      {"P prone", SDL_SCANCODE_P, B::Prone, ready,
       [&] { return sergeant->Stance == 2 || sergeant->Stance == 4; }},
      {"W stand", SDL_SCANCODE_W, B::Stand, ready, stance(0)},
      {"I inventory", SDL_SCANCODE_I, B::Inventory, ready,
       [] {
         const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
         return screen && screen->Hidden == 0;
       },
       false,
       [] {
         const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
         if (VelmorGUIGadget* close = screen ? screen->GetGadgetByName("CloseButton") : nullptr) {
           Click(*close);
         }
       }},
      {"K passive defence", SDL_SCANCODE_K, B::PassiveDefend, ready,
       [&] { return s()->PassiveDefenseActionPoints > 0 && s()->ActionPoints == 0; }},
      {"O passive attack with no points left (button disabled)", SDL_SCANCODE_O, B::PassiveAttack,
       [&] {
         sergeant->ActionPoints = 0;
         VelmorHUD::SetToActor(sergeant);
       },
       [&] { return s()->PassiveAttackActionPoints > 0; }, true},
      {"O passive attack", SDL_SCANCODE_O, B::PassiveAttack, ready,
       [&] { return s()->PassiveAttackActionPoints > 0 && s()->ActionPoints == 0; }},
      {"] next unit", SDL_SCANCODE_RIGHTBRACKET, B::NextUnit, bothReady,
       [&] { return G::SelectedActor() == raider; }},
      {"[ previous unit", SDL_SCANCODE_LEFTBRACKET, B::PreviousUnit, bothReady,
       [&] { return G::SelectedActor() == sergeant; }},
  };
  std::vector<Outcome> outcomes(cases.size());

  enum class Phase { Intro, EscapeUp, AfterSkip, Setup, Release, Wait, Cleanup, Finished };
  Phase phase = Phase::Intro;
  int frames = 0, waited = 0, skippedAt = -1, endedAt = -1;
  bool skippedOnPress = false, screenHidden = false;
  std::size_t next = 0;
  std::string stuck;
  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part == "Render" && ++frames > 3000) G::Terminate();  // something never came
    if (part != "Input") return;
    ++waited;
    switch (phase) {
      case Phase::Intro: {
        if (!IntroPlaying()) return;
        KeyEvent(SDL_SCANCODE_ESCAPE, true);
        skippedAt = frames;
        phase = Phase::EscapeUp;
        return;
      }
      case Phase::EscapeUp:
        skippedOnPress =
            VelmorCutscene::ActiveEvents().empty() && VelmorCutscene::QueuedEvents().empty();
        KeyEvent(SDL_SCANCODE_ESCAPE, false);
        phase = Phase::AfterSkip;
        waited = 0;
        return;
      case Phase::AfterSkip:
        if (!VelmorCutscene::ActiveEvents().empty() || !VelmorCutscene::QueuedEvents().empty() ||
            !Idle()) {
          return;
        }
        endedAt = frames;
        screenHidden = VelmorCutscene::CutsceneInterface->Hidden == 1;
        sergeant = Actor("Soldier");
        raider = Actor("Raider");
        if (!sergeant || !raider || G::SelectedActor() != sergeant) {
          G::Terminate();
          return;
        }
        phase = Phase::Setup;
        return;
      case Phase::Setup: {
        if (!Idle()) {
          if (waited > 300) {
            const auto& inventory = VelmorInterfaceManager::Get(VelmorInterfaceManager::Inventory);
            stuck = "mode " + std::to_string(G::ActionMode) + ", busy " +
                    std::to_string(G::IsBusy()) + ", waiting " + std::to_string(G::IsWaiting()) +
                    ", inventory hidden " + std::to_string(inventory ? inventory->Hidden : -1);
            G::Terminate();
          }
          return;
        }
        if (next == cases.size()) {
          phase = Phase::Finished;
          G::Terminate();
          return;
        }
        const KeyCase& c = cases[next];
        c.setup();
        const auto button = VelmorHUD::Button(c.button);
        outcomes[next].buttonEnabled = button ? button->Enabled : -1;
        KeyEvent(c.key, true);
        phase = Phase::Release;
        return;
      }
      case Phase::Release:
        outcomes[next].doneOnPress = cases[next].done();
        KeyEvent(cases[next].key, false);
        phase = Phase::Wait;
        waited = 0;
        return;
      case Phase::Wait: {
        const KeyCase& c = cases[next];
        // A blocked key is given time to do what it must not; the others until they have done it
        // and the game is idle again.
        if (waited < 3) return;
        const bool done = c.done();
        if (!c.blocked && !c.cleanup && !(done && Idle()) && waited < 200) return;
        if (c.blocked && waited < 20) return;
        if (c.cleanup && !done && waited < 60) return;
        outcomes[next].done = done;
        outcomes[next].ran = true;
        if (c.cleanup) c.cleanup();
        phase = Phase::Cleanup;
        waited = 0;
        return;
      }
      case Phase::Cleanup:
        if (waited < 3) return;
        if (!Idle() && waited < 200) return;
        outcomes[next].idleAfter = Idle();
        if (cases[next].key == SDL_SCANCODE_LEFTBRACKET) raider->Team = 2;
        ++next;
        phase = Phase::Setup;
        waited = 0;
        return;
      case Phase::Finished:
        return;
    }
  });
  ASSERT_EQ(code, 0);
  ASSERT_GT(skippedAt, 0) << "the opening never played";
  ASSERT_GT(endedAt, 0) << "the opening did not end after Escape";
  EXPECT_FALSE(skippedOnPress) << "the skip came before the key was released";
  // The opening waits on its spoken lines: unskipped it would still be playing.
  EXPECT_LE(endedAt - skippedAt, 60);
  EXPECT_TRUE(screenHidden) << "the cutscene's bars stayed up";
  EXPECT_EQ(phase, Phase::Finished) << "stopped at case " << next << ": " << stuck;

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Outcome& o = outcomes[i];
    if (!o.ran) {
      ADD_FAILURE() << "not run";
      continue;
    }
    EXPECT_FALSE(o.doneOnPress) << "acted on the key's press";
    EXPECT_TRUE(o.idleAfter) << "the game stayed busy";
    if (cases[i].blocked) {
      EXPECT_EQ(o.buttonEnabled, 0);
      EXPECT_FALSE(o.done) << "a disabled button's key acted";
    } else {
      EXPECT_EQ(o.buttonEnabled, 1);
      EXPECT_TRUE(o.done);
    }
  }
}

}  // namespace
}  // namespace velmor::test
