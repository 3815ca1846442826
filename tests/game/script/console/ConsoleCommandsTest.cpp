// Every console command run in the demo mission as a developer types it: with good arguments its
// answer and its effect, with arguments of the wrong kind a refusal that names the command and
// changes nothing, and the files it writes kept inside the console's folder of the per-user data
// folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/console/VelmorMapDebugOverlay.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/script/console/ConsoleTestSupport.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

using ConsoleCommandsTest = ConsoleGameTest;

// One row of the table in the test below. Rows are brace-initialised by position, so the field
// order matters and a row may leave out the trailing fields it doesn't need.
struct CommandCase {
  // An owned string, because some rows build their line at run time from tile coordinates. The
  // answer is only a pointer, so whatever it points to must outlive the table.
  std::string line;
  // The transcript the line adds after its echo (">" + line + "|"); for a refusal, a part of it.
  const char* answer;
  // Set for lines the console turns down: the answer is then searched for instead of compared
  // whole.
  bool refused = false;
  // Checked after the line has run; null when the transcript alone tells enough. It returns void
  // because the ASSERT macros used in some of the lambdas need that.
  std::function<void()> effect = nullptr;
};

// Runs the whole table in one game, so each row meets the state the earlier rows left behind. A
// new row has to be placed with that in mind.
TEST_F(ConsoleCommandsTest, EachCommandAnswersAndActsAndRefusesArgumentsOfTheWrongKind) {
  // Has to come first: the level, its soldier and its grid are read straight after it.
  StartDemo();
  auto& level = *VelmorGame::CurrentLevel;
  auto soldier = level.GetActor("Soldier");
  // A reference, not a copy, so that the row checking nukepathnode sees the live grid.
  const VelmorPathSystem& grid = *level.PathSystem;
  // Taken before any command runs and compared after the last one. A soldier at MapX 4 and MapZ 7
  // gives "4,7", and the final check then expects "Actor is at (4,7)|".
  const std::string tile =
      std::to_string(soldier->PathNode->MapX) + "," + std::to_string(soldier->PathNode->MapZ);
  // Both strings are named locals because the rows keep their c_str(). They hold the values from
  // before the table, so the rows that use them must stay ahead of killactor.
  const std::string ap = "AP:" + std::to_string(soldier->ActionPoints) + "|";
  const std::string hp = "HP:" + std::to_string(soldier->HitPoints) + "|";
  const int freeX = soldier->PathNode->MapX;
  // The tile one step along Z from the soldier, so that nukepathnode removes a node other than the
  // one he stands on.
  const int freeZ = soldier->PathNode->MapZ + 1;
  // Must end in a separator, since file paths are made below by plain concatenation. For the same
  // reason parent_path() only drops that separator: "u/" gives "u", which is where "../escape.txt"
  // would land from "u/Console/".
  const std::string userFolder = DataFolder();

  // Several rows work in pairs whose order counts: the node is nuked before debugpathnode looks
  // for it, and things are shown before they are hidden. clear() comes last.
  const CommandCase cases[] = {
      {"log('one|two')", "one|two"},
      {"log()", "log: argument 1 must be a text, got nothing", true},
      {"log({})", "log: argument 1 must be a text, got table", true},
      {"debuglog('console line')", "", false,
       [&] { EXPECT_NE(Log().find("console line"), std::string::npos); }},
      {"debuglog(nil)", "debuglog: argument 1 must be a text, got nil", true},
      {"enablefps()", "FPS Enabled|"},
      {"disablefps()", "FPS Disabled|"},
      {"disablerendering()", "", false,
       [] { EXPECT_EQ(VelmorGame::GraphicsEngine->RenderingDisabled, 1); }},
      {"enablerendering()", "", false,
       [] { EXPECT_EQ(VelmorGame::GraphicsEngine->RenderingDisabled, 0); }},
      {"getpendingcutscene()", "PendingCutscene:|"},
      // The mission's start script selects the squad's first soldier, ready to move.
      {"getactionmode()", "ActionMode: Move|"},
      {"debugactionmode()", "ActionMode:1|"},
      {"getdifficultylevel()", "Difficulty:Normal"},
      {"getboundactor()", "BoundActor: Soldier"},
      {"getactorap('Soldier')", ap.c_str()},
      {"getactorap('Nobody')", "No such actor|"},
      {"getactorap(7)", "getactorap: argument 1 must be an actor name, got number", true},
      {"getactorhp('Soldier')", hp.c_str()},
      {"getactorpaap('Soldier')", "PassiveAttack AP:0|"},
      {"getactorbusymode('Soldier')", "Busy Mode: None|"},
      {"isactorenabled('Soldier')", "Actor is Enabled"},
      {"isactorenabled('Nobody')", "Actor does not exist."},
      {"getactorposition('Soldier')", nullptr},
      {"getactorposition('Nobody')", "No such Actor."},
      {"geteyepos('Nobody')", "No such Actor|"},
      {"getactorstate('Soldier')", "Actor State:0|"},
      {"debugallactors()", nullptr},
      {"debuganimtriggers('Soldier', 'x')",
       "debuganimtriggers: argument 2 must be an animation category (integer), got string", true},
      {"debuganimtriggers('Soldier', 999)", "No such animation category|"},
      {"debugactormpcontrollers('Nobody')", "Actor does not exist"},
      {"killactor('Nobody')", "Nobody Does Not Exist!|"},
      // The squad's soldier is crippled rather than killed.
      {"killactor('Soldier')", "Soldier Killed|", false,
       [] { EXPECT_EQ(VelmorGame::CurrentLevel->GetActor("Soldier")->Crippled, 1); }},
      {"reaffixweapon2('Nobody', 1, 2, 3)", "No such Actor|"},
      {"reaffixweapon2('Soldier', 1, 'two', 3)",
       "reaffixweapon2: argument 3 must be a number, got string", true},
      {"forcecollisionsforactors()", "VelmorActors have all collisions types enabled.|"},
      {"destroyobject('Nobody')", "Nobody Does Not Exist!|"},
      {"actorcanseeactor('Soldier', 'Nobody')", "Sorry, I'm not sure :/|"},
      {"whocansee('Nobody')", "Invalid Actor Name|"},
      {"whocansee('Soldier')", "Who can see :Soldier"},
      {"debugpathnode(-1, 0)", "No such tile on the map.|"},
      {"debugpathnode('a', 0)", "debugpathnode: argument 1 must be a map x (integer), got string",
       true},
      {"nukepathnode(0)", "nukepathnode: argument 2 must be a map z (integer), got nothing", true},
      {"nukepathnode(" + std::to_string(freeX) + ", " + std::to_string(freeZ) + ")", "", false,
       [&] { EXPECT_EQ(grid.NodeAt(freeX, freeZ), nullptr); }},
      {"debugpathnode(" + std::to_string(freeX) + ", " + std::to_string(freeZ) + ")",
       "No such node exists."},
      {"showpaths()", "", false,
       [&] {
         // One overlay entry for each map column and each map row; the casts match the sign of the
         // grid's int sizes.
         EXPECT_EQ(static_cast<int>(VelmorMapDebugOverlay::Columns().size()), grid.MapWidth);
         EXPECT_EQ(static_cast<int>(VelmorMapDebugOverlay::Rows().size()), grid.MapHeight);
       }},
      {"hidepaths()", "", false,
       [] {
         // Tells something only because the showpaths() row just before has filled both lists.
         EXPECT_TRUE(VelmorMapDebugOverlay::Columns().empty());
         EXPECT_TRUE(VelmorMapDebugOverlay::Rows().empty());
       }},
      {"counttriggerzones()", "There are currently:1 TriggerZones in this Level.|"},
      {"showtriggerzones()", "", false,
       [&] {
         auto zone = std::dynamic_pointer_cast<VelmorTriggerZone>(level.ObjectList.at("DoorZone"));
         // Guards the dereference below against a missing zone, an object of another type or a
         // zone without a mesh. A failure here leaves only the lambda; the table carries on.
         ASSERT_TRUE(zone && zone->BaseMesh);
         EXPECT_EQ(zone->BaseMesh->IsEnabled(), 1);
       }},
      {"hidetriggerzones()", "", false,
       [&] {
         auto zone = std::dynamic_pointer_cast<VelmorTriggerZone>(level.ObjectList.at("DoorZone"));
         ASSERT_TRUE(zone && zone->BaseMesh);
         EXPECT_EQ(zone->BaseMesh->IsEnabled(), 0);
       }},
      {"openentity('Nobody')", "Nobody Does Not Exist!|"},
      {"openentity('Door')", "Door Opening|"},
      {"closeentity('Door')", "Door Closing|"},
      {"setcameratoactor('Soldier')", "Setting Camera To Soldier|"},
      {"setcameratoactor('Nobody')", "NobodyDoes Not Exist!|"},
      {"getcameramode()", "MainGameCamera - Mode:Game"},
      {"setnamedswitch('A', true)", "", false,
       [] { EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("A"), 1); }},
      {"setnamedswitch('A', 1)", "setnamedswitch: argument 2 must be a boolean, got number", true},
      {"setnamedvalue('B', 7)", "", false, [] { EXPECT_EQ(VelmorNamedValue::GetValue("B"), 7); }},
      {"setnamedvalue('B', 'x')", "setnamedvalue: argument 2 must be an integer, got string", true},
      {"hidehud()", ""},
      {"showphysicsbodies()", ""},
      {"hidephysicsbodies()", ""},
      {"hidegui()", "", false, [] { EXPECT_EQ(VelmorInterface::RenderConsoleOnly, 1); }},
      {"showgui()", "", false, [] { EXPECT_EQ(VelmorInterface::RenderConsoleOnly, 0); }},
      {"exportresourcelist('Exports/resources.txt')", "", false,
       [&] { EXPECT_TRUE(fs::is_regular_file(userFolder + "Console/Exports/resources.txt")); }},
      {"exportresourcelist('../escape.txt')",
       "exportresourcelist: argument 1 must be a relative file name that stays inside the data "
       "folders, got another path",
       true},
      // A name the system would end at its NUL byte, leaving "..".
      {"exportresourcelist('..\\0/Game.ini')",
       "exportresourcelist: argument 1 must be a relative file name that stays inside the data "
       "folders, got another path",
       true},
      {"exportlosdata('/tmp/los.txt')",
       "exportlosdata: argument 1 must be a relative file name that stays inside the data "
       "folders, got another path",
       true},
      {"exportlosdata('los.txt')", "", false,
       [&] {
         const std::string text = ReadFile(userFolder + "Console/los.txt");
         // Searching backwards from position 0 can match only at index 0, so this is a "starts
         // with" test: 0 when the header opens the text, npos otherwise.
         EXPECT_EQ(text.rfind("Visibility Map\n", 0), 0u) << text;
         // The text searched for spans two lines, so "Visible" must stand directly under the
         // soldier's heading.
         EXPECT_NE(text.find("For Actor:Soldier\nVisible\n"), std::string::npos) << text;
       }},
      // The answer names the file the command wrote, in the console's folder.
      {"saveglowsurface()", "Glow Surface saved to Console/glowsurface.png|"},
      {"clear()", "", false, [] { EXPECT_EQ(VelmorConsole::Transcript(), ""); }},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string added = Type(c.line);
    const std::string echo = ">" + c.line + "|";
    // clear() wipes its own echo along with the rest, so only its effect can be checked.
    if (c.line != "clear()") {
      // Fatal on purpose: substr below throws if the text is shorter than the echo. For
      // log('one|two') the echo is 16 characters long, so the answer starts at index 16.
      ASSERT_EQ(added.rfind(echo, 0), 0u) << added;
      const std::string answer = added.substr(echo.size());
      if (c.refused) {
        EXPECT_NE(answer.find(c.answer), std::string::npos) << answer;
        EXPECT_EQ(answer.back(), '|');
      } else if (c.answer) {
        // An empty answer is still compared and demands that nothing follows the echo. Only a null
        // one skips the comparison, as for debugallactors().
        EXPECT_EQ(answer, c.answer);
      }
    }
    if (c.effect) c.effect();
  }
  // Asked once more after the whole table, so it also shows that no command moved the soldier.
  EXPECT_EQ(Type("getactorposition('Soldier')"),
            ">getactorposition('Soldier')|Actor is at (" + tile + ")|");
  // The door was opened and closed again by the commands above.
  EXPECT_TRUE(level.GetEntity("Door"));
  // Nothing was written outside the user's folder.
  EXPECT_FALSE(fs::exists(fs::path(userFolder).parent_path() / "escape.txt"));
  // The fixture's base folder is looked at too, besides the per-user folder that a single ".."
  // would reach.
  EXPECT_FALSE(fs::exists(base_.Path() / "escape.txt"));
}

// Sets the mode directly, to reach a value that getactionmode() has no name for.
TEST_F(ConsoleCommandsTest, AnUnknownActionModeShowsOnTwoLines) {
  StartDemo();
  // With 9 the answer carries a "|" after "Unknown", so the number lands on a second transcript
  // line.
  VelmorGame::ActionMode = 9;
  EXPECT_EQ(Type("getactionmode()"), ">getactionmode()|ActionMode: Unknown| (9)|");
  VelmorGame::ActionMode = VelmorGame::ACTIONMODE_CUTSCENE;
  EXPECT_EQ(Type("getactionmode()"), ">getactionmode()|ActionMode: Cutscene|");
  // The mode belongs to the game class, not to this test, so it is put back instead of being left
  // at Cutscene.
  VelmorGame::ActionMode = 0;
}

// Takes the names from the console itself, so a command added to that list is tried here without
// an edit. Commands that ignore their arguments really run, and their effects pile up in the one
// game.
TEST_F(ConsoleCommandsTest, EveryCommandTakesArgumentsOfTheWrongKindWithoutHarm) {
  StartDemo();
  for (const std::string& name : VelmorConsole::CommandNames()) {
    SCOPED_TRACE(name);
    // It would wipe the echo that is checked below.
    if (name == "clear") continue;
    // A table where text or numbers are expected: refused naming the command, or ignored by a
    // command that takes no arguments.
    const std::string added = Type(name + "({}, {}, {}, {}, {}, {}, {})");
    // Seven tables are enough to fill every argument of reaffixweapon, which takes an actor and
    // six numbers.
    const std::string echo = ">" + name + "({}, {}, {}, {}, {}, {}, {})|";
    ASSERT_EQ(added.rfind(echo, 0), 0u) << added;
    const std::string answer = added.substr(echo.size());
    // Applies only to commands that refuse; the message must then carry the command's own name, as
    // in "log: argument 1 must be a text, got table".
    if (answer.find("argument 1 must be") != std::string::npos) {
      EXPECT_NE(answer.find(name + ": argument 1 must be"), std::string::npos) << answer;
    }
    // Lua reports this when a called name holds no function, so a listed command that scripts
    // cannot reach fails here.
    EXPECT_EQ(answer.find("attempt to call"), std::string::npos) << answer;
  }
}

}  // namespace
}  // namespace velmor::test
