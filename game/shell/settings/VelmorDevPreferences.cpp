/*
 * Loads and saves the editor preferences by walking two tables that tie a member field to its
 * place in the INI store. Load and Save share the tables, so a field is read from the same section
 * and key it is written to. A field without a row, such as the LShow ones, is neither read nor
 * written, and Load leaves it as it was.
 */
#include "game/shell/settings/VelmorDevPreferences.h"

#include <array>

#include "foundation/ini/INIFileManager.h"

namespace {

constexpr const char* kFile = "DevPrefs";

// The pointer to member names a field, not an object, so one constant table serves every
// VelmorDevPreferences object.
struct KeptSwitch {
  int VelmorDevPreferences::*field;
  const char* section;
  // Need not match the field's name: PShowBaseMesh is kept as "ShowBasePrefab". It is unique only
  // together with the section, as "ShowBaseMesh" stands under both "Entity" and "Area".
  const char* key;
  int readDefault;
};

// File order. The read defaults differ from a new object's values on purpose: the bounding boxes
// of a missing file show, and the area's shadow mesh of a missing file hides.
constexpr std::array<KeptSwitch, 25> kSwitches = {{
    {&VelmorDevPreferences::ShowBaseActor, "Actor", "ShowBaseActor", 1},
    {&VelmorDevPreferences::ShowShadowActor, "Actor", "ShowShadowActor", 1},
    {&VelmorDevPreferences::ShowActorFloorTile, "Actor", "ShowActorFloorTile", 1},
    {&VelmorDevPreferences::ShowActorScaleGuide, "Actor", "ShowActorScaleGuide", 1},
    {&VelmorDevPreferences::ShowActorBoundingBox, "Actor", "ShowActorBoundingBox", 1},
    {&VelmorDevPreferences::ShowParticleFloorTile, "Particle", "ShowParticleFloorTile", 1},
    {&VelmorDevPreferences::ShowParticleScaleGuide, "Particle", "ShowParticleScaleGuide", 1},
    {&VelmorDevPreferences::PShowBaseMesh, "Prefab", "ShowBasePrefab", 1},
    {&VelmorDevPreferences::PShowShadowMesh, "Prefab", "ShowShadowPrefab", 1},
    {&VelmorDevPreferences::PShowPhysicsMesh, "Prefab", "ShowPhysicsPrefab", 1},
    {&VelmorDevPreferences::PShowPrefabFloorTile, "Prefab", "PrefabFloorTile", 1},
    {&VelmorDevPreferences::PShowPrefabScaleGuide, "Prefab", "PrefabScaleGuide", 1},
    {&VelmorDevPreferences::PShowPrefabBoundingBox, "Prefab", "PrefabBoundingBox", 1},
    {&VelmorDevPreferences::EShowBaseMesh, "Entity", "ShowBaseMesh", 1},
    {&VelmorDevPreferences::EShowShadowMesh, "Entity", "ShowShadowMesh", 1},
    {&VelmorDevPreferences::EShowPhysicsMesh, "Entity", "ShowPhysicsMesh", 1},
    {&VelmorDevPreferences::EShowEntityFloorTile, "Entity", "ShowEntityFloorTile", 1},
    {&VelmorDevPreferences::EShowEntityScaleGuide, "Entity", "ShowEntityScaleGuide", 1},
    {&VelmorDevPreferences::EShowEntityBoundingBox, "Entity", "ShowEntityBoundingBox", 1},
    {&VelmorDevPreferences::AreaShowBaseMesh, "Area", "ShowBaseMesh", 1},
    {&VelmorDevPreferences::AreaShowShadowMesh, "Area", "ShowShadowMesh", 0},
    {&VelmorDevPreferences::AreaShowPhysicsMesh, "Area", "ShowPhysicsMesh", 1},
    {&VelmorDevPreferences::AreaShowAreaFloorTile, "Area", "ShowAreaFloorTile", 1},
    {&VelmorDevPreferences::AreaShowAreaScaleGuide, "Area", "ShowAreaScaleGuide", 1},
    {&VelmorDevPreferences::AreaShowAreaBoundingBox, "Area", "ShowAreaBoundingBox", 1},
}};

struct KeptSnap {
  float VelmorDevPreferences::*field;
  const char* key;
};

// The array size must equal the number of rows, here and in kSwitches: with too few rows the rest
// would hold null member pointers, which Load and Save would then follow.
constexpr std::array<KeptSnap, 3> kSnaps = {{
    {&VelmorDevPreferences::PositionSnapX, "PositionSnapsX"},
    {&VelmorDevPreferences::PositionSnapY, "PositionSnapsY"},
    {&VelmorDevPreferences::PositionSnapZ, "PositionSnapsZ"},
}};

}  // namespace

int VelmorDevPreferences::Load() {
  // Replaces whatever the object held. With no stored keys, a new object's ShowActorBoundingBox
  // goes from 0 to 1 and its AreaShowShadowMesh from 1 to 0.
  for (const KeptSwitch& s : kSwitches)
    this->*s.field = INIFileManager::ReadInt(kFile, s.section, s.key, s.readDefault);
  for (const KeptSnap& s : kSnaps)
    this->*s.field = INIFileManager::ReadFloat(kFile, "Snaps", s.key, 1.0f);
  return 0;
}

int VelmorDevPreferences::Save() {
  for (const KeptSwitch& s : kSwitches)
    INIFileManager::WriteInt(kFile, s.section, s.key, this->*s.field);
  for (const KeptSnap& s : kSnaps)
    INIFileManager::WriteFloat(kFile, "Snaps", s.key, this->*s.field);
  // Comes last, so that the saved file holds the values written by both loops.
  INIFileManager::SaveFile(kFile);
  return 0;
}
