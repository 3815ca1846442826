/*
 * Sends pointer, button and key events through an XTest connection, and plays scripts of them
 * frame by frame. The builder methods only append closures to a list; nothing reaches the server
 * until Advance() runs them in order. A step that sends input ends its frame, while checks and
 * conditions let the next step run at once. The first failure text stored stops the script for
 * good. The closures hold the script's own address, so it must stay in place once steps are added,
 * and the input object must outlive it.
 */
#include "tests/support/PlayerInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace velmor::test {

namespace {

Display* Dpy(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

XTestInput::XTestInput() {
  const char* name = std::getenv("DISPLAY");
  Display* display = XOpenDisplay(name);
  if (display == nullptr) {
    error_ = std::string("cannot open the X display ") + (name ? name : "(DISPLAY unset)");
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    error_ = "the X server has no XTest extension";
    XCloseDisplay(display);
    return;
  }
  // Stored only once the extension is confirmed, so Ok() stays false after either failure and the
  // destructor has nothing to close.
  display_ = display;
  window_ = DefaultRootWindow(display);
}

XTestInput::~XTestInput() {
  if (display_ != nullptr) XCloseDisplay(Dpy(display_));
}

void XTestInput::UseWindow(unsigned long window) {
  if (!Ok()) return;
  window_ = window != 0 ? window : DefaultRootWindow(Dpy(display_));
}

bool XTestInput::MoveTo(int x, int y) {
  if (!Ok()) return false;
  Display* d = Dpy(display_);
  // XTest moves the pointer in screen coordinates: the window's client area is found on the
  // screen each time, so a window that moved is still hit where the test means.
  int sx = x, sy = y;
  Window child = 0;
  if (!XTranslateCoordinates(d, window_, DefaultRootWindow(d), x, y, &sx, &sy, &child)) {
    error_ = "the window is not on the pointer's screen";
    return false;
  }
  const bool ok = XTestFakeMotionEvent(d, DefaultScreen(d), sx, sy, CurrentTime) != 0;
  // Xlib buffers requests: this flushes the event and waits until the server has processed it.
  // False keeps events already queued on this connection.
  XSync(d, False);
  if (!ok) error_ = "the server refused the pointer move";
  return ok;
}

bool XTestInput::Button(int button, bool down) {
  if (!Ok()) return false;
  Display* d = Dpy(display_);
  const bool ok =
      XTestFakeButtonEvent(d, static_cast<unsigned>(button), down ? True : False, CurrentTime) != 0;
  XSync(d, False);
  if (!ok) error_ = "the server refused button " + std::to_string(button);
  return ok;
}

bool XTestInput::Key(const std::string& keysym, bool down) {
  if (!Ok()) return false;
  Display* d = Dpy(display_);
  const KeySym sym = XStringToKeysym(keysym.c_str());
  // Keycode 0 stands for no key, so an unknown name and a symbol missing from the keyboard map end
  // in the same error. No modifier is pressed along with the key.
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
  if (code == 0) {
    error_ = "no key gives \"" + keysym + "\"";
    return false;
  }
  const bool ok = XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime) != 0;
  XSync(d, False);
  if (!ok) error_ = "the server refused the key " + keysym;
  return ok;
}

PlayerScript::Next PlayerScript::Sent(bool ok) {
  // Advance() raises next_ only after a step returns, so it still indexes the running step; adding
  // one numbers the steps from 1.
  if (!ok) failure_ = "step " + std::to_string(next_ + 1) + ": " + input_.Error();
  return Next::NextFrame;
}

PlayerScript& PlayerScript::Move(Point at) {
  return Add([this, at = std::move(at)] {
    const auto [x, y] = at();
    return Sent(input_.MoveTo(x, y));
  });
}

PlayerScript& PlayerScript::Click(Point at, int button) {
  Move(std::move(at));
  Add([this, button] { return Sent(input_.Button(button, true)); });
  return Add([this, button] { return Sent(input_.Button(button, false)); });
}

PlayerScript& PlayerScript::Drag(Point from, Point to, int button) {
  // Shared between the closures, because the points are worked out while the script runs and later
  // steps need them.
  auto start = std::make_shared<std::pair<int, int>>();
  auto end = std::make_shared<std::pair<int, int>>();
  Move([from = std::move(from), start] { return *start = from(); });
  Add([this, button] { return Sent(input_.Button(button, true)); });
  Wait(3);
  // The target is asked for only now, with the button held, so it may depend on what the press
  // changed.
  Add([end, to = std::move(to)] {
    *end = to();
    return Next::Now;
  });
  // A few moves on the way: the toolkit takes a drag from the pointer's motion.
  for (int part = 1; part <= 4; ++part) {
    // Multiplying before dividing makes part 4 land exactly on the end: from (10, 20) to (50, 100)
    // the moves go to (20, 40), (30, 60), (40, 80) and (50, 100).
    Move([start, end, part] {
      return std::make_pair(start->first + (end->first - start->first) * part / 4,
                            start->second + (end->second - start->second) * part / 4);
    });
    Wait(2);
  }
  return Add([this, button] { return Sent(input_.Button(button, false)); });
}

PlayerScript& PlayerScript::Press(const std::string& keysym) {
  Add([this, keysym] { return Sent(input_.Key(keysym, true)); });
  return Add([this, keysym] { return Sent(input_.Key(keysym, false)); });
}

PlayerScript& PlayerScript::Wait(int frames) {
  auto left = std::make_shared<int>(frames);
  // Wait(3) answers Again twice and then NextFrame, so the next step runs on the fourth frame.
  // Zero or less still costs one frame.
  return Add([left] { return --*left > 0 ? Next::Again : Next::NextFrame; });
}

PlayerScript& PlayerScript::WaitUntil(const std::string& what, std::function<bool()> condition,
                                      int frames) {
  auto left = std::make_shared<int>(frames);
  return Add([this, what, condition = std::move(condition), left, frames] {
    // Tested before the count drops, so with 3 frames the condition gets three tries and the third
    // miss fails the script.
    if (condition()) return Next::Now;
    if (--*left > 0) return Next::Again;
    failure_ = "step " + std::to_string(next_ + 1) + ": waited " + std::to_string(frames) +
               " frames in vain for " + what;
    return Next::Now;
  });
}

PlayerScript& PlayerScript::Do(std::function<void()> step) {
  return Add([step = std::move(step)] {
    step();
    return Next::Now;
  });
}

PlayerScript& PlayerScript::OnlyIf(std::function<bool()> condition,
                                   const std::function<void()>& body) {
  auto skipped = std::make_shared<std::size_t>(0);
  Add([this, condition = std::move(condition), skipped] {
    // Advance() then adds one for this step itself: at index 4 with 3 steps to skip, next_ becomes
    // 7, then 8.
    if (!condition()) next_ += *skipped;
    return Next::Now;
  });
  // Taken after the condition step is added, so that only the body's steps are counted. The body
  // runs once, right here, while the script is being built.
  const std::size_t first = steps_.size();
  body();
  *skipped = steps_.size() - first;
  return *this;
}

bool PlayerScript::Advance() {
  ++frame_;
  while (!Done()) {
    const Next next = steps_[next_]();
    // Checked before the answer, so a failed step ends the script whatever it returned.
    if (!failure_.empty()) return true;
    if (next == Next::Again) return false;
    ++next_;
    if (next == Next::NextFrame) return Done();
  }
  return true;
}

}  // namespace velmor::test
