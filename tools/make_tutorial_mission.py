#!/usr/bin/env python3
"""Writes the tutorial mission: data/Missions/Tutorial/ and its level data/Levels/Tutorial/.

The level is the demo yard (data/Levels/Demo/Level.xml, tools/make_demo_level.py, and its compiled
tile grid PathSystem/, which is copied) marked as a tutorial level and named "Tutorial"; its script
Tutorial.lua teaches five steps, one after another, each with every other action prohibited (the
HUD disables their buttons and keys), a message on the tutorial's own screen
(data/Interfaces/TutorialMessage.xml, top right, clear of the HUD's buttons and the briefing) and the HUD's arrow beside
the button the step asks for:

1. select the soldier (click him),
2. move him (the Move button, then a tile clicked twice),
3. take cover behind the crate (duck),
4. shoot the target (the raider, with an aimed shot); where the walk of step 2 ended out of his
   sight or short of points, moving on and ending the turn stay open until the shot is fired,
5. end the turn; the tutorial is won once the opponents' turn has ended too.

The mission's load script gives the briefing window, which a tutorial level opens, its text. The
level has no turn-end function of its own, so the tutorial hears of each ended turn.
Run from the repository root (after make_demo_level.py and the grid's compilation):
    python3 tools/make_tutorial_mission.py data
"""
import os
import shutil
import sys

LEVEL_SCRIPT = r'''-- The tutorial level's script, run in the level's own script machine when the level loads. Each
-- step permits only its own action, says what to do, and waits for the tutorial to hear of it.
TutorialStep = 0

local function Say(text)
  TutorialMessage = text
  if TutorialScreen == nil then
    TutorialScreen = VelmorInterface_ImportInterface("Interfaces/TutorialMessage.xml")
  end
  if TutorialScreen == nil then return end
  VelmorGUIGadget_SetCaption(VelmorInterface_GetGadgetByName(TutorialScreen, "TutorialText"), text)
  VelmorInterface_Show(TutorialScreen)
end

local function Only(permit)
  VelmorTutorialFunctions_ProhibitAll()
  if permit then permit() end
end

-- The HUD's arrow moves to the step's button (none for a step without one).
local function Point(highlight)
  VelmorHUDIndicator_Disable()
  if highlight then highlight() end
end

function Tutorial_Step1_Select()
  TutorialStep = 1
  Only(nil)
  VelmorTutorialSystem_SetActorSelectionCallback("Tutorial_Step2_Move")
  VelmorTutorialSystem_EnableActorSelection()
  Point(nil)
  Say("Step 1 of 5: click Sergeant Hale to select him.")
end

function Tutorial_Step2_Move()
  TutorialStep = 2
  Only(function() VelmorTutorialFunctions_SetMovementProhibited(false) end)
  VelmorTutorialSystem_SetMoveOrderGivenCallback("Tutorial_Step3_Cover")
  VelmorTutorialSystem_EnableMoveOrderGiven()
  Point(VelmorHUDIndicator_HighlightMoveButton)
  Say("Step 2 of 5: press Move, then click a lit tile twice to walk there.")
end

function Tutorial_Step3_Cover()
  TutorialStep = 3
  Only(function() VelmorTutorialFunctions_SetDuckProhibited(false) end)
  VelmorTutorialSystem_SetDuckButtonPressedCallback("Tutorial_Step4_Shoot")
  VelmorTutorialSystem_EnableDuckButtonPressed()
  Point(VelmorHUDIndicator_HighlightDuckButton)
  Say("Step 3 of 5: take cover behind the crate: press Duck.")
end

-- The walk of step 2 may end where the yard wall hides the raider, or leave too few points for the
-- shot: walking on and ending the turn stay open, so the shot can always be reached.
function Tutorial_Step4_Shoot()
  TutorialStep = 4
  Only(function()
    VelmorTutorialFunctions_SetAimedShotProhibited(false)
    VelmorTutorialFunctions_SetMovementProhibited(false)
    VelmorTutorialFunctions_SetTurnEndingProhibited(false)
  end)
  VelmorTutorialSystem_SetFirearmFiredCallback("Tutorial_Step5_EndTurn")
  VelmorTutorialSystem_EnableFirearmFired()
  Point(VelmorHUDIndicator_HighlightAimedShotButton)
  Say("Step 4 of 5: press Aimed Shot and click the raider (hidden? Move first).")
end

function Tutorial_Step5_EndTurn()
  TutorialStep = 5
  Only(function() VelmorTutorialFunctions_SetTurnEndingProhibited(false) end)
  VelmorTutorialSystem_SetTurnEndedCallback("Tutorial_Done")
  VelmorTutorialSystem_EnableTurnEnded()
  Point(VelmorHUDIndicator_HighlightEndTurnButton)
  Say("Step 5 of 5: press End Turn and watch the raider take his turn.")
end

function Tutorial_Done()
  TutorialStep = 6
  VelmorTutorialFunctions_PermitAll()
  Point(nil)
  Say("Well done: the tutorial is complete.")
  TutorialComplete = true
end

-- An open door no longer blocks its doorway.
function Tutorial_Door_OnOpen()
  VelmorEntity_AllowPaths(VelmorLevel_GetEntityByName("Door"))
end

function Tutorial_Door_OnClose()
  VelmorEntity_ObstructPaths(VelmorLevel_GetEntityByName("Door"))
end
'''

MISSION = '''<?xml version="1.0"?>
<VelmorMission Name="Tutorial"
               LevelFile="Levels/Tutorial/Level.xml"
               AccompanyingScriptFile="Levels/Tutorial/Tutorial.lua"
               NextMission=""
               OnLoadScript="Missions/Tutorial/OnLoad.lua"
               OnStartScript="Missions/Tutorial/OnStart.lua"
               OnStartCutscene=""
               MusicFilename=""
               DifficultyLevel="0"
               RetainInventory="False"
               WinConditions="SCRIPT"
               WinConditionScript="Missions/Tutorial/Victory.lua">
</VelmorMission>
'''

ON_LOAD = '''-- Run in the main script machine once the tutorial's level has been loaded and instantiated.
DebugLog("Tutorial mission: loaded")

-- The tutorial level opens its briefing window: it says what the tutorial is and where each step
-- is explained. A saved game keeps it.
VelmorMissionBriefing_SetMissionText("Tutorial: five steps teach Sergeant Hale's first turn: " ..
  "selecting him, moving, taking cover, shooting and ending the turn. Each step is explained " ..
  "at the top right and an arrow points to the button it asks for; what a step does not teach " ..
  "yet stays out of reach. Show/Hide Tutorial hides this window.")
'''

ON_START = '''-- Run in the main script machine when the tutorial starts, after its level has first settled.
DebugLog("Tutorial mission: started")

-- The camera looks down on the sergeant, whom the first step asks the player to click.
if VelmorLevel_GetActorByName("Soldier") then
  VelmorGameCamera_SetDefaults(45, -60, 10)
  VelmorGameCamera_SetToActor("Soldier", false, false)
end
'''

VICTORY = '''-- The tutorial's victory test, run in the level's script machine beside the level's events.
function CheckVictoryConditions()
  return TutorialComplete == true
end
'''

# The prohibitions of the first step, read with the level (the level script runs before its level
# is the game's current one, when prohibiting has no effect yet): everything is prohibited.
FLAGS = ["MovementProhibited", "TurningProhibited", "InventoryProhibited", "UsingProhibited",
         "AutoShotProhibited", "AimedShotProhibited", "SnapShotProhibited", "MeleeAttackProhibited",
         "RunProhibited", "WalkProhibited", "DuckProhibited", "CrawlProhibited",
         "NextUnitProhibited", "PreviousUnitProhibited", "PassiveAttackProhibited",
         "PassiveDefenseProhibited", "TurnEndProhibited"]
FIRST_STEP_PROHIBITIONS = ('<?xml version="1.0"?>\n<VelmorTutorialFunctions ' +
                           " ".join('%s="1"' % f for f in FLAGS) + "/>\n")

# The steps start when the level script has loaded: the first step is armed at once.
LEVEL_SCRIPT_START = '''
Tutorial_Step1_Select()
'''

MESSAGE_SCREEN = '''<?xml version="1.0" encoding="UTF-8"?>
<VelmorInterface InterfaceName="TutorialMessage" Layer="8">
  <Child GadgetType="HeadingPanel" GadgetName="TutorialPanel" XPosition="430" YPosition="44" Width="584" Height="60" Caption="Tutorial" BGCol="18" BGAlpha="0.600000000" FontName="VeraBoldFont"/>
  <Child GadgetType="Label" GadgetName="TutorialText" XPosition="722" YPosition="84" Caption="" FontName="VeraBoldFont" HAlignStyle="3" VAlignStyle="2"/>
</VelmorInterface>
'''


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    demo = os.path.join(data, "Levels", "Demo")
    level = os.path.join(data, "Levels", "Tutorial")
    with open(os.path.join(demo, "Level.xml"), encoding="utf-8") as source:
        text = source.read()
    root = '<VelmorLevel Name="Demo" Tutorial="False"'
    if root not in text:
        sys.exit("make_tutorial_mission: the demo level's root is not as expected")
    text = text.replace(root, '<VelmorLevel Name="Tutorial" Tutorial="True"', 1)
    write(os.path.join(level, "Level.xml"), text)
    grid = os.path.join(level, "PathSystem")
    if os.path.isdir(grid):
        shutil.rmtree(grid)
    shutil.copytree(os.path.join(demo, "PathSystem"), grid)
    write(os.path.join(level, "Tutorial.lua"), LEVEL_SCRIPT + LEVEL_SCRIPT_START)
    write(os.path.join(level, "TutorialData", "TutorialFunctions.xml"), FIRST_STEP_PROHIBITIONS)
    mission = os.path.join(data, "Missions", "Tutorial")
    write(os.path.join(mission, "Mission.xml"), MISSION)
    write(os.path.join(mission, "OnLoad.lua"), ON_LOAD)
    write(os.path.join(mission, "OnStart.lua"), ON_START)
    write(os.path.join(mission, "Victory.lua"), VICTORY)
    write(os.path.join(data, "Interfaces", "TutorialMessage.xml"), MESSAGE_SCREEN)


if __name__ == "__main__":
    main()
