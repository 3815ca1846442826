/*
 * Links texture objects to the resource manager's counted maps and to the 3D engine's texture
 * factory. Registering makes an object the cached base of its file, duplicating puts another
 * object on the same engine handle, and destroying goes either through the manager's count or
 * straight to the factory. The static reload calls pass the file to the manager as both key and
 * name and drop the texture it returns.
 */
#include "engine/render/resources/VelmorTexture.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorResourceManager.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

namespace {

// Null without a graphics engine or without its factory; both users then skip the engine call.
CTVTextureFactory* Factory() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVTextureFactory.get() : nullptr;
}

}  // namespace

// The object must already belong to a shared_ptr, because shared_from_this needs an owner.
int VelmorTexture::Register(int kind, const std::string& key, const std::string& /*name*/,
                            const std::string& file) {
  TextureType = kind;
  if (kind >= TEXTURETYPE_STANDARD && kind <= TEXTURETYPE_ALPHA) {
    // The texture itself becomes the cached base (loaders hand it out as the first copy).
    VelmorResourceManager::AddTexture(key, shared_from_this(), file);
  }
  return 0;
}

std::shared_ptr<VelmorTexture> VelmorTexture::Duplicate(const std::string& /*name*/) {
  auto copy = std::make_shared<VelmorTexture>();
  copy->TVTextureHandle = TVTextureHandle;
  copy->TextureType = TextureType;
  copy->FilenameAndPath = FilenameAndPath;
  // Without a factory the copy keeps a default information record.
  if (CTVTextureFactory* f = Factory()) copy->TextureInfo = f->GetTextureInfo(TVTextureHandle);
  return copy;
}

int VelmorTexture::Destroy(int mode, int /*unused*/) {
  if (mode == 1) {
    VelmorResourceManager::DestroyTexture(*this);
  } else if (mode == -1) {
    // Duplicates carry the same handle, so this ends the texture for them too and leaves the
    // manager's count untouched.
    if (CTVTextureFactory* f = Factory()) f->DeleteTexture(TVTextureHandle);
  }
  return 0;
}

int VelmorTexture::ForceablyReloadTexture(const std::string& file) {
  VelmorResourceManager::ReloadTexture(file, file);
  return 0;
}
int VelmorTexture::ForceablyReloadBumpTexture(const std::string& file) {
  VelmorResourceManager::ReloadBumpTexture(file, file);
  return 0;
}
int VelmorTexture::ForceablyReloadCubeTexture(const std::string& file) {
  VelmorResourceManager::ReloadCubeTexture(file, file);
  return 0;
}
int VelmorTexture::ForceablyReloadDUDVTexture(const std::string& file) {
  VelmorResourceManager::ReloadDUDVTexture(file, file);
  return 0;
}
int VelmorTexture::ForceablyReloadVolumeTexture(const std::string& file) {
  VelmorResourceManager::ReloadVolumeTexture(file, file);
  return 0;
}
int VelmorTexture::ForceablyReloadTextureWithAlphaChannel(const std::string& file) {
  VelmorResourceManager::ReloadAlphaTexture(file, file);
  return 0;
}
