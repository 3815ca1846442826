-- The main game HUD. Each action button does what its hot key does and shows its action preview
-- while the mouse is over it; the end-turn button ends the player's turn, the new-enemies button
-- brings the next newly seen enemy into view.

function HUD_MoveButton_OnAction() VelmorHUD_MoveButtonPressed() end
function HUD_MoveButton_OnEnter() VelmorHUD_MoveButtonEnter() end
function HUD_MoveButton_OnExit() VelmorHUD_MoveButtonExit() end
function HUD_TurnButton_OnAction() VelmorHUD_TurnButtonPressed() end
function HUD_TurnButton_OnEnter() VelmorHUD_TurnButtonEnter() end
function HUD_TurnButton_OnExit() VelmorHUD_TurnButtonExit() end
function HUD_UseButton_OnAction() VelmorHUD_UseButtonPressed() end
function HUD_UseButton_OnEnter() VelmorHUD_UseButtonEnter() end
function HUD_UseButton_OnExit() VelmorHUD_UseButtonExit() end
function HUD_InventoryButton_OnAction() VelmorHUD_InventoryButtonPressed() end
function HUD_InventoryButton_OnEnter() VelmorHUD_InventoryButtonEnter() end
function HUD_InventoryButton_OnExit() VelmorHUD_InventoryButtonExit() end
function HUD_RunButton_OnAction() VelmorHUD_RunButtonPressed() end
function HUD_RunButton_OnEnter() VelmorHUD_RunButtonEnter() end
function HUD_RunButton_OnExit() VelmorHUD_RunButtonExit() end
function HUD_StandButton_OnAction() VelmorHUD_StandButtonPressed() end
function HUD_StandButton_OnEnter() VelmorHUD_StandButtonEnter() end
function HUD_StandButton_OnExit() VelmorHUD_StandButtonExit() end
function HUD_DuckedButton_OnAction() VelmorHUD_DuckedButtonPressed() end
function HUD_DuckedButton_OnEnter() VelmorHUD_DuckedButtonEnter() end
function HUD_DuckedButton_OnExit() VelmorHUD_DuckedButtonExit() end
function HUD_ProneButton_OnAction() VelmorHUD_ProneButtonPressed() end
function HUD_ProneButton_OnEnter() VelmorHUD_ProneButtonEnter() end
function HUD_ProneButton_OnExit() VelmorHUD_ProneButtonExit() end
function HUD_AutoShotButton_OnAction() VelmorHUD_AutoShotButtonPressed() end
function HUD_AutoShotButton_OnEnter() VelmorHUD_AutoShotButtonEnter() end
function HUD_AutoShotButton_OnExit() VelmorHUD_AutoShotButtonExit() end
function HUD_AimedShotButton_OnAction() VelmorHUD_AimedShotButtonPressed() end
function HUD_AimedShotButton_OnEnter() VelmorHUD_AimedShotButtonEnter() end
function HUD_AimedShotButton_OnExit() VelmorHUD_AimedShotButtonExit() end
function HUD_SnapShotButton_OnAction() VelmorHUD_SnapShotButtonPressed() end
function HUD_SnapShotButton_OnEnter() VelmorHUD_SnapShotButtonEnter() end
function HUD_SnapShotButton_OnExit() VelmorHUD_SnapShotButtonExit() end
function HUD_MeleeAttackButton_OnAction() VelmorHUD_MeleeAttackButtonPressed() end
function HUD_MeleeAttackButton_OnEnter() VelmorHUD_MeleeAttackButtonEnter() end
function HUD_MeleeAttackButton_OnExit() VelmorHUD_MeleeAttackButtonExit() end
function HUD_PreviousUnitButton_OnAction() VelmorHUD_PreviousUnitButtonPressed() end
function HUD_PreviousUnitButton_OnEnter() VelmorHUD_PreviousUnitButtonEnter() end
function HUD_PreviousUnitButton_OnExit() VelmorHUD_PreviousUnitButtonExit() end
function HUD_NextUnitButton_OnAction() VelmorHUD_NextUnitButtonPressed() end
function HUD_NextUnitButton_OnEnter() VelmorHUD_NextUnitButtonEnter() end
function HUD_NextUnitButton_OnExit() VelmorHUD_NextUnitButtonExit() end
function HUD_PassiveAttackButton_OnAction() VelmorHUD_PassiveAttackButtonPressed() end
function HUD_PassiveAttackButton_OnEnter() VelmorHUD_PassiveAttackButtonEnter() end
function HUD_PassiveAttackButton_OnExit() VelmorHUD_PassiveAttackButtonExit() end
function HUD_PassiveDefendButton_OnAction() VelmorHUD_PassiveDefendButtonPressed() end
function HUD_PassiveDefendButton_OnEnter() VelmorHUD_PassiveDefendButtonEnter() end
function HUD_PassiveDefendButton_OnExit() VelmorHUD_PassiveDefendButtonExit() end

-- The end of the turn is asked first where the game has the question's screen.
function HUD_EndTurnButton_OnAction()
  if VelmorInterfaces["EndTurn"] ~= nil then
    VelmorScreen_Open("EndTurn")
  else
    VelmorGame_EndTurn()
  end
end

function HUD_NewEnemiesButton_OnAction()
  VelmorNewlyDiscoveredActor_ShowNext()
end

-- The mission briefing button and the in-game menu button.
function HUD_ShowHideMissionButton_OnAction()
  VelmorMissionBriefing_Toggle()
end

-- The options screen over the mission: the game waits until it is closed.
function HUD_OptionsButton_OnAction()
  VelmorGame_Pause()
  OptionsScreen_OpenInGame()
end

function HUD_MenuButton_OnAction()
  VelmorGame_Pause()
  VelmorScreen_Open("InGameMenu")
end

-- The unit scanner's button switches the portrait between the soldier's picture and the
-- scanner's view of the units around the soldier.
function HUD_ScannerButton_OnAction()
  VelmorHUD_ToggleScanner()
end
