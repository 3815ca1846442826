#pragma once
// What draws the frame the stand-in holds. The stand-in keeps its own record of every frame (the
// draw log, the back buffer and surface images, the scene tables); a renderer is told of each step
// as it happens and may put real pixels behind it. The null renderer draws nothing, so a headless
// run is exactly the stand-in's record. Only one renderer is active at a time.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::gfx {

struct DrawCall;
struct EngineObject;
struct Image;

class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  virtual std::string Name() const = 0;

  // A frame starts on `engine`: its back buffer is cleared to `color` (0xAARRGGBB).
  virtual void Clear(EngineObject& engine, uint32_t color) { (void)engine, (void)color; }
  // One call entered in the frame's draw log, in order; `call.target` says where it goes.
  virtual void Draw(const DrawCall& call) { (void)call; }
  // A particle system asked to be drawn.
  virtual void DrawParticles(int system) { (void)system; }
  // The frame is shown.
  virtual void Present(EngineObject& engine) { (void)engine; }

  // Render surfaces: drawing into one starts (filled with `background` first when `clear`), one is
  // copied into another (source 0: the back buffer), one goes away.
  virtual void SurfaceStarted(int surface, bool clear, uint32_t background) {
    (void)surface, (void)clear, (void)background;
  }
  virtual void SurfaceCopied(int surface, int source) { (void)surface, (void)source; }
  virtual void SurfaceDestroyed(int surface) { (void)surface; }
  // A texture's pixels changed or it went away: what the renderer keeps of it is stale.
  virtual void TextureChanged(int texture) { (void)texture; }

  // Reading pixels back into the stand-in's images: true when `out` now holds what the renderer
  // drew; false leaves `out` as the stand-in has it.
  virtual bool ReadBackBuffer(Image& out) {
    (void)out;
    return false;
  }
  virtual bool ReadSurface(int surface, Image& out) {
    (void)surface, (void)out;
    return false;
  }
};

// The renderer in use: the null renderer until another is installed.
Renderer& ActiveRenderer();
// Installs a renderer; null goes back to the null renderer. The previous one is destroyed.
void SetRenderer(std::unique_ptr<Renderer> renderer);
bool NullRendererActive();

}  // namespace platform::gfx
