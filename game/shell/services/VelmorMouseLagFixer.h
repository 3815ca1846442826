#pragma once
// Shortens the mouse cursor's lag by making the device finish its work each frame: a tiny
// triangle is drawn into one of two 2 x 2 render surfaces and a pixel is read back from the
// other, which was drawn the frame before. Works only while the game option MouseLagFix is on.

#include <array>
#include <memory>

class CTVRenderSurface;

class VelmorMouseLagFixer {
 public:
  // Makes the two surfaces (with system-memory copies) and notes their textures.
  static int Init();
  // Once per rendered frame: draw into one slot and read the other, alternating.
  static int Update();
  static int RenderATriangleToTexture(int slot);
  static int LockAndReadTexture(int slot);
  // Destroys both surfaces.
  static int Shutdown();

  static std::array<std::shared_ptr<CTVRenderSurface>, 2> RenderSurfaces;
  static std::array<int, 2> TextureHandles;
  static int Counter;

  static void Reset();
};
