// The level's lifecycle: adding objects under unique names, binding the script's event functions,
// running level scripts only from inside the game's folder, the turn-end arbitration, the fan-outs
// and the teardown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/game/world/level/LevelTestSupport.h"

namespace velmor::test {
namespace {

// Exercises a single VelmorLevel per test through its public calls and then reads back what
// changed: object names, event names, script globals, counters and the text returned by Log() and
// Errors(). Tests that need scripts write them with Put, name the level, add objects and only then
// parse, because binding matches the script's text against those names. Script effects are checked
// by running small Lua asserts in the level's own machine, where an empty result means success.
class LevelLifecycleTest : public LevelTest {
 protected:
  // Held by shared_ptr because added objects keep a weak reference back to their level, which the
  // tests lock and compare.
  std::shared_ptr<VelmorLevel> level = std::make_shared<VelmorLevel>();

  // Returns the object so a test can read its counters later; after a name clash its name is no
  // longer the argument, since AddObject renames it.
  std::shared_ptr<TestObject> Add(const std::string& name) {
    auto object = std::make_shared<TestObject>(name);
    level->AddObject(object);
    return object;
  }
};

TEST_F(LevelLifecycleTest, AddedObjectsGetUniqueNames) {
  for (const char* name : {"Crate", "Crate", "Crate", "Door3", "Door3", "Door4x", "Door4x"}) {
    Add(name);
  }
  // A clash counts up from the trailing number, or from 1 if there is none: the third Crate passes
  // Crate1 and becomes Crate2, the second Door3 becomes Door4, and Door4x ends in a letter, so it
  // gets a 1 appended.
  EXPECT_EQ(Names(*level), "Crate Crate1 Crate2 Door3 Door4 Door4x Door4x1");
  for (const auto& [name, object] : level->ObjectList) {
    EXPECT_EQ(object->getName(), name);
    EXPECT_EQ(object->Level.lock(), level);
  }
}

TEST_F(LevelLifecycleTest, ScriptNamesBindEventsOfTheObjectsThatTakeThem) {
  level->setName("Lvl");
  auto box = std::make_shared<VelmorEntity>();
  box->setName("Box");
  level->AddObject(box);
  auto guard = std::make_shared<VelmorActor>();
  guard->setName("Guard");
  level->AddObject(guard);
  // Only mentions: a longer name, a comment, a call.
  Put("Scripts/Lvl.lua",
      "-- Lvl_Box_OnUseX is no function of ours\n"
      "function Lvl_OnTurnEnd() end\n"
      "local a = Lvl_Guard_OnDie\n"
      "local b = Lvl_Guard_OnUse\n"
      "local c = Lvl_Box_OnDie\n"
      "LevelScriptRan = 1\n");
  level->ParseLevelScripts("Scripts/Lvl.lua");
  // Bound although the script only holds the longer Lvl_Box_OnUseX inside a comment: the match is
  // on text, not on defined functions.
  EXPECT_EQ(box->OnUseEventName, "Lvl_Box_OnUse");
  EXPECT_EQ(box->OnDieEventName, "");  // an entity never takes a death event
  EXPECT_EQ(guard->OnDieEventName, "Lvl_Guard_OnDie");
  EXPECT_EQ(guard->OnUseEventName, "");  // an actor never takes a use event
  EXPECT_EQ(level->OnTurnEndEventName, "Lvl_OnTurnEnd");
  ASSERT_TRUE(level->VM);
  EXPECT_EQ(level->VM->RunLuaScriptFromString("assert(LevelScriptRan == 1)"), "");
  EXPECT_NE(Log().find("<Parse Level Scripts"), std::string::npos);
  EXPECT_NE(Log().find("Parse Level Scripts/>"), std::string::npos);
}

TEST_F(LevelLifecycleTest, ScriptPathsOutsideTheGameAreRefused) {
  // A script beside the game's folder, reachable by an absolute path and by climbing out.
  const std::string outside = dir.File("../level_outside.lua");
  WriteFile(outside, "Escaped = 1\n");
  level->setName("Lvl");
  Add("Box");
  // Covers an absolute path, a direct climb, a climb that starts in a real-looking subfolder, and
  // a drive-letter path with backslashes.
  for (const std::string& path :
       {outside, std::string("../level_outside.lua"),
        std::string("Scripts/../../level_outside.lua"), std::string("C:\\level_outside.lua")}) {
    SCOPED_TRACE(path);
    level->ParseLevelScripts(path);
    ASSERT_TRUE(level->VM);
    // The global stays nil only if the file's single line was never run in this machine.
    EXPECT_EQ(level->VM->RunLuaScriptFromString("assert(Escaped == nil)"), "");
    EXPECT_NE(Log().find("SCRIPT PATH REFUSED (" + path + ")"), std::string::npos) << Log();
    EXPECT_NE(level->RunLevelScript(path), "");
    EXPECT_EQ(level->VM->RunLuaScriptFromString("assert(Escaped == nil)"), "");
  }
  std::filesystem::remove(outside);
}

// A level event that never returns ends at the machine's instruction budget, naming the event's
// function and script, and the level's machine serves the next event.
TEST_F(LevelLifecycleTest, AnEventThatNeverReturnsEndsAtTheBudget) {
  // The expected error text quotes this number, so change both together.
  VelmorScriptManager::SetInstructionBudget(5'000'000);
  level->setName("Lvl");
  auto box = std::make_shared<VelmorEntity>();
  box->setName("Box");
  level->AddObject(box);
  Put("Scripts/Lvl.lua", "function Lvl_Box_OnUse() while true do end end\n");
  level->ParseLevelScripts("Scripts/Lvl.lua");
  ASSERT_EQ(box->OnUseEventName, "Lvl_Box_OnUse");
  // CurrentLevel is static and would keep the level alive after the test, hence the reset once the
  // event has run.
  VelmorGame::CurrentLevel = level;
  box->Use(nullptr);  // a soldier uses the box
  VelmorGame::CurrentLevel.reset();
  EXPECT_NE(Errors().find("script stopped in function 'Lvl_Box_OnUse' of Scripts/Lvl.lua: it ran "
                          "past its budget of 5000000 instructions"),
            std::string::npos)
      << Errors();
  EXPECT_EQ(level->VM->RunLuaScriptFromString("local n = 0 for i = 1, 1000 do n = n + i end"), "");
}

TEST_F(LevelLifecycleTest, LevelScriptsRunInTheLevelsOwnMachine) {
  Put("Scripts/Win.lua", "function CheckVictoryConditions() return true end\n");
  level->ParseLevelScripts("Scripts/Missing.lua");
  EXPECT_NE(Log().find("Warning: Loading Level: - NO MATCHING SCRIPT FOUND (Scripts/Missing.lua)"),
            std::string::npos);
  // The backslash path finds the file that was written with a forward slash.
  EXPECT_EQ(level->RunLevelScript("Scripts\\Win.lua"), "");
  EXPECT_EQ(level->VM->RunLuaScriptFromString("assert(CheckVictoryConditions())"), "");
}

TEST_F(LevelLifecycleTest, TheFirstUnhappyObjectInNameOrderHoldsTheTurn) {
  auto b = Add("B");
  auto a = Add("A");
  auto c = Add("C");
  EXPECT_EQ(level->IsHappyToEndTurn(0), 1);
  b->Happy = 0;
  c->Happy = 0;
  EXPECT_EQ(level->IsHappyToEndTurn(1), 0);
  EXPECT_NE(Log().find("Object: B says NO!"), std::string::npos);
  // C is unhappy too, but is not logged: the asking stops at the first refusal.
  EXPECT_EQ(Log().find("Object: C says NO!"), std::string::npos);
  EXPECT_EQ(level->CanForceTurnEnd(), 1);
  level->ForceTurnEnd();
  // Forcing reaches the contented A as well as the two that refused.
  EXPECT_EQ(a->Forced + b->Forced + c->Forced, 3);
}

TEST_F(LevelLifecycleTest, EnableReachesTheObjectsAndLeavesTheLevelAlone) {
  struct Counting : TestObject {
    using TestObject::TestObject;
    int Enable() override { return ++enabled; }
    int enabled = 0;
  };
  auto o = std::make_shared<Counting>("Lamp");
  level->AddObject(o);
  EXPECT_EQ(level->IsEnabled(), 0);
  level->Enable();
  EXPECT_EQ(o->enabled, 1);
  EXPECT_EQ(level->IsEnabled(), 0);
}

TEST_F(LevelLifecycleTest, DestroyTearsDownEveryObjectAndTheMachine) {
  auto a = Add("A");
  auto b = Add("B");
  level->ParseLevelScripts("");
  ASSERT_TRUE(level->VM);
  level->Destroy();
  EXPECT_EQ(a->Destroyed + b->Destroyed, 2);
  EXPECT_TRUE(level->ObjectList.empty());
  EXPECT_FALSE(level->VM);
  // The fixture still owns the level, so an empty lock shows that Destroy cleared the back
  // reference, not that it expired.
  EXPECT_FALSE(a->Level.lock());
}

TEST_F(LevelLifecycleTest, LevelsAreCounted) {
  // The fixture's own level may already be counted, so the test compares against a starting value.
  const int before = VelmorLevel::GetResourceUse();
  {
    auto other = std::make_shared<VelmorLevel>();
    EXPECT_EQ(VelmorLevel::GetResourceUse(), before + 1);
  }
  EXPECT_EQ(VelmorLevel::GetResourceUse(), before);
  EXPECT_NE(Log().find("VelmorLevel->Delete"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
