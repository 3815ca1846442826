-- The Outpost mission's opening: the camera looks over the raiders' barracks, glides back across
-- the yard to the squad, and Sergeant Hale gives the orders. Each step starts at the time the one
-- before it returns.
local t = 0.0
t = VelmorCutscene_MoveCameraToPathNode(t, 23, 22, 2.0, 2)
t = VelmorCutscene_MoveCameraToPathNode(t, 9, 14, 2.0, 2)
t = VelmorCutscene_MoveCameraToActor(t, "Hale", 1.5, 2)
t = VelmorCutscene_ActorSpeak(t, "Hale", 0.5, 2, "The outpost is across the yard. Four of them, maybe more.")
t = VelmorCutscene_ActorSpeak(t, "Hale", 0.5, 2, "Crate to crate, and keep clear of the barrels.")
t = VelmorCutscene_SetCameraToActor(t, "Hale", false, false)
VelmorCutscene_EndCutscene(t)
