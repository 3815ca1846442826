#pragma once
// One vote, cast while a move is planned, on the hidden-movement screen that hides the computer
// players' moves from the human: hide it (an enemy would come into the player's view) or show it
// (one would leave it). The planner sums the votes of a step.

class VelmorHideShowHMInterface {
 public:
  virtual ~VelmorHideShowHMInterface() = default;
  virtual int GetValue() const = 0;
};

class VelmorHideHMInterface : public VelmorHideShowHMInterface {
 public:
  int GetValue() const override { return -1; }
};

class VelmorShowHMInterface : public VelmorHideShowHMInterface {
 public:
  int GetValue() const override { return 1; }
};
