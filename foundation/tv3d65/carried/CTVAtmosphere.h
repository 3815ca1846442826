/*
 * Declares the settings interface for fog, sky box, sky sphere, sun, clouds, rain and lens flare.
 * Create gives callers a shared wrapper, and the instance methods then act on the engine object
 * behind it. Setters take a whole group of values in one call, while getters hand results back by
 * reference or by return value, depending on the group.
 */
#pragma once
// CTVAtmosphere: a class of the engine the game carries but never calls. The stand-in keeps what
// each setter gives and answers the matching getter with it (zeros otherwise); see
// platform/gfx/Carried.h. Arrays are used up to their own length.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

// Has no data members of its own. The settings belong to the engine object that the inherited
// handle refers to, so a second wrapper on the same handle would work on the same records.
class CTVAtmosphere : public CTVBaseClass {
 public:
  // Overrides the base class query, so code that holds a CTVBaseClass pointer still gets this
  // class's name.
  std::string Internal_GetClass() const override { return "CTVAtmosphere"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVAtmosphere> Create();
  int Atmosphere_Render();
  int Fog_Enable(int enable);
  // The colour arrives through the three references; the return value is a fixed 0 and carries no
  // channel.
  int Fog_GetColor(float& r, float& g, float& b);
  int Fog_SetColor(float r, float g, float b);
  int Fog_SetParameters(float start, float end, float density);
  int Fog_GetParameters(float& start, float& end, float& density);
  int Fog_SetType(int algorithm, int mode);
  int Fog_GetType();
  int Fog_IsEnabled();
  int LensFlare_Enable(int enable);
  int LensFlare_SetLensNumber(int count);
  int LensFlare_SetLensParams(int lens, int texture, float size, float position, int color,
                              int color2);
  int Rain_Enable(int enable);
  int Rain_Init(float density, int texture, float speed, float size, float height, float radius);
  int SkyBox_Enable(int enable);
  int SkyBox_SetRotation(float x, float y, float z);
  int SkyBox_SetColor(float r, float g, float b, float a);
  int SkyBox_SetTexture(int front, int back, int left, int right, int top, int bottom);
  int SkyBox_SetScale(float x, float y, float z);
  int SkyBox_GetColor(float& r, float& g, float& b, float& a);
  int SkyBox_GetScale(float& x, float& y, float& z);
  // Takes the faces in the same order as SkyBox_SetTexture. All six are plain ints, so the
  // compiler will not notice two that are swapped.
  int SkyBox_GetTexture(int& front, int& back, int& left, int& right, int& top, int& bottom);
  int SkyBox_IsEnabled();
  int SkySphere_Enable(int enable);
  int SkySphere_SetRotation(float x, float y, float z);
  int SkySphere_SetColor(float r, float g, float b, float a);
  int SkySphere_SetRadius(float radius);
  int SkySphere_SetTexture(int texture);
  int SkySphere_SetParameters(int hemisphere, int polyCount);
  int SkySphere_SetScale(float x, float y, float z);
  int SkySphere_SetPolyCount(int polyCount);
  int SkySphere_IsEnabled();
  int SkySphere_GetColor(float& r, float& g, float& b, float& a);
  int SkySphere_GetTexture();
  int SkySphere_GetScale(float& x, float& y, float& z);
  // The rotation getters return the vector itself, whereas the scale getters fill three
  // references.
  cTV_3DVECTOR SkyBox_GetRotation();
  cTV_3DVECTOR SkySphere_GetRotation();
  int SkySphere_IsHemiSphere();
  int SkySphere_GetPolyCount();
  int Sun_Enable(int enable);
  int Sun_SetColor(float r, float g, float b, float a);
  int Sun_SetPosition(float x, float y, float z);
  int Sun_SetTexture(int texture);
  int Sun_SetBillboardSize(float size);
  int Sun_SetBlendingMode(int mode);
  int SkyBox_Render();
  int SkySphere_Render();
  int Clouds_Create(int layers, float width, float height);
  int Clouds_SetLayerParameters(int layer, float height, int texture, float density);
  int Clouds_SetLayerBlendMode(int layer, int mode);
  int Clouds_SetLayerAnimation(int layer, float speedX, float speedY);
  int Clouds_Enable(int enable);
  int Clouds_SetLayerColor(int layer, float r, float g, float b, float a);
  // The layer is an input that selects the record, and the four references are outputs.
  int Clouds_GetLayerColor(int layer, float& r, float& g, float& b, float& a);
  int Clouds_Render();
  int Clouds_SetAlphaTest(int enable, int reference);
  int Rain_Render();
  int SkyBox_SetVerticalOffset(float offset);
  int SkySphere_SetVerticalOffset(float offset);
  float SkyBox_GetVerticalOffset();
  float SkySphere_GetVerticalOffset();
};
