#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/surfaces/Shaders.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "tests/platform/gfx/gl/GlTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

namespace gfx = platform::gfx;

// An effect of one technique whose fragment program outputs `expression`, with `declaration` at
// the top of the effect and `uniform` in the fragment program.
std::string PaintEffect(const std::string& declaration, const std::string& uniform,
                        const std::string& expression) {
  return "float4x4 matWorldViewProj : WORLDVIEWPROJECTION;\n"
         "texture BaseTexture : TEXTURE0;\n" +
         declaration +
         "\n"
         "glsl VS {\n"
         "#version 330 core\n"
         "uniform mat4 matWorldViewProj;\n"
         "layout(location = 0) in vec3 inPosition;\n"
         "layout(location = 2) in vec2 inTexCoord;\n"
         "out vec2 vTexCoord;\n"
         "void main() {\n"
         "  vTexCoord = inTexCoord;\n"
         "  gl_Position = matWorldViewProj * vec4(inPosition, 1.0);\n"
         "}\n"
         "}\n"
         "glsl FS {\n"
         "#version 330 core\n"
         "uniform sampler2D BaseTexture;\n" +
         uniform +
         "\n"
         "in vec2 vTexCoord;\n"
         "out vec4 fragColor;\n"
         "void main() { fragColor = " +
         expression +
         "; }\n"
         "}\n"
         "technique Paint { pass P0 { VertexProgram = VS; FragmentProgram = FS; } }\n";
}

// A box at `at` painted with `texture` and drawn by the effect `shader`.
int EffectBox(const gfx::Vec3& at, int texture, int shader) {
  int id = gfx::CreateMeshObject("box");
  gfx::MeshObject* box = gfx::MeshTable().Find(id);
  box->EditGeometry() = gfx::MakeBox(2, 2, 2);
  box->transform.SetPosition(at);
  gfx::GroupState& g = box->Groups()[0];
  g.textures[0] = texture;
  g.shader = shader;
  return id;
}

// The two-bone actor painted with `texture` by the effect `shader`.
int EffectActor(int texture, int shader) {
  const int id = TwoBoneActor();
  gfx::GroupState& g = gfx::ActorTable().Find(id)->Groups()[0];
  g.textures[0] = texture;
  g.shader = shader;
  return id;
}

int BuildFailures() {
  std::vector<std::string> errors = gfx::RecentEngineErrors();
  return int(std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("does not build") != std::string::npos;
  }));
}

class GlEffectsTest : public GlRendererTest {
 protected:
  int Effect(const std::string& source) {
    int id = gfx::ShaderStore::Instance().Create("effect");
    EXPECT_EQ(gfx::ShaderStore::Instance().CompileString(id, source), 1);
    return id;
  }
  gfx::Image DrawOne(int mesh) {
    BeginFrame();
    gfx::RecordMeshDraw(mesh, *gfx::MeshTable().Find(mesh));
    return EndFrameAndShoot();
  }
};

TEST_F(GlEffectsTest, PassOutputsItsColourWithValuesBoundByName) {
  const int shader =
      Effect(PaintEffect("float4 Paint = {1.0, 1.0, 1.0, 1.0};", "uniform vec4 Paint;",
                         "texture(BaseTexture, vTexCoord) * Paint"));
  // Set after reading, by name, as the engine does: cyan texture times yellow paint is green.
  gfx::ShaderStore::Instance().Get(shader)->Find("Paint")->values = {1, 1, 0, 1};
  const int box = EffectBox({0, 2, 0}, SolidTexture(0xFF00FFFFu), shader);

  gfx::Image shot = DrawOne(box);
  int x = 0, y = 0;
  Project({0, 2, -1}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFF00FF00u)) << "the box's front at " << x << "," << y;
  // Upright and in front of the far side: nothing where the image would be mirrored.
  Project({0, -2, -1}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), kClear)) << "mirrored place " << x << "," << y;
  EXPECT_EQ(BuildFailures(), 0);
  EXPECT_EQ(gfx::LastGlFrameStats().drawCalls, 1);
}

// Groups painted by one effect batch together like any other: the order the game draws them in
// costs no extra switches.
TEST_F(GlEffectsTest, GroupsOfOneEffectBatchTogether) {
  const int shader = Effect(PaintEffect("", "", "texture(BaseTexture, vTexCoord)"));
  const int texture = SolidTexture(0xFF00FF00u);
  const int painted[2] = {EffectBox({-3, 2, 0}, texture, shader),
                          EffectBox({3, 2, 0}, texture, shader)};
  const int plain[2] = {LitBox({-3, -2, 0}, texture), LitBox({3, -2, 0}, texture)};
  auto frame = [&](std::initializer_list<int> order) {
    BeginFrame();
    for (int id : order) gfx::RecordMeshDraw(id, *gfx::MeshTable().Find(id));
    EndFrameAndShoot();
    return gfx::LastGlFrameStats();
  };
  frame({painted[0], painted[1], plain[0], plain[1]});  // uploads everything once
  const gfx::GlFrameStats grouped = frame({painted[0], painted[1], plain[0], plain[1]});
  const gfx::GlFrameStats mixed = frame({painted[0], plain[0], painted[1], plain[1]});
  EXPECT_EQ(grouped.drawCalls, 4);
  EXPECT_EQ(mixed.drawCalls, 4);
  EXPECT_EQ(mixed.stateChanges, grouped.stateChanges);
}

TEST_F(GlEffectsTest, SemanticsBindTheEnginesValues) {
  struct Case {
    const char* name;
    const char* declaration;
    const char* uniform;
    const char* expression;
    uint32_t expected;
  };
  const Case cases[] = {
      {"light colour", "float4 Value : LIGHTCOLOR0;", "uniform vec4 Value;", "Value", 0xFF3399FFu},
      {"ambient", "float4 Value : AMBIENT = {0, 0, 0, 1};", "uniform vec4 Value;", "Value",
       0xFFCC6633u},
      {"viewport", "float2 Value : VIEWPORTSIZE;", "uniform vec2 Value;",
       "vec4(Value.x / 640.0, Value.y / 480.0, 0.0, 1.0)", 0xFF808000u},
      {"world", "float4x4 Value : WORLD;", "uniform mat4 Value;",
       "vec4((Value * vec4(0.0, 0.0, 0.0, 1.0)).xyz * 0.25 + 0.5, 1.0)", 0xFF80FF80u},
      {"camera", "float3 Value : CAMERAPOSITION;", "uniform vec3 Value;",
       "vec4(-Value.z / 10.0, 0.0, 0.0, 1.0)", 0xFFFF0000u},
      {"texture", "", "", "texture(BaseTexture, vTexCoord)", 0xFF0000FFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    gfx::Light light;
    light.type = gfx::kLightDirectional;
    light.diffuse = {0.2f, 0.6f, 1.0f};
    gfx::LightStore::Instance().Add(light);
    gfx::LightStore::Instance().globalAmbient = {0.8f, 0.4f, 0.2f};
    const int shader = Effect(PaintEffect(c.declaration, c.uniform, c.expression));
    const int box = EffectBox({0, 2, 0}, SolidTexture(0xFF0000FFu), shader);
    gfx::Image shot = DrawOne(box);
    int x = 0, y = 0;
    Project({0, 2, -1}, x, y);
    EXPECT_TRUE(Near(shot.At(x, y), c.expected, 8));
  }
}

TEST_F(GlEffectsTest, BrokenPassFallsBackToTheFixedPathAndSaysWhere) {
  const std::string path = dir_.File("Broken.fx");
  WriteFile(path, PaintEffect("", "", "vec4(1.0, 0.0, 0.0, 1.0) +"));
  const int shader = gfx::ShaderStore::Instance().Create("broken");
  ASSERT_EQ(gfx::ShaderStore::Instance().CompileFile(shader, path), 1);  // readable text
  const int box = LitBox({0, 0, 0}, SolidTexture(0xFF0000FFu));
  gfx::MeshTable().Find(box)->Groups()[0].shader = shader;

  for (int frame = 0; frame < 2; ++frame) {
    gfx::Image shot = DrawOne(box);
    int x = 0, y = 0;
    Project({0, 0, -1}, x, y);
    EXPECT_TRUE(Near(shot.At(x, y), 0xFF0000FFu)) << "the lit, textured box, frame " << frame;
  }
  // One line, once, naming the file and the pass.
  std::vector<std::string> errors = gfx::RecentEngineErrors();
  ASSERT_EQ(BuildFailures(), 1);
  auto line = std::find_if(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("does not build") != std::string::npos;
  });
  EXPECT_NE(line->find(path), std::string::npos) << *line;
  EXPECT_NE(line->find("technique Paint pass 0"), std::string::npos) << *line;
  EXPECT_EQ(line->find('\n'), std::string::npos);
}

TEST_F(GlEffectsTest, EffectWithoutProgramsDrawsByTheFixedPath) {
  const int shader = Effect("float4 Colour = {1, 0, 0, 1};\ntechnique T { pass P0 { } }\n");
  const int box = LitBox({0, 0, 0}, SolidTexture(0xFF00FF00u));
  gfx::MeshTable().Find(box)->Groups()[0].shader = shader;
  gfx::Image shot = DrawOne(box);
  int x = 0, y = 0;
  Project({0, 0, -1}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), 0xFF00FF00u));
  EXPECT_EQ(BuildFailures(), 0);
}

// Every pass of every effect the game ships builds on this driver, through the vertex wrap.
// A soldier painted by an effect is posed on the graphics card like any other: its bind pose is
// uploaded once, and each frame's pose moves it where the bones put it. An effect whose vertex
// program reads no position cannot be skinned there and is posed on the processor instead, with
// the same picture (its position input has no location of its own: the linker gives it the first
// free one, 0).
TEST_F(GlEffectsTest, ActorsPaintedByAnEffectArePosedWhereTheirBonesPutThem) {
  const std::string skinnable = PaintEffect("", "", "texture(BaseTexture, vTexCoord)");
  std::string unskinnable = skinnable;
  unskinnable.replace(unskinnable.find("layout(location = 0) in vec3 inPosition;"),
                      std::string("layout(location = 0) in vec3 inPosition;").size(),
                      "in vec3 inPosition;");
  struct Case {
    const char* name;
    std::string source;
    bool onTheCard;
  };
  for (const Case& c : {Case{"skinned by the effect's variant", skinnable, true},
                        Case{"posed on the processor", unskinnable, false}}) {
    SCOPED_TRACE(c.name);
    const int shader = Effect(c.source);
    const int actor = EffectActor(SolidTexture(0xFF00FF00u), shader);
    gfx::ActorObject* a = gfx::ActorTable().Find(actor);
    auto frame = [&](const gfx::Vec3& hand) {
      a->boneGlobalOverrides[1] = gfx::Translation(hand);
      a->PoseChanged();
      BeginFrame();
      gfx::RecordActorDraw(actor, *a);
      return EndFrameAndShoot();
    };
    frame({3, 0, 0});  // the first frame uploads what it needs
    for (const gfx::Vec3& hand : {gfx::Vec3{3, 0, 0}, gfx::Vec3{-3, 1, 0}}) {
      gfx::Image shot = frame(hand);
      int x = 0, y = 0;
      Project(hand, x, y);
      EXPECT_TRUE(Near(shot.At(x, y), 0xFF00FF00u)) << "the posed quad at " << x << "," << y;
      Project({0, 0, 0}, x, y);
      EXPECT_TRUE(Near(shot.At(x, y), kClear)) << "the bind place the pose left";
      EXPECT_EQ(gfx::LastGlFrameStats().geometryUploads, c.onTheCard ? 0 : 1);
    }
    gfx::ActorTable().Destroy(actor);
  }
  EXPECT_EQ(BuildFailures(), 0);
}

TEST_F(GlEffectsTest, EveryDemoEffectBuilds) {
  const std::filesystem::path shaders =
      std::filesystem::path(VELMOR_FIXTURE_DIR) / ".." / ".." / "data" / "Shaders";
  int files = 0, passes = 0;
  BeginFrame();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shaders)) {
    if (entry.path().extension() != ".fx") continue;
    ++files;
    const int shader = gfx::ShaderStore::Instance().Create(entry.path().stem().string());
    ASSERT_EQ(gfx::ShaderStore::Instance().CompileFile(shader, entry.path().string()), 1)
        << entry.path();
    gfx::Effect* fx = gfx::ShaderStore::Instance().Get(shader);
    const int box = EffectBox({0, 0, 0}, SolidTexture(0xFFFFFFFFu), shader);
    // A skinned actor too, so that each pass's skinned variant is built.
    const int actor = EffectActor(SolidTexture(0xFFFFFFFFu), shader);
    for (int t = 0; t < int(fx->techniques.size()); ++t) {
      fx->technique = t;
      passes += fx->techniques[size_t(t)].passes;
      gfx::RecordMeshDraw(box, *gfx::MeshTable().Find(box));
      gfx::RecordActorDraw(actor, *gfx::ActorTable().Find(actor));
    }
  }
  EndFrameAndShoot();
  EXPECT_GE(files, 38);
  EXPECT_GT(passes, files);
  for (const std::string& e : gfx::RecentEngineErrors())
    EXPECT_EQ(e.find("does not build"), std::string::npos) << e;
}

}  // namespace
}  // namespace velmor::test
