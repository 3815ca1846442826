#pragma once
// A private X server (Xvfb, drawing with Mesa's software rasteriser) for the tests that need a real
// window or a real OpenGL context. Each object starts its own server on a display number the server
// picks itself, so parallel test programs never collide and CI needs nothing running beforehand.

#include <sys/types.h>

#include <optional>
#include <string>

namespace velmor::test {

class VirtualDisplay {
 public:
  // Starts the server with one screen of the given size and waits (up to a few seconds) until it
  // accepts connections. DISPLAY names it for the life of the object.
  explicit VirtualDisplay(int width = 1024, int height = 768);
  // Stops the server (also when the test failed or threw) and puts DISPLAY back as it was.
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // True once the server answers; otherwise Error() says why.
  bool Ok() const { return ok_; }
  // ":N", empty when the server did not start.
  const std::string& Name() const { return name_; }
  const std::string& Error() const { return error_; }
  // The server's process, -1 when it did not start.
  pid_t Pid() const { return pid_; }

 private:
  void Start(int width, int height);
  void Stop();

  pid_t pid_ = -1;
  bool ok_ = false;
  std::string name_;
  std::string error_;
  std::optional<std::string> old_display_;
  bool display_set_ = false;
};

}  // namespace velmor::test
