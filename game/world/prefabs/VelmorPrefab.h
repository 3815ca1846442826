#pragma once
// Prefabs: a named group of level objects (entities, areas, actors, lights, particle systems and
// other prefabs) placed, moved, turned, enabled and saved as one. The members hang under the
// prefab's pivot, so moving the pivot moves them all. Prefabs come from prefab files (root
// "VelmorPrefab"), from the prefab library and from level files.
//
// The prefab keeps its place and orientation in the base object's fields, the same ones its
// element's shared attributes are written from, so a moved prefab saves where it now stands.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/objects/VelmorBaseObject.h"

class VelmorEntity;
class VelmorSoundEmitter;

class VelmorPrefab : public VelmorBaseObject {
 public:
  VelmorPrefab();
  ~VelmorPrefab() override;

  // ---- Fields (the pivot is the base object's Pivot) ----
  int Enabled = 0;
  // The members by name.
  ObjectMap ObjectList;

  // ---- Class-wide ----
  // Every prefab made and not yet destroyed, oldest first.
  static const std::vector<VelmorPrefab*>& AllPrefabs();
  // Runs each live prefab's per-step function (its OnUpdateEventName) in the current level's
  // script machine, with the prefab as its argument. Always 0.
  static int UpdateAll();
  // The prefab reader: the element's name and place, then its members in document order; a member
  // whose name an earlier one holds replaces it (the earlier one is destroyed, with a log line
  // naming the file and the dropped member).
  static std::shared_ptr<VelmorPrefab> CreateFromNode(xmlNode* element);
  // The same for a prefab inside a level or another prefab, whose place the object's shared
  // reader (LoadBaseFromNode) reads after it: all but the place.
  static std::shared_ptr<VelmorPrefab> CreateMemberFromNode(xmlNode* element);
  // A prefab file: null for an empty path and for a file that is missing or does not parse (with
  // a log line).
  static std::shared_ptr<VelmorPrefab> ImportFromFile(const std::string& path);
  // A copy of the prefab library's entry; null when it holds none.
  static std::shared_ptr<VelmorPrefab> LoadFromLibrary(const std::string& category,
                                                       const std::string& name);
  // The element name a member is written under ("" for a kind a prefab does not save).
  static std::string ChildElementFor(VelmorBaseObject& member);

  // ---- Base contract ----
  int SetObjectType() override {
    ObjectType = OBJECTTYPE_PREFAB;
    return 0;
  }
  std::string GetStandardScriptFileLocation() override { return "Scripts/Behaviours/Prefab.lua"; }
  int AcceptsOnCreateScripts() override { return 1; }
  // Constant answers per class; nothing reads them.
  int AcceptsOnUpdateScripts() override { return 1; }
  int AcceptsOnTurnEndScripts() override { return 1; }
  int AcceptsOnCollisionScripts() override { return 1; }
  int AcceptsOnAttackedScripts() override { return 0; }
  int AcceptsOnDestroyScripts() override { return 1; }
  int Destroy() override;
  int EnableDevMode() override;
  int DisableDevMode() override;
  int IsEnabled() override { return Enabled; }
  int Enable() override;
  int Disable() override;
  int EnableShadowCasting() override;
  int DisableShadowCasting() override;
  int EnableShadowReceiving() override;
  int DisableShadowReceiving() override;
  int Export(const std::string& path) override;
  // Clone(0), whatever the flag.
  std::shared_ptr<VelmorBaseObject> CloneBase(int /*flag*/) override { return Clone(0); }
  int Instantiate(int flag) override;
  int PreloadResources(int flag) override;
  int EnableBase() override;
  int DisableBase() override;
  int EnableShadow() override;
  int DisableShadow() override;
  int EnablePhysics() override;
  int DisablePhysics() override;
  int EnableBoundingBoxes() override;
  int DisableBoundingBoxes() override;
  int ExportResourceList(std::map<std::string, std::string>& resources) override;
  int SaveToNode(xmlNode* element) override;
  // Nothing calls it: the level's readers make their objects through CreateFromNode.
  std::shared_ptr<VelmorBaseObject> CreateBaseFromNode(xmlNode* element) override {
    return CreateFromNode(element);
  }

  // ---- Transform ----
  int SetPosition(float x, float y, float z) override;
  int ForcePositionUpdate() override;
  int GetGlobalPosition(float& x, float& y, float& z) override;
  int TurnByAxis(float x, float y, float z, float angle) override;
  int SetQuaternionRotations(float x, float y, float z, float w) override;
  // Turns the pivot only: the stored orientation stays.
  int SetQuaternion(const cTV_3DQUATERNION& q) override;
  // The pivot's orientation (the stored one before instantiation).
  int GetQuaternionRotations(float& x, float& y, float& z, float& w) override;
  int GetScale(float& x, float& y, float& z) override;
  int SetScale(float /*x*/, float /*y*/, float /*z*/) override { return 0; }
  int SetRotation(float x, float y, float z);
  int Turn(float x, float y, float z);

  // ---- Own operations ----
  // A prefab with the same name, catalogue place, position and orientation, holding a copy of
  // each member under the copy's name (not parented to the new prefab).
  std::shared_ptr<VelmorPrefab> Clone(int flag);
  // Makes the object a member at the prefab's origin; a taken name gets the first free decimal
  // suffix (a second Crate becomes Crate1, a second Crate1 becomes Crate11).
  int AddObject(const std::shared_ptr<VelmorBaseObject>& object);
  // Nothing in the game calls it; it completes the class's operations.
  int AddEntity(const std::shared_ptr<VelmorEntity>& entity);
  // A sound source becomes a member like any other.
  int AddSound(const std::shared_ptr<VelmorSoundEmitter>& sound);
  // Removes and destroys the member of that name; nothing when there is none.
  int RemoveObject(const std::string& name);
  int InstantiateEntity(const std::shared_ptr<VelmorEntity>& entity, int flag);
  // Sound sources have nothing to build in the scene.
  int InstantiateSound(const std::shared_ptr<VelmorSoundEmitter>& /*sound*/,
                       const std::shared_ptr<VelmorBaseObject>& /*object*/) {
    return 0;
  }
  // Every member leaves the prefab's pivot (the members stay in the map).
  // Nothing in the game calls it; it completes the class's operations.
  int Decouple();
  // Writes a prefab file; nothing for an empty path. 0, or -1 when the file cannot be written.
  int SaveToFile(const std::string& path);

 private:
  static std::shared_ptr<VelmorPrefab> ReadElement(xmlNode* element, bool readsPlace);
  template <class Operation>
  void ForEachMember(Operation operation);
  int MatchMembersToBodies();
  int ReadPivotOrientation();
};
