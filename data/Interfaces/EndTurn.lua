-- The end-of-turn question, asked by the HUD's end-turn button.

function EndTurn_YesButton_OnAction()
  VelmorScreen_Close("EndTurn")
  VelmorGame_EndTurn()
end

function EndTurn_NoButton_OnAction()
  VelmorScreen_Close("EndTurn")
end
