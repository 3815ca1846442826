#pragma once
// One emitter of a particle system: every setting of one emitter of the 3D engine's particle
// system (kind of particle, emission shape and rate, direction, power and lifetime, gravity,
// colour, alpha handling, texture) and its two keyframe tables. Before its system is instantiated
// it is pure data; afterwards every setter also hands the value to the 3D engine at once. Emitters
// are made only by their system (VelmorParticleSystem::CreateEmitter) and live and die with it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"

class CTVParticleSystem;
class VelmorEmitterKeyframe;
class VelmorParticleKeyframe;
class VelmorParticleSystem;
class VelmorTexture;

class VelmorParticleEmitter : public VelmorBaseObject {
 public:
  static constexpr int EMITTERTYPE_POINTSPRITE = 0;
  static constexpr int EMITTERTYPE_BILLBOARD = 1;
  static constexpr int EMITTERTYPE_MINIMESH = 2;
  static constexpr int EMITTERSHAPE_POINT = 0;
  static constexpr int EMITTERSHAPE_SPHEREVOLUME = 1;
  static constexpr int EMITTERSHAPE_BOXVOLUME = 2;
  static constexpr int EMITTERSHAPE_SPHERESURFACE = 3;
  static constexpr int EMITTERSHAPE_BOXSURFACE = 4;

  VelmorParticleEmitter();
  ~VelmorParticleEmitter() override;

  // ---- Fields ----
  VelmorParticleSystem* System = nullptr;
  int ParticleEmitter = 0;
  int iEmitterType = 0;
  int iMaxParticles = 0;
  int bEnableMainDirection = 0;
  cTV_3DVECTOR fLocalPosition;
  cTV_3DVECTOR fGlobalPosition;
  cTV_3DVECTOR fMainDirection;
  cTV_3DVECTOR fRandomDirectionFactor;
  float fPower = 0;
  float fParticleLifeTime = 0;
  int iShape = 0;
  std::string sTex;
  std::shared_ptr<VelmorTexture> tTex;
  float fGenerationSpeedMS = 0;
  int bUseGravity = 0;
  cTV_COLOR fColor;
  cTV_3DVECTOR fGravity;
  int eAlphaChange = 0;
  int eAlphaBlending = 0;
  int bAlphaTest = 0;
  int iAlphaRef = 0;
  int bDepthWrite = 0;
  cTV_3DVECTOR fBoxSize;
  float fSphereRadius = 0;
  int bLooping = 0;
  float fDefaultSize = 0;
  float fDefaultHeight = 0;
  float fDefaultWidth = 0;
  std::vector<cTV_PARTICLE_KEYFRAME> ParticleKeyframes;
  std::vector<cTV_PARTICLEEMITTER_KEYFRAME> EmitterKeyframes;
  std::vector<std::shared_ptr<VelmorParticleKeyframe>> ParticleKeyframeList;
  std::vector<std::shared_ptr<VelmorEmitterKeyframe>> EmitterKeyframeList;
  std::shared_ptr<Velmor3DMesh> DevIcon;
  int Enabled = 1;

  // ---- Class-wide ----
  // The number of live emitters.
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
  // An empty "VelmorParticleEmitter" element whose "Name" and "Texture" attributes name the
  // emitter and its texture.
  int Export(const std::string& path) override;
  // The name and texture of an exported emitter; the old form, whose root element name carried
  // both ("VelmorParticleEmitter:<name>:<texture>", not well-formed XML), reads too. 1 when the
  // text is either form, else 0.
  static int ReadExport(std::string_view text, std::string& name, std::string& texture);
  int EnableDevMode() override;
  int DisableDevMode() override;
  std::shared_ptr<VelmorBaseObject> CloneBase(int /*flag*/) override { return nullptr; }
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
  int PreloadResources(int flag) override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // ---- Position ----
  int SetLocalPosition(float x, float y, float z);
  cTV_3DVECTOR GetLocalPosition() const { return fLocalPosition; }

  // ---- Settings (stored; handed to the 3D engine at once when instantiated) ----
  int SetDirection(int enable, float dx, float dy, float dz, float rx, float ry, float rz);
  int SetPower(float power, float lifetime);
  int SetShape(int shape);
  // Nothing happens when the path is the one already set.
  int SetTexture(const std::string& path);
  int SetParticleDefaultColorValues(float r, float g, float b, float a);
  int GetParticleDefaultColorValues(float& r, float& g, float& b, float& a) const;
  int SetSpeed(int milliseconds);
  int SetGravity(int use, float x, float y, float z);
  int SetAlphaBlending(int change, int blending);
  int SetAlphaTest(int test, int reference, int depthWrite);
  int SetBoxSize(float x, float y, float z);
  int SetSphereRadius(float radius);
  int SetLooping(int flag);
  // These three change what the 3D engine's emitter is: an instantiated one is made anew.
  int SetBillboard(const std::string& path, float width, float height);
  int SetPointSprite(const std::string& path, float size);
  // Nothing in the game calls it; it completes the class's operations.
  int SetMaxParticles(int count);
  // Point sprite: both the sprite size; billboard: width and height; mini mesh: untouched.
  // Nothing in the game calls these; they complete the class's operations.
  int GetSize(float& a, float& b) const;
  int SetSize(float a, float b);
  // A new 3D-engine emitter with every setting.
  int Reset();

  // Nothing in the game calls these; they complete the class's operations.
  int GetShape() const { return iShape; }
  int GetType() const { return iEmitterType; }
  std::string GetTexture() const { return sTex; }
  float GetPower() const { return fPower; }
  // Nothing in the game calls these; they complete the class's operations.
  float GetLifetime() const { return fParticleLifeTime; }
  cTV_3DVECTOR GetBoxSize() const { return fBoxSize; }
  cTV_3DVECTOR GetDirection() const { return fMainDirection; }
  // Nothing in the game calls these; they complete the class's operations.
  cTV_3DVECTOR GetRandomDirectionFactor() const { return fRandomDirectionFactor; }
  float GetSphereRadius() const { return fSphereRadius; }
  cTV_3DVECTOR GetGravity() const { return fGravity; }
  int GetAlphaBlending(int& change, int& blending) const;
  float GetSpeed() const { return fGenerationSpeedMS; }
  // Nothing in the game calls these; they complete the class's operations.
  const std::vector<cTV_PARTICLEEMITTER_KEYFRAME>& GetEmitterKeyframeArray() const {
    return EmitterKeyframes;
  }
  const std::vector<cTV_PARTICLE_KEYFRAME>& GetParticleKeyframeArray() const {
    return ParticleKeyframes;
  }

  // ---- Keyframes ----
  // Emitter records: a bit for every value some record holds apart from the emitter's own (1
  // position, 2 direction, 4 colour, 8 sphere radius, 16 speed, 32 lifetime, 64 power, 128 box).
  int GetEmitterKeyframeUsage() const;
  // Particle records: a bit for every value that changes from one record to the next (1 rotation,
  // 2 colour, 4 size).
  int GetParticleKeyframeUsage() const;
  // Hand the record arrays to the 3D engine (instantiated emitters only).
  int SetEmitterKeyframes();
  int SetParticleKeyframes();
  // Stable sorts by key.
  int SortEmitterKeyframes();
  int SortParticleKeyframes();
  std::shared_ptr<VelmorEmitterKeyframe> InsertEmitterKeyframe(
      float key, float boxX, float boxY, float boxZ, float r, float g, float b, float a,
      float lifetime, float localX, float localY, float localZ, float dirX, float dirY, float dirZ,
      float power, float speed, float sphereRadius);
  std::shared_ptr<VelmorParticleKeyframe> InsertParticleKeyframe(float key, float r, float g,
                                                                 float b, float a, float rotX,
                                                                 float rotY, float rotZ,
                                                                 float sizeX, float sizeY,
                                                                 float sizeZ);

 private:
  // The system's 3D-engine particle system when this emitter is instantiated in it, else null.
  CTVParticleSystem* Engine() const;
  cTV_3DVECTOR SystemPosition() const;
  int LoadTexture();
  int ApplyLook();
  int Rebuild();
};
