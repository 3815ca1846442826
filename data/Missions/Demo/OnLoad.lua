-- Run in the main script machine once the demo mission's level has been loaded and instantiated.
DebugLog("Demo mission: loaded")

-- The briefing the player reads first; a saved game keeps it.
VelmorMissionBriefing_SetMissionText("Demo Yard: open the door across the yard and leave no " ..
  "raider standing. End the turn when your soldier has spent its action points.")
