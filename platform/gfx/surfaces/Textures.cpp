/*
 * Keeps textures in one process-wide table and covers their life from loading or creation through
 * pixel edits and saving to deletion. Loaded and created textures both enter the table through
 * Add, which yields the index that later calls take. Code that reads pixels has them made first,
 * while code that needs only sizes or names leaves pending ones alone. Edits raise a version
 * number, and the active renderer is told before textures are removed. Index 0 stands for failure
 * throughout.
 */
#include "platform/gfx/surfaces/Textures.h"

#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/os/PlatformState.h"

namespace platform::gfx {

namespace {
// The memory the stand-in reports as available to textures.
constexpr int64_t kTextureBudget = 512ll * 1024 * 1024;
}  // namespace

ObjectTable<Texture>& TextureTable() {
  static ObjectTable<Texture> table(ObjectKind::Texture);
  return table;
}

TextureStore& TextureStore::Instance() {
  static TextureStore store;
  return store;
}

void TextureStore::Reset() {
  TextureTable().Clear();
  cycles_.Reset();
  sharing_ = false;
  mode_ = 0;
}

namespace {
const os::PlatformStateReset kTextureState("gfx/textures",
                                           [] { TextureStore::Instance().Reset(); });
}  // namespace

int TextureStore::Load(const std::string& source, const std::string& name, int width, int height,
                       int colorKey, int kind) {
  // With sharing on, a texture with the same source text and kind is handed back as it stands and
  // gains one reference. The size, colour key and name of this call take no part in the match.
  // Index 0 doubles as "none yet", so the first match is kept.
  if (sharing_) {
    int shared = 0;
    TextureTable().ForEach([&](int index, Texture& t) {
      if (shared == 0 && t.filename == source && t.kind == kind) shared = index;
    });
    if (shared != 0) {
      ++TextureTable().Find(shared)->refCount;
      return shared;
    }
  }
  std::string bytes, error;
  if (!ReadSourceBytes(source, bytes, error)) {
    LogEngineError("TextureFactory: cannot read texture file '" + source + "': " + error);
    return 0;
  }
  Image image;
  if (!DecodeImageFile(source, bytes, image, error)) {
    LogEngineError("TextureFactory: cannot load texture '" + source + "': " + error);
    return 0;
  }
  // Both sizes must be positive to rescale: for a 64x64 image, a request of 32 by 0 keeps 64x64.
  if (width > 0 && height > 0 && (width != image.width || height != image.height)) {
    Image scaled(width, height);
    BlitScaled(image, scaled, 0, 0, width, height);
    image = std::move(scaled);
  }
  Texture t;
  t.name = name.empty() ? source : name;
  t.filename = source;
  t.kind = kind;
  // Only the low 24 bits are compared, so alpha does not matter: key 0x00FF00FF matches pixel
  // 0xFFFF00FF, which becomes 0. Since 0 means no key, black is keyed with a value such as
  // 0xFF000000. This runs after rescaling, so it tests the scaled pixels.
  if (colorKey != 0) {
    uint32_t key = uint32_t(colorKey) & 0x00FFFFFFu;
    for (uint32_t& p : image.pixels)
      if ((p & 0x00FFFFFFu) == key) p = 0;
    t.colorKeyed = 1;
  }
  t.image = std::move(image);
  return Add(std::move(t));
}

int TextureStore::Create(int width, int height, const std::string& name, int kind, bool pending) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    LogEngineError("TextureFactory: cannot create texture '" + name + "' of size " +
                   std::to_string(width) + "x" + std::to_string(height));
    return 0;
  }
  Texture t;
  t.name = name;
  t.kind = kind;
  // The size is filled in at once although the pixel array stays empty, so Info and UsedMemory
  // give the same figures as for a texture made in full.
  if (pending) {
    t.image.width = width;
    t.image.height = height;
    t.pixelsPending = true;
  } else {
    t.image = Image(width, height);
  }
  return Add(std::move(t));
}

int TextureStore::Add(Texture texture) {
  // The name is copied out first because the same call moves the texture away, and the order in
  // which arguments are evaluated is not fixed.
  std::string name = texture.name;
  return TextureTable().Add(std::make_unique<Texture>(std::move(texture)), std::move(name));
}

bool TextureStore::Rename(int index, const std::string& name) {
  Texture* t = Peek(index);
  if (!t) return false;
  // The name lives both in the texture and in the table that FindByName searches, so the two must
  // change together.
  t->name = name;
  return TextureTable().SetName(index, name);
}

bool TextureStore::Delete(int index) {
  Texture* t = Peek(index);
  if (!t) return false;
  // While sharing is on, a texture loaded twice has a count of 2: the first Delete lowers it to 1
  // and reports success, the second destroys it. With sharing off the count is not consulted and
  // the texture goes at once.
  if (sharing_ && --t->refCount > 0) return true;
  ActiveRenderer().TextureChanged(index);
  return TextureTable().Destroy(index);
}

void TextureStore::DeleteAll() {
  ActiveRenderer().TextureChanged(0);
  TextureTable().Clear();
}

int TextureStore::FindByName(const std::string& name) const {
  return TextureTable().FindByName(name);
}

TextureInfo TextureStore::Info(int index) const {
  TextureInfo info;
  const Texture* t = TextureTable().Find(index);
  if (!t) return info;
  info.active = 1;
  info.name = t->name;
  info.filename = t->filename;
  info.width = info.realWidth = t->image.width;
  info.height = info.realHeight = t->image.height;
  info.bitDepth = 32;
  // Four bytes a pixel: 256x128 gives 131072.
  info.size = t->image.width * t->image.height * 4;
  info.colorKeyed = t->colorKeyed;
  info.textureType = t->kind;
  return info;
}

int TextureStore::UsedMemory() const {
  // Summed in 64 bits and capped at the budget, so the result fits an int and FreeMemory cannot go
  // below zero. One 16384x16384 texture comes to 1 GiB, is reported as 536870912, and leaves 0
  // free.
  int64_t used = 0;
  // Pending pixels count as made.
  TextureTable().ForEach(
      [&](int, Texture& t) { used += int64_t(t.image.width) * int64_t(t.image.height) * 4; });
  return int(used > kTextureBudget ? kTextureBudget : used);
}

int TextureStore::FreeMemory() const {
  return int(kTextureBudget - UsedMemory());
}

std::vector<std::string> TextureStore::Describe() const {
  std::vector<std::string> lines;
  TextureTable().ForEach([&](int index, Texture& t) {
    lines.push_back("Texture " + std::to_string(index) + " '" + t.name + "' " +
                    std::to_string(t.image.width) + "x" + std::to_string(t.image.height) +
                    (t.filename.empty() ? "" : " from '" + t.filename + "'"));
  });
  return lines;
}

bool TextureStore::Save(int index, const std::string& path, int format) {
  const Texture* t = Get(index);
  if (!t) {
    LogEngineError("TextureFactory: SaveTexture of unknown texture " + std::to_string(index));
    return false;
  }
  // The read-back has to come before encoding, because the encoders take the image as it stands at
  // that moment.
  if (t->kind == kTextureRenderSurface)
    if (int surface = RenderTargets::SurfaceOfTexture(index))
      RenderTargets::Instance().ReadBack(surface);
  std::string bytes, error;
  if (format == kSavePng) {
    if (!EncodePng(t->image, bytes, error)) {
      LogEngineError("TextureFactory: cannot encode '" + path + "': " + error);
      return false;
    }
  } else if (format == kSaveDds) {
    bytes = EncodeDdsArgb(t->image);
  } else {
    LogEngineError("TextureFactory: image format " + std::to_string(format) +
                   " is not supported; '" + path + "' not written");
    return false;
  }
  // Reached only once encoding has succeeded, so an unsupported format or a failed encode leaves
  // the target path untouched.
  if (!WriteFileBytes(path, bytes, error)) {
    LogEngineError("TextureFactory: cannot write '" + path + "': " + error);
    return false;
  }
  return true;
}

int TextureStore::Lock(int index, int mode) {
  Texture* t = TextureTable().Find(index);
  if (!t) return 0;
  t->lockMode = mode;
  return 1;
}

bool TextureStore::Unlock(int index) {
  Texture* t = TextureTable().Find(index);
  if (!t) return false;
  t->lockMode = -1;
  // Raised on every unlock of a known texture, whether or not a pixel changed, since writes made
  // during the lock are not tracked.
  ++t->version;
  return true;
}

uint32_t TextureStore::GetPixel(int index, int x, int y) const {
  Texture* t = TextureTable().Find(index);
  // Pending pixels have to exist before At reads them, because the bounds are known from the size
  // alone.
  if (t) t->MakePendingPixels();
  if (!t || !t->image.Contains(x, y)) return 0;
  return t->image.At(x, y);
}

void TextureStore::SetPixel(int index, int x, int y, uint32_t color) {
  Texture* t = Get(index);
  if (!t || !t->image.Contains(x, y)) return;
  t->image.At(x, y) = color;
  ++t->version;
}

}  // namespace platform::gfx
