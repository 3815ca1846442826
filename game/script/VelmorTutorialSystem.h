#pragma once
// The tutorial as the game shell tells it about the player's actions. The tutorial's steps come
// with the scripted sequences.

class VelmorTutorialSystem {
 public:
  static int ActionCancelled() { return 0; }
  static int TurnEnded() { return 0; }
};
