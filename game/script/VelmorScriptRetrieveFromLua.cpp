#include "game/script/VelmorScriptRetrieveFromLua.h"

#include "game/script/ScriptValues.h"

using namespace velmor::script;

std::unique_ptr<VelmorScriptRetrieveFromLua> VelmorScriptRetrieveFromLua::Create(lua_State* state) {
  auto reader = std::make_unique<VelmorScriptRetrieveFromLua>();
  reader->LuaVM = state;
  return reader;
}

std::shared_ptr<VelmorScriptableObject> VelmorScriptRetrieveFromLua::RetrieveObject() {
  return ToObject(LuaVM, ++Index);
}

int VelmorScriptRetrieveFromLua::RetrieveInteger() { return ToInteger(LuaVM, ++Index); }

float VelmorScriptRetrieveFromLua::RetrieveFloat() { return ToFloat(LuaVM, ++Index); }

std::string VelmorScriptRetrieveFromLua::RetrieveString() { return ToText(LuaVM, ++Index); }

int VelmorScriptRetrieveFromLua::RetrieveBoolean() { return ToBoolean(LuaVM, ++Index); }

std::string VelmorScriptRetrieveFromLua::RetrieveError() { return ToText(LuaVM, ++Index); }

int VelmorScriptRetrieveFromLua::FinishRetrieving() {
  int inFrame = lua_gettop(LuaVM);
  int count = Index < inFrame ? Index : inFrame;
  if (count > 0) lua_pop(LuaVM, count);
  Index = 0;
  return 0;
}
