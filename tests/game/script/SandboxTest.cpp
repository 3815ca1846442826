// What scripts from levels and mods cannot do: touch the system or write files, run the pattern
// matcher into the ground, load without end, or take the process's memory.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/DataFiles.h"
#include "foundation/ini/INIFileManager.h"
#include "game/script/bindings/VelmorAIBindings.h"
#include "game/shell/app/VelmorGame.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

using ScriptSandboxTest = ScriptTest;

// Each row asks Lua for the type of one expression. A field taken out of a library reads as nil
// rather than raising an error, so "nil" in the table means the function cannot be reached. The
// package.loaded rows reach the same libraries by a second path, which has to be closed as well.
TEST_F(ScriptSandboxTest, OsAndIoOfferTheClockAndReadingOnly) {
  struct Case {
    const char* expression;
    const char* type;
  } cases[] = {
      {"os.exit", "nil"},
      {"os.remove", "nil"},
      {"os.rename", "nil"},
      {"os.execute", "nil"},
      {"os.getenv", "nil"},
      {"os.tmpname", "nil"},
      {"os.setlocale", "nil"},
      {"package.loaded.os.exit", "nil"},
      {"io.write", "nil"},
      {"io.output", "nil"},
      {"io.tmpfile", "nil"},
      {"io.popen", "nil"},
      {"io.stdout", "nil"},
      {"io.stderr", "nil"},
      {"package.loaded.io.write", "nil"},
      {"os.clock", "function"},
      {"os.date", "function"},
      {"os.time", "function"},
      {"os.difftime", "function"},
      {"io.open", "function"},
      {"io.lines", "function"},
      {"io.read", "function"},
      {"io.close", "function"},
      {"io.stdin", "nil"},
  };
  for (const Case& c : cases) {
    // Type is a global, so that Global can read it back after the script has ended.
    Run(std::string("Type = type(") + c.expression + ")");
    EXPECT_EQ(Global("Type"), c.type) << c.expression;
  }
  // The three parts join into one string: a difference of 5 seconds gives "5", date('*t') gives
  // "table" and clock gives "number".
  Run("Elapsed = os.difftime(os.time(), os.time() - 5) .. type(os.date('*t')) .. type(os.clock())");
  EXPECT_EQ(Global("Elapsed"), "5tablenumber");
  // The library's own open, which writes, is kept where even the whole debug library could not
  // reach it.
  OpenWholeDebugLibrary();
  // getupvalue returns no value at all where it has nothing to show, and tostring raises an error
  // without an argument. The inner parentheses turn "no value" into one nil, so each of the two
  // functions adds "nil" to the result.
  Run("Up = tostring((debug.getupvalue(io.open, 1))) .. tostring((debug.getupvalue(string.find, "
      "1)))");
  EXPECT_EQ(Global("Up"), "nilnil");
}

TEST_F(ScriptSandboxTest, FilesOpenForReadingOnly) {
  datafiles::SetBaseFolder(dir.Dir());  // the test's folder stands for the game's data
  WriteFile(dir.File("keep.txt"), "first line\nsecond line\n");
  // The folder goes in as a global value, not pasted into the script's text, so its characters
  // need no escaping. The scripts append file names directly to it, which relies on the path
  // ending in a separator.
  lua_pushstring(vm->LuaVM, dir.Dir().c_str());
  lua_setglobal(vm->LuaVM, "Dir");
  // Besides the standard modes that write, the list holds "rw" and "x", which are not modes of C's
  // fopen by themselves: an unknown mode must be refused too, not passed on.
  for (const char* mode : {"w", "wb", "a", "ab", "r+", "rb+", "w+", "a+", "rw", "x"}) {
    Run(std::string("F, Message = io.open(Dir .. 'keep.txt', '") + mode + "')");
    EXPECT_EQ(Global("F"), "nil") << mode;
    EXPECT_NE(Global("Message").find("reading only"), std::string::npos) << Global("Message");
    // The same mode on a file that does not exist yet: "w" and "a" would create it merely by
    // opening, so the check is for the file and not for the returned value.
    Run(std::string("F = io.open(Dir .. 'new.txt', '") + mode + "')");
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.txt"))) << mode;
  }
  // Mode "w" empties a file as it opens it, so unchanged contents show that the refusal came
  // before the file was touched.
  EXPECT_EQ(ReadFile(dir.File("keep.txt")), "first line\nsecond line\n");

  // One script covers the permitted uses: the default mode, "rb", and io.lines. The write on a
  // handle opened for reading must answer nil instead of raising an error, or the rest of the
  // script would not run.
  Run("local f = io.open(Dir .. 'keep.txt') Read = f:read('*l')"
      " Wrote = tostring((f:write('x'))) f:close()"
      " local b = assert(io.open(Dir .. 'keep.txt', 'rb')) Bytes = #b:read('*a') b:close()"
      " Lines = 0 for l in io.lines(Dir .. 'keep.txt') do Lines = Lines + 1 end"
      " Missing, MissingMessage = io.open(Dir .. 'absent.txt')");
  EXPECT_EQ(Global("Read"), "first line");
  EXPECT_EQ(Global("Wrote"), "nil");
  // "first line" and its newline are 11 bytes, "second line" and its newline are 12, together 23.
  EXPECT_EQ(Global("Bytes"), "23");
  EXPECT_EQ(Global("Lines"), "2");
  EXPECT_EQ(Global("Missing"), "nil");
  // A missing file gives the system's ordinary message, not the refusal used for writing modes.
  EXPECT_NE(Global("MissingMessage").find("No such file"), std::string::npos);
  EXPECT_EQ(ReadFile(dir.File("keep.txt")), "first line\nsecond line\n");
}

// Every matching function, called both ways, refuses what is beyond the limits and takes what is
// at them.
TEST_F(ScriptSandboxTest, PatternMatchingRefusesPatternsAndSubjectsBeyondTheLimits) {
  // Try makes each call under pcall, so one refusal does not stop the others, and joins five
  // answers with '|'. gmatch does its matching only as its iterator is driven, hence the loop. The
  // last call is a plain find, which takes the pattern literally but is held to the same limits.
  Run("Calls = {"
      " function(s, p) return string.find(s, p) end,"
      " function(s, p) return s:match(p) end,"
      " function(s, p) for _ in string.gmatch(s, p) do end end,"
      " function(s, p) return s:gsub(p, '') end,"
      " function(s, p) return string.find(s, p, 1, true) end }"
      "function Try(s, p)"
      " local out = {}"
      " for i, call in ipairs(Calls) do"
      "  local ok, e = pcall(call, s, p) out[i] = ok and 'ok' or e"
      " end"
      " return table.concat(out, '|')"
      "end");
  struct Case {
    // Subject and pattern are Lua expressions, not finished strings, so long inputs are built by
    // rep inside the machine.
    const char* subject;
    const char* pattern;
    const char* refusal;  // null: every call runs
  } cases[] = {
      {"'ab'", "('a'):rep(256)", nullptr},
      {"'ab'", "('a'):rep(257)", "pattern too long (more than 256 characters)"},
      {"'ab'", "('a?'):rep(32)", nullptr},
      {"'ab'", "('a?'):rep(33)", "pattern too complex (more than 32 quantifiers)"},
      {"'ab'", "('a*'):rep(16) .. ('b+'):rep(16) .. 'c-'",
       "pattern too complex (more than 32 quantifiers)"},
      // Escaped characters and the members of a set are no quantifiers.
      {"'ab'", "('%*%+%-%?'):rep(20)", nullptr},
      {"'ab'", "('[*+?-]'):rep(36)", nullptr},
      {"'ab'", "('[]*]'):rep(40)", nullptr},
      {"('x'):rep(1024 * 1024)", "'y'", nullptr},
      {"('x'):rep(1024 * 1024 + 1)", "'y'", "string too long to match (more than 1048576 bytes)"},
      // Backtracks for ages in the library's matcher: refused before it starts.
      {"('a'):rep(40)", "('a*'):rep(40) .. 'b'", "pattern too complex (more than 32 quantifiers)"},
  };
  for (const Case& c : cases) {
    Run(std::string("Result = Try(") + c.subject + ", " + c.pattern + ")");
    const std::string result = Global("Result");
    if (!c.refusal) {
      EXPECT_EQ(result, "ok|ok|ok|ok|ok") << c.pattern;
      continue;
    }
    // Counts how often the refusal occurs in the joined answers. Five means every call gave it; a
    // single find would be content with one.
    std::size_t refused = 0;
    for (std::size_t at = result.find(c.refusal); at != std::string::npos;
         at = result.find(c.refusal, at + 1))
      ++refused;
    EXPECT_EQ(refused, 5u) << c.pattern << " -> " << result;
  }
  // The old name of gmatch is checked too, and matching still works.
  Run("Old = pcall(string.gfind or string.gmatch, 'ab', ('a?'):rep(33))"
      " Words = select(2, ('one two  three'):gsub('%a+', '%0'))"
      " First = ('key = value'):match('^(%w+)%s*=%s*(%w+)$')");
  EXPECT_EQ(Global("Old"), "false");
  // gsub returns the new string and then the number of replacements; select(2, ...) picks the
  // count, 3 words.
  EXPECT_EQ(Global("Words"), "3");
  EXPECT_EQ(Global("First"), "key");
}

// The first reader hands out 64 KiB at a time, so 256 pieces make exactly 16 MiB and the next one
// passes the limit. The second gives one blank at a time: the limit is on the total, however small
// the pieces. load reports both as nil and a message, not as a raised error.
TEST_F(ScriptSandboxTest, ALoadWhoseReaderNeverEndsIsRefused) {
  Run("F, Message = load(function() return ('x'):rep(65536) end)"
      " G, Other = load(function() return ' ' end)");
  EXPECT_EQ(Global("F"), "nil");
  EXPECT_NE(Global("Message").find("chunk too large (more than 16 MiB)"), std::string::npos)
      << Global("Message");
  EXPECT_EQ(Global("G"), "nil");
  EXPECT_NE(Global("Other").find("chunk too large"), std::string::npos) << Global("Other");
  // A reader that does end: one piece of source, then nil, which tells load that the chunk is
  // complete.
  Run("Plain = load(function() if Done then return nil end Done = true return 'return 4' end)()");
  EXPECT_EQ(Global("Plain"), "4");
}

TEST_F(ScriptSandboxTest, ARunawayScriptEndsInAScriptErrorAtTheMemoryCap) {
  EXPECT_EQ(VelmorScriptManager::MemoryCap(), VelmorScriptManager::kDefaultMemoryCap);
  VelmorScriptManager::SetMemoryCap(std::size_t{8} << 20);
  auto capped = VelmorScriptManager::CreateVM();
  // Every new table stays reachable through t, so the collector can free none of them and the
  // machine has to meet its cap.
  const std::string error =
      capped->RunLuaScriptFromString("local t = {} while true do t[#t + 1] = {} end");
  EXPECT_NE(error.find("not enough memory"), std::string::npos) << error;
  EXPECT_LE(capped->MemoryInUse(), std::size_t{8} << 20);
  // After the error t is unreachable. Collecting it makes room again, and the empty string shows
  // that the machine still runs scripts.
  EXPECT_EQ(capped->RunLuaScriptFromString("collectgarbage() After = 1"), "");
  capped->Destroy();
  // The machine made before the change keeps its own cap.
  EXPECT_EQ(vm->RunLuaScriptFromString("local t = {} for i = 1, 200000 do t[i] = {} end"), "");
}

TEST_F(ScriptSandboxTest, TheMemoryCapIsASettingWithAGenerousDefault) {
  INIFileManager::Initialize(dir.Dir());
  struct Case {
    const char* file;  // null: no settings file
    // In bytes, while the setting is in MiB: 64 becomes 64 << 20 = 67108864.
    std::size_t cap;
    bool warned;
  } cases[] = {
      {nullptr, VelmorScriptManager::kDefaultMemoryCap, false},
      {"[Scripts]\nMemoryLimitMB=64\n", std::size_t{64} << 20, false},
      {"[Scripts]\nMemoryLimitMB=3\n", VelmorScriptManager::kDefaultMemoryCap, true},
      {"[Scripts]\nMemoryLimitMB=-1\n", VelmorScriptManager::kDefaultMemoryCap, true},
  };
  for (const Case& c : cases) {
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir.Dir());
    std::filesystem::remove(dir.File("Dev.ini"));
    if (c.file) WriteFile(dir.File("Dev.ini"), c.file);
    // Zero is none of the expected caps, so a value left from the previous case cannot pass for an
    // answer.
    VelmorScriptManager::SetMemoryCap(0);
    VelmorGame::ReadScriptMemoryCap();
    EXPECT_EQ(VelmorScriptManager::MemoryCap(), c.cap) << (c.file ? c.file : "no file");
    // Nothing in the loop clears the log, so rows that expect no warning belong before those that
    // do.
    const bool warned = Log().find("Scripts/MemoryLimitMB") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << (c.file ? c.file : "no file");
  }
  INIFileManager::ClearAll();
}

// Where the game runs each script of its data: the main machine (with the game's own functions),
// a level's machine, or the computer players' machine (the AI functions alone, each folder's
// Global.lua run before its state files).
enum class MachineKind { Main, Level, AI };

// Takes a path relative to the data folder with forward slashes. rfind(prefix, 0) == 0 is true
// only for a prefix: "Levels/Yard/Level.lua" goes to a level's machine, while a script under
// Missions with a name other than Victory.lua falls through to the main one.
MachineKind MachineFor(const std::string& relative) {
  if (relative.rfind("Levels/", 0) == 0) return MachineKind::Level;
  if (relative.rfind("Scripts/AI/", 0) == 0) return MachineKind::AI;
  // A mission's victory test runs beside its level's events.
  if (relative.rfind("Missions/", 0) == 0 &&
      std::filesystem::path(relative).filename() == "Victory.lua")
    return MachineKind::Level;
  return MachineKind::Main;
}

TEST_F(ScriptSandboxTest, EveryScriptOfTheDemoDataRunsInItsMachine) {
  const std::filesystem::path data = std::string(VELMOR_FIXTURE_DIR) + "/../../data";
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.is_regular_file() && entry.path().extension() == ".lua")
      scripts.push_back(entry.path());
  }
  // Without a minimum, a folder with no scripts would let the loop below pass without running
  // anything.
  ASSERT_GE(scripts.size(), 5u);
  // The machines' own binding scripts (the AI machine's names among them) are read from the
  // data folder, the game's working folder.
  const std::filesystem::path previousFolder = std::filesystem::current_path();
  // The script paths are used after this change of folder, so the fixture folder they are built
  // from has to be an absolute path.
  std::filesystem::current_path(data);
  for (const auto& script : scripts) {
    const std::string relative = std::filesystem::relative(script, data).generic_string();
    auto machine = VelmorScriptManager::CreateVM();
    const MachineKind kind = MachineFor(relative);
    if (kind == MachineKind::AI) {
      Lua_VelmorAI::Lua_Init(machine.get());
      const std::filesystem::path global = script.parent_path() / "Global.lua";
      // Global.lua is a script of the list too; when its own turn comes it must not be run twice.
      if (script.filename() != "Global.lua" && std::filesystem::exists(global)) {
        EXPECT_EQ(machine->ReallyRunLuaScriptFromDisk(global.string()), "") << relative;
      }
      EXPECT_EQ(machine->ReallyRunLuaScriptFromDisk(script.string()), "") << relative;
      machine->Destroy();
      continue;
    }
    machine->LoadStandardBindings();
    // The game's functions are added to the main machine only, so a level script that calls one
    // fails here.
    if (kind == MachineKind::Main) VelmorGame::RegisterGameScriptFunctions(*machine);
    EXPECT_EQ(machine->ReallyRunLuaScriptFromDisk(script.string()), "") << relative;
    machine->UnloadStandardBindings();
    machine->Destroy();
  }
  // The working folder belongs to the whole process. The loop checks with EXPECT, which does not
  // leave the test on a failure, so the folder is put back for the tests that follow.
  std::filesystem::current_path(previousFolder);
}

}  // namespace
}  // namespace velmor::test
