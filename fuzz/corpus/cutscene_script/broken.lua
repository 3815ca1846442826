local t = 0
t = VelmorCutscene_ActorWalk(t, "Soldier", 1, 0)
t = = 1
