#include "game/script/VelmorScriptSendToLua.h"

#include <lua5.1/lua.hpp>

#include "foundation/core/Error.h"
#include "foundation/debug/TDebugger.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace {

struct PushJob {
  lua_State* state;
  const VelmorScriptSendList* list;
  std::size_t first;  // the first item to push
  std::size_t count;
  bool roomRefused;
};

// Pushes one queued value; only a STRING item can allocate (and so raise an error).
inline void PushItem(lua_State* L, const VelmorScriptSendItem& item) {
  if (item.SendType == VelmorScriptSendToLua::SENDTYPE_STRING)
    lua_pushstring(L, item.StringData.c_str());  // ends at the first NUL byte
  else
    VelmorScriptSendToLua::PushPlain(L, item);
}

// Runs under panic recovery when the engine pushes outside any script call: plain data only.
void PushItems(void* context) {
  auto* job = static_cast<PushJob*>(context);
  lua_State* L = job->state;
  if (!lua_checkstack(L, static_cast<int>(job->count))) {
    job->roomRefused = true;
    return;
  }
  for (std::size_t i = 0; i < job->count; ++i) PushItem(L, (*job->list)[job->first + i]);
}

// Pushes the leading items that cannot raise an error, as long as the stack has room for them
// without growing: every C frame (the state's base frame and every native's) is given LUA_MINSTACK
// slots above its base, so below that nothing is allocated. Answers how many were pushed; the
// rest (from the first STRING item on, or all when room is not known) take the checked way.
std::size_t PushPlainItems(lua_State* L, const VelmorScriptSendList& list, std::size_t first,
                           std::size_t count) {
  if (count > static_cast<std::size_t>(LUA_MINSTACK) ||
      lua_gettop(L) + static_cast<int>(count) > LUA_MINSTACK)
    return 0;
  std::size_t pushed = 0;
  while (pushed < count) {
    std::size_t length = 0;
    const VelmorScriptSendItem* item = list.Run(first + pushed, length);
    const std::size_t end = pushed + (length < count - pushed ? length : count - pushed);
    for (; pushed < end; ++pushed, ++item) {
      // Ints first: bindings send them most.
      if (item->SendType == VelmorScriptSendToLua::SENDTYPE_INT) {
        lua_pushinteger(L, static_cast<lua_Integer>(item->IntData));
        continue;
      }
      if (item->SendType == VelmorScriptSendToLua::SENDTYPE_STRING) return pushed;
      PushItem(L, *item);
    }
  }
  return pushed;
}

}  // namespace

std::unique_ptr<VelmorScriptSendToLua> VelmorScriptSendToLua::Create(lua_State* state) {
  auto queue = std::make_unique<VelmorScriptSendToLua>();
  queue->LuaVM = state;
  return queue;
}

int VelmorScriptSendToLua::SendString(const std::string& value) {
  List.Append(SENDTYPE_STRING).StringData = value;
  return 0;
}

int VelmorScriptSendToLua::SendObject(VelmorScriptableObject* object) {
  if (!object) return SendNil();
  int handle = object->GetIntHandle();
  List.Append(SENDTYPE_LIGHTUSERDATA).LightUserDataData =
      reinterpret_cast<void*>(static_cast<std::intptr_t>(handle));
  return 0;
}

int VelmorScriptSendToLua::SendObject(const std::shared_ptr<VelmorScriptableObject>& object) {
  return SendObject(object.get());
}

int VelmorScriptSendToLua::SendQueued() {
  if (base_ > List.size()) base_ = List.size();
  std::size_t count = List.size() - base_;
  if (count == 0) return 0;
  if (!LuaVM || (machine_ && machine_->panicked_)) {
    // A destroyed or panicked machine takes nothing more.
    List.Truncate(base_);
    return 0;
  }
  // The queue pushes onto the state's base frame (outside script calls) or the innermost native's
  // frame: both are C frames.
  const bool cFrame = machine_ && (machine_->depth_ > 0 || LuaVM == machine_->LuaVM);
  const std::size_t plain = cFrame ? PushPlainItems(LuaVM, List, base_, count) : 0;
  if (plain == count) {
    List.Truncate(base_);
    return static_cast<int>(count);
  }
  return SendRest(count, plain);
}

int VelmorScriptSendToLua::SendRest(std::size_t count, std::size_t plain) {
  PushJob job{LuaVM, &List, base_ + plain, count - plain, false};
  bool ok = true;
  if (machine_ && machine_->depth_ == 0) {
    // Outside any script call a failing push would panic the state: come back here instead.
    ok = VelmorScriptManager::RunWithPanicRecovery(&PushItems, &job);
  } else {
    PushItems(&job);
  }
  List.Truncate(base_);
  if (!ok) {
    if (machine_) machine_->panicked_ = true;
    VelmorScriptManager::TakePanicAtOutermost();
    throw velmor::RuntimeError("VM PANICKED!");
  }
  if (job.roomRefused) {
    lua_pop(LuaVM, static_cast<int>(plain));
    // Pushing past the end of the stack would corrupt memory: send nothing instead.
    TDebugger::DebugLog("Script values not sent: no room on the script stack for " +
                            std::to_string(count) + " values",
                        1);
    return 0;
  }
  return static_cast<int>(count);
}
