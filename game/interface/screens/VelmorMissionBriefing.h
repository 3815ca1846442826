#pragma once
// The mission briefing: a window of the HUD showing the current mission's text (or the tutorial's
// on a tutorial level), with a HUD button that shows and hides it. Class-wide state only; scripts
// set the text and toggle the window, the level sets the captions as it is read, and a saved game
// keeps the text.

#include <memory>
#include <string>

class VelmorInterface;

class VelmorMissionBriefing {
 public:
  VelmorMissionBriefing() = delete;

  // Finds "CurrentMissionWindow", "MissionBriefingLabel" and "ShowHideMissionButton" on the
  // screen, then hides the window.
  static int Init(const std::shared_ptr<VelmorInterface>& screen);
  static int Show();
  static int Hide();
  static int Toggle();
  // Wraps the label at 360 pixels and shows the text on it.
  static int SetMissionText(const std::string& text);
  static std::string GetMissionText();
  // Captions for a mission level; the window keeps its visibility.
  static int SetMission();
  // Captions for a tutorial level; the window is shown.
  static int SetTutorial();
  // 1 while the window is hidden.
  static int IsHidden();
};
