/*
 * Makes the processor wait for the graphics device by reading back a pixel from a tiny render
 * surface. Init creates two surfaces and keeps their texture handles under the same index. Each
 * enabled Update draws into one and reads the other, swapping roles every call. Shutdown destroys
 * the surfaces, while Reset only forgets them and restarts the counter.
 */
#include "game/shell/services/VelmorMouseLagFixer.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "game/shell/settings/VelmorGameSettings.h"

std::array<std::shared_ptr<CTVRenderSurface>, 2> VelmorMouseLagFixer::RenderSurfaces;
std::array<int, 2> VelmorMouseLagFixer::TextureHandles = {0, 0};
int VelmorMouseLagFixer::Counter = 0;

namespace {

constexpr int kWhite = -1;

// Guards the array indexing in the two methods that take a slot.
bool ValidSlot(int slot) {
  return slot == 0 || slot == 1;
}

}  // namespace

int VelmorMouseLagFixer::Init() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!engine) return 0;
  for (std::size_t i = 0; i < RenderSurfaces.size(); ++i) {
    RenderSurfaces[i] = engine->CreateRenderSurface(2, 2, 0);
    // A surface that could not be created is skipped; drawing checks for the null surface and
    // reading for handle 0.
    if (!RenderSurfaces[i]) continue;
    RenderSurfaces[i]->SetSystemMemCopy(1, 1);
    TextureHandles[i] = RenderSurfaces[i]->GetTexture();
  }
  return 0;
}

int VelmorMouseLagFixer::Update() {
  if (VelmorGameSettings::IsMouseLagFixEnabled() == 0) return 0;
  // Runs 0, 1, 2, 1, 2 and so on. Call 1 draws slot 0 and reads slot 1; call 2 draws slot 1 and
  // reads slot 0, drawn one call earlier.
  Counter = Counter >= 2 ? 1 : Counter + 1;
  if (Counter == 1) {
    RenderATriangleToTexture(0);
    LockAndReadTexture(1);
  } else {
    RenderATriangleToTexture(1);
    LockAndReadTexture(0);
  }
  return 0;
}

int VelmorMouseLagFixer::RenderATriangleToTexture(int slot) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!ValidSlot(slot) || !engine || !engine->TVScreen2D) return 0;
  const auto& surface = RenderSurfaces[static_cast<std::size_t>(slot)];
  if (!surface) return 0;
  surface->StartRender(0);
  engine->TVScreen2D->Draw_Triangle(0, 0, 1, 1, 0, 1, kWhite);
  surface->EndRender();
  return 0;
}

int VelmorMouseLagFixer::LockAndReadTexture(int slot) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (!ValidSlot(slot) || !engine || !engine->TVTextureFactory) return 0;
  const int texture = TextureHandles[static_cast<std::size_t>(slot)];
  if (texture == 0) return 0;
  // Nothing between lock and unlock returns early, so the texture is not left locked.
  engine->TVTextureFactory->LockTexture(texture, 1);
  // The value is not wanted: the read itself makes the device finish the frame's work.
  engine->TVTextureFactory->GetPixel(texture, 0, 0);
  engine->TVTextureFactory->UnlockTexture(texture, 0);
  return 0;
}

int VelmorMouseLagFixer::Shutdown() {
  for (auto& surface : RenderSurfaces) {
    if (surface) surface->Destroy();
    surface.reset();
  }
  // Handles of destroyed surfaces must not be read; 0 makes LockAndReadTexture return at once.
  TextureHandles = {0, 0};
  return 0;
}

void VelmorMouseLagFixer::Reset() {
  RenderSurfaces = {};
  TextureHandles = {0, 0};
  Counter = 0;
}

namespace {
const velmor::ClassStateReset kFixerState("VelmorMouseLagFixer", velmor::StateLayer::Game,
                                          &VelmorMouseLagFixer::Reset);
}  // namespace
