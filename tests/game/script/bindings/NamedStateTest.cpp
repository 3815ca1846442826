// Named switches and values: the tables, their two files beside a level, the script functions, and
// their way through a level saved and imported again (which is how a saved game keeps them).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

// Checks the named switch and value tables from two sides: directly through their static
// functions, and through Lua text run on a machine that the fixture opens for each test. What one
// side writes, the other reads, and the save and load tests send the tables through XML files
// below a temporary folder. The tables are reached without the machine, so a test that must show
// where an entry came from empties them with DestroyAll between writing and reading.
class NamedStateTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // The base fixture comes first and is taken down last, so the machine lives entirely inside
    // the program folder's lifetime.
    ProgramFolderTest::SetUp();
    vm = VelmorScriptManager::CreateVM();
    // The scripts below call functions such as VelmorNamedSwitch_SetSwitchState, which a machine
    // gets from these bindings.
    vm->LoadStandardBindings();
  }
  void TearDown() override {
    // Destroy needs the pointer, so it runs before the reset.
    vm->Destroy();
    vm.reset();
    ProgramFolderTest::TearDown();
  }
  // Running a script gives back its error text, and empty text means success. The ASSERT leaves
  // this helper and not the calling test: after a failed script the test is marked as failed but
  // carries on with its next line.
  void Script(const std::string& text) { ASSERT_EQ(vm->RunLuaScriptFromString(text), "") << text; }
  // Evaluates a Lua expression by storing its tostring form in the global ResultText and reading
  // that back through the Lua stack. Thanks to tostring, nil, booleans and numbers can all be
  // compared as text, such as "false" or "-2".
  std::string Result(const std::string& expression) {
    Script("ResultText = tostring(" + expression + ")");
    lua_getglobal(vm->LuaVM, "ResultText");
    // The text is copied before the pop, because Lua guarantees the pointer only while the value
    // is still on the stack.
    std::string text = lua_tostring(vm->LuaVM, -1);
    lua_pop(vm->LuaVM, 1);
    return text;
  }
  std::shared_ptr<VelmorVirtualMachine> vm;
};

// Uses the C++ functions alone. An unknown name and a switch that is off both read 0, so a caller
// cannot tell them apart by the state.
TEST_F(NamedStateTest, SwitchesTakeOnlyZeroAndOneAndUnknownNamesReadZero) {
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("Door"), 0);
  VelmorNamedSwitch::SetSwitchState("Door", 1);
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("Door"), 1);
  VelmorNamedSwitch::SetSwitchState("Door", 5);  // neither 0 nor 1: unchanged
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("Door"), 1);
  VelmorNamedSwitch::SetSwitchState("Door", 0);
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("Door"), 0);
  // A value other than 0 or 1 still makes the record, with state 0.
  VelmorNamedSwitch::SetSwitchState("Gate", -1);
  // Looks in the table itself, since GetSwitchState would give 0 whether or not the record had
  // been made.
  EXPECT_EQ(VelmorNamedSwitch::All().count("Gate"), 1u);
  EXPECT_EQ(VelmorNamedValue::GetValue("Count"), 0);
  // Values, unlike switches, are not held to 0 and 1: a negative number is kept as given.
  VelmorNamedValue::SetValue("Count", -42);
  EXPECT_EQ(VelmorNamedValue::GetValue("Count"), -42);
  // Each table is emptied by its own call; clearing one is not relied on to clear the other.
  VelmorNamedSwitch::DestroyAll();
  VelmorNamedValue::DestroyAll();
  EXPECT_TRUE(VelmorNamedSwitch::All().empty());
  EXPECT_TRUE(VelmorNamedValue::All().empty());
}

// Runs each case's call and then compares its expression as text. The cases share the tables, so
// their order matters: 'A' and 'B' are first made true and later turned off, which shows a real
// change and not just the 0 of an unknown name.
TEST_F(NamedStateTest, ScriptFunctionsConvertTheirArgumentsAsTheBridgeDoes) {
  struct Case {
    // Empty when nothing is to be set before the expression is read.
    const char* call;
    const char* expression;
    const char* result;
  };
  // Numbers lose their fraction toward zero: 2.9 gives 2, and -2.9 gives -2 where rounding down
  // would give -3. Text that holds a number is converted, and a missing argument counts as false
  // for a switch and as 0 for a value.
  const Case cases[] = {
      {"", "VelmorNamedSwitch_GetSwitchState('Never')", "false"},
      {"VelmorNamedSwitch_SetSwitchState('A', true)", "VelmorNamedSwitch_GetSwitchState('A')",
       "true"},
      // The state crosses as a boolean: the number 0 is true, nil and false are not.
      {"VelmorNamedSwitch_SetSwitchState('B', 0)", "VelmorNamedSwitch_GetSwitchState('B')", "true"},
      {"VelmorNamedSwitch_SetSwitchState('A', nil)", "VelmorNamedSwitch_GetSwitchState('A')",
       "false"},
      {"VelmorNamedSwitch_SetSwitchState('B', false)", "VelmorNamedSwitch_GetSwitchState('B')",
       "false"},
      {"VelmorNamedSwitch_SetSwitchState('C')", "VelmorNamedSwitch_GetSwitchState('C')", "false"},
      {"", "VelmorNamedValue_GetValue('Never')", "0"},
      {"VelmorNamedValue_SetValue('V', 2.9)", "VelmorNamedValue_GetValue('V')", "2"},
      {"VelmorNamedValue_SetValue('V', -2.9)", "VelmorNamedValue_GetValue('V')", "-2"},
      {"VelmorNamedValue_SetValue('V', '12')", "VelmorNamedValue_GetValue('V')", "12"},
      {"VelmorNamedValue_SetValue('V')", "VelmorNamedValue_GetValue('V')", "0"},
  };
  for (const Case& c : cases) {
    // An empty call is a valid Lua chunk that does nothing, so those cases need no special path.
    Script(c.call);
    EXPECT_EQ(Result(c.expression), c.result) << c.call << " / " << c.expression;
  }
  // The script sees what the engine keeps.
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("B"), 0);
  // The other direction from the check above: a number set by the script is read by the engine.
  Script("VelmorNamedValue_SetValue('Keys', 3)");
  EXPECT_EQ(VelmorNamedValue::GetValue("Keys"), 3);
}

// A script that makes names without end stops at the tables' limits with a script error; names
// already there still change, and nothing past the limits is kept.
TEST_F(NamedStateTest, ScriptsMakeNamesOnlyUpToTheTablesLimits) {
  // One row for each table: the function that sets an entry, the word its error message uses, the
  // script text for an "off" entry, and a way to ask for the size. The two tables are of different
  // types, so the size is read through a function pointer, to which a lambda without captures
  // converts.
  struct Case {
    const char* function;
    const char* kinds;
    const char* zero;
    std::size_t (*size)();
  } cases[] = {
      {"VelmorNamedSwitch_SetSwitchState", "switches", "false",
       [] { return VelmorNamedSwitch::All().size(); }},
      {"VelmorNamedValue_SetValue", "values", "0", [] { return VelmorNamedValue::All().size(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const std::string set = c.function;
    // Calls the machine directly and not through Script, because an error is the expected result.
    // The loop asks for 200000 names; n1 to n100000 are stored, n100001 raises the error, and that
    // ends the loop.
    std::string error =
        vm->RunLuaScriptFromString("for i = 1, 200000 do " + set + "('n' .. i, 1) end");
    EXPECT_NE(error.find("there are 100000 named " + std::string(c.kinds) +
                         " already; \"n100001\" is not stored"),
              std::string::npos)
        << error;
    // Exactly the limit: the refused name left no record behind.
    EXPECT_EQ(c.size(), 100000u);
    // The table is full here, but n5 already exists, so changing it must go through without a
    // script error.
    Script(set + "('n5', " + c.zero + ")");
    // One character over the limit of 1024. The table is also full at this point, yet the message
    // must be the one about the length.
    error = vm->RunLuaScriptFromString(set + "(string.rep('x', 1025), 1)");
    EXPECT_NE(error.find("are at most 1024 characters long"), std::string::npos) << error;
    EXPECT_EQ(c.size(), 100000u);
  }
  // Both entries were 1 after the loop, so 0 shows that the change made at the limit was stored.
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("n5"), 0);
  EXPECT_EQ(VelmorNamedValue::GetValue("n5"), 0);
}

// The names are set as b, a, C and must be written as C, a, b: neither the order of insertion nor
// that of a dictionary. Upper-case letters have the lower byte values, so C (67) comes before a
// (97).
TEST_F(NamedStateTest, FilesListEntriesInByteOrderOfTheirNames) {
  VelmorNamedSwitch::SetSwitchState("b", 1);
  VelmorNamedSwitch::SetSwitchState("a", 0);
  VelmorNamedSwitch::SetSwitchState("C", 1);
  VelmorNamedValue::SetValue("n", 7);
  VelmorNamedValue::SetValue("M", -3);
  // Save takes the folder with its closing slash and writes a file of fixed name into it, here
  // NamedSwitches.xml.
  VelmorNamedSwitch::Save(dir.File("Level/NamedSwitches/"));
  VelmorNamedValue::Save(dir.File("Level/NamedValues/"));
  const std::string switches = ReadFile(dir.File("Level/NamedSwitches/NamedSwitches.xml"));
  EXPECT_NE(switches.find("<?xml version=\"1.0\""), std::string::npos);
  // Searches for whole elements, which also pins the order of the attributes and the spelling
  // "True" and "False". The positions found are compared below to prove the order.
  const auto c = switches.find("<VelmorNamedSwitch Name=\"C\" State=\"True\"/>");
  const auto a = switches.find("<VelmorNamedSwitch Name=\"a\" State=\"False\"/>");
  const auto b = switches.find("<VelmorNamedSwitch Name=\"b\" State=\"True\"/>");
  ASSERT_NE(c, std::string::npos) << switches;
  ASSERT_NE(a, std::string::npos) << switches;
  ASSERT_NE(b, std::string::npos) << switches;
  EXPECT_LT(c, a);
  EXPECT_LT(a, b);
  EXPECT_NE(switches.find("<VelmorNamedSwitches>"), std::string::npos);
  const std::string values = ReadFile(dir.File("Level/NamedValues/NamedValues.xml"));
  // The same order for the values: M (77) before n (110), although n was set first.
  const auto m = values.find("<VelmorNamedValue Name=\"M\" Value=\"-3\"/>");
  const auto n = values.find("<VelmorNamedValue Name=\"n\" Value=\"7\"/>");
  ASSERT_NE(m, std::string::npos) << values;
  ASSERT_NE(n, std::string::npos) << values;
  EXPECT_LT(m, n);
}

// Loads files written by hand with irregular entries. A bad entry does not stop the load: it is
// stored with whatever could be read from it, and the entries after it are still taken.
TEST_F(NamedStateTest, LoadingAddsToTheTablesAndReadsStatesAndNumbersLeniently) {
  Put("L/NamedSwitches/NamedSwitches.xml",
      "<VelmorNamedSwitches><VelmorNamedSwitch Name=\"On\" State=\"True\"/>"
      "<VelmorNamedSwitch Name=\"Lower\" State=\"true\"/>"
      "<Other Name=\"AnyElement\" State=\"True\"/>"
      "<VelmorNamedSwitch State=\"True\"/>"
      "<VelmorNamedSwitch Name=\"NoState\"/></VelmorNamedSwitches>");
  Put("L/NamedValues/NamedValues.xml",
      "<VelmorNamedValues><VelmorNamedValue Name=\"Mixed\" Value=\"12abc\"/>"
      "<VelmorNamedValue Name=\"Word\" Value=\"abc\"/>"
      "<VelmorNamedValue Name=\"Kept\" Value=\"4\"/></VelmorNamedValues>");
  // These two entries cover both sides of a merge: Before is absent from the file and must
  // survive, while Kept is in both and must change from 99 to 4.
  VelmorNamedSwitch::SetSwitchState("Before", 1);
  VelmorNamedValue::SetValue("Kept", 99);
  VelmorNamedSwitch::Load("L/NamedSwitches/");
  VelmorNamedValue::Load("L/NamedValues/");
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("Before"), 1);  // not emptied first
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("On"), 1);
  // The state is compared by exact case: "true" in lower case is stored as off, although "True" is
  // on.
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("Lower"), 0);
  // The element's own name is not checked; its attributes are enough to make an entry.
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("AnyElement"), 1);
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState(""), 1);  // no name: stored under empty text
  // The count tells a stored switch without a state from one that was skipped, as both would read
  // 0.
  EXPECT_EQ(VelmorNamedSwitch::All().count("NoState"), 1u);
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("NoState"), 0);
  // Digits are read up to the first other character, so "12abc" gives 12, and "abc", with no
  // leading digits, gives 0.
  EXPECT_EQ(VelmorNamedValue::GetValue("Mixed"), 12);
  EXPECT_EQ(VelmorNamedValue::GetValue("Word"), 0);
  EXPECT_EQ(VelmorNamedValue::GetValue("Kept"), 4);  // the file's entry replaces it
}

TEST_F(NamedStateTest, AMissingFileLoadsNothingAndAnEmptyOneSaysSo) {
  // Neither the folder nor the file exists; the load must return quietly and leave the table
  // empty.
  VelmorNamedSwitch::Load("Nowhere/NamedSwitches/");
  EXPECT_TRUE(VelmorNamedSwitch::All().empty());
  // Files with a root element and no entries, which is a different case from having no file.
  Put("E/NamedSwitches/NamedSwitches.xml", "<VelmorNamedSwitches/>");
  Put("E/NamedValues/NamedValues.xml", "<VelmorNamedValues/>");
  VelmorNamedSwitch::Load("E/NamedSwitches/");
  VelmorNamedValue::Load("E/NamedValues/");
  const std::string log = Log();
  EXPECT_NE(log.find("No NamedSwitches To Load"), std::string::npos) << log;
  EXPECT_NE(log.find("No NamedValues To Load"), std::string::npos) << log;
  EXPECT_TRUE(VelmorNamedSwitch::All().empty());
  EXPECT_TRUE(VelmorNamedValue::All().empty());
}

// A level saved to a file takes the tables with it, and importing it brings them back: a saved
// game's level is written and read this way.
TEST_F(NamedStateTest, ALevelSavedAndImportedAgainKeepsItsSwitchesAndValues) {
  // An empty level is enough, because the tables are not part of the level object: saving takes
  // whatever they hold at that moment.
  auto level = std::make_shared<VelmorLevel>();
  Script(
      "VelmorNamedSwitch_SetSwitchState('DoorOpened', true) VelmorNamedValue_SetValue('Visits', "
      "3)");
  // SaveToFile answers 0 for success.
  ASSERT_EQ(level->SaveToFile("Saves/Save1/Level.xml", ""), 0);
  // Emptied so that what is read after the import can have come from nothing but the files.
  VelmorNamedSwitch::DestroyAll();
  VelmorNamedValue::DestroyAll();
  auto read = VelmorLevel::ImportFromFile("Saves/Save1/Level.xml", "");
  ASSERT_TRUE(read);
  EXPECT_EQ(Result("VelmorNamedSwitch_GetSwitchState('DoorOpened')"), "true");
  EXPECT_EQ(Result("VelmorNamedValue_GetValue('Visits')"), "3");
  // A level without the companion folders leaves the tables as the mission load left them.
  VelmorNamedSwitch::DestroyAll();
  // Just the level file is written here, with no NamedSwitches or NamedValues folder beside it.
  Put("Levels/Bare/Level.xml", "<VelmorLevel Name=\"Bare\"/>");
  ASSERT_TRUE(VelmorLevel::ImportFromFile("Levels/Bare/Level.xml", ""));
  EXPECT_TRUE(VelmorNamedSwitch::All().empty());
}

// A name that XML cannot hold (a control character, bytes that are not UTF-8) would make the
// whole file unreadable and lose every switch with it: such an entry is left out, and said so.
TEST_F(NamedStateTest, ANameXmlCannotHoldIsLeftOutAndTheRestSurvives) {
  // The doubled backslashes reach Lua as its own escapes: \1 and \2 are control characters, and
  // \255 is a byte that cannot occur in UTF-8. Tab and newline are control characters too, but XML
  // allows them, so that name must be kept.
  Script(
      "VelmorNamedSwitch_SetSwitchState('a\\1b', true) "
      "VelmorNamedSwitch_SetSwitchState('\\255x', true) "
      "VelmorNamedSwitch_SetSwitchState('ok', true) "
      "VelmorNamedSwitch_SetSwitchState('tab\\tand\\nline', true) "
      "VelmorNamedValue_SetValue('\\2', 5) VelmorNamedValue_SetValue('fine', 6)");
  VelmorNamedSwitch::Save(dir.File("L/NamedSwitches/"));
  VelmorNamedValue::Save(dir.File("L/NamedValues/"));
  // Without this the names left out of the files would still be in the tables, and the counts
  // below would be wrong.
  VelmorNamedSwitch::DestroyAll();
  VelmorNamedValue::DestroyAll();
  VelmorNamedSwitch::Load(dir.File("L/NamedSwitches/"));
  VelmorNamedValue::Load(dir.File("L/NamedValues/"));
  // Two of the four switches remain, "ok" and the name with the tab.
  EXPECT_EQ(VelmorNamedSwitch::All().size(), 2u);
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("ok"), 1);
  // An XML reader may turn a plain tab or newline inside an attribute into a space, so the name is
  // checked for coming back unchanged.
  EXPECT_EQ(VelmorNamedSwitch::GetSwitchState("tab\tand\nline"), 1);
  EXPECT_EQ(VelmorNamedValue::All().size(), 1u);
  EXPECT_EQ(VelmorNamedValue::GetValue("fine"), 6);
  // Both outputs are joined, so the check does not depend on which of them receives the message.
  const std::string errors = Log() + Errors();
  EXPECT_NE(errors.find("cannot be written in XML"), std::string::npos) << errors;
}

}  // namespace
}  // namespace velmor::test
