#pragma once
// The argument reader of a machine: a native function reads its arguments with it, first argument
// first, and ends with FinishRetrieving. Every conversion is total: a missing argument or a value
// of the wrong kind reads as 0, 0.0, empty text or no object, never as an error.

#include <memory>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"
#include "game/script/ScriptValues.h"

struct lua_State;

class VelmorScriptRetrieveFromLua {
 public:
  static std::unique_ptr<VelmorScriptRetrieveFromLua> Create(lua_State* state);

  // The object whose handle the next argument holds; no object for a released handle, nil, a
  // number or any other kind of value.
  std::shared_ptr<VelmorScriptableObject> RetrieveObject();
  // RetrieveObject narrowed to the class a function expects: no object when it is of another class.
  template <class T>
  std::shared_ptr<T> RetrieveObjectAs() {
    return std::dynamic_pointer_cast<T>(RetrieveObject());
  }
  // A number truncated toward zero (numeric text converts as the script language converts it,
  // values beyond the Int range are clamped); anything else 0.
  // Defined here: natives read their numbers with it on every call.
  int RetrieveInteger() {
    ++Index;
    return LuaVM ? velmor::script::ToInteger(LuaVM, Index) : 0;
  }
  float RetrieveFloat() {
    ++Index;
    return LuaVM ? velmor::script::ToFloat(LuaVM, Index) : 0.0f;
  }
  // The value's bytes; a number is converted to its script text; anything else empty text.
  std::string RetrieveString();
  // 0 for nil and false, 1 for every other value (the number 0 and empty text included).
  int RetrieveBoolean() {
    ++Index;
    return LuaVM ? velmor::script::ToBoolean(LuaVM, Index) : 0;
  }
  // As RetrieveString, for an error message.
  // Nothing in the game calls it; it completes the class's operations.
  std::string RetrieveError();
  // Removes the values read from the top of the stack (never more than the frame holds).
  int FinishRetrieving() {
    if (LuaVM) {
      const int inFrame = lua_gettop(LuaVM);
      const int count = Index < inFrame ? Index : inFrame;
      if (count > 0) lua_pop(LuaVM, count);
    }
    Index = 0;
    return 0;
  }

  // The state read from: the machine's state, or the coroutine of the native call in progress.
  lua_State* LuaVM = nullptr;
  // How many values were read since the last finish.
  int Index = 0;
};
