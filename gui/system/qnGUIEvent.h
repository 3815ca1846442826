#pragma once
// GUI events: what gadgets raise that has no script function to call (an image button's or a
// canvas's action, say) is posted to one global queue, oldest first. Nothing in the game drains
// the queue regularly, so it is bounded: once it holds MaxQueued events the oldest is dropped for
// each new one, and a long session cannot grow it without end.

#include <deque>
#include <memory>
#include <string>

class VelmorScriptableObject;

class qnGUIEvent {
 public:
  static constexpr int EVENT_KEYMASK = 512;
  static constexpr int EVENT_KEYDOWN = 513;
  static constexpr int EVENT_KEYUP = 514;
  static constexpr int EVENT_KEYCHAR = 515;
  static constexpr int EVENT_MOUSEMASK = 1024;
  static constexpr int EVENT_MOUSEDOWN = 1025;
  static constexpr int EVENT_MOUSEUP = 1026;
  static constexpr int EVENT_MOUSEMOVE = 1027;
  static constexpr int EVENT_MOUSEWHEEL = 1028;
  static constexpr int EVENT_MOUSEENTER = 1029;
  static constexpr int EVENT_MOUSELEAVE = 1030;
  static constexpr int EVENT_HOTKEYMASK = 4096;
  static constexpr int EVENT_HOTKEYHIT = 4097;
  static constexpr int EVENT_GADGETMASK = 8192;
  static constexpr int EVENT_GADGETACTION = 8193;
  static constexpr int EVENT_GADGETPAINT = 8194;
  static constexpr int EVENT_GADGETSELECT = 8195;
  static constexpr int EVENT_GADGETMENU = 8196;
  static constexpr int EVENT_GADGETOPEN = 8197;
  static constexpr int EVENT_GADGETCLOSE = 8198;
  static constexpr int EVENT_GADGETDONE = 8199;
  static constexpr int EVENT_WINDOWMASK = 16384;
  static constexpr int EVENT_WINDOWMOVE = 16385;
  static constexpr int EVENT_WINDOWSIZE = 16386;
  static constexpr int EVENT_WINDOWCLOSE = 16387;
  static constexpr int EVENT_WINDOWACTIVATE = 16388;
  static constexpr int EVENT_WINDOWACCEPT = 16389;
  static constexpr int EVENT_MENUMASK = 32768;
  static constexpr int EVENT_MENUACTION = 32769;

  // The most events the queue keeps.
  static constexpr std::size_t MaxQueued = 256;

  int ID = 0;
  // The gadget that raised the event; the event does not keep it alive.
  std::weak_ptr<VelmorScriptableObject> source;
  int data = 0;
  int mods = 0;
  int X = 0;
  int Y = 0;
  // Text carried with the event (empty for none).
  std::string extra;

  // A new event, appended to the queue (the oldest queued one goes when the queue is full).
  static std::shared_ptr<qnGUIEvent> Create(int id, const VelmorScriptableObject* source, int data,
                                            int mods, int x, int y, const std::string& extra = "");
  // The oldest event, taken off the queue; null when the queue is empty.
  static std::shared_ptr<qnGUIEvent> Pop();
  // The oldest event, left on the queue; null when the queue is empty.
  static std::shared_ptr<qnGUIEvent> Peek();
  static std::size_t QueueLength();
  static void ClearQueue();

  // "GadgetAction: data=1, mods=0, x=2, y=3, extra=\"text\"".
  std::string toString() const;
  // The event's name ("KeyDown", ...), or "Unknown Event, id=" and the code.
  static std::string Name(int id);
};
