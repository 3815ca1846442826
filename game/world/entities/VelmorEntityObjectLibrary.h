#pragma once
// The entity libraries: the entities and items a level places by catalogue category and name live
// in "Entities/EntityLibrary.xml" (root element "EntityLibrary", one "VelmorEntity" element per
// entry, the entity element) with three rotating backups. The user variant lives in "User/"; a
// mod's variant is the file the mod names, its backups that name with the extension replaced.

#include <memory>
#include <string>

#include "engine/objects/VelmorLibrary.h"

class VelmorEntityObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "Entities/EntityLibrary.xml"; }
  std::string GetPathToBackup1() override { return "Entities/EntityLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "Entities/EntityLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "Entities/EntityLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorEntity"; }
  std::string GetLibraryName() override { return "EntityLibrary"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;
  // Saving the entities saves the prefabs that place them.
  int SaveRelatedLibraries() override;

  static VelmorEntityObjectLibrary& Main();
  static VelmorEntityObjectLibrary& User();
};

class VelmorUserEntityObjectLibrary : public VelmorEntityObjectLibrary {
 public:
  std::string GetPathToLibrary() override { return "User/EntityLibrary.xml"; }
  std::string GetPathToBackup1() override { return "User/EntityLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "User/EntityLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "User/EntityLibrary.Bak3"; }
};

class VelmorModEntityObjectLibrary : public VelmorEntityObjectLibrary {
 public:
  explicit VelmorModEntityObjectLibrary(std::string file) : file_(std::move(file)) {}
  std::string GetPathToLibrary() override { return file_; }
  std::string GetPathToBackup1() override { return Backup(".Bak1"); }
  std::string GetPathToBackup2() override { return Backup(".Bak2"); }
  std::string GetPathToBackup3() override { return Backup(".Bak3"); }

 private:
  // The file's name with its extension (from the last ".") replaced.
  std::string Backup(const char* extension) const {
    const std::size_t dot = file_.find_last_of('.');
    const std::size_t slash = file_.find_last_of('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? file_.substr(0, dot) : file_) + extension;
  }
  std::string file_;
};

// The invisible actors a level places by catalogue entry:
// "InvisibleActors/InvisibleActorLibrary.xml", root "InvisibleActorLibrary", elements
// "VelmorInvisibleActor". No user or mod variant.
class VelmorInvisibleActorObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "InvisibleActors/InvisibleActorLibrary.xml"; }
  std::string GetPathToBackup1() override { return "InvisibleActors/InvisibleActorLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "InvisibleActors/InvisibleActorLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "InvisibleActors/InvisibleActorLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorInvisibleActor"; }
  std::string GetLibraryName() override { return "InvisibleActorLibrary"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;

  static VelmorInvisibleActorObjectLibrary& Main();
};

// The areas an editor places by catalogue entry: "Areas/AreaLibrary.xml", root "AreaLibrary",
// elements "VelmorArea". No user or mod variant.
class VelmorAreaObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "Areas/AreaLibrary.xml"; }
  std::string GetPathToBackup1() override { return "Areas/AreaLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "Areas/AreaLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "Areas/AreaLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorArea"; }
  std::string GetLibraryName() override { return "AreaLibrary"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;

  static VelmorAreaObjectLibrary& Main();
};
