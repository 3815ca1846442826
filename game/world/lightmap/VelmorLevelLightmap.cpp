// Lightmapping a level: every area's base mesh baked in turn against all of them.

#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"

namespace {

// The last component of a path without its extension ("Levels/Demo" gives "Demo").
std::string PathBaseName(const std::string& path) {
  // Trailing separators go first; otherwise "Levels/Demo/" would give an empty name.
  std::string name = path;
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A leading dot starts no extension: "Demo.v1" gives "Demo", while ".demo" stays whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Calls f on each area of the level. The function must not add or remove level objects, since
// ObjectList is being walked.
template <class F>
void ForEachArea(VelmorLevel& level, F&& f) {
  for (const auto& [name, object] : level.ObjectList) {
    if (auto* area = dynamic_cast<VelmorArea*>(object.get())) f(*area);
  }
}

}  // namespace

// A level already marked as compiled is baked again only when force is exactly 1.
int VelmorLevel::Lightmap(int force) {
  if (LightmapsCompiled == 0 || force == 1) LightMapAreas(SaveFolder);
  return 0;
}

int VelmorLevel::LightMapAreas(const std::string& folder) {
  VelmorLightmapper::SetAmbient(AmbientRed, AmbientGreen, AmbientBlue);
  VelmorLightmapper::SetGroundColor(GroundRed, GroundGreen, GroundBlue);
  VelmorLightmapper::SetSkyColor(SkyRed, SkyGreen, SkyBlue);
  VelmorMousePickController::DisableAll();
  // Collision is switched on for all areas before the first bake, so that early areas are not
  // baked while later ones are still without it.
  ForEachArea(*this, [](VelmorArea& area) {
    if (area.BaseMesh) area.BaseMesh->EnableCollision(-1, 3);
  });
  const std::string name = PathBaseName(folder);
  // Areas without a mesh use up a number too: if the second of three has none, the files are
  // numbered 0 and 2.
  int n = 0;
  ForEachArea(*this, [&](VelmorArea& area) { area.GenerateLightmap(folder, n++, name); });
  ForEachArea(*this, [](VelmorArea& area) {
    if (area.BaseMesh) area.BaseMesh->DisableCollision(-1, 3);
  });
  VelmorMousePickController::EnableAll();
  LightmapsCompiled = 1;
  return 0;
}
