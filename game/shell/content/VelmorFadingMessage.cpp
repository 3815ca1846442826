/*
 * Drives two timed on-screen messages from class-wide state. Displaying a message stores its text,
 * marks it active and zeroes its timer; Update then adds each step to the active timers and clears
 * a message whose time is up. Each change goes to the static fields first and then to the HUD
 * gadget, if one is bound. Initialize does the binding, so before it runs, or once the HUD is
 * gone, only the fields change.
 */
#include "game/shell/content/VelmorFadingMessage.h"

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/GadgetLookup.h"
#include "gui/system/VelmorInterface.h"

namespace {

// Weak references, so this binding does not keep a HUD alive. Each use locks them again and skips
// the gadget when it no longer exists.
struct Gadgets {
  std::weak_ptr<VelmorGUILabel> small;
  std::weak_ptr<VelmorGUILabel> big;
  std::weak_ptr<VelmorGUIWindow> window;
};

Gadgets& Bound() {
  static Gadgets gadgets;
  return gadgets;
}

// Drops the bindings as well as the texts and timers. SmallDisplays goes back to zero only here;
// Initialize leaves the count running.
const velmor::ClassStateReset kFadingState("VelmorFadingMessage", velmor::StateLayer::Screens, [] {
  Bound() = Gadgets{};
  VelmorFadingMessage::SmallCaption.clear();
  VelmorFadingMessage::BigCaption.clear();
  VelmorFadingMessage::BigWindowCaption.clear();
  VelmorFadingMessage::BigWindowVisible = VelmorFadingMessage::BigWindowEnabled = 0;
  VelmorFadingMessage::SmallActive = VelmorFadingMessage::BigActive = 0;
  VelmorFadingMessage::SmallTime = VelmorFadingMessage::BigTime = 0.0f;
  VelmorFadingMessage::SmallDisplays = 0;
});

void SetSmall(const std::string& text) {
  VelmorFadingMessage::SmallCaption = text;
  if (auto label = Bound().small.lock()) label->SetCaption(text);
}

void SetBig(const std::string& text) {
  VelmorFadingMessage::BigCaption = text;
  if (auto label = Bound().big.lock()) label->SetCaption(text);
}

void HideWindow() {
  VelmorFadingMessage::BigWindowVisible = 0;
  VelmorFadingMessage::BigWindowEnabled = 0;
  if (auto window = Bound().window.lock()) {
    window->Hide();
    window->Disable(1);
  }
}

// Whether the player can see the big message: its window and the screen holding it both shown.
// Unbound (no HUD), the message counts as seen.
bool BigWindowOnScreen() {
  const auto window = Bound().window.lock();
  if (!window) return true;
  return window->Hidden == 0 && (window->Layout == nullptr || window->Layout->Hidden == 0);
}

}  // namespace

// The gadgets are looked up before HideWindow runs, because it hides whichever window is bound at
// that moment.
int VelmorFadingMessage::Initialize(const std::shared_ptr<VelmorInterface>& hud) {
  Bound().small = velmor::gui::FindGadget<VelmorGUILabel>(hud, "FadingMessageLabel");
  Bound().big = velmor::gui::FindGadget<VelmorGUILabel>(hud, "BigFadingMessageLabel");
  Bound().window = velmor::gui::FindGadget<VelmorGUIWindow>(hud, "BigFadingMessageWindow");
  SmallCaption.clear();
  BigCaption.clear();
  BigWindowCaption.clear();
  SmallActive = BigActive = 0;
  SmallTime = BigTime = 0.0f;
  HideWindow();
  return 0;
}

int VelmorFadingMessage::Display(const std::string& text) {
  SetSmall(text);
  SmallActive = 1;
  SmallTime = 0.0f;
  ++SmallDisplays;
  return 0;
}

int VelmorFadingMessage::BigDisplay(const std::string& title, const std::string& text) {
  BigWindowCaption = title;
  if (auto window = Bound().window.lock()) window->SetCaption(title);
  SetBig(text);
  BigWindowVisible = 1;
  BigWindowEnabled = 1;
  if (auto window = Bound().window.lock()) {
    window->Show();
    window->Enable(1, 1);
  }
  BigActive = 1;
  BigTime = 0.0f;
  return 0;
}

int VelmorFadingMessage::Update(float delta) {
  if (BigActive == 1) {
    // "Player Control" is what tells the player his turn is back. A cutscene, or a screen that
    // hides the HUD at the turn change, would otherwise use up its time unseen.
    if (BigWindowOnScreen()) BigTime += delta;
    // Reaching the limit exactly ends the message: at 2.9 s a step of 0.1 or more clears it, with
    // a limit of 3. The negated test also ends it if the time is ever not a number.
    if (!(BigTime < BigTimeToDisplay)) {
      SetBig("");
      HideWindow();
      BigActive = 0;
    }
  }
  if (SmallActive == 1) {
    // Unlike the big message, the small one uses up its time whether or not the HUD is showing.
    SmallTime += delta;
    if (!(SmallTime < TimeToDisplay)) {
      SetSmall("");
      SmallActive = 0;
    }
  }
  return 0;
}
