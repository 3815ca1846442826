#pragma once
// The frame the binding types below this folder share: one native per script name, its name
// written once, at its registration.
//
//   Register<"VelmorEntity_Open", EntityOpen>(machine);
//   int EntityOpen(BindingCall& call) {
//     auto entity = call.Object<VelmorEntity>("entity");
//     call.Done();
//     entity->Open();
//     return 0;
//   }
//
// Numbers, flags and texts convert as the value bridge converts them (a missing one reads as 0,
// false or empty text), so scripts written for those rules keep working. An object a function
// needs is different: nil, a missing argument, a value of another kind, an object of another class
// or one that was destroyed gives a script error naming the function, the argument's place and
// what it is, rather than a call on nothing or a silent nil. The error is a C++ exception, which
// the machine turns into a script error at the calling line once the native's frames are gone.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"
#include "foundation/core/Error.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace velmor::script {

// A script name as a template argument.
template <std::size_t N>
struct FunctionName {
  constexpr FunctionName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT
  char text[N]{};
};

class BindingCall {
 public:
  BindingCall(lua_State* state, const char* name)
      : vm_(VelmorScriptManager::GetVirtualMachine(state)), name_(name) {}

  explicit operator bool() const { return vm_ != nullptr; }
  const char* Name() const { return name_; }
  VelmorVirtualMachine& Machine() const { return *vm_; }

  // The next argument as an object of class T (or a descendant); a script error when it is none.
  // `what` names the argument in the message ("entity", "trigger zone").
  template <class T>
  std::shared_ptr<T> Object(const char* what) {
    const std::string problem = ObjectProblem(what);
    std::shared_ptr<VelmorScriptableObject> object = In().RetrieveObject();
    if (!problem.empty()) Fail(problem);
    std::shared_ptr<T> narrowed = std::dynamic_pointer_cast<T>(object);
    if (!narrowed) Fail(Argument(what) + " is an object of another kind");
    return narrowed;
  }
  // The next argument as an object of class T, or null for nil and every value that is none.
  template <class T>
  std::shared_ptr<T> OptionalObject() {
    return In().RetrieveObjectAs<T>();
  }
  // The next argument as an object of class T, or null for nil or a missing argument; any other
  // value that is not such an object is a script error as for Object.
  template <class T>
  std::shared_ptr<T> NilOrObject(const char* what) {
    if (NextIsNil()) {
      In().RetrieveObject();
      return nullptr;
    }
    return Object<T>(what);
  }
  int Int() { return In().RetrieveInteger(); }
  float Float() { return In().RetrieveFloat(); }
  int Bool() { return In().RetrieveBoolean(); }
  std::string Text() { return In().RetrieveString(); }
  // The next argument as a file path that content names: scripts come with levels, mods and
  // saved games, so a path outside the folders scripts may read is a script error.
  std::string Path(const char* what);
  // Ends the reading: the next native call of the machine reads from the first argument again.
  void Done() { In().FinishRetrieving(); }

  // Script errors raised for the call's own reasons (an argument outside its range).
  [[noreturn]] void Fail(const std::string& problem) const {
    throw RuntimeError(std::string(name_) + ": " + problem);
  }

  // Results, queued in the order the script receives them; each Return... sends the queue.
  VelmorScriptSendToLua& Out() const { return *vm_->SendToLua; }
  int Send() const { return vm_->SendToLua->SendAll(); }
  int ReturnInt(int value) const {
    Out().SendInteger(value);
    return Send();
  }
  int ReturnFloat(float value) const {
    Out().SendFloat(value);
    return Send();
  }
  int ReturnBool(int value) const {
    Out().SendBoolean(value);
    return Send();
  }
  int ReturnText(const std::string& value) const {
    Out().SendString(value);
    return Send();
  }
  int ReturnObject(const std::shared_ptr<VelmorScriptableObject>& object) const {
    Out().SendObject(object);
    return Send();
  }

 private:
  VelmorScriptRetrieveFromLua& In() const { return *vm_->RetrieveFromLua; }
  std::string Argument(const char* what) const {
    return "argument " + std::to_string(In().Index) + " (" + what + ")";
  }
  // True when the argument about to be read is nil or missing.
  bool NextIsNil() const;
  // What is wrong with the argument about to be read as an object, or empty text.
  std::string ObjectProblem(const char* what) const;

  VelmorVirtualMachine* vm_;
  const char* name_;
};

template <FunctionName Name, int (*Body)(BindingCall&)>
int Native(lua_State* state) {
  BindingCall call(state, Name.text);
  return call ? Body(call) : 0;
}

// The shapes most class-wide operations take, as natives: no arguments and no result; a Boolean,
// Int or Float result; one Int, Boolean or Float argument.
template <int (*Op)()>
int Action(BindingCall& call) {
  call.Done();
  Op();
  return 0;
}
template <int (*Op)()>
int BooleanResult(BindingCall& call) {
  call.Done();
  return call.ReturnBool(Op());
}
template <int (*Op)()>
int IntResult(BindingCall& call) {
  call.Done();
  return call.ReturnInt(Op());
}
template <int (*Op)(int)>
int IntArgument(BindingCall& call) {
  const int value = call.Int();
  call.Done();
  Op(value);
  return 0;
}
template <int (*Op)(int)>
int BooleanArgument(BindingCall& call) {
  const int value = call.Bool();
  call.Done();
  Op(value);
  return 0;
}

// Runs a binding type's script after its functions are registered, when the data holds one.
void RunBindingScript(VelmorVirtualMachine* machine, const std::string& path);

// Registers Body under the script name.
template <FunctionName Name, int (*Body)(BindingCall&)>
void Register(VelmorVirtualMachine* machine) {
  machine->RegisterFunction(Name.text, &Native<Name, Body>);
}

}  // namespace velmor::script
