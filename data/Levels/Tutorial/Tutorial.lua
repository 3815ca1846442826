-- The tutorial level's script, run in the level's own script machine when the level loads. Each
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

Tutorial_Step1_Select()
