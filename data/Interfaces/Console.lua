-- The developer console's screen. Return in the input line runs the line in the console's script
-- machine; the game takes the line from the box itself and empties it.

function ConsoleInterface_ConsoleInputBox_OnAction()
  VelmorGame_SendMessageToConsole("")
end
