#include "game/script/VelmorVirtualMachine.h"

#include <lua5.1/lua.hpp>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <unordered_map>

#include "engine/files/DataFiles.h"
#include "engine/files/VelmorArchive.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/ScriptSafeLibrary.h"
#include "game/script/ScriptValues.h"
#include "game/script/VelmorScriptManager.h"
#include "platform/os/QuitSignal.h"

using velmor::script::ErrorValueText;

namespace {

int g_liveMachines = 0;

// ---- Helpers that run inside protected calls ----

// Argument 1: the global's name (light user data pointing at NUL-terminated text); the rest are
// the arguments. Calls the global with them and returns all its results.
int CallGlobal(lua_State* L) {
  const char* name = static_cast<const char*>(lua_touserdata(L, 1));
  lua_getglobal(L, name);
  lua_replace(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Argument 1 as above; returns the global's value.
int GetGlobal(lua_State* L) {
  const char* name = static_cast<const char*>(lua_touserdata(L, 1));
  lua_getglobal(L, name);
  return 1;
}

struct Registration {
  const char* name;
  int index;  // into the machine's table of natives
};

int NativeCall(lua_State* L);

int RegisterNative(lua_State* L) {
  auto* registration = static_cast<Registration*>(lua_touserdata(L, 1));
  // The closure names its native by number, not by address, so no code address ever sits in the
  // script state; an index out of range calls nothing.
  lua_pushinteger(L, registration->index);
  lua_pushcclosure(L, NativeCall, 1);
  lua_setglobal(L, registration->name);
  return 0;
}

// The helpers' closures, made once per state and kept in its registry.
struct HelperRefs {
  int callGlobal = LUA_NOREF;
  int getGlobal = LUA_NOREF;
};

int MakeHelpers(lua_State* L) {
  auto* refs = static_cast<HelperRefs*>(lua_touserdata(L, 1));
  lua_pushcfunction(L, CallGlobal);
  refs->callGlobal = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushcfunction(L, GetGlobal);
  refs->getGlobal = luaL_ref(L, LUA_REGISTRYINDEX);
  return 0;
}

// ---- Engine-side pushes, under panic recovery when no script call is running ----

struct CallJob {
  lua_State* state;
  lua_CFunction helper;
  int helperRef;  // where the state keeps the helper's closure (LUA_NOREF: nowhere)
  const char* name;
  std::size_t nameSize;
  int nameRef;    // where the state keeps the name as a Lua string (LUA_NOREF: nowhere)
  bool keepName;  // keep the name in the state now, and its slot in nameRef
  bool call;      // call the global with the arguments (else only push it)
  int argCount;
  int resultCount;
  int status;
  bool roomRefused;
};

// Pushes the global `name` without a protected call where the lookup cannot fail: the state keeps
// the name's string, so nothing is allocated, and the globals table has no metatable, so no script
// runs and the raw value is what the lookup would give. False, with nothing pushed, when the lookup
// must go through the protected helper.
[[gnu::always_inline]] inline bool PushGlobalDirect(lua_State* L, int nameRef, const char* name,
                                                    std::size_t nameSize) {
  if (nameRef == LUA_NOREF) return false;
  if (lua_getmetatable(L, LUA_GLOBALSINDEX)) {
    lua_pop(L, 1);
    return false;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
  // Scripts reach the registry through the debug library: the slot must still hold the name.
  std::size_t size = 0;
  const char* kept = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &size) : nullptr;
  if (!kept || size != nameSize || !velmor::script::SameBytes(kept, name, size)) {
    lua_pop(L, 1);
    return false;
  }
  lua_rawget(L, LUA_GLOBALSINDEX);
  return true;
}

struct NameJob {
  const char* name;
  int ref;
};

int KeepName(lua_State* L) {
  auto* job = static_cast<NameJob*>(lua_touserdata(L, 1));
  lua_pushstring(L, job->name);
  job->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  return 0;
}

// Pushes the helper's closure that the state keeps, so that a call allocates nothing; a fresh one
// when that slot holds anything else (scripts can reach the registry through the debug library).
void PushHelper(lua_State* L, lua_CFunction helper, int ref) {
  if (ref != LUA_NOREF) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (lua_tocfunction(L, -1) == helper) return;
    lua_pop(L, 1);
  }
  lua_pushcfunction(L, helper);
}

void PushAndCall(void* context) {
  auto* job = static_cast<CallJob*>(context);
  lua_State* L = job->state;
  int room = 2 + (job->resultCount > 0 ? job->resultCount : 0);
  if (!lua_checkstack(L, room)) {
    job->roomRefused = true;
    return;
  }
  if (job->keepName) {
    NameJob keep{job->name, LUA_NOREF};
    if (lua_cpcall(L, &KeepName, &keep) == 0) {
      job->nameRef = keep.ref;
    } else {
      lua_pop(L, 1);  // no memory for it: this call and later ones take the protected way
    }
  }
  if (PushGlobalDirect(L, job->nameRef, job->name, job->nameSize)) {
    if (!job->call) return;
    if (job->argCount > 0) lua_insert(L, -1 - job->argCount);  // the function below its arguments
    job->status = lua_pcall(L, job->argCount, job->resultCount, 0);
    return;
  }
  PushHelper(L, job->helper, job->helperRef);
  lua_pushlightuserdata(L, const_cast<char*>(job->name));
  if (job->argCount > 0) {
    lua_insert(L, -2 - job->argCount);  // name below the arguments
    lua_insert(L, -2 - job->argCount);  // helper below the name
  }
  job->status = lua_pcall(L, job->argCount + 1, job->resultCount, 0);
}

struct ChunkJob {
  lua_State* state;
  const char* bytes;
  std::size_t size;
  const char* name;
  int status;
  bool roomRefused;
};

void LoadAndRun(void* context) {
  auto* job = static_cast<ChunkJob*>(context);
  lua_State* L = job->state;
  if (!lua_checkstack(L, 2)) {
    job->roomRefused = true;
    return;
  }
  job->status = luaL_loadbuffer(L, job->bytes, job->size, job->name);
  if (job->status == 0) job->status = lua_pcall(L, 0, LUA_MULTRET, 0);
}

// A lookup or call of the global `name` on the thread `L`, whose name the state keeps as `kept`
// (null: not yet; the call then keeps it, and KeepNameRef notes where).
CallJob NewCallJob(lua_State* L, std::size_t keptCount, const VelmorKeptName* kept,
                   const std::string& name, lua_CFunction helper, int helperRef, bool call) {
  // Names come from the engine's code and content, a few hundred at most; past the cap calls look
  // their global up the protected way.
  constexpr std::size_t kMaxKeptNames = 4096;
  CallJob job{};
  job.state = L;
  job.helper = helper;
  job.helperRef = helperRef;
  job.name = name.c_str();
  job.nameSize = name.size();
  job.nameRef = LUA_NOREF;
  job.call = call;
  if (kept) {
    job.nameRef = kept->ref;
  } else {
    job.keepName = keptCount < kMaxKeptNames;
  }
  return job;
}

void KeepNameRef(std::unordered_map<std::string, VelmorKeptName>& keptNames,
                 const std::string& name, const CallJob& job) {
  if (job.keepName && job.nameRef != LUA_NOREF)
    keptNames.emplace(name, VelmorKeptName{job.nameRef});
}

}  // namespace

// The bridge state of a machine: the thread calls run on, the native-call depth, the readers'
// positions, the queue and the pending results. Calls nest (a native's engine call may run scripts
// that call natives again), so every registered native sets the outer state aside and puts it
// back when it ends. A script error can unwind past a native, through C, without that native's
// restore running: so every protected part of an engine call puts back the state it found as
// well. It copies that state only once a native has run inside it (the first native does it for
// the call): a call into scripts that use no native copies nothing.
struct VelmorNativeCall {
  using State = VelmorVirtualMachine::BridgeState;

  // Sets the machine's bridge state aside when made and puts it back when it goes, however the
  // scope between ends (a throw included). The items queued meanwhile are dropped.
  class Kept {
   public:
    explicit Kept(VelmorVirtualMachine& vm) : vm_(vm) {
      Save(vm, outer_);
      if (vm.levelCount_ > 0) {
        VelmorVirtualMachine::CallLevel& level = vm.levels_[vm.levelCount_ - 1];
        if (!level.saved) {
          level.state = outer_;
          level.saved = true;
        }
      }
    }
    ~Kept() { Restore(vm_, outer_); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

   private:
    VelmorVirtualMachine& vm_;
    State outer_;
  };

  // Around an engine call's protected part: when a native ran inside it, puts back the state the
  // first one found, the state the call found. The levels live on the machine, not in the frames
  // of the engine calls: a level whose engine call a script error unwound stays until the level
  // around it ends.
  class Level {
   public:
    explicit Level(VelmorVirtualMachine& vm) : vm_(vm), index_(vm.levelCount_) {
      if (index_ == vm.levels_.size()) vm.levels_.emplace_back();
      vm.levels_[index_].saved = false;
      vm.levelCount_ = index_ + 1;
    }
    ~Level() {
      vm_.levelCount_ = index_;
      if (vm_.levels_[index_].saved) Restore(vm_, vm_.levels_[index_].state);
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    VelmorVirtualMachine& vm_;
    std::size_t index_;
  };

  static void Save(const VelmorVirtualMachine& vm, State& kept) {
    kept.active = vm.active_;
    kept.depth = vm.depth_;
    kept.readState = vm.RetrieveFromLua->LuaVM;
    kept.readIndex = vm.RetrieveFromLua->Index;
    kept.returnState = vm.ReturnFromLua->LuaVM;
    kept.returnIndex = vm.ReturnFromLua->Index;
    kept.returnAvailable = vm.ReturnFromLua->available_;
    kept.sendState = vm.SendToLua->LuaVM;
    kept.sendBase = vm.SendToLua->base_;
    kept.sendSize = vm.SendToLua->List.size();
    kept.pending = vm.pending_;
  }

  static void Restore(VelmorVirtualMachine& vm, const State& kept) {
    vm.SendToLua->List.Truncate(kept.sendSize);
    vm.active_ = kept.active;
    vm.depth_ = kept.depth;
    vm.RetrieveFromLua->LuaVM = kept.readState;
    vm.RetrieveFromLua->Index = kept.readIndex;
    vm.ReturnFromLua->LuaVM = kept.returnState;
    vm.ReturnFromLua->Index = kept.returnIndex;
    vm.ReturnFromLua->available_ = kept.returnAvailable;
    vm.SendToLua->LuaVM = kept.sendState;
    vm.SendToLua->base_ = kept.sendBase;
    vm.pending_ = kept.pending;
  }

  // Natives called on the machine's own state find their machine without asking the state.
  static void Remember(VelmorVirtualMachine& vm, lua_State* L) {
    if (L == vm.LuaVM) VelmorScriptManager::RememberNativeState(L, &vm);
  }

  static VelmorNativeFunction Lookup(const VelmorVirtualMachine& vm, std::ptrdiff_t index) {
    return vm.NativeAt(index);
  }

  static void StopAtQuit(VelmorVirtualMachine& vm, lua_State* L) { vm.StopAtQuit(L); }

  // Points the value objects at the calling thread (a native may be called inside a coroutine),
  // one native-call level deeper, with fresh readers and an empty queue of its own.
  static void Begin(VelmorVirtualMachine& vm, lua_State* L) {
    vm.active_ = L;
    vm.RetrieveFromLua->LuaVM = L;
    vm.RetrieveFromLua->Index = 0;
    vm.ReturnFromLua->LuaVM = L;
    vm.ReturnFromLua->Index = 0;
    vm.ReturnFromLua->available_ = 0;
    vm.SendToLua->LuaVM = L;
    vm.SendToLua->base_ = vm.SendToLua->List.size();
    vm.pending_.valid = false;
    ++vm.depth_;
  }
};

namespace {

void CopyMessage(char* out, std::size_t size, const char* text) {
  std::strncpy(out, text ? text : "", size - 1);
  out[size - 1] = '\0';
}

// The frame every registered native runs in. A C++ exception becomes a script error at the calling
// line, raised once the outer call's state is back and only plain data lives in this frame.
int NativeCall(lua_State* L) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  if (!vm || !vm->RetrieveFromLua || !vm->ReturnFromLua || !vm->SendToLua) return 0;
  VelmorNativeCall::Remember(*vm, L);
  VelmorNativeFunction function =
      VelmorNativeCall::Lookup(*vm, lua_tointeger(L, lua_upvalueindex(1)));
  if (!function) return 0;
  // A native may take long (a save, a level): a script calling one in a loop would otherwise see
  // the quit only every kInstructionsPerCheck instructions, minutes later. Raises before any
  // object with a destructor lives in this frame.
  VelmorNativeCall::StopAtQuit(*vm, L);
  int results = 0;
  bool failed = false;
  char message[1024];
  try {
    // The outer state is back before a handler runs.
    VelmorNativeCall::Kept outer(*vm);
    VelmorNativeCall::Begin(*vm, L);
    results = function(L);
  } catch (const std::bad_alloc&) {
    // What a script asked the engine to make did not fit in memory: the script's error, not the
    // game's end.
    failed = true;
    CopyMessage(message, sizeof message,
                "not enough memory for what the script asked of the engine");
  } catch (const std::exception& e) {
    failed = true;
    CopyMessage(message, sizeof message, e.what());
  } catch (...) {
    failed = true;
    CopyMessage(message, sizeof message, "unknown engine exception");
  }
  if (failed) return luaL_error(L, "%s", message);
  // Most natives answer nothing: only a count of results needs checking against the frame.
  if (results != 0 && (results < 0 || results > lua_gettop(L))) results = 0;
  return results;
}

// Out of line, so that the calls' own frames stay small.
[[gnu::noinline, gnu::cold]] void LogSetupError(const char* what) {
  TDebugger::DebugLog(std::string("Script Error Running Setup Lua Function - Error:") + what, 1);
}

// Logs the error value on top of the stack and pops it.
[[gnu::noinline, gnu::cold]] void LogSetupErrorValue(lua_State* L) {
  TDebugger::DebugLog("Script Error Running Setup Lua Function - Error:" + ErrorValueText(L, -1),
                      1);
  lua_pop(L, 1);
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowPanicked() {
  throw velmor::RuntimeError("VM PANICKED!");
}

}  // namespace

// ---- The machine ----

VelmorVirtualMachine::VelmorVirtualMachine() {
  ++g_liveMachines;
}

VelmorVirtualMachine::~VelmorVirtualMachine() {
  if (LuaVM) {
    lua_close(LuaVM);
    LuaVM = nullptr;
  }
  VelmorScriptManager::ForgetNativeState(this);
  --g_liveMachines;
}

int VelmorVirtualMachine::GetResourceUse() {
  return g_liveMachines;
}

void* VelmorScriptManager::MachineAllocator(void* ud, void* block, std::size_t oldSize,
                                            std::size_t newSize) {
  auto* vm = static_cast<VelmorVirtualMachine*>(ud);
  if (newSize == 0) {
    std::free(block);
    vm->memoryInUse_ -= oldSize;
    return nullptr;
  }
  ++vm->allocations_;
  if (vm->memoryLimit_ != 0 && newSize > oldSize &&
      vm->memoryInUse_ - oldSize + newSize > vm->memoryLimit_) {
    vm->capReached_ = true;
    return nullptr;
  }
  void* grown = std::realloc(block, newSize);
  if (!grown) return nullptr;
  vm->memoryInUse_ = vm->memoryInUse_ - oldSize + newSize;
  return grown;
}

bool VelmorVirtualMachine::Open() {
  lua_State* L = lua_newstate(&VelmorScriptManager::MachineAllocator, this);
  if (!L) return false;
  LuaVM = active_ = L;
  SendToLua = VelmorScriptSendToLua::Create(L);
  SendToLua->machine_ = this;
  SendToLua->machinePanicked_ = &panicked_;
  SendToLua->machineDepth_ = &depth_;
  SendToLua->machineState_ = &LuaVM;
  RetrieveFromLua = VelmorScriptRetrieveFromLua::Create(L);
  ReturnFromLua = VelmorScriptReturnFromLua::Create(L);
  ReturnFromLua->machine_ = this;
  ReturnFromLua->pending_ = &pending_;
  lua_atpanic(L, &VelmorScriptManager::Panic);
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, kInstructionsPerCheck);
  if (lua_cpcall(L, &velmor::script::OpenSafeLibraries, nullptr) != 0) {
    TDebugger::DebugLog("Lua VM libraries failed to open: " + ErrorValueText(L, -1), 1);
    lua_close(L);
    VelmorScriptManager::ForgetNativeState(this);
    LuaVM = active_ = nullptr;
    return false;
  }
  HelperRefs refs;
  if (lua_cpcall(L, &MakeHelpers, &refs) != 0) {
    TDebugger::DebugLog("Lua VM libraries failed to open: " + ErrorValueText(L, -1), 1);
    lua_close(L);
    VelmorScriptManager::ForgetNativeState(this);
    LuaVM = active_ = nullptr;
    return false;
  }
  callGlobalRef_ = refs.callGlobal;
  getGlobalRef_ = refs.getGlobal;
  levels_.resize(8);  // engine calls nest deeper than this rarely: the list grows then
  return true;
}

// One engine call into the scripts, entered when made and left when it goes, however the scope
// between ends (a throw included): it counts the call (a machine destroyed during its own call
// closes when the call leaves, and Destroy keeps it alive until then) and takes a panic that waits
// for the outermost call into `panicked`. Nothing here allocates or takes a shared reference: a
// call is too frequent to pay for it when hardly any call destroys its machine.
class VelmorVirtualMachine::CallScope {
 public:
  CallScope(VelmorVirtualMachine& vm, bool& panicked) : vm_(vm), panicked_(panicked) {
    if (vm_.running_ == 0 && vm_.depth_ == 0) {
      vm_.instructionsRun_ = 0;
      vm_.stopReason_ = nullptr;
      // A call the engine makes once the quit has come (the shutdown's own) is ended by the
      // instruction checks alone; one that was running when it came stops at its next native.
      vm_.quitAtStart_ = platform::os::QuitSignalReceived();
      // A call that stopped left the state looking at every instruction.
      if (vm_.LuaVM && lua_gethookcount(vm_.LuaVM) != kInstructionsPerCheck)
        lua_sethook(vm_.LuaVM, &CountHook, LUA_MASKCOUNT, kInstructionsPerCheck);
    }
    ++vm_.running_;
    ++VelmorScriptManager::EngineCallsInProgress();
  }
  ~CallScope() {
    --VelmorScriptManager::EngineCallsInProgress();
    // The machine's own reference to itself may be the last: it goes when this scope does, after
    // the last use of the machine.
    std::shared_ptr<VelmorVirtualMachine> keep;
    if (--vm_.running_ == 0 && vm_.depth_ == 0) {
      if (vm_.closePending_)
        vm_.CloseState();
      else if (vm_.capReached_)
        vm_.CollectAfterMemoryCap();
      if (vm_.keepWhileRunning_) keep = std::move(vm_.keepWhileRunning_);
    }
    panicked_ = VelmorScriptManager::TakePanicAtOutermost();
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  VelmorVirtualMachine& vm_;
  bool& panicked_;
};

// A throw out of the body ends the call with that throw (a panic waiting for the outermost call is
// taken all the same); otherwise the outermost call reports a panic met during it.
template <class Body>
[[gnu::always_inline]] inline auto VelmorVirtualMachine::AsEngineCall(Body body) {
  bool panicked = false;
  auto result = [&] {
    CallScope call(*this, panicked);
    return body();
  }();
  if (panicked) ThrowPanicked();
  return result;
}

void VelmorVirtualMachine::CloseState() {
  closePending_ = false;
  if (!LuaVM) return;
  lua_State* L = LuaVM;
  // Script finalizers may run during the close: no new calls into the state until it is done.
  closing_ = true;
  struct Closed {
    bool& closing;
    ~Closed() { closing = false; }
  } closed{closing_};
  lua_close(L);
  // Finalizers run by the close may have called natives on the state: it is gone now.
  VelmorScriptManager::ForgetNativeState(this);
  LuaVM = active_ = nullptr;
  pending_ = Pending{};
  if (SendToLua) SendToLua->LuaVM = nullptr, SendToLua->List.clear();
  if (RetrieveFromLua) RetrieveFromLua->LuaVM = nullptr;
  if (ReturnFromLua)
    ReturnFromLua->LuaVM = nullptr, ReturnFromLua->available_ = 0, ReturnFromLua->Index = 0;
}

namespace {
int CollectAll(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}
}  // namespace

void VelmorVirtualMachine::CollectAfterMemoryCap() {
  if (!capReached_ || !LuaVM || closing_ || panicked_) return;
  capReached_ = false;
  const std::size_t limit = memoryLimit_;
  memoryLimit_ = 0;
  // Protected: a script's finalizer may raise. Results waiting on the stack stay there.
  if (lua_cpcall(LuaVM, &CollectAll, nullptr) != 0) lua_pop(LuaVM, 1);
  memoryLimit_ = limit;
}

int VelmorVirtualMachine::Destroy() {
  std::shared_ptr<VelmorVirtualMachine> keep = weak_from_this().lock();
  if (LuaVM) {
    auto& machines = VelmorScriptManager::Machines();
    auto it = machines.find(VelmorScriptManager::KeyOf(LuaVM));
    if (it != machines.end() && it->second.get() == this) machines.erase(it);
    if (running_ > 0) {
      // The call that is running closes it when it returns; until then the machine must outlive
      // the references its owners may drop meanwhile.
      closePending_ = true;
      keepWhileRunning_ = std::move(keep);
    } else {
      CloseState();
    }
  }
  return 0;
}

namespace {

const char* const kQuitRequested = "the game was asked to quit";
const char* const kOverBudget = "it ran past its budget of";

// Pushes the name of a function the engine called by name (it then has no name of its own in the
// call): the global that holds the function on top of the stack; nothing when none does.
bool PushGlobalName(lua_State* L) {
  const int function = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_rawequal(L, -1, function)) {
      lua_pop(L, 1);
      return true;
    }
    lua_pop(L, 1);
  }
  return false;
}

}  // namespace

const char* VelmorVirtualMachine::StopReason(lua_State* L) {
  instructionsRun_ += lua_gethookcount(L);
  return CheckStop();
}

const char* VelmorVirtualMachine::CheckStop() {
  if (!stopReason_) {
    if (platform::os::QuitSignalReceived())
      stopReason_ = kQuitRequested;
    else if (instructionLimit_ > 0 && instructionsRun_ > instructionLimit_)
      stopReason_ = kOverBudget;
  }
  return stopReason_;
}

void VelmorVirtualMachine::CountHook(lua_State* L, lua_Debug* where) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  const char* reason = vm ? vm->StopReason(L) : nullptr;
  if (!reason) {
    // A thread left looking at every instruction by a call that stopped goes back to the pace.
    if (lua_gethookcount(L) != kInstructionsPerCheck)
      lua_sethook(L, &CountHook, LUA_MASKCOUNT, kInstructionsPerCheck);
    return;
  }
  vm->RaiseStop(L, where, reason);
}

void VelmorVirtualMachine::ChargeWork(lua_State* L, long long instructions) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(L);
  if (!vm) return;
  vm->instructionsRun_ += instructions;
  if (const char* reason = vm->CheckStop()) vm->RaiseStopInLibrary(L, reason);
}

void VelmorVirtualMachine::StopAtQuit(lua_State* L) {
  if (quitAtStart_ || !platform::os::QuitSignalReceived()) return;
  stopReason_ = kQuitRequested;
  RaiseStopInLibrary(L, kQuitRequested);
}

void VelmorVirtualMachine::RaiseStopInLibrary(lua_State* L, const char* reason) {
  // The error names the script function that called into the library: the first frame up the
  // stack that is not a C function.
  lua_Debug where;
  for (int level = 0; lua_getstack(L, level, &where) != 0; ++level) {
    lua_getinfo(L, "S", &where);
    if (*where.what != 'C') {
      RaiseStop(L, &where, reason);
      return;
    }
  }
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
  luaL_error(L, "script stopped: %s", reason);
}

void VelmorVirtualMachine::RaiseStop(lua_State* L, lua_Debug* where, const char* reason) {
  // From now on this thread stops at every instruction until the call returns.
  lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
  lua_getinfo(L, "nSlf", where);
  if (where->name) {
    lua_pushfstring(L, "function '%s'", where->name);
  } else if (*where->what == 'm') {
    lua_pushliteral(L, "the main chunk");
  } else if (PushGlobalName(L)) {
    lua_pushfstring(L, "function '%s'", lua_tostring(L, -1));
  } else {
    lua_pushfstring(L, "function <%s:%d>", where->short_src, where->linedefined);
  }
  const char* function = lua_tostring(L, -1);
  if (reason == kOverBudget) {
    lua_pushfstring(L, "%s:%d: script stopped in %s of %s: %s %f instructions", where->short_src,
                    where->currentline, function, where->short_src, reason,
                    static_cast<lua_Number>(instructionLimit_));
  } else {
    lua_pushfstring(L, "%s:%d: script stopped in %s of %s: %s", where->short_src,
                    where->currentline, function, where->short_src, reason);
  }
  lua_error(L);
}

void VelmorVirtualMachine::SetPendingResults(int top, int count) {
  pending_ = Pending{count > 0, depth_, active_, top, count};
  ReturnFromLua->available_ = count > 0 ? count : 0;
  ReturnFromLua->Index = 0;
}

bool VelmorVirtualMachine::Usable() const {
  return LuaVM != nullptr && !panicked_ && !closePending_ && !closing_;
}

// Outside every script call (the caller knows), with a name the state keeps, a globals table
// without a metatable and the `room` slots fitting in the LUA_MINSTACK slots the state's main
// thread always has (its stack never shrinks below them), the lookup is raw table reads only: no
// error, no script, no allocation. So no panic can happen and no bridge state needs setting aside,
// and the one layer of protection is that of the call that follows.
[[gnu::always_inline]] inline bool VelmorVirtualMachine::PushKeptGlobal(const std::string& name,
                                                                        int room) {
  lua_State* L = active_;
  if (depth_ != 0 || !L || L != LuaVM) return false;
  const VelmorKeptName* kept = FindKeptName(name);
  if (!kept) return false;
  if (lua_gettop(L) + room > LUA_MINSTACK) return false;
  return PushGlobalDirect(L, kept->ref, name.c_str(), name.size());
}

[[gnu::always_inline]] inline const VelmorKeptName* VelmorVirtualMachine::FindKeptName(
    const std::string& name) {
  const RecentName& last = recentNames_[recentLast_];
  if (last.kept && last.size == name.size() &&
      velmor::script::SameBytes(last.bytes, name.data(), name.size()))
    return last.kept;
  return FindKeptNameAmongAll(name);
}

const VelmorKeptName* VelmorVirtualMachine::FindKeptNameAmongAll(const std::string& name) {
  for (std::size_t i = 0; i < recentNames_.size(); ++i) {
    const RecentName& recent = recentNames_[i];
    if (recent.kept && recent.size == name.size() &&
        velmor::script::SameBytes(recent.bytes, name.data(), name.size())) {
      recentLast_ = i;
      return recent.kept;
    }
  }
  const auto it = keptNames_.find(name);
  if (it == keptNames_.end()) return nullptr;
  recentNames_[recentNext_] = RecentName{it->first.data(), it->first.size(), &it->second};
  recentLast_ = recentNext_;
  recentNext_ = (recentNext_ + 1) % recentNames_.size();
  return &it->second;
}

std::string VelmorVirtualMachine::RunLuaFunction(const std::string& name, int argCount,
                                                 int resultCount) {
  if (!Usable()) return "Script machine is not running";
  const bool outermost = running_ == 0 && depth_ == 0;
  return AsEngineCall([&] {
    DropPendingResults();
    lua_State* L = active_;
    int top = lua_gettop(L);
    if (argCount < 0) argCount = 0;
    if (argCount > top) argCount = top;
    if (resultCount < 0) resultCount = LUA_MULTRET;
    int status = 0;
    bool roomRefused = false;
    if (outermost && PushKeptGlobal(name, 2 + (resultCount > 0 ? resultCount : 0))) {
      // Only the protected call itself is left, and it cannot panic.
      if (argCount > 0) lua_insert(L, -1 - argCount);  // the function below its arguments
      VelmorNativeCall::Level bridge(*this);
      status = lua_pcall(L, argCount, resultCount, 0);
    } else {
      CallJob job = NewCallJob(L, keptNames_.size(), FindKeptName(name), name, &CallGlobal,
                               callGlobalRef_, true);
      job.argCount = argCount;
      job.resultCount = resultCount;
      RunEnginePush(&PushAndCall, &job);
      KeepNameRef(keptNames_, name, job);
      status = job.status;
      roomRefused = job.roomRefused;
    }
    std::string message;
    if (roomRefused) {
      message = "no room on the script stack";
      lua_pop(L, argCount);
    } else if (status != 0) {
      message = ErrorValueText(L, -1);
      lua_pop(L, 1);
    }
    if (!message.empty()) {
      TDebugger::DebugLog("Script Error - Calling:" + name + " Error:" + message, 1);
      return message;
    }
    // A call that succeeds leaves exactly the results asked for in place of function and arguments.
    int after = resultCount >= 0 ? top - argCount + resultCount : lua_gettop(L);
    SetPendingResults(after, after - (top - argCount));
    return message;
  });
}

int VelmorVirtualMachine::SetupLuaFunction(const std::string& name) {
  if (!Usable()) return 0;
  if (running_ == 0 && depth_ == 0) {
    DropPendingResults();
    if (PushKeptGlobal(name, 2)) return 0;
  }
  return SetupThroughHelper(name);
}

int VelmorVirtualMachine::SetupThroughHelper(const std::string& name) {
  return AsEngineCall([&] {
    DropPendingResults();
    lua_State* L = active_;
    CallJob job = NewCallJob(L, keptNames_.size(), FindKeptName(name), name, &GetGlobal,
                             getGlobalRef_, false);
    job.resultCount = 1;
    RunEnginePush(&PushAndCall, &job);
    KeepNameRef(keptNames_, name, job);
    if (job.roomRefused) {
      LogSetupError("no room on the script stack");
    } else if (job.status != 0) {
      // A failing lookup (a script's own global metatable) leaves nil: the call then fails and is
      // logged.
      LogSetupErrorValue(L);
      lua_pushnil(L);
    }
    return 0;
  });
}

int VelmorVirtualMachine::RunSetupLuaFunction(int argCount, int resultCount) {
  if (!Usable()) return 0;
  return AsEngineCall([&] {
    lua_State* L = active_;
    int top = lua_gettop(L);
    if (argCount < 0) argCount = 0;
    if (resultCount < 0) resultCount = LUA_MULTRET;
    if (top < argCount + 1) {
      LogSetupError("no function was set up");
      return 0;
    }
    // The results take the places of the function and its arguments: room is needed only for more.
    if (resultCount > argCount + 1 && !lua_checkstack(L, resultCount)) {
      LogSetupError("no room on the script stack");
      lua_pop(L, argCount + 1);
      return 0;
    }
    int base = top - argCount - 1;
    int status = [&] {
      VelmorNativeCall::Level bridge(*this);
      return lua_pcall(L, argCount, resultCount, 0);
    }();
    if (status != 0) {
      LogSetupErrorValue(L);
    } else {
      int after = resultCount >= 0 ? base + resultCount : lua_gettop(L);
      SetPendingResults(after, after - base);
    }
    return 0;
  });
}

std::string VelmorVirtualMachine::RunChunk(const std::string& bytes, const std::string& chunkName,
                                           const std::string& logPrefix) {
  if (!Usable()) return "Script machine is not running";
  return AsEngineCall([&] {
    DropPendingResults();
    lua_State* L = active_;
    int top = lua_gettop(L);
    std::string message;
    if (velmor::script::IsPrecompiled(bytes.data(), bytes.size())) {
      message = velmor::script::PrecompiledRefusal(chunkName[0] == '@' ? chunkName.substr(1)
                                                                       : "script text");
    } else {
      ChunkJob job{L, bytes.data(), bytes.size(), chunkName.c_str(), 0, false};
      RunEnginePush(&LoadAndRun, &job);
      if (job.roomRefused)
        message = "no room on the script stack";
      else if (job.status != 0)
        message = ErrorValueText(L, -1);
    }
    lua_settop(L, top);  // nobody reads a chunk's results
    if (!message.empty() && !logPrefix.empty()) TDebugger::DebugLog(logPrefix + message, 1);
    return message;
  });
}

std::string VelmorVirtualMachine::RunLuaScriptFromDisk(const std::string& path) {
  CurrentScriptFile = path;
  if (VelmorArchive* archive = velmor::datafiles::Archive()) {
    if (auto stream = archive->OpenStream(path)) {
      const auto& data = stream->Bytes();
      std::string text(data.begin(), data.end());
      // Named after its file so that errors point at file and line.
      return RunChunk(text, "@" + path,
                      "Script Error Running Lua Script From String:" + text + " Error:");
    }
  }
  return ReallyRunLuaScriptFromDisk(path);
}

std::string VelmorVirtualMachine::ReallyRunLuaScriptFromDisk(const std::string& path) {
  CurrentScriptFile = path;
  const std::string prefix = "Script Error running ScriptFromDisk:" + path + " Error:";
  std::string chunk, error;
  if (!velmor::script::ReadScriptFile(velmor::datafiles::ResolveDiskPath(path).c_str(), chunk,
                                      error)) {
    if (!Usable()) return "Script machine is not running";
    TDebugger::DebugLog(prefix + error, 1);
    return error;
  }
  return RunChunk(chunk, "@" + path, prefix);
}

std::string VelmorVirtualMachine::GetCurrentScriptFilename() {
  return CurrentScriptFile;
}

std::string VelmorVirtualMachine::RunLuaScriptFromString(const std::string& text) {
  return RunChunk(text, text, "Script Error Running Lua Script From String:" + text + " Error:");
}

std::string VelmorVirtualMachine::RunTypedLine(const std::string& text) {
  return RunChunk(text, text, "");
}

int VelmorVirtualMachine::RegisterFunction(const std::string& name, VelmorNativeFunction function) {
  if (!LuaVM || !function) return 0;
  natives_.push_back(function);
  Registration registration{name.c_str(), static_cast<int>(natives_.size() - 1)};
  if (lua_cpcall(LuaVM, &RegisterNative, &registration) != 0) {
    TDebugger::DebugLog(
        "Script function not registered: " + name + " Error:" + ErrorValueText(LuaVM, -1), 1);
    lua_pop(LuaVM, 1);
  }
  return 0;
}

void VelmorVirtualMachine::RunEnginePush(void (*body)(void*), void* context) {
  VelmorNativeCall::Level bridge(*this);
  if (depth_ > 0) {
    // Inside a native call the state is already in a protected call.
    body(context);
    return;
  }
  if (VelmorScriptManager::RunWithPanicRecovery(body, context)) return;
  panicked_ = true;
  throw velmor::RuntimeError("VM PANICKED!");
}
