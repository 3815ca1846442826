-- An enemy is in sight.

function Soldier_Attack_ChangeState()
  return SoldierAI.ChooseState()
end

function Soldier_Attack_TransitionIn()
  DebugLog("Soldier AI: enemy in sight, attacking")
end

function Soldier_Attack_TransitionOut()
end

function Soldier_Attack_Update()
  local enemy = GetClosestViableTargetActor()
  if enemy == nil then enemy = GetClosestVisibleEnemy(false) end
  if enemy == nil then
    SoldierAI.TakeCoverOrEndTurn()
    return
  end

  local turn = SoldierAI.Turn or {}
  -- An empty weapon first (once a turn: a reload that finds no clip is not tried again).
  if not turn.reloaded and GetCurrentWeapon() ~= nil and not HasEnoughAmmoToAttack(ATTACKMODE_SNAPSHOT)
      and HasAmmunitionForCurrentWeapon() and CanAffordToReloadWeapon() then
    turn.reloaded = true
    ReloadWeapon()
    return
  end

  -- Close to its objective, a soldier makes for it before it trades shots.
  local target = GetReachPointNode()
  if target ~= nil and GetDistanceToPathNode(target) <= SoldierAI.DashDistance
      and SoldierAI.AdvanceOnObjective() then
    return
  end

  if SoldierAI.ShootIfWorthIt(enemy) then return end

  -- A soldier with only a blade closes in, and strikes once it stands as close as it can get:
  -- whatever the chance, a blow is all it can do there (a blade's chance may be the least).
  local shot = SoldierAI.CheapestShot()
  local blade = GetActionPointsRequiredToAttack(ATTACKMODE_MELEE)
  if shot == nil and blade > 0 and CanAffordToAttack(ATTACKMODE_MELEE) then
    local closer = GetClosestViableNodeToActor(enemy)
    local there = closer == nil or PathNodesAreEqual(closer, GetCurrentPathNode())
    if there and (turn.shots or 0) < SoldierAI.MostShotsInATurn then
      SetAttackMode(ATTACKMODE_MELEE)
      turn.shots = (turn.shots or 0) + 1
      turn.shotAt = GetActionPointsRemaining()
      AttackActor(ATTACKMODE_MELEE, enemy)
      return
    elseif SoldierAI.WalkIfWorthwhile(closer) then
      return
    end
  end

  -- No shot worth it: on toward the objective, or a better firing tile while points remain to
  -- shoot from it, else into cover (a soldier with an objective holds the ground it has won).
  if SoldierAI.AdvanceOnObjective() then return end
  if shot ~= nil and GetActionPointsRemaining() >= 2 * shot then
    if SoldierAI.WalkIfWorthwhile(FindBestViablePathNodeToAttack(enemy)) then return end
  end
  if shot ~= nil and GetActionPointsRemaining() >= 2 * shot then
    if SoldierAI.WalkIfWorthwhile(FindMostDirectViablePathNodeToAttack(enemy)) then return end
  end
  -- Closed in as far as it may this turn: a poorer shot is still worth the points it has left.
  if #(turn.walks or {}) >= SoldierAI.MostWalksInATurn
      and SoldierAI.ShootIfWorthIt(enemy, SoldierAI.LeastChanceAtClose) then
    return
  end
  if target ~= nil then
    SoldierAI.EndTurn()
    return
  end
  SoldierAI.TakeCoverOrEndTurn()
end
