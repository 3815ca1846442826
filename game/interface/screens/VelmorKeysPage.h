#pragma once
// The options screen's Keys page follows the player's pick in its list of actions. The list box
// tells no one of a pick, so the game looks once a step: when the picked row changes, the page's
// script function "Options_KeyActionPicked" runs (it readies the name box for the action); a pick
// scrolled out of the list's view is let go first, so that a name typed next never goes to an
// action the player no longer sees.

class VelmorKeysPage {
 public:
  VelmorKeysPage() = delete;

  // Once a step, after the GUI's step.
  static int Update();
};
