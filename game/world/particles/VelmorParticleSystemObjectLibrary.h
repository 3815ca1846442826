#pragma once
// The particle-system libraries: the effects levels, entities, areas and weapons name by catalogue
// category and name live in "Particles/PSLibrary.xml" (root element "ParticleSystemLibrary", one
// "VelmorParticleSystem" element per effect, the particle-system element) with three rotating
// backups. The user variant lives in "User/"; a mod's variant is the file the mod names.

#include <memory>
#include <string>
#include <utility>

#include "engine/objects/VelmorLibrary.h"

class VelmorParticleSystemObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "Particles/PSLibrary.xml"; }
  std::string GetPathToBackup1() override { return "Particles/PSLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "Particles/PSLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "Particles/PSLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorParticleSystem"; }
  std::string GetLibraryName() override { return "ParticleSystemLibrary"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  // The system's own copy, the flag passed through.
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;

  // The process-wide main and user libraries (made on first use; a class-state reset makes them
  // anew).
  static VelmorParticleSystemObjectLibrary& Main();
  static VelmorParticleSystemObjectLibrary& User();
};

class VelmorUserParticleSystemObjectLibrary : public VelmorParticleSystemObjectLibrary {
 public:
  std::string GetPathToLibrary() override { return "User/PSLibrary.xml"; }
  std::string GetPathToBackup1() override { return "User/PSLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "User/PSLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "User/PSLibrary.Bak3"; }
};

class VelmorModParticleSystemObjectLibrary : public VelmorParticleSystemObjectLibrary {
 public:
  explicit VelmorModParticleSystemObjectLibrary(std::string file) : file_(std::move(file)) {}
  std::string GetPathToLibrary() override { return file_; }
  std::string GetPathToBackup1() override { return ReplaceExtension(file_, ".Bak1"); }
  std::string GetPathToBackup2() override { return ReplaceExtension(file_, ".Bak2"); }
  std::string GetPathToBackup3() override { return ReplaceExtension(file_, ".Bak3"); }

 private:
  std::string file_;
};
