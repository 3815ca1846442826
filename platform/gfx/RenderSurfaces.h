#pragma once
// Off-screen render surfaces and the back buffer as pixel buffers. A surface's pixels are the
// image of its texture in the texture table, so its texture index can be drawn, saved and read.
// Drawing goes to the current target: the back buffer (target 0) or the surface most recently
// started and not yet ended.

#include <cstdint>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/ObjectTable.h"

namespace platform::gfx {

struct RenderSurface {
  int texture = 0;
  int width = 0, height = 0;
  int alpha = 0;
  int engineIndex = 0;  // the index a caller gave with SetIndex
  uint32_t background = 0;
  float camera[6] = {0, 0, 0, 0, 0, 1};  // position, look-at point
  int cameraObject = 0;                  // identity of a camera given with SetNewCamera
  int systemMemCopy[2] = {0, 0};
  int cubeFace = -1;  // face being drawn between StartCubeRender and EndCubeRender
};

// The table of render surfaces (kind RenderSurface).
ObjectTable<RenderSurface>& RenderSurfaceTable();

class RenderTargets {
 public:
  static RenderTargets& Instance();
  void Reset();

  // The back buffer: resized (cleared to black, opaque) by the device.
  void SetBackBufferSize(int width, int height);
  Image& BackBuffer() { return backBuffer_; }
  void ClearBackBuffer(uint32_t color);

  // 0 when the size is not positive.
  int Create(int width, int height, bool alpha);
  void Destroy(int surface);
  RenderSurface* Get(int surface) { return RenderSurfaceTable().Find(surface); }
  // The surface's pixels (its texture's image); null for an unknown surface.
  Image* Pixels(int surface);

  // Makes the surface the current target; clear != 0 fills it with its background colour first.
  bool StartRender(int surface, bool clear);
  // Returns to the target that was current before the matching StartRender.
  void EndRender(int surface);
  int CurrentTarget() const { return stack_.empty() ? 0 : stack_.back(); }
  Image* CurrentPixels();

  // Copies the back buffer (or another surface) into the surface's top-left corner, unscaled.
  bool BltFromMainBuffer(int surface);
  bool BltFromSurface(int surface, int source);
  // A new texture holding a copy of the surface's pixels (scaled when width and height are given).
  int CopyToNewTexture(int surface, int width, int height, const std::string& name);

  int Count() const { return RenderSurfaceTable().Count(); }

 private:
  std::vector<int> stack_;
  Image backBuffer_{800, 600, 0xFF000000u};
};

}  // namespace platform::gfx
