#pragma once
// A player's hands for the tests of the real window: mouse moves, button presses and key presses
// sent to the X server through its XTest extension, as a person's mouse and keyboard send them.
// The server hands them to the game's window layer like any other input (SDL reads them from its
// own connection), so they travel the whole way a player's input travels.
//
// PlayerScript is a script of such input in window coordinates, with waits, checks and any other
// step the test wants (a screenshot request, say), run one step at a time from the game's own
// loop: the test calls Advance() once a frame and the script does what is due.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmor::test {

// An XTest connection to the server that DISPLAY names.
class XTestInput {
 public:
  XTestInput();
  ~XTestInput();
  XTestInput(const XTestInput&) = delete;
  XTestInput& operator=(const XTestInput&) = delete;

  // True when the server answered and has the XTest extension; otherwise Error() says why.
  bool Ok() const { return display_ != nullptr; }
  const std::string& Error() const { return error_; }

  // The X window whose client area the coordinates below are measured from (the root window
  // until one is given, and for 0).
  void UseWindow(unsigned long window);

  // Each sends its event and waits until the server has taken it; false (with Error()) when the
  // server refused it or a name is unknown.
  bool MoveTo(int x, int y);
  bool Button(int button, bool down);              // 1 left, 2 middle, 3 right, 4 and 5 the wheel
  bool Key(const std::string& keysym, bool down);  // an X keysym name: "Escape", "Return", "a"

 private:
  void* display_ = nullptr;  // the Xlib Display, kept out of this header
  unsigned long window_ = 0;
  std::string error_;
};

class PlayerScript {
 public:
  using Point = std::function<std::pair<int, int>()>;

  explicit PlayerScript(XTestInput& input) : input_(input) {}

  // The pointer moves to a window point (one given now, or one worked out when the step runs).
  PlayerScript& Move(int x, int y) { return Move(Fixed(x, y)); }
  PlayerScript& Move(Point at);
  // Moves there, then presses and releases the button, a frame apart.
  PlayerScript& Click(int x, int y, int button = 1) { return Click(Fixed(x, y), button); }
  PlayerScript& Click(Point at, int button = 1);
  // Presses the button at `from`, moves the pointer to `to` in a few steps with the button held,
  // and lets go there, as a person drags an item from one place to another.
  PlayerScript& Drag(Point from, Point to, int button = 1);
  // Presses and releases the key, a frame apart.
  PlayerScript& Press(const std::string& keysym);
  PlayerScript& Wait(int frames);
  // Waits until the condition holds; the script fails when it has not held after `frames`.
  PlayerScript& WaitUntil(const std::string& what, std::function<bool()> condition, int frames);
  // Runs the test's own step (a check with its expectations, a screenshot request...).
  PlayerScript& Do(std::function<void()> step);
  // The steps that `body` adds run only when the condition holds as they come up, else all are
  // skipped: a player tries again only where the game asks for it.
  PlayerScript& OnlyIf(std::function<bool()> condition, const std::function<void()>& body);

  // Runs what is due this frame; true once the script has ended (or failed).
  bool Advance();
  bool Done() const { return next_ >= steps_.size() || !failure_.empty(); }
  // Empty while all went well; else what failed, with the step's number.
  const std::string& Failure() const { return failure_; }
  // The frames Advance() has been called for.
  int Frames() const { return frame_; }

 private:
  // What a step answers: call it again next frame, go straight on to the next step, or go on to
  // the next step next frame (after input, so that the game takes it before the next).
  enum class Next { Again, Now, NextFrame };
  using Step = std::function<Next()>;
  static Point Fixed(int x, int y) {
    return [x, y] { return std::make_pair(x, y); };
  }
  PlayerScript& Add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  Next Sent(bool ok);

  XTestInput& input_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int frame_ = 0;
  std::string failure_;
};

}  // namespace velmor::test
