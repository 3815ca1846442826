#include "game/script/VelmorScriptReturnFromLua.h"

#include "game/script/ScriptValues.h"
#include "game/script/VelmorVirtualMachine.h"

using namespace velmor::script;

std::unique_ptr<VelmorScriptReturnFromLua> VelmorScriptReturnFromLua::Create(lua_State* state) {
  auto reader = std::make_unique<VelmorScriptReturnFromLua>();
  reader->LuaVM = state;
  return reader;
}

int VelmorScriptReturnFromLua::NextPosition() {
  --Index;
  if (!LuaVM) return 0;
  if (!machine_) {
    // A reader without a machine reads whatever is on the stack.
    return -Index <= lua_gettop(LuaVM) ? Index : 0;
  }
  if (-Index > available_) return 0;
  const auto& pending = machine_->pending_;
  if (!pending.valid || pending.thread != LuaVM || lua_gettop(LuaVM) != pending.top) return 0;
  return Index;
}

int VelmorScriptReturnFromLua::ReturnInteger() {
  int position = NextPosition();
  return position ? ToInteger(LuaVM, position) : 0;
}

int VelmorScriptReturnFromLua::ReturnBoolean() {
  int position = NextPosition();
  return position ? ToBoolean(LuaVM, position) : 0;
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
    int count = -Index < inFrame ? -Index : inFrame;
    if (count > 0) lua_pop(LuaVM, count);
  }
  Index = 0;
  return 0;
}
