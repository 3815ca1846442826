#pragma once
// Class-wide owner of the script machines: creates them and finds the machine of a Lua state.
// Never instantiated.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

struct lua_State;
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
  // A new machine with the safe standard library open and no native functions yet. Throws
  // velmor::RuntimeError("LUA VM WAS UNABLE TO INITIALIZE") when no state can be made.
  static std::shared_ptr<VelmorVirtualMachine> CreateVM();
  // The machine a state belongs to (the machine's own state or any coroutine of it); null for a
  // state no machine owns.
  static VelmorVirtualMachine* GetVirtualMachine(lua_State* state);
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
  static bool TakePanicAtOutermost();
  // Engine calls into machines in progress, all machines together.
  static int& EngineCallsInProgress();

 private:
  friend class VelmorVirtualMachine;
  static std::string KeyOf(lua_State* state);
};
