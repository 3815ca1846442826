#pragma once
// Lights of the stand-in, by index: the full description the binding reads and writes, the
// enabled flag and the shadow and bump properties. Nothing is lit yet.

#include <string>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

enum LightType : int { kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3 };

struct Light {
  std::string name;
  int type = kLightPoint;
  Vec3 position, direction{0, 0, 1};
  Vec3 ambient, diffuse{1, 1, 1}, specular;
  float range = 0, phi = 0, theta = 0, falloff = 1;
  Vec3 attenuation{1, 0, 0};
  int managed = 1;
  int enabled = 1;
  int properties[3] = {0, 0, 0};  // shadows and their kind
  int bumpProperties[2] = {0, 0};
  int projectiveShadows[2] = {0, 0};
  int cubeMap = 0;
};

inline ObjectTable<Light>& LightTable() {
  static ObjectTable<Light> table(ObjectKind::Light);
  return table;
}

class LightStore {
 public:
  static LightStore& Instance() {
    static LightStore store;
    return store;
  }
  void Reset() {
    LightTable().Clear();
    globalAmbient = Vec3{};
    specularLighting = 0;
  }
  int Add(Light light) {
    std::string name = light.name;
    return LightTable().Add(std::make_unique<Light>(std::move(light)), std::move(name));
  }
  Light* Get(int light) { return LightTable().Find(light); }
  bool Delete(int light) { return LightTable().Destroy(light); }
  void DeleteAll() { LightTable().Clear(); }
  // -1 when no light has the name.
  int FindByName(const std::string& name) const {
    int id = LightTable().FindByName(name);
    return id == 0 ? -1 : id;
  }
  int Count() const { return LightTable().Count(); }
  int ActiveCount() const {
    int n = 0;
    LightTable().ForEach([&](int, Light& l) { n += l.enabled ? 1 : 0; });
    return n;
  }

  Vec3 globalAmbient;
  int specularLighting = 0;
};

}  // namespace platform::gfx
