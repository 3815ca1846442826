-- The tutorial's victory test, run in the level's script machine beside the level's events.
function CheckVictoryConditions()
  return TutorialComplete == true
end
