-- The mod pages' shared steps, as for the saved-game pages.

function ModPage_Refresh(name)
  VelmorMod_UpdatePreviews()
  VelmorMod_UpdateDescriptions()
  local gadgets = VelmorGadgets[name] or {}
  if gadgets.PageLabel then
    VelmorGUIGadget_SetCaption(gadgets.PageLabel, "Page " .. VelmorMod_GetPageIndex())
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
