#include "gui/gadgets/VelmorGUIHotspot.h"

#include <algorithm>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorInterface.h"

namespace {

std::vector<std::shared_ptr<VelmorGUIHotspot>>& Hotspots() {
  static std::vector<std::shared_ptr<VelmorGUIHotspot>> hotspots;
  return hotspots;
}
VelmorGUIHotspot* g_active = nullptr;

const velmor::ClassStateReset kHotspotState("VelmorGUIHotspot", velmor::StateLayer::Toolkit, [] {
  Hotspots().clear();
  g_active = nullptr;
});

// A press starts in the step where button 1 went down.
bool PressStarts() {
  return VelmorGUIMouse::Button1 == 1 && VelmorGUIMouse::PreviousButton1 == 0;
}

}  // namespace

const std::vector<std::shared_ptr<VelmorGUIHotspot>>& VelmorGUIHotspot::All() {
  return Hotspots();
}

VelmorGUIHotspot* VelmorGUIHotspot::ActiveHotspot() {
  return g_active;
}

void VelmorGUIHotspot::Register(const std::shared_ptr<VelmorGUIHotspot>& hotspot) {
  Hotspots().push_back(hotspot);
}

void VelmorGUIHotspot::Raise(const Callback& callback) {
  if (!callback || !Owner || Destroyed) return;
  // The callback may run a script that destroys the owner: keep it until the callback returns.
  auto keep = Owner->weak_from_this().lock();
  callback(Owner);
}

int VelmorGUIHotspot::MouseIsInside(int x, int y) const {
  if (Owner && Owner->Layout && Owner->Layout->Covered != 0) return 0;
  if (!SimpleMouseIsInside(x, y)) return 0;
  for (const auto& hole : AntiHotSpotList) {
    if (hole && hole->SimpleMouseIsInside(x, y)) return 0;
  }
  return 1;
}

int VelmorGUIHotspot::AddToolTip(const std::string& text) {
  if (!Owner) return 0;
  ToolTip = VelmorGUIToolTip::Create(Owner->Layout, text, X, Y, X2, Y2, Owner);
  return 0;
}

int VelmorGUIHotspot::SetToolTip(const std::string& text) {
  if (ToolTip) ToolTip->SetCaption(text);
  return 0;
}

int VelmorGUIHotspot::AddAntiHotSpot(const std::shared_ptr<VelmorGUIHotspot>& hotspot) {
  if (hotspot) AntiHotSpotList.push_back(hotspot);
  return 0;
}

int VelmorGUIHotspot::SetBox(int x, int y, int x2, int y2) {
  X = x;
  Y = y;
  X2 = x2;
  Y2 = y2;
  return 0;
}

int VelmorGUIHotspot::Enable() {
  Enabled = 1;
  return 0;
}

int VelmorGUIHotspot::Disable() {
  Enabled = 0;
  // One leave for each enter: said here, the mouse is no longer over the hotspot, so that
  // disabled again, or enabled again away from the mouse, it says no second leave, and enabled
  // again under the mouse it enters first.
  if (Hover != HoverState::Outside &&
      MouseIsInside(VelmorGUIMouse::PreviousX, VelmorGUIMouse::PreviousY) == 1) {
    Hover = HoverState::Outside;
    Raise(OnMouseLeave);
  }
  // A disabled hotspot is no longer looked at: a tooltip it shows would stay drawn (the HUD taken
  // out of play under a mission's result, the pointer on one of its buttons).
  if (ToolTipActive == 1) {
    ToolTipActive = 0;
    if (ToolTip) ToolTip->UpdateNotOver();
  }
  return 0;
}

int VelmorGUIHotspot::Destroy() {
  if (Destroyed) return 0;
  Destroyed = 1;
  Owner = nullptr;
  if (g_active == this) g_active = nullptr;
  // Kept alive while it leaves the list; a gadget's destructor calls this, so it must not throw
  // (weak_from_this, where shared_from_this would throw for a hotspot no one shares).
  auto keep = weak_from_this().lock();
  std::erase_if(Hotspots(), [this](const auto& h) { return h.get() == this; });
  return 0;
}

VelmorGUIHotspot* VelmorGUIHotspot::FindHighest(VelmorGUIHotspot* best, int& bestLayer) {
  if (Enabled == 1 && MouseIsInside(VelmorGUIMouse::X, VelmorGUIMouse::Y) == 1 &&
      bestLayer <= Layer) {
    bestLayer = Layer;
    return this;
  }
  return best;
}

VelmorGUIHotspot* VelmorGUIHotspot::FindHighestHotspot() {
  VelmorGUIHotspot* best = nullptr;
  int bestLayer = 0;
  const auto all = Hotspots();
  for (const auto& h : all) {
    if (!h->Destroyed) best = h->FindHighest(best, bestLayer);
  }
  return best;
}

VelmorGUIHotspot* VelmorGUIHotspot::Update(float elapsed, VelmorGUIHotspot* best, int& bestLayer) {
  const int mx = VelmorGUIMouse::X;
  const int my = VelmorGUIMouse::Y;
  const bool down = VelmorGUIMouse::Button1 == 1;
  if (Hover == HoverState::Entering) {
    Hover = HoverState::Inside;
    if (!(g_active && g_active->Press == PressState::HeldOff)) Raise(OnMouseEnter);
  }
  if (Enabled == 1) {
    if (MouseIsInside(mx, my) == 0) {
      MouseOff(down);
    } else {
      best = MouseOn(elapsed, down, best, bestLayer);
    }
    WhileHeld(mx, my);
  } else if (!down && Press != PressState::None) {
    // The button came up while the hotspot was out of play: the press ends there, as one released
    // away from it, rather than waiting to end in a click the player never made once the hotspot
    // is enabled again, and rather than leaving the next hover elsewhere without its leave.
    ReleasedAway(false);
  }
  RecentlyEnabled = 0;
  return best;
}

void VelmorGUIHotspot::MouseOff(bool down) {
  if (Hover != HoverState::Outside) {
    Hover = HoverState::Outside;
    if (!g_active ||
        (g_active->Press != PressState::HeldOff && g_active->OnGadgetDragAndDropInProgress == 0)) {
      Raise(OnMouseLeave);
    }
  }
  if (ToolTipActive == 1) {
    ToolTipActive = 0;
    if (ToolTip) ToolTip->UpdateNotOver();
  }
  if (down) {
    if (PressStarts()) {
      if (OnMouseClickedElsewhere) {
        Raise(OnMouseClickedElsewhere);
        g_active = nullptr;
      }
      if (OnMouseClickedNotThisGadget) {
        Raise(OnMouseClickedNotThisGadget);
        g_active = nullptr;
      }
    }
  } else {
    ReleasedAway(true);
  }
  // The press goes on off the hotspot, unless the hotspot moves with the drag.
  if (MovesWithMouseDrag == 0 && Press == PressState::HeldOn) {
    Press = down ? PressState::HeldOff : PressState::None;
  }
}

void VelmorGUIHotspot::ReleasedAway(bool inPlay) {
  if (MovesWithMouseDrag == 0 && OnGadgetDragAndDropInProgress == 1) {
    OnGadgetDragAndDropInProgress = 0;
    Raise(OnMouseDragFinished);
    g_active = nullptr;
  }
  if (Press != PressState::None) {
    Press = PressState::None;
    g_active = nullptr;
    Raise(OnMouseClickCancelled);
    if (OnGadgetDragAndDropInProgress == 1 && OnMouseDragFinished) {
      OnGadgetDragAndDropInProgress = 0;
      Raise(OnMouseDragFinished);
    }
    // Taken out of play, the hotspot told of the mouse leaving it then.
    if (inPlay) Raise(OnMouseLeave);
  }
}

VelmorGUIHotspot* VelmorGUIHotspot::MouseOn(float elapsed, bool down, VelmorGUIHotspot* best,
                                            int& bestLayer) {
  // MouseEnteredStatus: the mouse came in during this update.
  const bool entered = Hover == HoverState::Outside;
  Hover = HoverState::Inside;
  if (down) {
    if (ToolTipActive == 1) {
      ToolTipActive = 0;
      if (ToolTip) ToolTip->UpdateNotOver();
    }
    Raise(OnMouseDown);
    if (PressStarts() && bestLayer <= Layer) {
      bestLayer = Layer;
      best = this;
    }
  } else {
    if (ToolTip) {
      ToolTipActive = 1;
      ToolTip->UpdateOver(elapsed);
    }
    if (VelmorGUIMouse::PreviousButton1 == 1) {
      Raise(OnMouseRelease);
      g_active = nullptr;
    }
    if (OnGadgetDragAndDropInProgress == 1) EndDragAndDropOn();
    if (Press != PressState::None) {
      Press = PressState::None;
      if (OnMouseClicked && Owner && !Destroyed) {
        auto keep = Owner->weak_from_this().lock();
        OnMouseClicked(Owner, GadgetDragX, GadgetDragY);
      }
      g_active = nullptr;
    }
  }
  Raise(OnMouseOver);
  if (RecentlyEnabled == 1) Raise(OnMouseEnter);
  // The enter callback follows at the start of the next update.
  if (entered) Hover = HoverState::Entering;
  return best;
}

void VelmorGUIHotspot::EndDragAndDropOn() {
  OnGadgetDragAndDropInProgress = 0;
  if (DragAndDropEnabled == 0) {
    Raise(OnMouseDragFinished);
  } else {
    VelmorGUIHotspot* target = FindHighestHotspot();
    if (!target || !target->Owner || target->Owner == Owner || !OnMouseDragAndDrop) {
      Raise(OnMouseDragFinished);
    } else if (Owner) {
      auto keep = Owner->weak_from_this().lock();
      auto keepTarget = target->Owner->weak_from_this().lock();
      OnMouseDragAndDrop(Owner, target->Owner);
    }
  }
  g_active = nullptr;
}

void VelmorGUIHotspot::WhileHeld(int mx, int my) {
  if (Press != PressState::None) Raise(OnMouseClickInProgress);
  const bool moved = mx != VelmorGUIMouse::PreviousX || my != VelmorGUIMouse::PreviousY;
  if (moved && Press == PressState::HeldOn && OnMouseDrag && Owner && !Destroyed) {
    if (mx != VelmorGUIMouse::PreviousX) GadgetDragX = 1;
    if (my != VelmorGUIMouse::PreviousY) GadgetDragY = 1;
    auto keep = Owner->weak_from_this().lock();
    OnMouseDrag(Owner, mx - VelmorGUIMouse::PreviousX, my - VelmorGUIMouse::PreviousY);
  }
}

VelmorGUIHotspot* VelmorGUIHotspot::UpdateHotspotsAndFindHighest(float elapsed) {
  VelmorGUIHotspot* best = nullptr;
  int bestLayer = 0;
  // A snapshot: callbacks may make or destroy hotspots; destroyed ones are skipped.
  const auto all = Hotspots();
  for (const auto& h : all) {
    if (!h->Destroyed) best = h->Update(elapsed, best, bestLayer);
  }
  if (best && best->Destroyed) return nullptr;
  return best;
}

int VelmorGUIHotspot::UpdateAll(float elapsed) {
  if (Hotspots().empty()) return 0;
  VelmorGUIHotspot* best = UpdateHotspotsAndFindHighest(elapsed);
  if (!best) return 0;
  TDebugger::DebugLog("HighestClickBeginsSpot found");
  auto keep = best->shared_from_this();
  best->OnGadgetDragAndDropInProgress = 1;
  best->Press = PressState::HeldOn;
  best->GadgetDragX = best->GadgetDragY = 0;
  if (best->OnMouseClickBegins) {
    best->Raise(best->OnMouseClickBegins);
    if (!best->Destroyed) g_active = best;
  }
  return 0;
}

// ---- Shapes ----

std::shared_ptr<VelmorGUIRectangularHotspot> VelmorGUIRectangularHotspot::Create(
    VelmorGUIGadget* owner, int x, int y, int x2, int y2, const int* ownerX, const int* ownerY) {
  auto made = std::make_shared<VelmorGUIRectangularHotspot>();
  made->Owner = owner;
  made->SetBox(x, y, x2, y2);
  made->GadgetXPointer = ownerX;
  made->GadgetYPointer = ownerY;
  Register(made);
  return made;
}

int VelmorGUIRectangularHotspot::SimpleMouseIsInside(int x, int y) const {
  const int gx = OriginX(), gy = OriginY();
  return gx + X <= x && x <= gx + X2 && gy + Y <= y && y <= gy + Y2 ? 1 : 0;
}

std::shared_ptr<VelmorGUICircularHotSpot> VelmorGUICircularHotSpot::create(VelmorGUIGadget* owner,
                                                                           int x, int y, int radius,
                                                                           const int* ownerX,
                                                                           const int* ownerY) {
  auto made = std::make_shared<VelmorGUICircularHotSpot>();
  made->Owner = owner;
  made->SetBox(x, y, x + 2 * radius, y + 2 * radius);
  made->Radius = radius;
  made->RadiusSquared = radius * radius;
  made->GadgetXPointer = ownerX;
  made->GadgetYPointer = ownerY;
  Register(made);
  return made;
}

int VelmorGUICircularHotSpot::SimpleMouseIsInside(int x, int y) const {
  const int dx = x - (OriginX() + X + Radius);
  const int dy = y - (OriginY() + Y + Radius);
  if (dx > Radius || dy > Radius) return 0;
  return dx * dx + dy * dy < RadiusSquared ? 1 : 0;
}
