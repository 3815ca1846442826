#include "game/script/VelmorScriptSendToLua.h"

#include <lua5.1/lua.hpp>

#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {

struct PushJob {
  lua_State* state;
  const VelmorScriptSendItem* items;
  std::size_t count;
  bool roomRefused;
};

// Runs under panic recovery when the engine pushes outside any script call: plain data only.
void PushItems(void* context) {
  auto* job = static_cast<PushJob*>(context);
  lua_State* L = job->state;
  if (!lua_checkstack(L, static_cast<int>(job->count))) {
    job->roomRefused = true;
    return;
  }
  for (std::size_t i = 0; i < job->count; ++i) {
    const VelmorScriptSendItem& item = job->items[i];
    switch (item.SendType) {
      case VelmorScriptSendToLua::SENDTYPE_INT:
        lua_pushinteger(L, static_cast<lua_Integer>(item.IntData));
        break;
      case VelmorScriptSendToLua::SENDTYPE_BOOLEAN:
        lua_pushboolean(L, item.BooleanData != 0);
        break;
      case VelmorScriptSendToLua::SENDTYPE_LIGHTUSERDATA:
        lua_pushlightuserdata(L, item.LightUserDataData);
        break;
      case VelmorScriptSendToLua::SENDTYPE_NUMBER:
        lua_pushnumber(L, static_cast<lua_Number>(item.NumberData));
        break;
      case VelmorScriptSendToLua::SENDTYPE_STRING:
        lua_pushstring(L, item.StringData.c_str());  // ends at the first NUL byte
        break;
      default:
        lua_pushnil(L);
        break;
    }
  }
}

}  // namespace

std::unique_ptr<VelmorScriptSendToLua> VelmorScriptSendToLua::Create(lua_State* state) {
  auto queue = std::make_unique<VelmorScriptSendToLua>();
  queue->LuaVM = state;
  return queue;
}

VelmorScriptSendItem& VelmorScriptSendToLua::Append(int type) {
  VelmorScriptSendItem& item = List.emplace_back();
  item.SendType = type;
  return item;
}

int VelmorScriptSendToLua::SendInteger(int value) {
  Append(SENDTYPE_INT).IntData = value;
  return 0;
}

int VelmorScriptSendToLua::SendFloat(float value) {
  Append(SENDTYPE_NUMBER).NumberData = static_cast<double>(value);
  return 0;
}

int VelmorScriptSendToLua::SendBoolean(int value) {
  Append(SENDTYPE_BOOLEAN).BooleanData = value != 0 ? 1 : 0;
  return 0;
}

int VelmorScriptSendToLua::SendString(const std::string& value) {
  Append(SENDTYPE_STRING).StringData = value;
  return 0;
}

int VelmorScriptSendToLua::SendNil() {
  Append(SENDTYPE_NIL);
  return 0;
}

int VelmorScriptSendToLua::SendObject(VelmorScriptableObject* object) {
  if (!object) return SendNil();
  int handle = object->GetIntHandle();
  Append(SENDTYPE_LIGHTUSERDATA).LightUserDataData =
      reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
  return 0;
}

int VelmorScriptSendToLua::SendObject(const std::shared_ptr<VelmorScriptableObject>& object) {
  return SendObject(object.get());
}

int VelmorScriptSendToLua::SendAll() {
  if (base_ > List.size()) base_ = List.size();
  std::size_t count = List.size() - base_;
  if (count == 0) return 0;
  if (!LuaVM || (machine_ && machine_->panicked_)) {
    // A destroyed or panicked machine takes nothing more.
    List.erase(List.begin() + static_cast<std::ptrdiff_t>(base_), List.end());
    return 0;
  }
  PushJob job{LuaVM, List.data() + base_, count, false};
  bool ok = true;
  if (machine_ && machine_->depth_ == 0) {
    // Outside any script call a failing push would panic the state: come back here instead.
    ok = VelmorScriptManager::RunWithPanicRecovery(&PushItems, &job);
  } else {
    PushItems(&job);
  }
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(base_), List.end());
  if (!ok) {
    if (machine_) machine_->panicked_ = true;
    VelmorScriptManager::TakePanicAtOutermost();
    throw velmor::RuntimeError("VM PANICKED!");
  }
  if (job.roomRefused) {
    // Pushing past the end of the stack would corrupt memory: send nothing instead.
    TDebugger::DebugLog("Script values not sent: no room on the script stack for " +
                            std::to_string(count) + " values",
                        1);
    return 0;
  }
  return static_cast<int>(count);
}
