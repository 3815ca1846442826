-- Played when a soldier of the squad steps into the barracks' radio room: he fires a shot into the
-- crate across the room, where a raider could lie low, then calls in support. Each step starts at
-- the time the one before it returns.
local t = 0.0
local who = VelmorCutscene_GetLastTriggeredActorName()
if who == "" then who = "Hale" end
t = VelmorCutscene_ActorAttackEntity(t, who, "Crate13", true)
t = VelmorCutscene_ActorSpeak(t, who, 0.5, 2, "Radio room secured. Calling it in.")
VelmorCutscene_EndCutscene(t)
