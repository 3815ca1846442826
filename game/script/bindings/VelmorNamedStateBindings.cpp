/*
 * Lets scripts read and write the named switches, which are Booleans, and the named values, which
 * are Ints. Reads pass the looked-up state straight back. A write can be refused with a negative
 * result, and the handler then fails the call with a message from NoRoom. The entries belong to
 * VelmorNamedSwitch and VelmorNamedValue; nothing is held here.
 */
#include "game/script/bindings/VelmorNamedStateBindings.h"

#include <string>

#include "game/script/bindings/BindingCall.h"
#include "game/script/named/NamedStateFiles.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"

using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

// Why a new entry of the named `kinds` ("switches") was not stored.
std::string NoRoom(const char* kinds, const std::string& name) {
  using velmor::named::kLongestName;
  using velmor::named::kMostEntries;
  // Tested first, so an overlong name is blamed on its length even when there are too many entries
  // as well. A name of exactly kLongestName characters passes this test.
  if (name.size() > kLongestName)
    return std::string("the names of named ") + kinds + " are at most " +
           std::to_string(kLongestName) + " characters long";
  return "there are " + std::to_string(kMostEntries) + " named " + kinds + " already; \"" + name +
         "\" is not stored";
}

int GetSwitchState(BindingCall& call) {
  const std::string name = call.Text();
  call.Done();
  return call.ReturnBool(VelmorNamedSwitch::GetSwitchState(name));
}

int SetSwitchState(BindingCall& call) {
  const std::string name = call.Text();
  const int state = call.Bool();
  call.Done();
  // Only a negative result is a refusal; 0 or more ends the call quietly. The result itself is not
  // passed on, so NoRoom finds the reason from the name.
  if (VelmorNamedSwitch::SetSwitchState(name, state) < 0) call.Fail(NoRoom("switches", name));
  return 0;
}

int GetValue(BindingCall& call) {
  const std::string name = call.Text();
  call.Done();
  return call.ReturnInt(VelmorNamedValue::GetValue(name));
}

// Takes the same steps as SetSwitchState, with an Int in place of the Boolean.
int SetValue(BindingCall& call) {
  const std::string name = call.Text();
  const int value = call.Int();
  call.Done();
  if (VelmorNamedValue::SetValue(name, value) < 0) call.Fail(NoRoom("values", name));
  return 0;
}

}  // namespace

int Lua_VelmorNamedSwitch::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorNamedSwitch_GetSwitchState", GetSwitchState>(machine);
  Register<"VelmorNamedSwitch_SetSwitchState", SetSwitchState>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/NamedSwitch.lua");
  return 0;
}

int Lua_VelmorNamedSwitch::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}

int Lua_VelmorNamedValue::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorNamedValue_GetValue", GetValue>(machine);
  Register<"VelmorNamedValue_SetValue", SetValue>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/NamedValue.lua");
  return 0;
}

int Lua_VelmorNamedValue::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
