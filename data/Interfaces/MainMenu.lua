-- The main menu: a new game (the Outpost mission), the demo mission (at its own difficulty or one
-- chosen first), the options screen, the load and mod pages, the credits and quitting. The
-- functions are bound to the gadgets by name when the interface is imported.

-- The options screen is an interface of its own, loaded with the menu and opened from it.
if (VelmorInterfaces or {})["Options"] == nil then
  VelmorInterface_ImportInterface("Interfaces/Options.xml")
end

function MainMenu_NewGameButton_OnAction()
  VelmorGame_LoadVelmorMission("Missions/Outpost/Mission.xml")
end

function MainMenu_StartButton_OnAction()
  VelmorGame_LoadVelmorMission("Missions/Demo/Mission.xml")
end

function MainMenu_OptionsButton_OnAction()
  OptionsScreen_Open()
end

function MainMenu_LoadButton_OnAction()
  VelmorScreen_Close("MainMenu")
  SaveGamePage_Open("LoadGame")
end

function MainMenu_ModsButton_OnAction()
  VelmorScreen_Close("MainMenu")
  ModPage_Open("Mods")
end

function MainMenu_DifficultyButton_OnAction()
  VelmorScreen_Close("MainMenu")
  VelmorScreen_Open("Difficulty")
end

function MainMenu_CreditsButton_OnAction()
  VelmorScreen_Close("MainMenu")
  VelmorScreen_Open("Credits")
end

function MainMenu_QuitButton_OnAction()
  VelmorGameEngine_Terminate()
end

-- The tutorial teaches the controls step by step on a mission of its own.
function MainMenu_TutorialButton_OnAction()
  VelmorGame_LoadVelmorMission("Missions/Tutorial/Mission.xml")
end
