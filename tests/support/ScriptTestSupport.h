#pragma once
// A fresh machine with the standard bindings per test, and the logs in the test's own folder.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include <memory>
#include <string>

#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "tests/support/Logs.h"

namespace velmor::test {

class ScriptTest : public LoggedFolderTest {
 protected:
  void SetUp() override {
    LoggedFolderTest::SetUp();
    vm = VelmorScriptManager::CreateVM();
    vm->LoadStandardBindings();
  }
  void TearDown() override {
    if (vm) vm->Destroy();
    vm.reset();
    LoggedFolderTest::TearDown();
  }

  // Runs script text that must succeed.
  void Run(const std::string& text) {
    std::string error = vm->RunLuaScriptFromString(text);
    ASSERT_EQ(error, "") << text;
  }
  // Gives this machine's scripts the whole debug library back (the machine offers them only its
  // traceback), for tests of what holds even then.
  void OpenWholeDebugLibrary() { ASSERT_EQ(lua_cpcall(vm->LuaVM, luaopen_debug, nullptr), 0); }
  // A global of the machine's state, as Lua writes it (nil as "nil").
  std::string Global(const std::string& name) {
    lua_State* L = vm->LuaVM;
    lua_getglobal(L, name.c_str());
    std::string out;
    if (lua_isnil(L, -1))
      out = "nil";
    else if (lua_isboolean(L, -1))
      out = lua_toboolean(L, -1) ? "true" : "false";
    else if (lua_isstring(L, -1))
      out = lua_tostring(L, -1);
    else
      out = lua_typename(L, lua_type(L, -1));
    lua_pop(L, 1);
    return out;
  }

  std::shared_ptr<VelmorVirtualMachine> vm;
};

}  // namespace velmor::test
