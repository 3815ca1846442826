#include "game/script/console/VelmorConsole.h"

#include <array>

#include "foundation/core/ClassStateRegistry.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/input/VelmorGUIKeyboard.h"
#include "gui/system/VelmorInterface.h"

namespace {

struct ConsoleState {
  std::shared_ptr<VelmorInterface> console;
  VelmorGUIGadget* inputBox = nullptr;
  VelmorGUIGadget* textArea = nullptr;
  std::shared_ptr<VelmorKeyResponse> toggle;
  int shown = 0;
  std::string transcript;
  // The stand-in's labels and its input line, when the interface has no gadgets of its own.
  std::vector<std::shared_ptr<VelmorGUIGadget>> lines;
  std::shared_ptr<VelmorGUIGadget> inputLine;
  std::string typed;
  std::vector<std::shared_ptr<VelmorKeyResponse>> typing;
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

const velmor::ClassStateReset kConsoleState("VelmorConsole", velmor::StateLayer::Game,
                                            [] { State() = ConsoleState{}; });

constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;
constexpr int kBackspace = 14;
constexpr int kReturn = 28;
constexpr int kKeypadEnter = 156;

// What a key gives on a US keyboard, unshifted and shifted; 0 for none.
struct KeyText {
  int code;
  char plain;
  char shifted;
};
constexpr std::array<KeyText, 47> kKeyTexts = {{
    {2, '1', '!'},   {3, '2', '@'},  {4, '3', '#'},  {5, '4', '$'},  {6, '5', '%'},
    {7, '6', '^'},   {8, '7', '&'},  {9, '8', '*'},  {10, '9', '('}, {11, '0', ')'},
    {12, '-', '_'},  {13, '=', '+'}, {16, 'q', 'Q'}, {17, 'w', 'W'}, {18, 'e', 'E'},
    {19, 'r', 'R'},  {20, 't', 'T'}, {21, 'y', 'Y'}, {22, 'u', 'U'}, {23, 'i', 'I'},
    {24, 'o', 'O'},  {25, 'p', 'P'}, {26, '[', '{'}, {27, ']', '}'}, {30, 'a', 'A'},
    {31, 's', 'S'},  {32, 'd', 'D'}, {33, 'f', 'F'}, {34, 'g', 'G'}, {35, 'h', 'H'},
    {36, 'j', 'J'},  {37, 'k', 'K'}, {38, 'l', 'L'}, {39, ';', ':'}, {40, '\'', '"'},
    {43, '\\', '|'}, {44, 'z', 'Z'}, {45, 'x', 'X'}, {46, 'c', 'C'}, {47, 'v', 'V'},
    {48, 'b', 'B'},  {49, 'n', 'N'}, {50, 'm', 'M'}, {51, ',', '<'}, {52, '.', '>'},
    {53, '/', '?'},  {57, ' ', ' '},
}};

void ShowStandInInput() {
  if (State().inputLine) State().inputLine->SetCaption("> " + State().typed);
}

// The last lines of the transcript into the stand-in's labels, the newest at the bottom.
void ShowStandInLines() {
  ConsoleState& s = State();
  if (s.lines.empty()) return;
  std::vector<std::string> split(1);
  for (char c : s.transcript) {
    if (c == '|') {
      split.emplace_back();
    } else {
      split.back() += c;
    }
  }
  const std::size_t count = s.lines.size();
  const std::size_t first = split.size() > count ? split.size() - count : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t line = first + i;
    s.lines[i]->SetCaption(line < split.size() ? split[line] : std::string());
  }
}

void ShowTranscript() {
  if (State().textArea) State().textArea->SetCaption(State().transcript);
  ShowStandInLines();
}

int Typed(int code) {
  ConsoleState& s = State();
  if (s.shown != 1) return 0;
  if (code == kReturn || code == kKeypadEnter) return VelmorConsole::SendConsoleMessage("");
  if (code == kBackspace) {
    // Whole UTF-8 characters go: continuation bytes with the byte that leads them.
    while (!s.typed.empty() && (static_cast<unsigned char>(s.typed.back()) & 0xC0) == 0x80) {
      s.typed.pop_back();
    }
    if (!s.typed.empty()) s.typed.pop_back();
  } else {
    const bool shift = VelmorGUIKeyboard::KeyIsDown[kLeftShift] != 0 ||
                       VelmorGUIKeyboard::KeyIsDown[kRightShift] != 0;
    for (const KeyText& k : kKeyTexts) {
      if (k.code == code) s.typed += shift ? k.shifted : k.plain;
    }
  }
  ShowStandInInput();
  return 0;
}

void MakeStandIn(VelmorInterface& console) {
  ConsoleState& s = State();
  constexpr int kLeft = 12, kTop = 8, kLineHeight = 14;
  if (!s.textArea) {
    for (int i = 0; i < VelmorConsole::StandInLines; ++i) {
      s.lines.push_back(console.AddLabel("", kLeft, kTop + i * kLineHeight, nullptr, 1));
    }
  }
  if (!s.inputBox) {
    s.inputLine = console.AddLabel(
        "> ", kLeft, kTop + VelmorConsole::StandInLines * kLineHeight + 6, nullptr, 1);
    auto listen = [](int code) {
      auto response = VelmorKeyResponseManager::CreateResponse(code);
      response->SetOnHitCallback([code] { return Typed(code); });
      State().typing.push_back(response);
    };
    for (const KeyText& k : kKeyTexts) listen(k.code);
    for (int code : {kBackspace, kReturn, kKeypadEnter}) listen(code);
  }
}

VelmorVirtualMachine* Machine() {
  return VelmorGame::Game && VelmorGame::Game->ConsoleScript ? VelmorGame::Game->ConsoleScript.get()
                                                             : nullptr;
}

}  // namespace

int VelmorConsole::Initialize(const std::shared_ptr<VelmorInterface>& console,
                              VelmorGUIGadget* inputBox, VelmorGUIGadget* textArea) {
  ConsoleState& s = State();
  s.console = console;
  s.inputBox = inputBox;
  s.textArea = textArea;
  if (console && (!inputBox || !textArea)) MakeStandIn(*console);
  AddLineToConsole("|");
  s.toggle = VelmorKeyResponseManager::CreateResponse(KEYPRESS_GRAVE);
  s.toggle->SetOnHitCallback([] { return ToggleConsole(); });
  if (VelmorVirtualMachine* machine = Machine()) RegisterCommands(*machine);
  return 0;
}

int VelmorConsole::Shutdown() {
  ConsoleState& s = State();
  // The key responses stay in the manager's list for the run: they are only switched off.
  if (s.toggle) s.toggle->Disable();
  for (const auto& response : s.typing) response->Disable();
  s = ConsoleState{};
  return 0;
}

int VelmorConsole::ToggleConsole() {
  ConsoleState& s = State();
  s.shown = s.shown == 1 ? 0 : 1;
  if (s.shown == 1) {
    if (s.console) {
      s.console->Show(0);
      s.console->Enable(1);
    }
    if (s.inputBox) s.inputBox->Activate();
  } else {
    if (s.console) {
      s.console->Disable(1);
      s.console->Hide(0);
    }
    if (s.inputBox) s.inputBox->Deactivate();
  }
  return 0;
}

int VelmorConsole::IsShown() {
  return State().shown;
}

int VelmorConsole::AddLineToConsole(const std::string& text) {
  State().transcript += text;
  ShowTranscript();
  return 0;
}

int VelmorConsole::SendConsoleMessage(const std::string& /*text*/) {
  const std::string line = InputLine();
  AddLineToConsole(">" + line + "|");
  VelmorVirtualMachine* machine = Machine();
  const std::string error = machine ? machine->RunLuaScriptFromString(line)
                                    : std::string("The console has no script machine");
  if (!error.empty()) AddLineToConsole(error + "|");
  SetInputLine("");
  return 0;
}

int VelmorConsole::ClearConsole() {
  State().transcript.clear();
  ShowTranscript();
  return 0;
}

std::string VelmorConsole::Transcript() {
  return State().transcript;
}

std::string VelmorConsole::InputLine() {
  const ConsoleState& s = State();
  return s.inputBox ? s.inputBox->GetCaption() : s.typed;
}

int VelmorConsole::SetInputLine(const std::string& text) {
  ConsoleState& s = State();
  if (s.inputBox) {
    s.inputBox->SetCaption(text);
  } else {
    s.typed = text;
    ShowStandInInput();
  }
  return 0;
}
