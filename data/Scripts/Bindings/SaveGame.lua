-- The saved-game pages' shared steps: a page opened on its first page with fresh pictures and
-- descriptions, paging, and the slot an entry button stands for.

-- Shows the page number on the page of that interface name.
local function ShowPageNumber(name)
  local gadgets = VelmorGadgets[name] or {}
  if gadgets.PageLabel then
    VelmorGUIGadget_SetCaption(gadgets.PageLabel, "Page " .. VelmorSaveGame_GetPageIndex())
  end
end

function SaveGamePage_Refresh(name)
  VelmorSaveGame_UpdatePreviews()
  VelmorSaveGame_UpdateDescriptions()
  ShowPageNumber(name)
end

function SaveGamePage_Open(name)
  VelmorSaveGame_SetPageIndex(1)
  -- The first fill after start-up only reads page 1; the second reads the page itself.
  VelmorSaveGame_UpdatePreviews()
  SaveGamePage_Refresh(name)
  VelmorScreen_Open(name)
end

function SaveGamePage_Next(name)
  if VelmorSaveGame_IncreasePageIndex() then SaveGamePage_Refresh(name) end
end

function SaveGamePage_Previous(name)
  if VelmorSaveGame_DecreasePageIndex() then SaveGamePage_Refresh(name) end
end

-- The slot of entry 1 to 5 on the current page.
function SaveGamePage_Slot(entry)
  return (VelmorSaveGame_GetPageIndex() - 1) * 5 + entry
end
