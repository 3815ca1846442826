#pragma once
// The screens a player opens over a mission (the in-game menu, the saved-game and mod pages, the
// options with their keys, and the questions they ask) cover the HUD and the map: while one is up
// the HUD's gadgets see no mouse, its hot keys are off and the pointer counts as over the GUI, so
// no click or key meant for the screen reaches what lies under it. The press that closes the last
// of them, and a double click's second press on the same spot (or a few pixels off), stay with it
// too: the map and the HUD take the mouse again once the pointer has moved away or half a second
// has gone by.

class VelmorHUDCover {
 public:
  VelmorHUDCover() = delete;

  // How long the grace after the last covering screen closes lasts, in seconds of steps (counted
  // while the game is paused too).
  static constexpr float GraceSeconds = 0.5f;

  // Once a step, before the GUI's own step, with the step's length unpaused.
  static int Update(float delta);
  // 1 while a covering screen is up or the grace after it lasts.
  static int IsCovered();
};
