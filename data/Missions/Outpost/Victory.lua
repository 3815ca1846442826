-- The Outpost mission's victory test, run in the level's script machine beside the level's events:
-- no raider left standing, or a soldier of the squad in the barracks' radio room.
function CheckVictoryConditions()
  if VelmorGame_AllEnabledBaddiesDead() then
    return true
  end
  return VelmorNamedSwitch_GetSwitchState("OutpostRadioReached") == true
end
