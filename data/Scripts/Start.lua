-- The starting script: run once in the main script machine before the first game step.
DebugLog("Start.lua: the starting script ran")
-- The title music and the main menu.
VelmorGame_InitiallyOpenMainMenu()
