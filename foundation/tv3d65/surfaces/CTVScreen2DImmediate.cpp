/*
 * Checks, records and, where needed, applies 2D drawing calls. A drawing method rasterises nothing
 * itself: it tests that its wrapper handle is alive, turns its arguments into tagged values and
 * hands them to the shared draw log under its own name. Settings, backgrounds and recorded lists
 * live in the Screen2D singleton, so all wrapper objects work on the same state, and a setter
 * stores its value there before logging it. Textures come from the shared texture store. A dead
 * handle ends a method early with 0, which is also the ordinary result of a drawing call.
 */
#include "foundation/tv3d65/surfaces/CTVScreen2DImmediate.h"

#include <algorithm>
#include <vector>

#include "foundation/tv3d65/surfaces/CTVShader.h"
#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Input.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/Textures.h"

namespace gfx = platform::gfx;
using tvsurf::Alive;

namespace {
constexpr gfx::ObjectKind kKind = gfx::ObjectKind::Screen2DImmediate;

gfx::DrawArg A(int v) {
  return gfx::DrawArg::I(v);
}
gfx::DrawArg A(float v) {
  return gfx::DrawArg::F(v);
}

// The braced list is evaluated left to right, so the logged arguments keep the order of the call.
// Whoever reads the log relies on position alone, since no argument names are stored.
template <class... Ts>
void Log(const char* call, Ts... args) {
  gfx::DrawLog::Instance().Record(call, {A(args)...});
}

// Appends 11 values per vertex, for at most as many vertices as both the span and the count allow.
// With 4 vertices and a count of 6, 4 are written, giving 44 values.
void AppendVertices(std::vector<gfx::DrawArg>& args, std::span<const cTV_CUSTOM2DVERTEX> vertices,
                    int count) {
  // A negative count has to become 0 before the cast: -1 as size_t would be huge, and min would
  // then pick the whole span.
  size_t n = std::min(vertices.size(), size_t(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i) {
    const cTV_CUSTOM2DVERTEX& v = vertices[i];
    args.insert(args.end(), {A(v.x), A(v.y), A(v.color), A(v.tu), A(v.tv), A(v.tu1), A(v.tv1),
                             A(v.tu2), A(v.tv2), A(v.tu3), A(v.tv3)});
  }
}

// Returns a reference into the singleton, so assignments through it take effect for every wrapper
// at once.
gfx::Screen2DSettings& Settings() {
  return gfx::Screen2D::Instance().Settings();
}
// A null shader is logged as handle 0 instead of being dereferenced.
int HandleOf(const std::shared_ptr<CTVShader>& shader) {
  return shader ? shader->WrapperHandle : 0;
}

// Tests the absolute mouse position against a half-open rectangle: with x1 = 10 and x2 = 20, 10 is
// inside and 20 is outside, so two boxes sharing an edge never both match. Corners given in
// reverse order match nothing.
bool MouseIn(float x1, float y1, float x2, float y2) {
  gfx::MouseState m = gfx::InputState::Instance().Absolute();
  return float(m.x) >= x1 && float(m.x) < x2 && float(m.y) >= y1 && float(m.y) < y2;
}
}  // namespace

// Returns from the enclosing method, so it has to come before any change of state or log entry.
// The caller supplies the closing semicolon.
#define SCREEN_OR_RETURN(result) \
  if (!Alive(kKind, WrapperHandle)) return result

int CTVScreen2DImmediate::Internal_DestroyBM(TVHandle handle) {
  return tvsurf::DestroyCarried(kKind, handle);
}

// The render target singleton is touched only for the effect of creating it, before the new handle
// is made and wrapped.
std::shared_ptr<CTVScreen2DImmediate> CTVScreen2DImmediate::create() {
  gfx::RenderTargets::Instance();  // the back buffer follows the engine from now on
  return tvsurf::MakeOwned<CTVScreen2DImmediate>(gfx::CreateCarried(kKind));
}

// Typical of the plain drawing methods: the arguments are logged unchecked and unclamped, in
// parameter order.
int CTVScreen2DImmediate::Draw_FilledEllipse(float x, float y, float radiusX, float radiusY,
                                             int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_FilledEllipse", x, y, radiusX, radiusY, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_Ellipse(float x, float y, float radiusX, float radiusY, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Ellipse", x, y, radiusX, radiusY, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_Circle(float x, float y, float radius, int segments, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Circle", x, y, radius, segments, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3,
                                        int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Triangle", x1, y1, x2, y2, x3, y3, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_Box(float x1, float y1, float x2, float y2, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Box", x1, y1, x2, y2, color);
  return 0;
}
// The special corner colours -1 and -2 are logged as they are; nothing here expands them to white
// or to the first corner's colour.
int CTVScreen2DImmediate::Draw_Texture(int texture, float x1, float y1, float x2, float y2,
                                       int color1, int color2, int color3, int color4, float u1,
                                       float v1, float u2, float v2) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Texture", texture, x1, y1, x2, y2, color1, color2, color3, color4, u1, v1, u2, v2);
  return 0;
}
int CTVScreen2DImmediate::Draw_Sprite(int texture, float x, float y, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Sprite", texture, x, y, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_TextureRotated(int texture, float x, float y, float width,
                                              float height, float angle, int color1, int color2,
                                              int color3, int color4, float u1, float v1, float u2,
                                              float v2) {
  SCREEN_OR_RETURN(0);
  Log("Draw_TextureRotated", texture, x, y, width, height, angle, color1, color2, color3, color4,
      u1, v1, u2, v2);
  return 0;
}
int CTVScreen2DImmediate::Draw_Line(float x1, float y1, float x2, float y2, int color1,
                                    int color2) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Line", x1, y1, x2, y2, color1, color2);
  return 0;
}
int CTVScreen2DImmediate::Draw_Line3D(float x1, float y1, float z1, float x2, float y2, float z2,
                                      int color1, int color2) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Line3D", x1, y1, z1, x2, y2, z2, color1, color2);
  return 0;
}
int CTVScreen2DImmediate::Draw_FilledTriangle(float x1, float y1, float x2, float y2, float x3,
                                              float y3, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_FilledTriangle", x1, y1, x2, y2, x3, y3, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_FilledCircle(float x, float y, float radius, int segments,
                                            int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_FilledCircle", x, y, radius, segments, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_FilledBox(float x1, float y1, float x2, float y2, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_FilledBox", x1, y1, x2, y2, color);
  return 0;
}
// The entry starts with 7 fixed values and goes on with 11 per vertex, so 3 vertices give 7 + 33 =
// 40. The third value is the count as passed in, which can be larger than the number of vertices
// that follow.
int CTVScreen2DImmediate::Draw_CustomWithShader(const std::shared_ptr<CTVShader>& shader,
                                                int primitive,
                                                std::span<const cTV_CUSTOM2DVERTEX> vertices,
                                                int vertexCount, int texture1, int texture2,
                                                int texture3, int texture4) {
  SCREEN_OR_RETURN(0);
  std::vector<gfx::DrawArg> args{A(HandleOf(shader)), A(primitive), A(vertexCount), A(texture1),
                                 A(texture2),         A(texture3),  A(texture4)};
  AppendVertices(args, vertices, vertexCount);
  gfx::DrawLog::Instance().Record("Draw_CustomWithShader", args);
  return 0;
}
// Same layout as Draw_CustomWithShader but with 3 leading values: 3 vertices give 3 + 33 = 36. The
// vertex part is best sized from the length of the entry, as the logged count is not clamped.
int CTVScreen2DImmediate::Draw_Custom(int texture, int primitive,
                                      std::span<const cTV_CUSTOM2DVERTEX> vertices,
                                      int vertexCount) {
  SCREEN_OR_RETURN(0);
  std::vector<gfx::DrawArg> args{A(texture), A(primitive), A(vertexCount)};
  AppendVertices(args, vertices, vertexCount);
  gfx::DrawLog::Instance().Record("Draw_Custom", args);
  return 0;
}
// Logs its own call first and then each call of the list, so a list of 3 calls leads to 4 Record
// calls. An unknown list leaves just the first.
int CTVScreen2DImmediate::Draw_Recorded(int list) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Recorded", list);
  if (const auto* calls = gfx::Screen2D::Instance().Recorded(list)) {
    // Replaying from a copy keeps the loop independent of the stored list while Record runs.
    std::vector<gfx::DrawCall> copy = *calls;
    for (const gfx::DrawCall& c : copy) gfx::DrawLog::Instance().Record(c.call, c.args);
  }
  return 0;
}
// The converted path serves as both of the first two arguments of the load and is stored with the
// background. Only a nonzero texture becomes a background; the result is 0 either way.
int CTVScreen2DImmediate::Load_Background(const std::string& path, int flags) {
  SCREEN_OR_RETURN(0);
  std::string file = tvsurf::ToEngineText(path);
  int texture = gfx::TextureStore::Instance().Load(file, file, -1, -1, 0, gfx::kTextureNormal);
  if (texture != 0) gfx::Screen2D::Instance().AddBackground(texture, file);
  (void)flags;
  return 0;
}
// The number is logged without being looked up, so an unknown background is recorded too.
int CTVScreen2DImmediate::Draw_Background(int background) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Background", background);
  return 0;
}
int CTVScreen2DImmediate::Delete_Background(int background) {
  SCREEN_OR_RETURN(0);
  // The texture has to be read before the background is deleted, because the background's number
  // is the only way to it here.
  int texture = gfx::Screen2D::Instance().BackgroundTexture(background);
  gfx::Screen2D::Instance().DeleteBackground(background);
  if (texture != 0) gfx::TextureStore::Instance().Delete(texture);
  return 0;
}
int CTVScreen2DImmediate::Settings_SetClamping(int enable) {
  SCREEN_OR_RETURN(0);
  Settings().clamping = enable;
  Log("Settings_SetClamping", enable);
  return 0;
}
int CTVScreen2DImmediate::Settings_SetAlphaTest(int enable, int reference) {
  SCREEN_OR_RETURN(0);
  Settings().alphaTest = enable;
  Settings().alphaRef = reference;
  Log("Settings_SetAlphaTest", enable, reference);
  return 0;
}
// Shares the on/off value with Settings_SetAlphaBlendingEx but leaves the source and destination
// factors alone. After a call with mode 2, Settings_GetAlphaBlendingEx still reports the factors
// set earlier.
int CTVScreen2DImmediate::Settings_SetAlphaBlending(int enable, int mode) {
  SCREEN_OR_RETURN(0);
  Settings().alphaBlending = enable;
  Settings().blendMode = mode;
  Log("Settings_SetAlphaBlending", enable, mode);
  return 0;
}
// Sets the factors and the shared on/off value; the mode stored by Settings_SetAlphaBlending stays
// as it was.
int CTVScreen2DImmediate::Settings_SetAlphaBlendingEx(int enable, int source, int destination) {
  SCREEN_OR_RETURN(0);
  Settings().alphaBlending = enable;
  Settings().blendSrc = source;
  Settings().blendDst = destination;
  Log("Settings_SetAlphaBlendingEx", enable, source, destination);
  return 0;
}
int CTVScreen2DImmediate::Settings_SetTextureFilter(int filter) {
  SCREEN_OR_RETURN(0);
  Settings().textureFilter = filter;
  Log("Settings_SetTextureFilter", filter);
  return 0;
}
int CTVScreen2DImmediate::Settings_SetAutoDrawBackground(int enable) {
  SCREEN_OR_RETURN(0);
  Settings().autoDrawBackground = enable;
  Log("Settings_SetAutoDrawBackground", enable);
  return 0;
}
// Closes the list opened by Action_RecordStart and returns the number that Draw_Recorded and
// Action_RecordDelete take. Neither the start nor the end is itself logged from here.
int CTVScreen2DImmediate::Action_RecordEnd() {
  SCREEN_OR_RETURN(0);
  return gfx::Screen2D::Instance().EndRecording();
}
int CTVScreen2DImmediate::Action_RecordStart() {
  SCREEN_OR_RETURN(0);
  gfx::Screen2D::Instance().StartRecording();
  return 0;
}
// The state is a flag and not a depth: after two Action_Begin2D calls, one Action_End2D already
// sets it to 0. The drawing methods here do not consult it.
int CTVScreen2DImmediate::Action_End2D() {
  SCREEN_OR_RETURN(0);
  Settings().in2D = 0;
  Log("Action_End2D");
  return 0;
}
int CTVScreen2DImmediate::Action_Begin2D() {
  SCREEN_OR_RETURN(0);
  Settings().in2D = 1;
  Log("Action_Begin2D");
  return 0;
}
// x and y are written even when the result is 0 for a point behind the camera, so the result has
// to be checked before they are used. With a dead handle they keep the caller's values.
int CTVScreen2DImmediate::Math_3DPointTo2D(const cTV_3DVECTOR& point, float& x, float& y,
                                           int flags) {
  (void)flags;
  SCREEN_OR_RETURN(0);
  gfx::Vec3 screen;
  bool inFront = gfx::ProjectToScreen(ToGfx(point), screen);
  x = screen.x;
  y = screen.y;
  return inFront ? 1 : 0;
}
// The hit area is the texture's own size placed at (x, y): a 64 by 32 texture at (100, 50) covers
// mouse x 100 to 163 and y 50 to 81. Both colours are logged, while the hover result goes only to
// the caller.
int CTVScreen2DImmediate::Draw_RollOver(int texture, float x, float y, int color, int overColor) {
  SCREEN_OR_RETURN(0);
  gfx::TextureInfo info = gfx::TextureStore::Instance().Info(texture);
  bool over = MouseIn(x, y, x + float(info.width), y + float(info.height));
  Log("Draw_RollOver", texture, x, y, color, overColor);
  return over ? 1 : 0;
}
// Takes the hit area from the given corners, so unlike Draw_RollOver it needs no texture lookup
// and also works at a stretched size.
int CTVScreen2DImmediate::Draw_RollOverEx(int texture, float x1, float y1, float x2, float y2,
                                          int color, int overColor) {
  SCREEN_OR_RETURN(0);
  bool over = MouseIn(x1, y1, x2, y2);
  Log("Draw_RollOverEx", texture, x1, y1, x2, y2, color, overColor);
  return over ? 1 : 0;
}
int CTVScreen2DImmediate::Settings_Set3DLineParameters(float width, float depthBias) {
  SCREEN_OR_RETURN(0);
  Settings().lineParams[0] = width;
  Settings().lineParams[1] = depthBias;
  Log("Settings_Set3DLineParameters", width, depthBias);
  return 0;
}
int CTVScreen2DImmediate::Draw_FullscreenQuadWithShader(const std::shared_ptr<CTVShader>& shader,
                                                        float u1, float v1, float u2, float v2,
                                                        int texture1, int texture2) {
  SCREEN_OR_RETURN(0);
  Log("Draw_FullscreenQuadWithShader", HandleOf(shader), u1, v1, u2, v2, texture1, texture2);
  return 0;
}
int CTVScreen2DImmediate::Draw_Point(float x, float y, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Point", x, y, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_SpriteScaled(int texture, float x, float y, int color, float scaleX,
                                            float scaleY) {
  SCREEN_OR_RETURN(0);
  Log("Draw_SpriteScaled", texture, x, y, color, scaleX, scaleY);
  return 0;
}
int CTVScreen2DImmediate::Action_RecordDelete(int list) {
  SCREEN_OR_RETURN(0);
  gfx::Screen2D::Instance().DeleteRecorded(list);
  return 0;
}
// A dead handle also gives 0, which cannot be told apart from a stored filter of 0.
int CTVScreen2DImmediate::Settings_GetTextureFilter() {
  SCREEN_OR_RETURN(0);
  return Settings().textureFilter;
}
// The values come back through the references; the returned 0 carries no information. With a dead
// handle the references are left untouched, so callers should initialise them.
int CTVScreen2DImmediate::Settings_GetAlphaBlendingEx(int& enable, int& source, int& destination) {
  SCREEN_OR_RETURN(0);
  enable = Settings().alphaBlending;
  source = Settings().blendSrc;
  destination = Settings().blendDst;
  return 0;
}
int CTVScreen2DImmediate::Settings_GetAlphaTest(int& enable, int& reference) {
  SCREEN_OR_RETURN(0);
  enable = Settings().alphaTest;
  reference = Settings().alphaRef;
  return 0;
}
// The rotation centre is logged between the angle and the colours, so from the seventh value on
// the positions differ from those of Draw_TextureRotated.
int CTVScreen2DImmediate::Draw_TextureRotatedEx(int texture, float x, float y, float width,
                                                float height, float angle, float centerX,
                                                float centerY, int color1, int color2, int color3,
                                                int color4, float u1, float v1, float u2,
                                                float v2) {
  SCREEN_OR_RETURN(0);
  Log("Draw_TextureRotatedEx", texture, x, y, width, height, angle, centerX, centerY, color1,
      color2, color3, color4, u1, v1, u2, v2);
  return 0;
}
int CTVScreen2DImmediate::Draw_Box3D(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max, int color) {
  SCREEN_OR_RETURN(0);
  Log("Draw_Box3D", min.x, min.y, min.z, max.x, max.y, max.z, color);
  return 0;
}
int CTVScreen2DImmediate::Draw_Box3DEx(const cTV_3DVECTOR& min, const cTV_3DVECTOR& max,
                                       const cTV_3DMATRIX& matrix, int color) {
  SCREEN_OR_RETURN(0);
  // Built by hand because the matrix is flattened row by row between the corners and the colour: 6
  // + 16 + 1 = 23 values. Element m[r][c] lands at index 6 + 4r + c, so m[2][1] is at 15.
  std::vector<gfx::DrawArg> args{A(min.x), A(min.y), A(min.z), A(max.x), A(max.y), A(max.z)};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) args.push_back(A(matrix.m[r][c]));
  args.push_back(A(color));
  gfx::DrawLog::Instance().Record("Draw_Box3DEx", args);
  return 0;
}
