-- The demo mission's victory test, run in the level's script machine beside the level's events.
-- The yard is won once the squad has opened the door (the level script records it in a named
-- switch, which saved games keep) and no raider is left standing; the console may also set
-- DemoYardSecured.
function CheckVictoryConditions()
  if DemoYardSecured == true then
    return true
  end
  return VelmorNamedSwitch_GetSwitchState("DemoDoorOpened") and VelmorGame_AllEnabledBaddiesDead()
end
