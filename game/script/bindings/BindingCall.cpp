/*
 * Checks native arguments before they are read, and words the script errors and log lines that
 * follow. The checks look at the position after the machine's read index without moving it, so the
 * read that comes next still takes the same argument. Failures leave by exception through Fail,
 * while Skip only writes a log line and lets the caller go on. The same code looks up level
 * objects by name and collects registered names without a Lua state.
 */
#include "game/script/bindings/BindingCall.h"

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <cstdio>

#include "engine/files/DataFiles.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/ScriptReadPolicy.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"

namespace velmor::script {

namespace {

// The script file and line of the call in progress on `state`, for log lines.
std::string CallSite(lua_State* state) {
  lua_Debug where{};
  // Level 0 is the running native itself, so the search starts at its caller. Frames without a
  // current line, such as C functions, are passed over, and after level 7 the answer is "?".
  for (int level = 1; state && level < 8 && lua_getstack(state, level, &where) == 1; ++level) {
    if (lua_getinfo(state, "Sl", &where) != 0 && where.currentline > 0) {
      return std::string(where.short_src) + ":" + std::to_string(where.currentline);
    }
  }
  return "?";
}

// A machine without a state that only notes the names registered in it.
class NameRecorder : public VelmorVirtualMachine {
 public:
  int RegisterFunction(const std::string& name, VelmorNativeFunction /*function*/) override {
    names.push_back(name);
    return 0;
  }
  std::vector<std::string> names;
};

}  // namespace

std::shared_ptr<VelmorScriptableObject> LevelObject(const std::string& name) {
  const std::shared_ptr<VelmorLevel>& level = VelmorGame::CurrentLevel;
  if (!level) return nullptr;
  const auto found = level->ObjectList.find(name);
  return found == level->ObjectList.end() ? nullptr : found->second;
}

std::string BindingCall::ObjectProblem(const char* what) const {
  lua_State* state = In().LuaVM;
  // Index is the position of the argument last read, and Lua counts from 1: with Index 0 the next
  // argument is 1.
  const int position = In().Index + 1;
  const std::string argument = "argument " + std::to_string(position) + " (" + what + ")";
  if (!state || position > lua_gettop(state)) return argument + " is missing";
  switch (lua_type(state, position)) {
    case LUA_TLIGHTUSERDATA: {
      // Scripts hold objects as integer handles in light userdata, so a handle can outlive its
      // object; the lookup then finds nothing.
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
  // Empty text skips the check and is returned as it is, so a body must handle an empty path
  // itself.
  if (!path.empty() && !ScriptMayRead(path)) {
    Fail(Argument(what) + " \"" + path + "\" is " + kScriptReadRefusal);
  }
  return path;
}

void BindingCall::Expect(int type, const char* what) {
  lua_State* state = In().LuaVM;
  const int position = In().Index + 1;
  const int found = state ? lua_type(state, position) : LUA_TNONE;
  if (found == type) return;
  Refuse(position, what, found == LUA_TNONE ? "nothing" : lua_typename(state, found));
}

std::string BindingCall::FoundNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

void BindingCall::Refuse(int position, const char* what, const std::string& found) {
  // The throw leaves the body before its own Done, so reading is ended here first and the next
  // native starts at argument 1.
  Done();
  Fail("argument " + std::to_string(position) + " must be " + what + ", got " + found);
}

void BindingCall::Skip(const std::string& why) const {
  TDebugger::DebugLog(std::string(name_) + ": " + why + ", step skipped (" + CallSite(state_) +
                      ")");
}

void RunBindingScript(VelmorVirtualMachine* machine, const std::string& path) {
  if (datafiles::GetFileType(path) == datafiles::kFile) machine->RunLuaScriptFromDisk(path);
}

std::vector<std::string> RegisteredNames(
    const std::function<void(VelmorVirtualMachine* machine)>& registration) {
  NameRecorder recorder;
  registration(&recorder);
  // A member of a local is not moved by a plain return, hence the explicit move.
  return std::move(recorder.names);
}

}  // namespace velmor::script
