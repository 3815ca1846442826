-- The in-game menu: back to the game, the save and load pages, or the main menu.

function InGameMenu_ResumeButton_OnAction()
  VelmorScreen_Close("InGameMenu")
  VelmorGame_Resume()
end

function InGameMenu_SaveButton_OnAction()
  SaveGamePage_Open("SaveGame")
end

function InGameMenu_LoadButton_OnAction()
  SaveGamePage_Open("LoadGameInGame")
end

function InGameMenu_MainMenuButton_OnAction()
  VelmorScreen_Close("InGameMenu")
  VelmorGame_LoadMainMenu()
end
