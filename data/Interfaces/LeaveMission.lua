-- Asked before the mission is left: by the in-game menu's Main Menu button over the menu, and by a
-- mod's Play on the in-game mod page over that page. Leaving loses whatever was not saved.

-- The screen the question was asked over, and what a yes does in place of the main menu's route.
LeaveMission_Over = "InGameMenu"
LeaveMission_OnYes = nil

-- Asks over the screen `over`; a yes runs `onYes` (the main menu when it is nil).
function LeaveMission_Ask(over, onYes)
  LeaveMission_Over = over
  LeaveMission_OnYes = onYes
  VelmorScreen_Ask("LeaveMission", over)
end

function LeaveMission_YesButton_OnAction()
  local onYes = LeaveMission_OnYes
  LeaveMission_Over, LeaveMission_OnYes = "InGameMenu", nil
  VelmorScreen_Close("LeaveMission")
  if onYes ~= nil then
    onYes()
    return
  end
  VelmorScreen_Close("InGameMenu")
  VelmorGame_LoadMainMenu()
end

function LeaveMission_NoButton_OnAction()
  local over = LeaveMission_Over
  LeaveMission_Over, LeaveMission_OnYes = "InGameMenu", nil
  VelmorScreen_Answered("LeaveMission", over)
end
