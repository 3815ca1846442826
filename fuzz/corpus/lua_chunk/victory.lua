-- The demo mission's victory test, run in the level's script machine beside the level's events.
-- The yard is won once the level script (or the console) sets DemoYardSecured.
function CheckVictoryConditions()
  return DemoYardSecured == true
end
