#include "foundation/tv3d65/surfaces/CTVGraphicEffect.h"

#include "foundation/tv3d65/core/CTVCamera.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"

namespace gfx = platform::gfx;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::GraphicEffect;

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

#define KEEP(subject, ...)                                                         \
  gfx::CarriedSet(kKind, WrapperHandle, subject, std::vector<float>{__VA_ARGS__}); \
  return 0

int CTVGraphicEffect::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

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
int CTVGraphicEffect::StopFade() {
  KEEP("StopFade", 1);
}
int CTVGraphicEffect::StopFlash() {
  KEEP("StopFlash", 1);
}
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
int CTVGraphicEffect::InitGlowEffect(const std::shared_ptr<CTVRenderSurface>& surface) {
  KEEP("GlowEffect", HandleOf(surface));
}
int CTVGraphicEffect::UpdateGlow() {
  return 0;
}
int CTVGraphicEffect::DrawGlow() {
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
