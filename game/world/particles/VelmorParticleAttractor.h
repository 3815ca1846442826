#pragma once
// An attractor or repulsor field of a particle system: a point, optionally a directional field,
// that pulls particles towards it or pushes them away within a radius. Made only by its system
// (VelmorParticleSystem::CreateAttractor); whether the field is directional is fixed then.

#include <memory>
#include <string>

#include "game/world/objects/VelmorBaseObject.h"

class CTVParticleSystem;
class VelmorParticleSystem;

class VelmorParticleAttractor : public VelmorBaseObject {
 public:
  VelmorParticleAttractor();
  ~VelmorParticleAttractor() override;

  // ---- Fields ----
  VelmorParticleSystem* System = nullptr;
  int ParticleAttractor = 0;
  std::shared_ptr<Velmor3DMesh> DevIcon;
  cTV_3DVECTOR fLocalPosition;
  cTV_3DVECTOR fGlobalPosition;
  int bDirectionalField = 0;
  cTV_3DVECTOR fAttenuation;
  cTV_3DVECTOR fFieldDirection;
  float fAttractionRepulsionConstant = 0;
  int eVelocityDependency = 0;
  float fRadius = 0;
  int Enabled = 1;

  // The number of live attractors.
  static int pGetResourceUse();

  // ---- Base-object operations ----
  int Destroy() override;
  std::string GetStandardScriptFileLocation() override {
    return "Scripts/Behaviours/ParticleSystem.lua";
  }
  int AcceptsOnCreateScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  // Copies nothing of the attractor (attractors are copied by their system's clone): a new, empty
  // particle system, instantiated when the flag is 0 and this attractor is.
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override;
  int Export(const std::string& path) override;
  int IsEnabled() override { return Enabled; }
  int Enable() override {
    Enabled = 1;
    return 0;
  }
  int Disable() override {
    Enabled = 0;
    return 0;
  }
  int ForcePositionUpdate() override;
  int SetPosition(float x, float y, float z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int Instantiate(int flag) override;
  int PreloadResources(int /*flag*/) override {
    Preloaded = 1;
    return 0;
  }

  // ---- Settings (stored; handed to the 3D engine at once when instantiated) ----
  int SetLocalPosition(float x, float y, float z);
  cTV_3DVECTOR GetLocalPosition() const { return fLocalPosition; }
  int SetAttenuation(float x, float y, float z);
  int SetFieldDirection(float x, float y, float z);
  int SetParameters(float constant, int velocityDependency);
  int SetRadius(float radius);
  // Nothing in the game calls these; they complete the class's operations.
  cTV_3DVECTOR GetFieldDirection() const { return fFieldDirection; }
  float GetRepulsionConstant() const { return fAttractionRepulsionConstant; }
  int GetVelocityDependency() const { return eVelocityDependency; }
  cTV_3DVECTOR GetAttenuation() const { return fAttenuation; }
  float GetRadius() const { return fRadius; }

 private:
  CTVParticleSystem* Engine() const;
  cTV_3DVECTOR SystemPosition() const;
};
