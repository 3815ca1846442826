#pragma once
// Corpses: the class-wide per-step update. Corpses come with the actors.

class VelmorCorpse {
 public:
  static int UpdateAll(float /*delta*/) { return 0; }
};
