#include "game/script/console/VelmorConsole.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorKeyResponseManager.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"

namespace {

struct ConsoleState {
  std::shared_ptr<VelmorInterface> console;
  VelmorGUIInputbox* inputBox = nullptr;
  VelmorGUITextArea* textArea = nullptr;
  std::shared_ptr<VelmorKeyResponse> toggle;
  int shown = 0;
  // The transcript and the line while the interface has no gadget to hold them.
  std::string transcript;
  std::string typed;
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

const velmor::ClassStateReset kConsoleState("VelmorConsole", velmor::StateLayer::Screens,
                                            [] { State() = ConsoleState{}; });

// The transcript while there is no text area, kept as the text area keeps it (AppendCaption).
void KeepNewest(std::string& text) {
  text.erase(0, velmor::gui::NewestTranscriptStart(text));
}

// The view follows the newest line, as a console's does; the player scrolls back with the bar.
void ShowNewest(VelmorGUITextArea& area) {
  const int lines = area.CountGadgetItems();
  if (lines <= area.VisibleLines) return;
  area.SetTopLine(lines - area.VisibleLines);
  area.MatchScrollbarToLines();
}

VelmorVirtualMachine* Machine() {
  return VelmorGame::Game && VelmorGame::Game->ConsoleScript ? VelmorGame::Game->ConsoleScript.get()
                                                             : nullptr;
}

}  // namespace

int VelmorConsole::Initialize(const std::shared_ptr<VelmorInterface>& console,
                              VelmorGUIInputbox* inputBox, VelmorGUITextArea* textArea) {
  ConsoleState& s = State();
  s.console = console;
  s.inputBox = inputBox;
  s.textArea = textArea;
  // The box keeps the keyboard after Return, so that the next line can be typed straight away.
  if (inputBox) inputBox->KeepsFocusOnReturn = 1;
  AddLineToConsole("|");
  s.toggle = VelmorKeyResponseManager::CreateResponse(KEYPRESS_GRAVE);
  s.toggle->SetOnHitCallback([] { return ToggleConsole(); });
  if (VelmorVirtualMachine* machine = Machine()) RegisterCommands(*machine);
  return 0;
}

int VelmorConsole::Shutdown() {
  ConsoleState& s = State();
  // The key response stays in the manager's list for the run: it is only switched off. The HUD's
  // keys come back if the console goes while it is shown.
  if (s.toggle) s.toggle->Disable();
  if (s.shown == 1) VelmorHUD::EnableAllKeyResponses();
  if (s.inputBox) s.inputBox->Deactivate();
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
    VelmorHUD::DisableAllKeyResponses();
  } else {
    if (s.console) {
      s.console->Disable(1);
      s.console->Hide(0);
    }
    if (s.inputBox) s.inputBox->Deactivate();
    VelmorHUD::EnableAllKeyResponses();
  }
  return 0;
}

int VelmorConsole::IsShown() {
  return State().shown;
}

int VelmorConsole::AddLineToConsole(const std::string& text) {
  ConsoleState& s = State();
  // Appended, not set: a line costs what the line costs, however long the transcript is.
  if (s.textArea) {
    s.textArea->AppendCaption(text);
    ShowNewest(*s.textArea);
  } else {
    s.transcript += text;
    KeepNewest(s.transcript);
  }
  return 0;
}

int VelmorConsole::SendConsoleMessage(const std::string& /*text*/) {
  const std::string line = InputLine();
  AddLineToConsole(">" + line + "|");
  VelmorVirtualMachine* machine = Machine();
  // The error is the console's answer, and the console's alone: a mistyped line is no failure of
  // the game for its serious log.
  const std::string error =
      machine ? machine->RunTypedLine(line) : std::string("The console has no script machine");
  if (!error.empty()) AddLineToConsole(error + "|");
  SetInputLine("");
  return 0;
}

int VelmorConsole::ClearConsole() {
  ConsoleState& s = State();
  if (s.textArea) {
    s.textArea->SetCaption("");
  } else {
    s.transcript.clear();
  }
  return 0;
}

std::string VelmorConsole::Transcript() {
  const ConsoleState& s = State();
  return s.textArea ? s.textArea->GetCaption() : s.transcript;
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
  }
  return 0;
}
