#pragma once
// Physical surfaces (metal, wood, flesh ...): named material groups of the engine's physics. The
// class-wide array is indexed by group number - 1 (group 0 is the engine's default group and has
// no material here); a destroyed material leaves a null entry that the next Create reuses together
// with its group number, because the engine cannot delete a group.

#include <map>
#include <memory>
#include <string>
#include <vector>

class VelmorPhysicsMaterial {
 public:
  std::string Name;
  // The engine's material group number.
  int TVPhysicsHandle = 0;

  // A material under `name`, or under the name followed by the first free number (Steel, Steel1,
  // Steel2) when that is taken. Null when the graphics engine has no physics world.
  static std::shared_ptr<VelmorPhysicsMaterial> Create(const std::string& name);
  // Single material files are not supported: always null.
  static std::shared_ptr<VelmorPhysicsMaterial> LoadFromFile(const std::string& file);
  // The first null entry of the array, or -1.
  static int FindReusableSlot();

  // The array index (group number - 1).
  int GetIndex() const { return TVPhysicsHandle - 1; }
  // Frees the array entry and the name; the engine group stays for reuse.
  int Destroy();

  // Class-wide library state. Empty the library when the physics world it belongs to goes away.
  static std::vector<std::shared_ptr<VelmorPhysicsMaterial>> Materials;
  static std::map<std::string, std::shared_ptr<VelmorPhysicsMaterial>> ByName;
  static void ClearLibrary();
};
