-- A guard keeps its post: it turns toward what it hears and waits there with its points ready
-- for reaction fire. It never walks off to another tile just to wait there.

function Soldier_Defend_ChangeState()
  return SoldierAI.ChooseState()
end

function Soldier_Defend_TransitionIn()
  DebugLog("Soldier AI: defending")
end

function Soldier_Defend_TransitionOut()
end

function Soldier_Defend_Update()
  local noise = GetNearestSuspiciousNoise()
  if noise ~= nil and SoldierAI.FaceIfNeeded(GetSuspiciousNoiseDirection(noise)) then return end
  if CountUnexpectedAttacks() > 0 and SoldierAI.FaceIfNeeded(GetActorInjuredDirection()) then
    return
  end
  SoldierAI.EndTurn()
end
