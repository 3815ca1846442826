-- Run in the main script machine when the demo mission starts, after its level has first settled.
DebugLog("Demo mission: started")

-- The briefing opens with the mission; the HUD's button hides it.
VelmorMissionBriefing_Toggle()

-- The intro: the camera swings round to the squad's soldier, looking down across the yard.
if VelmorLevel_GetActorByName("Soldier") then
  VelmorGameCamera_SetDefaults(45, -60, 10)
  VelmorGameCamera_SetToActor("Soldier", false, false)
end

-- The squad's first soldier with points left is selected, so that the HUD shows it from the start.
VelmorHUD_NextUnitButtonPressed()
