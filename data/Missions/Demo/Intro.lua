-- The demo mission's opening: the camera sweeps the yard, then Sergeant Hale walks up towards the
-- door and speaks two lines; the camera ends over the middle of the yard. Each step starts at the
-- time the one before it returns. He stops one tile short of the door's trigger zone (the tile in
-- front of the doorway): a soldier standing in a zone can never walk into it, so the player's own
-- step onto it is what opens the door.
local t = 0.0
t = VelmorCutscene_MoveCameraToPathNode(t, 10, 10, 1.5, 2)
t = VelmorCutscene_MoveCameraToPathNode(t, 1, 9, 1.5, 2)
t = VelmorCutscene_MoveCameraToActor(t, "Soldier", 1.0, 2)
t = VelmorCutscene_ActorDirection(t, "Soldier", 4)
t = VelmorCutscene_ActorWalk(t, "Soldier", 6, 0)
t = VelmorCutscene_ActorDirection(t, "Soldier", 1)
t = VelmorCutscene_ActorWalk(t, "Soldier", 0, 1)
t = VelmorCutscene_ActorSpeak(t, "Soldier", 0.5, 2, "The raiders hold the far side of this door.")
t = VelmorCutscene_ActorSpeak(t, "Soldier", 0.5, 2, "Stay low and watch the windows.")
t = VelmorCutscene_SetCameraToPathNode(t, 4, 4, 0, 0)
VelmorCutscene_EndCutscene(t)
