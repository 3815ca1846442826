#pragma once
// The tutorial as the game shell tells it about the player's actions. The tutorial's steps come
// with the scripted sequences.

class VelmorTutorialSystem {
 public:
  static int ActionCancelled() { return 0; }
  static int TurnEnded() { return 0; }
  // The inventory screen tells of an item picked up from the ground or out of a container.
  static int ItemPickedUp() { return 0; }
  // The game camera tells of the player panning, zooming and turning it (dt: the step's time).
  static int CameraBeingPanned(float /*dt*/) { return 0; }
  static int CameraBeingZoomed(float /*dt*/) { return 0; }
  static int CameraBeingRotated(float /*dt*/) { return 0; }

  // Whether a tutorial level is loaded: a level file turns it on or off as it is read.
  static int Activate() {
    Active() = 1;
    return 0;
  }
  static int Deactivate() {
    Active() = 0;
    return 0;
  }
  static int IsActive() { return Active(); }

 private:
  static int& Active() {
    static int active = 0;
    return active;
  }
};
