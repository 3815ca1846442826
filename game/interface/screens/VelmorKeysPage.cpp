#include "game/interface/screens/VelmorKeysPage.h"

#include <algorithm>
#include <memory>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/system/GUIHost.h"
#include "gui/system/VelmorInterface.h"

namespace {

struct PageState {
  // The options screen last looked at and its list of actions, found once per screen.
  std::weak_ptr<VelmorInterface> screen;
  std::weak_ptr<VelmorGUIListbox> list;
  // The row picked when the page last looked: -1 for none.
  int picked = -1;
};

PageState& State() {
  static PageState state;
  return state;
}

const velmor::ClassStateReset kPageState("VelmorKeysPage", velmor::StateLayer::Screens,
                                         [] { State() = PageState{}; });

// The list of actions of the options screen, looked up without a complaint when the screen (a
// mod's, say) has none.
std::shared_ptr<VelmorGUIListbox> ActionList(PageState& s) {
  const auto screen = VelmorInterface::FindByName("Options");
  if (!screen) return nullptr;
  if (s.screen.lock() != screen) {
    s.screen = screen;
    s.list.reset();
    s.picked = -1;
    for (VelmorGUIGadget* g : screen->CreateListOfGadgets()) {
      if (g && g->name == "KeyActions") {
        s.list = std::dynamic_pointer_cast<VelmorGUIListbox>(g->shared_from_this());
        break;
      }
    }
  }
  return s.list.lock();
}

// The picked item is on one of the list's rows.
bool InView(const VelmorGUIListbox& list) {
  return std::any_of(list.Slots.begin(), list.Slots.end(), [](const auto& slot) {
    const VelmorGUIGadgetItem* item = slot ? slot->ShownItem() : nullptr;
    return item && item->IsSelected() == 1;
  });
}

}  // namespace

int VelmorKeysPage::Update() {
  PageState& s = State();
  const auto list = ActionList(s);
  if (!list) return 0;
  int picked = list->GetSelectedGadgetItem();
  if (picked >= 0 && !InView(*list)) {
    list->DeselectAllSlots();
    picked = -1;
  }
  if (picked == s.picked) return 0;
  s.picked = picked;
  velmor::GUIHost::Get().RunScriptFunction("Options_KeyActionPicked");
  return 0;
}
