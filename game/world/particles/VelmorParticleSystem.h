#pragma once
// The placeable particle effect: a level object that owns emitters and attractors and drives one
// particle system of the 3D engine. Effects are defined in the particle-system library and in
// levels as one XML element, loaded as templates, and used either placed in a level (fire, smoke,
// weather) or as templates that entities, areas, weapons and bullet trails clone, position,
// instantiate and un-pause when something happens. Only the systems in the current level's object
// list are advanced (UpdateAll, from the game step) and drawn in game mode (RenderAll, from the
// frame's particle pass); an instantiated system starts paused.
//
// The element: root attributes "SystemName" and "ShakeCameraWhenUnpaused", then one "emitter"
// child per emitter (with "emitter-keyframes" and "particle-keyframes" children) and one
// "attractor" child per attractor, each in list order (VelmorParticleSystemFile.cpp).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"

class CTVParticleSystem;
class VelmorParticleAttractor;
class VelmorParticleEmitter;

class VelmorParticleSystem : public VelmorBaseObject {
 public:
  VelmorParticleSystem();
  ~VelmorParticleSystem() override;
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_PARTICLESYSTEM;
    return 0;
  }

  // ---- Fields ----
  std::shared_ptr<CTVParticleSystem> ParticleSystem;
  int Enabled = 1;
  std::vector<std::shared_ptr<VelmorParticleAttractor>> AttractorList;
  std::vector<std::shared_ptr<VelmorParticleEmitter>> EmitterList;
  int Paused = 0;
  int DestroyWhenSpent = 1;
  int TurnEndPrevention = 0;
  int ShakeCameraWhenUnpaused = 0;

  // ---- Class-wide ----
  // The number of live particle systems (made and not yet released).
  static int pGetResourceUse();
  // Every live, not destroyed system, newest first.
  static std::vector<VelmorParticleSystem*> LiveSystems();
  // One game step of the current level's systems: each follows its pivot, the running ones
  // advance every emitter by `delta` seconds, and an instantiated, running system that wants
  // destroying when spent and has no particle left is destroyed (and leaves the level).
  static int UpdateAll(float delta);
  // Developer mode: every live system, newest first; otherwise the current level's, in its order.
  static int RenderAll();
  // What un-pausing a system that shakes the camera calls, with force 4.0 and 1.0 s, while the
  // game has a game camera. Empty until the game camera gives its shake.
  static std::function<void(float force, float seconds)>& CameraShaker();
  // A new, not instantiated system read from the file's root element (archives first); null when
  // the file does not read.
  static std::shared_ptr<VelmorParticleSystem> ImportFromFile(const std::string& path);
  // A new, not instantiated system read from the element. Never fails on values: a number that
  // does not read is 0. Unknown children are skipped; what cannot be read whole (keyframe ids with
  // gaps, an attractor that says neither "True" nor "False" for "directional") is a log line
  // naming the file and line.
  static std::shared_ptr<VelmorParticleSystem> CreateFromNode(xmlNode* node);
  // The library object itself (a fresh copy the library hands out); null when no library has it.
  static std::shared_ptr<VelmorParticleSystem> LoadFromLibrary(const std::string& category,
                                                               const std::string& name);

  // ---- Base-object operations ----
  int Destroy() override;
  std::string GetStandardScriptFileLocation() override {
    return "Scripts/Behaviours/ParticleSystem.lua";
  }
  int AcceptsOnCreateScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  int AcceptsOnDestroyScripts() override { return 1; }
  // The system alone as a document with the root element "particle-system"; an empty path writes
  // nothing. 0, or -1 when the file cannot be written.
  int Export(const std::string& path) override;
  std::shared_ptr<VelmorBaseObject> CloneBase(int flag) override { return Clone(flag); }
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
  cTV_3DQUATERNION GetQuaternion() override { return IdentityQuaternion; }
  int GetQuaternionRotations(float& x, float& y, float& z, float& w) override;
  int TurnByAxis(float /*x*/, float /*y*/, float /*z*/, float /*angle*/) override { return 0; }
  int SetQuaternionRotations(float /*x*/, float /*y*/, float /*z*/, float /*w*/) override {
    return 0;
  }
  int SetQuaternion(const cTV_3DQUATERNION& /*q*/) override { return 0; }
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int GetScale(float& x, float& y, float& z) override;
  int Instantiate(int flag) override;
  int PreloadResources(int flag) override;
  int SaveToNode(xmlNode* node) override;
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* node) override {
    return CreateFromNode(node);
  }
  // 0 while the turn end is held back and particles are alive.
  int IsHappyToEndTurn(int longWait) override;
  int ForceTurnEnd() override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;

  // ---- Its own ----
  // Holds the turn end while particles are alive (an effect fired during an action).
  int PreventTurnEnding() {
    TurnEndPrevention = 1;
    return 0;
  }
  // Turns the whole system about the vertical by a yaw in degrees, replacing its old rotation.
  int Orient(float yaw);
  // A deep copy; flag 0 instantiates it when this system is instantiated. Never added to a level.
  std::shared_ptr<VelmorParticleSystem> Clone(int flag);
  int UpdateEmitterPositions();
  int SetGlobalMatrix(const cTV_3DMATRIX& matrix);
  int Pause() {
    Paused = 1;
    return 0;
  }
  // Starts the system, shaking the game camera when it says so.
  int UnPause();
  // Starts the system without any shake.
  int Play();
  int TogglePaused() {
    Paused = 1 - Paused;
    return 0;
  }
  int IsPaused() const { return Paused; }
  // The live particles of every emitter.
  int GetParticleCount();
  // Removes every particle and restarts the emitters.
  int ResetAll();
  std::shared_ptr<VelmorParticleEmitter> CreateEmitter(int type, int maxParticles);
  std::shared_ptr<VelmorParticleAttractor> CreateAttractor(int directional);

 private:
  // The system's own fields a clone takes, as its field table lists them.
  static void CopyOwnFields(const VelmorParticleSystem& from, VelmorParticleSystem& to);
  bool listed_ = true;
  void Unlist();
};
