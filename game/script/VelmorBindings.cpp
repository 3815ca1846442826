#include "game/script/VelmorBindings.h"

#include <string>

#include "foundation/debug/TDebugger.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/bindings/BindingCall.h"

using velmor::script::BindingCall;
using velmor::script::Nothing;
using velmor::script::Register;

namespace {

// (text): the text to the debug log.
int DebugLog(BindingCall& call) {
  const std::string text = call.Text();
  call.Done();
  TDebugger::DebugLog(text, 0);
  return 0;
}

// (Int): the number as decimal text to the debug log.
int DebugInteger(BindingCall& call) {
  const int value = call.Int();
  call.Done();
  TDebugger::DebugLog(std::to_string(value), 0);
  return 0;
}

// (text): "Script:" and the text to the serious-error log; the script goes on.
int RunTimeError(BindingCall& call) {
  const std::string text = call.Text();
  call.Done();
  TDebugger::DebugLog("Script:" + text, 1);
  return 0;
}

}  // namespace

int VelmorBindings::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"DebugLog", DebugLog>(machine);
  Register<"DebugInteger", DebugInteger>(machine);
  Register<"RunTimeError", RunTimeError>(machine);
  // A place for a debugger to stop; does nothing.
  Register<"DebugStop", Nothing>(machine);
  return 0;
}

int VelmorBindings::Lua_Shutdown(VelmorVirtualMachine* machine) {
  (void)machine;
  return 0;
}
