#pragma once
// The result queue of a machine: a native function queues its results in the order the script
// receives them and ends with `return SendAll()`; the engine queues the arguments of a script
// function the same way between SetupLuaFunction and RunSetupLuaFunction.

#include <lua5.1/lua.hpp>

#include <cstddef>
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

// The queue's items in queue order. An item taken off the queue stays built for the next value
// queued in its place (a text keeps its buffer), so queueing allocates nothing once the queue has
// reached its working length. Items never move: a push that runs a script finalizer, whose native
// queues values of its own, leaves the items being pushed where they are.
class VelmorScriptSendList {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const VelmorScriptSendItem& operator[](std::size_t i) const {
    return blocks_[i / kBlock][i % kBlock];
  }
  // Item `i` and how many items lie next to it in memory from there on (at least 1; `i` must be
  // below size()).
  const VelmorScriptSendItem* Run(std::size_t i, std::size_t& length) const {
    length = kBlock - i % kBlock;
    return &blocks_[i / kBlock][i % kBlock];
  }
  // A new last item of the given type; its other fields hold whatever they held.
  VelmorScriptSendItem& Append(int type) {
    if (size_ == capacity_) Grow();
    VelmorScriptSendItem& item = blocks_[size_ / kBlock][size_ % kBlock];
    ++size_;
    item.SendType = type;
    return item;
  }
  // Drops the items from `size` on.
  void Truncate(std::size_t size) {
    if (size < size_) size_ = size;
  }
  void clear() { size_ = 0; }

 private:
  // Items live in blocks that stay where they are until the queue goes.
  static constexpr std::size_t kBlock = 16;
  void Grow() {
    blocks_.push_back(std::make_unique<VelmorScriptSendItem[]>(kBlock));
    capacity_ += kBlock;
  }
  std::vector<std::unique_ptr<VelmorScriptSendItem[]>> blocks_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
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

  // The plain values are queued here, without a call: bindings queue one on almost every call.
  int SendInteger(int value) {
    List.Append(SENDTYPE_INT).IntData = value;
    return 0;
  }
  int SendFloat(float value) {
    List.Append(SENDTYPE_NUMBER).NumberData = static_cast<double>(value);
    return 0;
  }
  int SendBoolean(int value) {
    List.Append(SENDTYPE_BOOLEAN).BooleanData = value != 0 ? 1 : 0;
    return 0;
  }
  // The text's bytes up to its first NUL byte.
  int SendString(const std::string& value);
  int SendNil() {
    List.Append(SENDTYPE_NIL);
    return 0;
  }
  // The object's handle (issued now when it has none); nil for no object.
  int SendObject(const std::shared_ptr<VelmorScriptableObject>& object);
  int SendObject(VelmorScriptableObject* object);
  // Pushes the queued values in queue order, empties the queue and returns how many were pushed.
  // Defined here for the common case, a few plain values (no text) pushed onto a C frame of the
  // machine's that has room for them: nothing on that way can raise an error or allocate.
  int SendAll() {
    const std::size_t size = List.size();
    if (size > base_ && size - base_ <= kValuesPushedHere && machineDepth_ && LuaVM &&
        !*machinePanicked_ && (*machineDepth_ > 0 || LuaVM == *machineState_) &&
        lua_gettop(LuaVM) + static_cast<int>(size - base_) <= LUA_MINSTACK) {
      std::size_t run = 0;
      const VelmorScriptSendItem* items = List.Run(base_, run);
      const std::size_t count = size - base_;
      if (run >= count) {
        std::size_t plain = 0;
        while (plain < count && items[plain].SendType != SENDTYPE_STRING) ++plain;
        if (plain == count) {
          for (std::size_t i = 0; i < count; ++i) PushPlain(LuaVM, items[i]);
          List.Truncate(base_);
          return static_cast<int>(count);
        }
      }
    }
    return SendQueued();
  }
  // Pushes one queued value that is not text (a push that cannot fail where the frame has room).
  static void PushPlain(lua_State* L, const VelmorScriptSendItem& item) {
    switch (item.SendType) {
      case SENDTYPE_INT:
        lua_pushinteger(L, static_cast<lua_Integer>(item.IntData));
        break;
      case SENDTYPE_BOOLEAN:
        lua_pushboolean(L, item.BooleanData != 0);
        break;
      case SENDTYPE_LIGHTUSERDATA:
        lua_pushlightuserdata(L, item.LightUserDataData);
        break;
      case SENDTYPE_NUMBER:
        lua_pushnumber(L, static_cast<lua_Number>(item.NumberData));
        break;
      default:
        lua_pushnil(L);
        break;
    }
  }

  lua_State* LuaVM = nullptr;
  // The queued values in queue order. Items below `base_` belong to an outer native call that
  // is waiting for a nested one; SendAll pushes only the items queued since.
  VelmorScriptSendList List;

 private:
  friend class VelmorVirtualMachine;
  friend struct VelmorNativeCall;
  // Bindings queue one or two values on almost every call; more take the way out of line.
  static constexpr std::size_t kValuesPushedHere = 4;
  // SendAll's way out of line, for every case.
  int SendQueued();
  // SendAll's general way for the items from `plain` on (of `count`), the leading plain ones
  // pushed already.
  int SendRest(std::size_t count, std::size_t plain);
  std::size_t base_ = 0;
  VelmorVirtualMachine* machine_ = nullptr;
  // The machine's own panic flag, native-call depth and state, where SendAll's inline way reads
  // them (null for a queue without a machine; the machine owns the queue, so they outlive it).
  const bool* machinePanicked_ = nullptr;
  const int* machineDepth_ = nullptr;
  lua_State* const* machineState_ = nullptr;
};
