#include "game/script/bindings/BindingCall.h"

#include <lua5.1/lua.hpp>

#include <cstdint>

#include "engine/files/DataFiles.h"
#include "game/script/ScriptReadPolicy.h"

namespace velmor::script {

std::string BindingCall::ObjectProblem(const char* what) const {
  lua_State* state = In().LuaVM;
  const int position = In().Index + 1;
  const std::string argument = "argument " + std::to_string(position) + " (" + what + ")";
  if (!state || position > lua_gettop(state)) return argument + " is missing";
  switch (lua_type(state, position)) {
    case LUA_TLIGHTUSERDATA: {
      const auto handle = reinterpret_cast<std::intptr_t>(lua_touserdata(state, position));
      if (VelmorScriptableObject::FromIntHandle(handle)) return {};
      return argument + " is an object that no longer exists";
    }
    case LUA_TNIL:
      return argument + " is nil";
    default:
      return argument + " is a " + lua_typename(state, lua_type(state, position)) +
             ", not an object";
  }
}

bool BindingCall::NextIsNil() const {
  lua_State* state = In().LuaVM;
  const int position = In().Index + 1;
  return !state || position > lua_gettop(state) || lua_isnil(state, position);
}

std::string BindingCall::Path(const char* what) {
  std::string path = In().RetrieveString();
  if (!path.empty() && !ScriptMayRead(path)) {
    Fail(Argument(what) + " \"" + path + "\" is " + kScriptReadRefusal);
  }
  return path;
}

void RunBindingScript(VelmorVirtualMachine* machine, const std::string& path) {
  if (datafiles::GetFileType(path) == datafiles::kFile) machine->RunLuaScriptFromDisk(path);
}

}  // namespace velmor::script
