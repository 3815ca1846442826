#pragma once
// The result queue of a machine: a native function queues its results in the order the script
// receives them and ends with `return SendAll()`; the engine queues the arguments of a script
// function the same way between SetupLuaFunction and RunSetupLuaFunction.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"

struct lua_State;
class VelmorVirtualMachine;

// One queued value.
struct VelmorScriptSendItem {
  int SendType = 0;
  std::int64_t IntData = 0;
  std::string StringData;
  int BooleanData = 0;
  void* LightUserDataData = nullptr;
  double NumberData = 0.0;
};

class VelmorScriptSendToLua {
 public:
  static constexpr int SENDTYPE_NIL = 0;
  static constexpr int SENDTYPE_INT = 1;
  static constexpr int SENDTYPE_BOOLEAN = 3;
  static constexpr int SENDTYPE_LIGHTUSERDATA = 5;
  static constexpr int SENDTYPE_NUMBER = 6;
  static constexpr int SENDTYPE_STRING = 7;

  static std::unique_ptr<VelmorScriptSendToLua> Create(lua_State* state);

  int SendInteger(int value);
  int SendFloat(float value);
  int SendBoolean(int value);
  // The text's bytes up to its first NUL byte.
  int SendString(const std::string& value);
  int SendNil();
  // The object's handle (issued now when it has none); nil for no object.
  int SendObject(const std::shared_ptr<VelmorScriptableObject>& object);
  int SendObject(VelmorScriptableObject* object);
  // Pushes the queued values in queue order, empties the queue and returns how many were pushed.
  int SendAll();

  lua_State* LuaVM = nullptr;
  // The queued values in queue order. Items below `base_` belong to an outer native call that
  // is waiting for a nested one; SendAll pushes only the items queued since.
  std::vector<VelmorScriptSendItem> List;

 private:
  friend class VelmorVirtualMachine;
  friend struct VelmorNativeCall;
  VelmorScriptSendItem& Append(int type);
  std::size_t base_ = 0;
  VelmorVirtualMachine* machine_ = nullptr;
};
