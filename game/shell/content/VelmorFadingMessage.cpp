#include "game/shell/content/VelmorFadingMessage.h"

int VelmorFadingMessage::Initialize(const std::shared_ptr<VelmorInterface>& /*hud*/) {
  SmallCaption.clear();
  BigCaption.clear();
  BigWindowCaption.clear();
  BigWindowVisible = 0;
  BigWindowEnabled = 0;
  SmallActive = BigActive = 0;
  SmallTime = BigTime = 0.0f;
  return 0;
}

int VelmorFadingMessage::Display(const std::string& text) {
  SmallCaption = text;
  SmallActive = 1;
  SmallTime = 0.0f;
  return 0;
}

int VelmorFadingMessage::BigDisplay(const std::string& title, const std::string& text) {
  BigWindowCaption = title;
  BigCaption = text;
  BigWindowVisible = 1;
  BigWindowEnabled = 1;
  BigActive = 1;
  BigTime = 0.0f;
  return 0;
}

int VelmorFadingMessage::Update(float delta) {
  if (BigActive == 1) {
    BigTime += delta;
    if (!(BigTime < BigTimeToDisplay)) {
      BigCaption.clear();
      BigWindowVisible = 0;
      BigWindowEnabled = 0;
      BigActive = 0;
    }
  }
  if (SmallActive == 1) {
    SmallTime += delta;
    if (!(SmallTime < TimeToDisplay)) {
      SmallCaption.clear();
      SmallActive = 0;
    }
  }
  return 0;
}
