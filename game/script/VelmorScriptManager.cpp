#include "game/script/VelmorScriptManager.h"

#include <lua5.1/lua.hpp>

#include <csetjmp>
#include <cstdint>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {

bool g_initialized = false;
std::size_t g_memoryCap = VelmorScriptManager::kDefaultMemoryCap;

long long g_instructionBudget = VelmorScriptManager::kDefaultInstructionBudget;

void ResetLimits() {
  g_memoryCap = VelmorScriptManager::kDefaultMemoryCap;
  g_instructionBudget = VelmorScriptManager::kDefaultInstructionBudget;
}
const velmor::ClassStateReset kMemoryCapState("VelmorScriptManager memory cap and budget",
                                              velmor::StateLayer::Game, &ResetLimits);

}  // namespace

// Only a cache of what the state answers; a fresh start asks the state again.
void VelmorScriptManager::ResetNativeState() {
  LastNativeState() = KnownState{};
}

namespace {

const velmor::ClassStateReset kNativeState("VelmorScriptManager last native state",
                                           velmor::StateLayer::Game,
                                           &VelmorScriptManager::ResetNativeState);
const velmor::ClassStateReset kPanicState("VelmorScriptManager pending panic",
                                          velmor::StateLayer::Game,
                                          &VelmorScriptManager::ResetPendingPanic);

// The innermost point a panic returns to (see RunWithPanicRecovery). Plain data only: the way back
// is a longjmp.
struct PanicRecovery {
  std::jmp_buf where;
  PanicRecovery* outer;
};
PanicRecovery* g_recovery = nullptr;

}  // namespace

std::map<std::string, std::shared_ptr<VelmorVirtualMachine>>& VelmorScriptManager::Machines() {
  static std::map<std::string, std::shared_ptr<VelmorVirtualMachine>> machines;
  return machines;
}

int VelmorScriptManager::Initialized() {
  return g_initialized ? 1 : 0;
}

int VelmorScriptManager::Init() {
  for (auto& [key, machine] : Machines()) {
    // A machine with script calls running stays alive until the last of them returns.
    if (machine && machine->running_ > 0) machine->keepWhileRunning_ = machine;
  }
  Machines().clear();
  g_initialized = true;
  return 0;
}

std::string VelmorScriptManager::KeyOf(lua_State* state) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(state));
}

std::shared_ptr<VelmorVirtualMachine> VelmorScriptManager::CreateVM() {
  if (!g_initialized) Init();
  auto machine = std::make_shared<VelmorVirtualMachine>();
  if (!machine->Open()) {
    TDebugger::DebugLog("Lua VM was unable to Initialize", 1);
    throw velmor::RuntimeError("LUA VM WAS UNABLE TO INITIALIZE");
  }
  machine->SetMemoryLimit(g_memoryCap);
  machine->SetInstructionLimit(g_instructionBudget);
  Machines()[KeyOf(machine->LuaVM)] = machine;
  return machine;
}

void VelmorScriptManager::SetMemoryCap(std::size_t bytes) {
  g_memoryCap = bytes;
}

std::size_t VelmorScriptManager::MemoryCap() {
  return g_memoryCap;
}

void VelmorScriptManager::SetInstructionBudget(long long instructions) {
  g_instructionBudget = instructions;
}

long long VelmorScriptManager::InstructionBudget() {
  return g_instructionBudget;
}

int VelmorScriptManager::Panic(lua_State* state) {
  (void)state;
  TDebugger::DebugLog("Lua VM Panicked", 1);
  PanicPending() = true;
  if (g_recovery) std::longjmp(g_recovery->where, 1);
  // No engine call is on the way back: the Lua library ends the process when this returns.
  TDebugger::DebugLog("VM PANICKED!", 1);
  return 0;
}

bool VelmorScriptManager::RunWithPanicRecovery(void (*body)(void*), void* context) {
  PanicRecovery recovery;
  recovery.outer = g_recovery;
  g_recovery = &recovery;
  // However this call ends (a panic comes back through the setjmp below, into this frame), the
  // outer point is the innermost again.
  struct Uninstall {
    PanicRecovery& recovery;
    ~Uninstall() { g_recovery = recovery.outer; }
  } uninstall{recovery};
  if (setjmp(recovery.where) != 0) return false;
  body(context);
  return true;
}

void VelmorScriptManager::ResetPendingPanic() {
  PanicPending() = false;
}

bool VelmorScriptManager::TakePanic() {
  if (EngineCallsInProgress() != 0) return false;
  PanicPending() = false;
  return true;
}
