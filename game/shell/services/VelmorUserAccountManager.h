#pragma once
// The signed-in user's name on the main menu and the in-game menu, and the run-requirement
// questions the game asks at start-up. Never instantiated; the state is class-wide.

#include <functional>
#include <string>

class VelmorUserAccountManager {
 public:
  VelmorUserAccountManager() = delete;

  // The gadget each of the two interfaces is searched for.
  static constexpr const char* kWelcomeLabelName = "WelcomeUsernameLabel";
  static constexpr const char* kWelcomePrefix = "Currently signed in as: ";

  // Sets the caption of one welcome label. The GUI side makes one per interface from the gadget
  // named kWelcomeLabelName when that gadget exists and is a label, and passes an empty function
  // otherwise (such a label is then skipped).
  using CaptionSetter = std::function<void(const std::string& caption)>;

  // Keeps the two labels (main menu, in-game menu) and captions them. Always 0.
  static int Init(CaptionSetter mainMenuLabel, CaptionSetter inGameMenuLabel);
  // Captions both labels with the welcome text. Always 0.
  static int UpdateUsername();
  // kWelcomePrefix followed by the user's name ("username", then USER; nothing when neither is
  // set).
  static std::string WelcomeText();

  // 1 when the system's version name is "Unknown" (every system here), else whether the user is an
  // administrator.
  static int CheckIsUserAdmin();
  // Always 1: the game needs no separately installed runtime.
  static int CheckIsNetFramework2Installed();

  // Forgets both labels.
  static void Shutdown();
};
