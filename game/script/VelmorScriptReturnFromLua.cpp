/*
 * Reads a call's results from the stack top downward through negative positions, then removes
 * them, by way of the owning machine when there is one.
 */
#include "game/script/VelmorScriptReturnFromLua.h"

#include "game/script/ScriptValues.h"
#include "game/script/VelmorVirtualMachine.h"

using namespace velmor::script;

std::unique_ptr<VelmorScriptReturnFromLua> VelmorScriptReturnFromLua::Create(lua_State* state) {
  auto reader = std::make_unique<VelmorScriptReturnFromLua>();
  reader->LuaVM = state;
  return reader;
}

std::string VelmorScriptReturnFromLua::ReturnError() {
  int position = NextPosition();
  return position ? ToText(LuaVM, position) : std::string();
}

int VelmorScriptReturnFromLua::FinishReturning() {
  if (machine_) {
    machine_->DropPendingResults();
  } else if (LuaVM) {
    int inFrame = lua_gettop(LuaVM);
    // Index counts down, so -3 means three reads; the cap keeps lua_pop within the frame.
    int count = -Index < inFrame ? -Index : inFrame;
    if (count > 0) lua_pop(LuaVM, count);
  }
  Index = 0;
  return 0;
}
