/*
 * Creates, edits, looks up and deletes materials in one shared MaterialStore, addressed by the
 * index that Add returns. The accessors go through MATERIAL_OR_RETURN, which checks the wrapper
 * and finds the material before the method reads or changes it in place. Since the store is
 * shared, materials outlast the call and are visible to each live factory. Opacity exists twice,
 * as its own field and as the diffuse alpha, and only the create calls set both.
 */
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/surfaces/Materials.h"

namespace gfx = platform::gfx;
using tvsurf::Alive;
using tvsurf::FromEngineText;
using tvsurf::ToEngineText;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::MaterialFactory;
cTV_COLOR Color(const gfx::Vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
}  // namespace

// Declares m in the calling function and expects a parameter named material, so it fits once per
// body. A dead wrapper and an unknown index give the same result, and m points at the stored
// material, not a copy.
#define MATERIAL_OR_RETURN(result)                                 \
  if (!Alive(kKind, WrapperHandle)) return result;                 \
  gfx::Material* m = gfx::MaterialStore::Instance().Get(material); \
  if (!m) return result

int CTVMaterialFactory::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVMaterialFactory> CTVMaterialFactory::create() {
  return tvsurf::MakeOwned<CTVMaterialFactory>(gfx::CreateCarried(kKind));
}

// Everything except the name keeps gfx::Material's defaults, to be filled in later by the setters.
int CTVMaterialFactory::CreateMaterial(const std::string& name) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::Material m;
  m.name = ToEngineText(name);
  return gfx::MaterialStore::Instance().Add(std::move(m));
}

// Each level becomes a grey. Opacity goes into the diffuse alpha as well as its own field, while
// the other alphas are 1: diffuse 0.8 with opacity 0.5 gives (0.8, 0.8, 0.8, 0.5).
int CTVMaterialFactory::CreateLightMaterial(float ambient, float diffuse, float specular,
                                            float power, float emissive, float opacity,
                                            const std::string& name) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::Material m;
  m.name = ToEngineText(name);
  m.ambient = {ambient, ambient, ambient, 1};
  m.diffuse = {diffuse, diffuse, diffuse, opacity};
  m.specular = {specular, specular, specular, 1};
  m.emissive = {emissive, emissive, emissive, 1};
  m.power = power;
  m.opacity = opacity;
  return gfx::MaterialStore::Instance().Add(std::move(m));
}

// The colour fills ambient and diffuse, and its alpha also becomes the opacity. Specular, emissive
// and power stay at their defaults.
int CTVMaterialFactory::CreateMaterialQuick(float r, float g, float b, float a,
                                            const std::string& name) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::Material m;
  m.name = ToEngineText(name);
  m.ambient = {r, g, b, a};
  m.diffuse = {r, g, b, a};
  m.opacity = a;
  return gfx::MaterialStore::Instance().Add(std::move(m));
}

int CTVMaterialFactory::SetSpecular(int material, float r, float g, float b, float a) {
  MATERIAL_OR_RETURN(0);
  m->specular = {r, g, b, a};
  return 0;
}
int CTVMaterialFactory::SetAmbient(int material, float r, float g, float b, float a) {
  MATERIAL_OR_RETURN(0);
  m->ambient = {r, g, b, a};
  return 0;
}
int CTVMaterialFactory::SetDiffuse(int material, float r, float g, float b, float a) {
  MATERIAL_OR_RETURN(0);
  m->diffuse = {r, g, b, a};
  return 0;
}
int CTVMaterialFactory::SetEmissive(int material, float r, float g, float b, float a) {
  MATERIAL_OR_RETURN(0);
  m->emissive = {r, g, b, a};
  return 0;
}
int CTVMaterialFactory::SetPower(int material, float power) {
  MATERIAL_OR_RETURN(0);
  m->power = power;
  return 0;
}
// A failed lookup gives a default colour, which a caller cannot tell from a material that really
// has that colour.
cTV_COLOR CTVMaterialFactory::GetSpecular(int material) {
  MATERIAL_OR_RETURN(cTV_COLOR{});
  return Color(m->specular);
}
cTV_COLOR CTVMaterialFactory::GetAmbient(int material) {
  MATERIAL_OR_RETURN(cTV_COLOR{});
  return Color(m->ambient);
}
cTV_COLOR CTVMaterialFactory::GetDiffuse(int material) {
  MATERIAL_OR_RETURN(cTV_COLOR{});
  return Color(m->diffuse);
}
cTV_COLOR CTVMaterialFactory::GetEmissive(int material) {
  MATERIAL_OR_RETURN(cTV_COLOR{});
  return Color(m->emissive);
}
// The stored power keeps its fraction; only this answer loses it, so 12.9 reads as 12 and 0.5 as
// 0.
int CTVMaterialFactory::GetPower(int material) {
  MATERIAL_OR_RETURN(0);
  return static_cast<int>(m->power);  // truncation toward zero
}
// Clears the shared store, including materials made through other factories.
int CTVMaterialFactory::DeleteAllMaterials() {
  if (Alive(kKind, WrapperHandle)) gfx::MaterialStore::Instance().DeleteAll();
  return 0;
}
// The store's own answer is dropped and 0 is returned either way; IsMaterialActive tells whether
// the index still names a material.
int CTVMaterialFactory::DeleteMaterial(int material) {
  if (Alive(kKind, WrapperHandle)) gfx::MaterialStore::Instance().Delete(material);
  return 0;
}
int CTVMaterialFactory::GetMaterialByName(const std::string& name) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  return gfx::MaterialStore::Instance().FindByName(ToEngineText(name));
}
int CTVMaterialFactory::GetCount() {
  return Alive(kKind, WrapperHandle) ? gfx::MaterialStore::Instance().Count() : 0;
}
// Each stored material counts as active, which agrees with IsMaterialActive answering 1 for
// whatever it finds.
int CTVMaterialFactory::GetActiveCount() {
  return GetCount();
}
int CTVMaterialFactory::IsMaterialActive(int material) {
  MATERIAL_OR_RETURN(0);
  return 1;
}
std::string CTVMaterialFactory::GetMaterialName(int material) {
  MATERIAL_OR_RETURN(std::string());
  return FromEngineText(m->name);
}
// Changes the separate opacity field and leaves the diffuse alpha alone, the reverse of
// SetDiffuse.
int CTVMaterialFactory::SetOpacity(int material, float opacity) {
  MATERIAL_OR_RETURN(0);
  m->opacity = opacity;
  return 0;
}
float CTVMaterialFactory::GetOpacity(int material) {
  MATERIAL_OR_RETURN(0.0f);
  return m->opacity;
}
// Only the flag changes, so the absorption, scattering and ratio values can be set before or after
// it.
int CTVMaterialFactory::EnablePRTSubSurface(int material, int enable) {
  MATERIAL_OR_RETURN(0);
  m->prtEnabled = enable;
  return 0;
}
int CTVMaterialFactory::SetPRTSubSurfAbsorption(int material, float r, float g, float b) {
  MATERIAL_OR_RETURN(0);
  m->prtAbsorption = {r, g, b};
  return 0;
}
int CTVMaterialFactory::SetPRTSurfReducedScattering(int material, float r, float g, float b) {
  MATERIAL_OR_RETURN(0);
  m->prtScattering = {r, g, b};
  return 0;
}
int CTVMaterialFactory::SetPRTSubSurfRefractionIndexRatio(int material, float ratio) {
  MATERIAL_OR_RETURN(0);
  m->prtRefraction = ratio;
  return 0;
}
int CTVMaterialFactory::Duplicate(int material, const std::string& name) {
  MATERIAL_OR_RETURN(0);
  // Copied by value before Add, so the new material is independent of the old one. The name is
  // always replaced; leaving it out passes an empty name and does not inherit the original's.
  gfx::Material copy = *m;
  copy.name = ToEngineText(name);
  return gfx::MaterialStore::Instance().Add(std::move(copy));
}
int CTVMaterialFactory::SetMaterialName(int material, const std::string& name) {
  MATERIAL_OR_RETURN(0);
  // The lookup above serves only as an existence check. The change goes through the store's Rename
  // and not through m, which leaves the handling of names to the store.
  gfx::MaterialStore::Instance().Rename(material, ToEngineText(name));
  return 0;
}
