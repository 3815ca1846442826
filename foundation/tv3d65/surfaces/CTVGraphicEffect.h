/*
 * Gives callers one object through which to set up and run the screen effects. The class adds no
 * data members of its own: settings are filed outside it under the inherited WrapperHandle. Glow
 * is the effect whose calls depend on each other, with InitGlowEffect and SetGlowParameters first,
 * then UpdateGlow and DrawGlow.
 */
#pragma once
// The engine's screen effects: gamma, fades and flashes, water reflection, glow, depth of field,
// HDR and motion blur. The stand-in keeps every setting it is given and draws nothing, so fades
// and flashes are finished at once.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVGraphicEffect : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVGraphicEffect"; }
  static int Internal_DestroyBM(TVHandle handle);

  // Use this to obtain an instance, since it also makes the carried object that the setters write
  // to.
  static std::shared_ptr<CTVGraphicEffect> Create();
  int ChangeGamma(float gamma);
  int AdvancedGamma(float red, float green, float blue);
  int FadeIn(float duration);
  int FadeOut(float duration);
  int Flash(float r, float g, float b, float duration);
  int InstantFlash(float r, float g, float b, float alpha);
  int StopFade();
  int StopFlash();
  int IsFlashFinished();
  int IsFadeFinished();
  int SetWaterReflection(const std::shared_ptr<CTVMesh>& mesh,
                         const std::shared_ptr<CTVRenderSurface>& reflection,
                         const std::shared_ptr<CTVRenderSurface>& refraction, int mode,
                         const cTV_PLANE& plane);
  int SetWaterReflectionColor(const std::shared_ptr<CTVMesh>& mesh, const cTV_COLOR& reflection,
                              const cTV_COLOR& refraction, float fresnel);
  int SetWaterReflectionBumpAnimation(const std::shared_ptr<CTVMesh>& mesh, int enable,
                                      float speedX, float speedY);
  int InitGlowEffect(const std::shared_ptr<CTVRenderSurface>& surface);
  // Records the texture and blur for the glow pass. DrawGlow reads the stored settings itself and
  // takes no result from this call.
  int UpdateGlow();
  // Answers 0 whether or not a draw was recorded, so the result cannot tell a caller that the glow
  // was never initialised.
  int DrawGlow();
  int DrawDepthOfField();
  int UpdateDepthOfField();
  int SetDepthOfFieldParameters(float focalPlane, float focalRange, float blur);
  int InitDepthOfField(int mode, const std::shared_ptr<CTVRenderSurface>& surface);
  // Intensity multiplies all four channels, alpha included, and each product is limited to 1: a
  // channel of 0.4 at intensity 3 comes to 1.2 and is drawn as 1.
  int SetGlowParameters(const cTV_COLOR& color, float intensity, float blur);
  int InitHDR(int mode, float threshold);
  int StartRenderHDR();
  int EndRenderHDR();
  int DrawHDR();
  int InitMotionBlur(const std::shared_ptr<CTVRenderSurface>& surface);
  int StartRenderMotionBlur();
  int EndRenderMotionBlur();
  int DrawMotionBlur();
  int SetMotionBlurParameters(float amount);
  int SetMotionBlurCamera(const std::shared_ptr<CTVCamera>& camera);
};
