/*
 * Keeps effect settings as named float lists filed under this object's kind and handle, and turns
 * the glow settings into recorded draws. Setters write through KEEP into the carried store;
 * UpdateGlow and DrawGlow read the "GlowTexture" and "GlowParameters" lists back by position.
 * InitGlowEffect has to run with a surface before either of them records anything, and
 * SetGlowParameters before the draw that should use its values. The other update, start, end and
 * draw calls return 0 and touch no state.
 */
#include "foundation/tv3d65/surfaces/CTVGraphicEffect.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Carried.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"

namespace gfx = platform::gfx;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::GraphicEffect;

// Objects are reduced to their handle as a float, so they fit the same lists as the plain numbers.
// A null pointer becomes 0, and no reference is kept, so storing a setting does not extend the
// object's life.
float HandleOf(const std::shared_ptr<CTVRenderSurface>& s) {
  return s ? float(s->WrapperHandle) : 0.0f;
}
float HandleOf(const std::shared_ptr<CTVMesh>& m) {
  return m ? float(m->WrapperHandle) : 0.0f;
}
float HandleOf(const std::shared_ptr<CTVCamera>& c) {
  return c ? float(c->WrapperHandle) : 0.0f;
}
}  // namespace

// Expands to two statements, the second a return, so it has to be the last thing in a function and
// cannot hang on an unbraced if. The values keep their argument order, which is what readers index
// by. They sit in a braced float list, where a non-constant int would be a narrowing error; that
// is why callers write float(mode) while the constant 1 passes as it is.
#define KEEP(subject, ...)                                                         \
  gfx::CarriedSet(kKind, WrapperHandle, subject, std::vector<float>{__VA_ARGS__}); \
  return 0

int CTVGraphicEffect::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// The carried object is made first, because the wrapper is built around the handle that its
// settings are filed under.
std::shared_ptr<CTVGraphicEffect> CTVGraphicEffect::Create() {
  return tvsurf::MakeOwned<CTVGraphicEffect>(gfx::CreateCarried(kKind));
}

int CTVGraphicEffect::ChangeGamma(float gamma) {
  KEEP("Gamma", gamma);
}
int CTVGraphicEffect::AdvancedGamma(float red, float green, float blue) {
  KEEP("AdvancedGamma", red, green, blue);
}
int CTVGraphicEffect::FadeIn(float duration) {
  KEEP("FadeIn", duration);
}
int CTVGraphicEffect::FadeOut(float duration) {
  KEEP("FadeOut", duration);
}
int CTVGraphicEffect::Flash(float r, float g, float b, float duration) {
  KEEP("Flash", r, g, b, duration);
}
int CTVGraphicEffect::InstantFlash(float r, float g, float b, float alpha) {
  KEEP("InstantFlash", r, g, b, alpha);
}
// Writes a 1 under its own name as a marker; the values kept by FadeIn and FadeOut are not
// touched.
int CTVGraphicEffect::StopFade() {
  KEEP("StopFade", 1);
}
int CTVGraphicEffect::StopFlash() {
  KEEP("StopFlash", 1);
}
// A constant, so a caller that polls for the end of a flash leaves its loop on the first check,
// whatever duration it passed.
int CTVGraphicEffect::IsFlashFinished() {
  return 1;
}
int CTVGraphicEffect::IsFadeFinished() {
  return 1;
}
int CTVGraphicEffect::SetWaterReflection(const std::shared_ptr<CTVMesh>& mesh,
                                         const std::shared_ptr<CTVRenderSurface>& reflection,
                                         const std::shared_ptr<CTVRenderSurface>& refraction,
                                         int mode, const cTV_PLANE& plane) {
  // Positions are fixed: 0 mesh, 1 reflection, 2 refraction, 3 mode, 4 to 6 the plane normal, 7
  // its distance. A null object still fills its slot with 0, so the later values do not shift.
  KEEP("WaterReflection", HandleOf(mesh), HandleOf(reflection), HandleOf(refraction), float(mode),
       plane.Normal.x, plane.Normal.y, plane.Normal.z, plane.Dist);
}
int CTVGraphicEffect::SetWaterReflectionColor(const std::shared_ptr<CTVMesh>& mesh,
                                              const cTV_COLOR& reflection,
                                              const cTV_COLOR& refraction, float fresnel) {
  KEEP("WaterReflectionColor", HandleOf(mesh), reflection.r, reflection.g, reflection.b,
       reflection.a, refraction.r, refraction.g, refraction.b, refraction.a, fresnel);
}
int CTVGraphicEffect::SetWaterReflectionBumpAnimation(const std::shared_ptr<CTVMesh>& mesh,
                                                      int enable, float speedX, float speedY) {
  KEEP("WaterReflectionBumpAnimation", HandleOf(mesh), float(enable), speedX, speedY);
}
// The texture is read from the surface once, at this call; if the surface gets another texture
// later, this must be called again. A null surface stores 0, which turns UpdateGlow and DrawGlow
// into early returns.
int CTVGraphicEffect::InitGlowEffect(const std::shared_ptr<CTVRenderSurface>& surface) {
  // The composite draws the surface's texture, so it is kept beside the surface's handle.
  gfx::CarriedSet(kKind, WrapperHandle, "GlowTexture",
                  {surface ? float(surface->GetTexture()) : 0.0f});
  // KEEP returns, so the texture entry has to be written before it.
  KEEP("GlowEffect", HandleOf(surface));
}
int CTVGraphicEffect::UpdateGlow() {
  // The id comes back from a float, which holds whole numbers exactly up to 16,777,216.
  const int texture = int(gfx::CarriedGet1(kKind, WrapperHandle, "GlowTexture"));
  if (texture == 0) return 0;
  // The blur of the glow image; a renderer that knows no such pass draws the glow unblurred.
  const float blur = gfx::CarriedGet(kKind, WrapperHandle, "GlowParameters", 6)[5];
  gfx::DrawLog::Instance().Record("Glow_Update", {gfx::DrawArg::I(texture), gfx::DrawArg::F(blur)});
  return 0;
}
int CTVGraphicEffect::DrawGlow() {
  const int texture = int(gfx::CarriedGet1(kKind, WrapperHandle, "GlowTexture"));
  if (texture == 0) return 0;
  // Same order as SetGlowParameters writes: red, green, blue, alpha at 0 to 3, intensity at 4,
  // blur at 5. The blur is not used here; UpdateGlow passes it on.
  const std::vector<float> p = gfx::CarriedGet(kKind, WrapperHandle, "GlowParameters", 6);
  // The glow colour scaled by the intensity tints the glow image, which is added over the whole
  // frame; the caller's 2D blending is left as it was.
  auto channel = [&](float c) {
    // Intensity is applied before the clamp, so bright glows saturate instead of overflowing into
    // the next channel. With c 0.5 and intensity 1.5 the product is 0.75, then 191.25 + 0.5 =
    // 191.75, cut to 191.
    return uint32_t(std::clamp(c * p[4], 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  // Packed as alpha, red, green, blue from the top byte down: colour (1, 0.5, 0, 1) at intensity 1
  // gives 0xFFFF8000. The shifts are done unsigned, so alpha can reach the top bit before the
  // conversion to int.
  const auto tint =
      int((channel(p[3]) << 24) | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]));
  gfx::Screen2DSettings& settings = gfx::Screen2D::Instance().Settings();
  // A copy, not a reference: the next lines change the shared settings in place, and this is what
  // puts them back.
  const gfx::Screen2DSettings saved = settings;
  settings.alphaBlending = 1;
  settings.blendMode = 2;  // additive
  settings.alphaTest = 0;
  // Over the frame where the scene is drawn: the viewport's target area (the centred 4:3 area of
  // a wider screen; the bands beside it keep the clear colour).
  const gfx::RenderTargets& frame = gfx::RenderTargets::Instance();
  float x0 = 0, y0 = 0;
  auto x1 = float(frame.BackBufferWidth()), y1 = float(frame.BackBufferHeight());
  // Without a viewport, or with an empty one, the whole back buffer is covered. A viewport at x
  // 240 with width 1440 gives x0 = 240 and x1 = 1680.
  if (const gfx::ViewportObject* v = gfx::CurrentViewport(); v && v->width > 0 && v->height > 0) {
    x0 = float(v->x), y0 = float(v->y), x1 = x0 + float(v->width), y1 = y0 + float(v->height);
  }
  using A = gfx::DrawArg;
  // The tint is given four times for an even colour, and the coordinates 0,0 to 1,1 stretch the
  // whole texture over the rectangle.
  gfx::DrawLog::Instance().Record(
      "Draw_Texture", {A::I(texture), A::F(x0), A::F(y0), A::F(x1), A::F(y1), A::I(tint),
                       A::I(tint), A::I(tint), A::I(tint), A::F(0), A::F(0), A::F(1), A::F(1)});
  // No return lies between the save and this line, so the caller's settings come back on each path
  // that changed them.
  settings = saved;
  return 0;
}
int CTVGraphicEffect::DrawDepthOfField() {
  return 0;
}
int CTVGraphicEffect::UpdateDepthOfField() {
  return 0;
}
int CTVGraphicEffect::SetDepthOfFieldParameters(float focalPlane, float focalRange, float blur) {
  KEEP("DepthOfFieldParameters", focalPlane, focalRange, blur);
}
int CTVGraphicEffect::InitDepthOfField(int mode, const std::shared_ptr<CTVRenderSurface>& surface) {
  KEEP("DepthOfField", float(mode), HandleOf(surface));
}
// UpdateGlow and DrawGlow index this list, so a new value belongs at the end and their count of 6
// has to follow.
int CTVGraphicEffect::SetGlowParameters(const cTV_COLOR& color, float intensity, float blur) {
  KEEP("GlowParameters", color.r, color.g, color.b, color.a, intensity, blur);
}
int CTVGraphicEffect::InitHDR(int mode, float threshold) {
  KEEP("HDR", float(mode), threshold);
}
int CTVGraphicEffect::StartRenderHDR() {
  return 0;
}
int CTVGraphicEffect::EndRenderHDR() {
  return 0;
}
int CTVGraphicEffect::DrawHDR() {
  return 0;
}
int CTVGraphicEffect::InitMotionBlur(const std::shared_ptr<CTVRenderSurface>& surface) {
  KEEP("MotionBlur", HandleOf(surface));
}
int CTVGraphicEffect::StartRenderMotionBlur() {
  return 0;
}
int CTVGraphicEffect::EndRenderMotionBlur() {
  return 0;
}
int CTVGraphicEffect::DrawMotionBlur() {
  return 0;
}
int CTVGraphicEffect::SetMotionBlurParameters(float amount) {
  KEEP("MotionBlurParameters", amount);
}
int CTVGraphicEffect::SetMotionBlurCamera(const std::shared_ptr<CTVCamera>& camera) {
  KEEP("MotionBlurCamera", HandleOf(camera));
}
