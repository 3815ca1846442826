-- The demo soldiers' behaviour ("Soldier" prefix), shared by every computer soldier whose AI folder
-- is Scripts/AI. The controller calls Soldier_Global_ChangeState, then (on a change)
-- Soldier_Global_TransitionOut and the new state's TransitionIn, then Soldier_Global_Update, then
-- the current state's own functions. Every Update queues at most one order or ends the turn.
--
-- What a soldier does:
--   Attack      an enemy in sight: shoot when the shot is worth its points, otherwise move to a
--               better firing tile (or on toward its objective), otherwise into cover from the
--               enemy and wait for it with the points left.
--   ReachPoint  a soldier given a tile to reach (its reach point): advance on it.
--   Hunt        no enemy in sight but something to go on (a noise, an unexpected hit, an enemy last
--               seen somewhere): go there and look.
--   Scout       nothing known: take the tile with the widest view once, then hold it.
--   Defend      a guard placed by the level (State 2) keeps its post and watches toward noises;
--               it fights from there when an enemy shows and goes back to guarding after.
-- A turn never ends where it began after walking, no tile is walked to twice in one turn, and the
-- points a soldier does not spend wait for an enemy in reaction fire.

SoldierAI = {}

-- The least chance (percent) that is worth a shot's points, by attack mode.
SoldierAI.ShotWorthIt = {[ATTACKMODE_AIMED] = 25, [ATTACKMODE_SNAPSHOT] = 35,
  [ATTACKMODE_MELEE] = 40}
-- The least chance worth a shot once the soldier has closed in as far as it may in a turn.
SoldierAI.LeastChanceAtClose = 10
-- Within this distance of its objective a soldier makes for it even under fire.
SoldierAI.DashDistance = 12
-- Walks one soldier may order in one turn (a walk cut short by a sighting counts).
SoldierAI.MostWalksInATurn = 3
-- Shots one soldier may fire in one turn (its points run out before this in play; the bound keeps
-- a shot that costs nothing from being fired for ever).
SoldierAI.MostShotsInATurn = 4

-- The soldier deciding now and what it has done this turn: the tile it began on, where it stood
-- and how many points it had at its last decision, the tiles it was sent to.
SoldierAI.Turn = nil
-- What soldiers carry from one turn to their next, found again by the tile each ended its turn on
-- (no two soldiers share a tile): {tile, guard, posted}.
SoldierAI.Memory = {}
SoldierAI.MostMemories = 24

local function Recall(tile)
  for i, memory in ipairs(SoldierAI.Memory) do
    if PathNodesAreEqual(memory.tile, tile) then
      table.remove(SoldierAI.Memory, i)
      return memory
    end
  end
  return {}
end

local function Remember(turn)
  local tile = GetCurrentPathNode()
  if tile == nil then return end
  table.insert(SoldierAI.Memory, {tile = tile, guard = turn.guard, posted = turn.posted})
  while #SoldierAI.Memory > SoldierAI.MostMemories do table.remove(SoldierAI.Memory, 1) end
end

-- Called first at every decision: starts a new record when another soldier (or a new turn) is
-- deciding. Points only fall within a soldier's turn, and a soldier that was not sent walking is
-- still where it stood.
function SoldierAI.BeginDecision()
  local tile = GetCurrentPathNode()
  local points = GetActionPointsRemaining()
  local turn = SoldierAI.Turn
  local same = turn ~= nil and points <= turn.points
      and (turn.walking or PathNodesAreEqual(turn.tile, tile))
  if not same then
    local memory = Recall(tile)
    turn = {start = tile, startPoints = points, walks = {}, guard = memory.guard,
      posted = memory.posted}
    if turn.guard == nil then turn.guard = GetState() == STATE_DEFEND end
    SoldierAI.Turn = turn
  end
  turn.tile = tile
  turn.points = points
  turn.walking = false
  -- A shot that cost nothing was not fired (the target out of reach after all): no more this turn.
  if turn.shotAt ~= nil and turn.shotAt == points then
    turn.shots = SoldierAI.MostShotsInATurn
  end
  turn.shotAt = nil
  return turn
end

-- The tile is one this soldier may still walk to this turn: not where it stands, not back where it
-- began, not one it was already sent to, and within its points.
function SoldierAI.MayWalkTo(node)
  local turn = SoldierAI.Turn
  if node == nil or PathNodesAreEqual(node, GetCurrentPathNode()) then return false end
  if turn ~= nil then
    if #turn.walks >= SoldierAI.MostWalksInATurn then return false end
    if PathNodesAreEqual(node, turn.start) then return false end
    for _, earlier in ipairs(turn.walks) do
      if PathNodesAreEqual(node, earlier) then return false end
    end
  end
  return CanAffordToMoveTo(node)
end

-- Walks to the tile when it may; true when the walk is ordered.
function SoldierAI.WalkIfWorthwhile(node)
  if not SoldierAI.MayWalkTo(node) then return false end
  local turn = SoldierAI.Turn
  if turn ~= nil then
    table.insert(turn.walks, node)
    turn.walking = true
  end
  WalkToNode(node)
  return true
end

-- The points a shot of the cheapest mode costs with the weapon in hand, or nil with none to fire.
function SoldierAI.CheapestShot()
  if GetCurrentWeapon() == nil then return nil end
  local cheapest = nil
  for _, mode in ipairs({ATTACKMODE_SNAPSHOT, ATTACKMODE_AIMED}) do
    if HasEnoughAmmoToAttack(mode) then
      local cost = GetActionPointsRequiredToAttack(mode)
      if cost > 0 and (cheapest == nil or cost < cheapest) then cheapest = cost end
    end
  end
  return cheapest
end

-- The mode whose chance on the enemy is worth its points (at least `least` percent, else the
-- mode's own bound), the best chance per point among them; nil when no shot is. After the turn's
-- first shot a shot must leave the points for one more in reaction fire.
function SoldierAI.ChooseShot(enemy, least)
  local turn = SoldierAI.Turn
  local reserve = 0
  if turn ~= nil and (turn.shots or 0) > 0 then reserve = SoldierAI.CheapestShot() or 0 end
  local best, bestValue = nil, 0
  for _, mode in ipairs({ATTACKMODE_AIMED, ATTACKMODE_SNAPSHOT}) do
    local cost = GetActionPointsRequiredToAttack(mode)
    if cost > 0 and CanAffordToAttack(mode) and HasEnoughAmmoToAttack(mode)
        and GetActionPointsRemaining() - cost >= reserve then
      SetAttackMode(mode)
      local chance = ChanceToHitActor(enemy)
      if chance >= (least or SoldierAI.ShotWorthIt[mode]) and chance / cost > bestValue then
        best, bestValue = mode, chance / cost
      end
    end
  end
  return best
end

-- Fires at the enemy when it is within the weapon's range and a shot is worth its points (see
-- ChooseShot); true when the attack is ordered.
function SoldierAI.ShootIfWorthIt(enemy, least)
  local turn = SoldierAI.Turn or {}
  if enemy == nil or CountViableTargetActors() == 0 then return false end
  if (turn.shots or 0) >= SoldierAI.MostShotsInATurn then return false end
  local mode = SoldierAI.ChooseShot(enemy, least)
  if mode == nil then return false end
  turn.shots = (turn.shots or 0) + 1
  turn.shotAt = GetActionPointsRemaining()
  SetAttackMode(mode)
  AttackActor(mode, enemy)
  return true
end

-- True when the soldier has spent points on walks alone this turn and stands where it began (once
-- a turn: the walk away from there is tried only once).
function SoldierAI.BackWhereItBegan()
  local turn = SoldierAI.Turn
  return turn ~= nil and not turn.leftStart and not turn.passive and #turn.walks > 0
      and (turn.shots or 0) == 0 and not turn.turned and not turn.reloaded
      and GetActionPointsRemaining() < turn.startPoints
      and PathNodesAreEqual(GetCurrentPathNode(), turn.start)
end

-- The turn's last order: the points left wait for an enemy in reaction fire when they pay for a
-- shot, else the turn ends. Either way the soldier's record is kept for its next turn.
function SoldierAI.EndTurn()
  local turn = SoldierAI.Turn
  if turn ~= nil and SoldierAI.BackWhereItBegan() then
    -- Walks cut short by sightings brought the soldier back to its first tile: one more walk, to
    -- the safest tile it can reach, rather than a turn's points spent going nowhere. The way there
    -- is searched again: a query of this decision may have left other paths in the path map.
    turn.leftStart = true
    local node = FindSafestViablePathNode()
    if node ~= nil then node = FindNearestViablePathNodeToNode(node) end
    if node ~= nil and not PathNodesAreEqual(node, turn.start) and CanAffordToMoveTo(node) then
      table.insert(turn.walks, node)
      turn.walking = true
      WalkToNode(node)
      return
    end
  end
  if turn ~= nil and not turn.passive then
    local shot = SoldierAI.CheapestShot()
    if shot ~= nil and GetActionPointsRemaining() >= shot then
      turn.passive = true
      Remember(turn)
      SetupPassiveAttackMode()
      return
    end
  end
  if turn ~= nil and not turn.passive then Remember(turn) end
  SoldierAI.Turn = nil
  EndTurn()
end

-- Into cover from the enemies in sight (a tile out of their view), else the safest tile, then the
-- turn ends.
function SoldierAI.TakeCoverOrEndTurn()
  if CountVisibleEnemies(false) > 0 and SoldierAI.WalkIfWorthwhile(GetNearerSafeAmbushNode()) then
    return
  end
  if SoldierAI.WalkIfWorthwhile(FindSafestViablePathNode()) then return end
  SoldierAI.EndTurn()
end

-- One step on toward the soldier's reach point; true when the walk is ordered.
function SoldierAI.AdvanceOnObjective()
  local target = GetReachPointNode()
  if target == nil or PathNodesAreEqual(target, GetCurrentPathNode()) then return false end
  return SoldierAI.WalkIfWorthwhile(FindNearestViablePathNodeToNode(target))
end

-- Faces the direction unless already facing it; true when the turn is ordered.
function SoldierAI.FaceIfNeeded(direction)
  if direction == nil or direction < 1 or direction > 8 then return false end
  if direction == GetCurrentDirection() then return false end
  local turn = SoldierAI.Turn
  if turn ~= nil then
    -- One look round a turn: a noise behind the soldier is not chased round and round.
    if turn.turned then return false end
    turn.turned = true
  end
  TurnToFaceDirection(direction)
  return true
end

function SoldierAI.SomethingToHunt()
  return CountSuspiciousNoises() > 0 or CountUnexpectedAttacks() > 0
      or CountVisibleEnemies(true) > 0
end

-- The state a soldier should be in now; every state's ChangeState answers the same, so that one
-- decision never changes the state twice.
function SoldierAI.ChooseState()
  local turn = SoldierAI.Turn
  if CountVisibleEnemies(false) > 0 then return STATE_ATTACK end
  if (turn ~= nil and turn.guard) or GetState() == STATE_DEFEND then return STATE_DEFEND end
  if GetReachPointNode() ~= nil then return STATE_REACHPoint end
  if SoldierAI.SomethingToHunt() then return STATE_HUNT end
  return STATE_SCOUT
end

function Soldier_Global_ChangeState()
  SoldierAI.BeginDecision()
  return SoldierAI.ChooseState()
end

function Soldier_Global_TransitionOut()
end

function Soldier_Global_Update()
end
