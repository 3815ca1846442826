-- Run in the main script machine once the tutorial's level has been loaded and instantiated.
DebugLog("Tutorial mission: loaded")

-- The tutorial level opens its briefing window: it says what the tutorial is and where each step
-- is explained. A saved game keeps it.
VelmorMissionBriefing_SetMissionText("Tutorial: five steps teach Sergeant Hale's first turn: " ..
  "selecting him, moving, taking cover, shooting and ending the turn. Each step is explained " ..
  "at the top right and an arrow points to the button it asks for; what a step does not teach " ..
  "yet stays out of reach. Show/Hide Tutorial hides this window.")
