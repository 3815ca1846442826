/*
 * Exercises the 2D and line drawing calls by recording them by name into the shared draw log,
 * ending the frame, and reading pixels back from the picture. Each test brackets its calls with
 * BeginFrame and EndFrameAndShoot, then compares chosen pixels or scans the whole shot for ink.
 * Screen positions are in pixels from the top left corner; points in the scene go through Project
 * first. Textures, effects and fonts live in shared stores, and draws refer to them by the ids
 * those stores return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/core/Input.h"
#include "platform/gfx/surfaces/Fonts.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/gfx/surfaces/Shaders.h"
#include "tests/platform/gfx/gl/GlTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

namespace gfx = platform::gfx;
using A = gfx::DrawArg;

void Record(const char* call, const std::vector<A>& args) {
  gfx::DrawLog::Instance().Record(call, args);
}

// A texture whose upper half is `top` and lower half `bottom`.
int TwoToneTexture(uint32_t top, uint32_t bottom) {
  gfx::Texture t;
  t.name = "two-tone";
  // The whole image starts as `bottom`; the loop then overwrites rows 0 to 3, which are the upper
  // half because row 0 is the top.
  t.image = gfx::Image(8, 8, bottom);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) t.image.At(x, y) = top;
  return gfx::TextureStore::Instance().Add(std::move(t));
}

// Wraps two GLSL bodies in a one-pass effect and returns its id. The wrapper supplies the #version
// lines, so the bodies must not, but each body declares the uniforms it uses, under the names in
// the effect's header.
int Effect(const std::string& vertex, const std::string& fragment) {
  const std::string source =
      "float4x4 matWorldViewProj : WORLDVIEWPROJECTION;\n"
      "texture SourceTexture : TEXTURE0;\n"
      "glsl VS {\n#version 330 core\n" +
      vertex + "}\nglsl FS {\n#version 330 core\n" + fragment +
      "}\ntechnique T { pass P0 { VertexProgram = VS; "
      "FragmentProgram = FS; } }\n";
  int id = gfx::ShaderStore::Instance().Create("quad");
  // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
  EXPECT_EQ(gfx::ShaderStore::Instance().CompileString(id, source), 1);
  return id;
}

// The screen quad's program, as the game's post-process effects write it.
const char* kScreenVertex =
    "layout(location = 0) in vec3 inPosition;\n"
    "layout(location = 2) in vec2 inTexCoord;\n"
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  vTexCoord = inTexCoord;\n"
    "  gl_Position = vec4(inPosition.x * 2.0 - 1.0, 1.0 - inPosition.y * 2.0, 0.0, 1.0);\n"
    "}\n";
const char* kTextureFragment =
    "uniform sampler2D SourceTexture;\n"
    "in vec2 vTexCoord;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(SourceTexture, vTexCoord); }\n";

// Eleven arguments per vertex: x, y, the integer -1 and eight zero floats.
std::vector<A> Vertex(float x, float y) {
  std::vector<A> v{A::F(x), A::F(y), A::I(-1)};
  for (int k = 0; k < 8; ++k) v.push_back(A::F(0));
  return v;
}

// A pixel and the colour expected there. Radius 0 tests that pixel alone; radius 1 accepts a match
// anywhere in the 3 x 3 square around it.
struct Probe {
  int x, y;
  uint32_t color;
  int radius = 0;  // for lines: the colour anywhere this close
};

class Gl2DTest : public GlRendererTest {
 protected:
  ::testing::AssertionResult Shows(const gfx::Image& shot, const Probe& p) {
    for (int dy = -p.radius; dy <= p.radius; ++dy)
      for (int dx = -p.radius; dx <= p.radius; ++dx)
        if (Near(shot.At(p.x + dx, p.y + dy), p.color)) return ::testing::AssertionSuccess();
    // Reached only when no pixel of the square matched. The centre belongs to that square, so this
    // fails too, and its result carries the message.
    return Near(shot.At(p.x, p.y), p.color) << " at " << p.x << "," << p.y;
  }
};

TEST_F(Gl2DTest, DrawsOfTheLogShowWhereTheySay) {
  // Colours are 0xAARRGGBB. Being constexpr, they can be used in the lambdas below that capture
  // nothing.
  constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                     kYellow = 0xFFFFFF00u, kMagenta = 0xFFFF00FFu, kWhite = 0xFFFFFFFFu;
  // The drawing is a function, not a ready list of arguments, so that its textures and effects are
  // created after the SetUp the loop runs for each case.
  struct Case {
    const char* name;
    std::function<void()> setUpAndDraw;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      {"texture turned a quarter about its top left corner",
       [] {
         // The 40 x 20 rectangle at (100, 100), turned 90 degrees, covers x 80 to 100 and y 100 to
         // 140. So (90, 130) is red, while (120, 110), inside the unturned rectangle, stays clear.
         Record("Draw_TextureRotatedEx", {A::I(SolidTexture(kRed)), A::F(100), A::F(100), A::F(40),
                                          A::F(20), A::F(90), A::F(0), A::F(0), A::I(-1), A::I(-1),
                                          A::I(-1), A::I(-1), A::F(0), A::F(0), A::F(1), A::F(1)});
       },
       {{90, 130, kRed}, {120, 110, kClear}}},
      {"roll-over tinted while the mouse is over it, not otherwise",
       [] {
         gfx::InputState::Instance().MouseMoveTo(55, 55);
         const int white = SolidTexture(kWhite);  // 8 x 8
         // The first quad takes the texture's size and covers 50 to 58, so the mouse at 55 is over
         // it and the second colour shows; (62, 62) lies beyond it.
         Record("Draw_RollOver",
                {A::I(white), A::F(50), A::F(50), A::I(int(kBlue)), A::I(int(kGreen))});
         // This one spans (200, 50) to (240, 90), away from the mouse, so it keeps the first
         // colour.
         Record("Draw_RollOverEx", {A::I(white), A::F(200), A::F(50), A::F(240), A::F(90),
                                    A::I(int(kBlue)), A::I(int(kGreen))});
       },
       {{54, 54, kGreen}, {220, 70, kBlue}, {62, 62, kClear}}},
      {"background over the whole target",
       [] {
         const int bg = gfx::Screen2D::Instance().AddBackground(SolidTexture(kMagenta), "bg");
         Record("Draw_Background", {A::I(bg)});
       },
       {{2, 2, kMagenta}, {kWidth - 3, kHeight - 3, kMagenta}}},
      {"screen quad through the effect's pass, the right way up",
       [] {
         Record("Draw_FullscreenQuadWithShader",
                {A::I(Effect(kScreenVertex, kTextureFragment)), A::F(0), A::F(0), A::F(1), A::F(1),
                 A::I(TwoToneTexture(kRed, kGreen)), A::I(0)});
       },
       {{160, 40, kRed}, {160, 200, kGreen}}},
      {"screen quad without an effect shows its texture",
       [] {
         Record("Draw_FullscreenQuadWithShader", {A::I(0), A::F(0), A::F(0), A::F(1), A::F(1),
                                                  A::I(TwoToneTexture(kBlue, kRed)), A::I(0)});
       },
       {{160, 40, kBlue}, {160, 200, kRed}}},
      {"custom vertices through the effect's pass",
       [] {
         // Unlike kScreenVertex, this program goes through matWorldViewProj, so corners given in
         // pixels land in place only if the matrix bound to it maps pixels to clip space.
         const int shader = Effect(
             "uniform mat4 matWorldViewProj;\n"
             "layout(location = 0) in vec3 inPosition;\n"
             "void main() { gl_Position = matWorldViewProj * vec4(inPosition, 1.0); }\n",
             "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0, 1.0, 0.0, 1.0); }\n");
         // Seven leading arguments, then four vertices of eleven: 51 in all.
         std::vector<A> args{A::I(shader), A::I(6), A::I(4), A::I(0), A::I(0), A::I(0), A::I(0)};
         for (auto [x, y] : {std::pair{100.0f, 100.0f}, {200, 100}, {200, 200}, {100, 200}}) {
           auto v = Vertex(x, y);
           args.insert(args.end(), v.begin(), v.end());
         }
         Record("Draw_CustomWithShader", args);
       },
       {{150, 150, kYellow}, {150, 95, kClear}, {95, 150, kClear}}},
      {"scene cursor at the mouse",
       [this] {
         // Nothing is recorded here: the cursor comes from the scene's own fields. With offsets of
         // 0 the 8 x 8 texture starts at the mouse and covers 20 to 28; centred on the mouse, it
         // would also cover (17, 17).
         gfx::InputState::Instance().MouseMoveTo(20, 20);
         gfx::SceneObject* scene = gfx::SceneTable().Find(sceneId_);
         scene->cursorTexture = SolidTexture(kYellow);
         scene->cursorX = 0, scene->cursorY = 0;
       },
       {{23, 23, kYellow}, {17, 17, kClear}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp, so TearDown comes first; the last SetUp here is
    // matched by the framework's own TearDown.
    TearDown();
    SetUp();
    BeginFrame();
    c.setUpAndDraw();
    gfx::Image shot = EndFrameAndShoot();
    for (const Probe& p : c.probes) EXPECT_TRUE(Shows(shot, p));
  }
}

// Lines are a pixel wide: the probes look near where the edges project.
TEST_F(Gl2DTest, BoxesOfLinesFollowTheirCornersAndMatrix) {
  BeginFrame();
  Record("Draw_Box3D",
         {A::F(-1), A::F(-1), A::F(-1), A::F(1), A::F(1), A::F(1), A::I(int(0xFFFFFFFFu))});
  // The same box carried 4 units to the right by its matrix.
  std::vector<A> ex{A::F(-1), A::F(-1), A::F(-1), A::F(1), A::F(1), A::F(1)};
  const gfx::Mat4 m = gfx::Translation({4, 0, 0});
  // The matrix follows the six corner values as sixteen floats, row by row, with the colour last.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) ex.push_back(A::F(m.m[r][c]));
  ex.push_back(A::I(int(0xFF00FF00u)));
  Record("Draw_Box3DEx", ex);
  gfx::Image shot = EndFrameAndShoot();
  int x = 0, y = 0;
  // The middle of an edge of the face at z = -1, the one nearer the camera.
  Project({0, 1, -1}, x, y);
  EXPECT_TRUE(Shows(shot, {x, y, 0xFFFFFFFFu, 1})) << "the top front edge";
  Project({-1, 0, -1}, x, y);
  EXPECT_TRUE(Shows(shot, {x, y, 0xFFFFFFFFu, 1})) << "the left front edge";
  Project({4, 1, -1}, x, y);
  EXPECT_TRUE(Shows(shot, {x, y, 0xFF00FF00u, 1})) << "the carried box's top edge";
  Project({0, 0, -1}, x, y);
  EXPECT_TRUE(Near(shot.At(x, y), kClear)) << "inside the box: only its edges are drawn";
}

TEST_F(Gl2DTest, BillboardTextIsCentredOnItsPoint) {
  const int font = gfx::FontStore::Instance().CreateFromTypeface(gfx::Font::Texture, "DejaVu Sans",
                                                                 "label", 20, 0);
  BeginFrame();
  Record("TextureFont_DrawBillboardText",
         {A::T("HH"), A::F(2), A::F(0), A::F(0), A::I(-1), A::I(font), A::F(1)});
  gfx::Image shot = EndFrameAndShoot();
  int x = 0, y = 0;
  Project({2, 0, 0}, x, y);
  int left = 0, right = 0, far = 0;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      // The wider tolerance keeps faint, smoothed edge pixels from counting as ink.
      if (Near(shot.At(px, py), kClear, 40)) continue;
      // Ink more than 20 rows or 40 columns from the projected point counts as misplaced; the rest
      // is split at the point's column, which itself counts as right.
      if (std::abs(py - y) > 20 || std::abs(px - x) > 40)
        ++far;
      else
        (px < x ? left : right) += 1;
    }
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
  EXPECT_EQ(far, 0);
}

TEST_F(Gl2DTest, AGlyphFileFontIsDrawnWithinTheSizeItMeasures) {
  // The GUI's bold font as the game ships it: glyph records and their image.
  const std::string folder = std::string(VELMOR_FIXTURE_DIR) + "/../../data/Interfaces/";
  const std::string records = ReadFile(folder + "VeraBold.fnt");
  gfx::Texture glyphs;
  std::string error;
  ASSERT_TRUE(gfx::DecodeDds(ReadFile(folder + "VeraBold.dds"), glyphs.image, error)) << error;
  const int texture = gfx::TextureStore::Instance().Add(std::move(glyphs));
  auto& fonts = gfx::FontStore::Instance();
  // A glyph record takes 20 bytes, so the file's size gives the count: 2000 bytes would be 100
  // records.
  const int font =
      fonts.CreateCustom("VeraBoldFont", texture, int(records.size() / 20), records.data());
  const std::string text = "Quit Wi";
  float w = 0, h = 0;
  gfx::FontStore::Measure(*fonts.Get(font), text, w, h);
  ASSERT_GT(w, 20);
  BeginFrame();
  Record("TextureFont_DrawText", {A::T(text), A::F(10), A::F(50), A::I(-1), A::I(font)});
  gfx::Image shot = EndFrameAndShoot();
  // The limits start inside out, so the first ink pixel sets all four; maxX still at -1 means no
  // ink was found.
  int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      if (Near(shot.At(px, py), kClear, 40)) continue;
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
  ASSERT_GE(maxX, 0) << "nothing drawn";
  // The ink lies inside the measured box and reaches close to its right edge: a layout that
  // measures the text places it where it is drawn.
  EXPECT_GE(minX, 10);
  // The text starts at x = 10. If w were 60, the rightmost ink would have to fall in columns 65 to
  // 69.
  EXPECT_LT(maxX, 10 + int(w));
  EXPECT_GT(maxX, 10 + int(w) - 6);
  EXPECT_GE(minY, 50);
  EXPECT_LT(maxY, 50 + int(h));
}

}  // namespace
}  // namespace velmor::test
