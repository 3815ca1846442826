#pragma once
// The on-screen fading messages: a small line of text cleared after 5 s, and a big titled window
// hidden after 3 s. Each Display restarts its message's timer, so the newest text gets the full
// time. Step lengths drive the timers, so messages do not expire while the game is paused.
//
// The texts are shown on the HUD's labels; the captions and the window's state are also kept here,
// so that a game without a HUD screen still knows what it would show.

#include <memory>
#include <string>

class VelmorInterface;

class VelmorFadingMessage {
 public:
  VelmorFadingMessage() = delete;

  static constexpr float TimeToDisplay = 5.0f;
  static constexpr float BigTimeToDisplay = 3.0f;

  // Binds the HUD (its labels "FadingMessageLabel" and "BigFadingMessageLabel" and the window
  // "BigFadingMessageWindow"); hides and disables the window.
  static int Initialize(const std::shared_ptr<VelmorInterface>& hud);
  static int Display(const std::string& text);
  static int BigDisplay(const std::string& title, const std::string& text);
  static int Update(float delta);

  // Captions and the big window's state.
  inline static std::string SmallCaption;
  inline static std::string BigCaption;
  inline static std::string BigWindowCaption;
  inline static int BigWindowVisible = 0;
  inline static int BigWindowEnabled = 0;
  inline static int SmallActive = 0;
  inline static float SmallTime = 0.0f;
  // How many small messages were displayed: a message displayed again over itself changes nothing
  // on screen, so only the count tells one display from two.
  inline static int SmallDisplays = 0;
  inline static int BigActive = 0;
  inline static float BigTime = 0.0f;
};
