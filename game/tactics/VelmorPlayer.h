#pragma once
// A player of the match (local, computer, network or e-mail) with its team and controller, as the
// game shell reads it. Creating and ordering players comes with tactical control.

#include <memory>

#include "game/tactics/VelmorPlayerController.h"

class VelmorPlayer {
 public:
  static constexpr int CONTROL_LOCAL = 0;
  static constexpr int CONTROL_CPU = 1;
  static constexpr int CONTROL_NETWORK = 2;
  static constexpr int CONTROL_EMAIL = 3;

  int Control = CONTROL_LOCAL;
  int Turn = 0;
  int Team = 0;
  std::shared_ptr<VelmorPlayerController> Controller;
};
