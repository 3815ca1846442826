/*
 * Describes how a surface is painted: a material, twelve texture slots, blending and depth
 * settings, and optional effects. CreateFromNode fills in settings and file names only;
 * Instantiate then loads the textures through the graphics engine, which must exist by then,
 * because a failed load empties the file name. Update hands the entity to the effects, and Destroy
 * gives the textures back and releases the script handle. Saving and the link checks work from the
 * file names, not from the loaded textures, so a name and its texture have to change together.
 */
#include "engine/render/brushes/VelmorBrush.h"

#include <libxml/tree.h>

#include <filesystem>
#include <system_error>

#include "engine/files/DataFiles.h"
#include "engine/objects/VelmorReferenceCounter.h"
#include "engine/render/brushes/BrushXml.h"
#include "engine/render/brushes/VelmorBrushEffect.h"
#include "engine/render/brushes/VelmorMaterial.h"
#include "engine/render/brushes/VelmorTextureEffect.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "platform/os/FileReplace.h"

namespace bx = velmor::brushxml;

std::shared_ptr<VelmorBrush> VelmorBrush::StandardBrush;
std::shared_ptr<VelmorBrush> VelmorBrush::StandardActorBrush;

namespace {
// Drops the two class-wide brushes when the engine layer's state is reset; a brush that is also
// held elsewhere lives on.
const velmor::ClassStateReset kBrushState("VelmorBrush", velmor::StateLayer::Engine, [] {
  VelmorBrush::StandardBrush.reset();
  VelmorBrush::StandardActorBrush.reset();
});
}  // namespace
// Not part of the reset above: it follows constructors and destructors, so setting it to 0 while
// brushes are still alive would make it go negative later.
int VelmorBrush::LiveCount = 0;

namespace {

// Shared by the bump slot, the height slot and free stages of type TextureType_Bump.
constexpr float kBrushBumpFactor = 20.0f;

VelmorGraphicsEngine* Engine() {
  return VelmorGraphicsEngine::Get();
}

// Loads one texture field; a failed load (no engine, or no texture handle) leaves the field empty
// and the file name "" and gives the cache's count back.
template <class Loader>
int LoadInto(const std::string& file, std::shared_ptr<VelmorTexture>& field, std::string& name,
             Loader load) {
  // An empty name leaves the slot as it was, so loading "" does not clear a texture; the Remove
  // methods do that.
  if (file.empty()) return 0;
  VelmorGraphicsEngine* engine = Engine();
  std::shared_ptr<VelmorTexture> t = engine ? load(*engine) : nullptr;
  // The engine can return a texture object that has no handle. It is treated like no texture at
  // all, but has to be given back first.
  if (t && t->TVTextureHandle == 0) {
    t->Destroy(1, 0);
    t.reset();
  }
  // Texture and name are set together, so after a call with a non-empty file an empty name means
  // that the load failed. Instantiate relies on this to report missing files.
  field = t;
  name = t ? file : std::string();
  return 0;
}

// Empties the caller's field as well, so releasing the same slot a second time does nothing.
void Release(std::shared_ptr<VelmorTexture>& t) {
  if (t) t->Destroy(1, 0);
  t.reset();
}

}  // namespace

// Gives the brush a material of its own: a clone of the engine's default one when there is an
// engine and a default, otherwise a new one. The second test also covers a clone that comes back
// null. Because it is a clone, setting colours on this brush does not alter the default material.
VelmorBrush::VelmorBrush() {
  ++LiveCount;
  VelmorReferenceCounter::_New("VelmorBrush");
  VelmorGraphicsEngine* engine = Engine();
  if (engine && VelmorGraphicsEngine::DefaultMaterial) Material = engine->CloneDefaultMaterial();
  if (!Material) Material = std::make_shared<VelmorMaterial>();
}

VelmorBrush::~VelmorBrush() {
  --LiveCount;
  // The name must match the one given to _New in the constructor, or the two would count under
  // different records.
  VelmorReferenceCounter::_Delete("VelmorBrush");
}

int VelmorBrush::GetResourceUse() {
  return LiveCount;
}

// Returns a reference so that callers can assign to the slot. A number outside 0 to 2 lands on
// stage 3, so code that takes a stage from outside has to check the range first, as LoadStage and
// RemoveStage do.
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

// Follows the same mapping as StageTexture; the two must agree, since LoadInto writes the texture
// and the name of a stage as a pair.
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

// Copies settings, file names and effects into an existing brush and leaves the material and the
// loaded textures to the caller; Clone adds those. Instantiated is not carried over, so the target
// keeps its own value.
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
  // The effects are cloned, not shared, so the two brushes do not work on the same effect object.
  // Where this brush has none, the target keeps what it had.
  if (Effect) t.Effect = Effect->Clone();
  for (std::size_t s = 0; s < StageEffect.size(); ++s) {
    if (StageEffect[s]) t.StageEffect[s] = StageEffect[s]->Clone();
  }
  return 0;
}

std::shared_ptr<VelmorBrush> VelmorBrush::Clone() {
  auto copy = std::make_shared<VelmorBrush>();
  CloneBase(*copy);
  // After Destroy this brush has no material; the copy gets a new one, so it can still take
  // colours.
  copy->Material = Material ? Material->Clone() : std::make_shared<VelmorMaterial>();
  // From here on the copy points at the same texture objects as the original; nothing is loaded
  // again.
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

// Lets go of the stage effects, the material and the twelve textures, then of the script handle.
// The file names stay, and the emptied fields make a repeated call harmless for the textures.
int VelmorBrush::Destroy() {
  for (auto& e : StageEffect) e.reset();
  Material.reset();
  // The list holds the addresses of the fields, so that Release empties the members themselves and
  // not copies of the pointers.
  for (auto* t : {&BaseTexture, &NormalTexture, &SpecularTexture, &BumpTexture, &EmissiveTexture,
                  &LightMapTexture, &DetailTexture, &HeightTexture, &Stage0Texture, &Stage1Texture,
                  &Stage2Texture, &Stage3Texture}) {
    Release(*t);
  }
  // Last: releasing the script handle may release the brush itself.
  return VelmorLibraryObject::Destroy();
}

// Loads what the file names ask for, once per brush. It returns 0 even when textures are missing;
// those show up in the log and as emptied names.
int VelmorBrush::Instantiate() {
  if (Instantiated == 1) return 0;
  // Set before the loads, so a later call neither loads again nor retries a texture that failed.
  Instantiated = 1;
  if (Material) Material->Instantiate();
  // Copies: a failed load clears the file-name field it reads from. The brush paints on without
  // the texture; the log names the file and the brush.
  auto load = [this](std::string& field, int (VelmorBrush::*loader)(const std::string&)) {
    // An unused slot has to be skipped here: its name would still be empty after the loader and
    // would be logged as missing.
    if (field.empty()) return;
    const std::string file = field;
    (this->*loader)(file);
    if (field.empty()) ReportMissing(file);
  };
  load(BaseTextureFilename, &VelmorBrush::LoadBase);
  load(NormalTextureFilename, &VelmorBrush::LoadNormal);
  load(SpecularTextureFilename, &VelmorBrush::LoadSpecular);
  load(BumpTextureFilename, &VelmorBrush::LoadBump);
  load(EmissiveTextureFilename, &VelmorBrush::LoadEmissive);
  load(LightMapTextureFilename, &VelmorBrush::LoadLightMap);
  load(DetailTextureFilename, &VelmorBrush::LoadDetail);
  load(HeightTextureFilename, &VelmorBrush::LoadHeight);
  for (int s = 0; s < 4; ++s) {
    std::string file = StageTextureFilename(s);
    if (file.empty()) continue;
    int type = StageTextureType(s);
    // A stage with a file but no type is loaded as an ordinary texture, and LoadStage then stores
    // TextureType_Normal as its type.
    if (type == TextureType_None) type = TextureType_Normal;
    // A type outside the known range is passed over, and the stage keeps its name without a
    // texture. Without this test LoadStage would fall into its default case and load the file as
    // an ordinary texture.
    if (type < TextureType_Normal || type > TextureType_Alpha) continue;
    LoadStage(s, type, file);
    if (StageTextureFilename(s).empty()) ReportMissing(file);
  }
  if (Effect) Effect->Instantiate();
  return 0;
}

// This and the loaders below differ only in the pair of fields they fill and the engine call they
// use. They return 0 on failure too; a caller can tell by the file name field, which is then
// empty.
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
// Height maps go through the engine's bump loader with the same factor as LoadBump.
int VelmorBrush::LoadHeight(const std::string& file) {
  return LoadInto(file, HeightTexture, HeightTextureFilename, [&](VelmorGraphicsEngine& e) {
    return e.LoadBumpTexture(file, "", kBrushBumpFactor);
  });
}

int VelmorBrush::LoadStage(int stage, int type, const std::string& file) {
  // The range test is needed because the stage accessors would send a stray number such as 7 to
  // stage 3.
  if (file.empty() || stage < 0 || stage > 3) return 0;
  // Recorded before the load, so the type stays even when the load fails and the name is emptied.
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
                      // Takes TextureType_Normal and also any value not listed above, since the
                      // type is not checked in this method.
                      default:
                        return e.LoadTexture(file, "");
                    }
                  });
}

// ---- Plain settings ----

int VelmorBrush::SetLightingMode(int mode) {
  // Like the other plain setters here, this stores the value as given, with no range check and no
  // call to the engine.
  LightingMode = mode;
  return 0;
}
int VelmorBrush::GetLightingMode() {
  return LightingMode;
}
int VelmorBrush::EnableDepthWrite() {
  DepthWrite = 1;
  return 0;
}
int VelmorBrush::DisableDepthWrite() {
  DepthWrite = 0;
  return 0;
}
int VelmorBrush::ToggleDepthWrite() {
  // Any non-zero value counts as on, so 1 and 2 both become 0.
  DepthWrite = DepthWrite == 0 ? 1 : 0;
  return 0;
}
int VelmorBrush::GetDepthWriteEnabled() {
  return DepthWrite;
}
int VelmorBrush::SetMeshFormat(int format) {
  MeshFormat = format;
  return 0;
}
int VelmorBrush::GetMeshFormat() {
  return MeshFormat;
}
int VelmorBrush::SetSimpleBlendingMode(int mode) {
  SimpleBlendingMode = mode;
  return 0;
}
int VelmorBrush::SetSourceBlendingMode(int mode) {
  SourceBlendingMode = mode;
  return 0;
}
int VelmorBrush::SetDestBlendingMode(int mode) {
  DestBlendingMode = mode;
  return 0;
}
int VelmorBrush::EnableTextureClamping() {
  TextureClamping = 1;
  return 0;
}
int VelmorBrush::DisableTextureClamping() {
  TextureClamping = 0;
  return 0;
}
int VelmorBrush::TextureClampingEnabled() {
  return TextureClamping;
}

// ---- Material forwarding ----
// A brush always has a material (the constructor makes one); one dropped by Destroy reads as the
// zero values.

int VelmorBrush::SetSpecular(float r, float g, float b, float a) {
  return Material ? Material->SetSpecular(r, g, b, a) : 0;
}
int VelmorBrush::SetAmbient(float r, float g, float b, float a) {
  return Material ? Material->SetAmbient(r, g, b, a) : 0;
}
int VelmorBrush::SetDiffuse(float r, float g, float b, float a) {
  return Material ? Material->SetDiffuse(r, g, b, a) : 0;
}
int VelmorBrush::SetEmissive(float r, float g, float b, float a) {
  return Material ? Material->SetEmissive(r, g, b, a) : 0;
}
int VelmorBrush::SetPower(float p) {
  return Material ? Material->SetPower(p) : 0;
}
int VelmorBrush::SetOpacity(float o) {
  return Material ? Material->SetOpacity(o) : 0;
}
cTV_COLOR VelmorBrush::GetSpecular() {
  return Material ? Material->GetSpecular() : cTV_COLOR{};
}
cTV_COLOR VelmorBrush::GetAmbient() {
  return Material ? Material->GetAmbient() : cTV_COLOR{};
}
cTV_COLOR VelmorBrush::GetDiffuse() {
  return Material ? Material->GetDiffuse() : cTV_COLOR{};
}
cTV_COLOR VelmorBrush::GetEmissive() {
  return Material ? Material->GetEmissive() : cTV_COLOR{};
}
// Reads through GetSpecular, so the four arguments are written even after Destroy has dropped the
// material; they are then zeros. The three methods below work the same way.
int VelmorBrush::GetfSpecular(float& r, float& g, float& b, float& a) {
  const cTV_COLOR c = GetSpecular();
  r = c.r, g = c.g, b = c.b, a = c.a;
  return 0;
}
int VelmorBrush::GetfAmbient(float& r, float& g, float& b, float& a) {
  const cTV_COLOR c = GetAmbient();
  r = c.r, g = c.g, b = c.b, a = c.a;
  return 0;
}
int VelmorBrush::GetfDiffuse(float& r, float& g, float& b, float& a) {
  const cTV_COLOR c = GetDiffuse();
  r = c.r, g = c.g, b = c.b, a = c.a;
  return 0;
}
int VelmorBrush::GetfEmissive(float& r, float& g, float& b, float& a) {
  const cTV_COLOR c = GetEmissive();
  r = c.r, g = c.g, b = c.b, a = c.a;
  return 0;
}
float VelmorBrush::GetPower() {
  return Material ? Material->GetPower() : 0.0f;
}

// ---- The remove family ----

int VelmorBrush::RemoveBase() {
  // The name has to go along with the texture: SaveToNode, ExportResourceList and CheckBrokenLinks
  // read the names and would go on listing the file.
  BaseTexture.reset();
  BaseTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveNormal() {
  NormalTexture.reset();
  NormalTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveSpecular() {
  SpecularTexture.reset();
  SpecularTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveBump() {
  BumpTexture.reset();
  BumpTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveEmissive() {
  EmissiveTexture.reset();
  EmissiveTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveLightMap() {
  LightMapTexture.reset();
  LightMapTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveDetail() {
  DetailTexture.reset();
  DetailTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveHeight() {
  HeightTexture.reset();
  HeightTextureFilename.clear();
  return 0;
}
int VelmorBrush::RemoveStage(int stage) {
  if (stage < 0 || stage > 3) return 0;
  StageTexture(stage).reset();
  StageTextureFilename(stage).clear();
  // Clears the type as well, so the stage does not pass its old type on when a file name is set
  // later without one.
  StageTextureType(stage) = TextureType_None;
  return 0;
}

// ---- Per step, shadows, resources ----

int VelmorBrush::Update(Velmor3DEntity& entity, int group) {
  if (Effect) Effect->Update(entity);
  if (auto* mesh = dynamic_cast<Velmor3DMesh*>(&entity)) {
    for (int s = 0; s < 4; ++s) {
      if (const auto& effect = StageEffect[static_cast<std::size_t>(s)]) {
        effect->Update(*mesh, group, s);
      }
    }
  }
  return 0;
}

int VelmorBrush::UpdateDynamicShadowMap() {
  return VelmorShadowMappingSystem::UpdateBrush(*this);
}

namespace {

// The twelve file names in the order the broken-link check reports them.
std::array<const std::string*, 12> LinkOrder(const VelmorBrush& b) {
  // ExportResourceList walks this list too, so a slot left out here would be missing from both the
  // export and the check.
  return {&b.Stage0TextureFilename,   &b.Stage1TextureFilename,   &b.Stage2TextureFilename,
          &b.Stage3TextureFilename,   &b.BaseTextureFilename,     &b.BumpTextureFilename,
          &b.SpecularTextureFilename, &b.EmissiveTextureFilename, &b.DetailTextureFilename,
          &b.LightMapTextureFilename, &b.HeightTextureFilename,   &b.NormalTextureFilename};
}

}  // namespace

int VelmorBrush::ExportResourceList(std::map<std::string, std::string>& list) {
  for (const std::string* file : LinkOrder(*this)) {
    // Key and value are the same name, so a file used in two slots, or already listed by another
    // brush, appears once.
    if (!file->empty()) list[*file] = *file;
  }
  return 0;
}

// Used both after a failed load and by the link check. For file "a.dds" in the brush "Brick" of
// category "Walls" the line ends in "Texture Missing:a.dds - Used in Brush:Walls/Brick".
void VelmorBrush::ReportMissing(const std::string& file) const {
  TDebugger::DebugLog("**Warning** Texture Missing:" + file +
                      " - Used in Brush:" + CatalogueCategory + "/" + CatalogueName);
}

// Looks only at whether the files exist; it loads nothing and changes no field. The result is 0
// either way, and the findings are in the log.
int VelmorBrush::CheckBrokenLinks() {
  for (const std::string* file : LinkOrder(*this)) {
    if (file->empty()) continue;
    if (velmor::datafiles::GetFileType(*file) == velmor::datafiles::kNoFile) ReportMissing(*file);
  }
  return 0;
}

// ---- XML ----

namespace {

// The element names pair up by position with the members returned by Aspects; changing the order
// of one without the other would save an effect under the wrong name.
const char* const kAspectNames[5] = {"TranslateUEffect", "TranslateVEffect", "ScaleUEffect",
                                     "ScaleVEffect", "RotationEffect"};

// Returns the addresses of the members so that CreateFromNode can assign new effects through them.
std::array<std::shared_ptr<VelmorTextureAspectEffect>*, 5> Aspects(VelmorTextureEffect& e) {
  return {&e.TranslateUEffect, &e.TranslateVEffect, &e.ScaleUEffect, &e.ScaleVEffect,
          &e.RotationEffect};
}

// A value other than 0 or 1 writes no attribute. On reading, a missing switch counts as off,
// except DepthWrite, where it counts as on.
void SetSwitch(xmlNode* node, const char* name, int value) {
  if (value == 1) bx::SetText(node, name, "True");
  if (value == 0) bx::SetText(node, name, "False");
}

// The prefix and a letter form the attribute name: "Ambient" gives AmbientR, AmbientG, AmbientB
// and AmbientA. ReadColour must build the same names.
void SetColour(xmlNode* node, const std::string& prefix, const cTV_COLOR& c) {
  bx::SetFloat(node, (prefix + "R").c_str(), c.r);
  bx::SetFloat(node, (prefix + "G").c_str(), c.g);
  bx::SetFloat(node, (prefix + "B").c_str(), c.b);
  bx::SetFloat(node, (prefix + "A").c_str(), c.a);
}

struct Colour {
  float r, g, b, a;
};
Colour ReadColour(const xmlNode* node, const std::string& prefix) {
  return {bx::Float(node, (prefix + "R").c_str()), bx::Float(node, (prefix + "G").c_str()),
          bx::Float(node, (prefix + "B").c_str()), bx::Float(node, (prefix + "A").c_str())};
}

std::string ForwardSlashed(const xmlNode* node, const char* name) {
  return velmor::datafiles::ForwardSlashes(bx::Text(node, name));
}

struct NamedFile {
  const char* attribute;
  std::string VelmorBrush::*field;
};
// One table serves both saving and loading, so the attribute names cannot drift apart. A new named
// map needs an entry here to be kept in the XML.
constexpr NamedFile kNamedFiles[] = {
    {"BaseTextureFilename", &VelmorBrush::BaseTextureFilename},
    {"NormalTextureFilename", &VelmorBrush::NormalTextureFilename},
    {"SpecularTextureFilename", &VelmorBrush::SpecularTextureFilename},
    {"BumpTextureFilename", &VelmorBrush::BumpTextureFilename},
    {"EmissiveTextureFilename", &VelmorBrush::EmissiveTextureFilename},
    {"LightMapTextureFilename", &VelmorBrush::LightMapTextureFilename},
    {"DetailTextureFilename", &VelmorBrush::DetailTextureFilename},
    {"HeightTextureFilename", &VelmorBrush::HeightTextureFilename},
};

// The file, line and (in a library) brush an element comes from, for warnings.
std::string Where(const xmlNode* element) {
  // Stays in place for a document without a URL, such as one built in memory.
  std::string file = "(memory)";
  if (element && element->doc && element->doc->URL) {
    file = reinterpret_cast<const char*>(element->doc->URL);
  }
  std::string where = "in " + file + " line " + std::to_string(xmlGetLineNo(element));
  // Climbs from the element to the nearest ancestor with a LibraryName, since a BrushEffect
  // element usually sits inside the brush that carries the name. The loop ends at the document
  // node, which is not an element.
  for (const xmlNode* n = element; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
    const std::string name = bx::Text(n, "LibraryName");
    if (!name.empty()) return where + ", Brush:" + bx::Text(n, "LibraryCategory") + "/" + name;
  }
  return where;
}

}  // namespace

// Writes the settings as attributes of the given element and the effects as its children. The
// catalogue category and name are not written here. A null node writes nothing and still returns
// 0.
int VelmorBrush::SaveToNode(xmlNode* node) {
  if (!node) return 0;
  bx::SetInt(node, "LightingMode", LightingMode);
  bx::SetInt(node, "MeshFormat", MeshFormat);
  bx::SetInt(node, "SimpleBlendingMode", SimpleBlendingMode);
  bx::SetInt(node, "SourceBlendingMode", SourceBlendingMode);
  bx::SetInt(node, "DestBlendingMode", DestBlendingMode);
  SetSwitch(node, "IgnoreGlow", IgnoreGlow);
  SetSwitch(node, "GlowEnabled", GlowEnabled);
  SetSwitch(node, "MotionBlurEnabled", MotionBlurEnabled);
  // Goes through the getters, which give zeros when Destroy has dropped the material.
  SetColour(node, "Ambient", GetAmbient());
  SetColour(node, "Diffuse", GetDiffuse());
  SetColour(node, "Emissive", GetEmissive());
  SetColour(node, "Specular", GetSpecular());
  bx::SetFloat(node, "SpecularPower", GetPower());
  SetSwitch(node, "AlphaTest", AlphaTest);
  bx::SetInt(node, "AlphaRef", AlphaRef);
  SetSwitch(node, "DepthWrite", DepthWrite);
  // Unused slots are written as empty attributes, which read back the same as missing ones.
  for (const NamedFile& f : kNamedFiles) bx::SetText(node, f.attribute, this->*f.field);
  for (int s = 0; s < 4; ++s) {
    bx::SetText(node, ("Stage" + std::to_string(s) + "TextureFilename").c_str(),
                StageTextureFilename(s));
  }
  for (int s = 0; s < 4; ++s) {
    bx::SetInt(node, ("Stage" + std::to_string(s) + "TextureType").c_str(), StageTextureType(s));
  }
  SetSwitch(node, "TextureClamping", TextureClamping);
  for (int s = 0; s < 4; ++s) {
    const auto& effect = StageEffect[static_cast<std::size_t>(s)];
    if (!effect) continue;
    xmlNode* child = bx::AddChild(node, "TextureEffect");
    // Stages without an effect get no element, so the number has to be stored: an effect on stage
    // 2 alone gives a single TextureEffect with Index 2.
    bx::SetInt(child, "Index", s);
    auto aspects = Aspects(*effect);
    for (std::size_t k = 0; k < aspects.size(); ++k) {
      if (*aspects[k]) (*aspects[k])->SaveToNode(bx::AddChild(child, kAspectNames[k]));
    }
  }
  if (Effect) {
    xmlNode* child = bx::AddChild(node, "BrushEffect");
    // CreateFromNode needs this number to make the right kind of effect before that effect can
    // read its own data.
    bx::SetInt(child, "EffectType", Effect->GetBrushEffectType());
    Effect->ExportToNode(child);
  }
  return 0;
}

// Builds a brush from an element without loading any texture; Instantiate does that later.
// Settings are overwritten even when their attribute is missing, so an absent number becomes 0 and
// not the constructor's value.
std::shared_ptr<VelmorBrush> VelmorBrush::CreateFromNode(const xmlNode* node) {
  auto b = std::make_shared<VelmorBrush>();
  b->LightingMode = bx::Int(node, "LightingMode");
  b->MeshFormat = bx::Int(node, "MeshFormat");
  b->SimpleBlendingMode = bx::Int(node, "SimpleBlendingMode");
  b->SourceBlendingMode = bx::Int(node, "SourceBlendingMode");
  b->DestBlendingMode = bx::Int(node, "DestBlendingMode");
  // Only the exact words count: "true" in lower case is not a switch that is on.
  b->IgnoreGlow = bx::Text(node, "IgnoreGlow") == "True" ? 1 : 0;
  b->GlowEnabled = bx::Text(node, "GlowEnabled") == "True" ? 1 : 0;
  b->MotionBlurEnabled = bx::Text(node, "MotionBlurEnabled") == "True" ? 1 : 0;
  // With the four Ambient attributes missing this gives zeros, which replace the colour that came
  // with the default material; the other colours behave alike.
  const Colour ambient = ReadColour(node, "Ambient");
  b->SetAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
  const Colour diffuse = ReadColour(node, "Diffuse");
  b->SetDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
  const Colour emissive = ReadColour(node, "Emissive");
  b->SetEmissive(emissive.r, emissive.g, emissive.b, emissive.a);
  const Colour specular = ReadColour(node, "Specular");
  b->SetSpecular(specular.r, specular.g, specular.b, specular.a);
  b->SetPower(bx::Float(node, "SpecularPower"));
  b->AlphaTest = bx::Text(node, "AlphaTest") == "True" ? 1 : 0;
  b->AlphaRef = bx::Int(node, "AlphaRef");
  // Depth writes are on unless the element says "False"; any other word turns them off.
  const std::string depthWrite = bx::Text(node, "DepthWrite");
  b->DepthWrite = (depthWrite == "True" || depthWrite.empty()) ? 1 : 0;
  for (const NamedFile& f : kNamedFiles) (*b).*f.field = ForwardSlashed(node, f.attribute);
  for (int s = 0; s < 4; ++s) {
    b->StageTextureFilename(s) =
        ForwardSlashed(node, ("Stage" + std::to_string(s) + "TextureFilename").c_str());
  }
  // A free stage takes the place of the named maps it would otherwise be drawn over.
  if (!b->Stage0TextureFilename.empty()) b->BaseTextureFilename.clear();
  // Stage 1 displaces two maps: with both Stage1TextureFilename and NormalTextureFilename given,
  // only the stage file is kept, and a later save writes the normal map's name as empty.
  if (!b->Stage1TextureFilename.empty()) {
    b->BumpTextureFilename.clear();
    b->NormalTextureFilename.clear();
  }
  for (int s = 0; s < 4; ++s) {
    // Taken over unchecked; Instantiate deals with a missing or out-of-range type.
    b->StageTextureType(s) = bx::Int(node, ("Stage" + std::to_string(s) + "TextureType").c_str());
  }
  b->TextureClamping = bx::Text(node, "TextureClamping") == "True" ? 1 : 0;
  for (xmlNode* child : velmor::xml::ChildElements(node)) {
    if (velmor::xml::IsElement(child, "TextureEffect")) {
      const int index = bx::Int(child, "Index");
      // Must come before the array access below. A missing Index reads as 0 and so means stage 0.
      if (index < 0 || index > 3) continue;
      auto& effect = b->StageEffect[static_cast<std::size_t>(index)];
      // Two TextureEffect elements with the same Index fill one effect; where both contain the
      // same aspect, the later one wins.
      if (!effect) effect = std::make_shared<VelmorTextureEffect>();
      auto aspects = Aspects(*effect);
      for (xmlNode* aspect : velmor::xml::ChildElements(child)) {
        for (std::size_t k = 0; k < aspects.size(); ++k) {
          if (velmor::xml::IsElement(aspect, kAspectNames[k])) {
            *aspects[k] = VelmorTextureAspectEffect::CreateFromNode(aspect);
          }
        }
      }
    } else if (velmor::xml::IsElement(child, "BrushEffect")) {
      const int type = bx::Int(child, "EffectType");
      // With several BrushEffect elements the last one counts, and if its type is unknown the
      // brush ends up without an effect.
      b->Effect = VelmorBrushEffect::CreateBrushEffect(type);
      if (b->Effect) {
        b->Effect->ImportFromNode(child);
      } else {
        // The brush still paints, without a shader.
        TDebugger::DebugLog("**Warning** Unknown brush effect type " +
                            bx::Text(child, "EffectType") + " - " + Where(child));
      }
    }
  }
  return b;
}

// Writes the brush as the root element of a new document. Returns -1, with a log line, when the
// text cannot be produced or the file cannot be replaced; an empty file name does nothing and
// returns 0.
int VelmorBrush::SaveToFile(const std::string& file) {
  if (file.empty()) return 0;
  xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  // Frees the document on both ways out. The root element belongs to the document once it is set,
  // so it needs no release of its own.
  velmor::XmlDocument owner(doc);
  xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("VelmorBrush"));
  xmlDocSetRootElement(doc, root);
  SaveToNode(root);
  const std::string target = velmor::datafiles::ResolveDiskPath(file);
  // Stays null if libxml2 cannot produce the text, which the test below treats as a failed save.
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
  const bool ok =
      text && platform::os::ReplaceFile(target, std::string_view(reinterpret_cast<char*>(text),
                                                                 static_cast<std::size_t>(size)));
  // The buffer was allocated by libxml2, and ReplaceFile reads it through a view, so it may be
  // freed only after that call.
  xmlFree(text);
  if (!ok) {
    TDebugger::DebugLog("Brush could not be saved to " + file, 1);
    return -1;
  }
  return 0;
}

// Returns null when the name is not a file or does not parse. The brush it returns still needs
// Instantiate before it has textures.
std::shared_ptr<VelmorBrush> VelmorBrush::LoadFromFile(const std::string& file) {
  if (velmor::datafiles::GetFileType(file) != velmor::datafiles::kFile) return nullptr;
  velmor::XmlDocument doc = velmor::datafiles::ParseXml(file);
  if (!doc) return nullptr;
  // The document is freed when this function returns, so the brush must not keep pointers into its
  // nodes.
  return CreateFromNode(doc.Root());
}
