-- A guard keeps its post: it turns toward what it hears and waits in ambush where a better tile is
-- close by.

function Soldier_Defend_ChangeState()
  if CountVisibleEnemies(false) > 0 then return STATE_ATTACK end
  return STATE_DEFEND
end

function Soldier_Defend_TransitionIn()
  DebugLog("Soldier AI: defending")
end

function Soldier_Defend_TransitionOut()
end

function Soldier_Defend_Update()
  -- Lying in wait leaves no points: the next decision ends the turn.
  if GetActionPointsRemaining() <= 0 then
    EndTurn()
    return
  end
  local noise = GetNearestSuspiciousNoise()
  if noise ~= nil then
    local direction = GetSuspiciousNoiseDirection(noise)
    if direction >= 1 and direction <= 8 and direction ~= GetCurrentDirection() then
      TurnToFaceDirection(direction)
      return
    end
  end
  if BetterAmbushNodeAvailable() and SoldierAI.WalkIfWorthwhile(FindBestAmbushNode()) then
    return
  end
  SetupPassiveAttackMode()
end
