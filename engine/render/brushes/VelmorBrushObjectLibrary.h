#pragma once
// The brush libraries: every brush of the game lives in "Brushes/BrushLibrary.xml" (root element
// "BrushLibrary", one "VelmorBrush" element per brush) with three rotating backups. The main
// library is loaded by the graphics engine's start-up, from the disk, before any archive is
// attached; its Init takes the default brushes of meshes and actors from category "DevBrushes".
// The user variant lives in "User/" and is never loaded; a mod's variant is the file the mod names,
// its backups beside it.
//
// A brush named N + "FB" in the same category is the fallback of brush N: the plain surface used
// where the full one cannot be shown. CheckFallbacks makes one for every brush that lacks it.

#include <memory>
#include <string>

#include "engine/objects/VelmorLibrary.h"

class VelmorBrush;

class VelmorBrushObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "Brushes/BrushLibrary.xml"; }
  std::string GetPathToBackup1() override { return "Brushes/BrushLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "Brushes/BrushLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "Brushes/BrushLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorBrush"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  std::string GetLibraryName() override { return "BrushLibrary"; }
  // The brush's own Clone (the flag is not used).
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;
  // Takes VelmorBrush::StandardBrush and StandardActorBrush from "DevBrushes" (null when absent).
  int Init() override;
  // Sets both standard brushes to null.
  int Shutdown() override;

  // The prototype brush of an entry (not a copy); null when there is none.
  std::shared_ptr<VelmorBrush> PrototypeAt(const std::string& category, const std::string& name);

  // Asks every brush, in entry order, to report its missing texture files (each line names the
  // file and the brush). 0.
  int CheckBrokenLinks();
  // Gives every brush without a fallback one: a copy stripped to its base texture and stage 0,
  // without specular colour, glow or effect, lit by the engine's managed lighting; saves the
  // library when it added any. Brushes whose names end in "FB" get none. 0.
  int CheckFallbacks();

  // The process-wide main and user brush libraries (made on first use; a class-state reset makes
  // them anew).
  static VelmorBrushObjectLibrary& Main();
  static VelmorBrushObjectLibrary& User();
};

class VelmorUserBrushObjectLibrary : public VelmorBrushObjectLibrary {
 public:
  std::string GetPathToLibrary() override { return "User/BrushLibrary.xml"; }
  std::string GetPathToBackup1() override { return "User/BrushLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "User/BrushLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "User/BrushLibrary.Bak3"; }
  int Init() override { return 0; }
  int Shutdown() override { return 0; }
};

class VelmorModBrushObjectLibrary : public VelmorBrushObjectLibrary {
 public:
  // `file`: the mod's brush library as a data path.
  explicit VelmorModBrushObjectLibrary(std::string file) : file_(std::move(file)) {}
  std::string GetPathToLibrary() override { return file_; }
  std::string GetPathToBackup1() override { return ReplaceExtension(file_, ".Bak1"); }
  std::string GetPathToBackup2() override { return ReplaceExtension(file_, ".Bak2"); }
  std::string GetPathToBackup3() override { return ReplaceExtension(file_, ".Bak3"); }
  int Init() override { return 0; }
  int Shutdown() override { return 0; }

 private:
  std::string file_;
};
