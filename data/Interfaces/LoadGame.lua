-- The main menu's load page: an entry's button loads its slot when it holds a game.

local function LoadGame_Load(entry)
  local slot = SaveGamePage_Slot(entry)
  if not VelmorGame_SavedGameIsLoadable(slot) then return end
  VelmorScreen_Close("LoadGame")
  VelmorGame_LoadSavedGameFromMenu(slot)
end

function LoadGame_Load1Button_OnAction() LoadGame_Load(1) end
function LoadGame_Load2Button_OnAction() LoadGame_Load(2) end
function LoadGame_Load3Button_OnAction() LoadGame_Load(3) end
function LoadGame_Load4Button_OnAction() LoadGame_Load(4) end
function LoadGame_Load5Button_OnAction() LoadGame_Load(5) end

-- Each entry's delete button asks before it deletes the slot's game.
local function LoadGame_Delete(entry)
  SaveGamePage_AskDelete("LoadGame", "LoadGameDelete", entry)
end
function LoadGame_Delete1Button_OnAction() LoadGame_Delete(1) end
function LoadGame_Delete2Button_OnAction() LoadGame_Delete(2) end
function LoadGame_Delete3Button_OnAction() LoadGame_Delete(3) end
function LoadGame_Delete4Button_OnAction() LoadGame_Delete(4) end
function LoadGame_Delete5Button_OnAction() LoadGame_Delete(5) end

function LoadGame_PreviousPageButton_OnAction() SaveGamePage_Previous("LoadGame") end
function LoadGame_NextPageButton_OnAction() SaveGamePage_Next("LoadGame") end
function LoadGame_BackButton_OnAction()
  VelmorScreen_Close("LoadGame")
  VelmorScreen_Open("MainMenu")
end
