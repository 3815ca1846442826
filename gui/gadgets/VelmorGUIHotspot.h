#pragma once
// Mouse regions fixed to a gadget's position. Gadgets never test the mouse themselves: each kind
// makes hotspots and fills in the callbacks it wants; once a GUI step UpdateAll walks every
// hotspot in creation order, raises its callbacks from the GUI mouse and gives a new press to the
// one topmost hotspot (highest layer; among equal layers the one made last). Anti-hotspots cut
// holes into a hotspot (the buttons in a window's title bar).

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VelmorGUIGadget;
class VelmorGUIToolTip;

class VelmorGUIHotspot : public std::enable_shared_from_this<VelmorGUIHotspot> {
 public:
  using Callback = std::function<void(VelmorGUIGadget*)>;
  using MoveCallback = std::function<void(VelmorGUIGadget*, int, int)>;
  using DropCallback = std::function<void(VelmorGUIGadget*, VelmorGUIGadget*)>;
  using KeyCallback = std::function<void(VelmorGUIGadget*, int)>;

  virtual ~VelmorGUIHotspot() = default;

  std::string Name;
  std::shared_ptr<VelmorGUIToolTip> ToolTip;
  int ToolTipActive = 0;
  VelmorGUIGadget* Owner = nullptr;

  Callback OnMouseOver;
  MoveCallback OnMouseMove;
  Callback OnMouseEnter;
  Callback OnMouseLeave;
  Callback OnMouseRelease;
  MoveCallback OnMouseClicked;  // the moved-horizontally and moved-vertically flags
  Callback OnMouseClickBegins;
  Callback OnMouseClickCancelled;
  Callback OnMouseClickInProgress;
  Callback OnMouseClickedElsewhere;
  Callback OnMouseClickedNotThisGadget;
  Callback OnMouseDown;
  MoveCallback OnMouseDrag;
  MoveCallback OnMouseDrag_OffGadget;
  Callback OnMouseDragFinished;
  DropCallback OnMouseDragAndDrop;
  Callback OnRightClick;
  KeyCallback OnKeyHit, OnKeyDown, OnKeyPressed;

  // Where a press that began on this hotspot stands: none under way, held with the mouse on the
  // hotspot (or on one that moves with the drag), or held with the mouse gone off it. A press is
  // recorded only on the hotspot it began on; it ends in a click (released on the hotspot) or a
  // cancel (released off it, or while the hotspot was out of play).
  enum class PressState { None, HeldOn, HeldOff };
  PressState Press = PressState::None;
  int OnGadgetDragInProgress() const { return Press == PressState::HeldOn ? 1 : 0; }
  int OffGadgetDragInProgress() const { return Press == PressState::HeldOff ? 1 : 0; }
  // A drag that may end in a drop is under way: begun with the press, ended by the release
  // (finished, or dropped on another gadget's hotspot).
  int OnGadgetDragAndDropInProgress = 0;
  int GadgetDragX = 0, GadgetDragY = 0;
  // The owner's absolute position; the shape follows it.
  const int* GadgetXPointer = nullptr;
  const int* GadgetYPointer = nullptr;
  int X = 0, Y = 0, X2 = 0, Y2 = 0;
  int DragAndDropEnabled = 0;
  int Layer = 0;
  std::vector<std::shared_ptr<VelmorGUIHotspot>> AntiHotSpotList;
  int MovesWithMouseDrag = 0;
  int Enabled = 1;
  int RecentlyEnabled = 0;
  // The mouse and the hotspot as the last update saw them: outside; come in during that update,
  // the enter callback due at the start of the next; or inside.
  enum class HoverState { Outside, Entering, Inside };
  HoverState Hover = HoverState::Outside;
  int MouseOverStatus() const { return Hover != HoverState::Outside ? 1 : 0; }
  int TriggerEnterEvent() const { return Hover == HoverState::Entering ? 1 : 0; }
  // 1 once Destroy has run: the hotspot has left the list and raises nothing.
  int Destroyed = 0;

  virtual int SimpleMouseIsInside(int x, int y) const = 0;
  int MouseIsInside(int x, int y) const;
  // A tooltip over the hotspot's box, for the owner's interface.
  int AddToolTip(const std::string& text);
  // Sets the caption of the existing tooltip (nothing without one).
  int SetToolTip(const std::string& text);

  int AddAntiHotSpot(const std::shared_ptr<VelmorGUIHotspot>& hotspot);
  int SetLayer(int layer) {
    Layer = layer;
    return 0;
  }
  int GetLayer() const { return Layer; }
  int SetBox(int x, int y, int x2, int y2);
  int Enable();
  int Disable();
  int Destroy();
  VelmorGUIHotspot* FindHighest(VelmorGUIHotspot* best, int& bestLayer);
  VelmorGUIHotspot* Update(float elapsed, VelmorGUIHotspot* best, int& bestLayer);

  static int UpdateAll(float elapsed);
  static VelmorGUIHotspot* UpdateHotspotsAndFindHighest(float elapsed);
  static VelmorGUIHotspot* FindHighestHotspot();
  // Every live hotspot in creation order.
  static const std::vector<std::shared_ptr<VelmorGUIHotspot>>& All();
  // The hotspot on which the current press began, or null.
  static VelmorGUIHotspot* ActiveHotspot();

 protected:
  // Enters the hotspot in the class-wide list.
  static void Register(const std::shared_ptr<VelmorGUIHotspot>& hotspot);
  int OriginX() const { return GadgetXPointer ? *GadgetXPointer : 0; }
  int OriginY() const { return GadgetYPointer ? *GadgetYPointer : 0; }

 private:
  void Raise(const Callback& callback);
  // The parts of Update: the mouse away from the hotspot, the mouse on it (answering the new
  // best), a press held through the step, and a button released away from the hotspot.
  void MouseOff(bool down);
  VelmorGUIHotspot* MouseOn(float elapsed, bool down, VelmorGUIHotspot* best, int& bestLayer);
  // mx, my: the mouse as the update began.
  void WhileHeld(int mx, int my);
  // inPlay: the hotspot is enabled (out of play, it raises no leave).
  void ReleasedAway(bool inPlay);
  // A drag-and-drop released on the hotspot: dropped on the topmost other gadget under the mouse
  // when there is one that takes drops, else finished.
  void EndDragAndDropOn();
};

class VelmorGUIRectangularHotspot : public VelmorGUIHotspot {
 public:
  // The box (x, y)-(x2, y2) relative to the referenced absolute position, bounds inclusive.
  static std::shared_ptr<VelmorGUIRectangularHotspot> Create(VelmorGUIGadget* owner, int x, int y,
                                                             int x2, int y2, const int* ownerX,
                                                             const int* ownerY);
  int SimpleMouseIsInside(int x, int y) const override;
};

class VelmorGUICircularHotSpot : public VelmorGUIHotspot {
 public:
  int Radius = 0;
  int RadiusSquared = 0;
  // The circle inside the box (x, y)-(x + 2 radius, y + 2 radius).
  static std::shared_ptr<VelmorGUICircularHotSpot> create(VelmorGUIGadget* owner, int x, int y,
                                                          int radius, const int* ownerX,
                                                          const int* ownerY);
  int SimpleMouseIsInside(int x, int y) const override;
};
