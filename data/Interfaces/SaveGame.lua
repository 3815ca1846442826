-- The save page, opened from the in-game menu: each entry's button saves into its slot (the game
-- then closes the in-game menu and goes on).

local function SaveGame_Save(entry)
  VelmorSaveGame_SetGameToSave(entry)
  VelmorScreen_Close("SaveGame")
  VelmorSaveGame_SaveGame()
end

function SaveGame_Save1Button_OnAction() SaveGame_Save(1) end
function SaveGame_Save2Button_OnAction() SaveGame_Save(2) end
function SaveGame_Save3Button_OnAction() SaveGame_Save(3) end
function SaveGame_Save4Button_OnAction() SaveGame_Save(4) end
function SaveGame_Save5Button_OnAction() SaveGame_Save(5) end

function SaveGame_PreviousPageButton_OnAction() SaveGamePage_Previous("SaveGame") end
function SaveGame_NextPageButton_OnAction() SaveGamePage_Next("SaveGame") end
function SaveGame_BackButton_OnAction() VelmorScreen_Close("SaveGame") end
