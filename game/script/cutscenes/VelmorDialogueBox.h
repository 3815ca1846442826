#pragma once
// The box that shows one spoken line of a cutscene: the speaker's name as the window's title, the
// speaker's portrait and the line. A dialogue event opens it and pauses the cutscene; a click
// anywhere on the window closes it and lets the cutscene go on. Texts are shown in the player's
// language. Never instantiated: one interface, loaded at start-up, is shared by every line.

#include <memory>
#include <string>

class VelmorActor;
class VelmorGUICanvas;
class VelmorGUIGadget;
class VelmorGUILabel;
class VelmorGUIWindow;
class VelmorInterface;
class VelmorInvisibleActor;
class VelmorTexture;

class VelmorDialogueBox {
 public:
  VelmorDialogueBox() = delete;

  // The interface file the game definition names ("DialogueInterface").
  inline static std::string InterfaceFile;
  inline static std::shared_ptr<VelmorInterface> BoxInterface;
  // Gadgets of BoxInterface (which owns them), each null when the interface lacks it.
  inline static VelmorGUIWindow* BoxWindow = nullptr;
  inline static VelmorGUICanvas* PortraitCanvas = nullptr;
  inline static VelmorGUILabel* DialogueLabel = nullptr;

  // The game shell's part at start-up: imports the interface file, hides and disables it, finds
  // "DialogBoxWindow", "CharacterPortraitCanvas" and "CharacterDialogLabel", makes a click on the
  // whole window close the box and gives the label a placeholder. An empty or unreadable file
  // leaves the box without an interface (lines are then only logged). Returns 0.
  static int Load(const std::string& file);
  // Destroys the interface and forgets the gadgets.
  static int Unload();

  static int SetName(const std::string& name);
  static int SetPortrait(const std::shared_ptr<VelmorTexture>& texture, float uMin, float vMin,
                         float uMax, float vMax);
  static int SetDialogue(const std::string& text);
  static int Speak(const std::shared_ptr<VelmorActor>& actor, const std::string& text);
  static int InvisibleSpeak(const std::shared_ptr<VelmorInvisibleActor>& actor,
                            const std::string& text);
  static int Enable();
  static int Disable();
  static int CloseDialogCallback(VelmorGUIGadget* gadget, int x, int y);

  // The label's wrapping width in virtual pixels.
  static constexpr int WrapWidth = 700;
};
