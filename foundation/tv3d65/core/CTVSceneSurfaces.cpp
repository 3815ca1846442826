// The scene's factories of shaders, render surfaces, particle systems and the carried classes
// (mini-meshes, nodes, paths, landscapes), and their bulk destruction. The objects belong to the
// engine: the wrappers keep the default release.

#include <algorithm>
#include <cmath>

#include "foundation/tv3d65/carried/CTVLandscape.h"
#include "foundation/tv3d65/carried/CTVMiniMesh.h"
#include "foundation/tv3d65/carried/CTVNode.h"
#include "foundation/tv3d65/carried/CTVPath.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/surfaces/CTVParticleSystem.h"
#include "foundation/tv3d65/surfaces/CTVRenderSurface.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Carried.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/surfaces/Particles.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "platform/gfx/surfaces/SurfaceIo.h"

namespace gfx = platform::gfx;
using tvsurf::ToEngineText;

namespace {

// The factories below test this first and wrap handle 0 when the scene is gone, so nothing is
// created in the engine for a dead scene.
bool SceneAlive(TVHandle scene) {
  return gfx::SceneTable().Contains(scene);
}

// A surface the device accepts: a positive size within the texture limits and, when the device
// lists its formats, one of them (0 is the default format); otherwise 0, logged.
int MakeSurface(int width, int height, int format, bool alpha, int targets = 1) {
  const gfx::DeviceModel& device = gfx::Device();
  const auto& formats = device.renderSurfaceFormats;
  // An empty format list means the device states no restriction, so any format passes. Format 0
  // passes even when the list does not contain it.
  bool formatOk = format == 0 || formats.empty() ||
                  std::find(formats.begin(), formats.end(), format) != formats.end();
  // The limits are inclusive: with a maximum width of 4096, 4096 is accepted and 4097 is refused.
  // Width and height are checked separately, each against its own maximum.
  if (width <= 0 || height <= 0 || width > device.maxTextureWidth ||
      height > device.maxTextureHeight || !formatOk) {
    gfx::LogEngineError("Scene: cannot create a render surface of " + std::to_string(width) + "x" +
                        std::to_string(height) + " in format " + std::to_string(format));
    return 0;
  }
  int surface = gfx::RenderTargets::Instance().Create(width, height, alpha, targets);
  // Create takes no format, so it is recorded on the surface afterwards, and only if the surface
  // can be found.
  if (gfx::RenderSurface* s = gfx::RenderTargets::Instance().Get(surface)) s->format = format;
  return surface;
}

// Replaces the caller's size with the scaled back buffer size, or leaves it alone when the flag is
// 0. At 800x600 a scale of 0.5 gives 400x300. Halves round away from zero, so 1025 at 0.5 becomes
// 513. No limits are applied here: a result of 0 or one beyond the device's maximum is refused
// later by MakeSurface.
void MainBufferSize(int useMainBufferSize, float scale, int& width, int& height) {
  if (!useMainBufferSize) return;
  const gfx::RenderTargets& targets = gfx::RenderTargets::Instance();
  width = static_cast<int>(std::lround(float(targets.BackBufferWidth()) * scale));
  height = static_cast<int>(std::lround(float(targets.BackBufferHeight()) * scale));
}

}  // namespace

std::shared_ptr<CTVShader> CTVScene::CreateShader(const std::string& name) {
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVShader>(0);
  // The name is converted to the engine's text form before it reaches the store, as in the other
  // named factories here; look-ups by name have to use the same form.
  return WrapEngineHandle<CTVShader>(gfx::ShaderStore::Instance().Create(ToEngineText(name)));
}

std::shared_ptr<CTVRenderSurface> CTVScene::CreateRenderSurface(int width, int height, int useDepth,
                                                                int format) {
  (void)useDepth;
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVRenderSurface>(0);
  // A size or format that MakeSurface refuses ends in handle 0, the same outcome as a dead scene,
  // except that the refusal is logged.
  return WrapEngineHandle<CTVRenderSurface>(MakeSurface(width, height, format, false));
}

std::shared_ptr<CTVParticleSystem> CTVScene::CreateParticleSystem(const std::string& name) {
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVParticleSystem>(0);
  return WrapEngineHandle<CTVParticleSystem>(
      gfx::ParticleStore::Instance().Create(ToEngineText(name)));
}

std::shared_ptr<CTVRenderSurface> CTVScene::CreateAlphaRenderSurface(int width, int height,
                                                                     int useDepth) {
  (void)useDepth;
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVRenderSurface>(0);
  // Format 0 always passes the format check, so only the size can make this fail.
  return WrapEngineHandle<CTVRenderSurface>(MakeSurface(width, height, 0, true));
}

std::shared_ptr<CTVMiniMesh> CTVScene::CreateMiniMesh(int maxCount, const std::string& name) {
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVMiniMesh>(0);
  int id = gfx::CreateCarried(gfx::ObjectKind::MiniMesh, ToEngineText(name));
  // Carried properties are set as floats. A float holds whole numbers exactly up to 16,777,216; a
  // larger maximum may be rounded.
  gfx::CarriedSet(gfx::ObjectKind::MiniMesh, id, "MaxMeshCount", {float(maxCount)});
  // The name is given twice: to the object at its creation and again as its "Name" property.
  // CreateLandscape does the same, while CreateNode only does the first.
  gfx::CarriedSetText(gfx::ObjectKind::MiniMesh, id, "Name", ToEngineText(name));
  return WrapEngineHandle<CTVMiniMesh>(id);
}

std::shared_ptr<CTVRenderSurface> CTVScene::CreateCubeRenderSurface(int size, int useDepth,
                                                                    int format) {
  (void)useDepth;
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVRenderSurface>(0);
  // One size serves as both width and height, so it must fit the smaller of the device's two
  // limits.
  int surface = MakeSurface(size, size, format, false);
  // The cube mark is added once the surface exists; the look-up keeps a refused surface from being
  // touched.
  if (gfx::RenderSurface* s = gfx::RenderTargets::Instance().Get(surface)) s->cube = 1;
  return WrapEngineHandle<CTVRenderSurface>(surface);
}

std::shared_ptr<CTVNode> CTVScene::CreateNode(const std::string& name) {
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVNode>(0);
  return WrapEngineHandle<CTVNode>(gfx::CreateCarried(gfx::ObjectKind::Node, ToEngineText(name)));
}

std::shared_ptr<CTVRenderSurface> CTVScene::CreateRenderSurfaceEx(int width, int height, int format,
                                                                  int useDepth,
                                                                  int useMainBufferSize,
                                                                  float mainBufferScale) {
  (void)useDepth;
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVRenderSurface>(0);
  // This has to run before MakeSurface, so that the limits are checked against the final size.
  // With the flag set, the width and height passed in have no effect.
  MainBufferSize(useMainBufferSize, mainBufferScale, width, height);
  return WrapEngineHandle<CTVRenderSurface>(MakeSurface(width, height, format, false));
}

std::shared_ptr<CTVPath> CTVScene::CreatePath() {
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVPath>(0);
  return WrapEngineHandle<CTVPath>(gfx::CreateCarried(gfx::ObjectKind::Path));
}

std::shared_ptr<CTVLandscape> CTVScene::CreateLandscape(const std::string& name) {
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVLandscape>(0);
  int id = gfx::CreateCarried(gfx::ObjectKind::Landscape, ToEngineText(name));
  gfx::CarriedSetText(gfx::ObjectKind::Landscape, id, "Name", ToEngineText(name));
  return WrapEngineHandle<CTVLandscape>(id);
}

int CTVScene::DestroyAllMinimeshes() {
  // There may be no table for the kind, in which case there is nothing to clear. Otherwise every
  // mini-mesh goes, whichever scene created it.
  if (auto* table = gfx::CarriedTable(gfx::ObjectKind::MiniMesh)) table->Clear();
  return 0;
}

int CTVScene::DestroyAllParticleSystems() {
  // Resets the one store shared by all scenes, so particle systems created through another scene
  // wrapper are gone too.
  gfx::ParticleStore::Instance().Reset();
  return 0;
}

int CTVScene::DestroyAllLandscapes() {
  if (auto* table = gfx::CarriedTable(gfx::ObjectKind::Landscape)) table->Clear();
  return 0;
}

std::shared_ptr<CTVRenderSurface> CTVScene::CreateMultiRenderSurface(
    int count, int width, int height, int useDepth, int useMainBufferSize, float mainBufferScale,
    int format1, int format2, int format3, int format4) {
  (void)useDepth, (void)format2, (void)format3, (void)format4;
  if (!SceneAlive(WrapperHandle)) return WrapEngineHandle<CTVRenderSurface>(0);
  // The number of targets is checked here because MakeSurface passes it on unchecked. On a device
  // with a maximum of 4, counts 1 to 4 pass, while 0 and 5 are logged and give handle 0.
  if (count < 1 || count > gfx::Device().maxMRTCount) {
    gfx::LogEngineError("Scene: the device cannot draw into " + std::to_string(count) +
                        " targets at once");
    return WrapEngineHandle<CTVRenderSurface>(0);
  }
  MainBufferSize(useMainBufferSize, mainBufferScale, width, height);
  // All targets belong to one surface with one size and one recorded format, `format1`.
  return WrapEngineHandle<CTVRenderSurface>(MakeSurface(width, height, format1, false, count));
}

// Sorting by distance changes nothing the draw log shows.
int CTVScene::RenderAllParticleSystems(int /*sort*/) {
  platform::gfx::RecordAllParticleDraws();
  return 0;
}
