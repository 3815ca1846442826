#pragma once
// The loading screen's tip label. No tips are kept: a tip is always the empty text.

#include <string>

class VelmorLoadingScreenTip {
 public:
  VelmorLoadingScreenTip() = delete;
  // Binds the label "LoadingScreenTipLabel" of the loading screen, then SetRandom.
  static int Init();
  static int SetRandom();
  inline static std::string TipCaption;
};
