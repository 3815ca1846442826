#pragma once
// The engine's material store. Materials are Int indices the engine hands out. Members on a
// wrapper whose handle names no material factory do nothing and answer 0.

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVMaterialFactory : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVMaterialFactory"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVMaterialFactory> create();
  int CreateMaterial(const std::string& name = "");
  // Ambient and diffuse grey levels, specular level, power, emissive level and opacity.
  int CreateLightMaterial(float ambient, float diffuse, float specular, float power, float emissive,
                          float opacity, const std::string& name = "");
  // A material of one colour (r, g, b) and opacity.
  int CreateMaterialQuick(float r, float g, float b, float a, const std::string& name = "");
  int SetSpecular(int material, float r, float g, float b, float a);
  int SetAmbient(int material, float r, float g, float b, float a);
  int SetDiffuse(int material, float r, float g, float b, float a);
  int SetEmissive(int material, float r, float g, float b, float a);
  int SetPower(int material, float power);
  cTV_COLOR GetSpecular(int material);
  cTV_COLOR GetAmbient(int material);
  cTV_COLOR GetDiffuse(int material);
  cTV_COLOR GetEmissive(int material);
  // The power truncated toward zero.
  int GetPower(int material);
  int DeleteAllMaterials();
  int DeleteMaterial(int material);
  int GetMaterialByName(const std::string& name);
  int GetCount();
  int GetActiveCount();
  int IsMaterialActive(int material);
  std::string GetMaterialName(int material);
  int SetOpacity(int material, float opacity);
  float GetOpacity(int material);
  int EnablePRTSubSurface(int material, int enable);
  int SetPRTSubSurfAbsorption(int material, float r, float g, float b);
  int SetPRTSurfReducedScattering(int material, float r, float g, float b);
  int SetPRTSubSurfRefractionIndexRatio(int material, float ratio);
  int Duplicate(int material, const std::string& name = "");
  int SetMaterialName(int material, const std::string& name);
};
