#pragma once
// The developer console: an interface with a transcript and a line of input, shown and hidden by
// the grave-accent key. A typed line runs as a script chunk in the game's console machine, which
// holds only the console's commands (VelmorConsoleCommands.cpp) beside the standard library; what
// the commands print and the machine's errors are appended to the transcript, which starts a new
// line at each "|" and stays while the console is hidden (only "clear" empties it). Class-wide;
// never instantiated.
//
// The console interface's "ConsoleTextArea" (a text area) holds the transcript as its caption and
// "ConsoleInputBox" (an input box) takes the line; the interface's script runs the line on Return.
// While the console is shown the input box has the keyboard and the HUD's keys are off. An
// interface without the gadgets still keeps the transcript and runs lines set from code.

#include <memory>
#include <string>
#include <vector>

class VelmorGUIInputbox;
class VelmorGUITextArea;
class VelmorInterface;
class VelmorKeyResponse;
class VelmorVirtualMachine;

class VelmorConsole {
 public:
  VelmorConsole() = delete;

  static constexpr int KEYPRESS_GRAVE = 41;

  // Stores the three (either gadget may be null), starts the transcript with "|", creates the
  // toggle key's response and registers the commands in the game's console machine.
  static int Initialize(const std::shared_ptr<VelmorInterface>& console,
                        VelmorGUIInputbox* inputBox, VelmorGUITextArea* textArea);
  // Forgets the console (the interface is destroyed with the standard screens).
  static int Shutdown();
  static int ToggleConsole();
  static int IsShown();
  // Appends the text to the transcript unchanged.
  static int AddLineToConsole(const std::string& text);
  // Runs the line in the input box: ">" + line + "|" is appended, then the machine's error text
  // (with "|") when the line failed; the input box is emptied. The argument is not used.
  static int SendConsoleMessage(const std::string& text);
  static int ClearConsole();
  static std::string Transcript();
  // The text in the input box.
  static std::string InputLine();
  static int SetInputLine(const std::string& text);
  // Registers the console's commands in a machine (Initialize does it for the game's machine).
  static int RegisterCommands(VelmorVirtualMachine& machine);
  // The names of the commands, in registration order.
  static const std::vector<std::string>& CommandNames();
};
