#pragma once
// Scrolling credit texts: the class-wide per-step update. The scrollers come with the GUI.

class VelmorScroller {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
};
