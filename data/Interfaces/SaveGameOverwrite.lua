-- Asked by the save page before a slot that holds a game is written over.

function SaveGameOverwrite_YesButton_OnAction()
  VelmorScreen_Close("SaveGameOverwrite")
  VelmorScreen_Close("SaveGame")
  VelmorSaveGame_SaveGame()
end

function SaveGameOverwrite_NoButton_OnAction()
  VelmorScreen_Answered("SaveGameOverwrite", "SaveGame")
end
