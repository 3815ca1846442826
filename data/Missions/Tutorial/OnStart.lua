-- Run in the main script machine when the tutorial starts, after its level has first settled.
DebugLog("Tutorial mission: started")
