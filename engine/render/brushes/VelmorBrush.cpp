#include "engine/render/brushes/VelmorBrush.h"

#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"

std::shared_ptr<VelmorBrush> VelmorBrush::StandardBrush;
std::shared_ptr<VelmorBrush> VelmorBrush::StandardActorBrush;

namespace {
const velmor::ClassStateReset kBrushState("VelmorBrush", velmor::StateLayer::Engine, [] {
  VelmorBrush::StandardBrush.reset();
  VelmorBrush::StandardActorBrush.reset();
});
}  // namespace
int VelmorBrush::LiveCount = 0;

namespace {

constexpr float kBrushBumpFactor = 20.0f;

VelmorGraphicsEngine* Engine() {
  return VelmorGraphicsEngine::Get();
}

// Loads one texture field; a failed load (no engine, or no texture handle) leaves the field empty
// and the file name "" and gives the cache's count back.
template <class Loader>
int LoadInto(const std::string& file, std::shared_ptr<VelmorTexture>& field, std::string& name,
             Loader load) {
  if (file.empty()) return 0;
  VelmorGraphicsEngine* engine = Engine();
  std::shared_ptr<VelmorTexture> t = engine ? load(*engine) : nullptr;
  if (t && t->TVTextureHandle == 0) {
    t->Destroy(1, 0);
    t.reset();
  }
  field = t;
  name = t ? file : std::string();
  return 0;
}

void Release(std::shared_ptr<VelmorTexture>& t) {
  if (t) t->Destroy(1, 0);
  t.reset();
}

}  // namespace

VelmorBrush::VelmorBrush() {
  ++LiveCount;
  VelmorReferenceCounter::_New("VelmorBrush");
  VelmorGraphicsEngine* engine = Engine();
  if (engine && VelmorGraphicsEngine::DefaultMaterial) Material = engine->CloneDefaultMaterial();
  if (!Material) Material = std::make_shared<VelmorMaterial>();
}

VelmorBrush::~VelmorBrush() {
  --LiveCount;
  VelmorReferenceCounter::_Delete("VelmorBrush");
}

int VelmorBrush::GetResourceUse() {
  return LiveCount;
}

std::shared_ptr<VelmorTexture>& VelmorBrush::StageTexture(int stage) {
  switch (stage) {
    case 0:
      return Stage0Texture;
    case 1:
      return Stage1Texture;
    case 2:
      return Stage2Texture;
    default:
      return Stage3Texture;
  }
}

std::string& VelmorBrush::StageTextureFilename(int stage) {
  switch (stage) {
    case 0:
      return Stage0TextureFilename;
    case 1:
      return Stage1TextureFilename;
    case 2:
      return Stage2TextureFilename;
    default:
      return Stage3TextureFilename;
  }
}

int& VelmorBrush::StageTextureType(int stage) {
  switch (stage) {
    case 0:
      return Stage0TextureType;
    case 1:
      return Stage1TextureType;
    case 2:
      return Stage2TextureType;
    default:
      return Stage3TextureType;
  }
}

int VelmorBrush::CloneBase(VelmorBrush& t) {
  t.LightingMode = LightingMode;
  t.MeshFormat = MeshFormat;
  t.BaseTextureFilename = BaseTextureFilename;
  t.NormalTextureFilename = NormalTextureFilename;
  t.SpecularTextureFilename = SpecularTextureFilename;
  t.BumpTextureFilename = BumpTextureFilename;
  t.EmissiveTextureFilename = EmissiveTextureFilename;
  t.LightMapTextureFilename = LightMapTextureFilename;
  t.DetailTextureFilename = DetailTextureFilename;
  t.HeightTextureFilename = HeightTextureFilename;
  for (int s = 0; s < 4; ++s) {
    t.StageTextureFilename(s) = StageTextureFilename(s);
    t.StageTextureType(s) = StageTextureType(s);
  }
  t.SimpleBlendingMode = SimpleBlendingMode;
  t.SourceBlendingMode = SourceBlendingMode;
  t.DestBlendingMode = DestBlendingMode;
  t.AlphaRef = AlphaRef;
  t.AlphaTest = AlphaTest;
  t.DepthWrite = DepthWrite;
  t.CatalogueCategory = CatalogueCategory;
  t.CatalogueName = CatalogueName;
  t.GlowEnabled = GlowEnabled;
  t.IgnoreGlow = IgnoreGlow;
  t.MotionBlurEnabled = MotionBlurEnabled;
  if (Effect) t.Effect = Effect->Clone();
  // Stage texture effects are cloned by the texture-effect layer when it exists; until then no
  // brush holds one.
  return 0;
}

std::shared_ptr<VelmorBrush> VelmorBrush::Clone() {
  auto copy = std::make_shared<VelmorBrush>();
  CloneBase(*copy);
  copy->Material = Material ? Material->Clone() : std::make_shared<VelmorMaterial>();
  copy->BaseTexture = BaseTexture;
  copy->NormalTexture = NormalTexture;
  copy->SpecularTexture = SpecularTexture;
  copy->BumpTexture = BumpTexture;
  copy->EmissiveTexture = EmissiveTexture;
  copy->LightMapTexture = LightMapTexture;
  copy->DetailTexture = DetailTexture;
  copy->HeightTexture = HeightTexture;
  for (int s = 0; s < 4; ++s) copy->StageTexture(s) = StageTexture(s);
  return copy;
}

int VelmorBrush::Destroy() {
  for (auto& e : StageEffect) e.reset();
  Material.reset();
  for (auto* t : {&BaseTexture, &NormalTexture, &SpecularTexture, &BumpTexture, &EmissiveTexture,
                  &LightMapTexture, &DetailTexture, &HeightTexture, &Stage0Texture, &Stage1Texture,
                  &Stage2Texture, &Stage3Texture}) {
    Release(*t);
  }
  return 0;
}

int VelmorBrush::Instantiate() {
  if (Instantiated == 1) return 0;
  Instantiated = 1;
  if (Material) Material->Instantiate();
  // Copies: a failed load clears the file-name field it reads from.
  if (!BaseTextureFilename.empty()) LoadBase(std::string(BaseTextureFilename));
  if (!NormalTextureFilename.empty()) LoadNormal(std::string(NormalTextureFilename));
  if (!SpecularTextureFilename.empty()) LoadSpecular(std::string(SpecularTextureFilename));
  if (!BumpTextureFilename.empty()) LoadBump(std::string(BumpTextureFilename));
  if (!EmissiveTextureFilename.empty()) LoadEmissive(std::string(EmissiveTextureFilename));
  if (!LightMapTextureFilename.empty()) LoadLightMap(std::string(LightMapTextureFilename));
  if (!DetailTextureFilename.empty()) LoadDetail(std::string(DetailTextureFilename));
  if (!HeightTextureFilename.empty()) LoadHeight(std::string(HeightTextureFilename));
  for (int s = 0; s < 4; ++s) {
    std::string file = StageTextureFilename(s);
    if (file.empty()) continue;
    int type = StageTextureType(s);
    if (type == TextureType_None) type = TextureType_Normal;
    if (type >= TextureType_Normal && type <= TextureType_Alpha) LoadStage(s, type, file);
  }
  if (Effect) Effect->Instantiate();
  return 0;
}

int VelmorBrush::LoadBase(const std::string& file) {
  return LoadInto(file, BaseTexture, BaseTextureFilename,
                  [&](VelmorGraphicsEngine& e) { return e.LoadTexture(file, ""); });
}
int VelmorBrush::LoadNormal(const std::string& file) {
  return LoadInto(file, NormalTexture, NormalTextureFilename,
                  [&](VelmorGraphicsEngine& e) { return e.LoadTexture(file, ""); });
}
int VelmorBrush::LoadSpecular(const std::string& file) {
  return LoadInto(file, SpecularTexture, SpecularTextureFilename,
                  [&](VelmorGraphicsEngine& e) { return e.LoadTexture(file, ""); });
}
int VelmorBrush::LoadBump(const std::string& file) {
  return LoadInto(file, BumpTexture, BumpTextureFilename, [&](VelmorGraphicsEngine& e) {
    return e.LoadBumpTexture(file, "", kBrushBumpFactor);
  });
}
int VelmorBrush::LoadEmissive(const std::string& file) {
  return LoadInto(file, EmissiveTexture, EmissiveTextureFilename,
                  [&](VelmorGraphicsEngine& e) { return e.LoadTexture(file, ""); });
}
int VelmorBrush::LoadLightMap(const std::string& file) {
  return LoadInto(file, LightMapTexture, LightMapTextureFilename,
                  [&](VelmorGraphicsEngine& e) { return e.LoadTexture(file, ""); });
}
int VelmorBrush::LoadDetail(const std::string& file) {
  return LoadInto(file, DetailTexture, DetailTextureFilename,
                  [&](VelmorGraphicsEngine& e) { return e.LoadTexture(file, ""); });
}
int VelmorBrush::LoadHeight(const std::string& file) {
  return LoadInto(file, HeightTexture, HeightTextureFilename, [&](VelmorGraphicsEngine& e) {
    return e.LoadBumpTexture(file, "", kBrushBumpFactor);
  });
}

int VelmorBrush::LoadStage(int stage, int type, const std::string& file) {
  if (file.empty() || stage < 0 || stage > 3) return 0;
  StageTextureType(stage) = type;
  return LoadInto(file, StageTexture(stage), StageTextureFilename(stage),
                  [&](VelmorGraphicsEngine& e) -> std::shared_ptr<VelmorTexture> {
                    switch (type) {
                      case TextureType_Bump:
                        return e.LoadBumpTexture(file, "", kBrushBumpFactor);
                      case TextureType_Volume:
                        return e.LoadVolumeTexture(file, "");
                      case TextureType_DUDV:
                        return e.LoadDUDVTexture(file, "");
                      case TextureType_Cube:
                        return e.LoadCubeTexture(file, "");
                      case TextureType_Alpha:
                        return e.LoadTextureWithAlphaChannel(file, "");
                      default:
                        return e.LoadTexture(file, "");
                    }
                  });
}
