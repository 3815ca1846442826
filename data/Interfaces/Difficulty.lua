-- The difficulty choice, opened from the main menu: each choice starts the demo mission at that
-- difficulty (the game hides this screen as the mission loads).

local function Difficulty_Start(level)
  VelmorMission_SetDifficultyLevel(level)
  VelmorGame_LoadVelmorMission("Missions/Demo/Mission.xml")
end

function Difficulty_EasyButton_OnAction() Difficulty_Start(0) end
function Difficulty_NormalButton_OnAction() Difficulty_Start(1) end
function Difficulty_HardButton_OnAction() Difficulty_Start(2) end

function Difficulty_BackButton_OnAction()
  VelmorScreen_Close("Difficulty")
  VelmorScreen_Open("MainMenu")
end
