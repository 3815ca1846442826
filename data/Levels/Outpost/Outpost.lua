-- The Outpost level's script: run in the level's own script machine when the level loads. The
-- level binds each function below to the object its name gives (level, object, event).
OutpostSquad = {"Hale", "Moss", "Reyes", "Vance"}
OutpostTurnLimit = 12

-- Each player's turn end. Once the garrison has ended its last turn before its relief arrives,
-- the squad pulls out: its soldiers leave the field, and the game finds none of them fit to fight
-- and fails the mission. The garrison's turns are counted in the named value
-- "OutpostGarrisonTurns", which a saved game keeps (a script's own variables start afresh when
-- the level is loaded again).
function Outpost_OnTurnEnd(team)
  if team ~= 2 then return end
  local turns = VelmorNamedValue_GetValue("OutpostGarrisonTurns") + 1
  VelmorNamedValue_SetValue("OutpostGarrisonTurns", turns)
  if turns < OutpostTurnLimit then return end
  if VelmorGame_AllEnabledBaddiesDead() then return end
  DebugLog("Outpost: the garrison's relief has arrived")
  -- The failed screen says why (data/Interfaces/MissionFailed.lua).
  VelmorNamedSwitch_SetSwitchState("OutpostReliefArrived", true)
  for _, name in ipairs(OutpostSquad) do
    local soldier = VelmorLevel_GetActorByName(name)
    if soldier then VelmorActor_Disable(soldier) end
  end
end

-- Used by a soldier, a closed door slides aside into the wall and opens; an open door no longer
-- blocks its doorway.
function Outpost_BarracksDoor_OnUse()
  local door = VelmorLevel_GetEntityByName("BarracksDoor")
  if VelmorEntity_IsOpen(door) then return end
  VelmorEntity_MoveRelative(door, 0.9, 0.0, 0.0, 0.5, 0)
  VelmorEntity_Open(door)
  VelmorEntity_MakeUnUseable(door)
end

function Outpost_BarracksDoor_OnOpen()
  VelmorEntity_AllowPaths(VelmorLevel_GetEntityByName("BarracksDoor"))
end

function Outpost_BarracksDoor_OnClose()
  VelmorEntity_ObstructPaths(VelmorLevel_GetEntityByName("BarracksDoor"))
end

function Outpost_HutDoor_OnUse()
  local door = VelmorLevel_GetEntityByName("HutDoor")
  if VelmorEntity_IsOpen(door) then return end
  VelmorEntity_MoveRelative(door, 0.9, 0.0, 0.0, 0.5, 0)
  VelmorEntity_Open(door)
  VelmorEntity_MakeUnUseable(door)
end

function Outpost_HutDoor_OnOpen()
  VelmorEntity_AllowPaths(VelmorLevel_GetEntityByName("HutDoor"))
end

function Outpost_HutDoor_OnClose()
  VelmorEntity_ObstructPaths(VelmorLevel_GetEntityByName("HutDoor"))
end

-- The first soldier of the squad in the radio room calls in support: the mission is won.
function Outpost_RadioZone_OnUse()
  VelmorNamedSwitch_SetSwitchState("OutpostRadioReached", true)
end
