#pragma once
// The engine's texture factory: loading textures of every kind (PNG and DDS files or named memory
// sources), creating empty and procedural textures, saving, deleting, texture information and
// memory statistics, pixel access and texture cycles. Textures are Int indices; 0 is no texture,
// and is what a loader answers for a file it cannot read (the reason goes to the engine's log).
//
// Pixel arrays hold pixel (x, y) of the rectangle at index (x - left) * height + (y - top): an
// array [width][height] indexed [x][y]. Packed colours are ARGB Ints; float colours are r, g, b, a
// in 0..1. Members use at most as many elements as the arrays hold. Members on a wrapper whose
// handle names no texture factory do nothing and answer 0.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVTextureFactory : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVTextureFactory"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVTextureFactory> Create();
  // width/height -1 keep the image's size; a non-zero colour key makes that colour transparent.
  int LoadTexture(const std::string& file, const std::string& name = "", int width = -1,
                  int height = -1, int colorKey = 0, int mipmaps = 1);
  // The image's brightness read as height and turned into a normal map.
  int LoadBumpTexture(const std::string& file, const std::string& name = "", int width = -1,
                      int height = -1, int colorKey = 0, float amplitude = 1.0f);
  int LoadVolumeTexture(const std::string& file, const std::string& name = "", int format = 0,
                        int flags = 0);
  int LoadCubeTexture(const std::string& file, const std::string& name = "", int format = 0,
                      int flags = 0);
  int LoadDUDVTexture(const std::string& file, const std::string& name = "", int width = -1,
                      int height = -1);
  int LoadAlphaTexture(const std::string& file, const std::string& name = "", int width = -1,
                       int height = -1);
  int SetTextureMode(int mode);
  // Format 3 writes PNG, 4 an uncompressed DDS; 1 when written, else 0 (logged).
  int SaveTexture(int texture, const std::string& file, int format);
  int DeleteTexture(int texture);
  cTV_TEXTURE GetTextureInfo(int texture);
  int GetUsedTextureMemory();
  int GetFreeTextureMemory();
  int GetTextureCount();
  int GetActiveCount();
  int ConvertNormalMap(int texture, float amplitude = 1.0f);
  int DeleteAllTextures(int keepRenderSurfaces = 0);
  int SetTexturePathStorage(int enable);
  // Takes the alpha channel from the brightness of an image file; 1 when done.
  int AddAlphaChannel(int texture, int flags, const std::string& alphaFile);
  int CreateTextureCycle(int count, std::span<const int> textures, float speed,
                         const std::string& name = "");
  int SetCycleProperties(int cycle, int mode, float speed);
  int ResetCycle(int cycle);
  int LockTexture(int texture, int mode = 0);
  int SetPixel(int texture, int x, int y, int color);
  int GetPixel(int texture, int x, int y);
  int UnlockTexture(int texture, int update = 1);
  int ReleaseTextureDC(int texture);
  // There are no device contexts here: 0.
  int GetTextureDC(int texture);
  int GetTextureRefCount(int texture);
  int CreateTexture(int width, int height, int flags, const std::string& name = "");
  int CreateAlphaTexture(int width, int height, const std::string& name = "");
  int SetPixelArray(int texture, int x, int y, int width, int height, std::span<const int> colors);
  int SetPixelAlphaArray(int texture, int x, int y, int width, int height,
                         std::span<const std::uint8_t> alphas);
  int SetPixelAlpha(int texture, int x, int y, int alpha);
  int SetCycleKeyframe(int cycle, int keyframe, float time);
  int DestroyTextureCycle(int cycle);
  int TextureExists(const std::string& name);
  int SetTextureSharing(int enable);
  // An empty texture of the given size made for the procedure; the procedure is not run.
  int CreateProceduralTexture(const std::string& procedure, const std::string& parameters,
                              int width, int height, int format, int flags,
                              const std::string& name = "");
  int CreateProceduralTextureFromFile(const std::string& file, const std::string& parameters,
                                      int width, int height, int format, int flags,
                                      const std::string& name = "");
  int CreateNormalMap(int texture, float amplitude, const std::string& name = "");
  int GetPixelArray(int texture, int x, int y, int width, int height, std::span<int> colors);
  int SetPixelFloat(int texture, int x, int y, const cTV_COLOR& color);
  int SetPixelArrayFloat(int texture, int x, int y, int width, int height,
                         std::span<const cTV_COLOR> colors);
  int GetPixelArrayFloat(int texture, int x, int y, int width, int height,
                         std::span<cTV_COLOR> colors);
  // Four floats (r, g, b, a) a pixel.
  int SetPixelArrayFloatEx(int texture, int x, int y, int width, int height,
                           std::span<const float> values);
  int GetPixelArrayFloatEx(int texture, int x, int y, int width, int height,
                           std::span<float> values);
  // One line per texture to the engine's log.
  int DumpAllToDebug();
  int SetTextureName(int texture, const std::string& name);
};
