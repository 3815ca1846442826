// The shortcuts of frequent calls (names the machine keeps, values pushed without a protected call,
// results counted without asking the state) answer exactly what the general way answers.

#include <string>
#include <vector>

#include "tests/support/ScriptTestSupport.h"

namespace velmor::test {
namespace {

using CallShortcutTest = ScriptTest;

// One queued value, as a script writes it back with tostring.
struct Value {
  enum Kind { Int, Text, Nil, Bool, Float } kind;
  int number = 0;
  std::string text;
};

void Queue(VelmorScriptSendToLua& queue, const Value& value) {
  switch (value.kind) {
    case Value::Int:
      queue.SendInteger(value.number);
      break;
    case Value::Text:
      queue.SendString(value.text);
      break;
    case Value::Nil:
      queue.SendNil();
      break;
    case Value::Bool:
      queue.SendBoolean(value.number);
      break;
    case Value::Float:
      queue.SendFloat(static_cast<float>(value.number) + 0.5f);
      break;
  }
}

std::vector<Value> g_echo;

// Sends g_echo back to the script as its results.
int Echo(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  for (const Value& value : g_echo) Queue(*vm->SendToLua, value);
  return vm->SendToLua->SendAll();
}

// (a, b) -> AddTwo(a, b) + AddTwo(a, b), the engine calling the script both ways meanwhile.
int AddTwiceThroughTheEngine(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  const int a = vm->RetrieveFromLua->RetrieveInteger();
  const int b = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SetupLuaFunction("AddTwo");
  vm->SendToLua->SendInteger(a);
  vm->SendToLua->SendInteger(b);
  vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 1);
  int sum = vm->ReturnFromLua->ReturnInteger();
  vm->ReturnFromLua->FinishReturning();
  vm->SendToLua->SendInteger(a);
  vm->SendToLua->SendInteger(b);
  vm->RunLuaFunction("AddTwo", vm->SendToLua->SendAll(), 1);
  sum += vm->ReturnFromLua->ReturnInteger();
  vm->ReturnFromLua->FinishReturning();
  vm->SendToLua->SendInteger(sum);
  return vm->SendToLua->SendAll();
}

int g_finalized = 0;

// A finalizer's native: queues and sends many values of its own.
int QueueMany(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  ++g_finalized;
  for (int i = 0; i < 1000; ++i) vm->SendToLua->SendInteger(i);
  return vm->SendToLua->SendAll();
}

// Calls `name` with no arguments and one result, both ways, and answers both results as "a/b".
std::string CallBothWays(VelmorVirtualMachine& vm, const std::string& name) {
  vm.RunLuaFunction(name, 0, 1);
  const int first = vm.ReturnFromLua->ReturnInteger();
  vm.ReturnFromLua->FinishReturning();
  vm.SetupLuaFunction(name);
  vm.RunSetupLuaFunction(0, 1);
  const int second = vm.ReturnFromLua->ReturnInteger();
  vm.ReturnFromLua->FinishReturning();
  return std::to_string(first) + "/" + std::to_string(second);
}

// More names than the machine remembers as recent, called in turn and redefined between rounds.
TEST_F(CallShortcutTest, NamesCalledInTurnReachTheirOwnFunctionsAsTheyAreNow) {
  constexpr int kNames = 9;
  for (int i = 0; i < kNames; ++i)
    Run("function F" + std::to_string(i) + "() return " + std::to_string(i) + " end");
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kNames; ++i) {
      const int expected = round * 100 + i;
      EXPECT_EQ(CallBothWays(*vm, "F" + std::to_string(i)),
                std::to_string(expected) + "/" + std::to_string(expected))
          << "F" << i << " round " << round;
    }
    for (int i = 0; i < kNames; ++i)
      Run("function F" + std::to_string(i) + "() return " + std::to_string((round + 1) * 100 + i) +
          " end");
  }
  // A name that has become something else than a function fails, and then works again.
  Run("F4 = 'text'");
  EXPECT_NE(vm->RunLuaFunction("F4", 0, 1), "");
  vm->ReturnFromLua->FinishReturning();
  Run("function F4() return 44 end");
  EXPECT_EQ(CallBothWays(*vm, "F4"), "44/44");
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
}

// Names are recognised by comparing their bytes a word at a time: a difference anywhere counts.
TEST_F(CallShortcutTest, NameBytesCompareExactlyAtEveryLength) {
  for (std::size_t size = 0; size <= 20; ++size) {
    const std::string a(size, 'n');
    EXPECT_TRUE(velmor::script::SameBytes(a.data(), std::string(a).data(), size)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string b = a;
      b[at] = 'm';
      EXPECT_FALSE(velmor::script::SameBytes(a.data(), b.data(), size)) << size << " at " << at;
    }
  }
}

// The names a machine keeps belong to it: a machine made after another was destroyed (often at the
// same address) learns its own.
TEST_F(CallShortcutTest, AMachineMadeAfterAnotherFindsItsOwnFunctions) {
  for (int i = 0; i < 4; ++i) {
    auto machine = VelmorScriptManager::CreateVM();
    ASSERT_EQ(
        machine->RunLuaScriptFromString("function Get() return " + std::to_string(i) + " end"), "");
    const std::string expected = std::to_string(i) + "/" + std::to_string(i);
    EXPECT_EQ(CallBothWays(*machine, "Get"), expected);
    EXPECT_EQ(CallBothWays(*machine, "Get"), expected);
    machine->Destroy();
  }
}

// Queues of every kind of value, in every position, reach the script in order: from the engine
// with an empty stack and with one nearly full, and as a native's results.
TEST_F(CallShortcutTest, QueuedValuesArriveInOrderWhateverTheirMix) {
  vm->RegisterFunction("Echo", Echo);
  Run("function Collect(...) local t = {} for i = 1, select('#', ...) do"
      " t[i] = tostring((select(i, ...))) end return table.concat(t, ',') end"
      " function EchoCollected() return Collect(Echo()) end");
  std::vector<Value> longList;
  std::string longText;
  for (int i = 0; i < 30; ++i) {
    longList.push_back(i == 17 ? Value{Value::Text, 0, "t"} : Value{Value::Int, i, ""});
    longText += (i ? "," : "") + (i == 17 ? std::string("t") : std::to_string(i));
  }
  struct Case {
    std::vector<Value> values;
    std::string expected;
  } cases[] = {
      {{{Value::Int, 1, ""}, {Value::Text, 0, "two"}, {Value::Int, 3, ""}}, "1,two,3"},
      {{{Value::Text, 0, "first"}, {Value::Int, 2, ""}}, "first,2"},
      {{{Value::Nil, 0, ""}, {Value::Bool, 1, ""}, {Value::Float, 1, ""}, {Value::Bool, 0, ""}},
       "nil,true,1.5,false"},
      {{{Value::Int, 7, ""}, {Value::Int, 8, ""}, {Value::Text, 0, "end"}}, "7,8,end"},
      {longList, longText},
  };
  lua_State* L = vm->LuaVM;
  for (int below : {0, 18}) {
    for (int i = 0; i < below; ++i) lua_pushinteger(L, -1);
    for (const Case& c : cases) {
      vm->SetupLuaFunction("Collect");
      for (const Value& value : c.values) Queue(*vm->SendToLua, value);
      vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 1);
      EXPECT_EQ(vm->ReturnFromLua->ReturnError(), c.expected) << "below " << below;
      vm->ReturnFromLua->FinishReturning();

      for (const Value& value : c.values) Queue(*vm->SendToLua, value);
      vm->RunLuaFunction("Collect", vm->SendToLua->SendAll(), 1);
      EXPECT_EQ(vm->ReturnFromLua->ReturnError(), c.expected) << "below " << below;
      vm->ReturnFromLua->FinishReturning();

      g_echo = c.values;
      vm->RunLuaFunction("EchoCollected", 0, 1);
      EXPECT_EQ(vm->ReturnFromLua->ReturnError(), c.expected) << "native, below " << below;
      vm->ReturnFromLua->FinishReturning();
      EXPECT_EQ(lua_gettop(L), below);
    }
    lua_settop(L, 0);
  }
  EXPECT_TRUE(ErrorLines().empty());
}

// Queues 14 values of its own, lets the engine call a script whose native Echo answers g_echo (the
// queue's first block of 16 items ends among those), then sends its values and the script's answer.
int QueueAroundANestedCall(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  for (int i = 0; i < 14; ++i) vm->SendToLua->SendInteger(i);
  vm->RunLuaFunction("EchoCollected", 0, 1);
  const std::string inner = vm->ReturnFromLua->ReturnError();
  vm->ReturnFromLua->FinishReturning();
  vm->SendToLua->SendString(inner);
  return vm->SendToLua->SendAll();
}

// A nested native's few values, queued after an outer native's, reach its script whether or not
// they lie in one block of the queue, and the outer native's values stay its own.
TEST_F(CallShortcutTest, ANestedNativesFewValuesArriveWhereverTheQueueHoldsThem) {
  vm->RegisterFunction("Echo", Echo);
  vm->RegisterFunction("QueueAround", QueueAroundANestedCall);
  Run("function Collect(...) local t = {} for i = 1, select('#', ...) do"
      " t[i] = tostring((select(i, ...))) end return table.concat(t, ',') end"
      " function EchoCollected() return Collect(Echo()) end"
      " function Outer() return Collect(QueueAround()) end");
  std::string outer;
  for (int i = 0; i < 14; ++i) outer += std::to_string(i) + ",";
  std::string inner;
  g_echo.clear();
  for (int count = 1; count <= 4; ++count) {
    g_echo.push_back(count % 2 ? Value{Value::Int, 10 * count, ""} : Value{Value::Bool, 1, ""});
    inner += (count > 1 ? "," : "") + (count % 2 ? std::to_string(10 * count) : "true");
    vm->RunLuaFunction("Outer", 0, 1);
    EXPECT_EQ(vm->ReturnFromLua->ReturnError(), outer + inner) << count << " values";
    vm->ReturnFromLua->FinishReturning();
  }
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  EXPECT_TRUE(ErrorLines().empty());
}

// A queue longer than the stack can ever hold is dropped whole, and the next call starts clean.
TEST_F(CallShortcutTest, AQueueTooLongForTheStackIsDroppedAndTheNextCallIsClean) {
  Run("function AddTwo(a, b) return a + b end");
  lua_State* L = vm->LuaVM;
  lua_pushinteger(L, 99);
  vm->SetupLuaFunction("AddTwo");
  for (int i = 0; i < 9000; ++i) vm->SendToLua->SendInteger(i);
  EXPECT_EQ(vm->SendToLua->SendAll(), 0);
  EXPECT_TRUE(vm->SendToLua->List.empty());
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_EQ(ErrorLines()[0], "Script values not sent: no room on the script stack for 9000 values");
  EXPECT_EQ(lua_gettop(L), 2);  // the value below and the function set up, nothing else
  lua_pop(L, 1);

  vm->SetupLuaFunction("AddTwo");
  vm->SendToLua->SendInteger(4);
  vm->SendToLua->SendInteger(5);
  vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 1);
  EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), 9);
  vm->ReturnFromLua->FinishReturning();
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tointeger(L, 1), 99);
  lua_settop(L, 0);
}

// However many results a call asks for, exactly those are read (missing ones as nil) and
// finishing leaves what lay below.
TEST_F(CallShortcutTest, ACallLeavesExactlyTheResultsAskedFor) {
  Run("function Two() return 7, 8 end");
  lua_State* L = vm->LuaVM;
  struct Case {
    int results;
    std::vector<int> reads;  // last result first; a missing result reads 0
  } cases[] = {{0, {0}}, {1, {7, 0}}, {2, {8, 7, 0}}, {3, {0, 8, 7, 0}}, {-1, {8, 7, 0}}};
  for (const Case& c : cases) {
    for (bool setup : {false, true}) {
      lua_pushinteger(L, 99);
      if (setup) {
        vm->SetupLuaFunction("Two");
        vm->RunSetupLuaFunction(0, c.results);
      } else {
        EXPECT_EQ(vm->RunLuaFunction("Two", 0, c.results), "");
      }
      for (int expected : c.reads)
        EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), expected)
            << c.results << " results, setup " << setup;
      vm->ReturnFromLua->FinishReturning();
      EXPECT_EQ(lua_gettop(L), 1) << c.results << " results, setup " << setup;
      EXPECT_EQ(lua_tointeger(L, 1), 99);
      lua_settop(L, 0);
    }
  }
  EXPECT_TRUE(ErrorLines().empty());
}

// A call's results are read only while the stack's top is where the call left it: values the
// engine pushed meanwhile are neither read as results nor removed by finishing.
TEST_F(CallShortcutTest, ResultsAreReadOnlyWhileTheStackIsAsTheCallLeftIt) {
  Run("function Seven() return 7 end");
  lua_State* L = vm->LuaVM;
  auto call = [&](bool setup) {
    if (setup) {
      vm->SetupLuaFunction("Seven");
      vm->RunSetupLuaFunction(0, 1);
    } else {
      EXPECT_EQ(vm->RunLuaFunction("Seven", 0, 1), "");
    }
  };
  for (bool setup : {false, true}) {
    call(setup);
    lua_pushinteger(L, 99);
    EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), 0) << "setup " << setup;
    vm->ReturnFromLua->FinishReturning();
    ASSERT_EQ(lua_gettop(L), 2) << "setup " << setup;
    EXPECT_EQ(lua_tointeger(L, 1), 7);
    EXPECT_EQ(lua_tointeger(L, 2), 99);
    lua_settop(L, 0);
    // Pushed and popped again before reading: the results are where the call left them.
    call(setup);
    lua_pushinteger(L, 99);
    lua_pop(L, 1);
    EXPECT_EQ(vm->ReturnFromLua->ReturnInteger(), 7) << "setup " << setup;
    vm->ReturnFromLua->FinishReturning();
    EXPECT_EQ(lua_gettop(L), 0) << "setup " << setup;
  }
  EXPECT_TRUE(ErrorLines().empty());
}

// The engine calling scripts from inside a native (in the machine's own thread or a coroutine)
// takes the general way and leaves the native's frame as it found it.
TEST_F(CallShortcutTest, CallsFromInsideANativeWork) {
  vm->RegisterFunction("AddTwice", AddTwiceThroughTheEngine);
  Run("function AddTwo(a, b) return a + b end"
      " Sums = '' for i = 1, 3 do Sums = Sums .. AddTwice(i, 10) .. ',' end"
      " local co = coroutine.create(function(a) local s = AddTwice(a, 1) coroutine.yield(s)"
      "   return AddTwice(s, s) end)"
      " local _, first = coroutine.resume(co, 2) local _, second = coroutine.resume(co)"
      " InCoroutine = first .. ',' .. second");
  EXPECT_EQ(Global("Sums"), "22,24,26,");
  EXPECT_EQ(Global("InCoroutine"), "6,24");
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  EXPECT_TRUE(vm->SendToLua->List.empty());
  EXPECT_TRUE(ErrorLines().empty());
}

// Pushing text can run script finalizers; one whose native queues values of its own leaves the
// values still being pushed where they are.
TEST_F(CallShortcutTest, AFinalizerQueueingValuesDuringAPushLeavesTheQueuedTextIntact) {
  vm->RegisterFunction("QueueMany", QueueMany);
  Run("function Count(...) local n = select('#', ...) local t = {...}"
      "  return n .. ':' .. t[1] .. ':' .. t[n] end"
      " function Arm(n) Kept = {} for i = 1, n do local p = newproxy(true)"
      "  getmetatable(p).__gc = QueueMany Kept[i] = p end end"
      " collectgarbage('setpause', 0) collectgarbage('setstepmul', 100000)");
  g_finalized = 0;
  for (int round = 0; round < 5; ++round) {
    vm->SendToLua->SendInteger(300);
    ASSERT_EQ(vm->RunLuaFunction("Arm", vm->SendToLua->SendAll(), 0), "");
    // Dropped without running the collector: the proxies are finalized in its steps during the
    // pushes below.
    lua_pushnil(vm->LuaVM);
    lua_setglobal(vm->LuaVM, "Kept");
    vm->SetupLuaFunction("Count");
    // Short texts live inside their queue items.
    for (int i = 0; i < 2000; ++i)
      vm->SendToLua->SendString("t" + std::to_string(round * 10000 + i));
    vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 1);
    EXPECT_EQ(vm->ReturnFromLua->ReturnError(), "2000:t" + std::to_string(round * 10000) + ":t" +
                                                    std::to_string(round * 10000 + 1999));
    vm->ReturnFromLua->FinishReturning();
  }
  Run("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
  EXPECT_GT(g_finalized, 0);
  EXPECT_TRUE(vm->SendToLua->List.empty());
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace velmor::test
