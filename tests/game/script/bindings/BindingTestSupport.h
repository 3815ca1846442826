#pragma once
// A machine with the standard bindings, and the ways the binding tests call it: a chunk that must
// run, a chunk that must fail with a script error, and objects handed to the script as handles
// (a live one, one of no binding class and one already destroyed).

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"
#include "tests/support/ScriptTestSupport.h"

namespace velmor::test {

class BindingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    plain_ = std::make_shared<VelmorScriptableObject>();
    SetObject("plain", plain_);
    auto gone = std::make_shared<VelmorScriptableObject>();
    SetObject("stale", gone);
    gone->Destroy();
  }
  void TearDown() override {
    if (plain_) plain_->Destroy();
    plain_.reset();
    ScriptTest::TearDown();
  }

  // The object's handle as the script global `name`.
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

  // The script error of a chunk that must fail ("" when it ran).
  std::string ErrorOf(const std::string& text) { return vm->RunLuaScriptFromString(text); }

  // Every way an object argument can be wrong gives a script error naming the function and the
  // argument's place: nil, a number, an object of no binding class, a destroyed object, and (when
  // the argument is the last) leaving it out. `before` and `after` are the other arguments' text.
  void ExpectObjectChecked(const std::string& function, int position, const std::string& before,
                           const std::string& after) {
    std::vector<std::string> wrong = {"nil", "7", "plain", "stale", "'text'"};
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
      EXPECT_NE(error.find("argument " + std::to_string(position)), std::string::npos)
          << function << " without its argument gave: " << error;
      EXPECT_NE(error.find("missing"), std::string::npos) << error;
    }
  }

  std::shared_ptr<VelmorScriptableObject> plain_;
};

}  // namespace velmor::test
