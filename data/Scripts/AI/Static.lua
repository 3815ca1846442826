-- A soldier with no orders of its own stays where it is for this turn.

function Soldier_Static_ChangeState()
  return SoldierAI.ChooseState()
end

function Soldier_Static_TransitionIn()
end

function Soldier_Static_TransitionOut()
end

function Soldier_Static_Update()
  SoldierAI.EndTurn()
end
