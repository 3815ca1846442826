-- The demo level's script: run in the level's own script machine when the level loads. The
-- level binds each function below to the object its name gives (level, object, event).
DemoTurnsEnded = 0
DemoCrateUses = 0

function Demo_OnTurnEnd()
  DemoTurnsEnded = DemoTurnsEnded + 1
end

function Demo_Crate_OnUse()
  DemoCrateUses = DemoCrateUses + 1
end

function Demo_Crate_OnOpen()
end

function Demo_Raider_OnDie()
end
