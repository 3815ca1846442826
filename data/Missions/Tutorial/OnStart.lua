-- Run in the main script machine when the tutorial starts, after its level has first settled.
DebugLog("Tutorial mission: started")

-- The camera looks down on the sergeant, whom the first step asks the player to click.
if VelmorLevel_GetActorByName("Soldier") then
  VelmorGameCamera_SetDefaults(45, -60, 10)
  VelmorGameCamera_SetToActor("Soldier", false, false)
end
