-- No enemy in sight, but a noise, a hit from nowhere or an enemy last seen somewhere to go on.

function Soldier_Hunt_ChangeState()
  if CountVisibleEnemies(false) > 0 then return STATE_ATTACK end
  if not SoldierAI.SomethingToHunt() then return STATE_SCOUT end
  return STATE_HUNT
end

function Soldier_Hunt_TransitionIn()
  DebugLog("Soldier AI: hunting")
end

function Soldier_Hunt_TransitionOut()
end

-- Faces the direction unless already facing it; true when the turn is ordered.
local function FaceIfNeeded(direction)
  if direction == nil or direction < 1 or direction > 8 then return false end
  if direction == GetCurrentDirection() then return false end
  TurnToFaceDirection(direction)
  return true
end

function Soldier_Hunt_Update()
  -- Whoever hit us unseen first: toward where the shot came from.
  if CountUnexpectedAttacks() > 0 then
    if GetActionPointsRemaining() > SoldierAI.PointsToKeepForCover
        and SoldierAI.WalkIfWorthwhile(GetActorInjuredAttackNode()) then
      return
    end
    if FaceIfNeeded(GetActorInjuredDirection()) then return end
  end

  local noise = GetNearestSuspiciousNoise()
  if noise ~= nil then
    if GetActionPointsRemaining() > SoldierAI.PointsToKeepForCover
        and SoldierAI.WalkIfWorthwhile(GetSuspiciousNoiseNode(noise)) then
      return
    end
    if FaceIfNeeded(GetSuspiciousNoiseDirection(noise)) then return end
  end

  -- An enemy seen before: close in where it was last seen.
  local remembered = GetClosestVisibleEnemy(true)
  if remembered ~= nil and GetActionPointsRemaining() > SoldierAI.PointsToKeepForCover then
    if SoldierAI.WalkIfWorthwhile(FindMostDirectViablePathNodeToAttack(remembered)) then return end
    if SoldierAI.WalkIfWorthwhile(GetClosestViableNodeToActor(remembered)) then return end
  end

  SoldierAI.TakeCoverOrEndTurn()
end
