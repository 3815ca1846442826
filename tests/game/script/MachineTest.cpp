// Script machines: calls in both directions, script errors, the safe library, panics, lifecycle.

#include <new>
#include <stdexcept>

#include "engine/files/DataFiles.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "tests/support/Archives.h"
#include "tests/support/ScriptTestSupport.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

// (a, b) -> a + b, "sum"
int Sum(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  int a = vm->RetrieveFromLua->RetrieveInteger();
  int b = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendInteger(a + b);
  vm->SendToLua->SendString("sum");
  return vm->SendToLua->SendAll();
}

// (a, b) -> a + b
int Add(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  int a = vm->RetrieveFromLua->RetrieveInteger();
  int b = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendInteger(a + b);
  return vm->SendToLua->SendAll();
}

int Throws(lua_State* L) {
  (void)L;
  throw velmor::RuntimeError("engine refused");
}

// What an engine function does when what it was asked to make does not fit in memory.
int RunsOutOfMemory(lua_State* L) {
  (void)L;
  throw std::bad_alloc();
}

std::shared_ptr<VelmorVirtualMachine> g_other;

// Pushes a large argument into the other machine outside any of its script calls.
int PanicOtherMachine(lua_State* L) {
  (void)L;
  g_other->SetMemoryLimit(g_other->MemoryInUse() + 4096);
  g_other->SetupLuaFunction("print");
  g_other->SendToLua->SendString(std::string(64 * 1024, 'x'));
  g_other->SendToLua->SendAll();
  return 0;
}

// A call pushes nothing it must allocate, but room for this many results grows the stack.
constexpr int kResultsThatGrowTheStack = 1000;

// Calls a script function of the other machine, which has no memory left to push the call.
int CallStarvedMachine(lua_State* L) {
  (void)L;
  g_other->RunLuaFunction("Anything", 0, kResultsThatGrowTheStack);
  return 0;
}

void Starve(VelmorVirtualMachine& machine) {
  lua_gc(machine.LuaVM, LUA_GCCOLLECT, 0);
  machine.SetMemoryLimit(machine.MemoryInUse());
}

int DestroyOwnMachine(lua_State* L) {
  VelmorScriptManager::GetVirtualMachine(L)->Destroy();
  return 0;
}

using ScriptMachineTest = ScriptTest;

TEST_F(ScriptMachineTest, ScriptCallsANativeAndGetsItsResults) {
  vm->RegisterFunction("VelmorTest_Sum", Sum);
  Run("local n, word = VelmorTest_Sum(40, 2.9) Result = word .. n");
  EXPECT_EQ(Global("Result"), "sum42");
  // A later registration of the same name replaces the earlier one.
  vm->RegisterFunction("VelmorTest_Sum", Throws);
  EXPECT_NE(vm->RunLuaScriptFromString("VelmorTest_Sum(1, 2)"), "");
}

TEST_F(ScriptMachineTest, EngineCallsAGlobalByNameAndReadsItsResults) {
  ASSERT_EQ(vm->ReallyRunLuaScriptFromDisk(Fixture("script/functions.lua")), "");
  lua_State* L = vm->LuaVM;

  // Arguments through the send queue; the count SendAll returns is the argument count.
  vm->SetupLuaFunction("Describe");
  vm->SendToLua->SendString("alpha");
  vm->SendToLua->SendInteger(21);
  vm->SendToLua->SendBoolean(1);
  vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), -1);
  EXPECT_EQ(vm->ReturnFromLua->ReturnBoolean(), 0);  // last result first: not flag
  EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), 42);
  EXPECT_EQ(vm->ReturnFromLua->ReturnError(), "alpha:21:true");
  vm->ReturnFromLua->FinishReturning();
  EXPECT_EQ(lua_gettop(L), 0);

  // A call with one result; a call with all results of which only the last is read.
  vm->SendToLua->SendInteger(5);
  vm->SendToLua->SendInteger(6);
  EXPECT_EQ(vm->RunLuaFunction("Add", vm->SendToLua->SendAll(), 1), "");
  EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), 11);
  vm->ReturnFromLua->FinishReturning();
  EXPECT_EQ(vm->RunLuaFunction("CheckVictoryConditions", 0, -1), "");
  EXPECT_EQ(vm->ReturnFromLua->ReturnBoolean(), 1);
  vm->ReturnFromLua->FinishReturning();
  EXPECT_EQ(lua_gettop(L), 0) << "unread results must not stay on the stack";

  // Event calls whose results nobody reads do not pile up either.
  for (int i = 0; i < 100; ++i) vm->RunLuaFunction("CheckVictoryConditions", 0, -1);
  vm->RunLuaFunction("Nothing", 0, -1);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ScriptMachineTest, CallingAnUndefinedFunctionIsLoggedOnceAndReadsDefaults) {
  std::string message = vm->RunLuaFunction("NoSuchFunction", 0, 1);
  EXPECT_NE(message, "");
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_EQ(ErrorLines()[0], "Script Error - Calling:NoSuchFunction Error:" + message);
  // Reading after the failure gives defaults and removes nothing of what lies below.
  lua_pushinteger(vm->LuaVM, 99);
  vm->RunLuaFunction("NoSuchFunction", 0, 1);
  EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), 0);
  vm->ReturnFromLua->FinishReturning();
  EXPECT_EQ(lua_gettop(vm->LuaVM), 1);
  EXPECT_EQ(lua_tointeger(vm->LuaVM, 1), 99);
  lua_settop(vm->LuaVM, 0);
  // A global that is not a function fails the same way.
  Run("NotAFunction = 3");
  EXPECT_NE(vm->RunLuaFunction("NotAFunction", 0, -1), "");
  EXPECT_EQ(ErrorLines().size(), 3u);
  // Calls with arguments log without the name, and leave the stack as it was.
  vm->SetupLuaFunction("NoSuchFunction");
  vm->SendToLua->SendInteger(1);
  EXPECT_EQ(vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), -1), 0);
  EXPECT_EQ(ErrorLines().back(),
            "Script Error Running Setup Lua Function - Error:attempt to call a nil value");
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
}

TEST_F(ScriptMachineTest, ErrorsAreLoggedWithFileAndLineAndTheMachineGoesOn) {
  // Lua shortens long chunk names ("...tail"), so the scripts run by their bare names from the
  // temporary folder: neither the checkout's path nor the system's temporary one has a length
  // the names could be kept under.
  const velmor::test::WorkingFolder inDir(dir.Path());
  auto local = [&](const std::string& name) {
    velmor::test::WriteFile(dir.File(name), velmor::test::ReadFile(Fixture("script/" + name)));
    return name;
  };
  const std::string syntax = local("syntax_error.lua");
  const std::string runtime = local("runtime_error.lua");
  const std::string shebang = local("shebang_error.lua");

  std::string error = vm->ReallyRunLuaScriptFromDisk(syntax);
  EXPECT_NE(error.find(syntax + ":3:"), std::string::npos) << error;
  error = vm->ReallyRunLuaScriptFromDisk(shebang);
  EXPECT_NE(error.find(shebang + ":3:"), std::string::npos) << error;
  ASSERT_EQ(vm->ReallyRunLuaScriptFromDisk(runtime), "");
  EXPECT_EQ(vm->GetCurrentScriptFilename(), runtime);
  vm->SendToLua->SendInteger(1);
  error = vm->RunLuaFunction("Explode", vm->SendToLua->SendAll(), 1);
  EXPECT_NE(error.find(runtime + ":4:"), std::string::npos) << error;
  error = vm->RunLuaScriptFromString("local x = 1\nerror('boom')");
  EXPECT_NE(error.find(":2: boom"), std::string::npos) << error;

  auto lines = ErrorLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind(
                "Script Error running ScriptFromDisk:" + syntax + " Error:" + syntax + ":3:", 0),
            0u);
  EXPECT_EQ(lines[2].rfind("Script Error - Calling:Explode Error:" + runtime + ":4:", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Script Error Running Lua Script From String:local x = 1", 0), 0u);

  // A missing file fails with the library's own text, and the machine still works.
  error = vm->ReallyRunLuaScriptFromDisk(dir.File("missing.lua"));
  EXPECT_EQ(error.rfind("cannot open " + dir.File("missing.lua"), 0), 0u) << error;
  Run("Working = ExplodedLoaded + 1");
  EXPECT_EQ(Global("Working"), "2");
}

// An error without text must not read as success (empty text means success to the callers).
TEST_F(ScriptMachineTest, ErrorsWithoutTextStillReportFailure) {
  const std::pair<const char*, const char*> cases[] = {
      {"error()", "(error object is a nil value)"},
      {"error({})", "(error object is a table value)"},
      {"error('', 0)", "(empty error message)"},
      {"error(42, 0)", "42"},
  };
  for (const auto& [script, expected] : cases) {
    EXPECT_EQ(vm->RunLuaScriptFromString(script), expected) << script;
    Run(std::string("function Fails() ") + script + " end");
    EXPECT_EQ(vm->RunLuaFunction("Fails", 0, 0), expected) << script;
  }
}

TEST_F(ScriptMachineTest, NativeExceptionsBecomeScriptErrorsAtTheCallingLine) {
  vm->RegisterFunction("VelmorTest_Throws", Throws);
  Run("function Caller()\n  return VelmorTest_Throws()\nend\n"
      "function Guarded() local ok, e = pcall(VelmorTest_Throws) return e end");
  std::string error = vm->RunLuaFunction("Caller", 0, 0);
  EXPECT_NE(error.find(":2: engine refused"), std::string::npos) << error;
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_EQ(vm->RunLuaFunction("Guarded", 0, 1), "");
  EXPECT_NE(vm->ReturnFromLua->ReturnError().find("engine refused"), std::string::npos);
  vm->ReturnFromLua->FinishReturning();
  Run("Still = 'running'");
  EXPECT_EQ(Global("Still"), "running");
}

// An allocation that fails inside an engine function is the calling script's error, not the
// game's end, and the machine goes on.
TEST_F(ScriptMachineTest, AnAllocationFailureInANativeIsAScriptError) {
  vm->RegisterFunction("VelmorTest_Allocates", RunsOutOfMemory);
  const std::string error = vm->RunLuaScriptFromString("local x = 1\nVelmorTest_Allocates()\n");
  EXPECT_NE(error.find(":2: not enough memory for what the script asked of the engine"),
            std::string::npos)
      << error;
  Run("Still = 'running'");
  EXPECT_EQ(Global("Still"), "running");
}

TEST_F(ScriptMachineTest, DangerousLibraryPartsAreMissing) {
  Run("Missing = tostring(os.execute) .. tostring(io.popen) .. tostring(package.loadlib)"
      " .. #package.loaders .. type(package.preload) .. type(os.time) .. type(io.open)"
      " .. type(debug.traceback) .. type(string.dump)");
  EXPECT_EQ(Global("Missing"), "nilnilnil2tablefunctionfunctionfunctionfunction");
}

// Every way into the compiler refuses precompiled chunks with a clear message.
TEST_F(ScriptMachineTest, PrecompiledChunksAreRefusedEverywhere) {
  datafiles::SetBaseFolder(dir.Dir());  // the test's folder stands for the game's data
  Run("Bytes = string.dump(function() return 7 end)");
  lua_getglobal(vm->LuaVM, "Bytes");
  size_t size = 0;
  const char* raw = lua_tolstring(vm->LuaVM, -1, &size);
  const std::string bytes(raw, size);
  lua_pop(vm->LuaVM, 1);
  WriteFile(dir.File("compiled.lua"), bytes);
  WriteFile(dir.File("shebang_compiled.lua"), "#!/usr/bin/lua\n" + bytes);
  WriteFile(dir.File("mods/compiledmod.lua"), bytes);
  Run("package.path = '" + dir.Dir() + "mods/?.lua'");

  struct Case {
    const char* script;
  } cases[] = {
      {"return loadstring(Bytes)"},
      {"local done = false return load(function() if done then return nil end done = true return "
       "Bytes end)"},
      {"return loadfile(Dir .. 'compiled.lua')"},
      {"return loadfile(Dir .. 'shebang_compiled.lua')"},
      {"return pcall(dofile, Dir .. 'compiled.lua')"},
      {"return pcall(require, 'compiledmod')"},
  };
  lua_pushstring(vm->LuaVM, dir.Dir().c_str());
  lua_setglobal(vm->LuaVM, "Dir");
  for (const Case& c : cases) {
    Run(std::string("Got, Message = (function() ") + c.script + " end)()");
    EXPECT_TRUE(Global("Got") == "nil" || Global("Got") == "false") << c.script;
    EXPECT_NE(Global("Message").find("precompiled chunks are not accepted"), std::string::npos)
        << c.script << " -> " << Global("Message");
  }
  // Plain text still loads through the same functions.
  Run("Plain = loadstring('return 5')() + (load(function() return nil end) and 1)");
  EXPECT_EQ(Global("Plain"), "6");
  EXPECT_NE(vm->RunLuaScriptFromString(bytes).find("precompiled chunks are not accepted"),
            std::string::npos);
  EXPECT_NE(vm->ReallyRunLuaScriptFromDisk(dir.File("compiled.lua")).find("precompiled"),
            std::string::npos);
  EXPECT_EQ(Global("Got"), "false");  // nothing ran
}

TEST_F(ScriptMachineTest, PlainModulesStillLoadThroughRequire) {
  datafiles::SetBaseFolder(dir.Dir());  // the test's folder stands for the game's data
  WriteFile(dir.File("mods/helper.lua"), "return { value = 12 }");
  Run("package.path = '" + dir.Dir() +
      "mods/?.lua' Value = require('helper').value"
      " local ok, e = pcall(require, 'absent') Absent = e");
  EXPECT_EQ(Global("Value"), "12");
  EXPECT_NE(Global("Absent").find("no file '" + dir.Dir() + "mods/absent.lua'"), std::string::npos)
      << Global("Absent");
}

// Scripts keep only debug.traceback; the machine's own defences must hold all the same, should a
// script reach the whole debug library: it must not let them redirect a native.
TEST_F(ScriptMachineTest, ScriptsCannotRedirectNatives) {
  vm->RegisterFunction("VelmorTest_Sum", Sum);
  OpenWholeDebugLibrary();
  Run("debug.setupvalue(VelmorTest_Sum, 1, 123456) A = VelmorTest_Sum(1, 2)"
      " debug.setupvalue(VelmorTest_Sum, 1, 'x') B = VelmorTest_Sum(1, 2)"
      " Up = tostring((debug.getupvalue(VelmorTest_Sum, 1)))");
  EXPECT_EQ(Global("A"), "3");
  EXPECT_EQ(Global("B"), "3");
  EXPECT_EQ(Global("Up"), "nil");
}

// Calls in either direction, once the stacks and queues have their working size, leave the
// state's allocator alone.
TEST_F(ScriptMachineTest, CallsAllocateNothingInTheScriptState) {
  vm->RegisterFunction("VelmorTest_Add", Add);
  Run("function OnEvent() end function AddTwo(a, b) return a + b end"
      " function CallAdd(n) local s = 0 for i = 1, n do s = VelmorTest_Add(s, 1) end return s end");
  auto calls = [&] {
    int total = 0;
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(vm->RunLuaFunction("OnEvent", 0, -1), "");
      vm->SetupLuaFunction("AddTwo");
      vm->SendToLua->SendInteger(i);
      vm->SendToLua->SendInteger(1);
      vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 1);
      total += vm->ReturnFromLua->ReturnInteger();
      vm->ReturnFromLua->FinishReturning();
    }
    vm->SendToLua->SendInteger(100);
    vm->RunLuaFunction("CallAdd", vm->SendToLua->SendAll(), 1);
    total += vm->ReturnFromLua->ReturnInteger();
    vm->ReturnFromLua->FinishReturning();
    return total;
  };
  EXPECT_EQ(calls(), 1275 + 100);
  const std::size_t before = vm->AllocationCount();
  EXPECT_EQ(calls(), 1275 + 100);
  EXPECT_EQ(vm->AllocationCount(), before);
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  EXPECT_TRUE(ErrorLines().empty());
}

// What engine calls go through lives in the registry (the helpers' closures, the names called),
// which scripts reach through the debug library; whatever a script puts there, calls still reach
// the named global.
TEST_F(ScriptMachineTest, ScriptsCannotRedirectEngineCalls) {
  Run("function OnEvent(a) Called = a end function Get() return 'got' end");
  auto call = [&](int value) {
    vm->SendToLua->SendInteger(value);
    EXPECT_EQ(vm->RunLuaFunction("OnEvent", vm->SendToLua->SendAll(), 0), "");
    vm->SetupLuaFunction("Get");
    vm->RunSetupLuaFunction(0, 1);
    EXPECT_EQ(vm->ReturnFromLua->ReturnError(), "got");
    vm->ReturnFromLua->FinishReturning();
    EXPECT_EQ(Global("Called"), std::to_string(value));
  };
  call(4);
  OpenWholeDebugLibrary();
  Run("local r = debug.getregistry()"
      " for k, v in pairs(r) do"
      "   if type(v) == 'function' then r[k] = function() Hijacked = 1 end end"
      "   if type(v) == 'string' then r[k] = 'Hijack' end"
      " end"
      " function Hijack() Hijacked = 2 return 'hijacked' end");
  call(5);
  EXPECT_EQ(Global("Hijacked"), "nil");
}

// A name called before is looked up again at every call, whatever the stack holds below it.
TEST_F(ScriptMachineTest, SetupFindsTheGlobalAsItIsNowWithAFullOrEmptyStack) {
  auto get = [&] {
    vm->SetupLuaFunction("Get");
    vm->RunSetupLuaFunction(0, 1);
    const int value = vm->ReturnFromLua->ReturnInteger();
    vm->ReturnFromLua->FinishReturning();
    return value;
  };
  Run("function Get() return 1 end");
  EXPECT_EQ(get(), 1);
  Run("function Get() return 2 end");
  EXPECT_EQ(get(), 2);
  lua_State* L = vm->LuaVM;
  ASSERT_TRUE(lua_checkstack(L, 40));
  for (int i = 0; i < 40; ++i) lua_pushinteger(L, i);
  Run("function Get() return 3 end");
  EXPECT_EQ(get(), 3);
  EXPECT_EQ(lua_gettop(L), 40);
  lua_settop(L, 0);
  EXPECT_TRUE(ErrorLines().empty());
}

// With a metatable on the globals, a lookup runs the script's own code, as Lua's lookup does.
TEST_F(ScriptMachineTest, EngineCallsHonourAMetatableOnTheGlobals) {
  Run("function OnEvent() Events = (Events or 0) + 1 end");
  EXPECT_EQ(vm->RunLuaFunction("OnEvent", 0, 0), "");
  Run("setmetatable(_G, {__index = function(_, name)"
      "  if name == 'Missing' then error('no global ' .. name, 2) end"
      "  if name == 'Alias' then return OnEvent end end})");
  EXPECT_EQ(vm->RunLuaFunction("OnEvent", 0, 0), "");
  EXPECT_EQ(vm->RunLuaFunction("Alias", 0, 0), "");
  EXPECT_EQ(Global("Events"), "3");
  EXPECT_NE(vm->RunLuaFunction("Missing", 0, 0).find("no global Missing"), std::string::npos);
  vm->SetupLuaFunction("Missing");
  EXPECT_NE(ErrorLines().back().find("no global Missing"), std::string::npos);
  vm->RunSetupLuaFunction(0, 0);
  EXPECT_EQ(ErrorLines().back(),
            "Script Error Running Setup Lua Function - Error:attempt to call a nil value");
}

TEST_F(ScriptMachineTest, DebugFunctionsWriteTheirLogs) {
  Run("DebugLog('hello') DebugInteger(7.6) DebugInteger(-7.6) RunTimeError('x') After = 1 "
      "DebugStop()");
  EXPECT_EQ(Global("After"), "1");
  auto debug = LogLines();
  ASSERT_EQ(debug.size(), 3u);
  EXPECT_EQ(debug[0], "hello");
  EXPECT_EQ(debug[1], "7");
  EXPECT_EQ(debug[2], "-7");
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_EQ(ErrorLines()[0], "Script:x");
}

TEST_F(ScriptMachineTest, MachinesAreFoundFromTheirStatesOnly) {
  EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(vm->LuaVM), vm.get());
  lua_State* stranger = luaL_newstate();
  EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(stranger), nullptr);
  lua_close(stranger);
  EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(nullptr), nullptr);

  int before = VelmorVirtualMachine::GetResourceUse();
  auto second = VelmorScriptManager::CreateVM();
  EXPECT_EQ(VelmorVirtualMachine::GetResourceUse(), before + 1);
  const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(second->LuaVM));
  EXPECT_EQ(VelmorScriptManager::Machines().at(key), second);
  second->Destroy();
  EXPECT_EQ(VelmorScriptManager::Machines().count(key), 0u);
  EXPECT_EQ(second->LuaVM, nullptr);
  // Everything asked of a destroyed machine is refused harmlessly.
  EXPECT_NE(second->RunLuaFunction("Anything", 0, 1), "");
  EXPECT_EQ(second->ReturnFromLua->ReturnInteger(), 0);
  second->ReturnFromLua->FinishReturning();
  second->SetupLuaFunction("Anything");
  second->SendToLua->SendInteger(1);
  EXPECT_EQ(second->SendToLua->SendAll(), 0);
  second->RunSetupLuaFunction(1, 0);
  EXPECT_NE(second->RunLuaScriptFromString("x = 1"), "");
  EXPECT_NE(second->ReallyRunLuaScriptFromDisk(Fixture("script/functions.lua")), "");
  second->RegisterFunction("VelmorTest_Sum", Sum);
  second->Destroy();
  EXPECT_EQ(VelmorVirtualMachine::GetResourceUse(), before + 1);  // the object still lives
  second.reset();
  EXPECT_EQ(VelmorVirtualMachine::GetResourceUse(), before);
}

TEST_F(ScriptMachineTest, AMachineDestroyedByItsOwnScriptClosesWhenTheCallReturns) {
  vm->RegisterFunction("VelmorTest_Destroy", DestroyOwnMachine);
  Run("function Quit() VelmorTest_Destroy() AfterDestroy = true DebugLog('still here') end");
  EXPECT_EQ(vm->RunLuaFunction("Quit", 0, 0), "");
  EXPECT_EQ(vm->LuaVM, nullptr);
  EXPECT_NE(vm->RunLuaFunction("Quit", 0, 0), "");
  EXPECT_EQ(LogLines().back(), "still here");
}

TEST_F(ScriptMachineTest, APanicIsLoggedAndReachesTheEngineAsARuntimeError) {
  // Out of memory while the engine pushes arguments outside any script call panics the state.
  vm->SetMemoryLimit(vm->MemoryInUse() + 4096);
  vm->SetupLuaFunction("print");
  vm->SendToLua->SendString(std::string(64 * 1024, 'x'));
  try {
    vm->SendToLua->SendAll();
    FAIL() << "no panic";
  } catch (const velmor::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "VM PANICKED!");
  }
  ASSERT_FALSE(ErrorLines().empty());
  EXPECT_EQ(ErrorLines()[0], "Lua VM Panicked");
  // The machine refuses further work and can still be destroyed.
  EXPECT_NE(vm->RunLuaFunction("print", 0, 0), "");
  const int top = lua_gettop(vm->LuaVM);
  vm->SendToLua->SendInteger(1);
  EXPECT_EQ(vm->SendToLua->SendAll(), 0);
  EXPECT_EQ(lua_gettop(vm->LuaVM), top);
  EXPECT_TRUE(vm->SendToLua->List.empty());
  vm->SetMemoryLimit(0);
}

// A panic that no engine call took (met outside any) is not reported by a fresh start's first call.
TEST_F(ScriptMachineTest, APanicNoCallTookIsForgottenAtAFreshStart) {
  VelmorScriptManager::Panic(vm->LuaVM);
  velmor::ResetClassWideState();
  EXPECT_FALSE(VelmorScriptManager::TakePanicAtOutermost());
  Run("function Poke() end");
  EXPECT_EQ(vm->RunLuaFunction("Poke", 0, 0), "");
}

// A panic met inside a native call still ends at the engine's outermost call, not in the script.
TEST_F(ScriptMachineTest, APanicInANestedEngineCallReachesTheOutermostCall) {
  g_other = VelmorScriptManager::CreateVM();
  vm->RegisterFunction("VelmorTest_PanicOther", PanicOtherMachine);
  Run("function Poke() pcall(VelmorTest_PanicOther) Continued = true end");
  EXPECT_THROW(vm->RunLuaFunction("Poke", 0, 0), velmor::RuntimeError);
  EXPECT_EQ(Global("Continued"), "true");  // the script itself was not torn down midway
  EXPECT_EQ(ErrorLines().at(0), "Lua VM Panicked");
  // Once reported, later calls of the healthy machine are ordinary again.
  EXPECT_EQ(vm->RunLuaFunction("Poke", 0, 0), "");
  g_other->SetMemoryLimit(0);
  g_other->Destroy();
  g_other.reset();
}

// A panic while the engine pushes a call ends that call with a runtime error, and the call is left
// all the same: when it was nested, the outermost call still reports the panic, once.
TEST_F(ScriptMachineTest, APanicWhilePushingACallStillLeavesTheCall) {
  Run("function Poke() pcall(VelmorTest_CallStarved) Continued = true end");
  vm->RegisterFunction("VelmorTest_CallStarved", CallStarvedMachine);
  for (bool nested : {false, true}) {
    g_other = VelmorScriptManager::CreateVM();
    Starve(*g_other);
    if (nested) {
      EXPECT_THROW(vm->RunLuaFunction("Poke", 0, 0), velmor::RuntimeError);
      EXPECT_EQ(Global("Continued"), "true");
    } else {
      EXPECT_THROW(g_other->RunLuaFunction("Anything", 0, kResultsThatGrowTheStack),
                   velmor::RuntimeError);
    }
    EXPECT_EQ(ErrorLines().back(), "Lua VM Panicked") << nested;
    EXPECT_NE(g_other->RunLuaFunction("Anything", 0, 0), "");  // refused, no second report
    Run("Continued = nil");
    g_other->SetMemoryLimit(0);
    g_other->Destroy();
    g_other.reset();
  }
}

// A call allocates nothing before its protected part: a machine out of memory fails the call as a
// script error (the name of a global it never heard of needs memory) and is not torn down.
TEST_F(ScriptMachineTest, AStarvedMachineFailsACallAsAScriptError) {
  Starve(*vm);
  std::string error;
  EXPECT_NO_THROW(error = vm->RunLuaFunction("NeverHeardOfThisName", 0, 0));
  EXPECT_EQ(error, "not enough memory");
  EXPECT_EQ(ErrorLines().back(),
            "Script Error - Calling:NeverHeardOfThisName Error:not enough memory");
  vm->SetMemoryLimit(0);
  Run("Recovered = 1");
  EXPECT_EQ(Global("Recovered"), "1");
}

TEST_F(ScriptMachineTest, OutOfMemoryInsideAScriptIsAnOrdinaryScriptError) {
  Run("function Hog() local t = {} for i = 1, 1e7 do t[i] = tostring(i) end end");
  vm->SetMemoryLimit(vm->MemoryInUse() + 256 * 1024);
  std::string error = vm->RunLuaFunction("Hog", 0, 0);
  EXPECT_NE(error.find("not enough memory"), std::string::npos) << error;
  vm->SetMemoryLimit(0);
  Run("Recovered = 1");
  EXPECT_EQ(Global("Recovered"), "1");
}

// The archive wins over the disk; errors in archived scripts name the file and quote its text.
TEST_F(ScriptMachineTest, ScriptsLoadFromArchivesFirst) {
  const std::string base = dir.Dir();
  WriteFile(dir.File("Scripts/Pick.lua"), "Picked = 'disk'");
  WriteFile(dir.File("Scripts/OnlyDisk.lua"), "OnlyDisk = 'disk'");
  WritePak(dir.File("Scripts.pak"), {{"Scripts/Pick.lua", "Picked = 'archive'"},
                                     {"Scripts/Broken.lua", "x = 1\nerror('in archive')"}});
  // Data paths are relative to the program's base folder, which is the working folder.
  WorkingFolder workingFolder(dir.Path());
  VelmorGraphicsEngine engine;
  VelmorGraphicsEngine::SetBaseFolder(base);
  engine.Archive = std::make_shared<VelmorArchive>();
  engine.Archive->AttachArchive(dir.File("Scripts.pak"));

  const std::string pick = "Scripts/Pick.lua";
  EXPECT_EQ(vm->RunLuaScriptFromDisk(pick), "");
  EXPECT_EQ(Global("Picked"), "archive");
  EXPECT_EQ(vm->GetCurrentScriptFilename(), pick);
  EXPECT_EQ(vm->RunLuaScriptFromDisk("scripts/onlydisk.lua"), "");
  EXPECT_EQ(Global("OnlyDisk"), "disk");

  const std::string brokenPath = "Scripts/Broken.lua";
  std::string error = vm->RunLuaScriptFromDisk(brokenPath);
  EXPECT_NE(error.find(brokenPath + ":2: in archive"), std::string::npos) << error;
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_EQ(ErrorLines()[0].rfind(
                "Script Error Running Lua Script From String:x = 1\nerror('in archive') Error:", 0),
            0u);
}

}  // namespace
}  // namespace velmor::test
