#pragma once
// Physical surfaces (metal, wood, flesh ...): named material groups of the engine's physics and,
// per pair of materials, how their bodies interact. The class-wide array is indexed by group
// number - 1 (group 0 is the engine's default group and has no material here); a destroyed
// material leaves a null entry that the next Create reuses together with its group number,
// because the engine cannot delete a group.
//
// Every material of the process lives in one library file with three rotating backups; the
// graphics engine loads it at start-up.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"

// One direction of one pair: both materials of a pair hold one each, kept equal by the setters.
class VelmorPhysicsMaterialInteraction {
 public:
  std::string SecondMaterialName;
  float Softness = 0.0f;
  float StaticFriction = 0.0f;
  float KineticFriction = 0.0f;
  float Bounciness = 0.0f;
  // Always the opposite of CollisionDisabled once a setter has run.
  int CollisionsEnabled = 0;
  int CollisionEventsEnabled = 0;
  int OneEventPerPair = 0;
  int CollisionDisabled = 0;
  int ContinuousCollision = 0;

  // The interaction an "Interaction" element describes. A flag is 1 for exactly "True", 0 for
  // exactly "False" and keeps its default otherwise; of CollisionsEnabled and CollisionDisabled,
  // which set each other's opposite, the later one read (CollisionDisabled) wins.
  static std::shared_ptr<VelmorPhysicsMaterialInteraction> CreateFromNode(const xmlNode* node);
  // Adds this interaction's attributes to the element, in the library file's order.
  int SaveToNode(xmlNode* node) const;
};

class VelmorPhysicsMaterial {
 public:
  static constexpr const char* PathToLibrary = "Materials/MaterialLibrary.xml";
  static constexpr const char* PathToBackup1 = "Materials/MaterialLibrary.Bak1";
  static constexpr const char* PathToBackup2 = "Materials/MaterialLibrary.Bak2";
  static constexpr const char* PathToBackup3 = "Materials/MaterialLibrary.Bak3";

  std::string Name;
  // The engine's material group number.
  int TVPhysicsHandle = 0;
  // The other material's name -> this material's side of the pair.
  std::map<std::string, std::shared_ptr<VelmorPhysicsMaterialInteraction>> InteractionMap;

  // --- The library ------------------------------------------------------------------------------
  // Reads the library file (archives first) into the library and applies its interactions. A
  // missing file changes nothing; a file that does not parse is logged with its name and line and
  // changes nothing either. The backups rotate only once the file has parsed, so a broken library
  // never pushes a good backup out. Returns 0, -1 when the file was there but unusable.
  static int LoadLibrary();
  // Writes every material of the library to the library file (disk only, through a temporary file
  // renamed over the old one). Returns 0, or -1 (logged) when it cannot be written.
  static int SaveLibrary();
  // Bak2 -> Bak3, Bak1 -> Bak2, library -> Bak1, each only when its source exists.
  static int BackupLibrary();
  // Applies every interaction of every material to the engine (name order).
  static int InstantiateLibrary();

  // A material under `name`, or under the name followed by the first free number (Steel, Steel1,
  // Steel2) when that is taken. Null when the graphics engine has no physics world.
  static std::shared_ptr<VelmorPhysicsMaterial> Create(const std::string& name);
  // A new material with its own engine group from a "VelmorPhysicsMaterial" element: attribute
  // "Name" and one "Interaction" child per interaction (a later one for the same other material
  // replaces an earlier one). Not yet in the library (see AddToLibrary). Null without a physics
  // world or element.
  static std::shared_ptr<VelmorPhysicsMaterial> CreateFromNode(const xmlNode* node);
  // Puts a material made by CreateFromNode into the library at its group's entry and under its
  // name, so that group n stays the entry n - 1 whoever created the group.
  static void AddToLibrary(const std::shared_ptr<VelmorPhysicsMaterial>& material);
  // Single material files are not supported: always null.
  static std::shared_ptr<VelmorPhysicsMaterial> LoadFromFile(const std::string& file);
  // The first null entry of the array, or -1.
  static int FindReusableSlot();
  // The entry at index 0, or null.
  static std::shared_ptr<VelmorPhysicsMaterial> GetDefaultMaterial();
  // The library's material of that name, or null.
  static std::shared_ptr<VelmorPhysicsMaterial> GetMaterialByName(const std::string& name);

  // --- One material -----------------------------------------------------------------------------
  // The array index (group number - 1).
  int GetIndex() const { return TVPhysicsHandle - 1; }
  // Frees the array entry and the name; the engine group stays for reuse.
  int Destroy();
  // Renames the material and re-keys the other materials' interactions with it.
  int SetName(const std::string& name);
  // Applies one stored interaction to the engine when its other material is in the library.
  int InstantiateInteraction(const VelmorPhysicsMaterialInteraction& interaction);

  // The six interaction setters store the values on both materials of the pair (creating the
  // interactions when missing) and pass them to the engine with both groups.
  int SetMaterialInteractionSoftness(VelmorPhysicsMaterial& other, float softness);
  int SetMaterialInteractionFriction(VelmorPhysicsMaterial& other, float staticFriction,
                                     float kineticFriction);
  int SetMaterialInteractionBounciness(VelmorPhysicsMaterial& other, float bounciness);
  int SetMaterialInteractionCollision(VelmorPhysicsMaterial& other, int enabled);
  int SetMaterialInteractionEvents(VelmorPhysicsMaterial& other, int events, int onePerPair,
                                   int collisionDisabled);
  int SetMaterialInteractionContinuousCollision(VelmorPhysicsMaterial& other, int enabled);

  // Single material files are not supported: does nothing.
  int SaveToFile(const std::string& file);
  // Adds "Name" and one "Interaction" child per interaction (name order) to the element.
  int SaveToNode(xmlNode* node) const;
  // This material's interaction with the named material, or null.
  std::shared_ptr<VelmorPhysicsMaterialInteraction> GetInteraction(const std::string& name) const;

  // Class-wide library state. Empty the library when the physics world it belongs to goes away.
  static std::vector<std::shared_ptr<VelmorPhysicsMaterial>> Materials;
  static std::map<std::string, std::shared_ptr<VelmorPhysicsMaterial>> ByName;
  static void ClearLibrary();

  VelmorPhysicsMaterial();
  ~VelmorPhysicsMaterial();
  VelmorPhysicsMaterial(const VelmorPhysicsMaterial&) = delete;
  VelmorPhysicsMaterial& operator=(const VelmorPhysicsMaterial&) = delete;

 private:
  // This material's interaction with `other`, created when missing.
  VelmorPhysicsMaterialInteraction& Pair(const std::string& other);
};
