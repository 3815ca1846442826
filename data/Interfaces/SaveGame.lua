-- The save page, opened from the in-game menu: each entry's button saves into its slot (the game
-- then closes the in-game menu and goes on); a slot that holds a game is written over only once
-- the overwrite question is answered yes. Each entry's delete button asks before it deletes.

local function SaveGame_Save(entry)
  VelmorSaveGame_SetGameToSave(entry)
  if VelmorInterfaces["SaveGameOverwrite"] ~= nil
      and VelmorGame_SavedGameIsLoadable(SaveGamePage_Slot(entry)) then
    VelmorScreen_Ask("SaveGameOverwrite", "SaveGame")
    return
  end
  VelmorScreen_Close("SaveGame")
  VelmorSaveGame_SaveGame()
end

function SaveGame_Save1Button_OnAction() SaveGame_Save(1) end
function SaveGame_Save2Button_OnAction() SaveGame_Save(2) end
function SaveGame_Save3Button_OnAction() SaveGame_Save(3) end
function SaveGame_Save4Button_OnAction() SaveGame_Save(4) end
function SaveGame_Save5Button_OnAction() SaveGame_Save(5) end

-- Each entry's delete button asks before it deletes the slot's game.
local function SaveGame_Delete(entry)
  SaveGamePage_AskDelete("SaveGame", "SaveGameDelete", entry)
end
function SaveGame_Delete1Button_OnAction() SaveGame_Delete(1) end
function SaveGame_Delete2Button_OnAction() SaveGame_Delete(2) end
function SaveGame_Delete3Button_OnAction() SaveGame_Delete(3) end
function SaveGame_Delete4Button_OnAction() SaveGame_Delete(4) end
function SaveGame_Delete5Button_OnAction() SaveGame_Delete(5) end

function SaveGame_PreviousPageButton_OnAction() SaveGamePage_Previous("SaveGame") end
function SaveGame_NextPageButton_OnAction() SaveGamePage_Next("SaveGame") end
function SaveGame_BackButton_OnAction() VelmorScreen_Close("SaveGame") end
