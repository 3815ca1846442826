-- Run in the main script machine when the demo mission starts, after its level has first settled.
DebugLog("Demo mission: started")
