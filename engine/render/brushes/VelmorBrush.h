#pragma once
// A surface definition painted onto a face group of a mesh or an actor: up to twelve textures
// (eight named maps and four free stages), lighting mode, blending, alpha test, depth write,
// texture clamping, glow switches, a material and at most one shader effect. A brush keeps texture
// file names until it is instantiated (at its first paint), which loads the textures through the
// graphics engine (archives first, shared by the resource manager) and creates the material.

#include <array>
#include <memory>
#include <string>

class VelmorBrushEffect;
class VelmorMaterial;
class VelmorTexture;
class VelmorTextureEffect;

class VelmorBrush {
 public:
  static constexpr int TextureType_None = 0;
  static constexpr int TextureType_Normal = 1;
  static constexpr int TextureType_Bump = 2;
  static constexpr int TextureType_Volume = 3;
  static constexpr int TextureType_DUDV = 4;
  static constexpr int TextureType_Cube = 5;
  static constexpr int TextureType_Alpha = 6;

  VelmorBrush();
  virtual ~VelmorBrush();
  VelmorBrush(const VelmorBrush&) = delete;
  VelmorBrush& operator=(const VelmorBrush&) = delete;

  // Library placement (kept by the brush library).
  std::string CatalogueCategory;
  std::string CatalogueName;

  int LightingMode = 0;
  int MeshFormat = 0;
  int TextureClamping = 0;
  int Stage0TextureType = 0, Stage1TextureType = 0, Stage2TextureType = 0, Stage3TextureType = 0;
  std::string BaseTextureFilename, NormalTextureFilename, SpecularTextureFilename,
      BumpTextureFilename, EmissiveTextureFilename, LightMapTextureFilename, DetailTextureFilename,
      HeightTextureFilename;
  std::string Stage0TextureFilename, Stage1TextureFilename, Stage2TextureFilename,
      Stage3TextureFilename;
  std::shared_ptr<VelmorBrushEffect> Effect;
  std::array<std::shared_ptr<VelmorTextureEffect>, 4> StageEffect;
  int SimpleBlendingMode = 0;
  int SourceBlendingMode = 0;
  int DestBlendingMode = 0;
  int IgnoreGlow = 0;
  int GlowWasEnabledBeforeSelection = 0;
  int GlowEnabled = 0;
  int MotionBlurEnabled = 0;
  int Instantiated = 0;
  std::shared_ptr<VelmorMaterial> Material;
  std::shared_ptr<VelmorTexture> BaseTexture, NormalTexture, SpecularTexture, BumpTexture,
      EmissiveTexture, LightMapTexture, DetailTexture, HeightTexture;
  std::shared_ptr<VelmorTexture> Stage0Texture, Stage1Texture, Stage2Texture, Stage3Texture;
  int AlphaTest = 0;
  int AlphaRef = 0;
  int DepthWrite = 0;

  // The default brushes of meshes and actors, taken from the brush library's "DevBrushes"
  // category; null when absent.
  static std::shared_ptr<VelmorBrush> StandardBrush;
  static std::shared_ptr<VelmorBrush> StandardActorBrush;
  // Live brush objects.
  static int LiveCount;
  static int GetResourceUse();

  virtual int CloneBase(VelmorBrush& target);
  virtual std::shared_ptr<VelmorBrush> Clone();
  virtual int Destroy();
  // Loads textures and material once.
  virtual int Instantiate();

  // The load family: an empty name changes nothing; a failed load leaves the texture empty and
  // the file name "".
  virtual int LoadBase(const std::string& file);
  virtual int LoadNormal(const std::string& file);
  virtual int LoadSpecular(const std::string& file);
  virtual int LoadBump(const std::string& file);
  virtual int LoadEmissive(const std::string& file);
  virtual int LoadLightMap(const std::string& file);
  virtual int LoadDetail(const std::string& file);
  virtual int LoadHeight(const std::string& file);
  // Stage loads by stage type (0 or 1 plain, 2 bump, 3 volume, 4 DUDV, 5 cube, 6 alpha).
  virtual int LoadStage(int stage, int type, const std::string& file);

  // Stage texture effects are reached through StageEffect only: these answer none.
  std::shared_ptr<VelmorTextureEffect> GetStage0TextureEffect() { return nullptr; }
  std::shared_ptr<VelmorTextureEffect> GetStage1TextureEffect() { return nullptr; }
  std::shared_ptr<VelmorTextureEffect> GetStage2TextureEffect() { return nullptr; }
  std::shared_ptr<VelmorTextureEffect> GetStage3TextureEffect() { return nullptr; }

  std::shared_ptr<VelmorTexture>& StageTexture(int stage);
  std::string& StageTextureFilename(int stage);
  int& StageTextureType(int stage);
};
