// Scripts written to harm the game: library calls sized by the script's own numbers, scripts that
// never return, and reads of files outside the game's own folders.

#include <lua5.1/lua.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/files/DataFiles.h"
#include "foundation/ini/INIFileManager.h"
#include "game/script/ScriptReadPolicy.h"
#include "game/shell/app/ScriptBudgetSetting.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/QuitSignal.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
using platform::os::MessageQueue;

using HostileScriptTest = ScriptTest;

// Runs `expression` as a statement inside pcall and answers the error message ("" when it ran).
std::string ErrorOf(VelmorVirtualMachine& vm, const std::string& statement) {
  const std::string text = "local ok, message = pcall(function() " + statement +
                           " end) Failure = ok and '' or tostring(message)";
  if (!vm.RunLuaScriptFromString(text).empty()) return "the test chunk failed";
  lua_getglobal(vm.LuaVM, "Failure");
  std::string failure = lua_tostring(vm.LuaVM, -1) ? lua_tostring(vm.LuaVM, -1) : "";
  lua_pop(vm.LuaVM, 1);
  return failure;
}

TEST_F(HostileScriptTest, LibraryCallsSizedByScriptNumbersFailAsScriptErrors) {
  struct Case {
    const char* statement;
    const char* error;
  } cases[] = {
      {"unpack({}, 0, 2^31 - 1)", "too many results to unpack"},
      {"unpack({}, -2^31, 2^31 - 1)", "too many results to unpack"},
      {"unpack({}, 1, 9000)", "too many results to unpack"},
      {"unpack({}, 1, 2^31)", "number out of range"},
      {"unpack({}, 0/0, 3)", "number out of range"},
      {"select(2^31, 1, 2)", "number out of range"},
      {"select(-5, 1)", "index out of range"},
      {"string.rep('x', 2^40)", "resulting string too large"},
      {"('abc'):rep(2^31)", "resulting string too large"},
      {"table.concat({}, '', 1, 2^31)", "number out of range"},
      {"table.concat({}, '', -2^31, 2^31 - 1)", "invalid value (at index -2147483648)"},
      {"table.concat({'a', {}}, ',')", "invalid value (at index 2) in table for 'concat'"},
      {"table.insert({}, -2^31 + 2, 1)", "position out of bounds"},
      {"table.insert({}, 2^31, 1)", "number out of range"},
      {"table.insert({}, 1, 2, 3)", "wrong number of arguments to 'insert'"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf(*vm, c.statement).find(c.error), std::string::npos)
        << c.statement << " -> " << ErrorOf(*vm, c.statement);
  }
  // Outside pcall too, the line is an ordinary script error.
  const std::string error = vm->RunLuaScriptFromString("unpack({}, 0, 2^31-1)");
  EXPECT_NE(error.find("too many results to unpack"), std::string::npos) << error;
  EXPECT_NE(Errors().find("too many results to unpack"), std::string::npos);
}

TEST_F(HostileScriptTest, TheCheckedFunctionsAnswerAsTheLibraryDoes) {
  Run("local t = {'a', 'b', 'c'}"
      " Unpacked = table.concat({unpack(t)}, ',') .. '|' .. table.concat({unpack(t, 2)}, ',')"
      " .. '|' .. select('#', unpack(t, -1, 1)) .. '|' .. select('#', unpack(t, 3, 1))"
      " .. '|' .. select('#', unpack({}, 1, 7000))"
      " Selected = select('#', 1, nil, 3) .. '|' .. select(-1, 'x', 'y') .. '|'"
      " .. table.concat({select(2, 'x', 'y', 'z')}, ',') .. '|' .. select('#', select(9, 1))"
      " Repeated = string.rep('ab', 3) .. '|' .. ('x'):rep(0) .. '|' .. ('x'):rep(-4)"
      " .. '|' .. #string.rep('', 2^50) .. '|' .. ('y'):rep(2.9)"
      " Joined = table.concat({1, 2, 3}, ', ') .. '|' .. table.concat({1, 2, 3}, '-', 2, 3)"
      " .. '|' .. table.concat({}, ',') .. '|' .. table.concat({1, 2}, ',', 2, 1)");
  EXPECT_EQ(Global("Unpacked"), "a,b,c|b,c|3|0|7000");
  EXPECT_EQ(Global("Selected"), "3|y|y,z|0");
  EXPECT_EQ(Global("Repeated"), "ababab|||0|yy");
  EXPECT_EQ(Global("Joined"), "1, 2, 3|2-3||");
  Run("local t = {'b', 'd'} table.insert(t, 'e') table.insert(t, 1, 'a') table.insert(t, 3, 'c')"
      " table.insert(t, 9, 'z') local u = {'x'} table.insert(u, -1, 'w')"
      " Inserted = table.concat(t, '', 1, 5) .. '|' .. tostring(t[9]) .. '|'"
      " .. tostring(u[-1]) .. tostring(u[0]) .. tostring(u[1]) .. tostring(u[2])");
  EXPECT_EQ(Global("Inserted"), "abcde|z|wnilnilx");
}

// ---- The instruction budget and the quit signals ----

TEST_F(HostileScriptTest, AScriptPastItsBudgetEndsInAScriptErrorNamingScriptAndFunction) {
  vm->SetInstructionLimit(2'000'000);
  WriteFile(dir.File("Endless.lua"), "-- never returns\nwhile true do end\n");
  Run("function Loop() while true do end end"
      " function Caught() while true do pcall(function() while true do end end) end end"
      " function InCoroutine()"
      "   local co = coroutine.create(function() while true do end end)"
      "   while true do coroutine.resume(co) end"
      " end"
      " function Unhooked() pcall(debug.sethook) while true do end end");
  struct Case {
    const char* function;  // null: the file
    const char* where;
  } cases[] = {
      {"Loop", "script stopped in function 'Loop' of [string \"function Loop()"},
      {"Caught", "script stopped in "},
      {"InCoroutine", "script stopped in function 'InCoroutine'"},
      {"Unhooked", "script stopped in function 'Unhooked'"},
      {nullptr, "Endless.lua:2: script stopped in the main chunk of "},
  };
  for (const Case& c : cases) {
    const std::string error = c.function ? vm->RunLuaFunction(c.function, 0, 0)
                                         : vm->ReallyRunLuaScriptFromDisk(dir.File("Endless.lua"));
    const std::string label = c.function ? c.function : "Endless.lua";
    EXPECT_NE(error.find(c.where), std::string::npos) << label << ": " << error;
    EXPECT_NE(error.find("ran past its budget of 2000000 instructions"), std::string::npos)
        << label << ": " << error;
    // The machine goes on: the next call has a budget of its own.
    EXPECT_EQ(vm->RunLuaScriptFromString("After = 1"), "") << label;
  }
  EXPECT_NE(Errors().find("Script Error - Calling:Loop Error:"), std::string::npos);

  // Work within the budget is untouched, each call counted apart.
  Run("function Work() local n = 0 for i = 1, 300000 do n = n + i end return n end");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vm->RunLuaFunction("Work", 0, 1), "") << i;
}

TEST_F(HostileScriptTest, TheBudgetIsASettingWithAGenerousDefault) {
  EXPECT_EQ(VelmorScriptManager::InstructionBudget(),
            VelmorScriptManager::kDefaultInstructionBudget);
  // A machine made after a change takes the new budget.
  VelmorScriptManager::SetInstructionBudget(1'000'000);
  auto limited = VelmorScriptManager::CreateVM();
  EXPECT_NE(limited->RunLuaScriptFromString("while true do end").find("budget of 1000000"),
            std::string::npos);
  limited->Destroy();

  INIFileManager::Initialize(dir.Dir());
  struct Case {
    const char* file;
    long long budget;
    bool warned;
  } cases[] = {
      {nullptr, VelmorScriptManager::kDefaultInstructionBudget, false},
      {"[Scripts]\nInstructionLimitMillions=50\n", 50'000'000, false},
      {"[Scripts]\nInstructionLimitMillions=0\n", VelmorScriptManager::kDefaultInstructionBudget,
       true},
  };
  for (const Case& c : cases) {
    INIFileManager::ClearAll();
    INIFileManager::Initialize(dir.Dir());
    fs::remove(dir.File("Dev.ini"));
    if (c.file) WriteFile(dir.File("Dev.ini"), c.file);
    VelmorScriptManager::SetInstructionBudget(1);
    ReadScriptInstructionBudget();
    EXPECT_EQ(VelmorScriptManager::InstructionBudget(), c.budget) << (c.file ? c.file : "none");
    EXPECT_EQ(Log().find("Scripts/InstructionLimitMillions") != std::string::npos, c.warned)
        << (c.file ? c.file : "none");
  }
  INIFileManager::ClearAll();
}

TEST_F(HostileScriptTest, ASigtermEndsARunningScriptAndLeavesTheQuitToTheLoop) {
  platform::os::InstallQuitSignals();
  vm->SetInstructionLimit(0);  // only the signal can end it
  Run("function Loop() while true do end end");
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(::getpid(), SIGTERM);
  });
  const std::string error = vm->RunLuaFunction("Loop", 0, 0);
  sender.join();
  EXPECT_NE(error.find("script stopped in function 'Loop'"), std::string::npos) << error;
  EXPECT_NE(error.find("the game was asked to quit"), std::string::npos) << error;
  // The quit is still there for the loop, with the signal's exit code.
  platform::os::Message message;
  ASSERT_TRUE(MessageQueue::Peek(message, true));
  EXPECT_EQ(message.message, platform::os::kMsgQuit);
  EXPECT_EQ(message.wParam, 128 + SIGTERM);
  // A pump may take the quit before a script starts: a long script still stops, while short ones
  // (the shutdown's own) run to their end.
  EXPECT_TRUE(platform::os::QuitSignalReceived());
  EXPECT_NE(vm->RunLuaScriptFromString("while true do end").find("the game was asked to quit"),
            std::string::npos);
  Run("local n = 0 for i = 1, 1000 do n = n + 1 end Counted = n");
  EXPECT_EQ(Global("Counted"), "1000");
}

// Work done inside one library call, which the instruction hook cannot see, is counted against
// the budget all the same: `load` with a reader that hands out a few bytes a call (os.time makes
// one numeral of 16 MiB without running an instruction), and `require` over a path of thousands
// of templates or over names that would grow to gigabytes.
TEST_F(HostileScriptTest, FreezesInsideOneLibraryCallEndInAScriptError) {
  vm->SetInstructionLimit(10'000'000);
  struct Case {
    const char* statement;
    const char* error;
  } cases[] = {
      {"load(os.time)", "ran past its budget of 10000000 instructions"},
      {"load(function() return ' ' end)", "ran past its budget of 10000000 instructions"},
      {"package.path = string.rep('?;', 65) require('absent')",
       "'package.path' lists more than 64 templates"},
      {"package.path = string.rep('x?;', 100000) require('absent')",
       "'package.path' is longer than 8192 bytes"},
      {"package.path = string.rep('?', 4000) require(string.rep('a', 100000))",
       "the name would be longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    const std::string error = vm->RunLuaScriptFromString(c.statement);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.statement << " -> " << error;
    EXPECT_EQ(vm->RunLuaScriptFromString("package.path = './?.lua'"), "") << c.statement;
  }
  // A search within the bounds answers as the library does.
  const std::string absent = vm->RunLuaScriptFromString("require('absent')");
  EXPECT_NE(absent.find("module 'absent' not found"), std::string::npos) << absent;
  EXPECT_NE(absent.find("no file './absent.lua'"), std::string::npos) << absent;
}

// A pause of 1 with a step multiplier of 2^30 made every allocation a whole collection: the tuning
// is held within bounds (what collectgarbage answers is the value in force before).
TEST_F(HostileScriptTest, TheCollectorsTuningIsHeldWithinBounds) {
  Run("collectgarbage('setpause', 1) Pause = collectgarbage('setpause', 0/0)"
      " LeastPause = collectgarbage('setpause', 2^40) MostPause = collectgarbage('setpause', 150)"
      " collectgarbage('setstepmul', 2^30) Step = collectgarbage('setstepmul', -5)"
      " LeastStep = collectgarbage('setstepmul', 300) Kept = collectgarbage('setstepmul', 200)"
      " Counted = collectgarbage('count') > 0");
  EXPECT_EQ(Global("Pause"), "110");
  EXPECT_EQ(Global("LeastPause"), "110");
  EXPECT_EQ(Global("MostPause"), "1000");
  EXPECT_EQ(Global("Step"), "1000");
  EXPECT_EQ(Global("LeastStep"), "100");
  EXPECT_EQ(Global("Kept"), "300");
  EXPECT_EQ(Global("Counted"), "true");
}

// A loop over a costly binding (a save, say) ran ten thousand instructions between two looks at
// the quit: once the quit signal has come, the running call stops at its next binding call. The
// binding sends the signal itself, on its fifth call.
TEST_F(HostileScriptTest, AQuitStopsARunningScriptAtItsNextBindingCall) {
  platform::os::InstallQuitSignals();
  vm->SetInstructionLimit(0);  // only the signal can end it
  static int calls = 0;
  calls = 0;
  vm->RegisterFunction("Costly", [](lua_State*) {
    if (++calls == 5) std::raise(SIGTERM);
    return 0;
  });
  const std::string error = vm->RunLuaScriptFromString("for i = 1, 1000 do pcall(Costly) end");
  EXPECT_EQ(calls, 5);
  EXPECT_NE(error.find("script stopped in the main chunk"), std::string::npos) << error;
  EXPECT_NE(error.find("the game was asked to quit"), std::string::npos) << error;
  platform::os::Message message;
  ASSERT_TRUE(MessageQueue::Peek(message, true));
  EXPECT_EQ(message.message, platform::os::kMsgQuit);
  // A call made after the quit (the shutdown's own) still reaches its bindings.
  Run("Costly() Costly()");
  EXPECT_EQ(calls, 7);
}

// ---- Reading files ----

class ScriptReadTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    for (const char* folder : {"data/Scripts", "user", "outside"})
      fs::create_directories(dir.File(folder));
    for (const char* file : {"data/Scripts/secret.lua", "user/secret.lua", "outside/secret.lua"})
      WriteFile(dir.File(file), "return 'SECRET'\n");
    fs::create_directory_symlink(dir.File("outside"), dir.File("data/Linked"));
    datafiles::SetBaseFolder(dir.File("data"));
    VelmorGame::DataFolder = dir.File("user") + "/";
    working_ = std::make_unique<WorkingFolder>(dir.File("data"));
  }
  void TearDown() override {
    working_.reset();
    VelmorGame::DataFolder.clear();
    ScriptTest::TearDown();
  }

  // What the route read from `folder` + "secret.lua", or its error.
  std::string Read(const std::string& route, const std::string& folder) {
    lua_pushstring(vm->LuaVM, folder.c_str());
    lua_setglobal(vm->LuaVM, "D");
    lua_pushstring(vm->LuaVM, (folder + "secret.lua").c_str());
    lua_setglobal(vm->LuaVM, "P");
    const std::string error = vm->RunLuaScriptFromString("local ok, got = pcall(function() " +
                                                         route + " end) Got = tostring(got)");
    return error.empty() ? Global("Got") : error;
  }

  std::unique_ptr<WorkingFolder> working_;
};

TEST_F(ScriptReadTest, EveryReadRouteStaysInsideTheDataAndUserFolders) {
  const char* routes[] = {
      "local f, m = io.open(P) if not f then return m end return f:read('*a')",
      "local f, m = io.open(P, 'rb') if not f then return m end return f:read('*a')",
      "local t = {} for l in io.lines(P) do t[#t + 1] = l end return table.concat(t)",
      "io.input(P) return io.read('*a')",
      "return dofile(P)",
      "local f, m = loadfile(P) if not f then return m end return f()",
      "package.path = D .. '?.lua' package.loaded.secret = nil return require('secret')",
  };
  const std::string root = dir.Dir();
  struct Place {
    std::string folder;
    bool allowed;
  } places[] = {
      {root + "data/Scripts/", true},
      {"Scripts/", true},
      {"./Scripts/../Scripts/", true},
      {root + "user/", true},
      {root + "outside/", false},
      {"../outside/", false},
      {"Scripts/../../outside/", false},
      {"Linked/", false},  // a link inside the data folder that leads out of it
      {root + "data/Linked/", false},
      {"C:/", false},
  };
  for (const Place& place : places) {
    for (const char* route : routes) {
      const std::string got = Read(route, place.folder);
      if (place.allowed) {
        EXPECT_NE(got.find("SECRET"), std::string::npos)
            << place.folder << " " << route << ": " << got;
      } else {
        EXPECT_EQ(got.find("SECRET"), std::string::npos) << place.folder << " " << route;
        EXPECT_NE(got.find("outside the folders scripts may read"), std::string::npos)
            << place.folder << " " << route << ": " << got;
      }
    }
  }
  // C modules never load, by any path.
  fs::copy_file(dir.File("outside/secret.lua"), dir.File("outside/secret.so"));
  const std::string got = Read(
      "package.cpath = D .. '?.so' package.path = ''"
      " package.loaded.secret = nil return require('secret')",
      root + "outside/");
  EXPECT_NE(got.find("module 'secret' not found"), std::string::npos) << got;
}

TEST_F(ScriptReadTest, TheMissionReadersScriptNamesFollowTheSamePolicy) {
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {
      {"Scripts/secret.lua", true},
      {"Scripts\\secret.lua", true},
      {dir.File("user/secret.lua"), true},
      {"Linked/secret.lua", false},
      {"../outside/secret.lua", false},
      {dir.File("outside/secret.lua"), false},
      {"C:/secret.lua", false},
      {"/etc/passwd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(script::ScriptMayRead(c.path), c.allowed) << c.path;
}

// Of the debug library scripts keep the traceback; nothing of the libraries gives a userdata the
// file handles' metatable, reaches that metatable, or reads the standard input.
TEST_F(HostileScriptTest, NoLibraryLetsAScriptConfuseTypesOrReadTheStandardInput) {
  Run("Kept = {} for k in pairs(debug) do Kept[#Kept + 1] = k end Kept = table.concat(Kept, ',')");
  EXPECT_EQ(Global("Kept"), "traceback");
  Run("Trace = debug.traceback('here')");
  EXPECT_EQ(Global("Trace").rfind("here\nstack traceback:", 0), 0u) << Global("Trace");
  struct Case {
    const char* statement;
    const char* error;  // "" when it runs
  } cases[] = {
      {"debug.setmetatable(newproxy(false), {})", "attempt to call field 'setmetatable'"},
      {"debug.getregistry()", "attempt to call field 'getregistry'"},
      {"setmetatable(newproxy(false), {})", "table expected, got userdata"},
      {"newproxy(io.input())", "boolean or proxy expected"},
      {"assert(getmetatable(io.input()) == false)", ""},
      {"getmetatable(io.input()).__gc = print", "attempt to index a boolean value"},
      {"assert(io.stdin == nil)", ""},
      {"io.read('*l')", "standard input file is closed"},
      {"for line in io.lines() do end", "attempt to use a closed file"},
      {"assert(loadfile())", "scripts do not read the standard input"},
      {"dofile()", "scripts do not read the standard input"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(*vm, c.statement);
    if (*c.error == '\0')
      EXPECT_EQ(error, "") << c.statement;
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << c.statement << " -> " << error;
  }
}

// The attack of the fixture ends in a script error at its first line, which needs the debug
// library, and the machine goes on.
TEST_F(HostileScriptTest, AProxyMadeAFileHandleIsAScriptErrorNotACrash) {
  const std::string error = vm->RunLuaScriptFromString(
      ReadFile(std::string(VELMOR_FIXTURE_DIR) + "/script/file_handle_confusion.lua"));
  EXPECT_NE(error.find("attempt to call field 'getregistry'"), std::string::npos) << error;
  Run("collectgarbage() Still = 'running'");
  EXPECT_EQ(Global("Reached"), "nil");
  EXPECT_EQ(Global("Still"), "running");
}

}  // namespace
}  // namespace velmor::test
