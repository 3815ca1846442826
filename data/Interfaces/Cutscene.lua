-- The cutscene screen's bars; its skip button (as the Escape key) brings the cutscene to its end.

function Cutscene_SkipButton_OnAction()
  VelmorCutscene_Skip()
end
