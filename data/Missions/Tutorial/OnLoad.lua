-- Run in the main script machine once the tutorial's level has been loaded and instantiated.
DebugLog("Tutorial mission: loaded")
