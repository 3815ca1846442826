-- The demo level's script: run in the level's own script machine when the level loads. The
-- level binds each function below to the object its name gives (level, object, event).
DemoTurnsEnded = 0

function Demo_OnTurnEnd()
  DemoTurnsEnded = DemoTurnsEnded + 1
end

DemoDoorOpenings = 0

-- However the door is opened (used by a soldier, or by the cutscene of the zone in front of it),
-- it slides aside into the wall, no longer blocks its doorway and is nothing more to use. The
-- named switch remembers that it was opened, in saved games too (a door that slid once never
-- slides again); the mission's victory script reads it.
function Demo_Door_OnOpen()
  DemoDoorOpenings = DemoDoorOpenings + 1
  local door = VelmorLevel_GetEntityByName("Door")
  if not VelmorNamedSwitch_GetSwitchState("DemoDoorOpened") then
    VelmorEntity_MoveRelative(door, 0.9, 0.0, 0.0, 0.5, 0)
  end
  VelmorEntity_AllowPaths(door)
  VelmorEntity_MakeUnUseable(door)
  VelmorNamedSwitch_SetSwitchState("DemoDoorOpened", true)
end

-- Used by a soldier, the closed door opens.
function Demo_Door_OnUse()
  local door = VelmorLevel_GetEntityByName("Door")
  if VelmorEntity_IsOpen(door) then return end
  VelmorEntity_Open(door)
end

function Demo_Door_OnClose()
  VelmorEntity_ObstructPaths(VelmorLevel_GetEntityByName("Door"))
end

function Demo_Raider_OnDie()
end

-- The first soldier of the squad to step in front of the doorway.
DemoDoorZoneEntries = 0

function Demo_DoorZone_OnUse()
  DemoDoorZoneEntries = DemoDoorZoneEntries + 1
end
