-- The options screen: graphics, audio, gameplay and key settings on four tabs. A change applies
-- at once; Save writes every setting to the settings file (and applies a new screen size), Cancel
-- or the close button puts back the values the screen opened with. The main menu opens it with
-- OptionsScreen_Open().

local function Gadget(name)
  local options = (VelmorInterfaces or {})["Options"]
  if options == nil then return nil end
  return VelmorInterface_GetGadgetByName(options, name)
end

-- The gameplay switches: the checkbox of each, and how to read and change it.
local GameSwitches = {
  TileMesh = { VelmorGameSettings_IsTileMeshEnabled, VelmorGameSettings_EnableTileMesh,
               VelmorGameSettings_DisableTileMesh },
  SelectedActorGlow = { VelmorGameSettings_IsSelectedActorGlowEnabled,
                        VelmorGameSettings_EnableSelectedActorGlow,
                        VelmorGameSettings_DisableSelectedActorGlow },
  IDCards = { VelmorGameSettings_AreIDCardsEnabled, VelmorGameSettings_EnableIDCards,
              VelmorGameSettings_DisableIDCards },
  FastMovement = { VelmorGameSettings_IsFastMovementEnabled, VelmorGameSettings_EnableFastMovement,
                   VelmorGameSettings_DisableFastMovement },
  CameraShake = { VelmorGameSettings_IsCameraShakeEnabled, VelmorGameSettings_EnableCameraShake,
                  VelmorGameSettings_DisableCameraShake },
  MouseLagFix = { VelmorGameSettings_IsMouseLagFixEnabled, VelmorGameSettings_EnableMouseLagFix,
                  VelmorGameSettings_DisableMouseLagFix },
}

-- The graphics switches, which apply themselves.
local GraphicsSwitches = {
  DynamicShadows = { VelmorGraphicsEngine_GetDynamicShadowsEnabled,
                     VelmorGraphicsEngine_EnableDynamicShadows,
                     VelmorGraphicsEngine_DisableDynamicShadows },
  DynamicLighting = { VelmorGraphicsEngine_GetDynamicLightingEnabled,
                      VelmorGraphicsEngine_EnableDynamicLighting,
                      VelmorGraphicsEngine_DisableDynamicLighting },
  GlowEffects = { VelmorGraphicsEngine_GetGlowEffectsEnabled,
                  VelmorGraphicsEngine_EnableGlowEffects,
                  VelmorGraphicsEngine_DisableGlowEffects },
}

OptionsKeyActions = {
  "PanCameraLeft", "PanCameraRight", "PanCameraUp", "PanCameraDown", "RotateCameraLeft",
  "RotateCameraRight", "RotateCameraUp", "RotateCameraDown", "ZoomCameraIn", "ZoomCameraOut",
  "HUDMove", "HUDTurn", "HUDUse", "HUDInventory", "HUDRun", "HUDStand", "HUDDuck", "HUDProne",
  "HUDAutoShot", "HUDAimedShot", "HUDSnapShot", "HUDMeleeAttack", "HUDPreviousUnit",
  "HUDNextUnit", "HUDPassiveAttack", "HUDPassiveDefense",
}

-- What the Keys tab calls each action.
local KeyActionNames = {
  PanCameraLeft = "Pan camera left", PanCameraRight = "Pan camera right",
  PanCameraUp = "Pan camera up", PanCameraDown = "Pan camera down",
  RotateCameraLeft = "Rotate camera left", RotateCameraRight = "Rotate camera right",
  RotateCameraUp = "Tilt camera up", RotateCameraDown = "Tilt camera down",
  ZoomCameraIn = "Zoom in", ZoomCameraOut = "Zoom out",
  HUDMove = "Move", HUDTurn = "Turn", HUDUse = "Use", HUDInventory = "Inventory",
  HUDRun = "Run", HUDStand = "Stand", HUDDuck = "Duck", HUDProne = "Prone",
  HUDAutoShot = "Auto shot", HUDAimedShot = "Aimed shot", HUDSnapShot = "Snap shot",
  HUDMeleeAttack = "Melee attack", HUDPreviousUnit = "Previous unit", HUDNextUnit = "Next unit",
  HUDPassiveAttack = "Ambush", HUDPassiveDefense = "Defend",
}

-- A row of the Keys tab: the action as the player knows it and the key bound to it.
local function KeyRow(action)
  local key = VelmorGameSettings_GetKeyBinding(action)
  if key == "" then key = "(none)" end
  return (KeyActionNames[action] or action) .. ": " .. key
end

-- The values the screen opened with, for Cancel.
local Opened = nil

local function SetSwitch(switch, on)
  if on then switch[2]() else switch[3]() end
end

-- A gameplay switch carried into the running game against the last applied values.
local function ApplyGameSwitch(switch, on)
  SetSwitch(switch, on)
  VelmorGameSettings_InstantiateChanges()
  VelmorGameSettings_Backup()
end

-- The softness slider shows the three levels as thirds of its bar, so that even the sharpest
-- shows as a filled part (an empty bar reads as a broken one); its label names the level.
local SoftnessNames = { [0] = "sharp", [1] = "soft", [2] = "softest" }

local function SoftnessFromSlider()
  local share = VelmorGUIGadget_GetFloat(Gadget("ShadowSoftness"))
  return math.max(0, math.min(2, math.ceil(share * 3) - 1))
end

local function ShowSoftness(softness)
  VelmorGUIGadget_SetFloat(Gadget("ShadowSoftness"), (softness + 1) / 3)
  VelmorGUIGadget_SetCaption(Gadget("SoftnessLabel"),
                             "Shadow softness: " .. (SoftnessNames[softness] or softness))
end

-- The Keys tab's rows follow the bindings: each row is rewritten from the binding it shows
-- whenever a binding may have changed (a rebind, Cancel, the screen opening).
local function ShowKeyRows()
  local keyList = Gadget("KeyActions")
  if keyList == nil then return end
  for i, action in ipairs(OptionsKeyActions) do
    VelmorGUIGadget_ModifyGadgetItem(keyList, i - 1, KeyRow(action), "")
  end
end

-- Only the camera's keys are read by the game for now; the HUD's hot keys are fixed, and what
-- the page binds to its actions is kept for later.
local function KeptForLater(action)
  return string.sub(action, 1, 3) == "HUD"
end

-- The other actions bound to the same key, by the names the page gives them.
local function SharingTheKey(action)
  local key = VelmorGameSettings_GetKeyBinding(action)
  local others = {}
  if key == "" then return others end
  for _, other in ipairs(OptionsKeyActions) do
    if other ~= action and VelmorGameSettings_GetKeyBinding(other) == key then
      others[#others + 1] = KeyActionNames[other] or other
    end
  end
  return others
end

-- Beside the name box: the picked action and its key, whether the game uses it yet, and any
-- other action that the same key is bound to.
local function ShowKey(action)
  local text = KeyRow(action)
  if KeptForLater(action) then text = text .. " (kept for later)" end
  local others = SharingTheKey(action)
  if #others > 0 then text = text .. " - also " .. table.concat(others, ", ") end
  VelmorGUIGadget_SetCaption(Gadget("KeyShown"), text)
  ShowKeyRows()
end

-- The screen sizes the list offers, one per row: { width, height, text, mode } (mode: the index
-- of the display mode to switch to, for a full-screen game).
local SizeRows = {}

-- Window sizes offered besides the display's own modes, smallest first.
local WindowSizes = {
  { 640, 480 }, { 800, 600 }, { 960, 540 }, { 1024, 576 }, { 1024, 768 }, { 1152, 864 },
  { 1280, 720 }, { 1280, 800 }, { 1280, 960 }, { 1280, 1024 }, { 1366, 768 }, { 1440, 900 },
  { 1600, 900 }, { 1600, 1200 }, { 1680, 1050 }, { 1920, 1080 }, { 1920, 1200 },
  { 2560, 1440 }, { 2560, 1600 }, { 3840, 2160 },
}

-- A full-screen game can only take the display's own modes; a windowed one (the usual case) any
-- window size that fits the desktop, whose size is that of the largest mode. A display that lists
-- a single mode would otherwise offer one size and a list of empty rows.
local function ScreenSizes()
  local modes = {}
  for i = 0, VelmorGraphicsEngine_CountAvailableDisplayModes() - 1 do
    local width, height, format = VelmorGraphicsEngine_GetDisplayModeInfo(i)
    modes[#modes + 1] = { width = width, height = height, format = format, mode = i }
  end
  local rows = {}
  if not VelmorGraphicsEngine_GetWindowed() then
    -- A mode's text ends in the engine's surface-format code, which means nothing to a player: a
    -- row shows the size, and the colour depth where two modes share a size.
    local sizes = {}
    for _, m in ipairs(modes) do
      local size = m.width .. " x " .. m.height
      sizes[size] = (sizes[size] or 0) + 1
    end
    local bits = { [20] = 24, [21] = 32, [22] = 32, [23] = 16, [24] = 16, [25] = 16 }
    for i, m in ipairs(modes) do
      local text = m.width .. " x " .. m.height
      if sizes[text] > 1 then
        text = text .. (bits[m.format] and (", " .. bits[m.format] .. "-bit") or (", mode " .. i))
      end
      rows[#rows + 1] = { width = m.width, height = m.height, text = text, mode = m.mode }
    end
    return rows
  end
  local maxWidth, maxHeight = VelmorGraphicsEngine_GetWidth(), VelmorGraphicsEngine_GetHeight()
  for _, m in ipairs(modes) do
    if m.width * m.height > maxWidth * maxHeight then maxWidth, maxHeight = m.width, m.height end
  end
  local candidates = { { VelmorGraphicsEngine_GetWidth(), VelmorGraphicsEngine_GetHeight() } }
  for _, m in ipairs(modes) do candidates[#candidates + 1] = { m.width, m.height } end
  for _, size in ipairs(WindowSizes) do candidates[#candidates + 1] = size end
  local seen = {}
  for _, size in ipairs(candidates) do
    local width, height = size[1], size[2]
    local text = width .. " x " .. height
    if width >= 640 and height >= 480 and width <= maxWidth and height <= maxHeight and
       not seen[text] then
      seen[text] = true
      rows[#rows + 1] = { width = width, height = height, text = text }
    end
  end
  table.sort(rows, function(a, b)
    if a.width ~= b.width then return a.width < b.width end
    return a.height < b.height
  end)
  return rows
end

-- The row of the size the game has now is the one selected.
local function ShowCurrentSize()
  local width, height = VelmorGraphicsEngine_GetWidth(), VelmorGraphicsEngine_GetHeight()
  for i, size in ipairs(SizeRows) do
    if size.width == width and size.height == height then
      VelmorGUIGadget_SelectGadgetItem(Gadget("Resolutions"), i - 1)
      return
    end
  end
end

-- What to do once the screen closes (given by the opener; none from the main menu).
local OnClosed = nil

local function Closed()
  local closed = OnClosed
  OnClosed = nil
  if closed ~= nil then closed() end
end

-- The window goes, and the backdrop that hid the screen under it.
-- A closed screen takes no clicks at all: the gadgets of its tabs lie over the main menu's buttons.
function OptionsScreen_Hide()
  VelmorGUIGadget_Hide(Gadget("OptionsWindow"))
  VelmorGUIGadget_Hide(Gadget("OptionsBackdrop"))
  local options = (VelmorInterfaces or {})["Options"]
  if options ~= nil then VelmorInterface_Disable(options, true) end
end

-- Fills the screen from the settings as they are and remembers them; `onClosed`, when given, runs
-- once the screen is closed by Save, Cancel or its close button.
function OptionsScreen_Open(onClosed)
  OnClosed = onClosed
  Opened = { game = {}, graphics = {} }
  for name, switch in pairs(GameSwitches) do
    Opened.game[name] = switch[1]()
    VelmorGUIGadget_SetBoolean(Gadget(name), Opened.game[name])
  end
  for name, switch in pairs(GraphicsSwitches) do
    Opened.graphics[name] = switch[1]()
    VelmorGUIGadget_SetBoolean(Gadget(name), Opened.graphics[name])
  end
  Opened.softness = VelmorGraphicsEngine_GetShadowsSetting()
  ShowSoftness(Opened.softness)
  Opened.volume = VelmorAudioSettings_GetMusicVolume()
  VelmorGUIGadget_SetFloat(Gadget("MusicVolume"), Opened.volume)
  Opened.force2D = VelmorAudioSettings_GetForce2DAudio()
  VelmorGUIGadget_SetBoolean(Gadget("Force2D"), Opened.force2D)
  Opened.keys = {}
  for _, action in ipairs(OptionsKeyActions) do
    Opened.keys[action] = VelmorGameSettings_GetKeyBinding(action)
  end
  ShowKeyRows()
  ShowCurrentSize()
  VelmorGameSettings_Backup()
  VelmorGraphicsEngine_BackupGame()
  VelmorInterface_Enable(VelmorInterfaces["Options"], true)
  VelmorGUIGadget_Show(Gadget("OptionsBackdrop"))
  -- The backdrop only hides the screen under the window; the window's gadgets take the clicks.
  VelmorGUIGadget_Disable(Gadget("OptionsBackdrop"), false)
  VelmorGUIGadget_Show(Gadget("OptionsWindow"))
  VelmorGUIGadget_Activate(Gadget("GraphicsTab"))
end

-- A checkbox of a gameplay switch changed: carried into the running game at once.
local function GameSwitchChanged(name)
  ApplyGameSwitch(GameSwitches[name], VelmorGUIGadget_GetBoolean(Gadget(name)))
end

-- A checkbox of a graphics switch changed: the switch applies itself.
local function GraphicsSwitchChanged(name)
  SetSwitch(GraphicsSwitches[name], VelmorGUIGadget_GetBoolean(Gadget(name)))
end

function Options_TileMesh_OnAction() GameSwitchChanged("TileMesh") end
function Options_SelectedActorGlow_OnAction() GameSwitchChanged("SelectedActorGlow") end
function Options_IDCards_OnAction() GameSwitchChanged("IDCards") end
function Options_FastMovement_OnAction() GameSwitchChanged("FastMovement") end
function Options_CameraShake_OnAction() GameSwitchChanged("CameraShake") end
function Options_MouseLagFix_OnAction() GameSwitchChanged("MouseLagFix") end
function Options_DynamicShadows_OnAction() GraphicsSwitchChanged("DynamicShadows") end
function Options_DynamicLighting_OnAction() GraphicsSwitchChanged("DynamicLighting") end
function Options_GlowEffects_OnAction() GraphicsSwitchChanged("GlowEffects") end

function Options_ShadowSoftness_OnAction()
  local softness = SoftnessFromSlider()
  if softness ~= VelmorGraphicsEngine_GetShadowsSetting() then
    VelmorGraphicsEngine_SetShadowsSetting(softness)
  end
  ShowSoftness(softness)
end

function Options_MusicVolume_OnAction()
  local volume = math.max(0, math.min(1, VelmorGUIGadget_GetFloat(Gadget("MusicVolume"))))
  VelmorAudioSettings_SetMusicVolume(volume)
end

function Options_Force2D_OnAction()
  VelmorAudioSettings_SetForce2DAudio(VelmorGUIGadget_GetBoolean(Gadget("Force2D")))
end

-- An action picked in the list (the game tells the page, which the list itself does not; a pick
-- scrolled out of view is let go first): the name box is emptied for the new key's name and takes
-- the keyboard, and the action's key is shown beside it.
function Options_KeyActionPicked()
  local row = VelmorGUIGadget_GetSelectedGadgetItem(Gadget("KeyActions"))
  local action = OptionsKeyActions[row + 1]
  VelmorGUIGadget_SetCaption(Gadget("KeyName"), "")
  if action == nil then
    VelmorGUIGadget_Deactivate(Gadget("KeyName"))
    VelmorGUIGadget_SetCaption(Gadget("KeyShown"), "Pick an action first")
    return
  end
  VelmorGUIGadget_Activate(Gadget("KeyName"))
  ShowKey(action)
end

function Options_KeyName_OnAction()
  local row = VelmorGUIGadget_GetSelectedGadgetItem(Gadget("KeyActions"))
  local action = OptionsKeyActions[row + 1]
  if action == nil then
    VelmorGUIGadget_SetCaption(Gadget("KeyShown"), "Pick an action first")
    return
  end
  local name = VelmorGUIGadget_GetCaption(Gadget("KeyName"))
  if VelmorGameSettings_SetKeyBinding(action, name) then
    ShowKey(action)
  else
    VelmorGUIGadget_SetCaption(Gadget("KeyShown"), "No key is called " .. name)
  end
end

function Options_SaveButton_OnAction()
  local size = SizeRows[VelmorGUIGadget_GetSelectedGadgetItem(Gadget("Resolutions")) + 1]
  if size ~= nil and (size.width ~= VelmorGraphicsEngine_GetWidth() or
                      size.height ~= VelmorGraphicsEngine_GetHeight()) then
    if size.mode ~= nil then
      VelmorGraphicsEngine_SetDisplayMode(size.mode)
    else
      VelmorGraphicsEngine_SetWidth(size.width)
      VelmorGraphicsEngine_SetHeight(size.height)
    end
    VelmorGraphicsEngine_InstantiateChangesGame()
  end
  VelmorGraphicsEngine_BackupGame()
  VelmorGraphicsEngine_SaveGame()
  VelmorGameSettings_Backup()
  VelmorGameSettings_Save()
  VelmorAudioSettings_Save()
  Opened = nil
  OptionsScreen_Hide()
  Closed()
end

-- Puts back what the screen opened with, applying it again.
local function Cancel()
  if Opened ~= nil then
    for name, switch in pairs(GameSwitches) do SetSwitch(switch, Opened.game[name]) end
    VelmorGameSettings_InstantiateChanges()
    for action, key in pairs(Opened.keys) do VelmorGameSettings_SetKeyBinding(action, key) end
    ShowKeyRows()
    VelmorGameSettings_Backup()
    for name, switch in pairs(GraphicsSwitches) do
      if switch[1]() ~= Opened.graphics[name] then SetSwitch(switch, Opened.graphics[name]) end
    end
    if VelmorGraphicsEngine_GetShadowsSetting() ~= Opened.softness then
      VelmorGraphicsEngine_SetShadowsSetting(Opened.softness)
    end
    if VelmorAudioSettings_GetMusicVolume() ~= Opened.volume then
      VelmorAudioSettings_SetMusicVolume(Opened.volume)
    end
    if VelmorAudioSettings_GetForce2DAudio() ~= Opened.force2D then
      VelmorAudioSettings_SetForce2DAudio(Opened.force2D)
    end
    Opened = nil
  end
  OptionsScreen_Hide()
  Closed()
end

function Options_CancelButton_OnAction()
  Cancel()
end

function Options_OptionsWindow_OnClose()
  Cancel()
end

-- The screen starts closed.
if Gadget("OptionsWindow") ~= nil then OptionsScreen_Hide() end

-- The rows of the lists, once the screen is there.
local keyList, modeList = Gadget("KeyActions"), Gadget("Resolutions")
if keyList ~= nil and modeList ~= nil then
  for _, action in ipairs(OptionsKeyActions) do
    VelmorGUIGadget_AddGadgetItem(keyList, KeyRow(action), "")
  end
  for _, size in ipairs(ScreenSizes()) do
    SizeRows[#SizeRows + 1] = size
    VelmorGUIGadget_AddGadgetItem(modeList, size.text, "")
  end
end
