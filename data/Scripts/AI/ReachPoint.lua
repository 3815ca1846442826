-- A soldier with a tile to reach (its reach point: for the squad, the objective) and no enemy in
-- sight advances on it; the points it cannot spend getting closer wait in reaction fire.

function Soldier_ReachPoint_ChangeState()
  return SoldierAI.ChooseState()
end

function Soldier_ReachPoint_TransitionIn()
  DebugLog("Soldier AI: advancing on the objective")
end

function Soldier_ReachPoint_TransitionOut()
end

function Soldier_ReachPoint_Update()
  if SoldierAI.AdvanceOnObjective() then return end
  SoldierAI.EndTurn()
end
