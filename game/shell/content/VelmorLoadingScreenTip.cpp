/*
 * Binds the loading screen's tip label and blanks it, holding the label weakly so the screen can
 * be destroyed independently.
 */
#include "game/shell/content/VelmorLoadingScreenTip.h"

#include <memory>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/system/GadgetLookup.h"
#include "gui/system/VelmorInterfaceManager.h"

namespace {

std::weak_ptr<VelmorGUILabel>& TipLabel() {
  static std::weak_ptr<VelmorGUILabel> label;
  return label;
}

const velmor::ClassStateReset kTipState("VelmorLoadingScreenTip", velmor::StateLayer::Screens, [] {
  TipLabel().reset();
  VelmorLoadingScreenTip::TipCaption.clear();
});

}  // namespace

int VelmorLoadingScreenTip::Init() {
  TipLabel() = velmor::gui::FindGadget<VelmorGUILabel>(
      VelmorInterfaceManager::Get(VelmorInterfaceManager::LoadingScreen), "LoadingScreenTipLabel");
  return SetRandom();
}

// The stored caption is cleared even when no label is bound; Init calls this after binding so that
// the new label is blanked too.
int VelmorLoadingScreenTip::SetRandom() {
  TipCaption.clear();
  if (auto label = TipLabel().lock()) label->SetCaption(TipCaption);
  return 0;
}
