// Every kind of cutscene step played on the demo level, one after another, through the timeline's
// builders: each is queued at the start, the timeline and the camera are stepped until the step
// has finished, and the world is checked as that step leaves it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/effects/VelmorDynamicLightSystem.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorCutsceneActorEvents.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/script/cutscenes/CutsceneTestSupport.h"

namespace velmor::test {
namespace {

constexpr float kDt = 1.0f / 30.0f;
// An easing the camera's glides follow (0 would be none, which never moves).
constexpr int kEase = 2;

using Cutscene = VelmorCutscene;

struct Kind {
  const char* name;
  std::function<void()> queue;
  std::function<void(int steps)> check;
};

class EventKindsTest : public CutsceneGameTest {
 protected:
  // The demo started, its opening skipped and played out; the camera in its game mode.
  bool SettleAfterOpening() {
    VelmorGame& game = StartDemo();
    Cutscene::SkipToEnd();
    if (!PlayOut(game)) return false;
    VelmorGame::GameCamera->SetCutsceneMode(0);
    return true;
  }
  // Steps the timeline and the camera until nothing is queued or running, or a line waits for
  // the player; then lets the camera finish its glide. The steps the timeline took.
  static int Run() {
    VelmorGameCamera& camera = *VelmorGame::GameCamera;
    int steps = 0;
    while ((!Cutscene::QueuedEvents().empty() || !Cutscene::ActiveEvents().empty()) &&
           Cutscene::EventsPaused == 0 && steps < 300) {
      Cutscene::UpdateAll(kDt);
      camera.Update(kDt);
      ++steps;
    }
    for (int i = 0; i < 45; ++i) camera.Update(kDt);
    return steps;
  }

  // The actors' steps until the falling one has died (a scripted death is an animated fall).
  static int DeadAfterFall(VelmorActor& actor) {
    for (int i = 0; i < 300 && actor.IsFalling() == 1; ++i) VelmorActor::UpdateAll(nullptr, kDt);
    return actor.Dead;
  }

  static std::shared_ptr<VelmorEntity> Entity(const std::string& name) {
    return VelmorGame::CurrentLevel->GetEntity(name);
  }
  static std::shared_ptr<VelmorPathNode> Tile(int x, int z) {
    return VelmorGame::CurrentLevel->PathSystem->GetNode(x, z);
  }
  static std::shared_ptr<VelmorVirtualPathNode> VirtualTile(int x, int z) {
    return VelmorGame::CurrentLevel->PathSystem->GetVirtualNode(x, z);
  }
  // The camera looks at the ground point (x, z).
  static void ExpectLookingAt(float x, float z) {
    const VelmorGameCamera& camera = *VelmorGame::GameCamera;
    EXPECT_NEAR(camera.LookAtX, x, 0.05f);
    EXPECT_NEAR(camera.LookAtZ, z, 0.05f);
  }
  static void ExpectLookingAt(VelmorBaseObject& object) {
    float x = 0, y = 0, z = 0;
    object.GetGlobalPosition(x, y, z);
    ExpectLookingAt(x, z);
  }
  static void ExpectOnTile(const VelmorActor& actor, int x, int z) {
    ASSERT_TRUE(actor.PathNode);
    EXPECT_EQ(actor.PathNode->MapX, x);
    EXPECT_EQ(actor.PathNode->MapZ, z);
    EXPECT_FLOAT_EQ(actor.XPos, actor.PathNode->X);
    EXPECT_FLOAT_EQ(actor.ZPos, actor.PathNode->Z);
  }
};

TEST_F(EventKindsTest, EveryKindPlayedInTurnLeavesTheWorldAsItSays) {
  ASSERT_TRUE(SettleAfterOpening());

  const auto soldier = Actor("Soldier");
  const auto raider = Actor("Raider");
  auto voice = std::make_shared<VelmorInvisibleActor>();
  voice->DisplayName = "Radio";
  std::vector<std::pair<std::string, int>> switches;
  Cutscene::Hooks().SetNamedSwitch = [&](const std::string& name, int value) {
    switches.emplace_back(name, value);
    return 0;
  };
  soldier->StandingTurnTime = 0.1f;

  const std::vector<Kind> kinds = {
      {"SetCameraDefaults", [] { Cutscene::SetCameraDefaults(0, 30.0f, -60.0f, 8.0f); },
       [](int) {
         EXPECT_FLOAT_EQ(VelmorGame::GameCamera->DefaultHorizontalAngle, 30.0f);
         EXPECT_FLOAT_EQ(VelmorGame::GameCamera->DefaultVerticalAngle, -60.0f);
         EXPECT_FLOAT_EQ(VelmorGame::GameCamera->DefaultRadius, 8.0f);
       }},
      {"RestoreCameraDefaults", [] { Cutscene::RestoreCameraDefaults(0); },
       [](int) {
         EXPECT_FLOAT_EQ(VelmorGame::GameCamera->DefaultRadius,
                         VelmorOrbitCamera::TrueDefaultRadius);
       }},
      {"SetCameraToActor", [&] { Cutscene::SetCameraToActor(0, raider, 0, 0); },
       [&](int) { ExpectLookingAt(*raider); }},
      {"MoveCameraToActor", [&] { Cutscene::MoveCameraToActor(0, soldier, 0.5f, kEase); },
       [&](int) { ExpectLookingAt(*soldier); }},
      {"MoveCameraToActorEx",
       [&] { Cutscene::MoveCameraToActorEx(0, raider, 0.5f, kEase, 45.0f, -60.0f, 7.0f); },
       [&](int) {
         ExpectLookingAt(*raider);
         EXPECT_NEAR(VelmorGame::GameCamera->Radius, 7.0f, 0.05f);
       }},
      {"SetCameraToEntity", [] { Cutscene::SetCameraToEntity(0, Entity("Door")); },
       [](int) { ExpectLookingAt(*Entity("Door")); }},
      {"MoveCameraToEntity", [] { Cutscene::MoveCameraToEntity(0, Entity("Crate"), 0.5f, kEase); },
       [](int) { ExpectLookingAt(*Entity("Crate")); }},
      {"SetCameraToPathNode", [] { Cutscene::SetCameraToPathNode(0, VirtualTile(3, 3), 0, 0); },
       [](int) { ExpectLookingAt(Tile(3, 3)->X, Tile(3, 3)->Z); }},
      {"MoveCameraToPathNode",
       [] { Cutscene::MoveCameraToPathNode(0, VirtualTile(5, 8), 0.5f, kEase); },
       [](int) { ExpectLookingAt(Tile(5, 8)->X, Tile(5, 8)->Z); }},
      {"ShakeCamera waiting", [] { Cutscene::ShakeCamera(0, 1.0f, 0.5f, 1); },
       // Started in the first step, it runs until its time exceeds the half second.
       [](int steps) { EXPECT_EQ(steps, 17); }},
      {"ActorSpeak", [&] { Cutscene::ActorSpeak(0, soldier, "Check the door.", 0.2f, 0); },
       [&](int) {
         // The line waits for the player; closing the box lets the timeline go on.
         EXPECT_TRUE(BoxShown());
         EXPECT_EQ(Line(), "Check the door.");
         EXPECT_EQ(VelmorDialogueBox::BoxWindow->Caption, soldier->DisplayName);
         VelmorDialogueBox::CloseDialogCallback(VelmorDialogueBox::BoxWindow, 0, 0);
         Run();
         EXPECT_FALSE(BoxShown());
         EXPECT_TRUE(Cutscene::ActiveEvents().empty());
       }},
      {"InvisibleActorSpeak", [&] { Cutscene::InvisibleActorSpeak(0, voice, "Copy that.", 0, 0); },
       [&](int) {
         // A speaker without a portrait: the last one stays under the new name.
         EXPECT_EQ(VelmorDialogueBox::BoxWindow->Caption, "Radio");
         EXPECT_EQ(VelmorDialogueBox::PortraitCanvas->Image, soldier->PortraitTexture);
         VelmorDialogueBox::CloseDialogCallback(VelmorDialogueBox::BoxWindow, 0, 0);
         Run();
         EXPECT_FALSE(BoxShown());
       }},
      {"SetDynamicLighting",
       [] {
         Cutscene::SetDynamicLighting(0, 0.1f, -1, 0.2f, 0.9f, 0.8f, 0.7f, -0.3f, -0.5f, 0.4f, 0.1f,
                                      0.2f, 0.3f);
       },
       [](int) {
         EXPECT_FLOAT_EQ(VelmorDynamicLightSystem::LightOneColour.x, 0.9f);
         EXPECT_FLOAT_EQ(VelmorDynamicLightSystem::LightTwoColour.z, 0.3f);
       }},
      {"FadeOut", [] { Cutscene::FadeOut(0, 0.5f); },
       [](int) {
         EXPECT_EQ(VelmorInterfaceManager::Get(VelmorInterfaceManager::CameraFade)->Hidden, 0);
         ASSERT_NE(FadeOutEvent::FadeCanvas(), nullptr);
         EXPECT_EQ(FadeOutEvent::FadeCanvas()->GetColor(), FromRGBA(1.0f, 1.0f, 1.0f, 1.0f));
       }},
      {"FadeIn", [] { Cutscene::FadeIn(0, 0.5f); },
       [](int) {
         EXPECT_EQ(FadeInEvent::FadeCanvas()->GetColor(), FromRGBA(1.0f, 1.0f, 1.0f, 0.0f));
         EXPECT_EQ(VelmorInterfaceManager::Get(VelmorInterfaceManager::CameraFade)->Hidden, 1);
       }},
      {"SetNamedSwitch", [] { Cutscene::SetNamedSwitch(0, "DoorSeen", 1); },
       [&](int) {
         EXPECT_EQ(switches, (std::vector<std::pair<std::string, int>>{{"DoorSeen", 1}}));
       }},
      {"PauseMusic", [] { Cutscene::PauseMusic(0); }, [](int steps) { EXPECT_EQ(steps, 2); }},
      {"ResumeMusic", [] { Cutscene::ResumeMusic(0); }, [](int steps) { EXPECT_EQ(steps, 2); }},
      {"UpdateLOS",
       [&] {
         soldier->ActionPoints = 3;
         Cutscene::UpdateLOS(0);
       },
       [&](int) { EXPECT_EQ(soldier->ActionPoints, soldier->MaximumActionPoints); }},
      {"EntityOpen", [] { Cutscene::EntityOpen(0, Entity("Door")); },
       [](int) { EXPECT_EQ(Entity("Door")->OpenStatus, 1); }},
      {"EntityClose", [] { Cutscene::EntityClose(0, Entity("Door")); },
       [](int) { EXPECT_EQ(Entity("Door")->OpenStatus, 0); }},
      {"EntityDisable", [] { Cutscene::EntityDisable(0, Entity("Crate")); },
       [](int) { EXPECT_EQ(Entity("Crate")->Enabled, 0); }},
      {"EntityEnable", [] { Cutscene::EntityEnable(0, Entity("Crate")); },
       [](int) { EXPECT_EQ(Entity("Crate")->Enabled, 1); }},
      {"EntityPosition", [] { Cutscene::EntityPosition(0, Entity("Crate"), Tile(2, 8)); },
       [](int) {
         float x = 0, y = 0, z = 0;
         Entity("Crate")->GetGlobalPosition(x, y, z);
         EXPECT_FLOAT_EQ(x, Tile(2, 8)->X);
         EXPECT_FLOAT_EQ(z, Tile(2, 8)->Z);
       }},
      {"EntityExplode", [] { Cutscene::EntityExplode(0, Entity("Barrel")); },
       [](int) {
         EXPECT_EQ(Entity("Barrel")->IsExploding(), 1);
         ExpectLookingAt(*Entity("Barrel"));
       }},
      {"EntityDestroy", [] { Cutscene::EntityDestroy(0, Entity("Crate")); },
       [](int) { EXPECT_FALSE(Entity("Crate")) << "a destroyed entity leaves the level"; }},
      {"ActorPosition", [&] { Cutscene::ActorPosition(0, raider, 9, 8); },
       [&](int) { ExpectOnTile(*raider, 9, 8); }},
      {"ActorDirection", [&] { Cutscene::ActorDirection(0, raider, 2); },
       [&](int) { EXPECT_EQ(raider->StandardDirection, 2); }},
      {"ActorTurn", [&] { EXPECT_FLOAT_EQ(Cutscene::ActorTurn(0, soldier, 1, 4, 2), 0.2f); },
       [&](int steps) {
         EXPECT_EQ(soldier->StandardDirection, 4);
         EXPECT_EQ(steps, 7);  // started, then six updates of 1/30 s make its 0.2 s
       }},
      {"ActorChangeStance", [&] { Cutscene::ActorChangeStance(0, soldier, 0, 1); },
       [&](int) { EXPECT_EQ(soldier->Stance, 1); }},
      {"ActorChangeStance back", [&] { Cutscene::ActorChangeStance(0, soldier, 1, 0); },
       [&](int) { EXPECT_EQ(soldier->Stance, 0); }},
      {"ActorWalk",
       [&] {
         EXPECT_FLOAT_EQ(Cutscene::ActorWalk(0, soldier, -2, 0), 2.0f * soldier->StandingMoveTime);
       },
       [&](int) { ExpectOnTile(*soldier, 4, 1); }},
      {"ActorSetAttackMode", [&] { Cutscene::ActorSetAttackMode(0, soldier, 2); },
       [&](int) { EXPECT_EQ(soldier->AttackMode, 2); }},
      {"ActorDisable", [&] { Cutscene::ActorDisable(0, raider); },
       [&](int) { EXPECT_EQ(raider->Enabled, 0); }},
      {"ActorEnable", [&] { Cutscene::ActorEnable(0, raider); },
       [&](int) { EXPECT_EQ(raider->Enabled, 1); }},
      // While the mission goes on, the end pauses the timeline and gives the game its camera.
      {"EndCutscene", [] { Cutscene::EndCutscene(0); },
       [](int) {
         EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_GAME);
         EXPECT_EQ(Cutscene::EventsPaused, 1);
         Cutscene::ReallyStart();  // as the next cutscene starts
         EXPECT_EQ(Cutscene::EventsPaused, 0);
       }},
      {"ActorAttackEntity", [&] { Cutscene::ActorAttackEntity(0, soldier, Entity("Door"), 0); },
       [&](int) { EXPECT_EQ(soldier->Dead, 0); }},
      {"ActorAttackActor", [&] { Cutscene::ActorAttackActor(0, soldier, raider, 1); },
       // An armed attacker's scripted attack always kills its target, once its fall has played.
       [&](int) { EXPECT_EQ(DeadAfterFall(*raider), soldier->Weapon ? 1 : 0); }},
      {"ActorDie", [&] { Cutscene::ActorDie(0, raider); },
       [&](int) { EXPECT_EQ(DeadAfterFall(*raider), 1); }},
      {"ActorDestroy", [&] { Cutscene::ActorDestroy(0, raider); },
       [&](int) { EXPECT_FALSE(raider->PathNode); }},
      {"ShakeCamera not waiting", [] { Cutscene::ShakeCamera(0, 1.0f, 0.2f, 0); },
       [](int steps) {
         // It never ends by itself: only a skip takes it out of the running events.
         EXPECT_EQ(steps, 300);
         EXPECT_EQ(Cutscene::ActiveEvents().size(), 1u);
         Cutscene::SkipToEnd();
         EXPECT_EQ(Cutscene::UpdateAll(kDt), 1);
       }},
      // With the raider gone the mission may be over; either way the camera is the game's again.
      {"EndCutscene after the fight", [] { Cutscene::EndCutscene(0); },
       [](int) { EXPECT_EQ(VelmorGame::GameCamera->GetMode(), VelmorGameCamera::MODE_GAME); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    kind.queue();
    kind.check(Run());
    ASSERT_FALSE(HasFatalFailure());
  }
}

// A skipped glide puts the camera on its target at once, whatever the target's kind; an entity's
// glide is started again instead, so the camera is still on its way.
TEST_F(EventKindsTest, ASkippedCameraGlideEndsOnItsTargetButAnEntitysStartsAgain) {
  ASSERT_TRUE(SettleAfterOpening());
  const auto raider = Actor("Raider");
  auto voice = std::make_shared<VelmorInvisibleActor>();
  voice->SetPosition(Tile(2, 8)->X, 0.0f, Tile(2, 8)->Z);
  const std::vector<Kind> glides = {
      {"MoveCameraToActor", [&] { Cutscene::MoveCameraToActor(0, raider, 5.0f, kEase); },
       [&](int) { ExpectLookingAt(*raider); }},
      {"MoveCameraToActorEx",
       [&] { Cutscene::MoveCameraToActorEx(0, raider, 5.0f, kEase, 45.0f, -60.0f, 7.0f); },
       [&](int) {
         ExpectLookingAt(*raider);
         EXPECT_FLOAT_EQ(VelmorGame::GameCamera->DefaultRadius, 7.0f);
       }},
      {"MoveCameraToPathNode",
       [] { Cutscene::MoveCameraToPathNode(0, VirtualTile(5, 8), 5.0f, kEase); },
       [](int) { ExpectLookingAt(Tile(5, 8)->X, Tile(5, 8)->Z); }},
      {"ActorSpeak", [&] { Cutscene::ActorSpeak(0, raider, "Move.", 5.0f, kEase); },
       [&](int) { ExpectLookingAt(*raider); }},
      {"InvisibleActorSpeak",
       [&] { Cutscene::InvisibleActorSpeak(0, voice, "Copy.", 5.0f, kEase); },
       [](int) { ExpectLookingAt(Tile(2, 8)->X, Tile(2, 8)->Z); }},
      {"MoveCameraToEntity", [] { Cutscene::MoveCameraToEntity(0, Entity("Crate"), 5.0f, kEase); },
       [](int) {
         ExpectLookingAt(Tile(0, 0)->X, Tile(0, 0)->Z);
         EXPECT_EQ(VelmorGame::GameCamera->EaseMode, kEase) << "the glide has only begun";
       }},
  };
  for (const Kind& glide : glides) {
    SCOPED_TRACE(glide.name);
    VelmorGame::GameCamera->SetToVirtualPathNode(*VirtualTile(0, 0), 0, 0);
    glide.queue();
    Cutscene::SkipToEnd();
    VelmorDialogueBox::Disable();
    glide.check(0);
  }
}

}  // namespace
}  // namespace velmor::test
