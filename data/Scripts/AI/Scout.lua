-- Nothing known of the enemy: take the tile with the widest view once, then hold it and watch.

function Soldier_Scout_ChangeState()
  return SoldierAI.ChooseState()
end

function Soldier_Scout_TransitionIn()
  DebugLog("Soldier AI: scouting")
end

function Soldier_Scout_TransitionOut()
end

function Soldier_Scout_Update()
  local turn = SoldierAI.Turn
  if turn ~= nil and not turn.posted then
    turn.posted = true
    if SoldierAI.WalkIfWorthwhile(FindHighestVisibilityViablePathNode()) then return end
  end
  SoldierAI.EndTurn()
end
