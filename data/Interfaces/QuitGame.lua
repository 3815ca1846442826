-- The quit question, asked by the in-game menu's quit button over the menu.

function QuitGame_YesButton_OnAction()
  VelmorGameEngine_Terminate()
end

function QuitGame_NoButton_OnAction()
  VelmorScreen_Answered("QuitGame", "InGameMenu")
end
