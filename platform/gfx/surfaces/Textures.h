#pragma once
// The texture table of the stand-in: every texture the engine knows, by its Int index, with its
// pixels. Render surfaces keep their pixels here too, so that a surface's texture index can be
// drawn, saved and read like any loaded texture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/core/IndexedStore.h"
#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/surfaces/Image.h"

namespace platform::gfx {

// The engine's kinds of texture, reported in the texture information.
enum TextureKind : int {
  kTextureNormal = 0,
  kTextureBump = 1,
  kTextureVolume = 2,
  kTextureCube = 3,
  kTextureDudv = 4,
  kTextureAlpha = 5,
  kTextureRenderSurface = 6,
  kTextureProcedural = 7,
};

// Image formats of SaveTexture.
enum SaveFormat : int { kSavePng = 3, kSaveDds = 4 };

struct Texture {
  std::string name;
  std::string filename;
  int kind = kTextureNormal;
  Image image;
  int colorKeyed = 0;
  int lockMode = -1;  // -1 when not locked
  int refCount = 1;
  // Grows whenever the pixels are edited in place, so a renderer knows its copy is stale.
  uint64_t version = 0;
  // A render surface's pixels are made when someone first looks at them (TextureStore::Get), so
  // that surfaces nobody reads cost no memory: until then `image` has its size but no pixels, and
  // every pixel is `pendingFill`.
  bool pixelsPending = false;
  uint32_t pendingFill = 0;
  void MakePendingPixels() {
    if (!pixelsPending) return;
    image.pixels.assign(size_t(image.width) * size_t(image.height), pendingFill);
    pixelsPending = false;
  }
};

struct TextureInfo {
  int active = 0;
  std::string name, filename;
  int width = 0, height = 0, size = 0, bitDepth = 0, colorKeyed = 0;
  int realWidth = 0, realHeight = 0, textureType = 0;
};

struct TextureCycle {
  std::string name;
  std::vector<int> textures;
  std::vector<float> keyframes;
  float speed = 0;
  int mode = 0;
};

// The table of textures (kind Texture); a texture's identity is its engine index.
ObjectTable<Texture>& TextureTable();

class TextureStore {
 public:
  static TextureStore& Instance();
  // Destroys every texture and cycle and restores the default settings.
  void Reset();

  // Loads an image file or named memory source. width/height of -1 (or 0) keep the image's own
  // size, other values rescale it. A non-zero colour key makes the pixels of that RGB colour
  // transparent. A file that is missing or cannot be decoded is logged and gives 0.
  int Load(const std::string& source, const std::string& name, int width, int height, int colorKey,
           int kind);
  // `pending`: the pixels (transparent black) are made when first looked at (Texture).
  int Create(int width, int height, const std::string& name, int kind = kTextureNormal,
             bool pending = false);
  int Add(Texture texture);
  bool Delete(int index);
  void DeleteAll();
  // With its pixels made (see Texture::pixelsPending).
  Texture* Get(int index) {
    Texture* t = TextureTable().Find(index);
    if (t) t->MakePendingPixels();
    return t;
  }
  // Without making pending pixels: for what needs no pixel.
  Texture* Peek(int index) { return TextureTable().Find(index); }
  bool Rename(int index, const std::string& name);
  int FindByName(const std::string& name) const;

  TextureInfo Info(int index) const;
  int Count() const { return TextureTable().Count(); }
  int UsedMemory() const;
  int FreeMemory() const;
  std::vector<std::string> Describe() const;

  // Writes the texture as PNG (format 3) or 32-bit DDS (format 4). False, logged, otherwise.
  bool Save(int index, const std::string& path, int format);

  int Lock(int index, int mode);
  bool Unlock(int index);
  // Out-of-range pixels read 0 and ignore writes.
  uint32_t GetPixel(int index, int x, int y) const;
  void SetPixel(int index, int x, int y, uint32_t color);

  void SetSharing(bool on) { sharing_ = on; }
  bool Sharing() const { return sharing_; }
  void SetTextureMode(int mode) { mode_ = mode; }
  int TextureMode() const { return mode_; }

  IndexedStore<TextureCycle>& Cycles() { return cycles_; }

 private:
  IndexedStore<TextureCycle> cycles_;
  bool sharing_ = false;
  int mode_ = 0;
};

}  // namespace platform::gfx
