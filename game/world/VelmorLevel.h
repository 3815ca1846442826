#pragma once
// A loaded level as the game step and the tactical layer use it: its objects by name, its tile grid
// and the folder it was loaded from. Levels, their objects and scripts come with the world.

#include <map>
#include <memory>
#include <string>

class VelmorActor;
class VelmorBaseObject;
class VelmorPathSystem;
class VelmorVirtualMachine;

class VelmorLevel {
 public:
  virtual ~VelmorLevel() = default;
  // Once per game step.
  virtual int Update(float /*delta*/) { return 0; }

  // The level's objects by name.
  std::map<std::string, std::shared_ptr<VelmorBaseObject>> ObjectList;
  std::shared_ptr<VelmorPathSystem> PathSystem;
  // The folder the level was loaded from or saved to.
  std::string SaveFolder;
  // The level's script machine: object events, turn end, victory conditions.
  std::shared_ptr<VelmorVirtualMachine> VM;

  // The object of that name when it is an actor, else null.
  std::shared_ptr<VelmorActor> GetActor(const std::string& name) const;
};
