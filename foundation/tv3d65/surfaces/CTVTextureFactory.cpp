/*
 * Gives access to the shared texture store through a factory handle. Members that reach the store
 * first check that the handle still names a live factory, then pass on texture ids and converted
 * text. Textures live in the store and not in the wrapper, so two factories see the same ones.
 * File loads meet in LoadKind, which settles the name; the pixel array members meet in ForRect,
 * which fixes the element order and stops at the end of the caller's array.
 */
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

#include <algorithm>

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/math/ColorPacking.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/gfx/surfaces/Textures.h"

namespace gfx = platform::gfx;
using tvsurf::Alive;
using tvsurf::FromEngineText;
using tvsurf::ToEngineText;

namespace {
// Creation, the liveness check and destruction must all use this same kind, or a handle made here
// would not be recognised later.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::TextureFactory;

gfx::TextureStore& Store() {
  return gfx::TextureStore::Instance();
}

// Visits the pixels of the rectangle in array order ([x][y]), at most `limit` of them, clipped to
// nothing outside the array; f(index, pixel x, pixel y).
template <class F>
void ForRect(int x, int y, int width, int height, size_t limit, F&& f) {
  // Leaving early also keeps a negative height out of the size_t casts below, where it would
  // become a huge number.
  if (width <= 0 || height <= 0) return;
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < height; ++j) {
      // Columns follow one another: in a 2 by 3 rectangle, pixel (1, 2) has index 1 * 3 + 2 = 5.
      size_t index = size_t(i) * size_t(height) + size_t(j);
      // The index rises by one per step, so the first one past the limit ends the whole visit and
      // not just this column. With limit 4 in a 2 by 3 rectangle, the visit covers column 0 and
      // the first pixel of column 1.
      if (index >= limit) return;
      f(index, x + i, y + j);
    }
}

// ToColor and FromColor convert between the stored uint32_t and float channels. The gfx helpers
// use int, so the casts only reinterpret the bits: opaque black 0xFF000000 is -16777216 as an int.
cTV_COLOR ToColor(uint32_t packed) {
  gfx::UnpackedColor c = gfx::UnpackRGBA(static_cast<int>(packed));
  return {c.r, c.g, c.b, c.a};
}
uint32_t FromColor(float r, float g, float b, float a) {
  return static_cast<uint32_t>(gfx::PackRGBA(r, g, b, a));
}

// Shared by the file loaders, which differ in the kind they pass. A texture loaded without a name
// is registered under its converted path, so the name given to the store is then the path itself.
int LoadKind(const std::string& file, const std::string& name, int width, int height, int colorKey,
             int kind) {
  std::string path = ToEngineText(file);
  return Store().Load(path, name.empty() ? path : ToEngineText(name), width, height, colorKey,
                      kind);
}
}  // namespace

// Checks the handle only and, unlike a lookup, yields no object. It belongs ahead of any store
// access, since the store itself is shared and is not given the factory's handle.
#define FACTORY_OR_RETURN(result) \
  if (!Alive(kKind, WrapperHandle)) return result

int CTVTextureFactory::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVTextureFactory> CTVTextureFactory::Create() {
  gfx::RenderTargets::Instance();  // the back buffer follows the engine from now on
  // The handle made here, of kind kKind, is the one Alive tests in the other members.
  return tvsurf::MakeOwned<CTVTextureFactory>(gfx::CreateCarried(kKind));
}

int CTVTextureFactory::LoadTexture(const std::string& file, const std::string& name, int width,
                                   int height, int colorKey, int mipmaps) {
  (void)mipmaps;
  FACTORY_OR_RETURN(0);
  return LoadKind(file, name, width, height, colorKey, gfx::kTextureNormal);
}

int CTVTextureFactory::LoadBumpTexture(const std::string& file, const std::string& name, int width,
                                       int height, int colorKey, float amplitude) {
  FACTORY_OR_RETURN(0);
  int texture = LoadKind(file, name, width, height, colorKey, gfx::kTextureBump);
  // The file is loaded as an ordinary image first, then its pixels are replaced by the normal map
  // under the same id. When the load yields no texture, the lookup skips the conversion and the
  // loader's answer goes back as it is.
  if (gfx::Texture* t = Store().Get(texture))
    t->image = gfx::NormalMapFromHeight(t->image, amplitude);
  return texture;
}

int CTVTextureFactory::LoadVolumeTexture(const std::string& file, const std::string& name,
                                         int format, int flags) {
  (void)format, (void)flags;
  FACTORY_OR_RETURN(0);
  // This call takes no size or colour key, so -1, -1 keeps the image's own size and 0 sets no key.
  // LoadCubeTexture does the same.
  return LoadKind(file, name, -1, -1, 0, gfx::kTextureVolume);
}

int CTVTextureFactory::LoadCubeTexture(const std::string& file, const std::string& name, int format,
                                       int flags) {
  (void)format, (void)flags;
  FACTORY_OR_RETURN(0);
  return LoadKind(file, name, -1, -1, 0, gfx::kTextureCube);
}

int CTVTextureFactory::LoadDUDVTexture(const std::string& file, const std::string& name, int width,
                                       int height) {
  FACTORY_OR_RETURN(0);
  return LoadKind(file, name, width, height, 0, gfx::kTextureDudv);
}

int CTVTextureFactory::LoadAlphaTexture(const std::string& file, const std::string& name, int width,
                                        int height) {
  FACTORY_OR_RETURN(0);
  return LoadKind(file, name, width, height, 0, gfx::kTextureAlpha);
}

int CTVTextureFactory::SetTextureMode(int mode) {
  FACTORY_OR_RETURN(0);
  Store().SetTextureMode(mode);
  return 1;
}

int CTVTextureFactory::SaveTexture(int texture, const std::string& file, int format) {
  FACTORY_OR_RETURN(0);
  return Store().Save(texture, ToEngineText(file), format) ? 1 : 0;
}

int CTVTextureFactory::DeleteTexture(int texture) {
  FACTORY_OR_RETURN(0);
  Store().Delete(texture);
  return 0;
}

// Copies the store's record field by field; only the two texts need converting. A field added to
// either record stays out of the answer until it gets a line here.
cTV_TEXTURE CTVTextureFactory::GetTextureInfo(int texture) {
  FACTORY_OR_RETURN(cTV_TEXTURE{});
  gfx::TextureInfo i = Store().Info(texture);
  cTV_TEXTURE r;
  r.Active = i.active;
  r.Name = FromEngineText(i.name);
  r.Filename = FromEngineText(i.filename);
  r.Width = i.width;
  r.Height = i.height;
  r.Size = i.size;
  r.bitdepth = i.bitDepth;
  r.colorkeyed = i.colorKeyed;
  r.RealWidth = i.realWidth;
  r.RealHeight = i.realHeight;
  r.TextureType = i.textureType;
  return r;
}

int CTVTextureFactory::GetUsedTextureMemory() {
  FACTORY_OR_RETURN(0);
  return Store().UsedMemory();
}

int CTVTextureFactory::GetFreeTextureMemory() {
  FACTORY_OR_RETURN(0);
  return Store().FreeMemory();
}

int CTVTextureFactory::GetTextureCount() {
  FACTORY_OR_RETURN(0);
  return Store().Count();
}

int CTVTextureFactory::GetActiveCount() {
  // No separate count of active textures is kept, so this equals the total.
  return GetTextureCount();
}

int CTVTextureFactory::ConvertNormalMap(int texture, float amplitude) {
  FACTORY_OR_RETURN(0);
  // Works in place: the id stays and whatever uses it gets the normal map. A second call would
  // read the first normal map as heights. CreateNormalMap leaves its source alone and adds a new
  // texture instead.
  if (gfx::Texture* t = Store().Get(texture))
    t->image = gfx::NormalMapFromHeight(t->image, amplitude);
  return 0;
}

int CTVTextureFactory::DeleteAllTextures(int keepRenderSurfaces) {
  FACTORY_OR_RETURN(0);
  // Ids are gathered first and destroyed afterwards, so the table is not changed while ForEach is
  // walking it.
  std::vector<int> doomed;
  gfx::TextureTable().ForEach([&](int id, gfx::Texture& t) {
    // A texture is spared only when the flag is set and it is a render surface; with flag 0 render
    // surfaces go too.
    if (!(keepRenderSurfaces && t.kind == gfx::kTextureRenderSurface)) doomed.push_back(id);
  });
  for (int id : doomed) gfx::TextureTable().Destroy(id);
  return 0;
}

int CTVTextureFactory::SetTexturePathStorage(int enable) {
  FACTORY_OR_RETURN(0);
  // Kept under this factory's handle, whereas SetTextureMode and SetTextureSharing act on the
  // store that all factories share.
  gfx::CarriedSet(kKind, WrapperHandle, "TexturePathStorage", {float(enable)});
  return 0;
}

int CTVTextureFactory::AddAlphaChannel(int texture, int flags, const std::string& alphaFile) {
  (void)flags;
  FACTORY_OR_RETURN(0);
  gfx::Texture* t = Store().Get(texture);
  if (!t) return 0;
  std::string bytes, error;
  gfx::Image alpha;
  std::string path = ToEngineText(alphaFile);
  // Decoding runs only after the bytes were read. If reading fails, error is still empty and the
  // log line ends after the path. Either failure returns before a pixel is touched, so the texture
  // stays as it was.
  if (!gfx::ReadSourceBytes(path, bytes) || !gfx::DecodeImageFile(path, bytes, alpha, error)) {
    gfx::LogEngineError("TextureFactory: cannot read alpha image '" + path + "'" +
                        (error.empty() ? "" : ": " + error));
    return 0;
  }
  // The alpha image is stretched to the texture's size so that index i means the same pixel in
  // both images in the loop below.
  gfx::Image scaled(t->image.width, t->image.height);
  gfx::BlitScaled(alpha, scaled, 0, 0, scaled.width, scaled.height);
  for (size_t i = 0; i < t->image.pixels.size(); ++i) {
    uint32_t c = scaled.pixels[i];
    // Brightness is the plain mean of the three channels, rounded down: 255, 128, 0 gives 383 / 3
    // = 127.
    uint32_t a = (gfx::RedOf(c) + gfx::GreenOf(c) + gfx::BlueOf(c)) / 3;
    // The mask keeps the colour and drops the old alpha; 127 becomes 0x7F000000 in the top byte.
    t->image.pixels[i] = (t->image.pixels[i] & 0x00FFFFFFu) | (a << 24);
  }
  return 1;
}

int CTVTextureFactory::CreateTextureCycle(int count, std::span<const int> textures, float speed,
                                          const std::string& name) {
  FACTORY_OR_RETURN(0);
  gfx::TextureCycle c;
  c.name = ToEngineText(name);
  // Negative counts become 0 before the cast, and the array's length is the upper limit: 3
  // textures with count 5 give a cycle of 3. The ids are not checked for existence.
  size_t n = std::min(textures.size(), size_t(std::max(count, 0)));
  c.textures.assign(textures.begin(), textures.begin() + std::ptrdiff_t(n));
  // One keyframe per texture, all starting at time 0. SetCycleKeyframe checks against this length
  // and does not extend it, so the number of keyframes is fixed here.
  c.keyframes.assign(n, 0.0f);
  c.speed = speed;
  return Store().Cycles().Add(std::move(c));
}

int CTVTextureFactory::SetCycleProperties(int cycle, int mode, float speed) {
  FACTORY_OR_RETURN(0);
  // An unknown cycle is passed over, and the answer is 0 either way.
  if (gfx::TextureCycle* c = Store().Cycles().Get(cycle)) {
    c->mode = mode;
    c->speed = speed;
  }
  return 0;
}

int CTVTextureFactory::ResetCycle(int cycle) {
  (void)cycle;
  return 0;
}

int CTVTextureFactory::LockTexture(int texture, int mode) {
  FACTORY_OR_RETURN(0);
  return Store().Lock(texture, mode);
}

int CTVTextureFactory::SetPixel(int texture, int x, int y, int color) {
  FACTORY_OR_RETURN(0);
  Store().SetPixel(texture, x, y, static_cast<uint32_t>(color));
  return 0;
}

int CTVTextureFactory::GetPixel(int texture, int x, int y) {
  FACTORY_OR_RETURN(0);
  // 0 is also a valid packed colour, so the result does not tell a dead factory from a transparent
  // black pixel.
  return static_cast<int>(Store().GetPixel(texture, x, y));
}

int CTVTextureFactory::UnlockTexture(int texture, int update) {
  (void)update;
  FACTORY_OR_RETURN(0);
  Store().Unlock(texture);
  return 0;
}

int CTVTextureFactory::ReleaseTextureDC(int texture) {
  (void)texture;
  return 0;
}

int CTVTextureFactory::GetTextureDC(int texture) {
  (void)texture;
  return 0;
}

int CTVTextureFactory::GetTextureRefCount(int texture) {
  FACTORY_OR_RETURN(0);
  const gfx::Texture* t = Store().Get(texture);
  // An unknown texture answers 0, like a dead factory.
  return t ? t->refCount : 0;
}

int CTVTextureFactory::CreateTexture(int width, int height, int flags, const std::string& name) {
  (void)flags;
  FACTORY_OR_RETURN(0);
  return Store().Create(width, height, ToEngineText(name));
}

int CTVTextureFactory::CreateAlphaTexture(int width, int height, const std::string& name) {
  FACTORY_OR_RETURN(0);
  return Store().Create(width, height, ToEngineText(name), gfx::kTextureAlpha);
}

int CTVTextureFactory::SetPixelArray(int texture, int x, int y, int width, int height,
                                     std::span<const int> colors) {
  FACTORY_OR_RETURN(0);
  // A short array leaves the rest of the rectangle unchanged: 3 colours for a 2 by 2 rectangle
  // write (x, y), (x, y + 1) and (x + 1, y).
  ForRect(x, y, width, height, colors.size(), [&](size_t i, int px, int py) {
    Store().SetPixel(texture, px, py, static_cast<uint32_t>(colors[i]));
  });
  return 0;
}

int CTVTextureFactory::SetPixelAlphaArray(int texture, int x, int y, int width, int height,
                                          std::span<const std::uint8_t> alphas) {
  FACTORY_OR_RETURN(0);
  ForRect(x, y, width, height, alphas.size(),
          [&](size_t i, int px, int py) { SetPixelAlpha(texture, px, py, alphas[i]); });
  return 0;
}

int CTVTextureFactory::SetPixelAlpha(int texture, int x, int y, int alpha) {
  FACTORY_OR_RETURN(0);
  uint32_t c = Store().GetPixel(texture, x, y);
  // Clamping keeps the shift within the top byte: 300 becomes 255, where the unclamped shift would
  // leave 44, and -5 becomes 0.
  Store().SetPixel(texture, x, y, (c & 0x00FFFFFFu) | (uint32_t(std::clamp(alpha, 0, 255)) << 24));
  return 0;
}

int CTVTextureFactory::SetCycleKeyframe(int cycle, int keyframe, float time) {
  FACTORY_OR_RETURN(0);
  gfx::TextureCycle* c = Store().Cycles().Get(cycle);
  // Both ends are checked because the index comes straight from the caller; one outside the range
  // changes nothing. Times are stored as given, with no sorting against their neighbours.
  if (c && keyframe >= 0 && keyframe < static_cast<int>(c->keyframes.size()))
    c->keyframes[size_t(keyframe)] = time;
  return 0;
}

int CTVTextureFactory::DestroyTextureCycle(int cycle) {
  FACTORY_OR_RETURN(0);
  Store().Cycles().Remove(cycle);
  return 0;
}

int CTVTextureFactory::TextureExists(const std::string& name) {
  FACTORY_OR_RETURN(0);
  // The store answers a texture id, and 0 stands for no match.
  return Store().FindByName(ToEngineText(name)) != 0 ? 1 : 0;
}

int CTVTextureFactory::SetTextureSharing(int enable) {
  FACTORY_OR_RETURN(0);
  Store().SetSharing(enable != 0);
  return 0;
}

int CTVTextureFactory::CreateProceduralTexture(const std::string& procedure,
                                               const std::string& parameters, int width, int height,
                                               int format, int flags, const std::string& name) {
  (void)procedure, (void)parameters, (void)format, (void)flags;
  FACTORY_OR_RETURN(0);
  return Store().Create(width, height, ToEngineText(name), gfx::kTextureProcedural);
}

int CTVTextureFactory::CreateProceduralTextureFromFile(const std::string& file,
                                                       const std::string& parameters, int width,
                                                       int height, int format, int flags,
                                                       const std::string& name) {
  // The file name takes the procedure's place, which that member ignores, so no file is opened on
  // this path.
  return CreateProceduralTexture(file, parameters, width, height, format, flags, name);
}

int CTVTextureFactory::CreateNormalMap(int texture, float amplitude, const std::string& name) {
  FACTORY_OR_RETURN(0);
  const gfx::Texture* source = Store().Get(texture);
  // Without a source nothing is added, and 0 is the id of no texture.
  if (!source) return 0;
  gfx::Texture t;
  t.name = ToEngineText(name);
  t.kind = gfx::kTextureBump;
  // The normal map is finished before Add, so the source pointer is no longer needed once the
  // store changes.
  t.image = gfx::NormalMapFromHeight(source->image, amplitude);
  return Store().Add(std::move(t));
}

int CTVTextureFactory::GetPixelArray(int texture, int x, int y, int width, int height,
                                     std::span<int> colors) {
  FACTORY_OR_RETURN(0);
  // Elements of colors beyond the rectangle's area keep what the caller had in them.
  ForRect(x, y, width, height, colors.size(), [&](size_t i, int px, int py) {
    colors[i] = static_cast<int>(Store().GetPixel(texture, px, py));
  });
  return 0;
}

int CTVTextureFactory::SetPixelFloat(int texture, int x, int y, const cTV_COLOR& color) {
  FACTORY_OR_RETURN(0);
  Store().SetPixel(texture, x, y, FromColor(color.r, color.g, color.b, color.a));
  return 0;
}

int CTVTextureFactory::SetPixelArrayFloat(int texture, int x, int y, int width, int height,
                                          std::span<const cTV_COLOR> colors) {
  FACTORY_OR_RETURN(0);
  ForRect(x, y, width, height, colors.size(), [&](size_t i, int px, int py) {
    // Each channel is packed into the pixel, so a float written here may come back slightly
    // changed: the store holds packed colours, not the floats.
    const cTV_COLOR& c = colors[i];
    Store().SetPixel(texture, px, py, FromColor(c.r, c.g, c.b, c.a));
  });
  return 0;
}

int CTVTextureFactory::GetPixelArrayFloat(int texture, int x, int y, int width, int height,
                                          std::span<cTV_COLOR> colors) {
  FACTORY_OR_RETURN(0);
  ForRect(x, y, width, height, colors.size(), [&](size_t i, int px, int py) {
    // The element order matches SetPixelArrayFloat, so an array read here can be written back with
    // the same rectangle.
    colors[i] = ToColor(Store().GetPixel(texture, px, py));
  });
  return 0;
}

int CTVTextureFactory::SetPixelArrayFloatEx(int texture, int x, int y, int width, int height,
                                            std::span<const float> values) {
  FACTORY_OR_RETURN(0);
  // The limit counts whole pixels: 10 floats make 2 pixels and the last two floats are ignored.
  // Pixel i uses floats i * 4 to i * 4 + 3, so pixel 1 takes 4 to 7.
  ForRect(x, y, width, height, values.size() / 4, [&](size_t i, int px, int py) {
    Store().SetPixel(
        texture, px, py,
        FromColor(values[i * 4], values[i * 4 + 1], values[i * 4 + 2], values[i * 4 + 3]));
  });
  return 0;
}

int CTVTextureFactory::GetPixelArrayFloatEx(int texture, int x, int y, int width, int height,
                                            std::span<float> values) {
  FACTORY_OR_RETURN(0);
  // Dividing by 4 keeps the write to i * 4 + 3 inside the array. With 10 floats, the first 8 are
  // filled and the last two stay untouched.
  ForRect(x, y, width, height, values.size() / 4, [&](size_t i, int px, int py) {
    cTV_COLOR c = ToColor(Store().GetPixel(texture, px, py));
    values[i * 4] = c.r;
    values[i * 4 + 1] = c.g;
    values[i * 4 + 2] = c.b;
    values[i * 4 + 3] = c.a;
  });
  return 0;
}

int CTVTextureFactory::DumpAllToDebug() {
  FACTORY_OR_RETURN(0);
  for (const std::string& line : Store().Describe()) gfx::EngineLog::Add(line);
  return 0;
}

int CTVTextureFactory::SetTextureName(int texture, const std::string& name) {
  FACTORY_OR_RETURN(0);
  // Only the name changes; the id callers hold stays the one to use.
  Store().Rename(texture, ToEngineText(name));
  return 0;
}
