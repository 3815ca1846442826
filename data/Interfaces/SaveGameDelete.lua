-- Asked by the save page before the chosen slot's saved game is deleted.

function SaveGameDelete_YesButton_OnAction() SaveGamePage_Delete("SaveGameDelete", "SaveGame") end
function SaveGameDelete_NoButton_OnAction() VelmorScreen_Answered("SaveGameDelete", "SaveGame") end
