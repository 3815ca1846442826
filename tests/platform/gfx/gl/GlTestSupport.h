#pragma once
// A hidden SDL window with an OpenGL 3.3 core context on a private virtual display, shared by the
// tests of one program, and a fresh stand-in per test with the OpenGL renderer installed over it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/gl/GlRenderer.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/gfx/surfaces/Lights.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Textures.h"
#include "platform/os/PlatformState.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace velmor::test {

// Channels within `tolerance` of the expected colour (alpha ignored: the back buffer's alpha is
// whatever blending left there).
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 24) {
  for (int shift : {16, 8, 0}) {
    int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "0x%08X, expected about 0x%08X", actual, expected);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

inline int SolidTexture(uint32_t color) {
  platform::gfx::Texture t;
  t.name = "solid";
  t.image = platform::gfx::Image(8, 8, color);
  return platform::gfx::TextureStore::Instance().Add(std::move(t));
}

// A white directional light shining from the camera into the scene, and a lit box painted with
// `texture` at `at`.
inline int LitBox(const platform::gfx::Vec3& at, int texture) {
  platform::gfx::Light light;
  light.type = platform::gfx::kLightDirectional;
  light.direction = {0, 0, 1};
  light.diffuse = {1, 1, 1};
  platform::gfx::LightStore::Instance().Add(light);
  int id = platform::gfx::CreateMeshObject("box");
  platform::gfx::MeshObject* box = platform::gfx::MeshTable().Find(id);
  box->EditGeometry() = platform::gfx::MakeBox(2, 2, 2);
  box->transform.SetPosition(at);
  platform::gfx::GroupState& g = box->Groups()[0];
  g.textures[0] = texture;
  g.lightingMode = 2;
  return id;
}

// An actor of two bones whose quad (around the origin at bind time, facing the camera, its
// texture coordinates spanning the quad) follows bone 1 only; drawn from both sides.
inline int TwoBoneActor(uint32_t color = 0xFFFFFFFFu) {
  namespace gfx = platform::gfx;
  auto model = std::make_shared<gfx::ModelData>();
  model->bones.resize(2);
  model->bones[0].name = "root";
  model->bones[1].name = "hand";
  model->bones[1].parent = 0;
  gfx::MeshGeometry& geo = model->geometry;
  geo.BeginGroup("skin");
  const gfx::Vec3 corners[6] = {{-1, 1, 0}, {1, 1, 0},  {1, -1, 0},
                                {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
  for (const gfx::Vec3& p : corners) {
    gfx::MeshVertex v;
    v.position = p;
    v.normal = {0, 0, -1};
    v.color = color;
    v.uv0 = {(p.x + 1) / 2, (1 - p.y) / 2};
    v.bones = {1, 0, 0, 0};
    v.weights = {1, 0, 0, 0};
    geo.AddVertex(v);
  }
  geo.skinned = true;
  int id = gfx::CreateActorObject("actor");
  gfx::ActorObject* actor = gfx::ActorTable().Find(id);
  actor->SetModel(model);
  actor->Groups()[0].cullMode = 1;  // both sides
  return id;
}

class GlWindow {
 public:
  GlWindow() {
    if (!display_.Ok()) {
      error_ = "no virtual display: " + display_.Error();
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("gl test", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) error_ = std::string("OpenGL context: ") + SDL_GetError();
  }
  ~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool Ok() const { return context_ != nullptr; }
  const std::string& Error() const { return error_; }
  platform::gfx::GlContext Context() {
    return {[this] { return context_ && SDL_GL_MakeCurrent(window_, context_) == 0; },
            [this] { SDL_GL_SwapWindow(window_); },
            [this](int& w, int& h) { SDL_GL_GetDrawableSize(window_, &w, &h); }};
  }

 private:
  VirtualDisplay display_{640, 480};
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window_ = new GlWindow(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void SetUp() override {
    platform::os::ResetPlatformState();
    // The scene's tables outlive the platform's reset: lights from an earlier test would light
    // (and feed the effects of) this one.
    platform::gfx::LightStore::Instance().Reset();
    ASSERT_TRUE(window_->Ok()) << window_->Error();
    ASSERT_TRUE(platform::gfx::UseOpenGlRenderer(window_->Context()));
    namespace gfx = platform::gfx;
    engineId_ = gfx::CreateEngine();
    engine_ = gfx::EngineTable().Find(engineId_);
    ASSERT_EQ(gfx::InitFullScreen(*engine_, kWidth, kHeight, 32, 0), 1);
    sceneId_ = gfx::SceneTable().Add(std::make_unique<gfx::SceneObject>());
    gfx::SceneObject* scene = gfx::SceneTable().Find(sceneId_);
    scene->backgroundR = 0, scene->backgroundG = 0, scene->backgroundB = 0.25f;
    gfx::RenderTargets::Instance();
    camera_ = gfx::CameraTable().Find(engine_->mainCameraId);
    camera_->transform.SetPosition({0, 0, -10});
    camera_->nearPlane = 1;
    camera_->farPlane = 100;
  }

  void TearDown() override {
    // The renderer lets go of its objects while the context still lives.
    platform::os::ResetPlatformState();
  }

  void BeginFrame() { platform::gfx::NotifyClear(*engine_); }
  // Ends the frame and reads it back through the engine's screenshot path.
  platform::gfx::Image EndFrameAndShoot() {
    namespace gfx = platform::gfx;
    gfx::NotifyPresent(*engine_);
    std::string path = dir_.File("shot.png");
    EXPECT_TRUE(gfx::TakeScreenshot(path, gfx::kSavePng));
    std::string bytes = ReadFile(path), error;
    gfx::Image image;
    EXPECT_TRUE(gfx::DecodePng(bytes, image, error)) << error;
    return image;
  }
  // The screen pixel a world point lands on.
  void Project(const platform::gfx::Vec3& world, int& x, int& y) {
    namespace gfx = platform::gfx;
    gfx::ViewportObject area;
    area.width = kWidth, area.height = kHeight;
    gfx::Vec3 s;
    gfx::ProjectPoint(*camera_, area, world, s);
    x = int(s.x), y = int(s.y);
  }

  static constexpr int kWidth = 320, kHeight = 240;
  static constexpr uint32_t kClear = 0xFF000040u;  // the background (0, 0, 0.25)
  static inline GlWindow* window_ = nullptr;
  TempDir dir_;
  int engineId_ = 0, sceneId_ = 0;
  platform::gfx::EngineObject* engine_ = nullptr;
  platform::gfx::CameraObject* camera_ = nullptr;
};

}  // namespace velmor::test
