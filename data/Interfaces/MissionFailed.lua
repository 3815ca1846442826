-- Shown by the game when no soldier of the squad is fit to fight. The line under its caption says
-- why: a mission whose own turn of events ended it sets the named switch of its reason, else every
-- soldier is down.

local Reasons = {
  { switch = "OutpostReliefArrived",
    text = "The garrison's relief has arrived: the squad pulls out." },
}

function MissionFailed_OnShow()
  local reason = (VelmorGadgets["MissionFailed"] or {}).MissionFailedReasonLabel
  if reason == nil then return end
  local text = "Every soldier of the squad is down."
  for _, known in ipairs(Reasons) do
    if VelmorNamedSwitch_GetSwitchState(known.switch) then text = known.text end
  end
  VelmorGUIGadget_SetCaption(reason, text)
end

function MissionFailed_MainMenuButton_OnAction()
  VelmorScreen_Close("MissionFailed")
  VelmorGame_LoadMainMenu()
end
