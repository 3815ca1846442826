#pragma once
// The player's key that skips the cutscene playing (Escape): the whole timeline is brought to its
// end at once, as a script's skip does. It acts only while a cutscene shows its screen.

namespace velmor::cutscenes {

// Makes the key's response once per run of the game (again after the class-wide state is reset).
void InstallSkipKey();

// 1 when the timeline was skipped: a cutscene was showing and still had events to play.
int SkipForPlayer();

}  // namespace velmor::cutscenes
