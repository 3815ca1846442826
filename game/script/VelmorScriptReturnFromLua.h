#pragma once
// The result reader of a machine: after a script function was called by name, the engine reads its
// results last result first (the first read takes the top of the stack) and ends with
// FinishReturning. Only the results of that call can be read: reading past them, or after a call
// that failed, gives the defaults (0, false, empty text) and removes nothing.

#include <memory>
#include <string>

#include "game/script/ScriptValues.h"

struct lua_State;
class VelmorVirtualMachine;

// The results an engine call left on top of a stack, as the machine noted them when the call
// returned: they can be read only while that stack's top is still where the call left it.
struct VelmorScriptPendingResults {
  bool valid = false;
  int depth = 0;  // the machine's native-call depth the call ran at
  lua_State* thread = nullptr;
  int top = 0;
  int count = 0;
};

class VelmorScriptReturnFromLua {
 public:
  static std::unique_ptr<VelmorScriptReturnFromLua> Create(lua_State* state);

  // Defined here: the engine reads a result after almost every call that has one.
  int ReturnInteger() {
    const int position = NextPosition();
    return position ? velmor::script::ToInteger(LuaVM, position) : 0;
  }
  int ReturnBoolean() {
    const int position = NextPosition();
    return position ? velmor::script::ToBoolean(LuaVM, position) : 0;
  }
  std::string ReturnError();
  // Removes the results of the call from the stack and sets Index back to 0.
  int FinishReturning();

  lua_State* LuaVM = nullptr;
  // 0 at rest, then -1, -2, ... as results are read.
  int Index = 0;

 private:
  friend class VelmorVirtualMachine;
  friend struct VelmorNativeCall;
  // The next read's stack position, or 0 when the call left no result there.
  int NextPosition() {
    --Index;
    if (!LuaVM) return 0;
    if (!pending_) {
      // A reader without a machine reads whatever is on the stack.
      return -Index <= lua_gettop(LuaVM) ? Index : 0;
    }
    if (-Index > available_ || !pending_->valid || pending_->thread != LuaVM ||
        lua_gettop(LuaVM) != pending_->top)
      return 0;
    return Index;
  }
  // Set by the machine: how many results the last call left on top of the stack.
  int available_ = 0;
  // The machine that owns this reader (its pending results are dropped by FinishReturning), and
  // its note of those results; both null for a reader of its own.
  VelmorVirtualMachine* machine_ = nullptr;
  const VelmorScriptPendingResults* pending_ = nullptr;
};
