#pragma once
// The result reader of a machine: after a script function was called by name, the engine reads its
// results last result first (the first read takes the top of the stack) and ends with
// FinishReturning. Only the results of that call can be read: reading past them, or after a call
// that failed, gives the defaults (0, false, empty text) and removes nothing.

#include <memory>
#include <string>

struct lua_State;
class VelmorVirtualMachine;

class VelmorScriptReturnFromLua {
 public:
  static std::unique_ptr<VelmorScriptReturnFromLua> Create(lua_State* state);

  int ReturnInteger();
  int ReturnBoolean();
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
  int NextPosition();
  // Set by the machine: how many results the last call left on top of the stack.
  int available_ = 0;
  // The machine that owns this reader (its pending results are dropped by FinishReturning).
  VelmorVirtualMachine* machine_ = nullptr;
};
