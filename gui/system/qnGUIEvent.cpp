/*
 * Holds the global first-in, first-out queue of GUI events and turns events into readable text.
 * Create builds an event and appends it in one step, Peek looks at the front and Pop takes it off.
 * Events are shared pointers, so one that has been dropped or popped stays valid for whoever still
 * holds it.
 */
#include "gui/system/qnGUIEvent.h"

#include <deque>
#include <memory>
#include <string>

#include "engine/objects/VelmorScriptableObject.h"
#include "foundation/core/ClassStateRegistry.h"

namespace {

std::deque<std::shared_ptr<qnGUIEvent>>& Queue() {
  static std::deque<std::shared_ptr<qnGUIEvent>> queue;
  return queue;
}

const velmor::ClassStateReset kQueue("qnGUIEvent", velmor::StateLayer::Toolkit,
                                     [] { Queue().clear(); });

}  // namespace

// The caller gets the same object that is queued, so changes made through the returned pointer are
// seen by whoever pops it.
std::shared_ptr<qnGUIEvent> qnGUIEvent::Create(int id, const VelmorScriptableObject* source,
                                               int data, int mods, int x, int y,
                                               const std::string& extra) {
  auto event = std::make_shared<qnGUIEvent>();
  event->ID = id;
  // The weak pointer stays empty when the source is null or is not owned by a shared pointer. The
  // cast is needed because a const source yields a pointer to const.
  if (source)
    event->source =
        std::const_pointer_cast<VelmorScriptableObject>(source->weak_from_this().lock());
  event->data = data;
  event->mods = mods;
  event->X = x;
  event->Y = y;
  event->extra = extra;
  // Room is made before appending: with 256 events queued the oldest goes, and the new one brings
  // the length back to 256.
  auto& queue = Queue();
  while (queue.size() >= MaxQueued) queue.pop_front();
  queue.push_back(event);
  return event;
}

// The pointer is copied before pop_front, which destroys the queue's own reference.
std::shared_ptr<qnGUIEvent> qnGUIEvent::Pop() {
  auto& queue = Queue();
  if (queue.empty()) return nullptr;
  auto event = queue.front();
  queue.pop_front();
  return event;
}

std::shared_ptr<qnGUIEvent> qnGUIEvent::Peek() {
  auto& queue = Queue();
  return queue.empty() ? nullptr : queue.front();
}

std::size_t qnGUIEvent::QueueLength() {
  return Queue().size();
}

void qnGUIEvent::ClearQueue() {
  Queue().clear();
}

// Only codes of single events have names here; a mask such as EVENT_KEYMASK falls through to the
// default and gives "Unknown Event, id=512".
std::string qnGUIEvent::Name(int id) {
  switch (id) {
    case EVENT_KEYDOWN:
      return "KeyDown";
    case EVENT_KEYUP:
      return "KeyUp";
    case EVENT_KEYCHAR:
      return "KeyChar";
    case EVENT_MOUSEDOWN:
      return "MouseDown";
    case EVENT_MOUSEUP:
      return "MouseUp";
    case EVENT_MOUSEMOVE:
      return "MouseMove";
    case EVENT_MOUSEWHEEL:
      return "MouseWheel";
    case EVENT_MOUSEENTER:
      return "MouseEnter";
    case EVENT_MOUSELEAVE:
      return "MouseLeave";
    case EVENT_GADGETACTION:
      return "GadgetAction";
    case EVENT_GADGETPAINT:
      return "GadgetPaint";
    case EVENT_GADGETSELECT:
      return "GadgetSelect";
    case EVENT_GADGETMENU:
      return "GadgetMenu";
    case EVENT_GADGETOPEN:
      return "GadgetOpen";
    case EVENT_GADGETCLOSE:
      return "GadgetClose";
    case EVENT_GADGETDONE:
      return "GadgetDone";
    case EVENT_WINDOWMOVE:
      return "WindowMove";
    case EVENT_WINDOWSIZE:
      return "WindowSize";
    case EVENT_WINDOWCLOSE:
      return "WindowClose";
    case EVENT_WINDOWACTIVATE:
      return "WindowActivate";
    case EVENT_WINDOWACCEPT:
      return "WindowAccept";
    case EVENT_MENUACTION:
      return "MenuAction";
    default:
      return "Unknown Event, id=" + std::to_string(id);
  }
}

// The extra text is inserted as it is, so quotes inside it are not escaped.
std::string qnGUIEvent::toString() const {
  return Name(ID) + ": data=" + std::to_string(data) + ", mods=" + std::to_string(mods) +
         ", x=" + std::to_string(X) + ", y=" + std::to_string(Y) + ", extra=\"" + extra + "\"";
}
