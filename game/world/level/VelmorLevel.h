#pragma once
// A level: the playing field of a mission. It holds every placed object by name, the lighting,
// wind and weather settings, the tile grid and its own script machine, and is itself a level
// object (type 12). The file is XML with root "VelmorLevel" and one "LevelItem" per saved object;
// the level file and its companion folders (NamedSwitches, NamedValues, PathSystem, TutorialData,
// AITriggers) share one directory, one level per directory.
//
// Lifecycle: read (ImportFromFile / CreateFromNode) -> scripts bound (ParseLevelScripts) ->
// preloaded -> instantiated once -> stepped -> destroyed (by its mission).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"

class VelmorActor;
class VelmorArea;
class VelmorEntity;
class VelmorInventoryEntity;
class VelmorParticleSystem;
class VelmorPathSystem;
class VelmorVirtualMachine;
class VelmorWeapon;
class Velmor3DMesh;
struct _xmlNode;

class VelmorLevel : public VelmorBaseObject {
 public:
  static constexpr int VICTORYCONDITIONTYPE_KILLALLENEMIES = 1;
  static constexpr int VICTORYCONDITIONTYPE_REACHLOCATION = 2;
  // The map height a file without "MaxMapHeight" gets.
  static constexpr float DefaultMaxMapHeight = 12.0f;

  // A reader of one type element: the new object read from its "Object" element, or null.
  using ObjectReader = std::function<std::shared_ptr<VelmorBaseObject>(_xmlNode* objectElement)>;
  // The most objects a level holds and the largest level file read: each far past every level
  // made (61 objects in 330 KB), and small enough that a level from outside costs seconds and
  // megabytes to read, not minutes and gigabytes (a million trigger zones took 85 s and 8.4 GB).
  // Objects past the first kMostObjects are not read, with a line; a larger file is refused.
  static constexpr int kMostObjects = 10'000;
  static constexpr int kLargestFile = 16 << 20;

  VelmorLevel();
  ~VelmorLevel() override;
  VelmorLevel(const VelmorLevel&) = delete;
  VelmorLevel& operator=(const VelmorLevel&) = delete;

  // ---- Data (declaration order of the level's fields) ----
  // The level's objects keyed by name, in ascending character-code order.
  ObjectMap ObjectList;
  int Enabled = 0;
  float MaxMapHeight = 0.0f;
  std::shared_ptr<VelmorPathSystem> PathSystem;
  int VictoryConditionType = 0;
  int PathSystemCompiled = 0;
  int LightmapsCompiled = 0;
  int Compiled = 0;
  // The level file's directory (no trailing separator) and the level file's path.
  std::string SaveFolder;
  std::string SaveName;
  float AmbientRed = 0.0f, AmbientGreen = 0.0f, AmbientBlue = 0.0f;
  float GroundRed = 0.0f, GroundGreen = 0.0f, GroundBlue = 0.0f;
  float SkyRed = 0.0f, SkyGreen = 0.0f, SkyBlue = 0.0f;
  float DirLight1Red = 0.0f, DirLight1Green = 0.0f, DirLight1Blue = 0.0f;
  float DirLight1X = 0.0f, DirLight1Y = 0.0f, DirLight1Z = 0.0f;
  float DirLight2Red = 0.0f, DirLight2Green = 0.0f, DirLight2Blue = 0.0f;
  float DirLight2X = 0.0f, DirLight2Y = 0.0f, DirLight2Z = 0.0f;
  float WindVectorX = 0.0f, WindVectorY = 0.0f, WindVectorZ = 0.0f;
  std::string WeatherPSCategory;
  std::string WeatherPSName;
  // The weather particle system from the particle-system library, when the level names one.
  std::shared_ptr<VelmorBaseObject> WeatherPS;
  int Tutorial = 0;
  std::shared_ptr<VelmorVirtualMachine> VM;
  // 1 when the level was read from a saved game (set by the game before instantiation).
  int LoadedFromDisk = 0;

  int SetObjectType() override {
    ObjectType = OBJECTTYPE_LEVEL;
    return 0;
  }
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Level.lua"; }
  // The level has no transform of its own: it stays at the origin, unturned and unscaled.
  int SetPosition(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int GetPosition(float& x, float& y, float& z) override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int GetScale(float& x, float& y, float& z) override;
  int SetQuaternionRotations(float /*x*/, float /*y*/, float /*z*/, float /*w*/) override {
    return 0;
  }
  int GetQuaternionRotations(float& x, float& y, float& z, float& w) override;
  int SetQuaternion(const cTV_3DQUATERNION& /*q*/) override { return 0; }

  // ---- The level file ----
  // The level of a level file (archives first, then the disk), with its script bound and its
  // named switches loaded; null when the file is missing or does not parse (logged).
  static std::shared_ptr<VelmorLevel> ImportFromFile(const std::string& path,
                                                     const std::string& scriptPath);
  // A new level read from a root element. Problems are logged with the document's name and line;
  // the rest still loads.
  static std::shared_ptr<VelmorLevel> CreateFromNode(_xmlNode* root);
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(_xmlNode* element) override;
  // Writes the root attributes and one "LevelItem" per saved object onto the root element.
  int SaveToNode(_xmlNode* root) override;
  // Writes the level file and its companion folders; "" does nothing. The text goes to the path
  // system's save unchanged. 0, or -1 (logged) when the level file could not be written.
  int SaveToFile(const std::string& path, const std::string& pathSystemText);
  // Writes only the level file. 0, or -1 (logged) when it could not be written.
  int Export(const std::string& path) override;

  // Companion folders, each under SaveFolder.
  int LoadNamedSwitches();
  int SaveNamedSwitches();
  int LoadPathSystem();
  int SavePathSystem(const std::string& pathSystemText);
  int LoadTutorialData();
  int SaveTutorialData();
  int LoadAITriggers();
  int SaveAITriggers();
  int PrepareForSaving();

  // Compiling (the path grid cast onto the areas' floor meshes): nothing when compiled unless
  // forced; an unsaved level shows a notice and stays uncompiled.
  int Compile(int force);
  int CreatePathSystem();
  // Why the last compile made no grid at all (the floors beyond the largest span a level may
  // compile), for the level compiler to tell its user; empty when it made one.
  std::string GridRefusal;
  // Lightmaps the areas into the save folder unless done already (force 1 bakes again).
  int Lightmap(int force);
  // Bakes every area's base mesh, numbered from 0 in the level's order, into files under folder.
  int LightMapAreas(const std::string& folder);

  // The reader of a type element ("VelmorEntity", "VelmorActor" ...), empty when none is known.
  // Each object class registers its own; the level registers the standard readers of the rest.
  static ObjectReader FindObjectReader(const std::string& typeElement);
  static void RegisterObjectReader(const std::string& typeElement, ObjectReader reader);
  // The type element an object is written under, "" when its type has none.
  static std::string TypeElementFor(VelmorBaseObject& object);

  // ---- Scripts ----
  // Builds the level's script machine, runs the level script in it and binds the objects' event
  // functions that the script names.
  int ParseLevelScripts(const std::string& scriptPath);
  // Runs a script file named by a level, mission or saved game in the level's machine. Only files
  // inside the game's base folder and archives are run: an absolute path or one with ".." is
  // refused (logged). Empty text on success, else the reason.
  std::string RunLevelScript(const std::string& scriptPath);
  // A script path from a data file, backslashes as slashes, when scripts may read it
  // (ScriptReadPolicy.h); "" when it names a drive or leads out of the data and per-user folders.
  static std::string ContainedScriptPath(const std::string& path);

  // ---- Lifecycle ----
  // Adds the object under its name, renamed with a raised or appended number when that is taken.
  int AddObject(const std::shared_ptr<VelmorBaseObject>& object);
  // Runs of numbers known taken after each name stem ([first, end)), for adding many objects while
  // none is removed (reading a level): a file of thousands of objects of one name would otherwise
  // cost a search from the first number for each, quadratic in their count.
  using TakenNumbers = std::map<std::string, std::pair<long long, long long>>;
  int AddObject(const std::shared_ptr<VelmorBaseObject>& object, TakenNumbers& taken);
  int PreloadResources(int flag) override;
  int Instantiate(int flag) override;
  // Once per game step: the weather follows the game camera.
  virtual int Update(float delta);
  int Destroy() override;
  int IsEnabled() override { return Enabled; }
  // Enable and Disable reach every object; the level's own Enabled stays as it is.
  int Enable() override;
  int Disable() override;
  int EnableDevMode() override;
  int DisableDevMode() override;
  int EnableBase() override;
  int DisableBase() override;
  int EnableShadow() override;
  int DisableShadow() override;
  int EnablePhysics() override;
  int DisablePhysics() override;
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int EnableDynamicShadows() override;
  int DisableDynamicShadows() override;
  int EnableDynamicLighting() override;
  int DisableDynamicLighting() override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;
  int IsHappyToEndTurn(int longWait) override;
  int CanForceTurnEnd();
  int ForceTurnEnd() override;
  int SetDynamicLighting();
  int SetWind();
  cTV_3DVECTOR GetShadowLightVector() const;
  int LoadActorAIScripts();
  int AssignActorsToPathNodes();
  int AssignEntitiesToPathNodes();
  int AssignPrefabsToPathNodes() { return 0; }
  int AssignInventoryObjectsToPathNodes();
  int ConfirmOneActorPerPathNode();
  int CheckUnloadedResources() { return 0; }

  // The object of that name when it is of that class (or a subclass), else null.
  std::shared_ptr<VelmorActor> GetActor(const std::string& name) const;
  std::shared_ptr<VelmorEntity> GetEntity(const std::string& name) const;
  std::shared_ptr<VelmorArea> GetArea(const std::string& name) const;
  std::shared_ptr<VelmorWeapon> GetWeapon(const std::string& name) const;
  // Nothing in the game calls it; it completes the class's operations.
  std::shared_ptr<VelmorInventoryEntity> GetInventoryEntity(const std::string& name) const;
  std::shared_ptr<VelmorParticleSystem> GetParticleSystem(const std::string& name) const;

  // Live levels (constructed and not yet released).
  static int GetResourceUse();

 private:
  // Calls `operation` on every object in key order. The walk goes over a snapshot of the map: an
  // object may leave it (Destroy) while it is handled, and the walk goes on past it.
  template <class Operation>
  void ForEachObject(Operation operation) {
    std::vector<std::shared_ptr<VelmorBaseObject>> objects;
    objects.reserve(ObjectList.size());
    for (const auto& entry : ObjectList) objects.push_back(entry.second);
    for (const auto& object : objects) {
      if (object) operation(*object);
    }
  }
};
