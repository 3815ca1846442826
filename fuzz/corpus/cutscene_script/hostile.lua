VelmorCutscene_ActorWalk(0, "Soldier", 2147483647, -2147483648)
VelmorCutscene_ActorTurn = nil
VelmorCutscene_ActorPosition(1e30, {}, nil)
VelmorCutscene_FadeOut(0/0, -1)
while true do VelmorCutscene_PauseMusic(0) end
