#pragma once
// The engine's light manager. Lights are Int indices the engine hands out; a light's full
// description crosses as a cTV_LIGHT record. Members on a wrapper whose handle names no light
// engine do nothing and answer 0 (-1 for GetLightFromName).

#include <memory>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVLightEngine : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVLightEngine"; }
  static int Internal_DestroyBM(TVHandle handle);

  static std::shared_ptr<CTVLightEngine> Create();
  int CreateDirectionalLight(const cTV_3DVECTOR& direction, float r, float g, float b,
                             const std::string& name = "", float specular = 0);
  int CreateLight(const cTV_LIGHT& light, const std::string& name = "");
  int CreatePointLight(const cTV_3DVECTOR& position, float r, float g, float b, float range,
                       const std::string& name = "", float specular = 0);
  int CreateSpotLight(const cTV_3DVECTOR& position, const cTV_3DVECTOR& direction, float r, float g,
                      float b, float range, float phi, float theta, const std::string& name = "",
                      float specular = 0);
  int SetLightPosition(int light, float x, float y, float z);
  int SetLightAttenuation(int light, float constant, float linear, float quadratic);
  // The light's (diffuse) colour.
  int SetLightColor(int light, float r, float g, float b);
  int SetLightSpecularColor(int light, float r, float g, float b);
  int SetLightAmbientColor(int light, float r, float g, float b);
  int SetLightDiffuseColor(int light, float r, float g, float b);
  int SetLightDirection(int light, float x, float y, float z);
  int SetLightRange(int light, float range);
  int SetLight(int light, const cTV_LIGHT& description);
  // Fills the record; the alpha of its three colours keeps the caller's value.
  int GetLight(int light, cTV_LIGHT& description);
  int SetLightProperties(int light, int castShadows, int shadowKind, int shadowFlag);
  int SetBumpLightProperties(int light, int bump, int flag);
  int EnableLight(int light, int enable);
  int IsLightEnabled(int light);
  int GetLightFromName(const std::string& name);
  int DeleteAllLights();
  int DeleteLight(int light);
  int SetSpecularLighting(int enable);
  int SetLightCubeMap(int light, int cubeTexture);
  int SetGlobalAmbient(float r, float g, float b);
  int GetCount();
  int GetActiveCount();
  std::string GetLightName(int light);
  int SetLightSpotAngles(int light, float phi, float theta);
  int SetLightType(int light, int type);
  int IsLightActive(int light);
  int SetLightSpotFalloff(int light, float falloff);
  int GetLightProperties(int light, int& castShadows, int& shadowKind, int& shadowFlag);
  int GetBumpLightProperties(int light, int& bump, int& flag);
  int SetProjectiveShadowsProperties(int light, int a, int b);
};
