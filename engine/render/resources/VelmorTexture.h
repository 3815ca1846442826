#pragma once
// The engine-side handle of one 3D-engine texture: its kind, the file it was requested by, the
// 3D engine's texture handle and information record. Textures are shared through the resource
// manager's counted maps; releasing the object frees nothing in the 3D engine, only Destroy does.

#include <memory>
#include <string>

#include "engine/objects/VelmorReferenceCounter.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class VelmorTexture : public std::enable_shared_from_this<VelmorTexture> {
 public:
  static constexpr int TEXTURETYPE_STANDARD = 0;
  static constexpr int TEXTURETYPE_BUMP = 1;
  static constexpr int TEXTURETYPE_DUDV = 2;
  static constexpr int TEXTURETYPE_VOLUME = 3;
  static constexpr int TEXTURETYPE_CUBE = 4;
  static constexpr int TEXTURETYPE_ALPHA = 5;

  virtual ~VelmorTexture() = default;

  std::string FilenameAndPath;
  int TextureType = 0;
  // 0 also stands for no texture on a mesh layer.
  int TVTextureHandle = 0;
  cTV_TEXTURE TextureInfo;

  // Stores the kind and, for kinds 0 to 5, files the texture in the resource manager's map of its
  // kind with a count of 1. The last argument is not used.
  virtual int Register(int kind, const std::string& key, const std::string& name,
                       const std::string& file);
  // A new texture on the same 3D-engine texture (no copy), with fresh information.
  virtual std::shared_ptr<VelmorTexture> Duplicate(const std::string& name);
  // 1: give the texture back to the resource manager; -1: delete the 3D-engine texture at once;
  // other modes do nothing.
  virtual int Destroy(int mode, int unused);

  static int ForceablyReloadTexture(const std::string& file);
  static int ForceablyReloadBumpTexture(const std::string& file);
  static int ForceablyReloadCubeTexture(const std::string& file);
  static int ForceablyReloadDUDVTexture(const std::string& file);
  static int ForceablyReloadVolumeTexture(const std::string& file);
  static int ForceablyReloadTextureWithAlphaChannel(const std::string& file);

  // Nothing in the game calls it; it completes the class's operations.
  virtual int GetActive() { return TextureInfo.Active; }
  virtual std::string getName() { return TextureInfo.Name; }
  virtual std::string GetFileName() { return TextureInfo.Filename; }
  virtual int GetWidth() { return TextureInfo.Width; }
  virtual int GetHeight() { return TextureInfo.Height; }
  // Nothing in the game calls these; they complete the class's operations.
  virtual int GetSize() { return TextureInfo.Size; }
  virtual int GetBitDepth() { return TextureInfo.bitdepth; }
  virtual int GetColorKeyed() { return TextureInfo.colorkeyed; }
  virtual int GetRealWidth() { return TextureInfo.RealWidth; }
  virtual int GetRealHeight() { return TextureInfo.RealHeight; }
  // The 3D engine's type of the texture, not the kind above.
  virtual int GetTextureType() { return TextureInfo.TextureType; }

 private:
  struct CountedName {
    static constexpr const char* value = "VelmorTexture";
  };
  velmor::ReferenceCounted<CountedName> counted_;
};
