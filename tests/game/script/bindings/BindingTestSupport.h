#pragma once
// A machine with the standard bindings and the ways the binding tests call it: a chunk that must
// run, a chunk that must fail with a script error, a value the script computes, and objects handed
// to the script as handles (a live one of no binding class and one already destroyed, as the
// globals `plain` and `stale`). BindingScripts goes beside any fixture; BindingTest is the plain
// one.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "tests/support/Logs.h"

namespace velmor::test {

class BindingScripts {
 public:
  void OpenMachine() {
    vm = VelmorScriptManager::CreateVM();
    vm->LoadStandardBindings();
    plain_ = std::make_shared<VelmorScriptableObject>();
    SetObject("plain", plain_);
    auto gone = std::make_shared<VelmorScriptableObject>();
    SetObject("stale", gone);
    gone->Destroy();
  }
  void CloseMachine() {
    if (plain_) plain_->Destroy();
    plain_.reset();
    if (vm) vm->Destroy();
    vm.reset();
  }

  // The object's handle (nil for none) as the script global `name`.
  void SetObject(const std::string& name, const std::shared_ptr<VelmorScriptableObject>& object) {
    lua_State* L = vm->LuaVM;
    if (object) {
      lua_pushlightuserdata(
          L, reinterpret_cast<void*>(static_cast<std::intptr_t>(object->GetIntHandle())));
    } else {
      lua_pushnil(L);
    }
    lua_setglobal(L, name.c_str());
  }

  void Script(const std::string& text) { ASSERT_EQ(vm->RunLuaScriptFromString(text), "") << text; }
  // The script error of a chunk ("" when it ran).
  std::string ErrorOf(const std::string& text) { return vm->RunLuaScriptFromString(text); }
  // What the expression gives, as Lua's tostring writes it (several values joined by spaces).
  std::string Result(const std::string& expression) {
    Script(
        "ResultText = table.concat((function(...) local t = {} for i = 1, select('#', ...) do "
        "t[i] = tostring((select(i, ...))) end return t end)(" +
        expression + "), ' ')");
    lua_getglobal(vm->LuaVM, "ResultText");
    std::string text = lua_isstring(vm->LuaVM, -1) ? lua_tostring(vm->LuaVM, -1) : "?";
    lua_pop(vm->LuaVM, 1);
    return text;
  }

  // Every way an object argument can be wrong gives a script error naming the function and the
  // argument's place: nil, a number, text, an object of no binding class, a destroyed object, and
  // (when the argument is the last) leaving it out. `before` and `after` are the other arguments.
  void ExpectObjectChecked(const std::string& function, int position, const std::string& before,
                           const std::string& after) {
    const std::vector<std::string> wrong = {"nil", "7", "'text'", "plain", "stale"};
    for (const std::string& value : wrong) {
      std::string args = before;
      if (!args.empty()) args += ", ";
      args += value;
      if (!after.empty()) args += ", " + after;
      const std::string error = ErrorOf(function + "(" + args + ")");
      EXPECT_NE(error.find(function + ": argument " + std::to_string(position)), std::string::npos)
          << function << "(" << args << ") gave: " << error;
    }
    if (after.empty()) {
      const std::string error = ErrorOf(function + "(" + before + ")");
      EXPECT_NE(error.find(function + ": argument " + std::to_string(position)), std::string::npos)
          << function << " without it gave: " << error;
      EXPECT_NE(error.find("missing"), std::string::npos) << error;
    }
  }

  std::shared_ptr<VelmorVirtualMachine> vm;

 private:
  std::shared_ptr<VelmorScriptableObject> plain_;
};

class BindingTest : public LoggedFolderTest, public BindingScripts {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    OpenMachine();
  }
  void TearDown() override {
    CloseMachine();
    LoggedFolderTest::TearDown();
  }
};

}  // namespace velmor::test
