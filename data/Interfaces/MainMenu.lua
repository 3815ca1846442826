-- The main menu: the demo mission, the options window and quitting. The functions are bound to
-- the gadgets by name when the interface is imported.

function MainMenu_StartButton_OnAction()
  VelmorGame_LoadVelmorMission("Missions/Demo/Mission.xml")
end

function MainMenu_OptionsButton_OnAction()
  local menu = VelmorInterfaces["MainMenu"]
  VelmorGUIGadget_Show(VelmorInterface_GetGadgetByName(menu, "OptionsWindow"))
end

function MainMenu_OptionsWindow_OnClose()
  local menu = VelmorInterfaces["MainMenu"]
  VelmorGUIGadget_Hide(VelmorInterface_GetGadgetByName(menu, "OptionsWindow"))
end

function MainMenu_QuitButton_OnAction()
  VelmorGameEngine_Terminate()
end
