#pragma once
// The game's GUI as the game step and the GUI system see it: the per-step update of every
// interface and gadget and the drawing of every visible interface. Interfaces come with the GUI.

class VelmorGUISystem {
 public:
  static int Update(float /*delta*/) { return 0; }
  static int RenderAllGadgets() { return 0; }
};
