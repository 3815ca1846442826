-- The load page of the in-game menu: an entry's button loads its slot when it holds a game.

local function LoadGameInGame_Load(entry)
  local slot = SaveGamePage_Slot(entry)
  if not VelmorGame_SavedGameIsLoadable(slot) then return end
  VelmorScreen_Close("LoadGameInGame")
  VelmorScreen_Close("InGameMenu")
  VelmorGame_LoadSavedGameInGame(slot)
end

function LoadGameInGame_Load1Button_OnAction() LoadGameInGame_Load(1) end
function LoadGameInGame_Load2Button_OnAction() LoadGameInGame_Load(2) end
function LoadGameInGame_Load3Button_OnAction() LoadGameInGame_Load(3) end
function LoadGameInGame_Load4Button_OnAction() LoadGameInGame_Load(4) end
function LoadGameInGame_Load5Button_OnAction() LoadGameInGame_Load(5) end

-- Each entry's delete button asks before it deletes the slot's game.
local function LoadGameInGame_Delete(entry)
  SaveGamePage_AskDelete("LoadGameInGame", "LoadGameInGameDelete", entry)
end
function LoadGameInGame_Delete1Button_OnAction() LoadGameInGame_Delete(1) end
function LoadGameInGame_Delete2Button_OnAction() LoadGameInGame_Delete(2) end
function LoadGameInGame_Delete3Button_OnAction() LoadGameInGame_Delete(3) end
function LoadGameInGame_Delete4Button_OnAction() LoadGameInGame_Delete(4) end
function LoadGameInGame_Delete5Button_OnAction() LoadGameInGame_Delete(5) end

function LoadGameInGame_PreviousPageButton_OnAction() SaveGamePage_Previous("LoadGameInGame") end
function LoadGameInGame_NextPageButton_OnAction() SaveGamePage_Next("LoadGameInGame") end
function LoadGameInGame_BackButton_OnAction() VelmorScreen_Close("LoadGameInGame") end
