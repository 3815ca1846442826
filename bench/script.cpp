// Calls across the script bridge: the engine calling global script functions by name, and scripts
// calling native functions. Both report calls per second ("items_per_second").

#include <benchmark/benchmark.h>

#include <lua5.1/lua.hpp>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {

// (a, b) -> a + b, read and answered through the bridge as every binding does.
int Add(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  int a = vm->RetrieveFromLua->RetrieveInteger();
  int b = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  vm->SendToLua->SendInteger(a + b);
  return vm->SendToLua->SendAll();
}

int Nothing(lua_State* L) {
  (void)L;
  return 0;
}

std::shared_ptr<VelmorVirtualMachine> MakeMachine() {
  auto vm = VelmorScriptManager::CreateVM();
  vm->RegisterFunction("VelmorBench_Add", Add);
  vm->RegisterFunction("VelmorBench_Nothing", Nothing);
  vm->RunLuaScriptFromString(
      "function OnEvent() end\n"
      "function AddTwo(a, b) return a + b end\n"
      "function CallAdd(n) local s = 0 for i = 1, n do s = VelmorBench_Add(s, 1) end return s end\n"
      "function CallNothing(n) for i = 1, n do VelmorBench_Nothing() end end\n");
  return vm;
}

// Event call: a global by name, no arguments, results not read.
void EngineCallsEvent(benchmark::State& state) {
  auto vm = MakeMachine();
  for (auto _ : state) vm->RunLuaFunction("OnEvent", 0, -1);
  state.SetItemsProcessed(state.iterations());
  vm->Destroy();
}
BENCHMARK(EngineCallsEvent);

// A call with two arguments through the queue and one result read back.
void EngineCallsWithArgumentsAndResult(benchmark::State& state) {
  auto vm = MakeMachine();
  int total = 0;
  for (auto _ : state) {
    vm->SetupLuaFunction("AddTwo");
    vm->SendToLua->SendInteger(total & 1023);
    vm->SendToLua->SendInteger(1);
    vm->RunSetupLuaFunction(vm->SendToLua->SendAll(), 1);
    total = vm->ReturnFromLua->ReturnInteger();
    vm->ReturnFromLua->FinishReturning();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations());
  vm->Destroy();
}
BENCHMARK(EngineCallsWithArgumentsAndResult);

// Scripts calling a native with two Int arguments and one result, in a script loop of 10000.
void ScriptCallsNativeWithValues(benchmark::State& state) {
  auto vm = MakeMachine();
  constexpr int kPerCall = 10000;
  for (auto _ : state) {
    vm->SendToLua->SendInteger(kPerCall);
    vm->RunLuaFunction("CallAdd", vm->SendToLua->SendAll(), 0);
  }
  state.SetItemsProcessed(state.iterations() * kPerCall);
  vm->Destroy();
}
BENCHMARK(ScriptCallsNativeWithValues);

// Scripts calling a native without arguments or results (the frame's own cost).
void ScriptCallsEmptyNative(benchmark::State& state) {
  auto vm = MakeMachine();
  constexpr int kPerCall = 10000;
  for (auto _ : state) {
    vm->SendToLua->SendInteger(kPerCall);
    vm->RunLuaFunction("CallNothing", vm->SendToLua->SendAll(), 0);
  }
  state.SetItemsProcessed(state.iterations() * kPerCall);
  vm->Destroy();
}
BENCHMARK(ScriptCallsEmptyNative);

}  // namespace

BENCHMARK_MAIN();
