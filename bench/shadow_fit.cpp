// One shadow-map fit: the shadow pass of a frame with nothing to cast, as the graphics engine runs
// it every frame of a mission: the view camera's frustum meets the ground (the game's ground box),
// the box is turned into light space, and the shadow camera is placed, sized and its view and
// view-projection matrices taken. The view camera stands 14 above the ground looking down at 50
// degrees, the light comes down at a slant. The map is 16 x 16: the stand-in fills a surface's
// pixels each time a pass starts it, and at the game's 1024 x 1024 that fill alone would hide the
// fit.
// The bare baseline is the same frustum-corner and light-space arithmetic in one plain function
// over the stand-in's maths; "vs bare" is the fit's time over it. Goal: a fit under 20 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/host/EngineHost.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "engine/render/entities/Velmor3DCamera.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/core/CTVCamera.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "platform/gfx/math/GfxMath.h"

namespace gfx = platform::gfx;
using SMS = VelmorShadowMappingSystem;

namespace {

constexpr float kLight[3] = {0.3f, -1.0f, 0.4f};

// The ground box under the view, as the game answers it for the shadow pass.
class GroundHost : public velmor::EngineHost {
 public:
  // The engine writes its log into the host's data folder: a scratch one, not the working folder.
  std::string DataFolder() override { return data.Dir(); }
  bool VisibleBounds(const std::shared_ptr<Velmor3DCamera>& camera, cTV_3DVECTOR& min,
                     cTV_3DVECTOR& max) override {
    const auto box = VelmorGame::GetGroundBoundings(*camera);
    min = box->vMin;
    max = box->vMax;
    return true;
  }

 private:
  velmor::bench::ScratchFolder data{"shadow-data"};
};

struct BenchShadows {
  GroundHost host;
  velmor::bench::BenchEngine engine{
      "shadow", velmor::bench::EngineSetup().Size(1024, 768).NotTheGame().Host(&host)};
  std::shared_ptr<Velmor3DCamera> view;

  BenchShadows() {
    VelmorGame::InitializeBoundings();
    view = engine->CreateCamera("view");
    view->TVCameraHandle->SetViewFrustum(60, 100);
    view->TVCameraHandle->SetCamera(10, 14, -2, 10, 0, 10);
    SMS::Setup(0, kLight[0], kLight[1], kLight[2], view, 16, 16);
  }
  ~BenchShadows() {
    SMS::Shutdown();
    view.reset();
  }
};

// What a fit must compute at the least, from the view camera's matrices and the light.
struct BareFit {
  gfx::Mat4 viewProjection;
  gfx::Vec3 light;
  gfx::Quat toLight, fromLight;

  explicit BareFit(Velmor3DCamera& camera) {
    const cTV_3DMATRIX v = camera.TVCameraHandle->GetMatrix();
    const cTV_3DMATRIX p = camera.TVCameraHandle->GetProjectionMatrix();
    gfx::Mat4 view, projection;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        view.m[r][c] = v.m[r][c];
        projection.m[r][c] = p.m[r][c];
      }
    viewProjection = gfx::Multiply(view, projection);
    light = gfx::Normalize(gfx::Vec3{kLight[0], kLight[1], kLight[2]});
    const gfx::Vec3 axis{-light.y, light.x, 0};
    toLight = gfx::QuatFromAxisAngle(gfx::Normalize(axis), std::acos(light.z));
    fromLight = gfx::Conjugate(toLight);
  }

  gfx::Mat4 Pass() const {
    gfx::Mat4 inverse;
    gfx::Inverse(viewProjection, inverse);
    static const float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const gfx::Plane ground{0, 1, 0, 0};
    gfx::Vec3 lo{1e30f, 0, 1e30f}, hi{-1e30f, 0, -1e30f};
    for (const auto& corner : kCorner) {
      const gfx::Vec3 a = gfx::TransformCoord({corner[0], corner[1], 0}, inverse);
      const gfx::Vec3 b = gfx::TransformCoord({corner[0], corner[1], 1}, inverse);
      gfx::Vec3 hit;
      gfx::IntersectLine(ground, a, b, hit);
      lo = {std::min(lo.x, hit.x), 0, std::min(lo.z, hit.z)};
      hi = {std::max(hi.x, hit.x), 0, std::max(hi.z, hit.z)};
    }
    hi.y = 12.0f;
    const gfx::Vec3 centre = (lo + hi) * 0.5f;
    gfx::Vec3 llo{1e30f, 1e30f, 1e30f}, lhi{-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 8; ++k) {
      const gfx::Vec3 r = gfx::Rotate(
          {(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z}, fromLight);
      llo = {std::min(llo.x, r.x), std::min(llo.y, r.y), std::min(llo.z, r.z)};
      lhi = {std::max(lhi.x, r.x), std::max(lhi.y, r.y), std::max(lhi.z, r.z)};
    }
    const gfx::Vec3 size = lhi - llo;
    const gfx::Vec3 eye = centre + light * (-1.0f - 0.5f * size.z);
    gfx::Mat4 world = gfx::Compose({1, 1, 1}, toLight, eye), lightView;
    gfx::Inverse(world, lightView);
    return gfx::Multiply(lightView, gfx::OrthoLH(std::max(size.x, size.y), std::max(size.x, size.y),
                                                 1.0f, size.z + 1.0f));
  }
};

using velmor::bench::BestSeconds;

void BM_ShadowMapFit(benchmark::State& state) {
  BenchShadows shadows;
  BareFit bare(*shadows.view);
  for (auto _ : state) {
    SMS::Update();
    benchmark::DoNotOptimize(SMS::LightViewProjectionMatrix);
  }
  state.SetItemsProcessed(state.iterations());
  constexpr int kPasses = 2000;
  state.counters["vs bare"] = BestSeconds([&] {
                                for (int i = 0; i < kPasses; ++i) SMS::Update();
                                return SMS::LightViewProjectionMatrix.m[0][0];
                              }) /
                              BestSeconds([&] {
                                float sum = 0;
                                for (int i = 0; i < kPasses; ++i) sum += bare.Pass().m[0][0];
                                return sum;
                              });
}
BENCHMARK(BM_ShadowMapFit);

}  // namespace

VELMOR_BENCHMARK_MAIN();
