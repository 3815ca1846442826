#pragma once
// Lights placed in a level: point, spot and directional lights. A light keeps its settings in its
// own fields and, once instantiated, mirrors them into one light of the 3D engine's light engine;
// in developer mode it also shows a small marker mesh at its place so that it can be picked. A
// level makes its two directional lights from its own file's attributes on every load, so
// directional lights are never written as level objects.
//
// Before instantiation there is no engine light: the setters and switches only store their fields.

#include <memory>
#include <string>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"

class CTVLightEngine;
class Velmor3DLight;
class Velmor3DMesh;
class VelmorBrush;

class VelmorLight : public VelmorBaseObject {
 public:
  static constexpr int LIGHTTYPE_POINT = 1;
  static constexpr int LIGHTTYPE_SPOT = 2;
  static constexpr int LIGHTTYPE_DIRECTIONAL = 3;

  ~VelmorLight() override;

  // ---- Fields ----
  std::shared_ptr<Velmor3DLight> Light;
  std::shared_ptr<Velmor3DMesh> DevLightMesh;
  int LightType = 0;
  float XDirection = 0.0f, YDirection = 0.0f, ZDirection = 0.0f;
  float ColorR = 1.0f, ColorG = 1.0f, ColorB = 1.0f;
  float AmbientColorR = 1.0f, AmbientColorG = 1.0f, AmbientColorB = 1.0f;
  // Also what the lightmap baker lights with.
  float DiffuseColorR = 1.0f, DiffuseColorG = 1.0f, DiffuseColorB = 1.0f;
  float SpecularColorR = 1.0f, SpecularColorG = 1.0f, SpecularColorB = 1.0f;
  float SpecularLevel = 1.0f;
  int BumpSpecularEnabled = 0;
  int PointLightApproximationEnabled = 0;
  float Radius = 10.0f;
  float Phi = 0.0f, Theta = 0.0f;
  int Enabled = 1;
  int Managed = 1;
  int LightMappingEnabled = 0;

  // ---- Class-wide ----
  // Every light made and not yet destroyed, oldest first.
  static const std::vector<VelmorLight*>& AllLights();
  // The mesh every developer-mode marker duplicates and the brush it is painted with. The icon is
  // loaded from "Dev/LightIcon.TVM" and the brush looked up ("DevBrushes", "YellowAxis") on first
  // need unless set before; a class-state reset forgets both.
  static std::shared_ptr<Velmor3DMesh> LightIconMesh;
  static std::shared_ptr<VelmorBrush> MarkerBrush;
  // A light of the kind read from an element (null for a kind with no class).
  static std::shared_ptr<VelmorLight> CreateFromNode(xmlNode* element, int lightType);
  // A new light of the kind with its defaults (null for a kind with no class).
  static std::shared_ptr<VelmorLight> CreateOfType(int lightType);

  // ---- Base contract ----
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_LIGHT;
    return 0;
  }
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Light.lua"; }
  int AcceptsOnDestroyScripts() override { return 1; }
  int AcceptsOnCreateScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  int AcceptsOnCollisionScripts() override { return 1; }
  int AcceptsOnAttackedScripts() override { return 0; }
  int Destroy() override;
  int Instantiate(int flag) override;
  int PreloadResources(int flag) override;
  int EnableDevMode() override;
  int DisableDevMode() override;
  int SetPosition(float x, float y, float z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  // From the engine light's direction (x as yaw, y as pitch, z as roll); the stored direction
  // before instantiation.
  cTV_3DQUATERNION GetQuaternion() override;
  int GetQuaternionRotations(float& x, float& y, float& z, float& w) override;
  // The marker mesh only turns; the light's direction is its own.
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  int TurnByAxis(float /*x*/, float /*y*/, float /*z*/, float /*angle*/) override { return 0; }
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int GetScale(float& /*x*/, float& /*y*/, float& /*z*/) override { return 0; }
  int MatchPhysicsBodyToObject() override { return 0; }
  int ForcePositionUpdate() override { return 0; }
  int EnableShadowReceiving() override { return 0; }
  int DisableShadowReceiving() override { return 0; }
  int IsShadowReceivingEnabled() override { return 0; }
  int IsEnabled() override { return Enabled; }
  int Enable() override;
  int Disable() override;
  int EnableShadowCasting() override;
  int DisableShadowCasting() override;
  int SaveToNode(xmlNode* element) override;
  int Export(const std::string& path) override;
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
  // Lights are not library objects.
  static std::shared_ptr<VelmorLight> LoadFromLibrary(const std::string& /*category*/,
                                                      const std::string& /*name*/) {
    return nullptr;
  }

  // ---- Light operations ----
  // A light of the same kind with the identity, place, direction, orientation and managed switch
  // of this one; everything else keeps the defaults. Flag 0 instantiates the copy (for editing)
  // when this light is instantiated. Null for a kind with no class.
  virtual std::shared_ptr<VelmorLight> Clone(int flag);
  virtual int EnableManagedLighting();
  virtual int DisableManagedLighting();
  // Nothing in the game calls it; it completes the class's operations.
  virtual int IsManagedLightingEnabled() { return Managed; }
  virtual int SetDirection(float x, float y, float z);
  virtual int GetDirection(float& x, float& y, float& z);
  virtual int SetColor(float r, float g, float b);
  virtual int GetColor(float& r, float& g, float& b);
  // Nothing in the game calls these but GetDiffuseColor and GetRange (the engine's dynamic point
  // lights read them); they complete the class's operations.
  virtual int SetAmbientColor(float r, float g, float b);
  virtual int GetAmbientColor(float& r, float& g, float& b);
  virtual int SetDiffuseColor(float r, float g, float b);
  virtual int GetDiffuseColor(float& r, float& g, float& b);
  virtual int SetSpecularColor(float r, float g, float b);
  virtual int GetSpecularColor(float& r, float& g, float& b);
  virtual int SetRange(float range);
  virtual float GetRange() { return Radius; }
  virtual int EnableBumpSpecular();
  // Nothing in the game calls these; they complete the class's operations.
  virtual int DisableBumpSpecular();
  virtual int IsBumpSpecularEnabled() { return BumpSpecularEnabled; }
  // Only the flag: it reaches the engine with the next bump-specular switch.
  virtual int EnablePointLightApproximation();
  // Nothing in the game calls these; they complete the class's operations.
  virtual int DisablePointLightApproximation();
  virtual int IsPointLightApproximationEnabled() { return PointLightApproximationEnabled; }
  // Reads the light element's attributes into the fields (a number that does not read is 0 with
  // a warning naming the file and line; a flag other than True or False keeps its value).
  virtual int LoadFromNode(xmlNode* element);
  // Nothing in the game calls it; it completes the class's operations.
  virtual std::shared_ptr<VelmorLight> CreateLightFromNode(xmlNode* /*element*/) { return nullptr; }
  virtual int EnableLightMapping();
  // Nothing in the game calls these; they complete the class's operations.
  virtual int DisableLightMapping();
  virtual int IsLightMappingEnabled() { return LightMappingEnabled; }

 protected:
  explicit VelmorLight(int lightType);

 private:
  using EngineSetter = int (CTVLightEngine::*)(int, float, float, float);

  // The engine light's index, or -1 when there is none.
  int EngineIndex() const;
  // Stores three components and hands them to the engine light when it exists.
  int StoreAndPush(float& a, float& b, float& c, float x, float y, float z, EngineSetter push);
  int PushLightProperties();
  int MakeMarker(bool withOrientation);
  int DestroyMarker();
};

class VelmorPointLight : public VelmorLight {
 public:
  VelmorPointLight() : VelmorLight(LIGHTTYPE_POINT) {}
  static std::shared_ptr<VelmorPointLight> CreateFromNode(xmlNode* node);
  // Nothing in the game calls these; they complete the class's operations.
  std::shared_ptr<VelmorLight> CreateLightFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
};

class VelmorSpotLight : public VelmorLight {
 public:
  VelmorSpotLight() : VelmorLight(LIGHTTYPE_SPOT) {}
  static std::shared_ptr<VelmorSpotLight> CreateFromNode(xmlNode* node);
  // Nothing in the game calls these; they complete the class's operations.
  std::shared_ptr<VelmorLight> CreateLightFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
};

class VelmorDirectionalLight : public VelmorLight {
 public:
  VelmorDirectionalLight() : VelmorLight(LIGHTTYPE_DIRECTIONAL) {}
  static std::shared_ptr<VelmorDirectionalLight> CreateFromNode(xmlNode* node);
  // Nothing in the game calls these; they complete the class's operations.
  std::shared_ptr<VelmorLight> CreateLightFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }

  int SaveInLevels() override { return 0; }
  // Stored and handed to the engine light as its direction.
  int SetDirection(float x, float y, float z) override;
  int GetDirection(float& x, float& y, float& z) override;

  // A level's directional light made from its root attributes.
  static std::shared_ptr<VelmorDirectionalLight> Create(const std::string& name, float dx, float dy,
                                                        float dz, float red, float green,
                                                        float blue);
};
