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

-- Opens a screen by its interface name: shown, then its gadgets enabled, as the game shows its
-- standard screens; closing hides it and disables its gadgets, so a hidden screen takes no clicks.
function VelmorScreen_Open(name)
  local interface = VelmorInterfaces[name]
  if interface == nil then return end
  VelmorInterface_Show(interface)
  VelmorInterface_Enable(interface, true)
end

function VelmorScreen_Close(name)
  local interface = VelmorInterfaces[name]
  if interface == nil then return end
  VelmorInterface_Hide(interface)
  VelmorInterface_Disable(interface, true)
end

-- Asks a question (a screen of its own) over another screen, which takes no clicks until the
-- question is answered; answering closes the question and gives the screen below its clicks back.
function VelmorScreen_Ask(question, over)
  local below = VelmorInterfaces[over]
  if below ~= nil then VelmorInterface_Disable(below, true) end
  VelmorScreen_Open(question)
end

function VelmorScreen_Answered(question, over)
  VelmorScreen_Close(question)
  local below = VelmorInterfaces[over]
  if below ~= nil then VelmorInterface_Enable(below, true) end
end

-- The options screen opened during a mission, whose caller has paused the game: closing the screen
-- (saved or cancelled) goes back to the game. The screen is loaded with the main menu; a mission
-- started without it loads it here.
function OptionsScreen_OpenInGame()
  if VelmorInterfaces["Options"] == nil then
    VelmorInterface_ImportInterface("Interfaces/Options.xml")
  end
  if VelmorInterfaces["Options"] == nil or OptionsScreen_Open == nil then
    VelmorGame_Resume()
    return
  end
  VelmorScreen_Open("Options")
  OptionsScreen_Open(VelmorGame_Resume)
end
