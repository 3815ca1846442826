-- The HUD's mission briefing button and the in-game menu button.

function HUD_ShowHideMissionButton_OnAction()
  VelmorMissionBriefing_Toggle()
end

function HUD_MenuButton_OnAction()
  VelmorGame_Pause()
  VelmorScreen_Open("InGameMenu")
end
