#pragma once
// A Lua 5.1 state wrapped for the engine ("machine"). The engine calls global script functions by
// name, runs script files and script text, and registers native functions in it; values cross
// through the machine's argument reader, result reader and result queue. Machines are made by
// VelmorScriptManager::CreateVM.
//
// Script text is outside input (mods and saved games bring their own), so every machine refuses
// precompiled chunks, cannot touch the system or write files (ScriptSafeLibrary.h), matches only
// bounded patterns, and has the manager's memory cap and instruction budget (a count hook, which
// also ends a running script on a quit signal); the rest of the standard library is open. A
// script error never raises anything in the engine: it is written to the serious-error log and the
// failing call returns the message.
//
// A native function may throw: RegisterFunction wraps each one so that a C++ exception becomes a
// script error at the calling line, raised only after the native's frames are gone. Lua here is
// built as C and unwinds with longjmp, which must never cross a C++ frame with live objects, so a
// native never raises Lua errors itself (no lua_error, luaL_check..., luaL_error): it reads its
// arguments through the argument reader, whose conversions never fail.

#include <lua5.1/lua.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/script/VelmorScriptRetrieveFromLua.h"
#include "game/script/VelmorScriptReturnFromLua.h"
#include "game/script/VelmorScriptSendToLua.h"

struct lua_State;
class VelmorInterface;

// A native function: takes the calling state, returns the number of results it pushed.
using VelmorNativeFunction = int (*)(lua_State*);

// A name the engine has called, kept in the state as a Lua string: its registry slot.
struct VelmorKeptName {
  int ref = -2;  // LUA_NOREF
};

class VelmorVirtualMachine : public std::enable_shared_from_this<VelmorVirtualMachine> {
 public:
  VelmorVirtualMachine();
  virtual ~VelmorVirtualMachine();
  VelmorVirtualMachine(const VelmorVirtualMachine&) = delete;
  VelmorVirtualMachine& operator=(const VelmorVirtualMachine&) = delete;

  // Leaves the manager's registry and closes the state. Called while one of the machine's own
  // script calls is running, the state is closed when that outermost call returns.
  virtual int Destroy();
  // Number of machine objects alive.
  static int GetResourceUse();
  // Registers the standard binding types in their fixed order (each may use the ones before it).
  virtual int LoadStandardBindings();
  virtual int UnloadStandardBindings();
  // Calls the global script function `name` with the `argCount` values on top of the stack, in
  // protected mode. Empty text on success (the results, `resultCount` of them or all for -1, wait
  // on the stack for the result reader); the error message on failure (logged).
  virtual std::string RunLuaFunction(const std::string& name, int argCount, int resultCount);
  // Pushes the global `name`, ready for arguments from the result queue.
  virtual int SetupLuaFunction(const std::string& name);
  // Calls what SetupLuaFunction and the queue pushed, in protected mode; failures are logged.
  virtual int RunSetupLuaFunction(int argCount, int resultCount);
  // Runs a script file: from the attached data archives when one holds it, else from the disk.
  virtual std::string RunLuaScriptFromDisk(const std::string& path);
  // Runs a script file of the disk.
  virtual std::string ReallyRunLuaScriptFromDisk(const std::string& path);
  virtual std::string GetCurrentScriptFilename();
  // Runs script text; the text is its own chunk name.
  virtual std::string RunLuaScriptFromString(const std::string& text);
  // Runs a line a person typed, as RunLuaScriptFromString does, but an error is the caller's to
  // show and is not logged: a typing slip is no failure of the game.
  std::string RunTypedLine(const std::string& text);
  // Makes the native a global function of the state (replacing an earlier one of that name).
  virtual int RegisterFunction(const std::string& name, VelmorNativeFunction function);

  // The Lua state; null in a machine that was only constructed or that was destroyed.
  lua_State* LuaVM = nullptr;
  std::unique_ptr<VelmorScriptSendToLua> SendToLua;
  std::unique_ptr<VelmorScriptRetrieveFromLua> RetrieveFromLua;
  std::unique_ptr<VelmorScriptReturnFromLua> ReturnFromLua;
  // The path of the last script file run.
  std::string CurrentScriptFile;
  // The screens this machine's scripts imported, for the owner of the machine to close with it (a
  // level's message screen must not outlive the level).
  std::vector<std::weak_ptr<VelmorInterface>> ImportedScreens;

  // Bytes the state has allocated now.
  std::size_t MemoryInUse() const { return memoryInUse_; }
  // Allocations and reallocations the state has asked for since it opened; a call that allocates
  // nothing leaves it as it was.
  std::size_t AllocationCount() const { return allocations_; }
  // Caps the state's memory (0: no cap); an allocation beyond it fails as out-of-memory. Tests use
  // it to reach the failure paths of a state that runs out of memory.
  void SetMemoryLimit(std::size_t bytes) { memoryLimit_ = bytes; }
  // Ends an engine call into the scripts (with every script call and native call-back inside it)
  // that runs more than this many Lua instructions, with a script error naming the script and
  // function; 0 for no limit. Once a quit signal has come, a running script ends the same way
  // at its next check, so the game gets to its orderly shutdown. Either way the call keeps failing
  // at every instruction until it returns: a script's pcall cannot catch its way on.
  void SetInstructionLimit(long long instructions) { instructionLimit_ = instructions; }
  // Lua instructions between two looks at the budget and the quit signal.
  static constexpr int kInstructionsPerCheck = 10'000;
  // Counts work a library function does inside one C call (a loader's reader call, a searcher's
  // template), which the instruction hook cannot see, as `instructions` of the running call's
  // budget, and looks at the quit signal: once the call must stop, raises the script error as the
  // hook does (a Lua error: call it only where the library may raise).
  static void ChargeWork(lua_State* state, long long instructions);

 private:
  friend class VelmorScriptManager;
  friend class VelmorScriptReturnFromLua;
  friend class VelmorScriptSendToLua;
  friend struct VelmorNativeCall;

  // Creates the state, its value objects and the safe standard library. False when no state could
  // be made.
  bool Open();
  // The thread script calls run on: the machine's state, or the coroutine whose native function is
  // calling back into scripts.
  lua_State* Active() const { return active_; }
  // Drops results of an earlier call that nobody read, when they are still on top of the stack.
  // Defined here: every engine call and every finished reading starts with it.
  void DropPendingResults() {
    if (pending_.valid) {
      if (pending_.depth == depth_ && pending_.thread == active_ && active_ &&
          lua_gettop(active_) == pending_.top)
        lua_settop(active_, pending_.top - pending_.count);
      pending_.valid = false;
    }
    if (ReturnFromLua) {
      ReturnFromLua->available_ = 0;
      ReturnFromLua->Index = 0;
    }
  }
  void SetPendingResults(int top, int count);
  // Runs body() as one engine call into the scripts and answers what it answers: the machine stays
  // alive meanwhile, a state destroyed meanwhile closes when the call leaves, and the outermost
  // call throws velmor::RuntimeError("VM PANICKED!") after leaving when a panic was met during it.
  class CallScope;
  template <class Body>
  auto AsEngineCall(Body body);
  void CloseState();
  // After a call that met the memory cap, collects everything unreachable (with the cap lifted for
  // the collection's own bookkeeping), so the next call does not start at the cap. Lua 5.1 never
  // collects when an allocation fails.
  void CollectAfterMemoryCap();
  // Runs an engine-side push (plain-data frames only) with the bridge state set aside, so that a
  // panic of the state comes back here: the machine is then marked as panicked and
  // velmor::RuntimeError("VM PANICKED!") thrown.
  void RunEnginePush(void (*body)(void*), void* context);
  // The common case of the engine's calls by name, outside every script call: pushes the global
  // `name`, with `room` free slots left on the stack, without a protected call of its own when
  // nothing on the way can raise an error (see the definition). False, with nothing pushed, when
  // the lookup must take the protected way.
  bool PushKeptGlobal(const std::string& name, int room);
  // SetupLuaFunction's general way: the lookup through the protected helper.
  int SetupThroughHelper(const std::string& name);
  // The state's copy of `name` when the engine has called it before; null otherwise.
  const VelmorKeptName* FindKeptName(const std::string& name);
  const VelmorKeptName* FindKeptNameAmongAll(const std::string& name);
  // False once the state is closed, closing, about to close or panicked: calls are then refused.
  bool Usable() const;
  // The count hook of every thread of the state (threads inherit it): adds up the instructions and
  // raises the script error once the call must stop (see SetInstructionLimit). Raises Lua errors.
  static void CountHook(lua_State* state, lua_Debug* where);
  // Why the running call must stop, or null: StopReason counts the instructions since the last
  // check first.
  const char* StopReason(lua_State* state);
  const char* CheckStop();
  // Raises the script error that stops the call, naming the script function at `where` (from the
  // hook or lua_getstack); the thread then fails at every instruction until the call returns.
  void RaiseStop(lua_State* state, lua_Debug* where, const char* reason);
  // The same from inside a C function: names the nearest script function up the stack.
  void RaiseStopInLibrary(lua_State* state, const char* reason);
  // Raises the quit's stop error when the quit signal came while the outermost call ran.
  void StopAtQuit(lua_State* state);
  // An error is logged as a serious line after `logPrefix`; not at all for an empty prefix.
  std::string RunChunk(const std::string& bytes, const std::string& chunkName,
                       const std::string& logPrefix);

  VelmorNativeFunction NativeAt(std::ptrdiff_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < natives_.size() ? natives_[index]
                                                                           : nullptr;
  }

  // Every registered native, in registration order; the script side holds indexes into it.
  std::vector<VelmorNativeFunction> natives_;

  // Registry slots of the closures every engine call runs the script function through: made
  // once, so that a call pushes a closure the state has rather than allocating one.
  int callGlobalRef_ = -2;  // LUA_NOREF
  int getGlobalRef_ = -2;
  // Every name the engine has called, and the registry slot where the state keeps it as a Lua
  // string: later calls of that name look their global up without allocating.
  std::unordered_map<std::string, VelmorKeptName> keptNames_;
  // The names found last, so that a name called over and over skips the map: the bytes of the
  // map's own key (entries never move or go while the machine lives) and its slot. The one found
  // last is tried first.
  struct RecentName {
    const char* bytes = nullptr;
    std::size_t size = 0;
    const VelmorKeptName* kept = nullptr;
  };
  std::array<RecentName, 4> recentNames_{};
  std::size_t recentNext_ = 0;
  std::size_t recentLast_ = 0;
  lua_State* active_ = nullptr;
  // Native calls of this machine in progress (each nests one level deeper).
  int depth_ = 0;
  // Engine-side script calls in progress.
  int running_ = 0;
  // Set while engine calls run when the manager lets go of the machine (Destroy, Init): the last
  // of those calls drops it.
  std::shared_ptr<VelmorVirtualMachine> keepWhileRunning_;
  bool closePending_ = false;
  bool closing_ = false;
  bool panicked_ = false;
  using Pending = VelmorScriptPendingResults;
  Pending pending_;
  // The bridge state as a call found it (see VelmorNativeCall in the .cpp).
  struct BridgeState {
    lua_State* active;
    int depth;
    lua_State* readState;
    int readIndex;
    lua_State* returnState;
    int returnIndex;
    int returnAvailable;
    lua_State* sendState;
    std::size_t sendBase;
    std::size_t sendSize;
    Pending pending;
  };
  // The protected part of an engine call in progress: the state it found, once a native has run
  // inside it and saved it there.
  struct CallLevel {
    bool saved = false;
    BridgeState state{};
  };
  // Those in progress, innermost last, in the first `levelCount_` slots (the rest stay made).
  std::vector<CallLevel> levels_;
  std::size_t levelCount_ = 0;
  std::size_t memoryInUse_ = 0;
  std::size_t memoryLimit_ = 0;
  bool capReached_ = false;
  std::size_t allocations_ = 0;
  long long instructionLimit_ = 0;
  // Instructions of the outermost engine call in progress, and why it must stop (null: it runs).
  long long instructionsRun_ = 0;
  const char* stopReason_ = nullptr;
  // Whether the quit signal had come when the outermost engine call began.
  bool quitAtStart_ = false;
};
