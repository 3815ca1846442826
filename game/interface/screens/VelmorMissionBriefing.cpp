/*
 * Keeps the briefing's text and hidden flag in one shared state and passes them on to three
 * gadgets it holds only weakly. Init looks the gadgets up, so it has to run before the other calls
 * can reach the screen. A gadget that was not found or is gone is skipped, while the text and the
 * flag are still recorded.
 */
#include "game/interface/screens/VelmorMissionBriefing.h"

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/VelmorGUIButton.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/GadgetLookup.h"
#include "gui/system/VelmorGUIScripts.h"

namespace {

struct Briefing {
  // Weak, so this state does not keep the gadgets alive: each use locks the pointer first and
  // leaves the gadget out on null.
  std::weak_ptr<VelmorGUIWindow> window;
  std::weak_ptr<VelmorGUILabel> label;
  std::weak_ptr<VelmorGUIButton> button;
  std::string text;
  int hidden = 1;
};

Briefing& State() {
  static Briefing briefing;
  return briefing;
}

const velmor::ClassStateReset kBriefingState("VelmorMissionBriefing", velmor::StateLayer::Screens,
                                             [] { State() = Briefing{}; });

}  // namespace

int VelmorMissionBriefing::Init(const std::shared_ptr<VelmorInterface>& screen) {
  State().window = velmor::gui::FindGadget<VelmorGUIWindow>(screen, "CurrentMissionWindow");
  State().label = velmor::gui::FindGadget<VelmorGUILabel>(screen, "MissionBriefingLabel");
  State().button = velmor::gui::FindGadget<VelmorGUIButton>(screen, "ShowHideMissionButton");
  return Hide();
}

int VelmorMissionBriefing::Show() {
  State().hidden = 0;
  if (auto window = State().window.lock()) {
    window->Show();
    window->Enable(1, 1);
  }
  return 0;
}

int VelmorMissionBriefing::Hide() {
  State().hidden = 1;
  if (auto window = State().window.lock()) {
    window->Hide();
    window->Disable(1);
  }
  return 0;
}

int VelmorMissionBriefing::Toggle() {
  // Goes by the recorded flag and not by the window itself, so the flag flips even when there is
  // no window.
  return State().hidden == 1 ? Show() : Hide();
}

int VelmorMissionBriefing::SetMissionText(const std::string& text) {
  // The capped text is what is stored, so GetMissionText returns what the label was given, which
  // may differ from the argument.
  State().text = velmor::gui::CapCaption(text);
  if (auto label = State().label.lock()) {
    label->EnableWrapping(360);
    label->SetCaption(State().text);
  }
  return 0;
}

std::string VelmorMissionBriefing::GetMissionText() {
  return State().text;
}

int VelmorMissionBriefing::SetMission() {
  if (auto button = State().button.lock()) button->SetCaption("Show/Hide Mission");
  if (auto window = State().window.lock()) window->SetCaption("Mission Briefing");
  return 0;
}

int VelmorMissionBriefing::SetTutorial() {
  if (auto button = State().button.lock()) button->SetCaption("Show/Hide Tutorial");
  if (auto window = State().window.lock()) window->SetCaption("Tutorial");
  return Show();
}

int VelmorMissionBriefing::IsHidden() {
  return State().hidden;
}
