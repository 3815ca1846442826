-- The main menu's mod page: an entry's button starts its mod's first mission.

local function Mods_Play(entry)
  local index = ModPage_Index(entry)
  if not VelmorGame_ModIsLoadable(index) then return end
  VelmorScreen_Close("Mods")
  VelmorGame_LoadModFromMenu(index)
end

function Mods_Play1Button_OnAction() Mods_Play(1) end
function Mods_Play2Button_OnAction() Mods_Play(2) end
function Mods_Play3Button_OnAction() Mods_Play(3) end
function Mods_Play4Button_OnAction() Mods_Play(4) end
function Mods_Play5Button_OnAction() Mods_Play(5) end

function Mods_PreviousPageButton_OnAction()
  if VelmorMod_DecreasePageIndex() then ModPage_Refresh("Mods") end
end
function Mods_NextPageButton_OnAction()
  if VelmorMod_IncreasePageIndex() then ModPage_Refresh("Mods") end
end
function Mods_BackButton_OnAction()
  VelmorScreen_Close("Mods")
  VelmorScreen_Open("MainMenu")
end
