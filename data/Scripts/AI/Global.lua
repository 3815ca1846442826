-- The demo soldiers' behaviour ("Soldier" prefix), shared by every computer soldier whose AI folder
-- is Scripts/AI. The controller calls Soldier_Global_ChangeState, then (on a change)
-- Soldier_Global_TransitionOut and the new state's TransitionIn, then Soldier_Global_Update, then
-- the current state's own functions. Every Update queues at most one order or ends the turn.
--
-- What a soldier does:
--   Attack  an enemy in sight: shoot when the chance is good, otherwise move to a better firing
--           tile, otherwise get into cover and wait.
--   Hunt    no enemy in sight but something to go on (a noise, an unexpected hit, an enemy last
--           seen somewhere): go there and look.
--   Scout   nothing known: advance to the tile with the widest view, then into cover.
--   Defend  a guard placed by the level (State 2) keeps its post and watches toward noises.

SoldierAI = {}

-- Shots below this chance waste points a soldier could spend getting closer or into cover.
SoldierAI.GoodChanceToHit = 40
-- Points kept back to end the turn in cover rather than in the open.
SoldierAI.PointsToKeepForCover = 24

function SoldierAI.SomethingToHunt()
  return CountSuspiciousNoises() > 0 or CountUnexpectedAttacks() > 0
      or CountVisibleEnemies(true) > 0
end

-- Walks to the tile when it is another tile the soldier can afford; true when the walk is ordered.
function SoldierAI.WalkIfWorthwhile(node)
  if node == nil or PathNodesAreEqual(node, GetCurrentPathNode()) then return false end
  if not CanAffordToMoveTo(node) then return false end
  WalkToNode(node)
  return true
end

-- The turn's last order: the safest reachable tile by the tactical scores, or the turn ends here.
function SoldierAI.TakeCoverOrEndTurn()
  if SoldierAI.WalkIfWorthwhile(FindSafestViablePathNode()) then return end
  EndTurn()
end

function Soldier_Global_ChangeState()
  local state = GetState()
  if CountVisibleEnemies(false) > 0 then return STATE_ATTACK end
  if SoldierAI.SomethingToHunt() then
    if state == STATE_DEFEND then return STATE_DEFEND end
    return STATE_HUNT
  end
  if state == STATE_DEFEND then return STATE_DEFEND end
  return STATE_SCOUT
end

function Soldier_Global_TransitionOut()
end

function Soldier_Global_Update()
end
