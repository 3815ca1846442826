#pragma once
// The frame every script function shares: one native per script name, its name written once, at
// its registration, and every argument read through a BindingCall.
//
//   Register<"VelmorEntity_Open", EntityOpen>(machine);
//   int EntityOpen(BindingCall& call) {
//     auto entity = call.Object<VelmorEntity>("entity");
//     call.Done();
//     entity->Open();
//     return 0;
//   }
//
// Registration has no other form: a body that needs its own name for a message asks call.Name(),
// and a list of the names a registration makes is RegisteredNames (the console's command list).
// A body reads all its arguments, then calls Done before it calls into the engine, which may run
// scripts of the same machine.
//
// How arguments are read. One rule serves every standard binding (world, game, HUD, interface,
// gadget, gadget item, settings, page, service, named-state, trigger-zone, camera, actor,
// tutorial and AI functions):
//
// - Values convert as the value bridge converts them (Int, Float, Bool, Text): a missing one
//   reads as 0, false or empty text, as the game's scripts expect. A flag is read with Bool and
//   nothing else: nil and false are 0, every other value is 1, the number 0 included, as Lua
//   itself reads a condition. A flag the script interface declares as an integer (the trigger
//   zone's) is an Int instead.
// - An object the function needs (Object) is checked: nil, a missing argument, a value of another
//   kind, an object of another class or one that was destroyed is a script error naming the
//   function, the argument's place and what it is ("VelmorEntity_Open: argument 1 (entity) is
//   nil"), rather than a call on nothing. An object that may be left out (a parent gadget, an
//   AI query's tile) is read with NilOrObject: nil is none, anything else is checked.
//   OptionalObject is kept for the two functions whose own failure for no object is a notice of
//   their own (VelmorActor_Enable, VelmorEntity_PutInEntity).
// - Strict (StrictText, StrictInt, StrictBool, StrictFloat; Refuse): the console's commands, typed
//   by a developer who reads the refusal at once. Every argument must be of its kind, else a
//   script error "NAME: argument N must be WHAT, got KIND" before anything is changed.
// - Skip (NamedOrSkip, Skip): the cutscene steps, which name their actors and entities. A name
//   the current level does not hold as that kind (or a tile off the grid) queues nothing: the
//   step returns its start time and a debug-log line names the function, what was missing and
//   the script's file and line. A cutscene with one stale name still plays to its end.
//
// Script errors are C++ exceptions, which the machine turns into script errors at the calling
// line once the native's frames are gone.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/VelmorScriptableObject.h"
#include "foundation/core/Error.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"

namespace velmor::script {

// The current level's object of that name, or null (no level, or no such name).
std::shared_ptr<VelmorScriptableObject> LevelObject(const std::string& name);
// The same when it is a T (or a descendant); null otherwise.
template <class T>
std::shared_ptr<T> LevelObjectAs(const std::string& name) {
  return std::dynamic_pointer_cast<T>(LevelObject(name));
}

// A script name as a template argument.
template <std::size_t N>
struct FunctionName {
  constexpr FunctionName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT
  char text[N]{};
};

class BindingCall {
 public:
  BindingCall(lua_State* state, const char* name)
      : state_(state), vm_(VelmorScriptManager::GetVirtualMachine(state)), name_(name) {}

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
  // The next argument as an object of class T, or null for nil and every value that is none, for
  // a function that reports no object in its own words.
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
  // The next argument as a time or duration of a cutscene step, in seconds: a value that is not a
  // number, infinite, negative or beyond a day (a cutscene that never ends) is refused.
  float Time() {
    const float seconds = Float();
    if (!(seconds >= 0.0f && seconds <= kLongestTime))
      Refuse("a time of 0 to 86400 seconds", FoundNumber(seconds));
    return seconds;
  }
  static constexpr float kLongestTime = 86400.0f;
  // A number as a refusal shows it ("nan", "inf", "2e+30").
  static std::string FoundNumber(float value);
  // The next argument as a flag, 0 or 1: the one way every binding reads one (see above).
  int Bool() { return In().RetrieveBoolean(); }
  std::string Text() { return In().RetrieveString(); }
  // The next argument as a file path that content names: scripts come with levels, mods and
  // saved games, so a path outside the folders scripts may read is a script error.
  std::string Path(const char* what);

  // The strict policy: the next argument must be of the kind the read names, else the call is
  // refused before it is read. `what` says what it must be ("an actor name").
  std::string StrictText(const char* what) {
    Expect(LUA_TSTRING, what);
    return Text();
  }
  int StrictInt(const char* what) {
    Expect(LUA_TNUMBER, what);
    return Int();
  }
  float StrictFloat(const char* what) {
    Expect(LUA_TNUMBER, what);
    return Float();
  }
  int StrictBool(const char* what) {
    Expect(LUA_TBOOLEAN, what);
    return Bool();
  }
  // Refuses the argument last read, in the strict policy's words: it must be `what`, and was
  // `found` ("another path").
  [[noreturn]] void Refuse(const char* what, const std::string& found) {
    Refuse(In().Index, what, found);
  }

  // The skip policy: the current level's T of that name; when there is none the step is skipped
  // (see Skip) and the result is null. `kind` names what was looked for ("actor").
  template <class T>
  std::shared_ptr<T> NamedOrSkip(const std::string& name, const char* kind) {
    std::shared_ptr<T> found = LevelObjectAs<T>(name);
    if (!found) Skip(std::string("no ") + kind + " named \"" + name + "\" in the level");
    return found;
  }
  // Notes in the debug log that the calling step is skipped, and why, with the script's file and
  // line.
  void Skip(const std::string& why) const;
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
  int ReturnObject(VelmorScriptableObject* object) const {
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
  // Refuses the argument about to be read unless it is of the Lua type `type`.
  void Expect(int type, const char* what);
  [[noreturn]] void Refuse(int position, const char* what, const std::string& found);

  lua_State* state_;
  VelmorVirtualMachine* vm_;
  const char* name_;
};

template <FunctionName Name, int (*Body)(BindingCall&)>
int Native(lua_State* state) {
  BindingCall call(state, Name.text);
  return call ? Body(call) : 0;
}

// The shapes most class-wide operations take, as natives: nothing at all; no arguments and no
// result; a Boolean, Int or Float result; one Int, Boolean or Float argument.
inline int Nothing(BindingCall& call) {
  call.Done();
  return 0;
}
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

// Registers Body under the script name: the one way a script function is made.
template <FunctionName Name, int (*Body)(BindingCall&)>
void Register(VelmorVirtualMachine* machine) {
  machine->RegisterFunction(Name.text, &Native<Name, Body>);
}

// The names a registration function registers, in its order, read without a script state.
std::vector<std::string> RegisteredNames(
    const std::function<void(VelmorVirtualMachine* machine)>& registration);

}  // namespace velmor::script
