#pragma once
// One particle system of the engine: emitters and attractors (Int indices inside the system), their
// shapes, directions, speeds, colours, gravity, billboards or point sprites, alpha settings and
// keyframe tables, and the system's global transform. The stand-in emits and ages particles by the
// emitters' power and lifetime (Update steps by the clock, UpdateEx by the milliseconds given), so
// the particle counts are real; nothing is drawn.
//
// Keyframes cross packed: emitter keyframes 72 bytes, particle keyframes 44 bytes, little-endian
// floats in field order. The keyframe setters use `count` keyframes, never more than the array
// holds.

#include <memory>
#include <span>
#include <string>

#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/core/TVForward.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVParticleSystem : public CTVBaseClass {
 public:
  std::string Internal_GetClass() const override { return "CTVParticleSystem"; }
  static int Internal_DestroyBM(TVHandle handle);

  // Particle-system files are not read or written by the stand-in: both answer 0 (logged).
  int Load(const std::string& file);
  int Save(const std::string& file);
  int GetEmitterCount();
  int GetAttractorCount();
  // Every living particle of the system's emitters.
  int GetGlobalParticleCount();
  int GetEmitterParticleCount(int emitter);
  int CreateEmitter(int type, int maxParticles);
  int SetBillboard(int emitter, int texture, float width, float height);
  int SetBillboardShader(int emitter, const std::shared_ptr<CTVShader>& shader);
  int SetMiniMesh(int emitter, const std::shared_ptr<CTVMiniMesh>& miniMesh);
  int SetPointSprite(int emitter, int texture, float size, int flag, float scaleA, float scaleB,
                     float scaleC);
  int SetEmitterShape(int emitter, int shape);
  int SetEmitterBoxSize(int emitter, const cTV_3DVECTOR& size);
  int SetEmitterSphereRadius(int emitter, float radius);
  int SetEmitterDirection(int emitter, int mode, const cTV_3DVECTOR& direction,
                          const cTV_3DVECTOR& randomness);
  // Power is particles per second; lifetime in seconds.
  int SetEmitterPower(int emitter, float power, float lifetime);
  int SetEmitterSpeed(int emitter, float speed);
  int SetEmitterKeyFrames(int emitter, int flags, int count,
                          std::span<const cTV_PARTICLEEMITTER_KEYFRAME> keys);
  int SetParticleKeyFrames(int emitter, int flags, int count,
                           std::span<const cTV_PARTICLE_KEYFRAME> keys);
  int SetEmitterAlphaBlending(int emitter, int enable, int mode);
  int SetEmitterAlphaTest(int emitter, int enable, int reference, int function);
  int MoveEmitter(int emitter, const cTV_3DVECTOR& offset);
  int SetEmitterMatrix(int emitter, const cTV_3DMATRIX& matrix);
  int SetParticleDefaultColor(int emitter, const cTV_COLOR& color);
  int SetEmitterGravity(int emitter, int enable, const cTV_3DVECTOR& gravity);
  int Update();
  int Render();
  int CreateAttractor(int type);
  int SetAttractorFieldDirection(int attractor, const cTV_3DVECTOR& direction);
  int SetAttractorParameters(int attractor, float strength, int flag);
  int SetAttractorAttenuation(int attractor, const cTV_3DVECTOR& attenuation);
  int SetAttractorEnable(int attractor, int enable);
  int SetAttractorPosition(int attractor, const cTV_3DVECTOR& position);
  int SetAttractorRadius(int attractor, float radius);
  int Destroy();
  int AttachTo(int objectType, int objectIndex, int subIndex);
  int SetParent(int objectType, int objectIndex, int subIndex);
  int SetParentEx(int objectType, int objectIndex, int subIndex, int flags);
  int SetEmitterPosition(int emitter, const cTV_3DVECTOR& position);
  int SetEmitterEnable(int emitter, int enable);
  int DestroyEmitter(int emitter);
  int DestroyAttractor(int attractor);
  int SetEmitterLooping(int emitter, int looping);
  int ResetEmitter(int emitter);
  int ResetAll();
  cTV_3DVECTOR GetEmitterPosition(int emitter);
  int GetEmitterPositionValues(int emitter, float& x, float& y, float& z);
  cTV_3DVECTOR GetEmitterDirection(int emitter);
  int UpdateEx(float milliseconds);
  // Advances one emitter by a game step, in seconds (CTVParticleSystemEmitterStep.cpp).
  int UpdateEx(int emitter, float seconds);
  // Runs the system for that many milliseconds at once.
  int PreGenerate(float milliseconds);
  int SetEmitterDirectionCubeMask(int emitter, int mask);
  cTV_3DVECTOR GetAttractorPosition(int attractor);
  int GetAttractorPositionValues(int attractor, float& x, float& y, float& z);
  cTV_3DVECTOR GetAttractorAttenuation(int attractor);
  int GetAttractorAttenuationValues(int attractor, float& x, float& y, float& z);
  float GetAttractorRadius(int attractor);
  cTV_COLOR GetEmitterDefaultColor(int emitter);
  int GetEmitterDefaultColorValues(int emitter, float& r, float& g, float& b, float& a);
  int GetEmitterType(int emitter);
  cTV_2DVECTOR GetEmitterDefaultBillboardSize(int emitter);
  int SetEmitterDirectionRandomFactor(int emitter, const cTV_3DVECTOR& randomness);
  int SetGlobalPosition(float x, float y, float z);
  int SetGlobalRotation(float x, float y, float z);
  int SetGlobalMatrix(const cTV_3DMATRIX& matrix);
  cTV_3DVECTOR GetGlobalPosition();
  int GetGlobalPositionValues(float& x, float& y, float& z);
  cTV_3DMATRIX GetGlobalMatrix();
  // 1 with the parent's type, index and sub-index when the system is attached, else 0.
  int GetParent(int flags, int& objectType, int& objectIndex, int& subIndex);
  std::string getName();
  int setName(const std::string& name);
  static std::shared_ptr<CTVParticleSystem> create();
  std::shared_ptr<CTVParticleSystem> Duplicate(const std::string& name = "");
  std::shared_ptr<CTVShader> GetShader(int emitter);
  int GetEmitterBoundingBox(int emitter, cTV_3DVECTOR& min, cTV_3DVECTOR& max, int local = 0);
  int GetEmitterBoundingSphere(int emitter, cTV_3DVECTOR& center, float& radius, int local = 0);
  std::string GetTag();
  int GetUserData();
  int SetUserData(int value);
  int SetTag(const std::string& tag);
  int Enable(int enable);
  // The key of the emitter's last keyframe (the length of its keyframe table), 0 without keyframes.
  float GetEmitterKeyframe(int emitter);
  cTV_3DVECTOR GetGlobalRotation();
  int SetBillboardRotation(int emitter, float angle);
};
