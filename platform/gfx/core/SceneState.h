#pragma once
// The scene of the 3D stand-in: its render settings (what the binding's scene setters store and the
// renderers read) and the result objects of picks and collision queries.
//
// Conventions of platform/gfx (see GfxMath.h): left-handed, +y up, +z forward; row vectors times
// row-major matrices (p' = p * M, translation in row 3); quaternions (x, y, z, w), a * b applies a
// first; angles in radians inside platform/gfx.

#include <string>

#include "platform/gfx/core/ObjectTable.h"
#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

struct SceneObject {
  // Background (clear) colour.
  float backgroundR = 0, backgroundG = 0, backgroundB = 0, backgroundA = 1;
  float mipmappingPrecision = 0;
  int autoTransEnabled = 0;
  int autoTransColor = 0;
  int depthBufferMode = 1;
  int dithering = 0;
  int textureFilter = 0;
  int renderMode = 0;
  int shadeMode = 0;
  // Cursor drawn by the scene: texture, position, colour and size.
  int cursorTexture = 0, cursorX = 0, cursorY = 0, cursorColor = -1;
  float cursorWidth = 0, cursorHeight = 0;
  int shadowColor = 0, shadowMode = 0;
  int shadowsFinalized = 0;
  int maxAnisotropy = 1;
  int colorWriteR = 1, colorWriteG = 1, colorWriteB = 1, colorWriteA = 1;
  // Largest distance a mouse pick reaches; 0 or less means no limit.
  float mousePickRangeLimit = 0;
};

ObjectTable<SceneObject>& SceneTable();
// The scene made last that still lives, or null. Its identity through CurrentSceneId (0: none).
SceneObject* CurrentScene();
int CurrentSceneId();

// One pick or collision result (what a CTVCollisionResult wrapper stands for). Object types follow
// the engine's object-type numbers; identities refer to the tables of their kinds (0: none).
struct CollisionResultObject {
  int collided = 0;
  int objectType = 0;
  Vec3 impact;
  Vec3 normal;
  float distance = 0;
  // Barycentric position on the hit triangle, and the texture coordinates there.
  float u = 0, v = 0;
  float texU = 0, texV = 0;
  int faceIndex = 0;
  int groupIndex = 0;
  int meshId = 0;
  int actorId = 0;
  int landscapeId = 0;
  int landscapeChunk = 0;
  int boneId = -1;
  int entityId = 0;
};

ObjectTable<CollisionResultObject>& CollisionResultTable();

}  // namespace platform::gfx
