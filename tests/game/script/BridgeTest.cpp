// The value bridge: conversions, object handles, the native frame under nesting and coroutines.

#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/objects/VelmorLibraryObject.h"
#include "tests/support/ScriptTestSupport.h"

namespace velmor::test {
namespace {

class Thing : public VelmorScriptableObject {
 public:
  explicit Thing(std::string name) : Name(std::move(name)) {}
  std::string Name;
};
class OtherThing : public VelmorLibraryObject {};

std::shared_ptr<VelmorScriptableObject> g_sent;
int g_int;
float g_float;
int g_bool;
std::string g_text;

VelmorVirtualMachine* Vm(lua_State* L) {
  return VelmorScriptManager::GetVirtualMachine(L);
}

int GiveObject(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  vm->SendToLua->SendObject(g_sent);
  vm->SendToLua->SendInteger(5);  // the count of results does not change with a missing object
  return vm->SendToLua->SendAll();
}

// (Thing) -> its name, or nil when the argument is no Thing.
int ThingName(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  std::shared_ptr<Thing> thing = vm->RetrieveFromLua->RetrieveObjectAs<Thing>();
  vm->RetrieveFromLua->FinishRetrieving();
  if (!thing)
    vm->SendToLua->SendNil();
  else
    vm->SendToLua->SendString(thing->Name);
  return vm->SendToLua->SendAll();
}

int ReadInt(lua_State* L) {
  g_int = Vm(L)->RetrieveFromLua->RetrieveInteger();
  Vm(L)->RetrieveFromLua->FinishRetrieving();
  return 0;
}
int ReadFloat(lua_State* L) {
  g_float = Vm(L)->RetrieveFromLua->RetrieveFloat();
  Vm(L)->RetrieveFromLua->FinishRetrieving();
  return 0;
}
int ReadBool(lua_State* L) {
  g_bool = Vm(L)->RetrieveFromLua->RetrieveBoolean();
  Vm(L)->RetrieveFromLua->FinishRetrieving();
  return 0;
}
int ReadText(lua_State* L) {
  g_text = Vm(L)->RetrieveFromLua->RetrieveString();
  Vm(L)->RetrieveFromLua->FinishRetrieving();
  return 0;
}

// The engine calls the native ReadText with the text, queued as a script function's argument.
void EngineCallsReadText(VelmorVirtualMachine& vm, const std::string& text) {
  vm.SetupLuaFunction("ReadText");
  vm.SendToLua->SendString(text);
  vm.RunSetupLuaFunction(vm.SendToLua->SendAll(), 0);
}

// (object, Int) -> the Int; only the object may be passed.
int ObjectAndInt(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  vm->RetrieveFromLua->RetrieveObject();
  int n = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendInteger(n);
  return vm->SendToLua->SendAll();
}

int SendText(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  vm->SendToLua->SendString(std::string("cut\0here", 8));
  vm->SendToLua->SendString("caf\xC3\xA9");
  return vm->SendToLua->SendAll();
}

// (a, b): reads a, lets the engine call the script function "Inner" (which calls natives of its
// own), then reads b and returns "a|inner result|b". The outer call's reading must survive.
int Outer(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  std::string a = vm->RetrieveFromLua->RetrieveString();
  vm->SendToLua->SendString("from outer");
  std::string error = vm->RunLuaFunction("Inner", vm->SendToLua->SendAll(), 1);
  std::string inner = error.empty() ? vm->ReturnFromLua->ReturnError() : "error: " + error;
  vm->ReturnFromLua->FinishReturning();
  std::string b = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendString(a + "|" + inner + "|" + b);
  return vm->SendToLua->SendAll();
}

// (text, ...): reads the text into g_text, queues a value and throws before sending it.
int ReadQueueThrow(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  g_text = vm->RetrieveFromLua->RetrieveString();
  vm->SendToLua->SendString("never sent");
  throw std::runtime_error("native refused");
}

// Pushes many fresh strings, so that garbage collection steps run inside the native.
int Churn(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  std::string keep = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  static int fresh = 0;
  for (int i = 0; i < 40; ++i) vm->SendToLua->SendString(keep + std::to_string(fresh++));
  return vm->SendToLua->SendAll();
}

// Records the machine the native found for its state, and answers 1.
VelmorVirtualMachine* g_found = nullptr;
int WhichMachine(lua_State* L) {
  VelmorVirtualMachine* vm = Vm(L);
  g_found = vm;
  vm->SendToLua->SendInteger(1);
  return vm->SendToLua->SendAll();
}

using BridgeTest = ScriptTest;

TEST_F(BridgeTest, ScriptValuesConvertTotally) {
  vm->RegisterFunction("ReadInt", ReadInt);
  vm->RegisterFunction("ReadFloat", ReadFloat);
  vm->RegisterFunction("ReadBool", ReadBool);
  vm->RegisterFunction("ReadText", ReadText);
  struct Case {
    const char* value;
    int asInt;
    int asBool;
    const char* asText;
  } cases[] = {
      {"2.9", 2, 1, "2.9"},
      {"-2.9", -2, 1, "-2.9"},
      {"'12'", 12, 1, "12"},
      {"'abc'", 0, 1, "abc"},
      {"nil", 0, 0, ""},
      {"false", 0, 0, ""},
      {"0", 0, 1, "0"},
      {"''", 0, 1, ""},
      {"{}", 0, 1, ""},
      {"1e20", INT_MAX, 1, "1e+20"},
      {"-1e20", INT_MIN, 1, "-1e+20"},
      {"0/0", 0, 1, nullptr},
      {"'0x10'", 16, 1, "0x10"},
      {"'a\\0b'", 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    const std::string v = c.value;
    Run("ReadInt(" + v + ") ReadBool(" + v + ") ReadText(" + v + ")");
    EXPECT_EQ(g_int, c.asInt) << v;
    EXPECT_EQ(g_bool, c.asBool) << v;
    if (c.asText) {
      EXPECT_EQ(g_text, c.asText) << v;
    }
  }
  Run("ReadText('a\\0b')");
  EXPECT_EQ(g_text, std::string("a\0b", 3));
  Run("ReadFloat(0.1)");
  EXPECT_EQ(g_float, 0.1f);
  Run("ReadFloat(1e300)");
  EXPECT_TRUE(std::isinf(g_float));
  Run("ReadFloat('x')");
  EXPECT_EQ(g_float, 0.0f);
  Run("ReadInt()");  // a missing argument
  EXPECT_EQ(g_int, 0);
}

TEST_F(BridgeTest, SentTextEndsAtNulAndKeepsItsBytes) {
  vm->RegisterFunction("SendText", SendText);
  Run("A, B = SendText() LenA = #A");
  EXPECT_EQ(Global("A"), "cut");
  EXPECT_EQ(Global("B"), "caf\xC3\xA9");
  EXPECT_EQ(vm->SendToLua->SendAll(), 0);  // empty queue pushes nothing
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
}

TEST_F(BridgeTest, AMissingArgumentLeavesTheCallersStackAlone) {
  vm->RegisterFunction("ObjectAndInt", ObjectAndInt);
  Run("local keep1, keep2 = 'a', 'b' N = ObjectAndInt(nil) Kept = keep1 .. keep2");
  EXPECT_EQ(Global("N"), "0");
  EXPECT_EQ(Global("Kept"), "ab");
  Run("N = ObjectAndInt(nil, 4, 'extra')");
  EXPECT_EQ(Global("N"), "4");
}

TEST_F(BridgeTest, HandlesRoundTripAndStaleOnesAreRefused) {
  vm->RegisterFunction("GiveObject", GiveObject);
  vm->RegisterFunction("ThingName", ThingName);
  auto thing = std::make_shared<Thing>("crate");
  g_sent = thing;
  Run("Held, Five = GiveObject() Name = ThingName(Held) Again = GiveObject()"
      " Same = (Again == Held)");
  EXPECT_EQ(Global("Name"), "crate");
  EXPECT_EQ(Global("Same"), "true");
  EXPECT_EQ(Global("Five"), "5");
  const int first = thing->IntHandle;
  EXPECT_GT(first, 0);

  // Wrong class, nil, numbers (even the handle's own number) and other kinds are no object.
  g_sent = std::make_shared<OtherThing>();
  Run("Other = GiveObject()");
  for (const std::string& arg : std::vector<std::string>{"Other", "nil", "1", std::to_string(first),
                                                         "'x'", "{}", "ThingName"}) {
    Run("R = ThingName(" + arg + ")");
    EXPECT_EQ(Global("R"), "nil") << arg;
  }

  g_sent->Destroy();

  // After Destroy the script's value is stale; crossing again gives a new number.
  thing->Destroy();
  EXPECT_EQ(thing->IntHandle, 0);
  Run("Stale = ThingName(Held)");
  EXPECT_EQ(Global("Stale"), "nil");
  g_sent = thing;
  Run("Fresh = GiveObject() FreshName = ThingName(Fresh) Differs = (Fresh ~= Held)");
  EXPECT_EQ(Global("FreshName"), "crate");
  EXPECT_EQ(Global("Differs"), "true");
  EXPECT_NE(thing->IntHandle, first);

  // A missing object crosses as nil in its place.
  g_sent.reset();
  Run("Nothing, StillFive = GiveObject()");
  EXPECT_EQ(Global("Nothing"), "nil");
  EXPECT_EQ(Global("StillFive"), "5");
  thing->Destroy();
}

TEST_F(BridgeTest, NestedNativeCallsKeepTheirOwnArguments) {
  vm->RegisterFunction("Outer", Outer);
  vm->RegisterFunction("ReadText", ReadText);
  Run("function Inner(s) ReadText('x', 'y', 'z') return s .. '+' .. g end g = 'inner'"
      " Result = Outer('A', 'B')");
  EXPECT_EQ(Global("Result"), "A|from outer+inner|B");
  EXPECT_EQ(g_text, "x");
}

// A native that throws leaves the machine as the call found it: nothing it queued is sent later,
// the readers are back on the machine's own stack at the start, and both directions still work.
TEST_F(BridgeTest, ANativeThatThrowsLeavesTheReadersAndQueueAsTheCallFoundThem) {
  vm->RegisterFunction("ReadQueueThrow", ReadQueueThrow);
  vm->RegisterFunction("ReadText", ReadText);
  Run("function Unprotected() ReadQueueThrow('engine call') end");
  const std::string error = vm->RunLuaFunction("Unprotected", 0, 0);
  EXPECT_NE(error.find("native refused"), std::string::npos) << error;
  EXPECT_EQ(g_text, "engine call");
  Run("Ok, Message = pcall(ReadQueueThrow, 'script call', 'second')");
  EXPECT_EQ(Global("Ok"), "false");
  EXPECT_EQ(g_text, "script call");

  EXPECT_TRUE(vm->SendToLua->List.empty());
  EXPECT_EQ(vm->RetrieveFromLua->LuaVM, vm->LuaVM);
  EXPECT_EQ(vm->RetrieveFromLua->Index, 0);
  EXPECT_EQ(vm->ReturnFromLua->LuaVM, vm->LuaVM);
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  Run("ReadText('first', 'second')");
  EXPECT_EQ(g_text, "first");
  EngineCallsReadText(*vm, "from the engine");
  EXPECT_EQ(g_text, "from the engine");
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
}

// A native throwing inside a nested call (protected by the script or not) costs the outer native
// neither its place among its arguments nor its own queue.
TEST_F(BridgeTest, ANativeThrowingInANestedCallLeavesTheOuterNativesReadingAndQueue) {
  vm->RegisterFunction("Outer", Outer);
  vm->RegisterFunction("ReadQueueThrow", ReadQueueThrow);
  struct Case {
    const char* inner;
    const char* expected;  // the middle of Outer's result
  } cases[] = {
      {"function Inner(s) ReadQueueThrow('x', 'y') return s end", "error: "},
      {"function Inner(s) local ok = pcall(ReadQueueThrow, 'x') return s .. tostring(ok) end",
       "from outerfalse"},
  };
  for (const Case& c : cases) {
    Run(c.inner);
    Run("Result, Extra = Outer('A', 'B')");
    const std::string result = Global("Result");
    EXPECT_EQ(result.rfind(std::string("A|") + c.expected, 0), 0u) << c.inner << " -> " << result;
    EXPECT_EQ(result.substr(result.size() - 2), "|B") << c.inner << " -> " << result;
    EXPECT_EQ(Global("Extra"), "nil") << c.inner;
    EXPECT_EQ(g_text, "x");
    EXPECT_TRUE(vm->SendToLua->List.empty());
    EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  }
}

TEST_F(BridgeTest, NativesWorkInsideCoroutines) {
  vm->RegisterFunction("ThingName", ThingName);
  vm->RegisterFunction("GiveObject", GiveObject);
  vm->RegisterFunction("Outer", Outer);
  g_sent = std::make_shared<Thing>("walker");
  Run("function Inner(s) return s end"
      " local co = coroutine.create(function(a)"
      "   local obj = GiveObject()"
      "   local got = coroutine.yield(ThingName(obj))"
      "   return Outer(got, a)"
      " end)"
      " local ok1, first = coroutine.resume(co, 'start')"
      " local ok2, second = coroutine.resume(co, 'resumed')"
      " Result = tostring(ok1) .. first .. tostring(ok2) .. second"
      " Wrapped = coroutine.wrap(function() return ThingName(GiveObject()) end)()");
  EXPECT_EQ(Global("Result"), "truewalkertrueresumed|from outer|start");
  EXPECT_EQ(Global("Wrapped"), "walker");
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
  g_sent->Destroy();
  g_sent.reset();
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

// A script finalizer that fails while a native is pushing values unwinds past that native (the
// script library is C); the machine must still be sound afterwards.
TEST_F(BridgeTest, AFailingFinalizerInsideANativeLeavesTheMachineSound) {
  vm->RegisterFunction("Churn", Churn);
  vm->RegisterFunction("ReadText", ReadText);
  Run("local function arm() local p = newproxy(true) getmetatable(p).__gc = function() "
      "error('finalizer failed') end end"
      " function Attempt()"
      "  collectgarbage('setpause', 0) collectgarbage('setstepmul', 100000)"
      "  local co = coroutine.create(function() arm() for i = 1, 2000 do Churn('s') end end)"
      "  return coroutine.resume(co)"
      " end");
  EXPECT_EQ(vm->RunLuaFunction("Attempt", 0, 2), "");
  EXPECT_NE(vm->ReturnFromLua->ReturnError().find("finalizer failed"), std::string::npos);
  vm->ReturnFromLua->FinishReturning();
  Run("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
  // Natives and engine calls work as before.
  for (int i = 0; i < 3; ++i) {
    Run("ReadText('after') collectgarbage()");
    EXPECT_EQ(g_text, "after");
    EngineCallsReadText(*vm, "engine");
    EXPECT_EQ(g_text, "engine");
  }
  EXPECT_EQ(lua_gettop(vm->LuaVM), 0);
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

// Natives find their machine from the state they are called on, whichever machine or thread called
// last, and a closed machine's state is never taken for that machine again.
TEST_F(BridgeTest, NativesFindTheMachineOfTheirOwnStateOnly) {
  auto other = VelmorScriptManager::CreateVM();
  vm->RegisterFunction("WhichMachine", WhichMachine);
  other->RegisterFunction("WhichMachine", WhichMachine);
  const struct {
    VelmorVirtualMachine* machine;
    const char* text;
  } calls[] = {
      {vm.get(), "WhichMachine()"},
      {other.get(), "WhichMachine()"},
      {vm.get(), "coroutine.wrap(function() WhichMachine() end)()"},
      {other.get(), "coroutine.wrap(function() WhichMachine() end)()"},
      {other.get(), "WhichMachine()"},
      {vm.get(), "WhichMachine()"},
  };
  for (const auto& call : calls) {
    g_found = nullptr;
    EXPECT_EQ(call.machine->RunLuaScriptFromString(call.text), "") << call.text;
    EXPECT_EQ(g_found, call.machine) << call.text;
    EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(vm->LuaVM), vm.get());
    EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(other->LuaVM), other.get());
  }

  // The state a native was last called on closes; states opened after it, at whatever address,
  // belong to their own machine or to none.
  EXPECT_EQ(other->RunLuaScriptFromString("WhichMachine()"), "");
  other->Destroy();
  other.reset();
  lua_State* stranger = luaL_newstate();
  EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(stranger), nullptr);
  lua_close(stranger);
  auto next = VelmorScriptManager::CreateVM();
  next->RegisterFunction("WhichMachine", WhichMachine);
  EXPECT_EQ(VelmorScriptManager::GetVirtualMachine(next->LuaVM), next.get());
  EXPECT_EQ(next->RunLuaScriptFromString("WhichMachine()"), "");
  EXPECT_EQ(g_found, next.get());
  next->Destroy();
}

}  // namespace
}  // namespace velmor::test
