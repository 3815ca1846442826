/*
 * Shows a cutscene's spoken lines in one shared window and lets a click end each of them. Loading
 * imports the interface, finds its gadgets by name and wires the click; speaking fills in the
 * text, portrait and title and then shows the box. The click hides the box and resumes the events
 * that the line's step had paused. The gadget pointers are raw and belong with BoxInterface, so
 * they are set and cleared together with it. A gadget that was not found is null, and its part of
 * the display is left out.
 */
#include "game/script/cutscenes/VelmorDialogueBox.h"

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/content/VelmorLocalizationManager.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/qnGUISystem.h"

namespace {

const velmor::ClassStateReset kReset("VelmorDialogueBox", velmor::StateLayer::Screens, [] {
  VelmorDialogueBox::InterfaceFile.clear();
  VelmorDialogueBox::BoxInterface.reset();
  VelmorDialogueBox::BoxWindow = nullptr;
  VelmorDialogueBox::PortraitCanvas = nullptr;
  VelmorDialogueBox::DialogueLabel = nullptr;
});

std::string Translated(const std::string& text) {
  // TranslateText requires an id argument; its value is not used here.
  int id = 0;
  return VelmorLocalizationManager::TranslateText(text, id);
}

// A speaker of either kind: the text first, then the portrait (kept when the speaker has none),
// then the title, then the box is shown.
template <class Speaker>
int SpeakAs(const std::shared_ptr<Speaker>& speaker, const std::string& text) {
  VelmorDialogueBox::SetDialogue(Translated(text));
  if (speaker && speaker->PortraitTexture) {
    VelmorDialogueBox::SetPortrait(speaker->PortraitTexture, speaker->PortraitU0,
                                   speaker->PortraitV0, speaker->PortraitU1, speaker->PortraitV1);
  }
  // With no speaker the title is set to an empty string, so the previous speaker's name does not
  // stay on the box.
  const std::string name = speaker ? Translated(speaker->GetDisplayName()) : std::string();
  VelmorDialogueBox::SetName(name);
  VelmorDialogueBox::Enable();
  // Without a window to click nothing could ever close the box, and the paused cutscene would
  // hold the game for good: the line is only logged and the cutscene goes on.
  if (!VelmorDialogueBox::BoxInterface || !VelmorDialogueBox::BoxWindow) {
    TDebugger::DebugLog("Dialogue box: no dialogue window to show \"" + name + ": " + text + "\"");
    VelmorCutscene::ResumeEvents();
  }
  return 0;
}

}  // namespace

// The old interface is dropped first, so a failed load leaves no box at all. Success and failure
// both return 0; BoxInterface tells them apart.
int VelmorDialogueBox::Load(const std::string& file) {
  Unload();
  if (file.empty()) {
    TDebugger::DebugLog("Dialogue box: the game definition names no DialogueInterface");
    return 0;
  }
  BoxInterface = VelmorInterface::ImportInterface(file);
  if (!BoxInterface) {
    TDebugger::DebugLog("Dialogue box: \"" + file + "\" could not be loaded", 1);
    return 0;
  }
  BoxInterface->Disable(1);
  BoxInterface->Hide(0);
  // The casts give null when a gadget is missing or of another type, so each later use checks its
  // pointer.
  BoxWindow = dynamic_cast<VelmorGUIWindow*>(BoxInterface->GetGadgetByName("DialogBoxWindow"));
  PortraitCanvas =
      dynamic_cast<VelmorGUICanvas*>(BoxInterface->GetGadgetByName("CharacterPortraitCanvas"));
  DialogueLabel =
      dynamic_cast<VelmorGUILabel*>(BoxInterface->GetGadgetByName("CharacterDialogLabel"));
  if (BoxWindow) {
    // A hotspot the window already has is kept and only its click handler is replaced.
    if (!BoxWindow->WholeWindowHotSpot) BoxWindow->CreateWholeWindowHotSpot();
    BoxWindow->WholeWindowHotSpot->OnMouseClicked = [](VelmorGUIGadget* gadget, int x, int y) {
      CloseDialogCallback(gadget, x, y);
    };
  }
  SetDialogue("...");
  return 0;
}

int VelmorDialogueBox::Unload() {
  // Destroy needs the interface, so it runs before the pointer is released. The gadget pointers
  // are cleared as well, so that later calls find null and do nothing.
  if (BoxInterface) BoxInterface->Destroy();
  BoxInterface.reset();
  BoxWindow = nullptr;
  PortraitCanvas = nullptr;
  DialogueLabel = nullptr;
  return 0;
}

int VelmorDialogueBox::SetName(const std::string& name) {
  if (BoxWindow) BoxWindow->SetCaption(name);
  return 0;
}

int VelmorDialogueBox::SetPortrait(const std::shared_ptr<VelmorTexture>& texture, float uMin,
                                   float vMin, float uMax, float vMax) {
  if (!PortraitCanvas) return 0;
  auto section = std::make_shared<qnUVSection>();
  section->U1 = uMin;
  section->V1 = vMin;
  section->U2 = uMax;
  section->V2 = vMax;
  // The section takes the canvas's size, not the texture's; the U and V values choose which part
  // of the texture is shown.
  section->Width = PortraitCanvas->GetWidth();
  section->Height = PortraitCanvas->GetHeight();
  PortraitCanvas->SetImage(texture, section);
  return 0;
}

int VelmorDialogueBox::SetDialogue(const std::string& text) {
  if (!DialogueLabel) return 0;
  DialogueLabel->EnableWrapping(WrapWidth);
  DialogueLabel->SetCaption(text);
  return 0;
}

int VelmorDialogueBox::Speak(const std::shared_ptr<VelmorActor>& actor, const std::string& text) {
  return SpeakAs(actor, text);
}

int VelmorDialogueBox::InvisibleSpeak(const std::shared_ptr<VelmorInvisibleActor>& actor,
                                      const std::string& text) {
  return SpeakAs(actor, text);
}

int VelmorDialogueBox::Enable() {
  if (!BoxInterface) return 0;
  BoxInterface->Enable(1);
  BoxInterface->Show(0);
  return 0;
}

int VelmorDialogueBox::Disable() {
  if (!BoxInterface) return 0;
  BoxInterface->Disable(1);
  BoxInterface->Hide(0);
  return 0;
}

// Hiding comes before resuming, so this call cannot close a box that the resumed cutscene opens
// for its next line.
int VelmorDialogueBox::CloseDialogCallback(VelmorGUIGadget* /*gadget*/, int /*x*/, int /*y*/) {
  Disable();
  VelmorCutscene::ResumeEvents();
  return 0;
}
