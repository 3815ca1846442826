#pragma once
// The soldier libraries: the soldiers a level can place by catalogue category and name live in
// "Actors/ActorLibrary.xml" (root element "ActorLibrary", one "VelmorActor" element per soldier,
// the element of the soldier definition file) with three rotating backups. The user variant lives
// in "User/"; a mod's variant is the file the mod names.

#include <memory>
#include <string>

#include "engine/objects/VelmorLibrary.h"

class VelmorActor;

class VelmorActorObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "Actors/ActorLibrary.xml"; }
  std::string GetPathToBackup1() override { return "Actors/ActorLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "Actors/ActorLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "Actors/ActorLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorActor"; }
  std::string GetLibraryName() override { return "ActorLibrary"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  // A copy that is never instantiated (the flag is not used): library soldiers have no scene.
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;

  // Gives every entry that names another entry of this library in CopyAnimActorCategory and
  // CopyAnimActorName that entry's animation settings (CopyActorAnims), and saves the library when
  // any entry took them. Entries whose source is missing keep their own. Always 0.
  int CheckActorAnims();
  // The target takes the source's animation IDs, names, speeds and blend times, and trigger lists
  // of its own holding triggers with the source's times and classes.
  static int CopyActorAnims(const VelmorActor& source, VelmorActor& target);

  // The process-wide main and user libraries (made on first use; a class-state reset makes them
  // anew).
  static VelmorActorObjectLibrary& Main();
  static VelmorActorObjectLibrary& User();
};

class VelmorUserActorObjectLibrary : public VelmorActorObjectLibrary {
 public:
  std::string GetPathToLibrary() override { return "User/ActorLibrary.xml"; }
  std::string GetPathToBackup1() override { return "User/ActorLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "User/ActorLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "User/ActorLibrary.Bak3"; }
};

class VelmorModActorObjectLibrary : public VelmorActorObjectLibrary {
 public:
  explicit VelmorModActorObjectLibrary(std::string file) : file_(std::move(file)) {}
  std::string GetPathToLibrary() override { return file_; }
  std::string GetPathToBackup1() override { return file_ + ".Bak1"; }
  std::string GetPathToBackup2() override { return file_ + ".Bak2"; }
  std::string GetPathToBackup3() override { return file_ + ".Bak3"; }

 private:
  std::string file_;
};
