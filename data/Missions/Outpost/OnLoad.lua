-- Run in the main script machine once the Outpost mission's level has been loaded and instantiated.
DebugLog("Outpost mission: loaded")

-- The briefing the player reads first; a saved game keeps it.
VelmorMissionBriefing_SetMissionText("Outpost: four raiders hold the walled barracks in the " ..
  "north-east corner of the yard. Take the barracks: leave no raider standing, or get a soldier " ..
  "into its radio room in the far corner to call in support. Their relief arrives after " ..
  "12 turns. Use the crates, barrels and the hut for cover; the barrels explode.")
