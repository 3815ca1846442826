-- Played when a soldier of the squad steps into the barracks' radio room.
local t = 0.0
local who = VelmorCutscene_GetLastTriggeredActorName()
if who == "" then who = "Hale" end
t = VelmorCutscene_ActorSpeak(t, who, 0.5, 2, "Radio room secured. Calling it in.")
VelmorCutscene_EndCutscene(t)
