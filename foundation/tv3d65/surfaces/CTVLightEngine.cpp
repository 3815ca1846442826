/*
 * Creates, edits, queries and deletes lights held in one shared LightStore and addressed by
 * integer index. A create call fills a gfx::Light and returns the index from Add; later calls pass
 * that index through LIGHT_OR_RETURN, which checks the wrapper, finds the light and lets the
 * method change it in place. The lights belong to the store and not to a wrapper, so each live
 * light engine sees and can delete the same ones. Names are converted with ToEngineText on the way
 * in and FromEngineText on the way out.
 */
#include "foundation/tv3d65/surfaces/CTVLightEngine.h"

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/surfaces/Lights.h"

namespace gfx = platform::gfx;
using tvsurf::Alive;
using tvsurf::FromEngineText;
using tvsurf::ToEngineText;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::LightEngine;

// Light colours have three components, so the record's alpha is dropped here; WithRgb needs one
// supplied on the way back.
gfx::Vec3 Rgb(const cTV_COLOR& c) {
  return {c.r, c.g, c.b};
}
cTV_COLOR WithRgb(const gfx::Vec3& v, float alpha) {
  return {v.x, v.y, v.z, alpha};
}

// Enabled state, cube map, falloff and the property arrays have no counterpart in the record and
// stay at gfx::Light's defaults. SetLight therefore has to carry them over itself.
gfx::Light FromRecord(const cTV_LIGHT& d, const std::string& name) {
  gfx::Light l;
  l.name = name;
  l.type = d.LType;
  l.position = ToGfx(d.Position);
  l.direction = ToGfx(d.Direction);
  l.ambient = Rgb(d.Ambient);
  l.diffuse = Rgb(d.Diffuse);
  l.specular = Rgb(d.Specular);
  l.range = d.Range;
  l.phi = d.Phi;
  l.theta = d.Theta;
  l.attenuation = ToGfx(d.Attenuation);
  l.managed = d.bManaged;
  return l;
}
}  // namespace

// Declares l in the calling function and reads its parameter named light, so use it once, at the
// top of the body. The wrapper is checked before the store is asked, and both failures give the
// same result. Because l points at the stored light, assignments through it take effect at once.
#define LIGHT_OR_RETURN(result)                           \
  if (!Alive(kKind, WrapperHandle)) return result;        \
  gfx::Light* l = gfx::LightStore::Instance().Get(light); \
  if (!l) return result

int CTVLightEngine::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

std::shared_ptr<CTVLightEngine> CTVLightEngine::Create() {
  return tvsurf::MakeOwned<CTVLightEngine>(gfx::CreateCarried(kKind));
}

// Only the direction places this light; position, range and angles keep their defaults. The single
// specular level is spread over three channels as a grey, so 0.5 becomes (0.5, 0.5, 0.5).
int CTVLightEngine::CreateDirectionalLight(const cTV_3DVECTOR& direction, float r, float g, float b,
                                           const std::string& name, float specular) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::Light l;
  l.name = ToEngineText(name);
  l.type = gfx::kLightDirectional;
  l.direction = ToGfx(direction);
  l.diffuse = {r, g, b};
  l.specular = {specular, specular, specular};
  return gfx::LightStore::Instance().Add(std::move(l));
}

// The kind comes from the record's LType as given, so this one call can make a light of any type.
int CTVLightEngine::CreateLight(const cTV_LIGHT& light, const std::string& name) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  return gfx::LightStore::Instance().Add(FromRecord(light, ToEngineText(name)));
}

int CTVLightEngine::CreatePointLight(const cTV_3DVECTOR& position, float r, float g, float b,
                                     float range, const std::string& name, float specular) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::Light l;
  l.name = ToEngineText(name);
  l.type = gfx::kLightPoint;
  l.position = ToGfx(position);
  l.diffuse = {r, g, b};
  l.range = range;
  l.specular = {specular, specular, specular};
  return gfx::LightStore::Instance().Add(std::move(l));
}

// The one create call with separate arguments that sets both position and direction. The angles
// phi and theta are stored as passed, with no conversion or ordering check.
int CTVLightEngine::CreateSpotLight(const cTV_3DVECTOR& position, const cTV_3DVECTOR& direction,
                                    float r, float g, float b, float range, float phi, float theta,
                                    const std::string& name, float specular) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::Light l;
  l.name = ToEngineText(name);
  l.type = gfx::kLightSpot;
  l.position = ToGfx(position);
  l.direction = ToGfx(direction);
  l.diffuse = {r, g, b};
  l.range = range;
  l.phi = phi;
  l.theta = theta;
  l.specular = {specular, specular, specular};
  return gfx::LightStore::Instance().Add(std::move(l));
}

// Like the other setters here, it answers 0 on success and on a failed lookup alike, so the result
// does not show whether the light exists.
int CTVLightEngine::SetLightPosition(int light, float x, float y, float z) {
  LIGHT_OR_RETURN(0);
  l->position = {x, y, z};
  return 0;
}
int CTVLightEngine::SetLightAttenuation(int light, float constant, float linear, float quadratic) {
  LIGHT_OR_RETURN(0);
  l->attenuation = {constant, linear, quadratic};
  return 0;
}
// Writes the same field as SetLightDiffuseColor, so whichever of the two is called last wins.
int CTVLightEngine::SetLightColor(int light, float r, float g, float b) {
  LIGHT_OR_RETURN(0);
  l->diffuse = {r, g, b};
  return 0;
}
int CTVLightEngine::SetLightSpecularColor(int light, float r, float g, float b) {
  LIGHT_OR_RETURN(0);
  l->specular = {r, g, b};
  return 0;
}
int CTVLightEngine::SetLightAmbientColor(int light, float r, float g, float b) {
  LIGHT_OR_RETURN(0);
  l->ambient = {r, g, b};
  return 0;
}
int CTVLightEngine::SetLightDiffuseColor(int light, float r, float g, float b) {
  LIGHT_OR_RETURN(0);
  l->diffuse = {r, g, b};
  return 0;
}
int CTVLightEngine::SetLightDirection(int light, float x, float y, float z) {
  LIGHT_OR_RETURN(0);
  l->direction = {x, y, z};
  return 0;
}
int CTVLightEngine::SetLightRange(int light, float range) {
  LIGHT_OR_RETURN(0);
  l->range = range;
  return 0;
}
int CTVLightEngine::SetLight(int light, const cTV_LIGHT& description) {
  LIGHT_OR_RETURN(0);
  // The replacement is built aside and assigned whole at the end. The name and the settings that
  // cTV_LIGHT cannot express are taken from the old light first; otherwise a light that was
  // switched off would fall back to the default enabled state. A field added to gfx::Light but not
  // to the record needs a line here too.
  gfx::Light updated = FromRecord(description, l->name);
  updated.enabled = l->enabled;
  updated.cubeMap = l->cubeMap;
  updated.falloff = l->falloff;
  // Built-in arrays cannot be assigned, so they are copied element by element.
  std::copy(std::begin(l->properties), std::end(l->properties), updated.properties);
  std::copy(std::begin(l->bumpProperties), std::end(l->bumpProperties), updated.bumpProperties);
  std::copy(std::begin(l->projectiveShadows), std::end(l->projectiveShadows),
            updated.projectiveShadows);
  *l = std::move(updated);
  return 0;
}
// When the lookup fails the record is left untouched and the answer is still 0, so the caller
// should fill it with known values beforehand.
int CTVLightEngine::GetLight(int light, cTV_LIGHT& d) {
  LIGHT_OR_RETURN(0);
  d.Position = FromGfx(l->position);
  d.Direction = FromGfx(l->direction);
  // The old alpha is read before the colour is overwritten: stored (0.2, 0.3, 0.4) with a caller's
  // alpha of 1 gives (0.2, 0.3, 0.4, 1).
  d.Ambient = WithRgb(l->ambient, d.Ambient.a);
  d.Diffuse = WithRgb(l->diffuse, d.Diffuse.a);
  d.Specular = WithRgb(l->specular, d.Specular.a);
  d.Range = l->range;
  d.Phi = l->phi;
  d.Theta = l->theta;
  d.Attenuation = FromGfx(l->attenuation);
  d.LType = l->type;
  d.bManaged = l->managed;
  return 0;
}
// The slot order 0, 1, 2 is shared with GetLightProperties and must change in both places
// together.
int CTVLightEngine::SetLightProperties(int light, int castShadows, int shadowKind, int shadowFlag) {
  LIGHT_OR_RETURN(0);
  l->properties[0] = castShadows;
  l->properties[1] = shadowKind;
  l->properties[2] = shadowFlag;
  return 0;
}
int CTVLightEngine::SetBumpLightProperties(int light, int bump, int flag) {
  LIGHT_OR_RETURN(0);
  l->bumpProperties[0] = bump;
  l->bumpProperties[1] = flag;
  return 0;
}
// The integer is stored whole, but IsLightEnabled and IsLightActive look only at its lowest bit: 1
// and -1 read as on, 0 and 2 as off.
int CTVLightEngine::EnableLight(int light, int enable) {
  LIGHT_OR_RETURN(0);
  l->enabled = enable;
  return 0;
}
int CTVLightEngine::IsLightEnabled(int light) {
  LIGHT_OR_RETURN(0);
  return l->enabled & 1;
}
// The name is converted before the search because the create calls stored it in converted form.
int CTVLightEngine::GetLightFromName(const std::string& name) {
  if (!Alive(kKind, WrapperHandle)) return -1;
  return gfx::LightStore::Instance().FindByName(ToEngineText(name));
}
// Answers 1 even if the store was already empty; 0 means the wrapper is not alive. Lights created
// through other wrappers go too.
int CTVLightEngine::DeleteAllLights() {
  if (!Alive(kKind, WrapperHandle)) return 0;
  gfx::LightStore::Instance().DeleteAll();
  return 1;
}
int CTVLightEngine::DeleteLight(int light) {
  if (!Alive(kKind, WrapperHandle)) return 0;
  return gfx::LightStore::Instance().Delete(light) ? 1 : 0;
}
// Applies to the whole store and not to one light, as does SetGlobalAmbient, so no index is
// needed.
int CTVLightEngine::SetSpecularLighting(int enable) {
  if (Alive(kKind, WrapperHandle)) gfx::LightStore::Instance().specularLighting = enable;
  return 0;
}
int CTVLightEngine::SetLightCubeMap(int light, int cubeTexture) {
  LIGHT_OR_RETURN(0);
  l->cubeMap = cubeTexture;
  return 0;
}
int CTVLightEngine::SetGlobalAmbient(float r, float g, float b) {
  if (Alive(kKind, WrapperHandle)) gfx::LightStore::Instance().globalAmbient = {r, g, b};
  return 0;
}
int CTVLightEngine::GetCount() {
  return Alive(kKind, WrapperHandle) ? gfx::LightStore::Instance().Count() : 0;
}
int CTVLightEngine::GetActiveCount() {
  return Alive(kKind, WrapperHandle) ? gfx::LightStore::Instance().ActiveCount() : 0;
}
std::string CTVLightEngine::GetLightName(int light) {
  LIGHT_OR_RETURN(std::string());
  return FromEngineText(l->name);
}
int CTVLightEngine::SetLightSpotAngles(int light, float phi, float theta) {
  LIGHT_OR_RETURN(0);
  l->phi = phi;
  l->theta = theta;
  return 0;
}
// Only the type changes. A point light turned into a spot keeps its position and range, but its
// direction and angles are the defaults until they are set.
int CTVLightEngine::SetLightType(int light, int type) {
  LIGHT_OR_RETURN(0);
  l->type = type;
  return 0;
}
// The same test as IsLightEnabled; a light that is switched off and an index with no light both
// give 0.
int CTVLightEngine::IsLightActive(int light) {
  LIGHT_OR_RETURN(0);
  return l->enabled & 1;
}
int CTVLightEngine::SetLightSpotFalloff(int light, float falloff) {
  LIGHT_OR_RETURN(0);
  l->falloff = falloff;
  return 0;
}
// The three outputs are written only when the light is found, so preset them if the index may be
// stale.
int CTVLightEngine::GetLightProperties(int light, int& castShadows, int& shadowKind,
                                       int& shadowFlag) {
  LIGHT_OR_RETURN(0);
  castShadows = l->properties[0];
  shadowKind = l->properties[1];
  shadowFlag = l->properties[2];
  return 0;
}
int CTVLightEngine::GetBumpLightProperties(int light, int& bump, int& flag) {
  LIGHT_OR_RETURN(0);
  bump = l->bumpProperties[0];
  flag = l->bumpProperties[1];
  return 0;
}
// Both values are kept as given, and SetLight preserves them when it replaces the rest of the
// light.
int CTVLightEngine::SetProjectiveShadowsProperties(int light, int a, int b) {
  LIGHT_OR_RETURN(0);
  l->projectiveShadows[0] = a;
  l->projectiveShadows[1] = b;
  return 0;
}
