#pragma once
// Level lights as a level holds them: the kind of light, its colour and, for a directional light,
// its direction. A level makes its two directional lights from its own file's attributes on every
// load, so directional lights are never written as level objects. The lights' scene presence and
// the point and spot lights' own attributes come with the lights themselves.

#include <memory>
#include <string>

#include "game/world/VelmorBaseObject.h"

class VelmorLight : public VelmorBaseObject {
 public:
  static constexpr int LIGHTTYPE_POINT = 1;
  static constexpr int LIGHTTYPE_SPOT = 2;
  static constexpr int LIGHTTYPE_DIRECTIONAL = 3;

  explicit VelmorLight(int lightType = LIGHTTYPE_POINT) : LightType(lightType) {
    VelmorLight::SetObjectType();
  }

  int SetObjectType() override {
    ObjectType = OBJECTTYPE_LIGHT;
    return 0;
  }
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Light.lua"; }
  int AcceptsOnDestroyScripts() override { return 1; }
  int AcceptsOnCreateScripts() override { return 1; }
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  int AcceptsOnCollisionScripts() override { return 1; }

  // A light of that kind read from its "Object" element: its name until the lights' own file
  // comes (the shared base attributes are read by whoever places it).
  static std::shared_ptr<VelmorLight> CreateFromNode(xmlNode* element, int lightType);
  int SaveToNode(xmlNode* element) override;

  int LightType = LIGHTTYPE_POINT;
  float Red = 0.0f, Green = 0.0f, Blue = 0.0f;
  float DirectionX = 0.0f, DirectionY = 0.0f, DirectionZ = 0.0f;
};

class VelmorDirectionalLight : public VelmorLight {
 public:
  VelmorDirectionalLight() : VelmorLight(LIGHTTYPE_DIRECTIONAL) {}

  int SaveInLevels() override { return 0; }

  static std::shared_ptr<VelmorDirectionalLight> Create(const std::string& name, float dx, float dy,
                                                        float dz, float red, float green,
                                                        float blue) {
    auto light = std::make_shared<VelmorDirectionalLight>();
    light->setName(name);
    light->DirectionX = dx;
    light->DirectionY = dy;
    light->DirectionZ = dz;
    light->Red = red;
    light->Green = green;
    light->Blue = blue;
    return light;
  }
};
