/*
 * Runs the framed panels of the interface, from creation through mouse handling to drawing. Both
 * creation paths fill in the attributes and then go through Build, which turns the style bits into
 * size, flags and hotspots. The hotspot handlers write small button states and call the lock,
 * minimise and close operations, and Draw picks the skin pieces from those same states. Every
 * window is also entered in a class-wide list, which UpdateAll walks to tell the game that the
 * mouse is over a panel. Hotspot boxes and drawn pieces are computed separately from the same skin
 * sizes, so a change to one layout needs the same change in the other.
 */
#include "gui/gadgets/VelmorGUIWindow.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/xml/XmlDocument.h"
#include "gui/gadgets/VelmorGUIHotspot.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/qnGUIEvent.h"
#include "gui/system/qnGUISystem.h"

namespace {

using Piece = std::shared_ptr<qnUVSection>;

// MakeButtonHotspot captures one of these values, and the shared click handler uses it to choose
// the action to run.
enum ButtonKind { kLock = 0, kMinimize = 1, kClose = 2 };

// State shared by the whole class. The window pointers do not own anything, so a window has to
// leave the list before its memory goes; the skin maps a piece's file name to its loaded image.
struct WindowClass {
  std::vector<VelmorGUIWindow*> windows;
  std::map<std::string, Piece> skin;
};

// The state is built on first use, so a caller running during static initialisation still finds it
// constructed, whatever the order of the translation units.
WindowClass& Windows() {
  static WindowClass state;
  return state;
}

// The reset empties both the list and the skin. Windows alive at that moment are no longer seen by
// UpdateAll, and Skin falls back to the theme until Initialize runs again.
const velmor::ClassStateReset kWindowState("VelmorGUIWindow", velmor::StateLayer::Toolkit,
                                           [] { Windows() = WindowClass{}; });

// These must match the names Draw puts together at run time from a stem and a state suffix. A name
// left out here is not cached, so Skin asks the theme for it on every call.
const char* const kSkinNames[] = {
    "Window_title_left_se.png",   "Window_title_left_un.png",     "Window_title_middle_se.png",
    "Window_title_middle_un.png", "Window_title_right_se.png",    "Window_title_right_un.png",
    "Window_Body_Topleft.png",    "Window_Body_Top.png",          "Window_Body_Topright.png",
    "Window_Body_Middleleft.png", "Window_Body_Middle.png",       "Window_Body_Middleright.png",
    "Window_Body_Bottomleft.png", "Window_Body_Bottommiddle.png", "Window_Body_Bottomright.png",
    "Window_Close_se.png",        "Window_Close_un.png",          "Window_Close_hi.png",
    "Window_Lock_se.png",         "Window_Lock_un.png",           "Window_Lock_hi.png",
    "Window_Minimize_se.png",     "Window_Minimize_un.png",       "Window_Minimize_hi.png"};

// The piece of that name: from the pieces loaded at start-up, else straight from the theme.
Piece Skin(const std::string& name) {
  // A cached entry is returned even if it holds an empty pointer, and a piece fetched by the
  // fallback is not added to the map.
  auto& skin = Windows().skin;
  const auto it = skin.find(name);
  if (it != skin.end()) return it->second;
  return velmor::gui::ThemeImage(name);
}
// An absent piece counts as zero wide, so the layout sums go on working without a null check at
// each use.
int W(const Piece& p) {
  return p ? p->Width : 0;
}
int H(const Piece& p) {
  return p ? p->Height : 0;
}
// State 1 is pressed, 2 is highlighted, and any other value gives the unselected art. For example,
// "Window_Close" with state 2 becomes "Window_Close_hi.png".
const char* StateSuffix(int state) {
  return state == 1 ? "_se.png" : state == 2 ? "_hi.png" : "_un.png";
}

}  // namespace

// The window is listed before its attributes are set. ObstructsMouse starts at 0, so UpdateAll
// passes over it until a creator or caller sets that flag.
VelmorGUIWindow::VelmorGUIWindow() {
  Windows().windows.push_back(this);
}

// Covers windows released without a call to Destroy. If Destroy has already run, the erase finds
// nothing and changes nothing.
VelmorGUIWindow::~VelmorGUIWindow() {
  std::erase(Windows().windows, this);
}

// Assigns through the map's index operator, so calling it again replaces the cached pieces instead
// of adding duplicates.
int VelmorGUIWindow::Initialize() {
  for (const char* name : kSkinNames) Windows().skin[name] = velmor::gui::ThemeImage(name);
  return 0;
}

// Expects layout, position, size and style to be set already.
void VelmorGUIWindow::Build(VelmorGUIGadget* parent) {
  locked = 0;
  // The frame is added before CreateHotSpots, which takes the title bar's box from the width. A
  // client size of 200 x 100 becomes an outer size of 230 x 140.
  if (style & STYLE_CLIENTCOORDS) {
    width += CLIENTCOORDSOFFSETX;
    height += CLIENTCOORDSOFFSETY;
  }
  if (style & STYLE_CREATEHIDDEN) Hide();
  if (style & STYLE_MENU) HasMenuBar = 1;
  // Both creation paths get here before a caller can attach OnLock, so a window created locked
  // does not report it.
  if (style & STYLE_CREATELOCKED) Lock();
  if (style & STYLE_CLOSE) HasCloseButton = 1;
  if (style & STYLE_MINIMIZE) HasMinimizeButton = 1;
  if (style & STYLE_LOCK) HasLockButton = 1;
  CreateHotSpots();
  // Made hidden before its hotspots existed: they start off too, so that an unseen window takes
  // no clicks.
  if (Hidden) DisableHotspots();
  SetParent(parent);
  ParentToInterfaceIfNoParentSet();
}

// The width and height are the outer size unless windowStyle contains STYLE_CLIENTCOORDS, in which
// case Build adds the frame to them.
std::shared_ptr<VelmorGUIWindow> VelmorGUIWindow::create(VelmorInterface* layout,
                                                         const std::string& caption, int x, int y,
                                                         int w, int h, VelmorGUIGadget* parent,
                                                         int windowStyle) {
  auto window = std::make_shared<VelmorGUIWindow>();
  window->Layout = layout;
  window->Caption = caption;
  window->X = x;
  window->Y = y;
  window->width = w;
  window->height = h;
  window->style = windowStyle;
  window->Build(parent);
  return window;
}

// All attributes are read before Build, because the style, size and name it works from cannot be
// applied afterwards by changing the fields alone.
std::shared_ptr<VelmorGUIGadget> VelmorGUIWindow::CreateFromNode(VelmorInterface* layout,
                                                                 const xmlNode* element,
                                                                 VelmorGUIGadget* parent,
                                                                 void* tree, void* treeNode) {
  auto window = std::make_shared<VelmorGUIWindow>();
  window->Layout = layout;
  ReadGadgetPlacement(*window, element, true);
  window->Caption = GadgetCaptionAttribute(*window, element);
  window->style = GadgetIntAttribute(element, "Style");
  window->ObstructsMouse = GadgetFlagAttribute(element, "ObstructsMouse", 0);
  window->Build(parent);
  window->AddToTreeView(tree, treeNode);
  return window;
}

xmlNode* VelmorGUIWindow::SaveToNode(xmlNode* parent, const std::string& elementName) {
  xmlNode* e = AddGadgetElement(parent, elementName, "Window");
  SetGadgetAttribute(e, "XPosition", X);
  SetGadgetAttribute(e, "YPosition", Y);
  // A window sized in client coordinates stores its client size: the reader adds the frame again,
  // so that a window saved and read back keeps its size instead of growing on every save.
  const int client = (style & STYLE_CLIENTCOORDS) ? 1 : 0;
  // An outer size of 230 x 140 is stored as 200 x 100. The style bit is saved with it, and that
  // bit is what makes Build add the 30 and 40 again.
  SetGadgetAttribute(e, "Width", width - client * CLIENTCOORDSOFFSETX);
  SetGadgetAttribute(e, "Height", height - client * CLIENTCOORDSOFFSETY);
  SetGadgetAttribute(e, "Caption", Caption);
  SetGadgetAttribute(e, "Style", style);
  SetGadgetFlagAttribute(e, "ObstructsMouse", ObstructsMouse);
  return e;
}

// Only raises the flag and never lowers it. Both edges count as inside: a window at X 100 with
// width 230 covers mouse positions 100 to 330.
int VelmorGUIWindow::UpdateAll() {
  VelmorMouseState* mouse = velmor::GUIHost::Get().MouseState();
  if (!mouse) return 0;
  const int mx = VelmorGUIMouse::X, my = VelmorGUIMouse::Y;
  for (VelmorGUIWindow* w : Windows().windows) {
    if (w->Enabled == 1 && w->Hidden == 0 && w->ObstructsMouse == 1 && mx >= w->X &&
        mx <= w->X + w->width && my >= w->Y && my <= w->Y + w->height) {
      mouse->ObstructedByGUI = 1;
    }
  }
  return 0;
}

// Replaces any earlier callback; passing an empty function makes CloseClicked skip this step.
int VelmorGUIWindow::SetOnClose(std::function<void()> callback) {
  OnClose = std::move(callback);
  return 0;
}

// ---- Hotspots ----

std::shared_ptr<VelmorGUIHotspot> VelmorGUIWindow::MakeButtonHotspot(int VelmorGUIWindow::*state,
                                                                     int kind) {
  // The box starts empty, since its place depends on skin sizes; RepositionHotspots fills it in
  // once the caller has stored the pointer. Boxes are relative to the window, whose X and Y are
  // passed by address.
  auto hotspot = VelmorGUIRectangularHotspot::Create(this, 0, 0, 0, 0, &X, &Y);
  // The cast relies on the handlers being given the hotspot's owner, which is this window.
  auto self = [](VelmorGUIGadget* g) { return static_cast<VelmorGUIWindow*>(g); };
  auto set = [](VelmorGUIWindow* w, int VelmorGUIWindow::*s, int value) {
    w->*s = value;
    velmor::gui::Redraw();
  };
  // The state goes to 2 on entry, 1 on press, 2 on release and 0 on cancel. Leaving clears only a
  // highlight, so a button still held down keeps its pressed look until the press ends.
  hotspot->OnMouseEnter = [=](VelmorGUIGadget* g) { set(self(g), state, 2); };
  hotspot->OnMouseLeave = [=](VelmorGUIGadget* g) {
    if (self(g)->*state == 2) set(self(g), state, 0);
  };
  hotspot->OnMouseClickBegins = [=](VelmorGUIGadget* g) { set(self(g), state, 1); };
  hotspot->OnMouseClickCancelled = [=](VelmorGUIGadget* g) { set(self(g), state, 0); };
  hotspot->OnMouseRelease = [=](VelmorGUIGadget* g) { set(self(g), state, 2); };
  hotspot->OnMouseClicked = [=](VelmorGUIGadget* g, int, int) {
    if (kind == kLock) self(g)->ToggleLocked();
    if (kind == kMinimize) self(g)->ToggleMinimized();
    if (kind == kClose) self(g)->CloseClicked();
  };
  hotspot->SetLayer(Layer);
  return hotspot;
}

// The pointer is stored before RepositionHotspots is called, because that method skips empty
// pointers and the new hotspot would keep its empty box.
int VelmorGUIWindow::CreateLockButtonHotSpot() {
  LockButtonHotSpot = MakeButtonHotspot(&VelmorGUIWindow::LockButtonState, kLock);
  LockButtonHotSpot->AddToolTip("Lock");
  LockButtonHotSpot->Name = name + "_Window:Lock";
  return RepositionHotspots();
}

int VelmorGUIWindow::CreateMinimizeButtonHotSpot() {
  MinimizeButtonHotSpot = MakeButtonHotspot(&VelmorGUIWindow::MinimizeButtonState, kMinimize);
  MinimizeButtonHotSpot->AddToolTip("Minimize");
  MinimizeButtonHotSpot->Name = name + "_Window:Minimize";
  return RepositionHotspots();
}

int VelmorGUIWindow::CreateCloseButtonHotSpot() {
  CloseButtonHotSpot = MakeButtonHotspot(&VelmorGUIWindow::CloseButtonState, kClose);
  CloseButtonHotSpot->AddToolTip("Close");
  CloseButtonHotSpot->Name = name + "_Window:Close";
  return RepositionHotspots();
}

// Gets its full box at once, so no repositioning follows. No click handler is attached here.
int VelmorGUIWindow::CreateWholeWindowHotSpot() {
  WholeWindowHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width, height, &X, &Y);
  WholeWindowHotSpot->AddToolTip("Click to Continue");
  WholeWindowHotSpot->Name = name + "_Window:WholeWindow";
  WholeWindowHotSpot->SetLayer(Layer);
  return 0;
}

// Right-hand buttons are measured back from the window's width. With close and minimise pieces 16
// wide and a width of 230, the minimise box runs from 194 to 209, the right edge being the last
// pixel. The close piece's width is reserved even when the window has no close button.
int VelmorGUIWindow::RepositionHotspots() {
  const Piece close = Skin("Window_Close_un.png");
  const Piece minimize = Skin("Window_Minimize_un.png");
  const Piece lock = Skin("Window_Lock_un.png");
  if (LockButtonHotSpot) LockButtonHotSpot->SetBox(4, 1, W(lock) + 3, H(lock));
  if (MinimizeButtonHotSpot) {
    MinimizeButtonHotSpot->SetBox(width - (W(close) + 4 + W(minimize)), 1, width - (W(close) + 5),
                                  H(minimize));
  }
  if (CloseButtonHotSpot) {
    CloseButtonHotSpot->SetBox(width - (W(close) + 11), 9, width - 12, H(minimize) + 9);
  }
  if (WholeWindowHotSpot) WholeWindowHotSpot->SetBox(0, 0, width, height);
  return 0;
}

// The buttons must exist before they are handed to the title bar as anti-hotspots, since their
// pointers are empty until then. The exclusions keep the 20-pixel drag strip from claiming the
// buttons' area.
int VelmorGUIWindow::CreateHotSpots() {
  TitleBarHotSpot = VelmorGUIRectangularHotspot::Create(this, 0, 0, width, 20, &X, &Y);
  TitleBarHotSpot->OnMouseDrag = [](VelmorGUIGadget* g, int dx, int dy) {
    static_cast<VelmorGUIWindow*>(g)->TitleBar_OnMouseDrag(dx, dy);
  };
  TitleBarHotSpot->MovesWithMouseDrag = 1;
  TitleBarHotSpot->SetLayer(Layer);
  if (style & STYLE_LOCK) CreateLockButtonHotSpot();
  if (style & STYLE_MINIMIZE) CreateMinimizeButtonHotSpot();
  if (style & STYLE_CLOSE) CreateCloseButtonHotSpot();
  if (style & STYLE_CLICKABLE) CreateWholeWindowHotSpot();
  TitleBarHotSpot->AddAntiHotSpot(LockButtonHotSpot);
  TitleBarHotSpot->AddAntiHotSpot(MinimizeButtonHotSpot);
  TitleBarHotSpot->AddAntiHotSpot(CloseButtonHotSpot);
  TitleBarHotSpot->Name = name + "_Window:TitleBar";
  return CreateDebugHotspots();
}

// Each hotspot is told to go before its pointer is released; the check covers buttons this window
// does not have.
int VelmorGUIWindow::DestroyHotspots() {
  for (auto* h : {&TitleBarHotSpot, &LockButtonHotSpot, &MinimizeButtonHotSpot, &CloseButtonHotSpot,
                  &WholeWindowHotSpot}) {
    if (*h) (*h)->Destroy();
    h->reset();
  }
  return 0;
}

// Refuses while the window is hidden, so that an enable request cannot make an unseen window
// clickable.
int VelmorGUIWindow::EnableHotspots() {
  if (Hidden) return 0;
  for (auto* h : {&TitleBarHotSpot, &LockButtonHotSpot, &MinimizeButtonHotSpot, &CloseButtonHotSpot,
                  &WholeWindowHotSpot}) {
    if (*h) (*h)->Enable();
  }
  return 0;
}

int VelmorGUIWindow::DisableHotspots() {
  for (auto* h : {&TitleBarHotSpot, &LockButtonHotSpot, &MinimizeButtonHotSpot, &CloseButtonHotSpot,
                  &WholeWindowHotSpot}) {
    if (*h) (*h)->Disable();
  }
  return 0;
}

// The hotspots hold their own layer, so they have to be given the window's again whenever it
// changes.
int VelmorGUIWindow::UpdateHotspotLayers() {
  for (auto* h : {&TitleBarHotSpot, &LockButtonHotSpot, &MinimizeButtonHotSpot, &CloseButtonHotSpot,
                  &WholeWindowHotSpot}) {
    if (*h) (*h)->SetLayer(Layer);
  }
  return 0;
}

// The right-hand buttons are placed from the width, so a new size means new boxes for them.
int VelmorGUIWindow::ResizedCallback() {
  VelmorGUIGadget::ResizedCallback();
  return RepositionHotspots();
}

// ---- Buttons added and removed later ----

int VelmorGUIWindow::AddLockButton() {
  // The style bit guards against a second hotspot. It also decides what CreateHotSpots builds and
  // SaveToNode writes, while HasLockButton decides what Draw shows, so the two must change
  // together.
  if (style & STYLE_LOCK) return 0;
  style |= STYLE_LOCK;
  HasLockButton = 1;
  if (DebugMode == 0) CreateLockButtonHotSpot();
  return 0;
}

int VelmorGUIWindow::RemoveLockButton() {
  if (!(style & STYLE_LOCK)) return 0;
  style &= ~STYLE_LOCK;
  // The pointer may be empty, because AddLockButton makes no hotspot in debug mode.
  if (LockButtonHotSpot) LockButtonHotSpot->Destroy();
  LockButtonHotSpot.reset();
  HasLockButton = 0;
  return 0;
}

int VelmorGUIWindow::AddCloseButton() {
  if (style & STYLE_CLOSE) return 0;
  style |= STYLE_CLOSE;
  HasCloseButton = 1;
  if (DebugMode == 0) CreateCloseButtonHotSpot();
  return 0;
}

int VelmorGUIWindow::RemoveCloseButton() {
  if (!(style & STYLE_CLOSE)) return 0;
  style &= ~STYLE_CLOSE;
  if (CloseButtonHotSpot) CloseButtonHotSpot->Destroy();
  CloseButtonHotSpot.reset();
  HasCloseButton = 0;
  return 0;
}

int VelmorGUIWindow::AddMinimizeButton() {
  if (style & STYLE_MINIMIZE) return 0;
  style |= STYLE_MINIMIZE;
  HasMinimizeButton = 1;
  if (DebugMode == 0) CreateMinimizeButtonHotSpot();
  return 0;
}

int VelmorGUIWindow::RemoveMinimizeButton() {
  if (!(style & STYLE_MINIMIZE)) return 0;
  style &= ~STYLE_MINIMIZE;
  if (MinimizeButtonHotSpot) MinimizeButtonHotSpot->Destroy();
  MinimizeButtonHotSpot.reset();
  HasMinimizeButton = 0;
  return 0;
}

// Treats the present size as the client size, so 200 x 100 grows to 230 x 140. The style check
// stops a repeated call from adding the frame twice.
int VelmorGUIWindow::SizeClientCoords() {
  if (style & STYLE_CLIENTCOORDS) return 0;
  style |= STYLE_CLIENTCOORDS;
  SizeInClientCoords = 1;
  width += CLIENTCOORDSOFFSETX;
  height += CLIENTCOORDSOFFSETY;
  return 0;
}

// Exact inverse of SizeClientCoords: 230 x 140 returns to 200 x 100.
int VelmorGUIWindow::SizeNotClientCoords() {
  if (!(style & STYLE_CLIENTCOORDS)) return 0;
  style &= ~STYLE_CLIENTCOORDS;
  SizeInClientCoords = 0;
  width -= CLIENTCOORDSOFFSETX;
  height -= CLIENTCOORDSOFFSETY;
  return 0;
}

// ---- Lock, minimise, drag, close ----

int VelmorGUIWindow::Lock() {
  // The flag is set before the callback runs, so the callback sees the new state. Locking a window
  // that is already locked calls it again.
  locked = 1;
  if (OnLock) OnLock();
  return 0;
}

int VelmorGUIWindow::Unlock() {
  locked = 0;
  if (OnUnlock) OnUnlock();
  return 0;
}

int VelmorGUIWindow::ToggleLocked() {
  return locked == 1 ? Unlock() : Lock();
}

// Leaves the height alone: Draw skips the body while the flag is set, so Maximize has no size to
// restore.
int VelmorGUIWindow::Minimize() {
  Minimized = 1;
  HideChildren();
  return 0;
}

int VelmorGUIWindow::Maximize() {
  Minimized = 0;
  ShowChildren();
  return 0;
}

int VelmorGUIWindow::ToggleMinimized() {
  return Minimized == 1 ? Maximize() : Minimize();
}

// The lock is tested on each drag step, so locking in the middle of a drag stops the movement.
int VelmorGUIWindow::TitleBar_OnMouseDrag(int dx, int dy) {
  if (locked == 0) ClampedMoveBy(*this, dx, dy);
  return 0;
}

int VelmorGUIWindow::CloseClicked() {
  // The callback may drop the last outside reference to this window. Holding one here keeps it
  // alive for the script event and the GUI event that follow; it is simply empty if no shared
  // pointer owns the window.
  auto keep = weak_from_this().lock();
  if (OnClose) OnClose();
  TriggerOnCloseEvent();
  qnGUIEvent::Create(qnGUIEvent::EVENT_WINDOWCLOSE, this, 0, 0, 0, 0);
  return 0;
}

// Leaves the list first, so UpdateAll stops counting the window even while someone still holds a
// pointer to it.
int VelmorGUIWindow::Destroy() {
  std::erase(Windows().windows, this);
  return VelmorGUIGadget::Destroy();
}

// ---- Drawing ----

int VelmorGUIWindow::Draw(bool disabled) {
  const auto f = [](int v) { return static_cast<float>(v); };
  const auto piece = [&](const Piece& p, int x1, int y1, int x2, int y2) {
    velmor::gui::DrawThemePiece(p, f(x1), f(y1), f(x2), f(y2), disabled);
  };
  const std::string titleState = Active == 1 ? "_se.png" : "_un.png";
  const Piece tl = Skin("Window_title_left" + titleState);
  const Piece tm = Skin("Window_title_middle" + titleState);
  const Piece tr = Skin("Window_title_right" + titleState);
  // The middle row is measured from title pieces of a fixed state, so its top edge does not move
  // when Active changes.
  const Piece tls = Skin("Window_title_left_se.png");
  const Piece tmu = Skin("Window_title_middle_un.png");
  piece(tl, X, Y, X + W(tl), Y + H(tl));
  // The corners keep their own width and the middle stretches between them: with corners 20 wide
  // and a width of 230 it spans X + 20 to X + 210.
  piece(tm, X + W(tl), Y, X + width - W(tr), Y + H(tm));
  piece(tr, X + width - W(tr), Y, X + width, Y + H(tr));
  if (Minimized == 0) {
    const Piece topleft = Skin("Window_Body_Topleft.png");
    const Piece top = Skin("Window_Body_Top.png");
    const Piece topright = Skin("Window_Body_Topright.png");
    const Piece middleleft = Skin("Window_Body_Middleleft.png");
    const Piece middle = Skin("Window_Body_Middle.png");
    const Piece middleright = Skin("Window_Body_Middleright.png");
    const Piece bottomleft = Skin("Window_Body_Bottomleft.png");
    const Piece bottommiddle = Skin("Window_Body_Bottommiddle.png");
    const Piece bottomright = Skin("Window_Body_Bottomright.png");
    piece(topleft, X, Y + H(tl), X + W(tl), Y + H(tl) + H(topleft));
    piece(top, X + W(tl), Y + H(tm), X + width - W(tr), Y + H(tm) + H(top));
    piece(topright, X + width - W(topright), Y + H(tr), X + width, Y + H(tl) + H(topleft));
    // The middle row takes the height left over. With a height of 140, a title of 30 and corner
    // pieces of 10, the sides run from Y + 40 to Y + 130.
    piece(middleleft, X, Y + H(tls) + H(topleft), X + W(middleleft), Y + height - H(bottomleft));
    piece(middle, X + W(middleleft), Y + H(tmu) + H(top), X + width - W(middleright),
          Y + height - H(bottommiddle));
    piece(middleright, X + width - W(middleright), Y + H(tls) + H(topleft), X + width,
          Y + height - H(bottomleft));
    piece(bottomleft, X, Y + height - H(bottomleft), X + W(tl), Y + height);
    piece(bottommiddle, X + W(tl), Y + height - H(bottommiddle), X + width - W(tr), Y + height);
    piece(bottomright, X + width - W(topright), Y + height - H(bottomright), X + width, Y + height);
  }
  if (HasLockButton) {
    const Piece lock = Skin(std::string("Window_Lock") + StateSuffix(LockButtonState));
    piece(lock, X + 4, Y + 1, X + 4 + W(lock), Y + 1 + H(lock));
  }
  // Fetched even without a close button, because the minimise button's position depends on its
  // width.
  const Piece close = Skin(std::string("Window_Close") + StateSuffix(CloseButtonState));
  if (HasMinimizeButton) {
    const Piece minimize = Skin(std::string("Window_Minimize") + StateSuffix(MinimizeButtonState));
    piece(minimize, X + width - (W(close) + 4 + W(minimize)), Y + 1, X + width - (W(close) + 4),
          Y + 1 + H(minimize));
  }
  if (HasCloseButton) {
    const Piece minimize = Skin(std::string("Window_Minimize") + StateSuffix(CloseButtonState));
    piece(close, X + width - (W(close) + 11), Y + 9, X + width - 11, Y + 9 + H(minimize));
  }
  return 0;
}

// The frame is drawn before the children so that they appear on top of it; a hidden window draws
// neither.
int VelmorGUIWindow::RenderImages() {
  if (Hidden) return 0;
  Draw(false);
  return RenderChildImages();
}

int VelmorGUIWindow::RenderImages_Disabled() {
  if (Hidden) return 0;
  Draw(true);
  return RenderChildImages();
}

// An empty caption or a missing engine skips only the title, and the children's text is still
// drawn.
int VelmorGUIWindow::DrawCaption(bool disabled) {
  if (Hidden) return 0;
  VelmorGraphicsEngine* engine = velmor::gui::Engine();
  if (engine && !Caption.empty()) {
    const int colour = disabled ? velmor::gui::Colour(0.5f, 0.5f, 0.5f, 1.0f)
                                : velmor::gui::Colour(1.0f, 1.0f, 1.0f, 1.0f);
    engine->DrawText2D(Caption, static_cast<float>(X + 40), static_cast<float>(Y + 12), colour,
                       velmor::gui::FontId(velmor::gui::FindFont("VeraBoldFont")));
  }
  return RenderChildText();
}

int VelmorGUIWindow::RenderText() {
  return DrawCaption(false);
}

int VelmorGUIWindow::RenderText_Disabled() {
  return DrawCaption(true);
}
