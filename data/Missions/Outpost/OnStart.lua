-- Run in the main script machine when the Outpost mission starts, after its level has first settled.
DebugLog("Outpost mission: started")

-- The briefing opens with the mission; the HUD's button hides it.
VelmorMissionBriefing_Toggle()

-- The camera looks down on the squad across the yard.
if VelmorLevel_GetActorByName("Hale") then
  VelmorGameCamera_SetDefaults(45, -60, 12)
  VelmorGameCamera_SetToActor("Hale", false, false)
end

-- The squad's first soldier with points left is selected, so that the HUD shows it from the start.
VelmorHUD_NextUnitButtonPressed()
