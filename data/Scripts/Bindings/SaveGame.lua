-- The saved-game pages' shared steps: a page opened on its first page with fresh pictures and
-- descriptions, paging, and the slot an entry button stands for.

-- Shows the page number on the page of that interface name.
local function ShowPageNumber(name)
  local gadgets = VelmorGadgets[name] or {}
  if gadgets.PageLabel then
    VelmorGUIGadget_SetCaption(gadgets.PageLabel, "Page " .. VelmorSaveGame_GetPageIndex())
  end
end

-- Each entry offers only what applies to its slot: an empty slot has nothing to load or delete.
local function ShowEntryButtons(name)
  local gadgets = VelmorGadgets[name] or {}
  for entry = 1, 5 do
    local filled = VelmorGame_SavedGameIsLoadable(SaveGamePage_Slot(entry))
    for _, kind in ipairs({ "Load", "Delete" }) do
      local button = gadgets[kind .. entry .. "Button"]
      if button then
        if filled then VelmorGUIGadget_Show(button) else VelmorGUIGadget_Hide(button) end
      end
    end
  end
end

function SaveGamePage_Refresh(name)
  VelmorSaveGame_UpdatePreviews()
  VelmorSaveGame_UpdateDescriptions()
  ShowPageNumber(name)
  ShowEntryButtons(name)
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

-- An entry's delete button: a slot that holds a game is deleted once the page's question (the
-- screen of that name) is answered yes.
function SaveGamePage_AskDelete(name, question, entry)
  if not VelmorGame_SavedGameIsLoadable(SaveGamePage_Slot(entry)) then return end
  VelmorSaveGame_SetGameToDelete(entry)
  VelmorScreen_Ask(question, name)
end

-- The yes of a delete question: the slot goes, and the page shows it empty.
function SaveGamePage_Delete(question, name)
  VelmorScreen_Answered(question, name)
  VelmorSaveGame_DeleteGame()
  SaveGamePage_Refresh(name)
end
