// Calls across the script bridge, each beside the bare Lua call on the same state and function:
// the engine calling global script functions by name (against lua_getglobal + lua_pcall), and
// scripts calling native functions (against a bare lua_CFunction doing the same work). Every
// bridge benchmark also reports
//   x_bare       its time per call over the bare call's, both timed in the same run
//   lua_allocs   allocations the script state made per call (its allocator counts them)
//   heap_allocs  C++ heap allocations per call (operator new, counted in this program)

#include <benchmark/benchmark.h>

#include <lua5.1/lua.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {
std::uint64_t g_heapAllocations = 0;
}  // namespace

// Counts every C++ heap allocation of the program; the benchmarks read the count around their loop.
// Kept out of line: inlined, the compiler takes free() of what operator new returned for a
// mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_heapAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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

// The same work as a bare lua_CFunction.
int BareAdd(lua_State* L) {
  lua_Integer sum = lua_tointeger(L, 1) + lua_tointeger(L, 2);
  lua_settop(L, 0);
  lua_pushinteger(L, sum);
  return 1;
}

int BareNothing(lua_State* L) {
  (void)L;
  return 0;
}

std::shared_ptr<VelmorVirtualMachine> MakeMachine() {
  auto vm = VelmorScriptManager::CreateVM();
  vm->RegisterFunction("VelmorBench_Add", Add);
  vm->RegisterFunction("VelmorBench_Nothing", Nothing);
  lua_register(vm->LuaVM, "Bare_Add", BareAdd);
  lua_register(vm->LuaVM, "Bare_Nothing", BareNothing);
  vm->RunLuaScriptFromString(
      "function OnEvent() end\n"
      "function AddTwo(a, b) return a + b end\n"
      "function CallAdd(n) local s = 0 for i = 1, n do s = VelmorBench_Add(s, 1) end return s end\n"
      "function CallNothing(n) for i = 1, n do VelmorBench_Nothing() end end\n"
      "function CallBareAdd(n) local s = 0 for i = 1, n do s = Bare_Add(s, 1) end return s end\n"
      "function CallBareNothing(n) for i = 1, n do Bare_Nothing() end end\n");
  return vm;
}

// ---- The bare calls, on the machine's own state ----

void BareEvent(lua_State* L) {
  lua_getglobal(L, "OnEvent");
  lua_pcall(L, 0, 0, 0);
}

int BareAddTwo(lua_State* L, int a) {
  lua_getglobal(L, "AddTwo");
  lua_pushinteger(L, a);
  lua_pushinteger(L, 1);
  lua_pcall(L, 2, 1, 0);
  int result = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return result;
}

void BareScriptLoop(lua_State* L, const char* function, int n) {
  lua_getglobal(L, function);
  lua_pushinteger(L, n);
  lua_pcall(L, 1, 0, 0);
}

// ---- The bridge calls ----

// The engine's callers hold the names they call as strings (the objects' event-name fields), so
// the bridge calls take them ready made, as the bare calls take their C strings.
const std::string kOnEvent = "OnEvent";
const std::string kAddTwo = "AddTwo";
const std::string kCallAdd = "CallAdd";
const std::string kCallNothing = "CallNothing";

void BridgeEvent(VelmorVirtualMachine& vm) {
  vm.RunLuaFunction(kOnEvent, 0, -1);
}

int BridgeAddTwo(VelmorVirtualMachine& vm, int a) {
  vm.SetupLuaFunction(kAddTwo);
  vm.SendToLua->SendInteger(a);
  vm.SendToLua->SendInteger(1);
  vm.RunSetupLuaFunction(vm.SendToLua->SendAll(), 1);
  int result = vm.ReturnFromLua->ReturnInteger();
  vm.ReturnFromLua->FinishReturning();
  return result;
}

void BridgeScriptLoop(VelmorVirtualMachine& vm, const std::string& function, int n) {
  vm.SendToLua->SendInteger(n);
  vm.RunLuaFunction(function, vm.SendToLua->SendAll(), 0);
}

// This thread's CPU time: the ratios stay honest on a machine busy with other work.
using velmor::bench::ThreadNanoseconds;

// CPU nanoseconds per call of `calls` calls of body().
template <class Body>
double NsPerCall(int calls, Body& body) {
  const double start = ThreadNanoseconds();
  for (int i = 0; i < calls; ++i) body(i);
  return (ThreadNanoseconds() - start) / calls;
}

// The bridge's time per call over the bare call's: rounds of each in turn, the best of each, so
// that other work on the machine weighs on both alike.
template <class Bridge, class Bare>
double RatioToBare(int calls, Bridge& bridge, Bare& bare) {
  double bestBridge = 1e300, bestBare = 1e300;
  for (int round = 0; round < 15; ++round) {
    bestBridge = std::min(bestBridge, NsPerCall(calls, bridge));
    bestBare = std::min(bestBare, NsPerCall(calls, bare));
  }
  return bestBridge / bestBare;
}

// Runs the benchmark loop on `bridge` and reports the counters above. `bare` is the same call
// without the bridge; `perIteration` calls happen in one iteration of either.
template <class Bridge, class Bare>
void Measure(benchmark::State& state, VelmorVirtualMachine& vm, int perIteration, int ratioCalls,
             Bridge bridge, Bare bare) {
  for (int i = 0; i < 100; ++i) bridge(i);  // warm: queues and stacks at their working size
  const std::size_t luaBefore = vm.AllocationCount();
  const std::uint64_t heapBefore = g_heapAllocations;
  int i = 0;
  for (auto _ : state) bridge(i++);
  const double calls = static_cast<double>(state.iterations()) * perIteration;
  state.counters["lua_allocs"] = static_cast<double>(vm.AllocationCount() - luaBefore) / calls;
  state.counters["heap_allocs"] = static_cast<double>(g_heapAllocations - heapBefore) / calls;
  state.SetItemsProcessed(state.iterations() * perIteration);
  state.counters["x_bare"] = RatioToBare(ratioCalls, bridge, bare);
}

constexpr int kEngineCalls = 50000;
constexpr int kScriptLoop = 10000;
constexpr int kScriptRounds = 5;

// Event call: a global by name, no arguments, results not read.
void EngineCallsEvent(benchmark::State& state) {
  auto vm = MakeMachine();
  lua_State* L = vm->LuaVM;
  Measure(
      state, *vm, 1, kEngineCalls, [&](int) { BridgeEvent(*vm); }, [&](int) { BareEvent(L); });
  vm->Destroy();
}
BENCHMARK(EngineCallsEvent);

void BareEngineCallsEvent(benchmark::State& state) {
  auto vm = MakeMachine();
  for (auto _ : state) BareEvent(vm->LuaVM);
  state.SetItemsProcessed(state.iterations());
  vm->Destroy();
}
BENCHMARK(BareEngineCallsEvent);

// A call with two arguments through the queue and one result read back.
void EngineCallsWithArgumentsAndResult(benchmark::State& state) {
  auto vm = MakeMachine();
  lua_State* L = vm->LuaVM;
  int total = 0;
  Measure(
      state, *vm, 1, kEngineCalls, [&](int i) { total += BridgeAddTwo(*vm, i & 1023); },
      [&](int i) { total += BareAddTwo(L, i & 1023); });
  benchmark::DoNotOptimize(total);
  vm->Destroy();
}
BENCHMARK(EngineCallsWithArgumentsAndResult);

void BareEngineCallsWithArgumentsAndResult(benchmark::State& state) {
  auto vm = MakeMachine();
  int total = 0;
  int i = 0;
  for (auto _ : state) total += BareAddTwo(vm->LuaVM, i++ & 1023);
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations());
  vm->Destroy();
}
BENCHMARK(BareEngineCallsWithArgumentsAndResult);

// Scripts calling a native with two Int arguments and one result, in a script loop of 10000.
void ScriptCallsNativeWithValues(benchmark::State& state) {
  auto vm = MakeMachine();
  lua_State* L = vm->LuaVM;
  Measure(
      state, *vm, kScriptLoop, kScriptRounds,
      [&](int) { BridgeScriptLoop(*vm, kCallAdd, kScriptLoop); },
      [&](int) { BareScriptLoop(L, "CallBareAdd", kScriptLoop); });
  vm->Destroy();
}
BENCHMARK(ScriptCallsNativeWithValues);

// Scripts calling a native without arguments or results (the frame's own cost).
void ScriptCallsEmptyNative(benchmark::State& state) {
  auto vm = MakeMachine();
  lua_State* L = vm->LuaVM;
  Measure(
      state, *vm, kScriptLoop, kScriptRounds,
      [&](int) { BridgeScriptLoop(*vm, kCallNothing, kScriptLoop); },
      [&](int) { BareScriptLoop(L, "CallBareNothing", kScriptLoop); });
  vm->Destroy();
}
BENCHMARK(ScriptCallsEmptyNative);

}  // namespace

VELMOR_BENCHMARK_MAIN();
