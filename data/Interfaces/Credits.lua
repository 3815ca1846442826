-- The credits, opened from the main menu: the text of Credits.txt rolls up the screen until Back.

function Credits_OnShow()
  VelmorScroller_Load("Interfaces/Credits.txt")
  VelmorScroller_Activate()
end

function Credits_BackButton_OnAction()
  VelmorScroller_Destroy()
  VelmorScreen_Close("Credits")
  VelmorScreen_Open("MainMenu")
end
