#pragma once
// A surface definition painted onto a face group of a mesh or an actor: up to twelve textures
// (eight named maps and four free stages), lighting mode, blending, alpha test, depth write,
// texture clamping, glow switches, a material and at most one shader effect. A brush keeps texture
// file names until it is instantiated (at its first paint), which loads the textures through the
// graphics engine (archives first, shared by the resource manager) and creates the material.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/objects/VelmorLibraryObject.h"
#include "foundation/tv3d65/core/TVValueRecords.h"
#include "foundation/xml/XmlDocument.h"

class Velmor3DEntity;
class VelmorBrushEffect;
class VelmorMaterial;
class VelmorTexture;
class VelmorTextureEffect;

class VelmorBrush : public VelmorLibraryObject {
 public:
  static constexpr int TextureType_None = 0;
  static constexpr int TextureType_Normal = 1;
  static constexpr int TextureType_Bump = 2;
  static constexpr int TextureType_Volume = 3;
  static constexpr int TextureType_DUDV = 4;
  static constexpr int TextureType_Cube = 5;
  static constexpr int TextureType_Alpha = 6;

  VelmorBrush();
  ~VelmorBrush() override;
  VelmorBrush(const VelmorBrush&) = delete;
  VelmorBrush& operator=(const VelmorBrush&) = delete;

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
  int Destroy() override;
  // Nothing in the game calls it; it completes the class's operations.
  virtual int Preload() { return 0; }

  // Plain settings.
  virtual int SetLightingMode(int mode);
  virtual int GetLightingMode();
  // Nothing in the game calls these; they complete the class's operations.
  virtual int EnableDepthWrite();
  virtual int DisableDepthWrite();
  virtual int ToggleDepthWrite();
  virtual int GetDepthWriteEnabled();

  virtual int SetMeshFormat(int format);
  // Nothing in the game calls these; they complete the class's operations.
  virtual int GetMeshFormat();
  virtual int SetSimpleBlendingMode(int mode);
  virtual int SetSourceBlendingMode(int mode);
  virtual int SetDestBlendingMode(int mode);
  virtual int EnableTextureClamping();
  // Nothing in the game calls it; it completes the class's operations.
  virtual int DisableTextureClamping();
  virtual int TextureClampingEnabled();

  // The material's colours, power and opacity.
  virtual int SetSpecular(float r, float g, float b, float a);
  virtual int SetAmbient(float r, float g, float b, float a);
  virtual int SetDiffuse(float r, float g, float b, float a);
  virtual int SetEmissive(float r, float g, float b, float a);
  virtual int SetPower(float p);
  virtual int SetOpacity(float o);
  virtual cTV_COLOR GetSpecular();
  virtual cTV_COLOR GetAmbient();
  virtual cTV_COLOR GetDiffuse();
  virtual cTV_COLOR GetEmissive();
  // Nothing in the game calls these; they complete the class's operations.
  virtual int GetfSpecular(float& r, float& g, float& b, float& a);
  virtual int GetfAmbient(float& r, float& g, float& b, float& a);
  virtual int GetfDiffuse(float& r, float& g, float& b, float& a);
  virtual int GetfEmissive(float& r, float& g, float& b, float& a);

  virtual float GetPower();

  // Each step of the holder of a painted entity: the effect's update, then (meshes only) the stage
  // texture animations of group `group`.
  virtual int Update(Velmor3DEntity& entity, int group);
  // Reads one brush element (not instantiated; category and name are the library's). The element
  // may be null: the brush then has the defaults of a read brush.
  static std::shared_ptr<VelmorBrush> CreateFromNode(const xmlNode* node);
  // Writes the brush's attributes and its texture- and brush-effect children onto the element.
  virtual int SaveToNode(xmlNode* node);
  // A single-brush document (root "VelmorBrush"), written through a temporary file renamed over
  // the old one. 0, or -1 when the file cannot be written (logged).
  virtual int SaveToFile(const std::string& file);
  // The brush of a single-brush document; null when the file is missing or does not parse.
  static std::shared_ptr<VelmorBrush> LoadFromFile(const std::string& file);
  // Hands the brush to the shadow-mapping system for its shadow textures.
  virtual int UpdateDynamicShadowMap();
  // Every texture file name of the brush, as key and value.
  virtual int ExportResourceList(std::map<std::string, std::string>& list);
  // Logs each texture file the data files do not hold, naming the brush.
  virtual int CheckBrokenLinks();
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
#define VELMOR_BRUSH_STAGE_LOADS(n)                 \
  int LoadStage##n(const std::string& f) {          \
    return LoadStage(n, TextureType_Normal, f);     \
  }                                                 \
  int LoadStage##n##_Bump(const std::string& f) {   \
    return LoadStage(n, TextureType_Bump, f);       \
  }                                                 \
  int LoadStage##n##_Volume(const std::string& f) { \
    return LoadStage(n, TextureType_Volume, f);     \
  }                                                 \
  int LoadStage##n##_DUDV(const std::string& f) {   \
    return LoadStage(n, TextureType_DUDV, f);       \
  }                                                 \
  int LoadStage##n##_Cube(const std::string& f) {   \
    return LoadStage(n, TextureType_Cube, f);       \
  }                                                 \
  int LoadStage##n##_Alpha(const std::string& f) {  \
    return LoadStage(n, TextureType_Alpha, f);      \
  }
  VELMOR_BRUSH_STAGE_LOADS(0)
  VELMOR_BRUSH_STAGE_LOADS(1)
  VELMOR_BRUSH_STAGE_LOADS(2)
  VELMOR_BRUSH_STAGE_LOADS(3)
#undef VELMOR_BRUSH_STAGE_LOADS

  // The remove family: the field and its file name are cleared (stages: the type too); the
  // texture is not given back.
  // Nothing in the game calls it; it completes the class's operations.
  virtual int RemoveBase();

  // The brush library's fallback brushes drop their extra maps through these.
  virtual int RemoveNormal();
  virtual int RemoveSpecular();
  virtual int RemoveBump();
  virtual int RemoveEmissive();
  virtual int RemoveLightMap();
  virtual int RemoveDetail();
  virtual int RemoveHeight();
  virtual int RemoveStage(int stage);
  // Nothing in the game calls it; it completes the class's operations.
  int RemoveStage0() {
    return RemoveStage(0);
  }

  int RemoveStage1() {
    return RemoveStage(1);
  }
  int RemoveStage2() {
    return RemoveStage(2);
  }
  int RemoveStage3() {
    return RemoveStage(3);
  }

  // The twelve texture queries answer the texture each field holds (none while it is empty).
  // Nothing in the game calls these; they complete the class's operations.
  virtual std::shared_ptr<VelmorTexture> GetBaseTexture() {
    return BaseTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetNormalTexture() {
    return NormalTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetSpecularTexture() {
    return SpecularTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetBumpTexture() {
    return BumpTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetEmissiveTexture() {
    return EmissiveTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetLightMapTexture() {
    return LightMapTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetDetailTexture() {
    return DetailTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetHeightTexture() {
    return HeightTexture;
  }
  virtual std::shared_ptr<VelmorTexture> GetStage0Texture() {
    return Stage0Texture;
  }
  virtual std::shared_ptr<VelmorTexture> GetStage1Texture() {
    return Stage1Texture;
  }
  virtual std::shared_ptr<VelmorTexture> GetStage2Texture() {
    return Stage2Texture;
  }
  virtual std::shared_ptr<VelmorTexture> GetStage3Texture() {
    return Stage3Texture;
  }

  // Asked by every paint of a mesh, one per stage. They answer none: the stage effects are reached
  // through StageEffect only and act through Update each step, not at the paint.
  virtual std::shared_ptr<VelmorTextureEffect> GetStage0TextureEffect() {
    return nullptr;
  }
  virtual std::shared_ptr<VelmorTextureEffect> GetStage1TextureEffect() {
    return nullptr;
  }
  virtual std::shared_ptr<VelmorTextureEffect> GetStage2TextureEffect() {
    return nullptr;
  }
  virtual std::shared_ptr<VelmorTextureEffect> GetStage3TextureEffect() {
    return nullptr;
  }

  std::shared_ptr<VelmorTexture>& StageTexture(int stage);
  // "**Warning** Texture Missing:<file> - Used in Brush:<category>/<name>" in the debug log.
  void ReportMissing(const std::string& file) const;
  std::string& StageTextureFilename(int stage);
  int& StageTextureType(int stage);
};
