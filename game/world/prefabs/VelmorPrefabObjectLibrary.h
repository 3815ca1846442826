#pragma once
// The prefab library: the prefabs an editor places by catalogue category and name live in
// "Prefabs/PrefabLibrary.xml" (root element "PrefabLibrary", one "VelmorPrefab" element per
// prefab, the element of the prefab file) with three rotating backups. There is no user or mod
// variant.

#include <string>

#include "engine/objects/VelmorLibrary.h"

class VelmorPrefabObjectLibrary : public VelmorLibrary {
 public:
  std::string GetPathToLibrary() override { return "Prefabs/PrefabLibrary.xml"; }
  std::string GetPathToBackup1() override { return "Prefabs/PrefabLibrary.Bak1"; }
  std::string GetPathToBackup2() override { return "Prefabs/PrefabLibrary.Bak2"; }
  std::string GetPathToBackup3() override { return "Prefabs/PrefabLibrary.Bak3"; }
  std::string GetClassName() override { return "VelmorPrefab"; }
  std::string GetLibraryName() override { return "PrefabLibrary"; }
  Object CreateFromNode(xmlNode* node) override;
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override;
  Object Clone(VelmorLibraryObject& object, int flag) override;
  Object GetNewObject() override;

  // The process-wide library (made on first use; a class-state reset makes it anew).
  static VelmorPrefabObjectLibrary& Main();
};
