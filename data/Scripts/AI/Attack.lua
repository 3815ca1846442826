-- An enemy is in sight.

function Soldier_Attack_ChangeState()
  if CountVisibleEnemies(false) == 0 then
    if SoldierAI.SomethingToHunt() then return STATE_HUNT end
    return STATE_SCOUT
  end
  return STATE_ATTACK
end

function Soldier_Attack_TransitionIn()
  DebugLog("Soldier AI: enemy in sight, attacking")
end

function Soldier_Attack_TransitionOut()
end

-- The cheapest mode that is worth firing: aimed when it can be afforded, else a snap shot.
local function ChooseAttackMode()
  if CanAffordToAttack(ATTACKMODE_AIMED) and HasEnoughAmmoToAttack(ATTACKMODE_AIMED) then
    return ATTACKMODE_AIMED
  end
  if CanAffordToAttack(ATTACKMODE_SNAPSHOT) and HasEnoughAmmoToAttack(ATTACKMODE_SNAPSHOT) then
    return ATTACKMODE_SNAPSHOT
  end
  return nil
end

function Soldier_Attack_Update()
  local enemy = GetClosestViableTargetActor()
  if enemy == nil then enemy = GetClosestVisibleEnemy(false) end
  if enemy == nil then
    SoldierAI.TakeCoverOrEndTurn()
    return
  end

  -- An empty weapon first.
  local weapon = GetCurrentWeapon()
  if weapon ~= nil and not HasEnoughAmmoToAttack(ATTACKMODE_SNAPSHOT)
      and HasAmmunitionForCurrentWeapon() and CanAffordToReloadWeapon() then
    ReloadWeapon()
    return
  end

  local mode = ChooseAttackMode()
  if mode ~= nil and CountViableTargetActors() > 0
      and ChanceToHitActor(enemy) >= SoldierAI.GoodChanceToHit then
    SetAttackMode(mode)
    AttackActor(mode, enemy)
    return
  end

  -- A poor chance: a better firing tile, while points remain to shoot from it.
  if GetActionPointsRemaining() > SoldierAI.PointsToKeepForCover then
    if SoldierAI.WalkIfWorthwhile(FindBestViablePathNodeToAttack(enemy)) then return end
    if SoldierAI.WalkIfWorthwhile(FindMostDirectViablePathNodeToAttack(enemy)) then return end
  end
  SoldierAI.TakeCoverOrEndTurn()
end
