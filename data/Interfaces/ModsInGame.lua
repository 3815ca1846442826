-- The in-game menu's mod page: an entry's button leaves the mission for its mod's first mission,
-- once the question the menu's Main Menu button asks (LeaveMission.lua) is answered yes.

local function ModsInGame_Play(entry)
  local index = ModPage_Index(entry)
  if not VelmorGame_ModIsLoadable(index) then return end
  if LeaveMission_Ask == nil then
    VelmorInterface_ImportInterface("Interfaces/LeaveMission.xml")
    VelmorScreen_Close("LeaveMission")
  end
  if LeaveMission_Ask == nil then return end
  LeaveMission_Ask("ModsInGame", function()
    VelmorScreen_Close("ModsInGame")
    VelmorScreen_Close("InGameMenu")
    VelmorGame_LoadModInGame(index)
  end)
end

function ModsInGame_Play1Button_OnAction() ModsInGame_Play(1) end
function ModsInGame_Play2Button_OnAction() ModsInGame_Play(2) end
function ModsInGame_Play3Button_OnAction() ModsInGame_Play(3) end
function ModsInGame_Play4Button_OnAction() ModsInGame_Play(4) end
function ModsInGame_Play5Button_OnAction() ModsInGame_Play(5) end

function ModsInGame_PreviousPageButton_OnAction()
  if VelmorMod_DecreasePageIndex() then ModPage_Refresh("ModsInGame") end
end
function ModsInGame_NextPageButton_OnAction()
  if VelmorMod_IncreasePageIndex() then ModPage_Refresh("ModsInGame") end
end
function ModsInGame_BackButton_OnAction() VelmorScreen_Close("ModsInGame") end
