-- The in-game menu: back to the game, the save and load pages, the options screen, the main menu, the mod page, or
-- quitting once the quit question is answered yes.

-- The question asked before the mission is left is a screen of its own, loaded with the menu (in
-- a machine that keeps the game's screens: the screen table and its helpers come with it).
if VelmorInterfaces ~= nil and VelmorInterfaces["LeaveMission"] == nil then
  VelmorInterface_ImportInterface("Interfaces/LeaveMission.xml")
  VelmorScreen_Close("LeaveMission")
end

function InGameMenu_ResumeButton_OnAction()
  VelmorScreen_Close("InGameMenu")
  VelmorGame_Resume()
end

function InGameMenu_SaveButton_OnAction()
  SaveGamePage_Open("SaveGame")
end

-- The options screen in the menu's place; closing it goes back to the game.
function InGameMenu_OptionsButton_OnAction()
  VelmorScreen_Close("InGameMenu")
  OptionsScreen_OpenInGame()
end

function InGameMenu_LoadButton_OnAction()
  SaveGamePage_Open("LoadGameInGame")
end

-- Leaving for the main menu asks first (LeaveMission.lua answers).
function InGameMenu_MainMenuButton_OnAction()
  LeaveMission_Ask("InGameMenu")
end

function InGameMenu_ModsButton_OnAction()
  ModPage_Open("ModsInGame")
end

function InGameMenu_QuitButton_OnAction()
  VelmorScreen_Ask("QuitGame", "InGameMenu")
end
