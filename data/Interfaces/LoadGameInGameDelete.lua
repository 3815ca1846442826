-- Asked by the in-game load page before the chosen slot's saved game is deleted.

function LoadGameInGameDelete_YesButton_OnAction()
  SaveGamePage_Delete("LoadGameInGameDelete", "LoadGameInGame")
end
function LoadGameInGameDelete_NoButton_OnAction()
  VelmorScreen_Answered("LoadGameInGameDelete", "LoadGameInGame")
end
