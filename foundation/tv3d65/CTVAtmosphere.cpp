/*
 * Carries fog, lens flare, rain, sky box, sky sphere, sun and cloud settings between typed method
 * calls and the graphics platform, which receives them as lists of floats under string keys. A
 * setter packs its arguments into a vector in a fixed order and hands it to CarriedSet; a getter
 * asks CarriedGet for a key and a number of floats, then unpacks them by index. Each call is
 * addressed by the object kind and WrapperHandle, and the methods here keep no copy of a setting.
 * A setter and its getter are tied together only by key text, value order and count, so change
 * both sides together.
 */
#include "foundation/tv3d65/CTVAtmosphere.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/TVCarriedSupport.h"

namespace gfx = platform::gfx;
using namespace tvcarried;

namespace {
// Shared by creation, destruction and every set and get below, so that a handle is always used
// with the kind it was created under.
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Atmosphere;
}  // namespace

// Acts on the handle passed in, not on a WrapperHandle, and returns the result of DestroyCarried
// unchanged.
int CTVAtmosphere::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// The platform object is created first and its handle then goes to MakeOwned, which builds the
// wrapper around it. Callers share the wrapper through the returned pointer.
std::shared_ptr<CTVAtmosphere> CTVAtmosphere::Create() {
  return tvsurf::MakeOwned<CTVAtmosphere>(gfx::CreateCarried(kKind));
}

int CTVAtmosphere::Atmosphere_Render() {
  return 0;
}

// The key is "Fog_Enabled" although the method is Fog_Enable; Fog_IsEnabled reads that exact text.
// The other Enable methods follow the same pattern. The returned 0 is a constant, not a status or
// the previous state.
int CTVAtmosphere::Fog_Enable(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "Fog_Enabled", std::move(values));
  return 0;
}

int CTVAtmosphere::Fog_GetColor(float& r, float& g, float& b) {
  // The 3 must cover the highest index read below. Indexing a vector with [] does no bounds check,
  // so raising an index without raising the count would read past the requested values.
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Fog_Color", 3);
  r = v[0];
  g = v[1];
  b = v[2];
  return 0;
}

// Packs red, green, blue, the order in which Fog_GetColor unpacks them. Fog colour has no alpha,
// unlike the four-value sky box, sky sphere, sun and cloud layer colours.
int CTVAtmosphere::Fog_SetColor(float r, float g, float b) {
  std::vector<float> values;
  Put(values, r);
  Put(values, g);
  Put(values, b);
  gfx::CarriedSet(kKind, WrapperHandle, "Fog_Color", std::move(values));
  return 0;
}

// The three values travel as one unit under one key, so a caller who wants to change only the
// density must supply start and end as well, for instance from Fog_GetParameters.
int CTVAtmosphere::Fog_SetParameters(float start, float end, float density) {
  std::vector<float> values;
  Put(values, start);
  Put(values, end);
  Put(values, density);
  gfx::CarriedSet(kKind, WrapperHandle, "Fog_Parameters", std::move(values));
  return 0;
}

// Relies on the packing order of Fog_SetParameters: index 0 is start, 1 is end and 2 is density.
// All three outputs are overwritten.
int CTVAtmosphere::Fog_GetParameters(float& start, float& end, float& density) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Fog_Parameters", 3);
  start = v[0];
  end = v[1];
  density = v[2];
  return 0;
}

int CTVAtmosphere::Fog_SetType(int algorithm, int mode) {
  std::vector<float> values;
  Put(values, algorithm);
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "Fog_Type", std::move(values));
  return 0;
}

int CTVAtmosphere::Fog_GetType() {
  return 0;
}

// The flag comes back as a float and is cut to an int, so a stored 1 returns 1. The result is the
// stored number, not one normalised to 0 or 1.
int CTVAtmosphere::Fog_IsEnabled() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "Fog_Enabled", 1);
  return int(v[0]);
}

int CTVAtmosphere::LensFlare_Enable(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "LensFlare_Enabled", std::move(values));
  return 0;
}

int CTVAtmosphere::LensFlare_SetLensNumber(int count) {
  std::vector<float> values;
  Put(values, count);
  gfx::CarriedSet(kKind, WrapperHandle, "LensFlare_LensNumber", std::move(values));
  return 0;
}

// Six values under one key, with the lens number first, so that the target lens is part of the
// data and not of the key. Ints and floats are mixed in one list, which makes the position of a
// value the only thing that identifies it.
int CTVAtmosphere::LensFlare_SetLensParams(int lens, int texture, float size, float position,
                                           int color, int color2) {
  std::vector<float> values;
  Put(values, lens);
  Put(values, texture);
  Put(values, size);
  Put(values, position);
  Put(values, color);
  Put(values, color2);
  gfx::CarriedSet(kKind, WrapperHandle, "LensFlare_LensParams", std::move(values));
  return 0;
}

int CTVAtmosphere::Rain_Enable(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "Rain_Enabled", std::move(values));
  return 0;
}

// All rain settings go over in a single call. Switching the rain on or off is separate, under the
// key that Rain_Enable writes.
int CTVAtmosphere::Rain_Init(float density, int texture, float speed, float size, float height,
                             float radius) {
  std::vector<float> values;
  Put(values, density);
  Put(values, texture);
  Put(values, speed);
  Put(values, size);
  Put(values, height);
  Put(values, radius);
  gfx::CarriedSet(kKind, WrapperHandle, "Rain_Init", std::move(values));
  return 0;
}

int CTVAtmosphere::SkyBox_Enable(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "SkyBox_Enabled", std::move(values));
  return 0;
}

int CTVAtmosphere::SkyBox_SetRotation(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "SkyBox_Rotation", std::move(values));
  return 0;
}

int CTVAtmosphere::SkyBox_SetColor(float r, float g, float b, float a) {
  std::vector<float> values;
  Put(values, r);
  Put(values, g);
  Put(values, b);
  Put(values, a);
  gfx::CarriedSet(kKind, WrapperHandle, "SkyBox_Color", std::move(values));
  return 0;
}

// The order front, back, left, right, top, bottom is the contract with SkyBox_GetTexture. Swapping
// two Put calls here would exchange two faces on reading without any compile error.
int CTVAtmosphere::SkyBox_SetTexture(int front, int back, int left, int right, int top,
                                     int bottom) {
  std::vector<float> values;
  Put(values, front);
  Put(values, back);
  Put(values, left);
  Put(values, right);
  Put(values, top);
  Put(values, bottom);
  gfx::CarriedSet(kKind, WrapperHandle, "SkyBox_Texture", std::move(values));
  return 0;
}

int CTVAtmosphere::SkyBox_SetScale(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "SkyBox_Scale", std::move(values));
  return 0;
}

int CTVAtmosphere::SkyBox_GetColor(float& r, float& g, float& b, float& a) {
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

// Each texture number returns through a float. Whole numbers up to 16,777,216 survive that
// exactly; above it, neighbouring integers can share one float, so 16,777,217 becomes 16,777,216.
int CTVAtmosphere::SkyBox_GetTexture(int& front, int& back, int& left, int& right, int& top,
                                     int& bottom) {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Texture", 6);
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
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Enabled", std::move(values));
  return 0;
}

int CTVAtmosphere::SkySphere_SetRotation(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Rotation", std::move(values));
  return 0;
}

// Alpha goes last, at index 3, where SkySphere_GetColor looks for it.
int CTVAtmosphere::SkySphere_SetColor(float r, float g, float b, float a) {
  std::vector<float> values;
  Put(values, r);
  Put(values, g);
  Put(values, b);
  Put(values, a);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Color", std::move(values));
  return 0;
}

int CTVAtmosphere::SkySphere_SetRadius(float radius) {
  std::vector<float> values;
  Put(values, radius);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Radius", std::move(values));
  return 0;
}

int CTVAtmosphere::SkySphere_SetTexture(int texture) {
  std::vector<float> values;
  Put(values, texture);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Texture", std::move(values));
  return 0;
}

int CTVAtmosphere::SkySphere_SetParameters(int hemisphere, int polyCount) {
  std::vector<float> values;
  Put(values, hemisphere);
  Put(values, polyCount);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Parameters", std::move(values));
  return 0;
}

int CTVAtmosphere::SkySphere_SetScale(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_Scale", std::move(values));
  return 0;
}

// Has a key of its own, the one SkySphere_GetPolyCount reads.
int CTVAtmosphere::SkySphere_SetPolyCount(int polyCount) {
  std::vector<float> values;
  Put(values, polyCount);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_PolyCount", std::move(values));
  return 0;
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

// Returns the vector by value instead of filling reference arguments as the scale getter does. The
// braces take the values in the x, y, z order packed by SkyBox_SetRotation.
cTV_3DVECTOR CTVAtmosphere::SkyBox_GetRotation() {
  std::vector<float> v = gfx::CarriedGet(kKind, WrapperHandle, "SkyBox_Rotation", 3);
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
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "Sun_Enabled", std::move(values));
  return 0;
}

// The sun methods in this code only write, so a caller that needs a colour, position or size again
// has to remember it.
int CTVAtmosphere::Sun_SetColor(float r, float g, float b, float a) {
  std::vector<float> values;
  Put(values, r);
  Put(values, g);
  Put(values, b);
  Put(values, a);
  gfx::CarriedSet(kKind, WrapperHandle, "Sun_Color", std::move(values));
  return 0;
}

int CTVAtmosphere::Sun_SetPosition(float x, float y, float z) {
  std::vector<float> values;
  Put(values, x);
  Put(values, y);
  Put(values, z);
  gfx::CarriedSet(kKind, WrapperHandle, "Sun_Position", std::move(values));
  return 0;
}

int CTVAtmosphere::Sun_SetTexture(int texture) {
  std::vector<float> values;
  Put(values, texture);
  gfx::CarriedSet(kKind, WrapperHandle, "Sun_Texture", std::move(values));
  return 0;
}

int CTVAtmosphere::Sun_SetBillboardSize(float size) {
  std::vector<float> values;
  Put(values, size);
  gfx::CarriedSet(kKind, WrapperHandle, "Sun_BillboardSize", std::move(values));
  return 0;
}

int CTVAtmosphere::Sun_SetBlendingMode(int mode) {
  std::vector<float> values;
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "Sun_BlendingMode", std::move(values));
  return 0;
}

int CTVAtmosphere::SkyBox_Render() {
  return 0;
}

int CTVAtmosphere::SkySphere_Render() {
  return 0;
}

// Despite the name, this returns no new handle: the layer count and size are sent as one more
// setting of the same atmosphere object.
int CTVAtmosphere::Clouds_Create(int layers, float width, float height) {
  std::vector<float> values;
  Put(values, layers);
  Put(values, width);
  Put(values, height);
  gfx::CarriedSet(kKind, WrapperHandle, "Clouds_Create", std::move(values));
  return 0;
}

// The layer number travels as the first value here, as it does for the blend mode and animation
// below, and the key is the same for every layer.
int CTVAtmosphere::Clouds_SetLayerParameters(int layer, float height, int texture, float density) {
  std::vector<float> values;
  Put(values, layer);
  Put(values, height);
  Put(values, texture);
  Put(values, density);
  gfx::CarriedSet(kKind, WrapperHandle, "Clouds_LayerParameters", std::move(values));
  return 0;
}

int CTVAtmosphere::Clouds_SetLayerBlendMode(int layer, int mode) {
  std::vector<float> values;
  Put(values, layer);
  Put(values, mode);
  gfx::CarriedSet(kKind, WrapperHandle, "Clouds_LayerBlendMode", std::move(values));
  return 0;
}

int CTVAtmosphere::Clouds_SetLayerAnimation(int layer, float speedX, float speedY) {
  std::vector<float> values;
  Put(values, layer);
  Put(values, speedX);
  Put(values, speedY);
  gfx::CarriedSet(kKind, WrapperHandle, "Clouds_LayerAnimation", std::move(values));
  return 0;
}

int CTVAtmosphere::Clouds_Enable(int enable) {
  std::vector<float> values;
  Put(values, enable);
  gfx::CarriedSet(kKind, WrapperHandle, "Clouds_Enabled", std::move(values));
  return 0;
}

// The layer goes into the key instead of the values, so the list holds just the four colour
// components. For layer 2 and colour (1, 0.5, 0, 1) the values are 1, 0.5, 0, 1 and the key is
// built from the name and 2.
int CTVAtmosphere::Clouds_SetLayerColor(int layer, float r, float g, float b, float a) {
  std::vector<float> values;
  Put(values, r);
  Put(values, g);
  Put(values, b);
  Put(values, a);
  // The cast is explicit because C++ rejects a narrowing int to float conversion inside a braced
  // list of floats.
  gfx::CarriedSet(kKind, WrapperHandle, Key("Clouds_LayerColor", {float(layer)}),
                  std::move(values));
  return 0;
}

int CTVAtmosphere::Clouds_GetLayerColor(int layer, float& r, float& g, float& b, float& a) {
  // Must build the key from the same name and the same float form of the layer as
  // Clouds_SetLayerColor, otherwise it would ask for a different setting.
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

// The switch and the reference value share one key, so turning the test on or off also sends a
// reference.
int CTVAtmosphere::Clouds_SetAlphaTest(int enable, int reference) {
  std::vector<float> values;
  Put(values, enable);
  Put(values, reference);
  gfx::CarriedSet(kKind, WrapperHandle, "Clouds_AlphaTest", std::move(values));
  return 0;
}

int CTVAtmosphere::Rain_Render() {
  return 0;
}

int CTVAtmosphere::SkyBox_SetVerticalOffset(float offset) {
  std::vector<float> values;
  Put(values, offset);
  gfx::CarriedSet(kKind, WrapperHandle, "SkyBox_VerticalOffset", std::move(values));
  return 0;
}

// Stored apart from the sphere's scale and rotation, so setting the offset sends neither of them
// again.
int CTVAtmosphere::SkySphere_SetVerticalOffset(float offset) {
  std::vector<float> values;
  Put(values, offset);
  gfx::CarriedSet(kKind, WrapperHandle, "SkySphere_VerticalOffset", std::move(values));
  return 0;
}

float CTVAtmosphere::SkyBox_GetVerticalOffset() {
  return 0;
}

float CTVAtmosphere::SkySphere_GetVerticalOffset() {
  return 0;
}
