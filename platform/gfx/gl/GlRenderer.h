#pragma once
// The OpenGL 3.3 core renderer behind the stand-in: draws what the stand-in holds (meshes and
// actors with their painting, lights, fog, lines, particles, the 2D draws and fonts, render
// surfaces) into a context the caller made current, and reads real pixels back for screenshots and
// surface saves. The window and the context belong to the caller; the renderer only needs to make
// its context current again and to show a finished frame.

#include <functional>
#include <string>

namespace platform::gfx {

struct GlContext {
  // Makes the caller's context current; false once the context is gone (then nothing more is
  // released through it).
  std::function<bool()> makeCurrent;
  // Shows the finished back buffer (a buffer swap); may be empty for off-screen use.
  std::function<void()> swap;
  // The drawable's size in pixels, where the back buffer is shown; may be empty (then the back
  // buffer's own size).
  std::function<void(int& width, int& height)> drawableSize;
};

// Installs the OpenGL renderer over the given (current) context. False when it cannot start (no
// context, a version below 3.3, a shader that does not compile): the null renderer stays, and the
// reason goes to stderr and the engine's log. Answers the device model's adapter facts on success.
bool UseOpenGlRenderer(GlContext context);

// What the last finished frame cost: draw calls issued, and state changes (program, texture,
// vertex array, framebuffer, blend, depth and cull switches) actually made.
struct GlFrameStats {
  int drawCalls = 0;
  int stateChanges = 0;
  int geometryUploads = 0;  // vertex buffers filled afresh
};
GlFrameStats LastGlFrameStats();

}  // namespace platform::gfx
