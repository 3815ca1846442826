-- The mod pages' shared steps, as for the saved-game pages.

function ModPage_Refresh(name)
  VelmorMod_UpdatePreviews()
  VelmorMod_UpdateDescriptions()
  local gadgets = VelmorGadgets[name] or {}
  if gadgets.PageLabel then
    VelmorGUIGadget_SetCaption(gadgets.PageLabel, "Page " .. VelmorMod_GetPageIndex())
  end
  -- An entry offers Play only when it holds a mod that can be played: a row without one has
  -- nothing to start.
  for entry = 1, 5 do
    local button = gadgets["Play" .. entry .. "Button"]
    if button then
      if VelmorGame_ModIsLoadable(ModPage_Index(entry)) then
        VelmorGUIGadget_Show(button)
      else
        VelmorGUIGadget_Hide(button)
      end
    end
  end
end

function ModPage_Open(name)
  VelmorMod_SetPageIndex(1)
  VelmorMod_UpdatePreviews()
  ModPage_Refresh(name)
  VelmorScreen_Open(name)
end

function ModPage_Index(entry)
  return (VelmorMod_GetPageIndex() - 1) * 5 + entry
end
