-- Every imported interface and its gadgets, by name, for the interface scripts:
-- VelmorInterfaces[interface name] and VelmorGadgets[interface name][gadget name].
VelmorInterfaces = VelmorInterfaces or {}
VelmorGadgets = VelmorGadgets or {}

function RegisterVelmorInterface(interface)
  local name = VelmorInterface_GetName(interface)
  VelmorInterfaces[name] = interface
  VelmorGadgets[name] = VelmorGadgets[name] or {}
end

function RegisterVelmorGadget(gadget)
  local interface = VelmorGUIGadget_GetInterface(gadget)
  if interface == nil then return end
  local name = VelmorInterface_GetName(interface)
  VelmorGadgets[name] = VelmorGadgets[name] or {}
  VelmorGadgets[name][VelmorGUIGadget_GetName(gadget)] = gadget
end
