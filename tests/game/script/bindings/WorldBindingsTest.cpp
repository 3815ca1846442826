// The world object functions on the demo level, loaded from the data folder as the game loads it:
// each function called from a script with good arguments and its effect read on the objects, and
// with bad object arguments a script error naming the function and the argument. Scripted tweens
// are started from scripts and advanced by the entities' per-step update.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptControlSystem.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/game/script/bindings/BindingTestSupport.h"
#include "tests/support/DemoDataGraphicsTest.h"

namespace velmor::test {
namespace {

// Calls the world functions from Lua on the demo level and reads the results on the live C++
// objects. The fixture loads the level, makes it the current one and then opens the machine,
// because the lookups by name go through the current level. Scripts hold handles and not pointers:
// a handle is checked on use and refused once its object is destroyed or is of another class.
// Tweens are set up by a script call but move only when the test calls VelmorEntity::UpdateAll.
constexpr float kStep = 0.25f;

// Gives each test a freshly imported and instantiated demo level, with its door and crate ready as
// the script globals of those names.
class WorldBindingsTest : public DemoDataGraphicsTest, public BindingScripts {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    level_ = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
    // A failure here skips the test body, but TearDown still runs, which is why TearDown checks
    // level_ before destroying it.
    ASSERT_TRUE(level_);
    // Must be set before the script at the end of SetUp: without a current level both lookups
    // would give nil, and door and crate would stand for nothing.
    VelmorGame::CurrentLevel = level_;
    level_->PreloadResources(0);
    level_->Instantiate(1);
    OpenMachine();
    Script(
        "door = VelmorLevel_GetEntityByName('Door') crate = VelmorLevel_GetEntityByName('Crate')");
  }
  void TearDown() override {
    // The machine goes first, while the objects its globals refer to still exist. The static
    // pointers are then dropped, so that no destroyed level stays current, and the graphics go
    // last.
    CloseMachine();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::CurrentMission.reset();
    if (level_) level_->Destroy();
    level_.reset();
    DemoDataGraphicsTest::TearDown();
  }
  // Looks the door up afresh on each call and does not check the result, so it may be used only
  // while the door is still in the level.
  VelmorEntity& Door() { return *level_->GetEntity("Door"); }

  std::shared_ptr<VelmorLevel> level_;
};

// A name that exists but belongs to another class answers nil, the same as an unknown name.
// Soldier, for example, is found as an actor but not as an entity.
TEST_F(WorldBindingsTest, LookupsByNameAnswerOnlyObjectsOfTheirClass) {
  struct Case {
    const char* call;
    const char* result;
  };
  const Case cases[] = {
      {"VelmorLevel_GetEntityByName('Door') == door", "true"},
      {"VelmorLevel_GetEntityByName('door')", "nil"},  // names are case-sensitive
      {"VelmorLevel_GetEntityByName('Soldier')", "nil"},
      {"VelmorLevel_GetActorByName('Door')", "nil"},
      {"VelmorLevel_GetActorByName('Nobody')", "nil"},
      {"VelmorLevel_GetActorByName('Soldier') ~= nil", "true"},
      {"VelmorLevel_GetAreaByName('Floor') ~= nil", "true"},
      {"VelmorLevel_GetAreaByName('Door')", "nil"},
      {"VelmorLevel_GetParticleSystemByName('Door')", "nil"},
      {"VelmorLevel_GetWeaponByName('Rifle') ~= nil", "true"},
      {"VelmorLevel_GetWeaponByName('Crate')", "nil"},
      {"VelmorLevel_GetTriggerZoneByName('DoorZone') ~= nil", "true"},
      {"VelmorLevel_GetTriggerZoneByName('Door')", "nil"},
  };
  for (const Case& c : cases) EXPECT_EQ(Result(c.call), c.result) << c.call;
  Script("soldier = VelmorLevel_GetActorByName('Soldier')");
  // A script object is a userdata whose pointer value is really a number, the handle. Turning it
  // back into an object must give the very actor that the level returns for the name.
  lua_getglobal(vm->LuaVM, "soldier");
  EXPECT_EQ(VelmorScriptableObject::FromIntHandle(
                reinterpret_cast<std::intptr_t>(lua_touserdata(vm->LuaVM, -1))),
            level_->GetActor("Soldier"));
  lua_pop(vm->LuaVM, 1);
  // Without a current level every lookup answers nil.
  VelmorGame::CurrentLevel.reset();
  EXPECT_EQ(Result("VelmorLevel_GetEntityByName('Door')"), "nil");
}

// Each call is followed by a look at the C++ field it should change. Opposite functions are run in
// pairs, so each flag is seen both at 0 and at 1.
TEST_F(WorldBindingsTest, EntityFunctionsActOnTheEntity) {
  VelmorEntity& door = Door();
  Script("VelmorEntity_Open(door)");
  EXPECT_EQ(door.IsOpen(), 1);
  EXPECT_EQ(Result("VelmorEntity_IsOpen(door)"), "true");
  Script("VelmorEntity_Close(door)");
  EXPECT_EQ(door.IsOpen(), 0);
  EXPECT_EQ(Result("VelmorEntity_IsOpen(door)"), "false");

  Script("VelmorEntity_SetPosition(crate, 3.5, 0, 4.5)");
  const VelmorEntity& crate = *level_->GetEntity("Crate");
  EXPECT_FLOAT_EQ(crate.XPos, 3.5f);
  EXPECT_FLOAT_EQ(crate.ZPos, 4.5f);
  Script("VelmorEntity_SetScale(crate, 2, 2, 2)");
  EXPECT_FLOAT_EQ(crate.XScale, 2.0f);

  Script("VelmorEntity_MakeUnUseable(door) VelmorEntity_MakeUnattackable(door)");
  EXPECT_EQ(door.Useable, 0);
  EXPECT_EQ(door.Attackable, 0);
  Script("VelmorEntity_MakeUseable(door) VelmorEntity_MakeAttackable(door)");
  EXPECT_EQ(door.Useable, 1);
  EXPECT_EQ(door.Attackable, 1);
  Script("VelmorEntity_Disable(crate)");
  EXPECT_EQ(crate.Enabled, 0);
  Script("VelmorEntity_Enable(crate)");
  EXPECT_EQ(crate.Enabled, 1);
  // The sense is reversed here: allowing paths clears the flag and obstructing them sets it.
  Script("VelmorEntity_AllowPaths(door)");
  EXPECT_EQ(door.ObstructPaths, 0);
  Script("VelmorEntity_ObstructPaths(door)");
  EXPECT_EQ(door.ObstructPaths, 1);

  // The use node is the tile in front of the door.
  EXPECT_EQ(Result("VelmorEntity_GetUseNode(door) ~= nil"), "true");
  // Asks for the node twice and compares the two answers with the path node's own function and not
  // with Lua's ==, so the test does not require both to be the same script value.
  EXPECT_EQ(Result("VelmorPathNode_IsEqualTo(VelmorEntity_GetUseNode(door), "
                   "VelmorEntity_GetUseNode(door))"),
            "true");
}

TEST_F(WorldBindingsTest, InjuryKillsOnlyDestructibleEntitiesAndTheDeadAreGoneForScripts) {
  std::shared_ptr<VelmorEntity> victim;
  // Takes the first entity with more than one hit point, so that it can survive an injury of 1
  // before it is killed.
  for (const auto& [name, object] : level_->ObjectList) {
    auto entity = std::dynamic_pointer_cast<VelmorEntity>(object);
    if (entity && entity->HitPoints > 1 && !victim) victim = entity;
  }
  ASSERT_TRUE(victim);
  SetObject("victim", victim);
  const int hitPoints = victim->HitPoints;
  // With -1 hit points an entity cannot be injured: 1000 damage leaves the number as it is and the
  // door in the level.
  Door().HitPoints = -1;
  Script("VelmorEntity_Injure(door, 1000)");
  EXPECT_EQ(Door().HitPoints, -1);
  EXPECT_TRUE(level_->GetEntity("Door"));
  Script("VelmorEntity_Injure(victim, 1)");
  EXPECT_EQ(victim->HitPoints, hitPoints - 1);
  // Removes exactly what is left. An entity that began with 10 would go to 9 above and to 0 here,
  // and at 0 it leaves the level.
  Script("VelmorEntity_Injure(victim, " + std::to_string(hitPoints - 1) + ")");
  EXPECT_FALSE(level_->GetEntity(victim->Name));
  // The handle the script kept stands for nothing now.
  const std::string error = ErrorOf("VelmorEntity_Open(victim)");
  EXPECT_NE(error.find("VelmorEntity_Open: argument 1 (entity) is an object that no longer exists"),
            std::string::npos)
      << error;
}

TEST_F(WorldBindingsTest, PuttingSomethingThatIsNoItemIntoAContainerIsLogged) {
  // The crate is a valid entity, so the call passes the argument check and raises no script error;
  // the refusal appears in the error log alone.
  Script("VelmorEntity_PutInEntity(door, crate, 0, 0)");
  EXPECT_NE(Errors().find("VelmorEntity - > PutInEntity() Failed: No InventoryEntity Supplied"),
            std::string::npos);
}

TEST_F(WorldBindingsTest, EveryEntityFunctionRefusesWhatIsNoEntity) {
  // The bad object goes in at the given position, between the arguments before and after it. Those
  // are valid, so the error can be about nothing else.
  struct Case {
    const char* function;
    int position;
    const char* before;
    const char* after;
  };
  // PutInEntity is the one row that tests argument 2: it gets the real door first and the bad
  // object as the thing to put in.
  const Case cases[] = {
      {"VelmorEntity_Destroy", 1, "", ""},
      {"VelmorEntity_Turn", 1, "", "0, 90, 0"},
      {"VelmorEntity_Scale", 1, "", "1, 1, 1, 2, 2, 2, 1, 7"},
      {"VelmorEntity_MoveRelative", 1, "", "1, 0, 0, 1, 7"},
      {"VelmorEntity_Script_Turn", 1, "", "0, 90, 0, 1, 7"},
      {"VelmorEntity_SetPosition", 1, "", "0, 0, 0"},
      {"VelmorEntity_SetScale", 1, "", "1, 1, 1"},
      {"VelmorEntity_Open", 1, "", ""},
      {"VelmorEntity_Close", 1, "", ""},
      {"VelmorEntity_IsOpen", 1, "", ""},
      {"VelmorEntity_Die", 1, "", ""},
      {"VelmorEntity_Explode", 1, "", ""},
      {"VelmorEntity_Injure", 1, "", "5"},
      {"VelmorEntity_PutInEntity", 2, "door", "0, 0"},
      {"VelmorEntity_Enable", 1, "", ""},
      {"VelmorEntity_Disable", 1, "", ""},
      {"VelmorEntity_GetUseNode", 1, "", ""},
      {"VelmorEntity_MakeUseable", 1, "", ""},
      {"VelmorEntity_MakeUnUseable", 1, "", ""},
      {"VelmorEntity_MakeAttackable", 1, "", ""},
      {"VelmorEntity_MakeUnattackable", 1, "", ""},
      {"VelmorEntity_ObstructPaths", 1, "", ""},
      {"VelmorEntity_AllowPaths", 1, "", ""},
      {"VelmorPrefab_Destroy", 1, "", ""},
      {"VelmorPrefab_Turn", 1, "", "0, 90, 0"},
      {"VelmorMission_Destroy", 1, "", ""},
      {"VelmorLevel_Destroy", 1, "", ""},
  };
  for (const Case& c : cases) ExpectObjectChecked(c.function, c.position, c.before, c.after);
  // A soldier is no entity.
  const std::string error = ErrorOf("VelmorEntity_Open(VelmorLevel_GetActorByName('Soldier'))");
  EXPECT_NE(error.find("VelmorEntity_Open: argument 1 (entity) is an object of another kind"),
            std::string::npos)
      << error;
  // Nothing was changed on the way.
  EXPECT_TRUE(level_->GetEntity("Door"));
}

// Begins before the test sets a current mission, when the questions still get plain answers: 0,
// false and empty text. A mission file that does not exist gives nil and no script error.
TEST_F(WorldBindingsTest, MissionFunctionsReadTheCurrentMission) {
  EXPECT_EQ(Result("VelmorMission_GetDifficultyLevel()"), "0");
  EXPECT_EQ(Result("VelmorMission_IsLastMission()"), "false");
  EXPECT_EQ(Result("VelmorMission_GetNextMission()"), "");
  EXPECT_EQ(Result("VelmorMission_ImportFromFile('Missions/None/Mission.xml')"), "nil");
  // Scripts come with mods and saved games: they name no file outside the game's folders.
  for (const char* call : {"VelmorMission_ImportFromFile('/etc/passwd')",
                           "VelmorLevel_ImportFromFile('../../../Level.xml', '')",
                           "VelmorLevel_ImportFromFile('Levels/Demo/Level.xml', '/tmp/x.lua')"}) {
    // The three calls cover an absolute path, a path that climbs out with "..", and a good level
    // path with a bad script path, which shows that the second argument is checked as well.
    const std::string error = ErrorOf(call);
    EXPECT_NE(error.find("is outside the folders scripts may read"), std::string::npos)
        << call << ": " << error;
  }
  Script("mission = VelmorMission_ImportFromFile('Missions/Demo/Mission.xml')");
  // Fetches the object behind the script's handle. The cast gives null if the import returned nil
  // or something other than a mission, and the ASSERT below then stops the test.
  lua_getglobal(vm->LuaVM, "mission");
  auto mission = std::dynamic_pointer_cast<VelmorMission>(VelmorScriptableObject::FromIntHandle(
      reinterpret_cast<std::intptr_t>(lua_touserdata(vm->LuaVM, -1))));
  lua_pop(vm->LuaVM, 1);
  ASSERT_TRUE(mission);
  VelmorGame::CurrentMission = mission;
  EXPECT_EQ(Result("VelmorMission_GetDifficultyLevel()"), "1");
  EXPECT_EQ(Result("VelmorMission_IsLastMission()"), "true");  // its next mission is empty
  // Changed on the live object, so the next two answers show that the mission is asked at the time
  // of the call.
  mission->NextMissionFile = "Missions/Two/Mission.xml";
  EXPECT_EQ(Result("VelmorMission_IsLastMission()"), "false");
  EXPECT_EQ(Result("VelmorMission_GetNextMission()"), "Missions/Two/Mission.xml");
  Script("VelmorMission_Destroy(mission)");
  // The script's global still holds the old handle after the first Destroy, so the second must
  // fail with an error that names the argument.
  EXPECT_EQ(
      ErrorOf("VelmorMission_Destroy(mission)").find("argument 1 (mission)") == std::string::npos,
      false);
}

// ---- Scripted tweens ----

TEST_F(WorldBindingsTest, AMoveTweenInterpolatesUntilItsTimePassesTheDurationThenLands) {
  VelmorEntity& crate = *level_->GetEntity("Crate");
  // Kept because the move is relative: the target is this position plus 1.
  const float x0 = crate.XPos;
  // Linear, one second, one unit along x: steps of 0.25 s at 0.25, 0.5, 0.75 and 1.0 interpolate
  // (1.0 is not past the duration), the fifth finishes.
  Script("VelmorEntity_MoveRelative(crate, 1, 0, 0, 1.0, 7)");
  ASSERT_EQ(crate.ScriptControlSystem->IsEnabled(), 1);
  EXPECT_EQ(crate.IsHappyToEndTurn(0), 0);  // the turn waits for the tween
  // Quarters have an exact binary form, so four steps add up to exactly 1.0. With a step such as
  // 0.1 the sum could fall just past the duration, and the tween would end a step early. At step 4
  // the crate is already at x0 + 1, but the tween is still running.
  for (int step = 1; step <= 4; ++step) {
    VelmorEntity::UpdateAll(kStep);
    EXPECT_NEAR(crate.XPos, x0 + 0.25f * static_cast<float>(step), 1e-4f) << step;
    EXPECT_EQ(crate.ScriptControlSystem->IsEnabled(), 1) << step;
  }
  // The time is now 1.25, past the duration of 1.0: the crate is put on its target and the tween
  // switches itself off.
  VelmorEntity::UpdateAll(kStep);
  EXPECT_EQ(crate.ScriptControlSystem->IsEnabled(), 0);
  EXPECT_NEAR(crate.XPos, x0 + 1.0f, 1e-4f);
}

TEST_F(WorldBindingsTest, TweensWithoutACurveOrWithoutDuration) {
  VelmorEntity& crate = *level_->GetEntity("Crate");
  // Read before the tween starts, since the crate's position is overwritten while it runs.
  const float x0 = crate.XPos, z0 = crate.ZPos;
  // No curve: the object stands at the origin while the tween runs, and lands on the target.
  Script("VelmorEntity_MoveRelative(crate, 2, 0, 0, 1.0, 0)");
  VelmorEntity::UpdateAll(kStep);
  EXPECT_FLOAT_EQ(crate.XPos, 0.0f);
  EXPECT_FLOAT_EQ(crate.ZPos, 0.0f);
  // Four more steps bring the time to 1.25, past the duration, so the crate leaves the origin for
  // its target.
  for (int i = 0; i < 4; ++i) VelmorEntity::UpdateAll(kStep);
  EXPECT_NEAR(crate.XPos, x0 + 2.0f, 1e-4f);
  EXPECT_NEAR(crate.ZPos, z0, 1e-4f);
  // A scale of duration 0 jumps to its target on its first update.
  Script("VelmorEntity_Scale(crate, 1, 1, 1, 3, 3, 3, 0, 7)");
  // A single update is enough: any step is past a duration of 0.
  VelmorEntity::UpdateAll(kStep);
  EXPECT_EQ(crate.ScriptControlSystem->IsEnabled(), 0);
  EXPECT_FLOAT_EQ(crate.XScale, 3.0f);
  // A turn of duration 0 changes nothing.
  const cTV_3DQUATERNION before = crate.GetQuaternion();
  Script("VelmorEntity_Script_Turn(crate, 0, 90, 0, 0, 7)");
  VelmorEntity::UpdateAll(kStep);
  const cTV_3DQUATERNION after = crate.GetQuaternion();
  // A turn about the y axis shows in the y and w parts of the quaternion, so these two are
  // compared.
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_FLOAT_EQ(after.w, before.w);
}

TEST_F(WorldBindingsTest, AScriptedTurnEndsAtTheRotationOfItsLastStepWithinTheDuration) {
  VelmorEntity& crate = *level_->GetEntity("Crate");
  Script("VelmorEntity_Script_Turn(crate, 0, 90, 0, 1.0, 7)");
  // Read while the tween is running, as the rotation that a finished turn would reach.
  const cTV_3DQUATERNION target = crate.ScriptControlSystem->ToQuat;
  // 0.4 + 0.4 lands inside the duration; the third step passes it and keeps the rotation of 0.8.
  for (int i = 0; i < 3; ++i) VelmorEntity::UpdateAll(0.4f);
  EXPECT_EQ(crate.ScriptControlSystem->IsEnabled(), 0);
  const cTV_3DQUATERNION last = crate.GetQuaternion();
  // The distance must be more than rounding error. A turn therefore stops short where a move lands
  // on its target: here the third step brings the time to 1.2, and the rotation reached at 0.8
  // stays.
  EXPECT_GT(std::abs(last.y - target.y) + std::abs(last.w - target.w), 1e-3f);
  // Turning the pivot directly turns it at once.
  const cTV_3DQUATERNION q0 = crate.GetQuaternion();
  // No update follows this call, so the change seen below was made by the call itself.
  Script("VelmorEntity_Turn(crate, 0, 45, 0)");
  const cTV_3DQUATERNION q1 = crate.GetQuaternion();
  EXPECT_GT(std::abs(q1.y - q0.y) + std::abs(q1.w - q0.w), 1e-3f);
}

}  // namespace
}  // namespace velmor::test
