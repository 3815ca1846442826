-- Nothing known of the enemy: advance to where the view is widest, then get into cover.

function Soldier_Scout_ChangeState()
  if CountVisibleEnemies(false) > 0 then return STATE_ATTACK end
  if SoldierAI.SomethingToHunt() then return STATE_HUNT end
  return STATE_SCOUT
end

function Soldier_Scout_TransitionIn()
  DebugLog("Soldier AI: scouting")
end

function Soldier_Scout_TransitionOut()
end

function Soldier_Scout_Update()
  if GetActionPointsRemaining() > SoldierAI.PointsToKeepForCover * 2 then
    if SoldierAI.WalkIfWorthwhile(FindHighestVisibilityViablePathNode()) then return end
  end
  SoldierAI.TakeCoverOrEndTurn()
end
