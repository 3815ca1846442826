#pragma once
// The developer console: an interface with a transcript and a line of input, shown and hidden by
// the grave-accent key. A typed line runs as a script chunk in the game's console machine, which
// holds only the console's commands (VelmorConsoleCommands.cpp) beside the standard library; what
// the commands print and the machine's errors are appended to the transcript, which starts a new
// line at each "|" and stays while the console is hidden (only "clear" empties it). Class-wide;
// never instantiated.
//
// The console interface's "ConsoleTextArea" and "ConsoleInputBox" gadgets show the transcript and
// take the line. An interface without them gets a stand-in made of labels in its first window:
// the last lines of the transcript, and an input line the console edits itself from the keys
// released while it is shown (Return runs the line, Backspace deletes).

#include <memory>
#include <string>
#include <vector>

class VelmorGUIGadget;
class VelmorInterface;
class VelmorKeyResponse;
class VelmorVirtualMachine;

class VelmorConsole {
 public:
  VelmorConsole() = delete;

  static constexpr int KEYPRESS_GRAVE = 41;
  // Transcript lines the stand-in shows, newest last.
  static constexpr int StandInLines = 18;

  // Stores the three (either gadget may be null: a stand-in is made), starts the transcript with
  // "|", creates the toggle key's response and registers the commands in the game's console
  // machine.
  static int Initialize(const std::shared_ptr<VelmorInterface>& console, VelmorGUIGadget* inputBox,
                        VelmorGUIGadget* textArea);
  // Forgets the console (the interface is destroyed with the standard screens).
  static int Shutdown();
  static int ToggleConsole();
  static int IsShown();
  // Appends the text to the transcript unchanged.
  static int AddLineToConsole(const std::string& text);
  // Runs the line in the input: ">" + line + "|" is appended, then the machine's error text (with
  // "|") when the line failed; the input is emptied. The argument is not used.
  static int SendConsoleMessage(const std::string& text);
  static int ClearConsole();
  static std::string Transcript();
  // The text in the input line.
  static std::string InputLine();
  static int SetInputLine(const std::string& text);
  // Registers the console's commands in a machine (Initialize does it for the game's machine).
  static int RegisterCommands(VelmorVirtualMachine& machine);
  // The names of the commands, in registration order.
  static const std::vector<std::string>& CommandNames();
};
