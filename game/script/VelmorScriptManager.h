#pragma once
// Class-wide owner of the script machines: creates them and finds the machine of a Lua state.
// Never instantiated.

#include <lua5.1/lua.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class VelmorVirtualMachine;

class VelmorScriptManager {
 public:
  VelmorScriptManager() = delete;

  static constexpr int CSIDL_PROGRAM_FILES = 38;

  static int Init();

  // Every machine made from now on fails an allocation beyond this many bytes as a script error
  // ("not enough memory"), so a runaway script cannot exhaust the process; 0 for no cap.
  static constexpr std::size_t kDefaultMemoryCap = std::size_t{256} << 20;
  static void SetMemoryCap(std::size_t bytes);
  static std::size_t MemoryCap();
  // Every machine made from now on ends an engine call into its scripts that runs more than this
  // many Lua instructions with a script error naming the script and function (a few seconds of
  // work by default), so a script that never returns cannot hang the game; 0 for no budget.
  static constexpr long long kDefaultInstructionBudget = 1'000'000'000;
  static void SetInstructionBudget(long long instructions);
  static long long InstructionBudget();
  // A new machine with the safe standard library open and no native functions yet. Throws
  // velmor::RuntimeError("LUA VM WAS UNABLE TO INITIALIZE") when no state can be made.
  static std::shared_ptr<VelmorVirtualMachine> CreateVM();
  // The machine a state belongs to (the machine's own state or any coroutine of it); null for a
  // state no machine owns. Every thread of a state shares its allocator, so the machine's own
  // state and the coroutines made in it all lead to the machine; scripts cannot reach or change
  // this value. Defined here: every native function starts with it.
  static VelmorVirtualMachine* GetVirtualMachine(lua_State* state) {
    if (!state) return nullptr;
    const KnownState& known = LastNativeState();
    if (state == known.state) return known.machine;
    void* owner = nullptr;
    if (lua_getallocf(state, &owner) != &MachineAllocator) return nullptr;
    return static_cast<VelmorVirtualMachine*>(owner);
  }
  // Forgets the state a native was last called on (a fresh start; see RememberNativeState).
  static void ResetNativeState();
  // Installed as every state's panic handler: logs "Lua VM Panicked"; the engine call that was
  // pushing values then throws velmor::RuntimeError("VM PANICKED!").
  static int Panic(lua_State* state);

  // The registry: the decimal address of a machine's state -> the machine.
  static std::map<std::string, std::shared_ptr<VelmorVirtualMachine>>& Machines();
  static int Initialized();

  // Runs `body(context)` so that a panic inside it comes back here as `false` instead of ending
  // the process. Only plain data may live in the frames of `body` (the way back skips them).
  static bool RunWithPanicRecovery(void (*body)(void*), void* context);
  // A panic inside a nested engine call comes back to the native that made it as a script error;
  // the outermost engine call still has to end the game. True once per panic, when no engine call
  // into any machine is in progress any more (the caller then throws).
  static bool TakePanicAtOutermost() { return PanicPending() && TakePanic(); }
  // Forgets a panic that no outermost engine call took (one met outside any call): a fresh start's
  // first call must not report it.
  static void ResetPendingPanic();
  // Engine calls into machines in progress, all machines together. Counted on every call: kept
  // here so that counting costs no call. Needs no reset: every call's scope takes itself off it,
  // a throw included.
  static int& EngineCallsInProgress() {
    static int calls = 0;
    return calls;
  }

 private:
  friend class VelmorVirtualMachine;
  friend struct VelmorNativeCall;
  // The machine's own state that a native was last called on, and its machine: natives call
  // GetVirtualMachine on every call, their entry first, so the answer for that state is kept
  // rather than asked of the state each time. Only a machine's own state is kept (it lives as long
  // as its machine keeps it open; a coroutine may be collected and its address reused), and the
  // machine forgets it as soon as it closes that state.
  static void RememberNativeState(lua_State* state, VelmorVirtualMachine* machine) {
    LastNativeState() = KnownState{state, machine};
  }
  static void ForgetNativeState(const VelmorVirtualMachine* machine) {
    if (LastNativeState().machine == machine) LastNativeState() = KnownState{};
  }
  static std::string KeyOf(lua_State* state);
  // The allocator of every machine's state, the machine being its user data (see
  // VelmorVirtualMachine: it counts and caps the state's memory).
  static void* MachineAllocator(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
  // Set by Panic until TakePanicAtOutermost takes it.
  static bool& PanicPending() {
    static bool pending = false;
    return pending;
  }
  static bool TakePanic();
  struct KnownState {
    lua_State* state = nullptr;
    VelmorVirtualMachine* machine = nullptr;
  };
  static KnownState& LastNativeState() {
    static KnownState known;
    return known;
  }
};
