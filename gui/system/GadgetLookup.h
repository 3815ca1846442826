#pragma once
// Services that live on a screen keep the gadgets they found by name without owning them: the
// screen owns its gadgets, and a screen destroyed at shutdown must not leave a service writing
// into freed ones.

#include <memory>
#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/VelmorInterface.h"

namespace velmor::gui {

// The gadget of that name and kind on the screen; empty when the screen or the gadget is missing
// or the gadget is of another kind.
template <class T>
std::weak_ptr<T> FindGadget(const std::shared_ptr<VelmorInterface>& screen,
                            const std::string& name) {
  if (!screen) return {};
  VelmorGUIGadget* gadget = screen->GetGadgetByName(name);
  if (!gadget) return {};
  return std::dynamic_pointer_cast<T>(gadget->shared_from_this());
}

}  // namespace velmor::gui
