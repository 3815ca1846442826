-- Shown by the game when the mission is won.

function MissionComplete_MainMenuButton_OnAction()
  VelmorScreen_Close("MissionComplete")
  VelmorGame_LoadMainMenu()
end
