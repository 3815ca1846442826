/*
 * Keeps the back buffer and the off-screen surfaces as pixel images in memory, and tells the
 * active renderer when a surface is started, copied into or destroyed by Destroy, so that a
 * renderer with pixels of its own can follow. The single RenderTargets hooks itself to the
 * engine's clear, present and screenshot events when Instance is first called. A surface refers to
 * textures in the texture store, and a stack of started surfaces decides where drawing goes.
 * Clears and resizes of the back buffer only set a flag, which BackBuffer settles when the pixels
 * are wanted.
 */
#include "platform/gfx/surfaces/RenderSurfaces.h"

#include <algorithm>

#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/math/ColorPacking.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/gfx/surfaces/Textures.h"

namespace platform::gfx {

namespace {
// Only the overlap is written: an 800x600 source on a 256x1024 target fills 256x600 pixels and
// leaves the rest of the target as it was.
void CopyTopLeft(const Image& src, Image& dst) {
  int w = std::min(src.width, dst.width), h = std::min(src.height, dst.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dst.At(x, y) = src.At(x, y);
}
}  // namespace

ObjectTable<RenderSurface>& RenderSurfaceTable() {
  static ObjectTable<RenderSurface> table(ObjectKind::RenderSurface);
  return table;
}

// Runs once, through Instance. An engine that already has a positive size gives it at once;
// otherwise 800x600 stands until a clear brings one.
RenderTargets::RenderTargets() {
  SetBackBufferSize(800, 600);
  if (EngineObject* e = CurrentEngine(); e && e->width > 0 && e->height > 0)
    SetBackBufferSize(e->width, e->height);
  AddClearListener([](EngineObject& e) {
    RenderTargets& self = RenderTargets::Instance();
    // The resize must come before ClearBackBuffer below, because SetBackBufferSize sets the clear
    // colour back to opaque black and would lose the scene's background.
    if (e.width > 0 && e.height > 0 &&
        (e.width != self.backBuffer_.width || e.height != self.backBuffer_.height))
      self.SetBackBufferSize(e.width, e.height);
    uint32_t background = 0xFF000000u;
    if (SceneObject* s = CurrentScene())
      background =
          uint32_t(PackRGBA(s->backgroundR, s->backgroundG, s->backgroundB, s->backgroundA));
    self.ClearBackBuffer(background);
    DrawLog::Instance().Clear();
    ActiveRenderer().Clear(e, background);
  });
  AddPresentListener([](EngineObject& e) { ActiveRenderer().Present(e); });
  SetScreenshotHandler([](const std::string& path, int format) {
    return RenderTargets::Instance().SaveBackBuffer(path, format);
  });
}

bool RenderTargets::SaveBackBuffer(const std::string& path, int format) {
  // A pending clear lands first, so a renderer's read-back is not painted over by it.
  Image& back = BackBuffer();
  ActiveRenderer().ReadBackBuffer(back);
  std::string bytes, error;
  if (format == kSavePng) {
    if (!EncodePng(back, bytes, error)) {
      LogEngineError("Screenshot: " + error);
      return false;
    }
  } else if (format == kSaveDds) {
    bytes = EncodeDdsArgb(back);
  } else {
    LogEngineError("Screenshot: image format " + std::to_string(format) + " is not supported; '" +
                   path + "' not written");
    return false;
  }
  if (!WriteFileBytes(path, bytes, error)) {
    LogEngineError("Screenshot: cannot write '" + path + "': " + error);
    return false;
  }
  return true;
}

RenderTargets& RenderTargets::Instance() {
  static RenderTargets targets;
  return targets;
}

void RenderTargets::Reset() {
  // The texture numbers are read from the surfaces, so the textures have to go before the table is
  // cleared.
  RenderSurfaceTable().ForEach([](int, RenderSurface& s) {
    TextureStore::Instance().Delete(s.texture);
    for (int t : s.extraTextures) TextureStore::Instance().Delete(t);
  });
  RenderSurfaceTable().Clear();
  stack_.clear();
  SetBackBufferSize(800, 600);
}

void RenderTargets::SetBackBufferSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  backBuffer_.width = width;
  backBuffer_.height = height;
  // Swapping with an empty vector gives the memory back, which clear() need not do. BackBuffer
  // then finds the size wrong and allocates anew.
  std::vector<uint32_t>().swap(backBuffer_.pixels);
  clearColor_ = 0xFF000000u;
  clearPending_ = true;
}

Image& RenderTargets::BackBuffer() {
  if (clearPending_) {
    const size_t size = size_t(backBuffer_.width) * size_t(backBuffer_.height);
    if (backBuffer_.pixels.size() != size)
      backBuffer_.pixels.assign(size, clearColor_);
    else
      std::fill(backBuffer_.pixels.begin(), backBuffer_.pixels.end(), clearColor_);
    // Without this the next call would paint over whatever was drawn in the meantime.
    clearPending_ = false;
  }
  return backBuffer_;
}

void RenderTargets::ClearBackBuffer(uint32_t color) {
  clearColor_ = color;
  clearPending_ = true;
}

int RenderTargets::Create(int width, int height, bool alpha, int targets) {
  if (width <= 0 || height <= 0) return 0;
  // The pixels are made when someone reads them: a renderer draws on its own copy, and a
  // surface that is only drawn into and shown (the GUI's) would hold them for nothing.
  int texture =
      TextureStore::Instance().Create(width, height, "RenderSurface", kTextureRenderSurface, true);
  if (texture == 0) return 0;
  RenderSurface s;
  s.texture = texture;
  s.width = width;
  s.height = height;
  s.alpha = alpha ? 1 : 0;
  // The first texture is already made, so targets = 3 adds two more here; the total stops at four
  // however many are asked for.
  for (int k = 1; k < targets && k < 4; ++k)
    s.extraTextures.push_back(TextureStore::Instance().Create(width, height, "RenderSurface",
                                                              kTextureRenderSurface, true));
  int index = RenderSurfaceTable().Add(std::make_unique<RenderSurface>(s));
  // The name carries the table index, which is known only after Add.
  TextureStore::Instance().Rename(texture, "RenderSurface" + std::to_string(index));
  return index;
}

void RenderTargets::Destroy(int surface) {
  RenderSurface* s = Get(surface);
  if (!s) return;
  // The renderer hears of it first, while the surface and its textures still exist. After the
  // table's Destroy the pointer s must not be used.
  ActiveRenderer().SurfaceDestroyed(surface);
  TextureStore::Instance().Delete(s->texture);
  for (int t : s->extraTextures) TextureStore::Instance().Delete(t);
  RenderSurfaceTable().Destroy(surface);
  // A surface may have been started more than once, so every entry goes; CurrentTarget then falls
  // back to what lies below.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), surface), stack_.end());
}

Image* RenderTargets::Pixels(int surface) {
  RenderSurface* s = Get(surface);
  if (!s) return nullptr;
  Texture* t = TextureStore::Instance().Get(s->texture);
  return t ? &t->image : nullptr;
}

bool RenderTargets::PendingPixels(int surface, uint32_t& fill) {
  RenderSurface* s = Get(surface);
  // Peek is used so that asking does not itself bring the pixels into being, as Pixels may do
  // through Get.
  const Texture* t = s ? TextureStore::Instance().Peek(s->texture) : nullptr;
  if (!t || !t->pixelsPending) return false;
  fill = t->pendingFill;
  return true;
}

bool RenderTargets::StartRender(int surface, bool clear) {
  RenderSurface* s = Get(surface);
  Texture* t = s ? TextureStore::Instance().Peek(s->texture) : nullptr;
  if (!t) return false;
  if (clear) {
    const uint32_t bg = s->background;
    // While the pixels are not made yet, changing the colour they will be filled with is the whole
    // clear.
    if (t->pixelsPending)
      t->pendingFill = bg;
    else
      std::fill(t->image.pixels.begin(), t->image.pixels.end(), bg);
  }
  stack_.push_back(surface);
  ActiveRenderer().SurfaceStarted(surface, clear, Get(surface)->background);
  return true;
}

void RenderTargets::EndRender(int surface) {
  // Ending a surface that is not on top also ends those started after it.
  auto it = std::find(stack_.rbegin(), stack_.rend(), surface);
  if (it == stack_.rend()) return;
  // The search runs from the top, so the latest start of the surface is the one ended.
  // next(it).base() is the forward iterator to that same entry: with a stack of 2, 5, 7, ending 5
  // erases 5 and 7 and leaves 2.
  stack_.erase(std::next(it).base(), stack_.end());
}

Image* RenderTargets::CurrentPixels() {
  int target = CurrentTarget();
  return target == 0 ? &BackBuffer() : Pixels(target);
}

bool RenderTargets::BltFromMainBuffer(int surface) {
  Image* dst = Pixels(surface);
  if (!dst) return false;
  CopyTopLeft(BackBuffer(), *dst);
  // Source 0 stands for the back buffer, as it does in CurrentTarget.
  ActiveRenderer().SurfaceCopied(surface, 0);
  return true;
}

bool RenderTargets::BltFromSurface(int surface, int source) {
  Image* dst = Pixels(surface);
  Image* src = Pixels(source);
  if (!dst || !src || dst == src) return false;
  CopyTopLeft(*src, *dst);
  ActiveRenderer().SurfaceCopied(surface, source);
  return true;
}

bool RenderTargets::ReadBack(int surface) {
  Image* pixels = Pixels(surface);
  return pixels && ActiveRenderer().ReadSurface(surface, *pixels);
}

int RenderTargets::SurfaceOfTexture(int texture) {
  int found = 0;
  RenderSurfaceTable().ForEach([&](int id, RenderSurface& s) {
    // Only the first texture is compared, so one of the extraTextures gives 0.
    if (s.texture == texture) found = id;
  });
  return found;
}

int RenderTargets::CopyToNewTexture(int surface, int width, int height, const std::string& name) {
  // The result is ignored on purpose of the fallback: when the renderer has nothing to read back,
  // the image is copied as it stands.
  ReadBack(surface);
  Image* src = Pixels(surface);
  if (!src) return 0;
  Texture t;
  t.name = name;
  t.kind = kTextureNormal;
  // A width or height of zero or less means the surface's own size, which is copied without
  // scaling.
  if (width > 0 && height > 0 && (width != src->width || height != src->height)) {
    t.image = Image(width, height);
    BlitScaled(*src, t.image, 0, 0, width, height);
  } else {
    t.image = *src;
  }
  return TextureStore::Instance().Add(std::move(t));
}

}  // namespace platform::gfx
