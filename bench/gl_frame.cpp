// One frame of 1,000 textured meshes at 1024 x 768: through the OpenGL renderer on Mesa's software
// rasteriser (a private Xvfb when no display is given), and the same frame through the null
// renderer in the same run. The GL frame reports its draw calls and state changes (meshes are
// batched by program and texture, and no switch repeats what is already set) and how many times
// the null frame it costs.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "bench/BenchMain.h"
#include "bench/BenchPaths.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/gl/GlRenderer.h"
#include "platform/gfx/surfaces/Lights.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "platform/gfx/surfaces/Textures.h"
#include "tests/support/VirtualDisplay.h"

namespace {

namespace gfx = platform::gfx;
constexpr int kMeshes = 1000, kTextures = 8, kWidth = 1024, kHeight = 768;

struct Scene {
  gfx::EngineObject* engine = nullptr;
  std::vector<int> meshes;

  Scene() {
    engine = gfx::EngineTable().Find(gfx::CreateEngine());
    gfx::InitFullScreen(*engine, kWidth, kHeight, 32, 0);
    gfx::SceneTable().Add(std::make_unique<gfx::SceneObject>());
    gfx::RenderTargets::Instance();
    gfx::CameraTable().Find(engine->mainCameraId)->transform.SetPosition({0, 0, -60});
    gfx::Light light;
    light.type = gfx::kLightDirectional;
    light.direction = {0.3f, -0.5f, 1};
    gfx::LightStore::Instance().Add(light);
    std::vector<int> textures;
    for (int t = 0; t < kTextures; ++t) {
      gfx::Texture tex;
      tex.image = gfx::Image(64, 64, 0xFF000000u | uint32_t(0x203040 * (t + 1)));
      textures.push_back(gfx::TextureStore::Instance().Add(std::move(tex)));
    }
    auto shared = std::make_shared<gfx::MeshGeometry>(gfx::MakeBox(1, 1, 1));
    for (int k = 0; k < kMeshes; ++k) {
      int id = gfx::CreateMeshObject("m");
      gfx::MeshObject* m = gfx::MeshTable().Find(id);
      m->SetGeometry(shared);  // duplicates share their geometry, as the game's do
      m->transform.SetPosition({float(k % 40) * 2 - 40, float(k / 40) * 2 - 25, float(k % 7)});
      m->Groups()[0].textures[0] = textures[size_t(k * 7 % kTextures)];
      m->Groups()[0].lightingMode = 2;
      meshes.push_back(id);
    }
  }

  // Every mesh painted by the effect (0: the fixed path).
  void Paint(int shader) {
    for (int id : meshes) gfx::MeshTable().Find(id)->Groups()[0].shader = shader;
  }

  void Frame() {
    gfx::NotifyClear(*engine);
    for (int id : meshes) gfx::RecordMeshDraw(id, *gfx::MeshTable().Find(id));
    gfx::NotifyPresent(*engine);
  }
};

struct GlSetup {
  std::optional<velmor::test::VirtualDisplay> display;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  GlSetup() {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) display.emplace(kWidth, kHeight);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window =
        SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
  }
  bool Use() {
    if (!context) return false;
    SDL_GL_SetSwapInterval(0);
    return gfx::UseOpenGlRenderer({[this] { return SDL_GL_MakeCurrent(window, context) == 0; },
                                   // A frame counts once the rasteriser has finished it.
                                   [this] {
                                     glFinish();
                                     SDL_GL_SwapWindow(window);
                                   },
                                   {}});
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

double nullFrameNs = 0;

void BM_NullFrame1000Meshes(benchmark::State& state) {
  gfx::SetRenderer(nullptr);
  Scene& s = TheScene();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) s.Frame();
  nullFrameNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count()) /
                double(state.iterations());
  state.counters["meshes"] = kMeshes;
}
BENCHMARK(BM_NullFrame1000Meshes)->Unit(benchmark::kMillisecond);

GlSetup& Gl() {
  static GlSetup gl;  // lives to the end of the run, like a game's window
  return gl;
}

void BM_GlFrame1000Meshes(benchmark::State& state) {
  GlSetup& gl = Gl();
  if (!gl.Use()) {
    state.SkipWithError("no OpenGL 3.3 context on this display");
    return;
  }
  Scene& s = TheScene();
  s.Frame();  // uploads textures and geometry once, as a level's first frame does
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) s.Frame();
  double glFrameNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count()) /
                     double(state.iterations());
  gfx::GlFrameStats stats = gfx::LastGlFrameStats();
  state.counters["draw calls"] = stats.drawCalls;
  state.counters["state changes"] = stats.stateChanges;
  if (nullFrameNs > 0) state.counters["x null frame"] = glFrameNs / nullFrameNs;
  gfx::SetRenderer(nullptr);  // while the context is still current
}
BENCHMARK(BM_GlFrame1000Meshes)->Unit(benchmark::kMillisecond);

// The same frame with every mesh painted by one of the game's effects: its own GLSL pass, normal
// mapped, so drawn from the tangent arrays.
void BM_GlFrame1000MeshesWithEffect(benchmark::State& state) {
  GlSetup& gl = Gl();
  if (!gl.Use()) {
    state.SkipWithError("no OpenGL 3.3 context on this display");
    return;
  }
  const int shader = gfx::ShaderStore::Instance().Create("BasicMaterial2");
  if (!gfx::ShaderStore::Instance().CompileFile(
          shader, std::string(VELMOR_DATA_DIR) + "/Shaders/BasicMaterial2.fx")) {
    state.SkipWithError("the effect cannot be read");
    return;
  }
  Scene& s = TheScene();
  s.Paint(shader);
  s.Frame();  // compiles the pass and makes the tangents once
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) s.Frame();
  double glFrameNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count()) /
                     double(state.iterations());
  gfx::GlFrameStats stats = gfx::LastGlFrameStats();
  state.counters["draw calls"] = stats.drawCalls;
  state.counters["state changes"] = stats.stateChanges;
  if (nullFrameNs > 0) state.counters["x null frame"] = glFrameNs / nullFrameNs;
  s.Paint(0);
  gfx::SetRenderer(nullptr);
}
BENCHMARK(BM_GlFrame1000MeshesWithEffect)->Unit(benchmark::kMillisecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
