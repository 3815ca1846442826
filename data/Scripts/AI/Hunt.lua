-- No enemy in sight, but a noise, a hit from nowhere or an enemy last seen somewhere to go on.

function Soldier_Hunt_ChangeState()
  return SoldierAI.ChooseState()
end

function Soldier_Hunt_TransitionIn()
  DebugLog("Soldier AI: hunting")
end

function Soldier_Hunt_TransitionOut()
end

function Soldier_Hunt_Update()
  -- An enemy out of sight but remembered within reach of the weapon is shot at where the soldier
  -- believes it stands, when the shot is worth its points.
  if SoldierAI.ShootIfWorthIt(GetClosestViableTargetActor()) then return end

  -- Points kept to shoot at what is found.
  local shot = SoldierAI.CheapestShot() or 0
  local walk = GetActionPointsRemaining() > shot

  -- Whoever hit us unseen first: toward where the shot came from.
  if CountUnexpectedAttacks() > 0 then
    if walk and SoldierAI.WalkIfWorthwhile(GetActorInjuredAttackNode()) then return end
    if SoldierAI.FaceIfNeeded(GetActorInjuredDirection()) then return end
  end

  local noise = GetNearestSuspiciousNoise()
  if noise ~= nil then
    if walk and SoldierAI.WalkIfWorthwhile(GetSuspiciousNoiseNode(noise)) then return end
    if SoldierAI.FaceIfNeeded(GetSuspiciousNoiseDirection(noise)) then return end
  end

  -- An enemy seen before: close in where it was last seen.
  local remembered = GetClosestVisibleEnemy(true)
  if remembered ~= nil and walk then
    if SoldierAI.WalkIfWorthwhile(FindMostDirectViablePathNodeToAttack(remembered)) then return end
    if SoldierAI.WalkIfWorthwhile(GetClosestViableNodeToActor(remembered)) then return end
  end

  SoldierAI.EndTurn()
end
