-- Shown by the game when every soldier of the squad is down.

function MissionFailed_MainMenuButton_OnAction()
  VelmorScreen_Close("MissionFailed")
  VelmorGame_LoadMainMenu()
end
