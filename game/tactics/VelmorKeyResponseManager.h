#pragma once
// Key responses: the class-wide per-step update. The responses come with tactical control.

class VelmorKeyResponseManager {
 public:
  static int UpdateAll() { return 0; }
};
