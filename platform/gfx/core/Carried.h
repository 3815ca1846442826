#pragma once
// Engine objects the game carries but never draws with (terrain, sky and weather, path-finding,
// scene nodes, splines, mini-meshes, game controllers, octrees, bitmap parts, screen effects). The
// stand-in keeps what each setter gives under the setter's subject ("SetPosition" and
// "GetPosition" share "Position") and answers the matching getter with it, zeros otherwise.

#include <string>
#include <vector>

#include "platform/gfx/core/ObjectTable.h"

namespace platform::gfx {

struct CarriedObject {
  std::vector<std::pair<std::string, std::vector<float>>> values;
  std::vector<std::pair<std::string, std::string>> texts;
  int destroyed = 0;
};

// The table of one carried kind (Landscape, Atmosphere, AI, Node, Path, MiniMesh, GameController,
// GameControllers, Octree, BitmapParts, GraphicEffect) or of the engine's service objects whose
// state is engine-wide (LightEngine, MaterialFactory, Input, TextureFactory, Screen2DImmediate,
// Screen2DText); null for any other kind.
ObjectTable<CarriedObject>* CarriedTable(ObjectKind kind);
int CreateCarried(ObjectKind kind, const std::string& name = {});

void CarriedSet(ObjectKind kind, int id, const std::string& subject, std::vector<float> values);
// The values last set, padded with zeros to `count` (an unknown object or subject gives zeros).
std::vector<float> CarriedGet(ObjectKind kind, int id, const std::string& subject, size_t count);
float CarriedGet1(ObjectKind kind, int id, const std::string& subject);
void CarriedSetText(ObjectKind kind, int id, const std::string& subject, std::string text);
std::string CarriedGetText(ObjectKind kind, int id, const std::string& subject);

}  // namespace platform::gfx
