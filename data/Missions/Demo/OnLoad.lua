-- Run in the main script machine once the demo mission's level has been loaded and instantiated.
DebugLog("Demo mission: loaded")
