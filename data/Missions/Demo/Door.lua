-- Played when a soldier of the squad steps into the zone by the door: the door opens and the
-- soldier who entered reports.
local t = 0.0
local who = VelmorCutscene_GetLastTriggeredActorName()
if who == "" then who = "Soldier" end
t = VelmorCutscene_SetCameraToEntity(t, "Door")
t = VelmorCutscene_EntityOpen(t, "Door")
t = VelmorCutscene_ActorSpeak(t, who, 0.5, 2, "The door is open. Moving through.")
VelmorCutscene_EndCutscene(t)
