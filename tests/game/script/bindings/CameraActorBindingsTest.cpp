// The camera, path-node, particle-system and soldier functions from a script on the demo level:
// their effects on the objects, the pair of values of a soldier's map location, the grid's bounds,
// and what is no object of the expected class refused with a script error.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "platform/os/MessageBox.h"
#include "tests/game/script/bindings/BindingTestSupport.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

// Drives the script functions for soldiers, path nodes, cameras, particle systems and trigger
// zones against a real demo level. Each test sends a chunk of Lua through the machine, then
// compares the C++ object's state, or the text Result returns, with what the call should have
// caused. SetUp loads the level before opening the machine, and the chunks share the script
// globals soldier, raider and door that it leaves behind. The level and the camera hang on
// VelmorGame's static members, so TearDown clears them for the next test.
class CameraActorBindingsTest : public DemoDataGraphicsTest, public BindingScripts {
 protected:
  // A failed level load ends SetUp at the assertion: gtest then skips the test body but still runs
  // TearDown, which therefore has to cope with no machine and no level. The script lookups come
  // last because they are given only a name and rely on the level already being the current one.
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    ASSERT_TRUE(level_);
    VelmorGame::CurrentLevel = level_;
    level_->PreloadResources(0);
    level_->Instantiate(1);
    OpenMachine();
    Script(
        "soldier = VelmorLevel_GetActorByName('Soldier') "
        "raider = VelmorLevel_GetActorByName('Raider') "
        "door = VelmorLevel_GetEntityByName('Door')");
  }
  // The message box hook goes first, since one test installs a lambda that refers to a local
  // variable which no longer exists by now. The machine closes while the level is still there, and
  // the camera, which may be bound to one of the level's entities, is released before the level is
  // destroyed.
  void TearDown() override {
    platform::os::SetMessageBoxHook(nullptr);
    CloseMachine();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::GameCamera.reset();
    if (level_) level_->Destroy();
    level_.reset();
    DemoDataGraphicsTest::TearDown();
  }
  VelmorActor& Soldier() { return *level_->GetActor("Soldier"); }
  std::shared_ptr<VelmorLevel> level_;
};

TEST_F(CameraActorBindingsTest, ActionPointsAndEnablingReachTheSoldier) {
  // The fraction is dropped, not rounded: 33.7 is stored as 33, which is why both the object and
  // the script read back 33.
  Script(
      "VelmorActor_SetMaximumActionPoints(soldier, 70) VelmorActor_SetActionPoints(soldier, 33.7)");
  EXPECT_EQ(Soldier().GetMaximumActionPoints(), 70);
  EXPECT_EQ(Soldier().GetActionPoints(), 33);
  // Two calls in one expression give two values, which Result joins with a space, so the order in
  // the text is the order of the calls.
  EXPECT_EQ(Result("VelmorActor_GetActionPoints(soldier), VelmorActor_GetMaximumActionPoints("
                   "soldier)"),
            "33 70");
  Script("VelmorActor_Disable(soldier)");
  EXPECT_EQ(Soldier().IsEnabled(), 0);
  Script("VelmorActor_Enable(soldier)");
  EXPECT_EQ(Soldier().IsEnabled(), 1);
  // Anything but a soldier shows the notice and the script goes on.
  std::string notice;
  // The hook keeps the text of the notice in the local variable; stderr is captured as well
  // because the same message is expected there.
  platform::os::SetMessageBoxHook(
      [&notice](const std::string&, const std::string& text) { notice = text; });
  testing::internal::CaptureStderr();
  // The door is a live object, but no soldier. Script asserts that the chunk raised no error, and
  // goneOn is set only if execution continues past the call.
  Script("VelmorActor_Enable(door) goneOn = true");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Actor does not exist"), std::string::npos);
  EXPECT_EQ(notice, "Actor->Enable()[Script]:Actor does not exist");
  EXPECT_EQ(Result("goneOn"), "true");
}

TEST_F(CameraActorBindingsTest, MapLocationsComeAsAPairAndStayInsideTheGrid) {
  VelmorActor& soldier = Soldier();
  ASSERT_TRUE(soldier.PathNode);
  // The expected text is built from the node itself in the form Result gives a pair, MapX then
  // MapZ with a space between, so the check doesn't depend on where the level places the soldier.
  const std::string at =
      std::to_string(soldier.PathNode->MapX) + " " + std::to_string(soldier.PathNode->MapZ);
  EXPECT_EQ(Result("VelmorActor_GetMapLocation(soldier)"), at);
  EXPECT_EQ(Result("VelmorPathNode_IsEqualTo(VelmorActor_GetPathNode(soldier), "
                   "VelmorActor_GetPathNode(soldier))"),
            "true");
  // The soldier and the raider stand on different nodes, so this shows that the comparison can
  // also come out false.
  EXPECT_EQ(Result("VelmorPathNode_IsEqualTo(VelmorActor_GetPathNode(soldier), "
                   "VelmorActor_GetPathNode(raider))"),
            "false");
  EXPECT_EQ(Result("VelmorPathNode_FitsActor(VelmorActor_GetPathNode(soldier), soldier)"), "true");

  // Moved to a free tile of the grid: the tile in front of the door.
  Script("VelmorActor_SetMapLocation(soldier, 6, 2)");
  EXPECT_EQ(Result("VelmorActor_GetMapLocation(soldier)"), "6 2");
  Script("VelmorActor_SetReachPointState(soldier, VelmorEntity_GetUseNode(door))");
  // The script asks for the use node without an index and gets the same node as index 0 in C++.
  EXPECT_EQ(soldier.GetReachPointNode(), level_->GetEntity("Door")->GetUseNode(0));
  // Outside the grid: a script error, and the soldier stays.
  const std::string error = ErrorOf("VelmorActor_SetMapLocation(soldier, -1, 9999)");
  // The message must quote both refused values. Reading the location again afterwards still gives
  // 6 2, so neither coordinate was applied.
  EXPECT_NE(error.find("VelmorActor_SetMapLocation: arguments 2 and 3 (-1, 9999)"),
            std::string::npos)
      << error;
  EXPECT_EQ(Result("VelmorActor_GetMapLocation(soldier)"), "6 2");
  EXPECT_EQ(Result("VelmorActor_IsCarryingEntity(soldier, door)"), "false");
}

TEST_F(CameraActorBindingsTest, TheCameraFindsItsObjectsByName) {
  // Without a camera the functions say so.
  EXPECT_NE(ErrorOf("VelmorGameCamera_SetToEntity('Door')").find("the game has no camera"),
            std::string::npos);
  // Created only after the check above, which needs the game to have no camera.
  VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  Script("VelmorGameCamera_BindToEntity('Door')");
  EXPECT_EQ(VelmorGame::GameCamera->BoundEntity, level_->GetEntity("Door"));
  Script(
      "VelmorGameCamera_SetToEntity('Door') VelmorGameCamera_SetToActor('Soldier', true, false)");
  // A name the level holds as nothing of that class is a script error naming the argument.
  for (const char* call :
       {"VelmorGameCamera_SetToActor('Door', true, true)", "VelmorGameCamera_SetToEntity('Nobody')",
        "VelmorGameCamera_BindToEntity('Soldier')"}) {
    // Door exists but is no actor, Soldier exists but is no entity to this lookup, and Nobody does
    // not exist at all; all three must fail alike. The text searched for starts at the colon, so
    // it fits whichever function reports it.
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find(": argument 1: the current level has no"), std::string::npos)
        << call << ": " << error;
  }
}

TEST_F(CameraActorBindingsTest, ParticleSystemSwitches) {
  // Made here and not by the level, so the test hands it to the script itself and destroys it at
  // the end.
  auto system = std::make_shared<VelmorParticleSystem>();
  SetObject("system", system);
  Script("VelmorParticleSystem_Pause(system)");
  EXPECT_EQ(system->IsPaused(), 1);
  Script("VelmorParticleSystem_Unpause(system)");
  EXPECT_EQ(system->IsPaused(), 0);
  Script("VelmorParticleSystem_DestroyWhenSpent(system)");
  EXPECT_EQ(system->DestroyWhenSpent, 1);
  Script("VelmorParticleSystem_DoNotDestroyWhenSpent(system)");
  EXPECT_EQ(system->DestroyWhenSpent, 0);
  system->Destroy();
}

TEST_F(CameraActorBindingsTest, TriggerZonesSwitchAndTellWhoStandsInThem) {
  // A missing name makes at() throw, while an object of another class makes the cast give null,
  // which the assertion catches.
  auto zone = std::dynamic_pointer_cast<VelmorTriggerZone>(level_->ObjectList.at("DoorZone"));
  ASSERT_TRUE(zone);
  Script("zone = VelmorLevel_GetTriggerZoneByName('DoorZone')");
  Script("VelmorTriggerZone_Disable(zone)");
  EXPECT_EQ(zone->IsEnabled(), 0);
  Script("VelmorTriggerZone_Enable(zone)");
  EXPECT_EQ(zone->IsEnabled(), 1);
  Script("VelmorTriggerZone_SetTriggered(zone, 1)");
  EXPECT_EQ(zone->Triggered, 1);
  // Marking the zone as triggered must leave it enabled.
  EXPECT_EQ(zone->IsEnabled(), 1);
  Script("VelmorTriggerZone_SetTriggered(zone, 0)");
  EXPECT_EQ(zone->Triggered, 0);
  // The answer is the zone's own about the soldier's rectangle, wherever the soldier stands.
  for (const char* tile : {"1, 1", "6, 2"}) {
    Script(std::string("VelmorActor_SetMapLocation(soldier, ") + tile + ")");
    // The expected answer comes from the zone's own ActorIsIn after each move, so the test holds
    // wherever the level puts the zone.
    EXPECT_EQ(Result("VelmorActor_IsInTriggerZone(soldier, zone)"),
              zone->ActorIsIn(Soldier()) == 1 ? "true" : "false")
        << tile;
  }
  for (const char* function : {"VelmorTriggerZone_Enable", "VelmorTriggerZone_Disable",
                               "VelmorTriggerZone_SetTriggered"}) {
    // SetTriggered needs a value after the zone, so 1 is passed for it. With a non-empty last
    // parameter the helper skips its missing-argument check, which therefore runs only for Enable
    // and Disable.
    ExpectObjectChecked(function, 1, "",
                        std::string(function).find("Set") != std::string::npos ? "1" : "");
  }
  ExpectObjectChecked("VelmorActor_IsInTriggerZone", 1, "", "zone");
  ExpectObjectChecked("VelmorActor_IsInTriggerZone", 2, "soldier", "");
}

TEST_F(CameraActorBindingsTest, EveryObjectArgumentIsChecked) {
  struct Case {
    const char* function;
    // Counted from 1, as in the error message.
    int position;
    const char* before;
    // Left empty when the checked argument is the last one; the helper then also tries the call
    // without it.
    const char* after;
  };
  // The row for VelmorActor_SetMapLocation, for example, first runs
  // VelmorActor_SetMapLocation(nil, 1, 1) and expects "argument 1" in the error.
  // VelmorActor_Enable has no row because it shows a notice for a wrong object instead of raising
  // a script error.
  const Case cases[] = {
      {"VelmorPathNode_FitsActor", 1, "", "soldier"},
      {"VelmorPathNode_FitsActor", 2, "VelmorActor_GetPathNode(soldier)", ""},
      {"VelmorPathNode_IsEqualTo", 1, "", "VelmorActor_GetPathNode(soldier)"},
      {"VelmorPathNode_IsEqualTo", 2, "VelmorActor_GetPathNode(soldier)", ""},
      {"VelmorParticleSystem_Pause", 1, "", ""},
      {"VelmorParticleSystem_Unpause", 1, "", ""},
      {"VelmorParticleSystem_DestroyWhenSpent", 1, "", ""},
      {"VelmorParticleSystem_DoNotDestroyWhenSpent", 1, "", ""},
      {"VelmorActor_SetActionPoints", 1, "", "5"},
      {"VelmorActor_SetMaximumActionPoints", 1, "", "5"},
      {"VelmorActor_GetActionPoints", 1, "", ""},
      {"VelmorActor_GetMaximumActionPoints", 1, "", ""},
      {"VelmorActor_Disable", 1, "", ""},
      {"VelmorActor_GetPathNode", 1, "", ""},
      {"VelmorActor_GetMapLocation", 1, "", ""},
      {"VelmorActor_SetMapLocation", 1, "", "1, 1"},
      {"VelmorActor_IsCarryingEntity", 1, "", "door"},
      {"VelmorActor_IsCarryingEntity", 2, "soldier", ""},
      {"VelmorActor_SetReachPointState", 1, "", "VelmorActor_GetPathNode(soldier)"},
      {"VelmorActor_SetReachPointState", 2, "soldier", ""},
  };
  for (const Case& c : cases) ExpectObjectChecked(c.function, c.position, c.before, c.after);
  // A door is no soldier.
  EXPECT_NE(ErrorOf("VelmorActor_Disable(door)").find("argument 1 (actor) is an object of another"),
            std::string::npos);
}

}  // namespace
}  // namespace velmor::test
