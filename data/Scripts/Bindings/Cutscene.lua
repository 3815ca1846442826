-- Run after the cutscene functions are registered. The standard directions a cutscene script
-- turns actors to, by name.
VelmorCutsceneDirection = { Up = 1, Down = 2, Left = 3, Right = 4,
                            UpLeft = 5, UpRight = 6, DownLeft = 7, DownRight = 8 }
