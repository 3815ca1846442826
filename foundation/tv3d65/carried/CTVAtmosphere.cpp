/*
 * Keeps the fog, sky, sun, cloud, rain and lens flare settings of one engine object as named
 * records in the platform layer, without drawing anything. A setter passes kKind, WrapperHandle, a
 * key text and its arguments to Store; a getter asks gfx::CarriedGet for a number of floats under
 * a key and unpacks them by position. A setter and a getter that share a key are tied by its
 * spelling and by the order of the values, so both sides must change together. The render calls
 * return 0 and touch no record.
 */
#include "foundation/tv3d65/carried/CTVAtmosphere.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/carried/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
// The kind and the handle together pick out the engine object, so creation, access and destruction
// must all use this same constant.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Atmosphere;
}  // namespace

// Static because it works from a bare handle and needs no wrapper object; the result of
// DestroyCarried goes straight back to the caller.
int CTVAtmosphere::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// CreateCarried runs first and makes the engine object, then MakeOwned builds the shared wrapper
// from its result. Constructing the class directly would skip both steps.
std::shared_ptr<CTVAtmosphere> CTVAtmosphere::Create() {
  return tvsurf::MakeOwned<CTVAtmosphere>(gfx::CreateCarried(kKind));
}

int CTVAtmosphere::Atmosphere_Render() {
  return 0;
}

int CTVAtmosphere::Fog_Enable(int enable) {
  return Store(kKind, WrapperHandle, "Fog_Enabled", enable);
}

int CTVAtmosphere::Fog_GetColor(float& r, float& g, float& b) {
  // The last argument is the number of floats wanted. It must cover the highest index read below,
  // here 3 for v[0] to v[2], because operator[] on a vector checks no bounds.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Fog_Color", 3);
  r = v[0];
  g = v[1];
  b = v[2];
  return 0;
}

int CTVAtmosphere::Fog_SetColor(float r, float g, float b) {
  return Store(kKind, WrapperHandle, "Fog_Color", r, g, b);
}

int CTVAtmosphere::Fog_SetParameters(float start, float end, float density) {
  // The three values form one record and are replaced together. To change the density alone, read
  // start and end with Fog_GetParameters and pass them back in.
  return Store(kKind, WrapperHandle, "Fog_Parameters", start, end, density);
}

int CTVAtmosphere::Fog_GetParameters(float& start, float& end, float& density) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Fog_Parameters", 3);
  start = v[0];
  end = v[1];
  density = v[2];
  return 0;
}

int CTVAtmosphere::Fog_SetType(int algorithm, int mode) {
  return Store(kKind, WrapperHandle, "Fog_Type", algorithm, mode);
}

int CTVAtmosphere::Fog_GetType() {
  return 0;
}

int CTVAtmosphere::Fog_IsEnabled() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Fog_Enabled", 1);
  // The cast cuts toward zero, so 1.0 gives 1 and 0.5 would give 0. Fog_Enable passes its argument
  // on without reducing it to 0 or 1, so test the result for nonzero rather than for 1.
  return int(v[0]);
}

int CTVAtmosphere::LensFlare_Enable(int enable) {
  return Store(kKind, WrapperHandle, "LensFlare_Enabled", enable);
}

int CTVAtmosphere::LensFlare_SetLensNumber(int count) {
  return Store(kKind, WrapperHandle, "LensFlare_LensNumber", count);
}

int CTVAtmosphere::LensFlare_SetLensParams(int lens, int texture, float size, float position,
                                           int color, int color2) {
  return Store(kKind, WrapperHandle, "LensFlare_LensParams", lens, texture, size, position, color,
               color2);
}

int CTVAtmosphere::Rain_Enable(int enable) {
  return Store(kKind, WrapperHandle, "Rain_Enabled", enable);
}

int CTVAtmosphere::Rain_Init(float density, int texture, float speed, float size, float height,
                             float radius) {
  // Values go in call order, with the integer texture at position 1 between density and speed.
  // Code that reads this record must follow that mixed order.
  return Store(kKind, WrapperHandle, "Rain_Init", density, texture, speed, size, height, radius);
}

int CTVAtmosphere::SkyBox_Enable(int enable) {
  return Store(kKind, WrapperHandle, "SkyBox_Enabled", enable);
}

int CTVAtmosphere::SkyBox_SetRotation(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "SkyBox_Rotation", x, y, z);
}

int CTVAtmosphere::SkyBox_SetColor(float r, float g, float b, float a) {
  return Store(kKind, WrapperHandle, "SkyBox_Color", r, g, b, a);
}

int CTVAtmosphere::SkyBox_SetTexture(int front, int back, int left, int right, int top,
                                     int bottom) {
  // The position in the record is the face: front is 0, back 1, left 2, right 3, top 4 and bottom
  // 5. SkyBox_GetTexture unpacks by these same positions.
  return Store(kKind, WrapperHandle, "SkyBox_Texture", front, back, left, right, top, bottom);
}

int CTVAtmosphere::SkyBox_SetScale(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "SkyBox_Scale", x, y, z);
}

int CTVAtmosphere::SkyBox_GetColor(float& r, float& g, float& b, float& a) {
  // Alpha is read from v[3], so four floats are needed here; asking for three, as the fog colour
  // does, would put that read past the end.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Color", 4);
  r = v[0];
  g = v[1];
  b = v[2];
  a = v[3];
  return 0;
}

int CTVAtmosphere::SkyBox_GetScale(float& x, float& y, float& z) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Scale", 3);
  x = v[0];
  y = v[1];
  z = v[2];
  return 0;
}

int CTVAtmosphere::SkyBox_GetTexture(int& front, int& back, int& left, int& right, int& top,
                                     int& bottom) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Texture", 6);
  // Texture numbers come back as floats, which hold whole numbers exactly up to 16777216. A number
  // such as 16777217 would come back as 16777216.
  front = int(v[0]);
  back = int(v[1]);
  left = int(v[2]);
  right = int(v[3]);
  top = int(v[4]);
  bottom = int(v[5]);
  return 0;
}

int CTVAtmosphere::SkyBox_IsEnabled() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Enabled", 1);
  return int(v[0]);
}

int CTVAtmosphere::SkySphere_Enable(int enable) {
  return Store(kKind, WrapperHandle, "SkySphere_Enabled", enable);
}

int CTVAtmosphere::SkySphere_SetRotation(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "SkySphere_Rotation", x, y, z);
}

int CTVAtmosphere::SkySphere_SetColor(float r, float g, float b, float a) {
  return Store(kKind, WrapperHandle, "SkySphere_Color", r, g, b, a);
}

int CTVAtmosphere::SkySphere_SetRadius(float radius) {
  return Store(kKind, WrapperHandle, "SkySphere_Radius", radius);
}

int CTVAtmosphere::SkySphere_SetTexture(int texture) {
  return Store(kKind, WrapperHandle, "SkySphere_Texture", texture);
}

int CTVAtmosphere::SkySphere_SetParameters(int hemisphere, int polyCount) {
  return Store(kKind, WrapperHandle, "SkySphere_Parameters", hemisphere, polyCount);
}

int CTVAtmosphere::SkySphere_SetScale(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "SkySphere_Scale", x, y, z);
}

int CTVAtmosphere::SkySphere_SetPolyCount(int polyCount) {
  return Store(kKind, WrapperHandle, "SkySphere_PolyCount", polyCount);
}

int CTVAtmosphere::SkySphere_IsEnabled() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_Enabled", 1);
  return int(v[0]);
}

int CTVAtmosphere::SkySphere_GetColor(float& r, float& g, float& b, float& a) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_Color", 4);
  r = v[0];
  g = v[1];
  b = v[2];
  a = v[3];
  return 0;
}

int CTVAtmosphere::SkySphere_GetTexture() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_Texture", 1);
  return int(v[0]);
}

int CTVAtmosphere::SkySphere_GetScale(float& x, float& y, float& z) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_Scale", 3);
  x = v[0];
  y = v[1];
  z = v[2];
  return 0;
}

cTV_3DVECTOR CTVAtmosphere::SkyBox_GetRotation() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Rotation", 3);
  // The braces fill the vector in the order in which SkyBox_SetRotation passed x, y and z.
  return {v[0], v[1], v[2]};
}

cTV_3DVECTOR CTVAtmosphere::SkySphere_GetRotation() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_Rotation", 3);
  return {v[0], v[1], v[2]};
}

int CTVAtmosphere::SkySphere_IsHemiSphere() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_HemiSphere", 1);
  return int(v[0]);
}

int CTVAtmosphere::SkySphere_GetPolyCount() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkySphere_PolyCount", 1);
  return int(v[0]);
}

int CTVAtmosphere::Sun_Enable(int enable) {
  return Store(kKind, WrapperHandle, "Sun_Enabled", enable);
}

int CTVAtmosphere::Sun_SetColor(float r, float g, float b, float a) {
  return Store(kKind, WrapperHandle, "Sun_Color", r, g, b, a);
}

int CTVAtmosphere::Sun_SetPosition(float x, float y, float z) {
  return Store(kKind, WrapperHandle, "Sun_Position", x, y, z);
}

int CTVAtmosphere::Sun_SetTexture(int texture) {
  return Store(kKind, WrapperHandle, "Sun_Texture", texture);
}

int CTVAtmosphere::Sun_SetBillboardSize(float size) {
  return Store(kKind, WrapperHandle, "Sun_BillboardSize", size);
}

int CTVAtmosphere::Sun_SetBlendingMode(int mode) {
  return Store(kKind, WrapperHandle, "Sun_BlendingMode", mode);
}

int CTVAtmosphere::SkyBox_Render() {
  return 0;
}

int CTVAtmosphere::SkySphere_Render() {
  return 0;
}

int CTVAtmosphere::Clouds_Create(int layers, float width, float height) {
  // The arguments are recorded like those of a plain setter and no layer objects are made in this
  // method. The layer methods do not read this record, so they do not depend on this call coming
  // first.
  return Store(kKind, WrapperHandle, "Clouds_Create", layers, width, height);
}

int CTVAtmosphere::Clouds_SetLayerParameters(int layer, float height, int texture, float density) {
  // The layer number travels as the first value of the record here, whereas Clouds_SetLayerColor
  // puts it in the key. A reader of this record has to take the layer from position 0.
  return Store(kKind, WrapperHandle, "Clouds_LayerParameters", layer, height, texture, density);
}

int CTVAtmosphere::Clouds_SetLayerBlendMode(int layer, int mode) {
  return Store(kKind, WrapperHandle, "Clouds_LayerBlendMode", layer, mode);
}

int CTVAtmosphere::Clouds_SetLayerAnimation(int layer, float speedX, float speedY) {
  return Store(kKind, WrapperHandle, "Clouds_LayerAnimation", layer, speedX, speedY);
}

int CTVAtmosphere::Clouds_Enable(int enable) {
  return Store(kKind, WrapperHandle, "Clouds_Enabled", enable);
}

int CTVAtmosphere::Clouds_SetLayerColor(int layer, float r, float g, float b, float a) {
  // Holds just the four channels, since the layer is already part of the key.
  std::vector<float> values;
  Put(values, r);
  Put(values, g);
  Put(values, b);
  Put(values, a);
  // The cast to float is written out because an int variable inside a braced list of floats is a
  // narrowing conversion, which C++ rejects. The vector is moved from here, so it must not be read
  // afterwards.
  gfx::CarriedSet(kKind, WrapperHandle, Key("Clouds_LayerColor", {float(layer)}),
                  std::move(values));
  return 0;
}

int CTVAtmosphere::Clouds_GetLayerColor(int layer, float& r, float& g, float& b, float& a) {
  // Has to build the same key as Clouds_SetLayerColor. A colour set for layer 1 is not found when
  // layer 2 is asked for.
  std::vector<float> v =
      gfx::CarriedGet(kKind, WrapperHandle, Key("Clouds_LayerColor", {float(layer)}), 4);
  r = v[0];
  g = v[1];
  b = v[2];
  a = v[3];
  return 0;
}

int CTVAtmosphere::Clouds_Render() {
  return 0;
}

int CTVAtmosphere::Clouds_SetAlphaTest(int enable, int reference) {
  return Store(kKind, WrapperHandle, "Clouds_AlphaTest", enable, reference);
}

int CTVAtmosphere::Rain_Render() {
  return 0;
}

int CTVAtmosphere::SkyBox_SetVerticalOffset(float offset) {
  return Store(kKind, WrapperHandle, "SkyBox_VerticalOffset", offset);
}

int CTVAtmosphere::SkySphere_SetVerticalOffset(float offset) {
  return Store(kKind, WrapperHandle, "SkySphere_VerticalOffset", offset);
}

float CTVAtmosphere::SkyBox_GetVerticalOffset() {
  return 0;
}

float CTVAtmosphere::SkySphere_GetVerticalOffset() {
  return 0;
}
