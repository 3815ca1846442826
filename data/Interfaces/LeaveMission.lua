-- Asked by the in-game menu's Main Menu button over the menu: leaving loses whatever was not saved.

function LeaveMission_YesButton_OnAction()
  VelmorScreen_Close("LeaveMission")
  VelmorScreen_Close("InGameMenu")
  VelmorGame_LoadMainMenu()
end

function LeaveMission_NoButton_OnAction()
  VelmorScreen_Answered("LeaveMission", "InGameMenu")
end
