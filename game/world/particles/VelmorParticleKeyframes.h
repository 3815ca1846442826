#pragma once
// The keyframes of a particle emitter: an emitter keyframe is one point on the emitter's own
// timeline (where it sits, where it points, its box, colour, speed, sphere, lifetime and power), a
// particle keyframe one point in a particle's life (its size, colour and rotation). The keyframe
// objects hold the editable values; the emitter's record arrays hold what the 3D engine receives,
// and each keyframe's `Index` names its record there. They are stored only inside their system's
// element and copied only by the system's clone, so they are never level objects by themselves.

#include <memory>
#include <string>

#include "game/world/objects/VelmorBaseObject.h"

class VelmorParticleEmitter;

// What the two kinds share: the owning emitter, the record index and the key, and the answers of
// an object that has no scene presence of its own.
class VelmorParticleKeyframeBase : public VelmorBaseObject {
 public:
  VelmorParticleEmitter* Emitter = nullptr;
  int Index = 0;
  float Key = 0.0f;

  int IsEnabled() override { return 1; }
  cTV_3DQUATERNION GetQuaternion() override { return {}; }
  int GetPosition(float& /*x*/, float& /*y*/, float& /*z*/) override { return 0; }
  int GetGlobalPosition(float& /*x*/, float& /*y*/, float& /*z*/) override { return 0; }
  int GetQuaternionRotations(float& /*x*/, float& /*y*/, float& /*z*/, float& /*w*/) override {
    return 0;
  }
  int GetScale(float& /*x*/, float& /*y*/, float& /*z*/) override { return 0; }
  int SetPosition(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int SetQuaternionRotations(float /*x*/, float /*y*/, float /*z*/, float /*w*/) override {
    return 0;
  }
  int SetQuaternion(const cTV_3DQUATERNION& /*q*/) override { return 0; }
  int PreloadResources(int /*flag*/) override { return 0; }
  std::shared_ptr<VelmorBaseObject> CloneBase(int /*flag*/) override { return nullptr; }
  // 1 when a's key is greater than b's, -1 when smaller, 0 when equal.
  static int CompareByKey(const VelmorParticleKeyframeBase& a, const VelmorParticleKeyframeBase& b);

 protected:
  // A new document holding only an empty root element of that name.
  static int ExportEmpty(const std::string& path, const char* rootName);
};

class VelmorEmitterKeyframe : public VelmorParticleKeyframeBase {
 public:
  float LocalPosX = 0, LocalPosY = 0, LocalPosZ = 0;
  float MainDirectionX = 0, MainDirectionY = 0, MainDirectionZ = 0;
  float BoxSizeX = 0, BoxSizeY = 0, BoxSizeZ = 0;
  float DefaultColorR = 0, DefaultColorG = 0, DefaultColorB = 0, DefaultColorA = 0;
  float Speed = 0, SphereRadius = 0, Lifetime = 0, Power = 0;

  std::string GetStandardScriptFileLocation() override {
    return "Scripts/Behaviours/EmitterKeyframe.lua";
  }
  int Export(const std::string& path) override {
    return ExportEmpty(path, "VelmorEmitterKeyframe");
  }
  // Leaves the emitter's keyframe list first.
  int Destroy() override;
  int Instantiate(int /*flag*/) override {
    Instantiated = 1;
    return 0;
  }

  // Takes the emitter's current values.
  // Nothing in the game calls it; it completes the class's operations.
  int CopyFromEmitter();
  // Moves the keyframe (and its record) to its place by the new key and re-sends the records.
  int SetKeyframeKey(float key);
  // The record's position is the system's world position plus (x, y, z).
  int SetKeyframeLocalPosition(float x, float y, float z);
  // Nothing in the game calls these; they complete the class's operations.
  int SetKeyframeMainDirection(float x, float y, float z);
  int SetKeyframeBoxSize(float x, float y, float z);
  int SetKeyframeDefaultColor(float r, float g, float b, float a);
  int SetKeyframeSpeed(float speed);
  int SetKeyframeSphereRadius(float radius);
  int SetKeyframeLifetime(float lifetime);
  int SetKeyframePower(float power);
  cTV_3DVECTOR GetKeyframeLocalPosition() const { return {LocalPosX, LocalPosY, LocalPosZ}; }
  cTV_3DVECTOR GetKeyframeMainDirection() const {
    return {MainDirectionX, MainDirectionY, MainDirectionZ};
  }
  cTV_3DVECTOR GetKeyframeBoxSize() const { return {BoxSizeX, BoxSizeY, BoxSizeZ}; }
  cTV_COLOR GetKeyframeDefaultColor() const {
    return {DefaultColorR, DefaultColorG, DefaultColorB, DefaultColorA};
  }
  float GetKeyframeSpeed() const { return Speed; }
  float GetKeyframeSphereRadius() const { return SphereRadius; }
  float GetKeyframeLifetime() const { return Lifetime; }
  float GetKeyframePower() const { return Power; }
};

class VelmorParticleKeyframe : public VelmorParticleKeyframeBase {
 public:
  float SizeX = 0, SizeY = 0, SizeZ = 0;
  float ColorR = 0, ColorG = 0, ColorB = 0, ColorA = 0;
  float RotationX = 0, RotationY = 0, RotationZ = 0;

  std::string GetStandardScriptFileLocation() override {
    return "Scripts/Behaviours/ParticleKeyframe.lua";
  }
  int Export(const std::string& path) override {
    return ExportEmpty(path, "VelmorParticleKeyframe");
  }
  int Destroy() override;

  // Point sprite: every size axis takes the sprite size; billboard: x the width, y and z the
  // height; mini mesh: unchanged.
  // Nothing in the game calls it; it completes the class's operations.
  int CopyFromEmitter();
  int SetKeyframeKey(float key);
  // Nothing in the game calls it; it completes the class's operations.
  int SetKeyframeSize(float x, float y, float z);
  int SetKeyframeColor(float r, float g, float b, float a);
  // Nothing in the game calls these; they complete the class's operations.
  int SetKeyframeRotation(float x, float y, float z);
  cTV_3DVECTOR GetKeyframeSize() const { return {SizeX, SizeY, SizeZ}; }
  cTV_COLOR GetKeyframeColor() const { return {ColorR, ColorG, ColorB, ColorA}; }
  cTV_3DVECTOR GetKeyframeRotation() const { return {RotationX, RotationY, RotationZ}; }
};
