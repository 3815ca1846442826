#include "game/shell/content/VelmorLoadingScreenTip.h"

int VelmorLoadingScreenTip::Init() {
  return SetRandom();
}

int VelmorLoadingScreenTip::SetRandom() {
  TipCaption.clear();
  return 0;
}
