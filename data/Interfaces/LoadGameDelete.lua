-- Asked by the main menu's load page before the chosen slot's saved game is deleted.

function LoadGameDelete_YesButton_OnAction() SaveGamePage_Delete("LoadGameDelete", "LoadGame") end
function LoadGameDelete_NoButton_OnAction() VelmorScreen_Answered("LoadGameDelete", "LoadGame") end
