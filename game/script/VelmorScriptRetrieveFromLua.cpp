/*
 * Reads a native call's arguments by walking up the Lua stack, one Index step per read whatever
 * the value's kind.
 */
#include "game/script/VelmorScriptRetrieveFromLua.h"

#include "game/script/ScriptValues.h"

using namespace velmor::script;

std::unique_ptr<VelmorScriptRetrieveFromLua> VelmorScriptRetrieveFromLua::Create(lua_State* state) {
  auto reader = std::make_unique<VelmorScriptRetrieveFromLua>();
  reader->LuaVM = state;
  return reader;
}

std::shared_ptr<VelmorScriptableObject> VelmorScriptRetrieveFromLua::RetrieveObject() {
  // Stepping first makes the first read use slot 1, the lowest in the frame.
  ++Index;
  return LuaVM ? ToObject(LuaVM, Index) : nullptr;
}

std::string VelmorScriptRetrieveFromLua::RetrieveString() {
  ++Index;
  return LuaVM ? ToText(LuaVM, Index) : std::string();
}

std::string VelmorScriptRetrieveFromLua::RetrieveError() {
  return RetrieveString();
}
