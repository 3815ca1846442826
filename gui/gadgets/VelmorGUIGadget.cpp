/*
 * Implements the common base of the gadgets: a registry of raw pointers, the parent tree,
 * positions, hotspot switching, list items, script events, render passes and the XML attribute
 * helpers. Ownership runs downward through the ChildList of a parent or interface, while children
 * point back with raw pointers that RemoveParent or ForgetParent must clear. A position is kept
 * twice, as LocalX and LocalY relative to the parent and as X and Y on screen;
 * UpdateInheritedCoords derives the second pair from the first by walking the registry. Hiding,
 * enabling and rendering pass from a gadget to its children through ChildList.
 */
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/system/GUIHost.h"

#include <libxml/tree.h>

#include <algorithm>
#include <limits>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/gadgets/VelmorGUIToolTip.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"

namespace {

// Non-owning pointers in order of creation. A gadget enters in its constructor and leaves in
// Destroy or, at the latest, in its destructor, so the entries never outlive their objects.
std::vector<VelmorGUIGadget*>& Gadgets() {
  static std::vector<VelmorGUIGadget*> gadgets;
  return gadgets;
}
// Counts constructed objects, not registry entries: a gadget that was destroyed but is still
// referenced somewhere is counted until its destructor runs.
int g_liveGadgets = 0;
// The gadget whose debug hotspot was last pressed, the one DebugMoveBy agrees to move. Destroy and
// the destructor clear it, so it cannot dangle.
VelmorGUIGadget* g_debugging = nullptr;

// Harmless when the gadget is no longer listed, which happens when the destructor follows Destroy.
void Unlink(VelmorGUIGadget* gadget) {
  auto& all = Gadgets();
  all.erase(std::remove(all.begin(), all.end(), gadget), all.end());
}

void Redraw() {
  if (VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get()) engine->TellGUIToRedraw();
}

// The list itself is left alone: every gadget leaves it in its destructor, and gadgets that
// outlive the reset (held by their creators) must still be found when their interface goes.
const velmor::ClassStateReset kGadgetState("VelmorGUIGadget", velmor::StateLayer::Toolkit,
                                           [] { g_debugging = nullptr; });

}  // namespace

VelmorGUIGadget::VelmorGUIGadget() {
  Gadgets().push_back(this);
  ++g_liveGadgets;
}

VelmorGUIGadget::~VelmorGUIGadget() {
  Unlink(this);
  if (g_debugging == this) g_debugging = nullptr;
  --g_liveGadgets;
  // A gadget let go without Destroy (its interface dropped whole) leaves nothing that points at
  // it: its hotspots leave the walk, and children kept alive elsewhere (script handles, overlays
  // held by their creators) forget it as their parent.
  const auto hotspots = VelmorGUIHotspot::All();
  // Walks a copy of the hotspot list, because destroying a hotspot may change the original.
  for (const auto& h : hotspots) {
    if (h->Owner == this) h->Destroy();
  }
  VelmorGUIToolTip::ForgetOwner(this);
  for (VelmorGUIGadget* g : Gadgets()) {
    // Also compares the list address, which finds a gadget linked into this ChildList whatever its
    // MyParent says.
    if (g->MyParent == this || g->ParentLink == &ChildList) g->ForgetParent();
  }
}

// Unlike RemoveParent, this does not erase the gadget from the parent's list, since that list is
// itself going away. X and Y keep their last values, and UpdateInheritedCoords skips the gadget
// from now on.
void VelmorGUIGadget::ForgetParent() {
  ParentLink = nullptr;
  ParentX = ParentY = nullptr;
  MyParent = nullptr;
  HasParent = 0;
}

// Needs a shared_ptr to own the gadget already; otherwise shared_from_this throws. It therefore
// cannot be used in a constructor.
std::shared_ptr<VelmorGUIGadget> VelmorGUIGadget::Self() {
  return std::static_pointer_cast<VelmorGUIGadget>(shared_from_this());
}

int VelmorGUIGadget::GetResourceUse() {
  return g_liveGadgets;
}

const std::vector<VelmorGUIGadget*>& VelmorGUIGadget::All() {
  return Gadgets();
}

int VelmorGUIGadget::Destroy() {
  // Setting the flag before any other work turns a repeated or nested call, for instance from a
  // callback below, into a no-op.
  if (Destroyed) return 0;
  Destroyed = 1;
  // Whoever holds the last reference (a parent's list) may let go below.
  std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  Redraw();
  // Forced, so that the link to the parent's list is cleared whatever HasParent says.
  RemoveParent(1);
  MyParent = nullptr;
  Unlink(this);
  if (ContainsItems()) DestroyItems();
  if (g_debugging == this) g_debugging = nullptr;
  DestroyDebugHotspots();
  DestroyHotspots();
  // The interface is told while Layout is still set; the pointer is dropped straight after.
  if (Layout) Layout->ChildGadgetHasBeenRemoved(this);
  Layout = nullptr;
  // Each child's Destroy erases it from ChildList through RemoveParent, so the loop needs its own
  // copy. The copy also keeps the children alive until the loop ends.
  const GadgetList children = ChildList;
  for (const auto& child : children) child->Destroy();
  ChildList.clear();
  VelmorScriptableObject::Destroy();
  // Runs last, so the script finds the gadget already detached, without hotspots, children or
  // Layout.
  TriggerOnDestroyEvent();
  return 0;
}

// ---- XML ----

int VelmorGUIGadget::SaveChildrenToNode(xmlNode* element) {
  for (const auto& child : ChildList) {
    xmlNode* written = child->SaveToNode(element, "Child");
    // SaveToNode writes one gadget only, and the descent happens here. A child that returns no
    // node is left out together with its descendants.
    if (written) child->SaveChildrenToNode(written);
  }
  return 0;
}

xmlNode* VelmorGUIGadget::AddGadgetElement(xmlNode* parent, const std::string& elementName,
                                           const std::string& type) const {
  // The new node belongs to the parent's document tree, so callers add attributes to it but must
  // not free it.
  xmlNode* element = xmlNewChild(parent, nullptr, BAD_CAST elementName.c_str(), nullptr);
  SetGadgetAttribute(element, "GadgetType", type);
  SetGadgetAttribute(element, "GadgetName", name);
  return element;
}

int VelmorGUIGadget::AddToTreeView(void* /*tree*/, void* /*treeNode*/) {
  // An editor host shows the gadget tree; the game has none.
  return 0;
}

int VelmorGUIGadget::AcceptsParenthood(VelmorGUIGadget* child) {
  // Tabs are refused here, so a gadget that can hold tabs has to answer differently. A null child
  // is accepted.
  return child && child->IsTab() ? 0 : 1;
}

int VelmorGUIGadget::open() {
  if (Opens() == 1) {
    Opening = 1;
    OpenTime = 0.0f;
  }
  return 0;
}

int VelmorGUIGadget::Close() {
  // Ignored while opening or already closing, so repeated calls, such as those made by the
  // auto-close timer, do not restart CloseTime.
  if (Closes() == 1 && Opening == 0 && Closing == 0) {
    Closing = 1;
    CloseTime = 0.0f;
  }
  return 0;
}

int VelmorGUIGadget::setName(const std::string& text) {
  name = text;
  return 0;
}

// ---- Coordinates ----

int VelmorGUIGadget::SetPosition(int x, int y, int global) {
  // A screen position is turned into an offset from the parent: with the parent at 100, an x of
  // 130 gives LocalX 30, and the update below brings X back to 130. In other cases the values are
  // taken as offsets directly.
  if (global == 1 && ParentX && ParentY) {
    LocalX = x - *ParentX;
    LocalY = y - *ParentY;
  } else {
    LocalX = x;
    LocalY = y;
  }
  UpdateInheritedCoords();
  return 0;
}

int VelmorGUIGadget::GetPosition(int& x, int& y, int global) {
  if (global == 1) {
    // Refreshes the coordinates first, since a parent may have moved since the last pass. This
    // walks the whole registry, so even a read can run position callbacks.
    if (HasParent) UpdateInheritedCoords();
    x = X;
    y = Y;
  } else if (HasParent) {
    x = LocalX;
    y = LocalY;
  } else {
    x = X;
    y = Y;
  }
  return 0;
}

int VelmorGUIGadget::GetX(int global) {
  int x = 0, y = 0;
  GetPosition(x, y, global);
  return x;
}

int VelmorGUIGadget::GetY(int global) {
  int x = 0, y = 0;
  GetPosition(x, y, global);
  return y;
}

// Shifts the returned position so the gadget stays within 0 to 1023 and 0 to 767, without changing
// X or Y. With X at 950 and width 100 the right edge would be 1050, so x becomes 923. The right
// and bottom tests come last and win for a gadget larger than the screen: X 0 and width 1100 give
// x -77.
int VelmorGUIGadget::GetRenderCoords(int& x, int& y) const {
  x = X;
  y = Y;
  if (X < 0) x = 0;
  if (Y < 0) y = 0;
  if (X + width > 1023) x = 1023 - width;
  if (Y + height > 767) y = 767 - height;
  return 0;
}

int VelmorGUIGadget::Center(int horizontal, int vertical, int onScreen) {
  if (onScreen == 1) {
    // 512 and 384 are the middle of a 1024 by 768 screen, so a gadget 200 wide lands at 412. An
    // axis that is not being centred keeps its current screen position.
    const int x = horizontal == 1 ? 512 - width / 2 : GetX(1);
    const int y = vertical == 1 ? 384 - height / 2 : GetY(1);
    return SetPosition(x, y, 1);
  }
  // A gadget attached directly to the interface has no MyParent, so only centring on the screen
  // has an effect on it.
  if (!MyParent) return 0;
  int px = 0, py = 0, pw = 0, ph = 0;
  MyParent->GetPositionForChild(px, py, 1);
  MyParent->GetDimensionsForChild(pw, ph);
  // With the parent's area at 100 and 300 wide, a gadget 100 wide goes to 100 + 150 - 50 = 200.
  // SetPosition then turns this screen value into an offset.
  const int x = horizontal == 1 ? px + pw / 2 - width / 2 : GetX(1);
  const int y = vertical == 1 ? py + ph / 2 - height / 2 : GetY(1);
  return SetPosition(x, y, 1);
}

int VelmorGUIGadget::GetPositionForChild(int& x, int& y, int global) {
  return GetPosition(x, y, global);
}

int VelmorGUIGadget::GetDimensionsForChild(int& w, int& h) {
  w = width;
  h = height;
  return 0;
}

// Returns 1 only when the gadget has been attached. A null parent detaches it, and a parent that
// refuses leaves the present link untouched; both return 0.
int VelmorGUIGadget::SetParent(VelmorGUIGadget* parent) {
  if (!parent) {
    RemoveParent(0);
    HasParent = 0;
    SetLayer(2);
    return 0;
  }
  if (parent->AcceptsParenthood(this) != 1) return 0;
  // Leaves the old parent first and starts again; with HasParent now 0 the second call goes on to
  // attach.
  if (HasParent) {
    RemoveParent(0);
    HasParent = 0;
    return SetParent(parent);
  }
  // The parent may name another gadget as the real holder, so everything below uses p and not
  // parent.
  VelmorGUIGadget* p = parent->GetParentGadget(this);
  if (p->Hidden) Hide();
  // The gadget stays where it is on screen and only the offset is derived: X 130 under a parent at
  // 100 gives 30.
  LocalX = X - p->X;
  LocalY = Y - p->Y;
  ParentX = &p->X;
  ParentY = &p->Y;
  // Remembers the list the child was actually put into, because RemoveParent erases it from
  // exactly that one.
  ParentLink = p->AcceptParent(this);
  MyParent = p;
  HasParent = 1;
  // One layer above the holder. This is computed when attaching and does not follow later changes
  // of the holder's layer.
  SetLayer(p->GetLayer() + 1);
  UpdateInheritedCoords();
  return 1;
}

VelmorGUIGadget::GadgetList* VelmorGUIGadget::AcceptParent(VelmorGUIGadget* child) {
  ChildList.push_back(child->Self());
  return &ChildList;
}

int VelmorGUIGadget::RemoveParent(int force) {
  // Erasing may drop the list's reference to this gadget: keep it for the rest of the call.
  std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  if (HasParent == 1 || force == 1) {
    if (ParentLink) {
      GadgetList& list = *ParentLink;
      // The link is cleared before erasing, so nothing that runs during the erase can find and use
      // it again.
      ParentLink = nullptr;
      std::erase_if(list, [this](const auto& g) { return g.get() == this; });
    }
    HasParent = 0;
  }
  ParentLink = nullptr;
  MyParent = nullptr;
  // These point into the parent object, so they must not survive the link. X and Y stay, leaving
  // the gadget at its last screen position.
  ParentX = ParentY = nullptr;
  return 0;
}

int VelmorGUIGadget::ParentToInterfaceIfNoParentSet() {
  if (HasParent != 0 || !Layout) return 0;
  Layout->ChildList.push_back(Self());
  ParentLink = &Layout->ChildList;
  ParentX = &Layout->X;
  ParentY = &Layout->Y;
  // Here the present X and Y become offsets from the interface, in contrast to SetParent, which
  // keeps the screen position. A gadget at 50 in an interface at 200 moves to 250 on the next
  // coordinate update.
  LocalX = X;
  LocalY = Y;
  HasParent = 1;
  SetLayer(2);
  return 0;
}

// Recomputes the screen position of each linked gadget in order of creation. A child that was
// created before its parent is worked out from the parent's position as it stood when the pass
// began.
int VelmorGUIGadget::UpdateInheritedCoords() {
  // Indexes, not iterators: a callback may create or destroy gadgets.
  auto& all = Gadgets();
  for (std::size_t i = 0; i < all.size(); ++i) {
    VelmorGUIGadget* g = all[i];
    if (!g->ParentLink || !g->ParentX || !g->ParentY) continue;
    g->ChangePositionCallback();
    // If the callback removed entries, this slot may hold another gadget or none, and g may no
    // longer exist, so it is touched only if it is still in place.
    if (i >= all.size() || all[i] != g) continue;
    const int x = g->LocalX + *g->ParentX;
    const int y = g->LocalY + *g->ParentY;
    // Redraws only on a real change, since this also runs for plain position reads.
    if (x != g->X || y != g->Y) {
      g->X = x;
      g->Y = y;
      Redraw();
    }
  }
  return 0;
}

int VelmorGUIGadget::UpdateOpeningAndClosing(float elapsed) {
  auto& all = Gadgets();
  for (std::size_t i = 0; i < all.size(); ++i) {
    VelmorGUIGadget* g = all[i];
    // Only one of the three timers advances per call, with opening before closing and closing
    // before auto-close.
    if (g->Opening == 1) {
      g->OpenTime += elapsed;
      g->OpeningCallback();
      // The test is strict: with a period of 0.5 and steps of 0.2, opening ends on the third call,
      // at about 0.6. The final callback runs while Opening is still 1.
      if (g->OpenTime > g->OpenPeriod) {
        g->OpenGadgetCallback();
        g->Opening = 0;
      }
    } else if (g->Closing == 1) {
      g->CloseTime += elapsed;
      g->ClosingCallback();
      if (g->CloseTime > g->ClosePeriod) {
        g->CloseGadgetCallback();
        g->Closing = 0;
      }
    } else if (g->AutoClose == 1) {
      g->AutoCloseTime += elapsed;
      if (g->AutoCloseTime > g->AutoClosePeriod) g->Close();
    }
  }
  return 0;
}

// ---- Size, colour, style, caption ----

int VelmorGUIGadget::SetWidth(int w) {
  width = w;
  return ResizedCallback();
}

int VelmorGUIGadget::SetHeight(int h) {
  height = h;
  return ResizedCallback();
}

int VelmorGUIGadget::ResizedCallback() {
  // The corners are inclusive, so a width of 100 gives a box from 0 to 99.
  if (DebugHotspot) DebugHotspot->SetBox(0, 0, width - 1, height - 1);
  return 0;
}

int VelmorGUIGadget::SetColor(int colour) {
  RenderColor = colour;
  // The colour is stored in any case, but a redraw is requested only by gadgets that draw with it.
  if (IsAffectedByColor() == 1) Redraw();
  return 0;
}

int VelmorGUIGadget::SetStyle(int bits) {
  style = bits;
  return 0;
}

int VelmorGUIGadget::SetCaption(const std::string& text) {
  Caption = velmor::gui::CapCaption(text);
  Redraw();
  return 0;
}

// ---- Visibility, enabling, locking ----

int VelmorGUIGadget::Hide() {
  // Set before the hotspots are touched, because enabling code tests Hidden and must not switch
  // them back on.
  Hidden = 1;
  DisableDebugHotspots();
  DisableHotspots();
  HideChildren();
  Redraw();
  return 0;
}

// Shows the whole subtree. A child that was hidden on its own before the parent was hidden becomes
// visible too, since no earlier state is remembered.
int VelmorGUIGadget::Show() {
  Hidden = 0;
  if (DebugMode == 1) {
    EnableDebugHotspots();
  } else {
    EnableHotspots();
  }
  ShowChildren();
  Redraw();
  return 0;
}

int VelmorGUIGadget::HideChildren() {
  // Works on a copy, so a child leaving the list during its own call does not upset the loop.
  const GadgetList children = ChildList;
  for (const auto& child : children) child->Hide();
  return 0;
}

int VelmorGUIGadget::ShowChildren() {
  const GadgetList children = ChildList;
  for (const auto& child : children) child->Show();
  return 0;
}

int VelmorGUIGadget::Enable(int recursive, int markRecent) {
  Enabled = 1;
  // Debug mode and normal use have separate hotspots, and only the set for the current mode is
  // switched on.
  if (DebugMode == 1) {
    EnableDebugHotspots();
  } else {
    EnableHotspots();
  }
  if (markRecent == 1) MarkHotspotsRecentlyEnabled();
  if (recursive == 1) {
    const GadgetList children = ChildList;
    // Children are marked as recently enabled even when the caller passed 0 for this gadget.
    for (const auto& child : children) child->Enable(1, 1);
  }
  Redraw();
  return 0;
}

int VelmorGUIGadget::Disable(int recursive) {
  // The parent's render pass reads this flag and then calls the _Disabled drawing methods instead.
  Enabled = 0;
  DisableDebugHotspots();
  DisableHotspots();
  if (recursive == 1) {
    const GadgetList children = ChildList;
    for (const auto& child : children) child->Disable(1);
  }
  Redraw();
  return 0;
}

int VelmorGUIGadget::Lock() {
  Locked = 1;
  return 0;
}

int VelmorGUIGadget::Unlock() {
  Locked = 0;
  return 0;
}

int VelmorGUIGadget::ToggleLock() {
  Locked = 1 - Locked;
  return 0;
}

// ---- Layers and the debug hotspot ----

int VelmorGUIGadget::SetLayer(int layer) {
  Layer = layer;
  UpdateHotspotLayers();
  UpdateDebugHotspotLayers();
  return 0;
}

int VelmorGUIGadget::UpdateDebugHotspotLayers() {
  if (DebugHotspot) DebugHotspot->SetLayer(Layer);
  return 0;
}

// Covers the whole gadget, so width and height must be set first. The hotspot starts disabled and
// is switched on by EnableDebug, or by Show and Enable in debug mode.
int VelmorGUIGadget::CreateDebugHotspots() {
  DebugHotspot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width - 1, height - 1, &X, &Y);
  DebugHotspot->OnMouseDrag = [](VelmorGUIGadget* g, int dx, int dy) { DebugMoveBy(g, dx, dy); };
  DebugHotspot->OnMouseClickBegins = [](VelmorGUIGadget* g) { SetDebuggingGadget(g); };
  DebugHotspot->MovesWithMouseDrag = 1;
  DebugHotspot->Disable();
  DebugHotspot->SetLayer(Layer);
  return 0;
}

int VelmorGUIGadget::DestroyDebugHotspots() {
  if (DebugHotspot) DebugHotspot->Destroy();
  DebugHotspot.reset();
  return 0;
}

int VelmorGUIGadget::DisableDebugHotspots() {
  if (DebugHotspot) DebugHotspot->Disable();
  return 0;
}

int VelmorGUIGadget::EnableDebugHotspots() {
  if (DebugHotspot && Hidden == 0) DebugHotspot->Enable();
  return 0;
}

int VelmorGUIGadget::EnableDebug(int recursive) {
  DebugMode = 1;
  // Taking the normal hotspots out lets a press select and drag the gadget instead of operating
  // it.
  DisableHotspots();
  EnableDebugHotspots();
  if (recursive == 1) {
    for (const auto& child : ChildList) child->EnableDebug(1);
  }
  return 0;
}

int VelmorGUIGadget::DisableDebug(int recursive) {
  DebugMode = 0;
  DisableDebugHotspots();
  EnableHotspots();
  if (recursive == 1) {
    for (const auto& child : ChildList) child->DisableDebug(1);
  }
  return 0;
}

int VelmorGUIGadget::SetDebuggingGadget(VelmorGUIGadget* gadget) {
  g_debugging = gadget;
  return 0;
}

int VelmorGUIGadget::DebugMoveBy(VelmorGUIGadget* gadget, int dx, int dy) {
  // Only the gadget on which the press began may move, so other gadgets ignore the drag.
  if (!gadget || gadget != g_debugging) return 0;
  ClampedMoveBy(*gadget, dx, dy);
  return 0;
}

// Moves a gadget by a mouse drag but keeps it within 0 to 1023 and 0 to 767. At X 10 a dx of -25
// would give -15, so x is set to 0 and the mouse is put 15 units back to the right.
void ClampedMoveBy(VelmorGUIGadget& gadget, int dx, int dy) {
  int x = gadget.X + dx;
  int y = gadget.Y + dy;
  // The mouse moves back by what the clamp took off, so it stays at the same place on the gadget.
  if (x < 0) {
    VelmorGUIMouse::SetX(VelmorGUIMouse::X - x);
    x = 0;
  }
  if (y < 0) {
    VelmorGUIMouse::SetY(VelmorGUIMouse::Y - y);
    y = 0;
  }
  if (x + gadget.width > 1023) {
    // At X 900, width 100 and dx 50 the right edge would be 1050, so over is 27 and x becomes 923.
    const int over = x + gadget.width - 1023;
    x = 1023 - gadget.width;
    VelmorGUIMouse::SetX(VelmorGUIMouse::X - over);
  }
  if (y + gadget.height > 767) {
    const int over = y + gadget.height - 767;
    y = 767 - gadget.height;
    VelmorGUIMouse::SetY(VelmorGUIMouse::Y - over);
  }
  // Only the offsets are changed, by the distance really moved. X and Y follow in the update
  // below, which also carries the children along.
  gadget.LocalX += x - gadget.X;
  gadget.LocalY += y - gadget.Y;
  VelmorGUIGadget::UpdateInheritedCoords();
}

// ---- Items ----

VelmorGUIGadgetItem* VelmorGUIGadget::AddGadgetItem(const std::string& caption,
                                                    const std::string& extra,
                                                    const std::string& selectEvent) {
  // Gadgets that do not hold items return null. Otherwise the returned pointer is a plain one, and
  // ItemList keeps the ownership.
  if (ContainsItems() != 1) return nullptr;
  auto item = std::make_shared<VelmorGUIGadgetItem>();
  item->Caption = caption;
  item->extra = extra;
  item->OnSelectEventName = selectEvent;
  item->Owner = this;
  item->OwnerIndex = static_cast<int>(ItemList.size());
  ItemList.push_back(item);
  AddGadgetItemCallback(item.get());
  return item.get();
}

VelmorGUIGadgetItem* VelmorGUIGadget::InsertGadgetItem(int index, const std::string& caption,
                                                       const std::string& extra,
                                                       const std::string& selectEvent) {
  if (ContainsItems() != 1) return nullptr;
  // An index out of range is moved to the nearest end: with three items, 5 appends at 3 and -1
  // inserts at 0.
  index = std::clamp(index, 0, static_cast<int>(ItemList.size()));
  auto item = std::make_shared<VelmorGUIGadgetItem>();
  item->Caption = caption;
  item->extra = extra;
  item->OnSelectEventName = selectEvent;
  item->Owner = this;
  item->OwnerIndex = index;
  ItemList.insert(ItemList.begin() + index, item);
  // The items after the new one have moved up by one place, so their stored index has to follow.
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < ItemList.size(); ++i) {
    if (ItemList[i]) ++ItemList[i]->OwnerIndex;
  }
  InsertGadgetItemCallback(item.get());
  return item.get();
}

VelmorGUIGadgetItem* VelmorGUIGadget::GetGadgetItem(int index) const {
  if (index < 0 || index >= static_cast<int>(ItemList.size())) return nullptr;
  return ItemList[static_cast<std::size_t>(index)].get();
}

int VelmorGUIGadget::SortGadgetItems() {
  std::stable_sort(ItemList.begin(), ItemList.end(), [](const auto& a, const auto& b) {
    // Sorts empty entries to the end and treats two of them as equal, which keeps the ordering
    // consistent as stable_sort requires.
    if (!a || !b) return static_cast<bool>(a) && !b;
    return a->Compare(*b) < 0;
  });
  return SortGadgetItemIndices();
}

int VelmorGUIGadget::SortGadgetItemIndices() {
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    if (ItemList[i]) ItemList[i]->OwnerIndex = static_cast<int>(i);
  }
  return 0;
}

int VelmorGUIGadget::ClearGadgetItems() {
  // Loops over a copy, which keeps the items alive and the loop valid if Remove changes the list.
  const auto items = ItemList;
  for (const auto& item : items) {
    if (item) item->Remove();
  }
  ItemList.clear();
  return 0;
}

int VelmorGUIGadget::RemoveGadgetItem(int index) {
  if (index < 0 || index >= static_cast<int>(ItemList.size())) return 0;
  // Called before the erase, so the gadget can still look at the item under its old index.
  RemoveGadgetItemCallback(index);
  // This reference keeps the item alive through Remove and the erase.
  const auto item = ItemList[static_cast<std::size_t>(index)];
  if (item) item->Remove();
  ItemList.erase(ItemList.begin() + index);
  for (std::size_t i = static_cast<std::size_t>(index); i < ItemList.size(); ++i) {
    if (ItemList[i]) ItemList[i]->OwnerIndex = static_cast<int>(i);
  }
  return 0;
}

int VelmorGUIGadget::RemoveGadgetItemByCaption(const std::string& caption) {
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    if (ItemList[i] && ItemList[i]->Caption == caption) {
      // Only the first exact match is removed, and returning at once avoids going on with shifted
      // indexes.
      return RemoveGadgetItem(static_cast<int>(i));
    }
  }
  return 0;
}

int VelmorGUIGadget::ModifyGadgetItem(int index, const std::string& caption,
                                      const std::string& extra) {
  if (index < 0 || index >= static_cast<int>(ItemList.size())) return 0;
  if (const auto& item = ItemList[static_cast<std::size_t>(index)]) {
    item->Caption = caption;
    item->extra = extra;
    // A row or button showing the item shows the new caption at once, as a gadget's own does.
    Redraw();
  }
  return 0;
}

int VelmorGUIGadget::ModifyGadgetItemByCaption(const std::string& oldCaption,
                                               const std::string& newCaption,
                                               const std::string& extra) {
  for (const auto& item : ItemList) {
    if (item && item->Caption == oldCaption) {
      item->Caption = newCaption;
      item->extra = extra;
      Redraw();
      break;
    }
  }
  return 0;
}

VelmorGUIGadgetItem* VelmorGUIGadget::SelectedItem() const {
  for (const auto& item : ItemList) {
    if (item && item->selected == 1) return item.get();
  }
  return nullptr;
}

// Counts only the non-empty entries, so for A, an empty entry and a selected B the result is 1,
// not 2. It also returns 0 when nothing is selected; SelectedItem tells the two cases apart.
int VelmorGUIGadget::SelectedItemIndex() const {
  int position = 0;
  for (const auto& item : ItemList) {
    if (!item) continue;
    if (item->selected == 1) return position;
    ++position;
  }
  return 0;
}

std::vector<VelmorGUIGadgetItem*> VelmorGUIGadget::SelectedItems() const {
  std::vector<VelmorGUIGadgetItem*> out;
  for (const auto& item : ItemList) {
    if (item && item->selected == 1) out.push_back(item.get());
  }
  return out;
}

// Positions skip empty entries, as in SelectedItemIndex, and may differ from the index
// GetGadgetItem expects.
std::vector<int> VelmorGUIGadget::SelectedItemIndices() const {
  std::vector<int> out;
  int position = 0;
  for (const auto& item : ItemList) {
    if (!item) continue;
    if (item->selected == 1) out.push_back(position);
    ++position;
  }
  return out;
}

// ---- Tree look-up ----

VelmorGUIGadget* VelmorGUIGadget::GetGadgetByName(const std::string& text) {
  // Searches depth first, starting with the gadget itself. With duplicate names the first one met
  // in child order wins.
  if (name == text) return this;
  for (const auto& child : ChildList) {
    if (VelmorGUIGadget* found = child->GetGadgetByName(text)) return found;
  }
  return nullptr;
}

int VelmorGUIGadget::CreateListOfGadgets(std::vector<VelmorGUIGadget*>& list) {
  // Inserting at the front puts descendants before their ancestors and later siblings before
  // earlier ones: A with children B and C gives C, B, A.
  list.insert(list.begin(), this);
  for (const auto& child : ChildList) child->CreateListOfGadgets(list);
  return 0;
}

// ---- Script events ----

int VelmorGUIGadget::SetOnEnterEvent(const std::string& text) {
  OnEnterEventName = text;
  return 0;
}
int VelmorGUIGadget::SetOnExitEvent(const std::string& text) {
  OnExitEventName = text;
  return 0;
}
int VelmorGUIGadget::SetOnActionEvent(const std::string& text) {
  OnActionEventName = text;
  return 0;
}
int VelmorGUIGadget::SetOnCloseEvent(const std::string& text) {
  OnCloseEventName = text;
  return 0;
}
int VelmorGUIGadget::SetOnDestroyEvent(const std::string& text) {
  OnDestroyEventName = text;
  return 0;
}

void VelmorGUIGadget::RunEvent(const std::string& eventName) {
  // An empty name means that no script is attached to the event.
  if (!eventName.empty()) velmor::gui::RunScriptEvent(eventName);
}

int VelmorGUIGadget::TriggerOnEnterEvent() {
  RunEvent(OnEnterEventName);
  return 0;
}
int VelmorGUIGadget::TriggerOnExitEvent() {
  RunEvent(OnExitEventName);
  return 0;
}
int VelmorGUIGadget::TriggerOnActionEvent() {
  // The script may destroy this gadget; the copy of the name outlives it.
  const std::string event = OnActionEventName;
  // Keeps the object itself alive until the script returns, even if the script drops the last
  // other reference.
  std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  RunEvent(event);
  return 0;
}
int VelmorGUIGadget::TriggerOnCloseEvent() {
  const std::string event = OnCloseEventName;
  std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  RunEvent(event);
  return 0;
}
// Takes no reference of its own, because Destroy already holds one while calling this.
int VelmorGUIGadget::TriggerOnDestroyEvent() {
  const std::string event = OnDestroyEventName;
  RunEvent(event);
  return 0;
}

// ---- Render passes ----

int VelmorGUIGadget::RenderOverlayImages() {
  if (Hidden) return 0;
  return RenderChildOverlayImages();
}

int VelmorGUIGadget::RenderOverlayText() {
  if (Hidden) return 0;
  return RenderChildOverlayText();
}

// Draws direct children in list order, so later ones come out on top. Deeper levels are reached
// when a child's own render method calls this again. Each child's own Enabled flag chooses the
// variant, so an enabled child of a disabled parent is drawn normally.
int VelmorGUIGadget::RenderChildImages() {
  for (const auto& child : ChildList) {
    if (child->Enabled) {
      child->RenderImages();
    } else {
      child->RenderImages_Disabled();
    }
  }
  return 0;
}

int VelmorGUIGadget::RenderChildText() {
  for (const auto& child : ChildList) {
    if (child->Enabled) {
      child->RenderText();
    } else {
      child->RenderText_Disabled();
    }
  }
  return 0;
}

int VelmorGUIGadget::RenderChildOverlayImages() {
  for (const auto& child : ChildList) {
    if (child->Enabled) {
      child->RenderOverlayImages();
    } else {
      child->RenderOverlayImages_Disabled();
    }
  }
  return 0;
}

int VelmorGUIGadget::RenderChildOverlayText() {
  for (const auto& child : ChildList) {
    if (child->Enabled) {
      child->RenderOverlayText();
    } else {
      child->RenderOverlayText_Disabled();
    }
  }
  return 0;
}

// ---- Attribute helpers ----

int GadgetIntAttribute(const xmlNode* element, const std::string& name) {
  return velmor::ParseIntPrefix(velmor::xml::Attribute(element, name));
}

float GadgetFloatAttribute(const xmlNode* element, const std::string& name) {
  // A number past a Float's range reads as the largest Float of its sign: converting it as it
  // stands is undefined, and as infinity it would be written as text that reads back as 0.
  const double value = velmor::ParseDoublePrefix(velmor::xml::Attribute(element, name));
  const double largest = std::numeric_limits<float>::max();
  // The clamp is done in double, before the conversion, so a value such as 1e39 becomes the
  // largest float.
  return static_cast<float>(std::clamp(value, -largest, largest));
}

int GadgetFlagAttribute(const xmlNode* element, const std::string& name, int otherwise) {
  const std::string value = velmor::xml::Attribute(element, name);
  // The match is exact, so "true" in lower case or a missing attribute gives the caller's default.
  if (value == "True") return 1;
  if (value == "False") return 0;
  return otherwise;
}

std::string GadgetCaptionAttribute(VelmorGUIGadget& gadget, const xmlNode* element) {
  return velmor::GUIHost::Get().TranslateText(velmor::xml::Attribute(element, "Caption"),
                                              gadget.CaptionIndex);
}

std::string GadgetImageAttribute(const xmlNode* element, const std::string& name) {
  std::string value = velmor::xml::Attribute(element, name);
  // Lets files written with backslashes work with forward-slash paths: gui\box.png becomes
  // gui/box.png.
  std::replace(value.begin(), value.end(), '\\', '/');
  return value;
}

// Fills X and Y only; the offsets are derived from them when the gadget is attached, so this has
// to run before SetParent. Without sized, the caller must set width and height itself.
void ReadGadgetPlacement(VelmorGUIGadget& gadget, const xmlNode* element, bool sized) {
  // Positions and sizes far beyond any screen are cut to a range in which the sums and differences
  // of coordinates (a child's place in its parent, a gadget's right edge) cannot overflow.
  static constexpr int kFar = 1 << 20;
  const auto placement = [element](const char* name) {
    // The limit is 1048576 in both directions, so an XPosition of 5000000 is read as 1048576.
    return std::clamp(GadgetIntAttribute(element, name), -kFar, kFar);
  };
  gadget.name = velmor::xml::Attribute(element, "GadgetName");
  gadget.X = placement("XPosition");
  gadget.Y = placement("YPosition");
  if (sized) {
    gadget.width = placement("Width");
    gadget.height = placement("Height");
  }
}

void SetGadgetAttribute(xmlNode* element, const std::string& name, const std::string& value) {
  // xmlSetProp copies both strings and replaces an attribute of the same name, so the temporaries
  // behind c_str need not outlive the call.
  xmlSetProp(element, BAD_CAST name.c_str(), BAD_CAST value.c_str());
}

void SetGadgetAttribute(xmlNode* element, const std::string& name, int value) {
  SetGadgetAttribute(element, name, velmor::FormatInt(value));
}

void SetGadgetFloatAttribute(xmlNode* element, const std::string& name, float value) {
  SetGadgetAttribute(element, name, velmor::FormatFloat(value));
}

void SetGadgetFlagAttribute(xmlNode* element, const std::string& name, int value) {
  // Writes the two words that GadgetFlagAttribute recognises. A value other than 1 is stored as
  // False.
  SetGadgetAttribute(element, name, value == 1 ? "True" : "False");
}
