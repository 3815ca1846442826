#pragma once
// Mouse-pick controllers: the class-wide per-step update and the pause-time suspension of every
// enabled controller. The controllers come with tactical control.

class VelmorMousePickController {
 public:
  static int UpdateAll() { return 0; }
  static int TemporarilyDisableAll() { return 0; }
  static int RestoreAllTempDisabled() { return 0; }
};
