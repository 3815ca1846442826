#include "game/script/VelmorBindings.h"

#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {

// (text): the text to the debug log.
int DebugLog(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  std::string text = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  TDebugger::DebugLog(text, 0);
  return 0;
}

// (Int): the number as decimal text to the debug log.
int DebugInteger(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  int value = vm->RetrieveFromLua->RetrieveInteger();
  vm->RetrieveFromLua->FinishRetrieving();
  TDebugger::DebugLog(std::to_string(value), 0);
  return 0;
}

// (text): "Script:" and the text to the serious-error log; the script goes on.
int RunTimeError(lua_State* state) {
  VelmorVirtualMachine* vm = VelmorScriptManager::GetVirtualMachine(state);
  if (!vm) return 0;
  std::string text = vm->RetrieveFromLua->RetrieveString();
  vm->RetrieveFromLua->FinishRetrieving();
  TDebugger::DebugLog("Script:" + text, 1);
  return 0;
}

// A place for a debugger to stop; does nothing.
int DebugStop(lua_State* state) {
  (void)state;
  return 0;
}

}  // namespace

int VelmorBindings::Lua_Init(VelmorVirtualMachine* machine) {
  machine->RegisterFunction("DebugLog", DebugLog);
  machine->RegisterFunction("DebugInteger", DebugInteger);
  machine->RegisterFunction("RunTimeError", RunTimeError);
  machine->RegisterFunction("DebugStop", DebugStop);
  return 0;
}

int VelmorBindings::Lua_Shutdown(VelmorVirtualMachine* machine) {
  (void)machine;
  return 0;
}
