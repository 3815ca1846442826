#pragma once
// Off-screen render surfaces and the back buffer as pixel buffers. A surface's pixels are the
// image of its texture in the texture table, so its texture index can be drawn, saved and read.
// Drawing goes to the current target: the back buffer (target 0) or the surface most recently
// started and not yet ended.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"
#include "platform/gfx/surfaces/Image.h"

namespace platform::gfx {

struct RenderSurface {
  int texture = 0;
  std::vector<int> extraTextures;  // the further targets of a multi-target surface
  int width = 0, height = 0;
  int alpha = 0;
  int engineIndex = 0;  // the index a caller gave with SetIndex
  uint32_t background = 0;
  float camera[6] = {0, 0, 0, 0, 0, 1};  // position, look-at point
  int cameraObject = 0;                  // identity of a camera given with SetNewCamera
  int systemMemCopy[2] = {0, 0};
  int cubeFace = -1;  // face being drawn between StartCubeRender and EndCubeRender
  int cube = 0;
  int format = 0;
  int cubeMapProperty = 0;
  Vec3 cubeMapPosition;
  Mat4 cubeMapMatrix;
  int cubeMatrixFace = 0;
};

// The table of render surfaces (kind RenderSurface).
ObjectTable<RenderSurface>& RenderSurfaceTable();

class RenderTargets {
 public:
  // The first use starts following the current engine: every clear of the engine gives the back
  // buffer the engine's size, fills it with the scene's background colour and starts a new frame
  // in the draw log; the engine's screenshots save the back buffer (SaveBackBuffer).
  static RenderTargets& Instance();
  void Reset();

  // The back buffer: resized (cleared to black, opaque) by the device. A clear is only noted:
  // the pixels are filled when someone next looks at them, so frames that nobody reads cost no
  // fill; a resize only notes the size, and the pixels are made when someone first looks at them
  // (a renderer that draws on its own pixels never does until a screenshot).
  void SetBackBufferSize(int width, int height);
  Image& BackBuffer();
  // Its size, without making its pixels.
  int BackBufferWidth() const { return backBuffer_.width; }
  int BackBufferHeight() const { return backBuffer_.height; }
  void ClearBackBuffer(uint32_t color);
  // PNG (format 3) or uncompressed DDS (format 4); false, logged, for other formats or write
  // errors.
  bool SaveBackBuffer(const std::string& path, int format);

  // 0 when the size is not positive. `targets` > 1 makes a surface with that many textures.
  int Create(int width, int height, bool alpha, int targets = 1);
  void Destroy(int surface);
  RenderSurface* Get(int surface) { return RenderSurfaceTable().Find(surface); }
  // The surface's pixels (its texture's image); null for an unknown surface.
  Image* Pixels(int surface);
  // true, with the colour of every pixel, while the surface's pixels are not made yet (nobody
  // has looked at them since it was made; see Texture::pixelsPending).
  bool PendingPixels(int surface, uint32_t& fill);

  // Makes the surface the current target; clear != 0 fills it with its background colour first.
  bool StartRender(int surface, bool clear);
  // Returns to the target that was current before the matching StartRender.
  void EndRender(int surface);
  int CurrentTarget() const { return stack_.empty() ? 0 : stack_.back(); }
  Image* CurrentPixels();

  // Copies the back buffer (or another surface) into the surface's top-left corner, unscaled.
  bool BltFromMainBuffer(int surface);
  bool BltFromSurface(int surface, int source);
  // Brings the surface's image up to what the renderer drew into it (false when the renderer
  // keeps no pixels of its own, as the null renderer).
  bool ReadBack(int surface);
  // The surface whose (first) texture this is, or 0.
  static int SurfaceOfTexture(int texture);
  // A new texture holding a copy of the surface's pixels (scaled when width and height are given).
  int CopyToNewTexture(int surface, int width, int height, const std::string& name);

  int Count() const { return RenderSurfaceTable().Count(); }

 private:
  RenderTargets();
  std::vector<int> stack_;
  // Its pixels are empty until BackBuffer makes them; clearPending_ holds while they are.
  Image backBuffer_;
  bool clearPending_ = false;
  uint32_t clearColor_ = 0;
};

}  // namespace platform::gfx
