/*
 * Keeps a class-wide map from name to interface, filled by create and read by FindByName, and each
 * interface's own list of text overlays.
 */
#include "gui/VelmorInterface.h"

#include <algorithm>
#include <map>

#include "foundation/core/ClassStateRegistry.h"
#include "gui/VelmorGUITextOverlay.h"

namespace {

std::map<std::string, std::shared_ptr<VelmorInterface>>& Registered() {
  static std::map<std::string, std::shared_ptr<VelmorInterface>> interfaces;
  return interfaces;
}

// The map shares ownership, so a registered interface lives at least until it is replaced or this
// reset clears the map.
velmor::ClassStateReset g_reset("VelmorInterface", velmor::StateLayer::Gui,
                                [] { Registered().clear(); });

}  // namespace

std::shared_ptr<VelmorInterface> VelmorInterface::create(const std::string& name) {
  auto made = std::make_shared<VelmorInterface>();
  made->Name = name;
  Registered()[name] = made;
  return made;
}

std::shared_ptr<VelmorInterface> VelmorInterface::FindByName(const std::string& name) {
  auto it = Registered().find(name);
  return it == Registered().end() ? nullptr : it->second;
}

std::shared_ptr<VelmorGUITextOverlay> VelmorInterface::AddTextOverlay(
    const std::string& text, int x, int y, const std::shared_ptr<VelmorGUIGadget>& /*parent*/,
    int /*flag*/) {
  // Destroy only sets a flag on an overlay, so the list is pruned here; otherwise destroyed
  // overlays would pile up as new ones are added.
  RemoveDestroyedOverlays();
  auto overlay = std::make_shared<VelmorGUITextOverlay>();
  overlay->SetCaption(text);
  overlay->ScreenX = static_cast<float>(x);
  overlay->ScreenY = static_cast<float>(y);
  TextOverlays.push_back(overlay);
  return overlay;
}

int VelmorInterface::RemoveDestroyedOverlays() {
  std::erase_if(TextOverlays, [](const auto& overlay) { return overlay->Destroyed != 0; });
  return 0;
}
