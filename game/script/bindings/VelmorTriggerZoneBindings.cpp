/*
 * Lets scripts switch trigger zones on and off and set their fired mark. Lua_Init ties each script
 * name to a handler that reads the zone and any value, calls Done, and only then touches the zone.
 */
#include "game/script/bindings/VelmorTriggerZoneBindings.h"

#include "game/script/bindings/BindingCall.h"
#include "game/world/objects/VelmorTriggerZone.h"

using velmor::script::BindingCall;
using velmor::script::Register;

namespace {

// Op is typed on VelmorMarkedObject because Enable and Disable are inherited from it; a version
// declared in VelmorTriggerZone itself would not match this parameter.
template <int (VelmorMarkedObject::*Op)()>
int ZoneOp(BindingCall& call) {
  auto zone = call.Object<VelmorTriggerZone>("trigger zone");
  call.Done();
  ((*zone).*Op)();
  return 0;
}

int SetTriggered(BindingCall& call) {
  auto zone = call.Object<VelmorTriggerZone>("trigger zone");
  const int flag = call.Int();
  call.Done();
  // The mark is stored as 0 or 1 whatever number arrives, so -3 becomes 1.
  zone->Triggered = flag != 0 ? 1 : 0;
  return 0;
}

}  // namespace

int Lua_VelmorTriggerZone::Lua_Init(VelmorVirtualMachine* machine) {
  Register<"VelmorTriggerZone_Enable", ZoneOp<&VelmorTriggerZone::Enable>>(machine);
  Register<"VelmorTriggerZone_Disable", ZoneOp<&VelmorTriggerZone::Disable>>(machine);
  Register<"VelmorTriggerZone_SetTriggered", SetTriggered>(machine);
  velmor::script::RunBindingScript(machine, "Scripts/Bindings/TriggerZone.lua");
  return 0;
}

int Lua_VelmorTriggerZone::Lua_Shutdown(VelmorVirtualMachine* /*machine*/) {
  return 0;
}
