#pragma once
// The editors' display aids and position snaps, kept in file "DevPrefs" of the INI store. A new
// object starts with the bounding boxes hidden; a file without a key shows them, since every kept
// switch but one reads with the default 1.

#include "game/shell/settings/VelmorPreferences.h"

class VelmorDevPreferences : public VelmorPreferences {
 public:
  // Reads every kept field (missing keys are written with their defaults). Always 0.
  int Load();
  // Writes every kept field and saves file "DevPrefs". Always 0.
  int Save();

  int ShowBaseActor = 1;
  int ShowShadowActor = 1;
  int ShowActorFloorTile = 1;
  int ShowActorScaleGuide = 1;
  int ShowActorBoundingBox = 0;

  int ShowParticleFloorTile = 1;
  int ShowParticleScaleGuide = 1;

  // The level editor's aids are not kept between runs.
  int LShowBaseMesh = 1;
  int LShowShadowMesh = 1;
  int LShowPhysicsMesh = 1;
  int LShowPrefabFloorTile = 1;
  int LShowPrefabScaleGuide = 1;
  int LShowPrefabBoundingBox = 0;

  int PShowBaseMesh = 1;
  int PShowShadowMesh = 1;
  int PShowPhysicsMesh = 1;
  int PShowPrefabFloorTile = 1;
  int PShowPrefabScaleGuide = 1;
  int PShowPrefabBoundingBox = 0;

  int EShowBaseMesh = 1;
  int EShowShadowMesh = 1;
  int EShowPhysicsMesh = 1;
  int EShowEntityFloorTile = 1;
  int EShowEntityScaleGuide = 1;
  int EShowEntityBoundingBox = 0;

  int AreaShowBaseMesh = 1;
  int AreaShowShadowMesh = 1;
  int AreaShowPhysicsMesh = 1;
  int AreaShowAreaFloorTile = 1;
  int AreaShowAreaScaleGuide = 1;
  int AreaShowAreaBoundingBox = 0;

  float PositionSnapX = 1.0f;
  float PositionSnapY = 1.0f;
  float PositionSnapZ = 1.0f;
};
