/*
 * Draws the engine's frames with OpenGL 3.3. Each draw-log entry arrives at Draw, which queues the
 * groups of meshes and actors in a batch for one target and area, and draws other visible entries
 * at once as flat vertices. Flush sorts and draws the batch before a flat draw, a copy, a read or
 * the end of the frame, so the picture keeps the order of the calls. GPU copies of textures,
 * surfaces and geometry are made on first use. Binds go through one state cache, so code that
 * binds directly has to make it forget afterwards or restore what it holds.
 */
#include "platform/gfx/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/core/Camera.h"
#include "platform/gfx/core/Carried.h"
#include "platform/gfx/core/Device.h"
#include "platform/gfx/core/Engine.h"
#include "platform/gfx/core/Input.h"
#include "platform/gfx/core/Renderer.h"
#include "platform/gfx/core/SceneState.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/gfx/gl/GlEffects.h"
#include "platform/gfx/gl/GlShaders.h"
#include "platform/gfx/gl/GlState.h"
#include "platform/gfx/gl/GlText.h"
#include "platform/gfx/math/ColorPacking.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "platform/gfx/surfaces/Fonts.h"
#include "platform/gfx/surfaces/Lights.h"
#include "platform/gfx/surfaces/Materials.h"
#include "platform/gfx/surfaces/Particles.h"
#include "platform/gfx/surfaces/RenderSurfaces.h"
#include "platform/gfx/surfaces/SurfaceIo.h"
#include "platform/gfx/surfaces/Textures.h"

namespace platform::gfx {

namespace {

// Texture layers of a painted group: the free stage 0 or the base map draws, the light map (on the
// second coordinate set) modulates.
constexpr int kLayerStage0 = 0, kLayerBase = 130, kLayerLightMap = 128, kLayerNormal = 132;
// Blend modes: 0 none, 2 additive, 5 custom factors; every other mode blends by alpha.
constexpr int kBlendNone = 0, kBlendAdd = 2, kBlendCustom = 5;
// Lighting mode 0 draws the painting unlit; every other mode is lit by the scene's lights.
constexpr int kLightingNone = 0;

// One static shared by the renderer, which overwrites it at each Present, and LastGlFrameStats,
// which returns a copy. The figures are those of the last presented frame, not of the one being
// drawn.
GlFrameStats& Stats() {
  static GlFrameStats stats;
  return stats;
}

// Uniform locations by name, looked up once per program.
class Uniforms {
 public:
  // Program 0 is only the state before Start, which assigns new objects once the programs are
  // linked and so also drops locations cached until then.
  explicit Uniforms(GLuint program = 0) : program_(program) {}
  // A failed lookup is kept too: a name the linker dropped gives -1, is asked for once, and GL
  // ignores uniform calls on -1. Locations belong to one link of the program, so a relinked one
  // needs a new Uniforms.
  GLint operator()(const char* name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    cache_.emplace(name, loc);
    return loc;
  }

 private:
  GLuint program_;
  // The transparent comparison lets find take the char pointer as it is, so a hit builds no
  // std::string; only the first use of a name does.
  std::map<std::string, GLint, std::less<>> cache_;
};

// Passed untransposed: the matrices are made for row vectors, with the translation in row 3, and
// GL reading the same sixteen floats as columns gets the matching matrix for column vectors. The
// value goes to the program in use, so the right one has to be bound first.
void SetMatrix(GLint loc, const Mat4& m) {
  glUniformMatrix4fv(loc, 1, GL_FALSE, &m.m[0][0]);
}

// Vertices of the flat path.
struct FlatVertex {
  // 2D entries give pixels with z at 0, a full-screen quad for an effect gives 0 to 1, and 3D
  // lines and particles give world positions. The matrix sent with the draw has to match.
  float x, y, z;
  float u, v;
  // On a little-endian machine this word lies in memory as blue, green, red, alpha, which is why
  // the attribute is declared as GL_BGRA bytes.
  uint32_t color;  // 0xAARRGGBB
};

// The GL copy of an engine texture with the version and size it was uploaded from. TextureId
// compares them and, when one differs, uploads again into the same GL name.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

// A render target whose colour is a texture, so that it can be sampled later, while its depth and
// stencil are a renderbuffer and cannot. It copies as plain names and frees nothing by itself, so
// FreeTarget has to be called before the last copy is lost.
struct GpuSurface {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

// A geometry's buffers, found by the address of the thing drawn. An address can be used again
// after its object dies, so the weak owner tells an old entry from a new object in the same place,
// without keeping the object alive.
struct GpuGeometry {
  std::weak_ptr<const void> owner;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t uploads = 0;  // counts uploads, so the tangents know when they are stale
  // For effects that read a tangent at attribute 3: the same buffers, tangents there instead of
  // the second texture coordinates. Made when such an effect first draws the geometry.
  GLuint tangentVao = 0, tangentVbo = 0;
  // The value of uploads at which the tangents were last computed; when the two differ, the
  // tangents belong to older vertices.
  uint64_t tangentUploads = 0;
  // Counted in indices, not bytes; the draw calls multiply the offset by the size of an index.
  struct Range {
    int offset = 0, count = 0;
  };
  std::vector<Range> groups;
};

// One group of a mesh or actor waiting in the 3D batch.
struct SceneItem {
  bool blended = false;
  GLuint tex0 = 0, tex1 = 0;
  // Points into geometries_. Map nodes do not move, and entries are erased only in Present after
  // its Flush or with the renderer, so the pointer holds for as long as the item waits.
  const GpuGeometry* geometry = nullptr;
  int group = 0;
  Mat4 world;
  int blendMode = 0, blendSrc = 0, blendDst = 0;
  // depthWrite counts for blended items only; opaque ones write depth whatever it says.
  int alphaTest = 0, alphaRef = 0, depthWrite = 1;
  bool textureMod = false;
  Mat4 textureMatrix;
  int material = 0;
  int lighting = 0;
  int cull = 1;
  std::shared_ptr<const std::vector<Mat4>> bones;  // skin palette for actors
  // The item's place in the batch when it was queued. The sort uses it to keep blended items in
  // the order they were drawn.
  int order = 0;
  // Painted by an effect with its own GLSL passes (null: the fixed path), and the group's textures
  // of layers 0 to 3 that the effect's TEXTURE0-3 read.
  std::shared_ptr<EffectDraw> effect;
  // Filled only for items with an effect; the scene program's items use tex0 and tex1.
  GLuint layers[kGlTextureUnits] = {};
};

// GL skips names that are 0, so geometry that never needed tangents is freed the same way, and the
// reset at the end makes a second call harmless. The state cache may still hold the deleted array
// as bound, so the caller has to make it forget.
void FreeGeometry(GpuGeometry& g) {
  GLuint arrays[2] = {g.vao, g.tangentVao}, buffers[3] = {g.vbo, g.ibo, g.tangentVbo};
  glDeleteVertexArrays(2, arrays);
  glDeleteBuffers(3, buffers);
  g = GpuGeometry();
}

// The vertex attributes of a mesh vertex from the bound array buffer; attribute 3 is left to the
// caller (the second texture coordinates, or tangents from their own buffer).
void MeshAttributes() {
  // While an array buffer is bound, GL reads the pointer argument as a byte offset into that
  // buffer, hence the cast from a number.
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(glsl::kPosition);
  glVertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(glsl::kNormal);
  glVertexAttribPointer(glsl::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(glsl::kUv0);
  glVertexAttribPointer(glsl::kUv0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv0)));
  glEnableVertexAttribArray(glsl::kColor);
  // GL_BGRA in place of the component count swaps red and blue as the vertex is fetched; GL allows
  // it only with normalisation turned on.
  glVertexAttribPointer(glsl::kColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        at(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(glsl::kBones);
  // The integer form of the call keeps the bone numbers as integers in the shader; the plain form
  // would convert them to floats.
  glVertexAttribIPointer(glsl::kBones, 4, GL_UNSIGNED_SHORT, stride,
                         at(offsetof(MeshVertex, bones)));
  glEnableVertexAttribArray(glsl::kWeights);
  glVertexAttribPointer(glsl::kWeights, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(MeshVertex, weights)));
}

// Takes the blend factors by Direct3D's numbers. For example source 5 with destination 6 is the
// usual transparency, source alpha over one minus source alpha. A number outside 1 to 11 counts as
// one.
GLenum BlendFactor(int d3d) {
  switch (d3d) {
    case 1:
      return GL_ZERO;
    case 2:
      return GL_ONE;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_SRC_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_DST_COLOR;
    case 10:
      return GL_ONE_MINUS_DST_COLOR;
    case 11:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

// Reads an entry's arguments by position and converts between whole and fractional numbers as
// asked. A position past the end gives 0 or an empty text, so an entry with fewer arguments still
// draws. It only refers to the call's list and must not outlive it.
struct Args {
  const std::vector<DrawArg>& a;
  float F(size_t k) const {
    if (k >= a.size()) return 0;
    return a[k].kind == DrawArg::Float ? a[k].f : float(a[k].i);
  }
  int I(size_t k) const {
    if (k >= a.size()) return 0;
    return a[k].kind == DrawArg::Int ? a[k].i : int(a[k].f);
  }
  // Packed colours travel as ints, and one with an alpha of 0x80 or more is negative there; the
  // cast keeps its bits.
  uint32_t C(size_t k) const { return uint32_t(I(k)); }
  const std::string& T(size_t k) const {
    // T returns a reference, so the empty text has to outlive the call; a local one would leave
    // the reference dangling.
    static const std::string kEmpty;
    return k < a.size() ? a[k].s : kEmpty;
  }
};

// Two triangles sharing the diagonal from corner 0 to corner 2. Six separate vertices rather than
// a strip let one GL_TRIANGLES draw hold many rectangles, as a line of text needs. It appends to
// what `out` already holds.
void Quad(std::vector<FlatVertex>& out, const Vec2 corners[4], const Vec2 uv[4],
          const uint32_t colors[4]) {
  // Corners top-left, top-right, bottom-right, bottom-left.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) out.push_back({corners[k].x, corners[k].y, 0, uv[k].x, uv[k].y, colors[k]});
}

// Builds independent pieces, so no strip or fan is needed: the centre and two rim points for each
// filled slice, or just the rim pair for an outline drawn as lines. With 4 segments the rim points
// lie at 0, 90, 180 and 270 degrees from the positive x axis.
void Ring(std::vector<FlatVertex>& out, float cx, float cy, float rx, float ry, int segments,
          uint32_t color, bool filled) {
  // Three is the least that encloses an area, so a count of 0 draws a triangle; the upper limit
  // bounds the vertices a single entry can make.
  segments = std::clamp(segments, 3, 256);
  for (int k = 0; k < segments; ++k) {
    float a0 = 2 * kPi * float(k) / float(segments), a1 = 2 * kPi * float(k + 1) / float(segments);
    FlatVertex p0{cx + rx * std::cos(a0), cy + ry * std::sin(a0), 0, 0, 0, color};
    FlatVertex p1{cx + rx * std::cos(a1), cy + ry * std::sin(a1), 0, 0, 0, color};
    if (filled) out.push_back({cx, cy, 0, 0, 0, color});
    out.push_back(p0);
    out.push_back(p1);
  }
}

// The outline through the points as line pairs, closed when `loop`, on the pixel centres.
void Outline(std::vector<FlatVertex>& out, std::initializer_list<Vec2> points, uint32_t color,
             bool loop) {
  std::vector<Vec2> p(points);
  // With 4 points the open form draws 0-1, 1-2 and 2-3, and the closed one adds 3-0 through the
  // remainder below. Comparing k + 1 rather than size - 1 keeps an empty list from wrapping round
  // to a huge unsigned bound.
  for (size_t k = 0; k + 1 < p.size() + (loop ? 1 : 0); ++k) {
    const Vec2& q0 = p[k];
    const Vec2& q1 = p[(k + 1) % p.size()];
    out.push_back({q0.x + 0.5f, q0.y + 0.5f, 0, 0, 0, color});
    out.push_back({q1.x + 0.5f, q1.y + 0.5f, 0, 0, 0, color});
  }
}

// A custom vertex list's primitive by the usual numbering (1 points, 2 lines, 3 a line strip,
// 4 triangles, 5 a strip, 6 a fan); any other number draws triangles.
GLenum CustomPrimitive(int primitive) {
  // Entry 0 only shifts the table so that the numbers index it directly; the lookup turns anything
  // outside 1 to 6 into 4.
  static const GLenum kModes[7] = {GL_TRIANGLES, GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                                   GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  return kModes[primitive >= 1 && primitive <= 6 ? primitive : 4];
}

// One flat draw-log entry as it is drawn: the entry and its arguments, its target's size and
// pixel-to-screen matrix, the 2D settings' blend and alpha test, and the vertices it builds.
struct Flat2D {
  // Both `call` and `a` refer to the entry instead of copying it, so this object lives no longer
  // than the Draw2D call that made it.
  explicit Flat2D(const DrawCall& entry) : call(entry), a{entry.args} {}
  const DrawCall& call;
  Args a;
  int width = 0, height = 0;
  Mat4 ortho;
  GlBlend blend = GlBlend::Alpha;
  int alphaRef = 0;
  std::vector<FlatVertex> v;
};

// A custom vertex list's vertices from argument `first` on, eleven values each (x, y, colour,
// then four coordinate pairs, of which the first is used); a partial one at the end is dropped.
void CustomVertices(Flat2D& f, size_t first) {
  const Args& a = f.a;
  // With `first` 3 and 25 arguments there are vertices at 3 and 14, since 14 + 11 = 25 still fits;
  // with 24 arguments only the one at 3 is kept.
  for (size_t k = first; k + 11 <= f.call.args.size(); k += 11)
    f.v.push_back({a.F(k), a.F(k + 1), 0, a.F(k + 3), a.F(k + 4), a.C(k + 2)});
}

bool MakeTarget(GpuSurface& s, int width, int height, const Image* initial);
void FreeTarget(GpuSurface& s);

// The overrides that touch GL make the context current first and do nothing when that fails; the
// private methods rely on them having done so and do not check again.
class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(GlContext context) : context_(std::move(context)) {}
  ~GlRenderer() override;

  bool Start(std::string& error);
  std::string Name() const override { return "opengl"; }

  void Clear(EngineObject& engine, uint32_t color) override;
  void Draw(const DrawCall& call) override;
  void DrawParticles(int system) override;
  void Present(EngineObject& engine) override;
  void SurfaceStarted(int surface, bool clear, uint32_t background) override;
  void SurfaceCopied(int surface, int source) override;
  void SurfaceDestroyed(int surface) override;
  void TextureChanged(int texture) override;
  bool ReadBackBuffer(Image& out) override;
  bool ReadSurface(int surface, Image& out) override;

 private:
  // A context that brings no makeCurrent callback counts as current already.
  bool Current() { return !context_.makeCurrent || context_.makeCurrent(); }
  // Targets.
  GpuSurface* BackBuffer(int width, int height);
  GpuSurface* Surface(int surface);
  bool BindTarget(int target);
  void TargetSize(int target, int& width, int& height);
  // Where the scene lands in the target: a render surface whole; the back buffer in the current
  // viewport's target area (on a screen that is not 4:3 the centred 4:3 area, the bands beside it
  // keep the clear colour), clipped to the buffer. Picking and projecting use the same area.
  ViewportObject SceneArea(int target);
  // Binds the target and draws into that area of it.
  bool BindScene(int target, const ViewportObject& area);
  bool ReadTarget(const GpuSurface& s, Image& out);
  // Textures.
  GLuint TextureId(int texture);
  // The 3D batch.
  // The geometry's buffers, uploaded again when it changed (or always, with `force`).
  GpuGeometry* Geometry(const void* key, const std::shared_ptr<const void>& owner,
                        const MeshGeometry& geometry, bool force = false);
  // The geometry's arrays with tangents at attribute 3, computed again when it was uploaded again.
  void Tangents(GpuGeometry& g, const MeshGeometry& geometry);
  void QueueMesh(int id);
  void QueueActor(int id);
  // True when every effect pass the actor's groups are painted with has a skinned variant.
  bool EffectsSkin(ActorObject& actor);
  void QueueGroups(GpuGeometry* g, const MeshGeometry& geometry, std::vector<GroupState>& groups,
                   const Mat4& world, int objectLighting, int objectCull,
                   const std::shared_ptr<const std::vector<Mat4>>& bones, const ActorObject* actor);
  void Flush();
  void SetSceneUniforms(int width, int height);
  void DrawEffectItem(const SceneItem& item, const EffectInputs& shared);
  // The flat path.
  void FlatBegin(const Mat4& matrix, bool depth, GLuint texture, GlBlend blend, int alphaRef);
  void FlatDraw(GLenum mode, const std::vector<FlatVertex>& vertices);
  // A 2D entry (or a 3D line), drawn by the part for its kind below.
  void Draw2D(const DrawCall& call);
  // The parts: outlines, fills, points and vertex lists; textured rectangles (textures, sprites,
  // roll-overs, the background); what an effect draws (and the glow's blur); 3D lines and boxes;
  // text. Each answers whether the entry was of its kind.
  bool DrawShape2D(Flat2D& f);
  bool DrawTextured2D(Flat2D& f);
  bool DrawWithShader2D(Flat2D& f);
  bool DrawLines3D(Flat2D& f);
  bool DrawText2D(Flat2D& f);
  // A texture over the rectangle (x1, y1)-(x2, y2), turned by `angle` about its centre, with the
  // engine's four corner colours; all-zero texture coordinates mean the whole texture.
  void FlatTextured(Flat2D& f, int texture, float x1, float y1, float x2, float y2, float angle,
                    const uint32_t colors[4], float u1, float v1, float u2, float v2);
  void DrawText(const std::string& text, float x, float y, uint32_t color, int fontId, float sx,
                float sy);
  // Flat vertices drawn with an effect's own passes, its TEXTURE0-3 from `textures`; false when
  // the effect brings none that build (the caller draws them the fixed way).
  bool FlatEffect(int shader, GLenum mode, const std::vector<FlatVertex>& vertices,
                  const GLuint (&textures)[kGlTextureUnits], const Mat4& matrix, int width,
                  int height, GlBlend blend);
  // The scene's cursor over the finished frame, at the mouse.
  void DrawSceneCursor();
  // Blurs a render surface's texture in place (the glow before it is added over the frame).
  void BlurTexture(int texture, float amount);
  // The multisampled back buffer: made, remade or dropped to match the engine's anti-aliasing;
  // resolved into back_ before anything reads back_.
  void Multisample(const EngineObject& engine);
  void FreeMultisample();
  void Resolve();
  // Where draws for the back buffer go. While a multisampled buffer exists, back_ holds the same
  // picture only after Resolve.
  GLuint BackFbo() const { return msaaFbo_ ? msaaFbo_ : back_.fbo; }
  Mat4 Ortho(int width, int height) const;
  // The camera a draw into `target` sees through, and its view and projection.
  CameraObject* TargetCamera(int target) const;
  Mat4 ViewProjection(int target, int width, int height, Vec3* eye = nullptr) const;
  // The target bound for a 3D draw into its scene area, and the view and projection there.
  Mat4 SceneViewProjection(int target);
  void CountDraw() { ++drawCalls_; }
  // Counted from one Present to the next, whereas drawCalls_ starts again at Clear as well.
  int geometryUploads_ = 0;

  GlContext context_;
  GlStateCache state_;
  GLuint sceneProgram_ = 0, flatProgram_ = 0, blurProgram_ = 0;
  Uniforms sceneU_, flatU_, blurU_;
  GpuSurface blurScratch_;  // the half-blurred glow between its two directions
  // The multisampled back buffer while the engine asks for anti-aliasing; back_ then holds its
  // resolved image.
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaSamples_ = 0, msaaWidth_ = 0, msaaHeight_ = 0, maxSamples_ = 0;
  // Set when BindTarget binds the multisampled buffer and cleared by Resolve, so that several
  // reads in a row resolve it once.
  bool msaaDirty_ = false;
  GLuint flatVao_ = 0, flatVbo_ = 0;
  // Size in bytes of the flat vertex buffer's store; it grows with the largest draw so far and
  // never shrinks.
  size_t flatCapacity_ = 0;
  GLuint whiteTexture_ = 0, flatNormalTexture_ = 0;
  GlEffectCache effects_;
  // The zero point of the time given to effects, which is sent as seconds since then.
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  GpuSurface back_;
  std::map<int, GpuSurface> surfaces_;
  std::map<int, GpuTexture> textures_;
  // Keyed by the geometry's address, or by the actor's for a posed copy. Actors of one model
  // therefore share its bind pose, while each posed actor has buffers of its own.
  std::map<const void*, GpuGeometry> geometries_;
  std::vector<SceneItem> batch_;
  // The batch has a single target and area because Flush binds only once; Draw flushes before
  // either of them changes.
  int batchTarget_ = 0;
  ViewportObject batchArea_;  // where the waiting batch lands in its target
  int drawCalls_ = 0;
  // -1 makes the next item drawn by the scene program send its material whatever its number is; 0
  // would not do, since a group without a material has that number.
  int lastMaterial_ = -1;
  int presentedFrames_ = 0;
};

// Names are deleted without testing them: GL ignores 0, so this also cleans up after a Start that
// gave up half way.
GlRenderer::~GlRenderer() {
  FontStore::Instance().SetTypefaceRasterizer(nullptr);
  if (!Current()) return;  // the context is gone and took everything with it
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [id, s] : surfaces_) {
    glDeleteFramebuffers(1, &s.fbo);
    glDeleteTextures(1, &s.color);
    glDeleteRenderbuffers(1, &s.depth);
  }
  glDeleteFramebuffers(1, &back_.fbo);
  glDeleteTextures(1, &back_.color);
  glDeleteRenderbuffers(1, &back_.depth);
  for (auto& [key, g] : geometries_) FreeGeometry(g);
  glDeleteVertexArrays(1, &flatVao_);
  glDeleteBuffers(1, &flatVbo_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &flatNormalTexture_);
  // The cache's own destructor deletes no GL programs, so they have to be released here while the
  // context is current.
  effects_.Release();
  glDeleteProgram(sceneProgram_);
  glDeleteProgram(flatProgram_);
  glDeleteProgram(blurProgram_);
  FreeTarget(blurScratch_);
  FreeMultisample();
}

// Makes what lives as long as the renderer, then tells the device model what the adapter offers.
// The version is checked before the programs are built, and the programs come before their uniform
// tables. A failure returns at once and leaves the cleaning up to the destructor.
bool GlRenderer::Start(std::string& error) {
  if (!Current()) {
    error = "the context cannot be made current";
    return false;
  }
  // The version comes as ten times the major number plus the minor one, so 3.3 is 33, and 46 is
  // printed as 4 and 6. OpenGL ES is turned away whatever its version.
  if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
    error = "OpenGL 3.3 core is needed, the context offers " +
            std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  sceneProgram_ = CompileGlProgram(glsl::kSceneVertex, glsl::kSceneFragment, error);
  if (!sceneProgram_) return false;
  flatProgram_ = CompileGlProgram(glsl::kFlatVertex, glsl::kFlatFragment, error);
  if (!flatProgram_) return false;
  blurProgram_ = CompileGlProgram(glsl::kBlurVertex, glsl::kBlurFragment, error);
  if (!blurProgram_) return false;
  sceneU_ = Uniforms(sceneProgram_);
  flatU_ = Uniforms(flatProgram_);
  blurU_ = Uniforms(blurProgram_);
  // A sampler's unit is stored in the program and stays there, so it is set once for good: unit 0
  // for the base texture, unit 1 for the light map. Uniform calls act on the program in use, hence
  // the switches.
  glUseProgram(sceneProgram_);
  glUniform1i(sceneU_("uTex0"), 0);
  glUniform1i(sceneU_("uTex1"), 1);
  glUseProgram(flatProgram_);
  glUniform1i(flatU_("uTex0"), 0);
  glUseProgram(blurProgram_);
  glUniform1i(blurU_("uTex0"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &flatVao_);
  glGenBuffers(1, &flatVbo_);
  // The array object remembers the pointers and the buffer they read. Later draws refill flatVbo_
  // under the same name, so the layout never has to be described again.
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glEnableVertexAttribArray(glsl::kPosition);
  glVertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                        reinterpret_cast<void*>(offsetof(FlatVertex, x)));
  glEnableVertexAttribArray(glsl::kUv0);
  glVertexAttribPointer(glsl::kUv0, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                        reinterpret_cast<void*>(offsetof(FlatVertex, u)));
  glEnableVertexAttribArray(glsl::kColor);
  glVertexAttribPointer(glsl::kColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FlatVertex),
                        reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glBindVertexArray(0);

  // What an effect's sampler reads when the group has no texture there: white, or for a normal
  // map the normal facing straight out.
  auto pixel = [](uint32_t color) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // A single texel is its own whole mipmap chain, so the texture is complete under GL's default
    // mipmapping filter and needs no parameters.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &color);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
  };
  whiteTexture_ = pixel(0xFFFFFFFFu);
  // Red and green 0x80 and blue 0xFF: read as twice the value minus one, that is nearly (0, 0, 1).
  flatNormalTexture_ = pixel(0xFF8080FFu);
  state_.Forget();

  // The adapter's own facts for the capability probe.
  DeviceModel& d = Device();
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "");
  };
  d.adapterName = text(GL_RENDERER);
  d.driverName = text(GL_VENDOR) + " " + text(GL_VERSION);
  GLint maxTexture = 0, maxSamples = 0, maxDrawBuffers = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = maxSamples;
  glGetIntegerv(GL_MAX_DRAW_BUFFERS, &maxDrawBuffers);
  d.maxTextureWidth = d.maxTextureHeight = maxTexture;
  d.antialiasingWindowed.clear();
  // Powers of two up to the driver's limit: a limit of 8 gives 2, 4 and 8, and a limit of 1 leaves
  // the list empty.
  for (int s = 2; s <= maxSamples; s *= 2) d.antialiasingWindowed.push_back(s);
  d.antialiasingFullscreen = d.antialiasingWindowed;
  d.maxMRTCount = std::min(maxDrawBuffers, 4);
  FontStore::Instance().SetTypefaceRasterizer(&RasterizeTypeface);
  return glGetError() == GL_NO_ERROR;
}

// --- Targets ---------------------------------------------------------------------------------

bool MakeTarget(GpuSurface& s, int width, int height, const Image* initial) {
  s.width = width, s.height = height;
  glGenTextures(1, &s.color);
  glBindTexture(GL_TEXTURE_2D, s.color);
  // An initial image of another size is not used, and the pixels then start out undefined until
  // something clears or draws them. The packed pixel type reads each 0xAARRGGBB word as a whole,
  // so no conversion is needed.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               initial && initial->width == width && initial->height == height
                   ? initial->pixels.data()
                   : nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, linear sampling at an edge, as in the glow's blur, would mix in pixels from
  // the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &s.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &s.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  // The new framebuffer, texture and renderbuffer are left bound behind the state cache, so the
  // callers make it forget. An incomplete target still owns its three objects and has to be freed
  // like any other.
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FreeTarget(GpuSurface& s) {
  glDeleteFramebuffers(1, &s.fbo);
  glDeleteTextures(1, &s.color);
  glDeleteRenderbuffers(1, &s.depth);
  s = GpuSurface();
}

// Gives a back buffer of the size asked for; one of another size is freed together with its
// picture. A size of zero or less keeps the present buffer, and the answer is null only when there
// is none.
GpuSurface* GlRenderer::BackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return back_.fbo ? &back_ : nullptr;
  if (back_.fbo && back_.width == width && back_.height == height) return &back_;
  if (back_.fbo) FreeTarget(back_);
  // Needed before as well as after: GL may hand the freed names out again, and a cache that still
  // held an old one would take the new object for already bound.
  state_.Forget();
  if (!MakeTarget(back_, width, height, nullptr)) LogEngineError("OpenGL: back buffer incomplete");
  state_.Forget();
  return &back_;
}

// Finds the GL copy of a render surface or makes it on first use, starting from the engine's own
// pixels; null when the engine knows no such surface. The pointer holds until SurfaceDestroyed,
// since adding other surfaces does not move map entries.
GpuSurface* GlRenderer::Surface(int surface) {
  auto it = surfaces_.find(surface);
  if (it != surfaces_.end()) return &it->second;
  RenderSurface* rs = RenderTargets::Instance().Get(surface);
  if (!rs) return nullptr;
  GpuSurface s;
  // Pixels nobody has made yet are all one colour: a clear gives the copy the same, and they stay
  // unmade.
  uint32_t fill = 0;
  const bool pending = RenderTargets::Instance().PendingPixels(surface, fill);
  Image* initial = pending ? nullptr : RenderTargets::Instance().Pixels(surface);
  if (!MakeTarget(s, rs->width, rs->height, initial)) {
    LogEngineError("OpenGL: render surface " + std::to_string(surface) + " incomplete");
  } else if (pending) {
    // MakeTarget has left the new framebuffer bound, so the clear reaches it without another bind.
    const UnpackedColor c = UnpackRGBA(int(fill));
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  state_.Forget();
  return &surfaces_.emplace(surface, s).first->second;
}

// Gives 0 by 0 when there is no such target. Asking about a surface that has not been used yet
// makes its GL copy.
void GlRenderer::TargetSize(int target, int& width, int& height) {
  const GpuSurface* s = target == 0 ? &back_ : Surface(target);
  width = s ? s->width : 0;
  height = s ? s->height : 0;
}

ViewportObject GlRenderer::SceneArea(int target) {
  int width = 0, height = 0;
  TargetSize(target, width, height);
  ViewportObject area;
  area.width = width, area.height = height;
  const ViewportObject* v = target == 0 ? CurrentViewport() : nullptr;
  if (!v) return area;
  // The edges are clamped, not the size, so a part outside is cut off rather than shifted in: x
  // -10 with width 100 on a 640 wide buffer covers 0 to 90, a width of 90.
  const int x0 = std::clamp(v->x, 0, width), y0 = std::clamp(v->y, 0, height);
  const int x1 = std::clamp(v->x + v->width, 0, width),
            y1 = std::clamp(v->y + v->height, 0, height);
  // A viewport lying wholly outside, or without a size, falls back to the whole target set above.
  if (x1 <= x0 || y1 <= y0) return area;
  area.x = x0, area.y = y0, area.width = x1 - x0, area.height = y1 - y0;
  return area;
}

// The bind comes first because it hands the cache the target's full size; the area has to be set
// after it to count.
bool GlRenderer::BindScene(int target, const ViewportObject& area) {
  if (!BindTarget(target)) return false;
  state_.SetViewport(area.x, area.y, area.width, area.height);
  return true;
}

bool GlRenderer::BindTarget(int target) {
  if (target == 0) {
    if (!back_.fbo) return false;
    state_.BindFramebuffer(BackFbo(), back_.width, back_.height);
    // Every bind counts as drawing, even if nothing is drawn after it, so Resolve may copy once
    // too often but not once too few.
    msaaDirty_ = msaaFbo_ != 0;
    return true;
  }
  GpuSurface* s = Surface(target);
  if (!s || !s->fbo) return false;
  state_.BindFramebuffer(s->fbo, s->width, s->height);
  return true;
}

// Called from Clear after the back buffer has its size, so a change of setting takes effect when
// the old picture is about to be wiped anyway.
void GlRenderer::Multisample(const EngineObject& engine) {
  int samples = engine.antialiasing ? std::min(engine.antialiasingSamples, maxSamples_) : 0;
  // One sample is no anti-aliasing, and without a back buffer there is no size to follow; both
  // mean off.
  if (samples < 2 || !back_.fbo) samples = 0;
  // The size counts as well as the samples: GL resolves multisampled colour only between
  // rectangles of equal size, so this buffer has to follow back_.
  if (samples == msaaSamples_ && back_.width == msaaWidth_ && back_.height == msaaHeight_) return;
  FreeMultisample();
  if (samples == 0) return;
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, back_.width, back_.height);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, back_.width,
                                   back_.height);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            msaaDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  state_.Forget();
  if (!complete) {
    LogEngineError("OpenGL: no multisampled back buffer of " + std::to_string(samples) +
                   " samples; drawing without anti-aliasing");
    FreeMultisample();
    // These have to be set after FreeMultisample, which zeroes them. With no framebuffer left,
    // BackFbo answers back_, so drawing goes on there.
    msaaSamples_ = samples;  // not tried again until the request or the size changes
    msaaWidth_ = back_.width, msaaHeight_ = back_.height;
    return;
  }
  msaaSamples_ = samples;
  msaaWidth_ = back_.width, msaaHeight_ = back_.height;
}

void GlRenderer::FreeMultisample() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  msaaSamples_ = msaaWidth_ = msaaHeight_ = 0;
  msaaDirty_ = false;
}

// Merges the samples of each pixel into back_. Colour alone is copied, so the scene's depth stays
// in the multisampled buffer.
void GlRenderer::Resolve() {
  if (!msaaFbo_ || !msaaDirty_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, back_.fbo);
  glBlitFramebuffer(0, 0, back_.width, back_.height, 0, 0, back_.width, back_.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Both bindings back to what the state cache holds.
  glBindFramebuffer(GL_FRAMEBUFFER, state_.Framebuffer());
  msaaDirty_ = false;
}

void GlRenderer::BlurTexture(int texture, float amount) {
  const int surface = RenderTargets::SurfaceOfTexture(texture);
  GpuSurface* s = surface ? Surface(surface) : nullptr;
  // Only a render surface's texture has a framebuffer to write the result to; any other is left as
  // it is. The negated comparison also turns away an amount that is not a number.
  if (!s || !s->fbo || !(amount > 0)) return;
  // The spread is a share of the image whatever the surface's size: amount 1 is a deviation of
  // 1/128 of its width.
  const float sigma = amount * float(s->width) / 128.0f;
  // The samples reach three deviations to each side. On a surface 512 wide, amount 1 gives a sigma
  // of 512 / 128 = 4 and a radius of 12; from a sigma of about 10.7 on, the radius stays at 32,
  // which bounds the cost for each pixel.
  const int radius = std::clamp(int(std::ceil(sigma * 3.0f)), 1, 32);
  // The scratch target is kept between calls and remade only for another size, since its texels
  // have to line up one to one with the surface's.
  if (blurScratch_.width != s->width || blurScratch_.height != s->height) {
    if (blurScratch_.fbo) FreeTarget(blurScratch_);
    if (!MakeTarget(blurScratch_, s->width, s->height, nullptr))
      LogEngineError("OpenGL: the glow's blur target is incomplete");
    state_.Forget();
  }
  std::vector<FlatVertex> quad;
  const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  Quad(quad, unit, unit, white);
  state_.UseProgram(blurProgram_);
  glUniform1f(blurU_("uSigma"), sigma);
  glUniform1i(blurU_("uRadius"), radius);
  state_.SetBlend(GlBlend::Off);
  state_.SetDepth(false, false);
  state_.SetCull(0);
  // Across into the scratch target, then down back into the surface.
  state_.BindFramebuffer(blurScratch_.fbo, s->width, s->height);
  state_.BindTexture(0, s->color);
  // One texel along the row here, one along the column in the second pass. GL gives no defined
  // result when a texture is read while being drawn into, which is why the first pass goes to the
  // scratch target.
  glUniform2f(blurU_("uStep"), 1.0f / float(s->width), 0.0f);
  FlatDraw(GL_TRIANGLES, quad);
  state_.BindFramebuffer(s->fbo, s->width, s->height);
  state_.BindTexture(0, blurScratch_.color);
  glUniform2f(blurU_("uStep"), 0.0f, 1.0f / float(s->height));
  FlatDraw(GL_TRIANGLES, quad);
}

bool GlRenderer::ReadTarget(const GpuSurface& s, Image& out) {
  if (!s.fbo) return false;
  // Waiting items may draw into this target or into a surface they are to be read from, so they go
  // first. The bind comes after it, because Flush binds a target of its own.
  Flush();
  state_.BindFramebuffer(s.fbo, s.width, s.height);
  Image pixels(s.width, s.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, s.width, s.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.pixels.data());
  out = std::move(pixels);  // rows run from the top already (see uFlipY)
  return true;
}

void GlRenderer::Clear(EngineObject& engine, uint32_t color) {
  if (!Current()) return;
  // Draws still waiting for a render surface (a shadow map drawn before the frame's clear) are
  // drawn into it; those for the back buffer would be wiped by this clear anyway.
  if (batchTarget_ != 0) {
    Flush();
  } else {
    batch_.clear();
  }
  GpuSurface* b = BackBuffer(engine.width, engine.height);
  if (!b || !b->fbo) return;
  // The order counts: the multisampled buffer takes its size from the back buffer made above, and
  // the bind below chooses between the two.
  Multisample(engine);
  BindTarget(0);
  // glClear obeys the depth mask, so with depth writing left off by the last draw the old depths
  // would stay.
  state_.SetDepth(true, true);
  UnpackedColor c = UnpackRGBA(int(color));
  glClearColor(c.r, c.g, c.b, c.a);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  drawCalls_ = 0;
  // Called to empty the count; Present then reports the changes made since this clear only.
  state_.TakeChanges();
  lastMaterial_ = -1;
}

void GlRenderer::Present(EngineObject& engine) {
  if (!Current()) return;
  // The order of these steps shows in the frame: the batch goes under the cursor, both are drawn
  // before the samples are resolved, and the counters are read after the cursor so that its draw
  // is included.
  Flush();
  DrawSceneCursor();
  Resolve();
  Stats() = GlFrameStats{drawCalls_, state_.TakeChanges(), geometryUploads_};
  drawCalls_ = 0;
  geometryUploads_ = 0;
  if (back_.fbo) {
    // The engine's size is used when the context cannot tell the window's own. Where the window
    // differs from the back buffer, the blit stretches the picture to fill it.
    int w = engine.width, h = engine.height;
    if (context_.drawableSize) context_.drawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The back buffer's rows run from the top; the window's from the bottom.
    glBlitFramebuffer(0, 0, back_.width, back_.height, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state_.Forget();
  }
  if (context_.swap) context_.swap();
  // Geometry whose owner is gone is released now and then.
  if (++presentedFrames_ % 64 == 0) {
    for (auto it = geometries_.begin(); it != geometries_.end();) {
      if (it->second.owner.expired()) {
        FreeGeometry(it->second);
        it = geometries_.erase(it);
      } else {
        ++it;
      }
    }
    state_.Forget();
  }
}

// The first scene with a cursor texture decides. If that texture cannot be used nothing is drawn,
// and later scenes are not asked.
void GlRenderer::DrawSceneCursor() {
  for (int id : SceneTable().Ids()) {
    const SceneObject* scene = SceneTable().Find(id);
    if (!scene || scene->cursorTexture == 0) continue;
    const Texture* t = TextureStore::Instance().Get(scene->cursorTexture);
    GLuint texture = TextureId(scene->cursorTexture);
    if (!t || !texture || !back_.fbo) return;
    // The texture's (x, y) is the point that sits on the mouse.
    const MouseState m = InputState::Instance().Absolute();
    // A width or height of 0 or less means the texture's own size in pixels.
    const float w = scene->cursorWidth > 0 ? scene->cursorWidth : float(t->image.width);
    const float h = scene->cursorHeight > 0 ? scene->cursorHeight : float(t->image.height);
    const float x = float(m.x - scene->cursorX), y = float(m.y - scene->cursorY);
    const auto color = uint32_t(scene->cursorColor);
    std::vector<FlatVertex> v;
    Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint32_t cc[4] = {color, color, color, color};
    Quad(v, corners, uv, cc);
    // The cursor is placed in pixels of the whole back buffer, so the target is bound at its full
    // size and not on the scene's area.
    BindTarget(0);
    FlatBegin(Ortho(back_.width, back_.height), false, texture, GlBlend::Alpha, 0);
    FlatDraw(GL_TRIANGLES, v);
    return;
  }
}

void GlRenderer::SurfaceStarted(int surface, bool clear, uint32_t background) {
  if (!Current()) return;
  // Waiting items belong to the target used until now or to this surface before its clear, so in
  // both cases they have to be drawn first.
  Flush();
  GpuSurface* s = Surface(surface);
  if (!s || !s->fbo || !clear) return;
  state_.BindFramebuffer(s->fbo, s->width, s->height);
  state_.SetDepth(true, true);
  UnpackedColor c = UnpackRGBA(int(background));
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::SurfaceCopied(int surface, int source) {
  if (!Current()) return;
  Flush();
  // The copy reads back_, so multisampled drawing has to be brought there first, and after the
  // Flush, which may have added to it.
  if (source == 0) Resolve();
  GpuSurface* dst = Surface(surface);
  GpuSurface* src = source == 0 ? &back_ : Surface(source);
  // GL leaves a copy between overlapping areas of one buffer undefined, so a surface copied onto
  // itself is skipped.
  if (!dst || !src || !dst->fbo || !src->fbo || dst == src) return;
  // Copies the part both have, without scaling. A 256 by 256 surface copied from an 800 by 600
  // buffer gets its top left 256 by 256, since rows run from the top.
  int w = std::min(dst->width, src->width), h = std::min(dst->height, src->height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst->fbo);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  state_.Forget();
}

void GlRenderer::SurfaceDestroyed(int surface) {
  auto it = surfaces_.find(surface);
  if (it == surfaces_.end() || !Current()) return;
  // Waiting items may land in this surface or sample its colour, so they are drawn while it still
  // exists. Flush may add other surfaces to the map, which leaves the iterator valid.
  Flush();
  FreeTarget(it->second);
  surfaces_.erase(it);
  state_.Forget();
}

void GlRenderer::TextureChanged(int texture) {
  if (!Current()) return;
  // Queued items hold GL names, not texture numbers, so they have to be drawn before the names are
  // deleted.
  Flush();
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Texture 0 stands for all of them. Deleted entries come back by themselves, since TextureId
    // uploads a texture again when it is next asked for.
    if (texture == 0 || it->first == texture) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  state_.Forget();
}

bool GlRenderer::ReadBackBuffer(Image& out) {
  if (!Current()) return false;
  // This Flush has to come before Resolve, because the waiting items draw into the multisampled
  // buffer; the one inside ReadTarget would be too late for the resolved copy.
  Flush();
  Resolve();
  return ReadTarget(back_, out);
}

bool GlRenderer::ReadSurface(int surface, Image& out) {
  if (!Current()) return false;
  // Looks in the map directly instead of calling Surface, so asking for a surface that has no GL
  // copy answers false and does not make one.
  auto it = surfaces_.find(surface);
  return it != surfaces_.end() && ReadTarget(it->second, out);
}

// --- Textures --------------------------------------------------------------------------------

GLuint GlRenderer::TextureId(int texture) {
  // The 0 returned here, and below for an empty image, means no texture; callers test it to draw
  // without one or not at all.
  if (texture <= 0) return 0;
  // A render surface's texture is its framebuffer's colour.
  if (int surface = RenderTargets::SurfaceOfTexture(texture)) {
    if (GpuSurface* s = Surface(surface)) return s->color;
  }
  Texture* t = TextureStore::Instance().Get(texture);
  if (!t || t->image.Empty()) return 0;
  GpuTexture& g = textures_[texture];
  if (g.id && g.version == t->version && g.width == t->image.width && g.height == t->image.height)
    return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  // An upload changes what unit 0 holds, so textures are looked up before they are bound:
  // FlatTextured, for one, fetches the name first and lets FlatBegin bind it.
  state_.BindTexture(0, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->image.width, t->image.height, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, t->image.pixels.data());
  // Built anew after each upload, because the minifying filter below reads the smaller levels and
  // would otherwise show the old picture when the texture is drawn small.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.version = t->version;
  g.width = t->image.width, g.height = t->image.height;
  return g.id;
}

// --- The 3D batch ----------------------------------------------------------------------------

GpuGeometry* GlRenderer::Geometry(const void* key, const std::shared_ptr<const void>& owner,
                                  const MeshGeometry& geometry, bool force) {
  // A new key gets an empty entry here, and its vao of 0 is what has the buffers made below.
  GpuGeometry& g = geometries_[key];
  // The owner is compared as well as the address: a new mesh placed where an old one died has the
  // same key, and its version could match by chance.
  bool stale = force || g.owner.expired() || g.owner.lock() != owner;
  if (g.vao && !stale && g.version == geometry.Version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.owner = owner;
  g.version = geometry.Version();
  ++g.uploads;
  ++geometryUploads_;
  // Indices grouped by face group so that each group is one range.
  std::vector<uint32_t> indices;
  indices.reserve(geometry.triangles.size() * 3);
  // At least one group, so that geometry that counts none still gets a range for the triangles of
  // group 0.
  g.groups.assign(size_t(std::max(geometry.GroupCount(), 1)), {});
  // Goes through the triangles once for each group. With three triangles of groups 0, 1 and 0, the
  // indices of both group 0 triangles come first: group 0 has offset 0 and count 6, group 1 offset
  // 6 and count 3. A triangle whose group lies outside the range is left out.
  for (int group = 0; group < int(g.groups.size()); ++group) {
    g.groups[size_t(group)].offset = int(indices.size());
    for (const MeshTriangle& t : geometry.triangles)
      if (t.group == group) indices.insert(indices.end(), t.v.begin(), t.v.end());
    g.groups[size_t(group)].count = int(indices.size()) - g.groups[size_t(group)].offset;
  }
  state_.BindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(MeshVertex)),
               geometry.vertices.data(), GL_STATIC_DRAW);
  // The element buffer is part of the array object's state, so it has to be bound while g.vao is;
  // drawing later needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  MeshAttributes();
  glEnableVertexAttribArray(glsl::kUv1);
  glVertexAttribPointer(glsl::kUv1, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv1)));
  return &g;
}

void GlRenderer::Tangents(GpuGeometry& g, const MeshGeometry& geometry) {
  if (g.tangentVao && g.tangentUploads == g.uploads) return;
  if (!g.tangentVao) {
    glGenVertexArrays(1, &g.tangentVao);
    glGenBuffers(1, &g.tangentVbo);
  }
  // Records which upload the tangents belong to. When Geometry uploads again, its count moves on
  // and the check at the top lets the next call compute them anew.
  g.tangentUploads = g.uploads;
  const std::vector<float> tangents = ComputeTangents(geometry);
  state_.BindVertexArray(g.tangentVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.tangentVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(tangents.size() * sizeof(float)), tangents.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(glsl::kUv1);
  // Four tightly packed floats for each vertex. The pointer remembers the buffer bound at this
  // moment, tangentVbo, so g.vbo can be bound next for the other attributes.
  glVertexAttribPointer(glsl::kUv1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  MeshAttributes();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
}

// Turns each enabled group that has triangles into one item with its settings copied, so a later
// change to the group does not reach a draw already waiting. The material's values, the lights,
// the camera and the fog are looked up at Flush instead.
void GlRenderer::QueueGroups(GpuGeometry* g, const MeshGeometry& geometry,
                             std::vector<GroupState>& groups, const Mat4& world, int objectLighting,
                             int objectCull, const std::shared_ptr<const std::vector<Mat4>>& bones,
                             const ActorObject* actor) {
  for (int k = 0; k < int(g->groups.size()); ++k) {
    if (g->groups[size_t(k)].count == 0) continue;
    static const GroupState kDefault;
    // Groups beyond the end of the state list are drawn with the default state.
    const GroupState& s = k < int(groups.size()) ? groups[size_t(k)] : kDefault;
    if (!s.enabled) continue;
    SceneItem item;
    item.geometry = g;
    item.group = k;
    item.world = world;
    item.bones = bones;
    auto tex = [&](int layer) {
      auto it = s.textures.find(layer);
      return it == s.textures.end() ? 0 : it->second;
    };
    int base = tex(kLayerStage0) ? tex(kLayerStage0) : tex(kLayerBase);
    item.tex0 = TextureId(base);
    item.tex1 = TextureId(tex(kLayerLightMap));
    // A group without blending of its own takes the actor's mode together with both factors, never
    // a mixture of the two. The alpha settings below are taken over as a set in the same way when
    // the group has no alpha test.
    bool fromActor = actor && s.blendMode == 0;
    item.blendMode = fromActor ? actor->blendMode : s.blendMode;
    item.blendSrc = fromActor ? actor->blendSource : s.blendSource;
    item.blendDst = fromActor ? actor->blendDest : s.blendDest;
    item.blended = item.blendMode != kBlendNone;
    bool actorAlpha = actor && s.alphaTest == 0;
    item.alphaTest = actorAlpha ? actor->alphaTest : s.alphaTest;
    item.alphaRef = actorAlpha ? actor->alphaRef : s.alphaRef;
    item.depthWrite = actorAlpha ? actor->alphaDepthWrite : s.alphaDepthWrite;
    item.textureMod = s.textureModEnable != 0;
    item.textureMatrix = s.textureMod;
    item.material = s.material;
    // 0 on the group means the object's mode applies, so a group is drawn unlit only when both are
    // 0. The cull mode below follows the same rule.
    item.lighting = s.lightingMode ? s.lightingMode : objectLighting;
    item.cull = s.cullMode ? s.cullMode : objectCull;
    item.order = int(batch_.size());
    if (s.shader) {
      // When Resolve answers null, the item keeps no effect and Flush draws it with the scene
      // program.
      if (const Effect* fx = ShaderStore::Instance().Get(s.shader))
        item.effect = effects_.Resolve(s.shader, *fx);
    }
    if (item.effect) {
      item.layers[0] = item.tex0;
      // An effect's second texture is layer 1, or the normal map's layer when layer 1 is empty.
      item.layers[1] = TextureId(tex(1) ? tex(1) : tex(kLayerNormal));
      for (int layer = 2; layer < kGlTextureUnits; ++layer)
        item.layers[layer] = TextureId(tex(layer));
      // Done now because the item keeps only the GPU copy, and the tangents are computed from the
      // vertices in memory.
      if (item.effect->ReadsTangent()) Tangents(*g, geometry);
    }
    batch_.push_back(item);
  }
}

void GlRenderer::QueueMesh(int id) {
  MeshObject* m = MeshTable().Find(id);
  if (!m || !m->visible) return;
  // The shared geometry is both key and owner, so meshes that share one also share a single
  // upload.
  GpuGeometry* g = Geometry(m->geometry.get(), m->geometry, *m->geometry);
  QueueGroups(g, *m->geometry, m->Groups(), m->World(), m->lightingMode, m->cullMode, nullptr,
              nullptr);
}

void GlRenderer::QueueActor(int id) {
  ActorObject* a = ActorTable().Find(id);
  if (!a || !a->visible) return;
  const std::vector<Mat4>& globals = a->BoneGlobals();
  if (a->model->geometry.skinned && int(globals.size()) <= glsl::kMaxBones && EffectsSkin(*a)) {
    // The bind-pose geometry once; the pose travels as the bone palette.
    GpuGeometry* g = Geometry(&a->model->geometry, a->model, a->model->geometry);
    // A new palette for each draw, shared by the actor's items, so the pose stays as it was at
    // this call even if the actor moves before Flush. Each entry is the bone's offset times its
    // global matrix: a bind-pose vertex goes into the bone's own space first, then out through the
    // bone's present pose.
    auto palette = std::make_shared<std::vector<Mat4>>(globals.size());
    for (size_t i = 0; i < globals.size(); ++i)
      (*palette)[i] = a->model->bones[i].offset * globals[i];
    QueueGroups(g, a->model->geometry, a->Groups(), a->World(), a->lightingMode, a->cullMode,
                palette, a);
  } else {
    // More bones than the palette holds, or an effect whose pass cannot skin: the posed
    // geometry from the stand-in, uploaded per draw.
    const MeshGeometry& posed = a->Deformed();
    // Forced, so the pose is uploaded at each call whatever its version says. The key is the
    // actor, because the posed vertices are its own and not the model's.
    GpuGeometry* g = Geometry(a, a->model, posed, true);
    QueueGroups(g, posed, a->Groups(), a->World(), a->lightingMode, a->cullMode, nullptr, a);
  }
}

// Decided for the whole actor, since its groups share one geometry and one palette: a single pass
// that cannot skin sends every group down the posed path. Asking here also builds the variants
// that DrawEffectItem looks up later.
bool GlRenderer::EffectsSkin(ActorObject& actor) {
  for (const GroupState& s : actor.Groups()) {
    if (!s.enabled || s.shader == 0) continue;
    const Effect* fx = ShaderStore::Instance().Get(s.shader);
    std::shared_ptr<EffectDraw> draw = fx ? effects_.Resolve(s.shader, *fx) : nullptr;
    if (!draw) continue;  // drawn by the scene's program, which skins
    for (const GlEffectProgram* pass : draw->passes)
      if (!effects_.Skinned(*pass)) return false;
  }
  return true;
}

void GlRenderer::SetSceneUniforms(int width, int height) {
  Vec3 eye;
  // The uniforms go to the program in use, so Flush binds the scene program before calling this.
  SetMatrix(sceneU_("uViewProj"), ViewProjection(batchTarget_, width, height, &eye));
  glUniform3f(sceneU_("uEye"), eye.x, eye.y, eye.z);
  // Draws the image upside down by GL's reckoning, so that rows run from the top in each target.
  // ReadTarget and the final blit in Present rely on it.
  glUniform1f(sceneU_("uFlipY"), -1.0f);
  // Lights: the first enabled ones the program holds.
  int count = 0;
  LightTable().ForEach([&](int, Light& l) {
    // Counts enabled lights only, so the array has no gaps: with lights off, on and on, the last
    // two take indices 0 and 1. Those past the limit are skipped.
    if (!l.enabled || count >= glsl::kMaxLights) return;
    std::string i = "[" + std::to_string(count) + "]";
    glUniform1i(sceneU_(("uLightType" + i).c_str()), l.type);
    glUniform3f(sceneU_(("uLightPos" + i).c_str()), l.position.x, l.position.y, l.position.z);
    glUniform3f(sceneU_(("uLightDir" + i).c_str()), l.direction.x, l.direction.y, l.direction.z);
    glUniform3f(sceneU_(("uLightDiffuse" + i).c_str()), l.diffuse.x, l.diffuse.y, l.diffuse.z);
    glUniform3f(sceneU_(("uLightAmbient" + i).c_str()), l.ambient.x, l.ambient.y, l.ambient.z);
    glUniform3f(sceneU_(("uLightSpecular" + i).c_str()), l.specular.x, l.specular.y, l.specular.z);
    glUniform3f(sceneU_(("uLightAtten" + i).c_str()), l.attenuation.x, l.attenuation.y,
                l.attenuation.z);
    glUniform1f(sceneU_(("uLightRange" + i).c_str()), l.range);
    // Spot cones: theta the bright inner angle, phi the outer edge (whole angles).
    float outer = l.phi > 0 ? l.phi : DegToRad(90), inner = std::min(l.theta, outer);
    // The angles span the whole cone and the cosines are taken from its axis, hence the halves: an
    // outer angle of 90 degrees gives cos 45, about 0.707. The inner angle is held to the outer
    // one, so the bright part cannot reach past the edge.
    glUniform2f(sceneU_(("uLightCone" + i).c_str()), std::cos(inner / 2), std::cos(outer / 2));
    glUniform1f(sceneU_(("uLightFalloff" + i).c_str()), l.falloff > 0 ? l.falloff : 1.0f);
    ++count;
  });
  glUniform1i(sceneU_("uLightCount"), count);
  const Vec3& ambient = LightStore::Instance().globalAmbient;
  glUniform3f(sceneU_("uGlobalAmbient"), ambient.x, ambient.y, ambient.z);
  // Fog from the first atmosphere that has it on.
  int fog = 0, fogType = 0;
  // Three zeros each, so that the uploads below have values to read when no atmosphere has fog.
  std::vector<float> color(3, 0.0f), params(3, 0.0f);
  if (ObjectTable<CarriedObject>* atmospheres = CarriedTable(ObjectKind::Atmosphere)) {
    for (int id : atmospheres->Ids()) {
      if (CarriedGet1(ObjectKind::Atmosphere, id, "Fog_Enabled") == 0) continue;
      fog = 1;
      color = CarriedGet(ObjectKind::Atmosphere, id, "Fog_Color", 3);
      params = CarriedGet(ObjectKind::Atmosphere, id, "Fog_Parameters", 3);
      fogType = int(CarriedGet1(ObjectKind::Atmosphere, id, "Fog_Type"));
      break;
    }
  }
  glUniform1i(sceneU_("uFog"), fog);
  glUniform1i(sceneU_("uFogType"), fogType);
  glUniform3f(sceneU_("uFogColor"), color[0], color[1], color[2]);
  glUniform3f(sceneU_("uFogParams"), params[0], params[1], params[2]);
}

CameraObject* GlRenderer::TargetCamera(int target) const {
  // A render surface given a camera of its own draws through it (a shadow map sees the level
  // from the light); every other target, the back buffer too, through the viewport's.
  if (target != 0) {
    RenderSurface* rs = RenderTargets::Instance().Get(target);
    if (rs && rs->cameraObject != 0) {
      if (CameraObject* own = CameraTable().Find(rs->cameraObject)) return own;
    }
  }
  // Also reached when the surface names a camera that is not found. The answer may be null, which
  // callers have to test.
  return CurrentCamera();
}

Mat4 GlRenderer::ViewProjection(int target, int width, int height, Vec3* eye) const {
  CameraObject* camera = TargetCamera(target);
  // Without a camera the positions pass through unchanged, and `eye` keeps the value the caller
  // gave it.
  if (!camera) return Mat4::Identity();
  ViewportObject area;
  // A viewport of the drawn area's size, made only so that the aspect ratio follows the area the
  // scene lands in and not the whole target.
  area.width = width, area.height = height;
  if (eye) *eye = CameraWorldMatrix(*camera).Translation();
  return CameraViewMatrix(*camera) * CameraProjectionMatrix(*camera, CameraAspect(*camera, &area));
}

// Replaces the whole-target bind made by Draw with the scene's area, so lines and boxes line up
// with the meshes drawn there.
Mat4 GlRenderer::SceneViewProjection(int target) {
  const ViewportObject area = SceneArea(target);
  BindScene(target, area);
  return ViewProjection(target, area.width, area.height);
}

// Maps pixels with y down to clip space. On 800 by 600, (0, 0) becomes (-1, 1), the top left, and
// (400, 300) becomes 400 * 2 / 800 - 1 = 0 and 300 * -2 / 600 + 1 = 0. A size of 0 counts as 1 to
// keep the division defined.
Mat4 GlRenderer::Ortho(int width, int height) const {
  Mat4 m;
  m.m[0][0] = 2.0f / float(std::max(width, 1));
  m.m[1][1] = -2.0f / float(std::max(height, 1));
  m.m[3][0] = -1.0f;
  m.m[3][1] = 1.0f;
  return m;
}

void GlRenderer::Flush() {
  if (batch_.empty()) return;
  std::vector<SceneItem> items;
  // Taken out first, so the member is empty whatever follows: a Flush reached from within finds
  // nothing to do, and items whose target cannot be bound are dropped instead of waiting on.
  items.swap(batch_);
  if (!BindScene(batchTarget_, batchArea_)) return;
  const int width = batchArea_.width, height = batchArea_.height;
  state_.UseProgram(sceneProgram_);
  SetSceneUniforms(width, height);
  // Opaque groups by program, texture and geometry, so that each switch happens once; blended
  // ones after them in the order they were drawn.
  auto program = [](const SceneItem& item) {
    // Items without an effect sort as program 0, ahead of the effects, whose names are above it.
    // An effect with several passes is placed by its first, so a resolved effect has to have at
    // least one.
    return item.effect ? item.effect->passes.front()->id : 0u;
  };
  std::stable_sort(items.begin(), items.end(), [&](const SceneItem& a, const SceneItem& b) {
    if (a.blended != b.blended) return !a.blended;
    if (a.blended) return a.order < b.order;
    if (program(a) != program(b)) return program(a) < program(b);
    if (a.tex0 != b.tex0) return a.tex0 < b.tex0;
    if (a.tex1 != b.tex1) return a.tex1 < b.tex1;
    return a.geometry->vao < b.geometry->vao;
  });
  state_.SetFrontFace(false);  // clockwise fronts, seen through the flipped image
  // -1 equals no value sent below, so the first item sets each uniform, and after that only
  // changes are sent. Uniforms stay with their program, so these stay true when an effect's
  // program is used in between.
  int useTex0 = -1, useTex1 = -1, lit = -1, skinned = -1, alphaTest = -1, texMod = -1;
  lastMaterial_ = -1;
  static const Mat4 kIdentity;
  // What every effect's pass in this batch binds alike.
  EffectInputs shared;
  // shared.lights points at this list, so it has to live until the loop below is done.
  std::vector<std::pair<Vec4, Vec4>> lights;
  // Worked out once for the batch, and only when some item has an effect, so that all effects in
  // it see the same time, camera and lights.
  if (std::any_of(items.begin(), items.end(), [](const SceneItem& i) { return i.effect; })) {
    shared.viewProj = ViewProjection(batchTarget_, width, height, &shared.eye);
    shared.ambient = LightStore::Instance().globalAmbient;
    shared.time = std::chrono::duration<float>(std::chrono::steady_clock::now() - started_).count();
    shared.width = width, shared.height = height;
    LightTable().ForEach([&](int, Light& l) {
      if (!l.enabled) return;
      lights.emplace_back(Vec4{l.direction.x, l.direction.y, l.direction.z, 0},
                          Vec4{l.diffuse.x, l.diffuse.y, l.diffuse.z, 1});
    });
    shared.lights = &lights;
    shared.texture = [this](int texture) { return TextureId(texture); };
    shared.white = whiteTexture_, shared.flatNormal = flatNormalTexture_;
  }
  for (const SceneItem& item : items) {
    switch (item.blendMode) {
      case kBlendNone:
        state_.SetBlend(GlBlend::Off);
        break;
      case kBlendAdd:
        state_.SetBlend(GlBlend::Add);
        break;
      case kBlendCustom:
        state_.SetBlend(GlBlend::Custom, BlendFactor(item.blendSrc), BlendFactor(item.blendDst));
        break;
      default:
        state_.SetBlend(GlBlend::Alpha);
        break;
    }
    // Each item is tested against depth. Opaque ones always write it too, which lets them come in
    // any order; blended ones write it only if their state asks for it.
    state_.SetDepth(true, !item.blended || item.depthWrite != 0);
    // Cull modes: 1 draws both sides, 2 culls the fronts, anything else the backs.
    state_.SetCull(item.cull == 1 ? 0 : item.cull == 2 ? 2 : 1);
    if (item.effect) {
      DrawEffectItem(item, shared);
      continue;
    }
    state_.UseProgram(sceneProgram_);
    // With no texture, the old one stays bound, and the flag sent below tells the program not to
    // use it.
    if (item.tex0) state_.BindTexture(0, item.tex0);
    if (item.tex1) state_.BindTexture(1, item.tex1);
    auto setInt = [&](int& cached, const char* name, int value) {
      if (cached != value) glUniform1i(sceneU_(name), cached = value);
    };
    setInt(useTex0, "uUseTex0", item.tex0 ? 1 : 0);
    setInt(useTex1, "uUseTex1", item.tex1 ? 1 : 0);
    setInt(lit, "uLit", item.lighting != kLightingNone ? 1 : 0);
    setInt(alphaTest, "uAlphaTest", item.alphaTest ? 1 : 0);
    // The reference is given on the scale of a colour byte: 128 becomes about 0.502.
    if (item.alphaTest) glUniform1f(sceneU_("uAlphaRef"), float(item.alphaRef) / 255.0f);
    // Each item's own matrix is sent without comparing, as two items in a row can differ. The
    // identity is sent once and then left alone until such an item has replaced it.
    if (item.textureMod) {
      SetMatrix(sceneU_("uTexMod"), item.textureMatrix);
      texMod = 1;
    } else if (texMod != 0) {
      SetMatrix(sceneU_("uTexMod"), kIdentity);
      texMod = 0;
    }
    // Material 0 or a number the store does not know draws with a default material. Opacity is
    // multiplied into the diffuse alpha, so blending sees both.
    if (item.material != lastMaterial_) {
      static const Material kDefault;
      const Material* m = MaterialStore::Instance().Get(item.material);
      if (!m) m = &kDefault;
      glUniform4f(sceneU_("uDiffuse"), m->diffuse.x, m->diffuse.y, m->diffuse.z,
                  m->diffuse.w * m->opacity);
      glUniform4f(sceneU_("uAmbient"), m->ambient.x, m->ambient.y, m->ambient.z, m->ambient.w);
      glUniform4f(sceneU_("uSpecular"), m->specular.x, m->specular.y, m->specular.z, m->specular.w);
      glUniform4f(sceneU_("uEmissive"), m->emissive.x, m->emissive.y, m->emissive.z, m->emissive.w);
      glUniform1f(sceneU_("uPower"), m->power);
      lastMaterial_ = item.material;
    }
    setInt(skinned, "uSkinned", item.bones ? 1 : 0);
    // The whole palette is written from the array's first element on. QueueActor makes palettes
    // only for actors of at most kMaxBones bones, which bounds the count.
    if (item.bones)
      glUniformMatrix4fv(sceneU_("uBones[0]"), GLsizei(item.bones->size()), GL_FALSE,
                         &(*item.bones)[0].m[0][0]);
    SetMatrix(sceneU_("uWorld"), item.world);
    state_.BindVertexArray(item.geometry->vao);
    const GpuGeometry::Range& r = item.geometry->groups[size_t(item.group)];
    // The last argument is an offset in bytes into the element buffer the array object holds: a
    // range at index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(r.offset) * sizeof(uint32_t)));
    CountDraw();
  }
}

void GlRenderer::DrawEffectItem(const SceneItem& item, const EffectInputs& shared) {
  // A copy, so that this item's world, material and textures do not carry over to the next.
  EffectInputs in = shared;
  in.world = item.world;
  in.material = item.material ? MaterialStore::Instance().Get(item.material) : nullptr;
  in.layerTexture = [&item](int layer) {
    return layer >= 0 && layer < kGlTextureUnits ? item.layers[layer] : 0u;
  };
  const GpuGeometry& g = *item.geometry;
  const GpuGeometry::Range& r = g.groups[size_t(item.group)];
  for (const GlEffectProgram* own : item.effect->passes) {
    // A skinned actor's bind pose is posed by the pass's skinned variant and the bone palette.
    const GlEffectProgram* skinned = item.bones ? effects_.Skinned(*own) : nullptr;
    // The pass itself serves meshes and posed actors, which carry no palette. For items that have
    // one, EffectsSkin has already made sure of the variant.
    const GlEffectProgram* pass = skinned ? skinned : own;
    state_.UseProgram(pass->id);
    BindEffectUniforms(*pass, item.effect->values, in, state_);
    if (skinned && !item.bones->empty()) {
      // The palette is found among the uniforms listed when the pass was linked. Its reported
      // array size limits the upload, so a longer palette is cut short instead of running past the
      // end.
      for (const GlEffectProgram::Uniform& u : pass->uniforms)
        if (u.name == "velmorBonePalette")
          glUniformMatrix4fv(u.location,
                             GLsizei(std::min<size_t>(item.bones->size(), size_t(u.size))),
                             GL_FALSE, &(*item.bones)[0].m[0][0]);
    }
    // Chosen for each pass, because passes of one effect may differ: one reads a tangent at
    // attribute 3, another the second texture coordinates. Both arrays use the same indices, so
    // the range holds for either.
    state_.BindVertexArray(pass->readsTangent && g.tangentVao ? g.tangentVao : g.vao);
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(r.offset) * sizeof(uint32_t)));
    CountDraw();
  }
}

// --- The flat path ---------------------------------------------------------------------------

void GlRenderer::FlatBegin(const Mat4& matrix, bool depth, GLuint texture, GlBlend blend,
                           int alphaRef) {
  // Sets the state anew at each call, so a flat draw takes over nothing from the one before it.
  state_.UseProgram(flatProgram_);
  SetMatrix(flatU_("uMatrix"), matrix);
  glUniform1f(flatU_("uFlipY"), -1.0f);
  glUniform1i(flatU_("uDepthMap"), depth ? 1 : 0);
  glUniform1i(flatU_("uUseTex0"), texture ? 1 : 0);
  // A reference of 0 turns the test off; Draw2D therefore passes at least 1 when the 2D settings
  // ask for it.
  glUniform1i(flatU_("uAlphaTest"), alphaRef > 0 ? 1 : 0);
  glUniform1f(flatU_("uAlphaRef"), float(alphaRef) / 255.0f);
  if (texture) state_.BindTexture(0, texture);
  state_.SetBlend(blend);
  state_.SetDepth(depth, depth);
  // A rectangle given right to left or bottom to top has its winding reversed, so nothing is
  // culled.
  state_.SetCull(0);
}

void GlRenderer::FlatDraw(GLenum mode, const std::vector<FlatVertex>& vertices) {
  if (vertices.empty()) return;
  state_.BindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  size_t bytes = vertices.size() * sizeof(FlatVertex);
  if (bytes > flatCapacity_) {
    // Starts at 64 KiB, so small draws do not change the size: 1,000 bytes reserve 65,536, while
    // 100,000 bytes reserve just that many.
    flatCapacity_ = std::max(bytes, size_t(64 * 1024));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flatCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Giving the buffer a new empty store lets the driver keep the old one for draws still under
    // way, instead of waiting for them before the vertices are replaced.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flatCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
  glDrawArrays(mode, 0, GLsizei(vertices.size()));
  CountDraw();
}

bool GlRenderer::FlatEffect(int shader, GLenum mode, const std::vector<FlatVertex>& vertices,
                            const GLuint (&textures)[kGlTextureUnits], const Mat4& matrix,
                            int width, int height, GlBlend blend) {
  const Effect* fx = ShaderStore::Instance().Get(shader);
  std::shared_ptr<EffectDraw> draw = fx ? effects_.Resolve(shader, *fx) : nullptr;
  if (!draw) return false;
  // World, eye, lights and material keep their defaults, as flat vertices have none of these; the
  // matrix alone places them.
  EffectInputs in;
  in.viewProj = matrix;
  in.ambient = LightStore::Instance().globalAmbient;
  in.time = std::chrono::duration<float>(std::chrono::steady_clock::now() - started_).count();
  in.width = width, in.height = height;
  in.layerTexture = [&textures](int layer) {
    return layer >= 0 && layer < kGlTextureUnits ? textures[layer] : 0u;
  };
  in.texture = [this](int texture) { return TextureId(texture); };
  in.white = whiteTexture_, in.flatNormal = flatNormalTexture_;
  state_.SetBlend(blend);
  state_.SetDepth(false, false);
  state_.SetCull(0);
  for (const GlEffectProgram* pass : draw->passes) {
    state_.UseProgram(pass->id);
    BindEffectUniforms(*pass, draw->values, in, state_);
    FlatDraw(mode, vertices);
  }
  return true;
}

void GlRenderer::Draw(const DrawCall& call) {
  if (!Current()) return;
  if (call.call == "Mesh_Render" || call.call == "Actor_Render") {
    if (call.args.empty()) return;
    const ViewportObject area = SceneArea(call.target);
    // The area is compared as well as the target, because the viewport can change between two
    // meshes drawn into the same buffer.
    if (call.target != batchTarget_ || area.x != batchArea_.x || area.y != batchArea_.y ||
        area.width != batchArea_.width || area.height != batchArea_.height) {
      Flush();
    }
    batchTarget_ = call.target;
    batchArea_ = area;
    if (call.call == "Mesh_Render")
      QueueMesh(call.args[0].i);
    else
      QueueActor(call.args[0].i);
    return;
  }
  // Entries that draw nothing themselves (what a group is painted with, 2D settings and brackets,
  // a replay whose calls follow it) leave the 3D batch waiting.
  const std::string& name = call.call;
  if (name == "Mesh_Shader" || name == "Actor_Shader" || name == "Draw_Recorded" ||
      name.rfind("Settings_", 0) == 0 || name.rfind("Action_", 0) == 0)
    return;
  // Goes before the bind, since Flush binds the batch's own target, and puts the waiting groups
  // beneath the flat entry as the order of the calls asks.
  Flush();
  if (!BindTarget(call.target)) return;
  Draw2D(call);
}

void GlRenderer::Draw2D(const DrawCall& call) {
  Flat2D f(call);
  TargetSize(call.target, f.width, f.height);
  f.ortho = Ortho(f.width, f.height);
  const Screen2DSettings& settings = Screen2D::Instance().Settings();
  f.blend = settings.blendMode == kBlendAdd ? GlBlend::Add : GlBlend::Alpha;
  // At least 1 when the test is on, because FlatBegin takes 0 to mean no test.
  f.alphaRef = settings.alphaTest ? std::max(settings.alphaRef, 1) : 0;
  // Each part answers whether the entry is of its kind; an entry of none draws nothing.
  if (DrawShape2D(f) || DrawTextured2D(f) || DrawWithShader2D(f) || DrawLines3D(f)) return;
  DrawText2D(f);
}

void GlRenderer::FlatTextured(Flat2D& f, int texture, float x1, float y1, float x2, float y2,
                              float angle, const uint32_t colors[4], float u1, float v1, float u2,
                              float v2) {
  GLuint id = TextureId(texture);
  if (!id) return;
  if (u1 == 0 && v1 == 0 && u2 == 0 && v2 == 0) u2 = v2 = 1;
  Vec2 c[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  // Since y runs down, a positive angle turns clockwise on screen: at 90 degrees a point one to
  // the right of the centre moves to one below it.
  if (angle != 0) {
    float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, s = std::sin(angle), co = std::cos(angle);
    for (Vec2& p : c) {
      float dx = p.x - cx, dy = p.y - cy;
      p = {cx + dx * co - dy * s, cy + dx * s + dy * co};
    }
  }
  Vec2 uv[4] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
  // The engine's corner colours run top-left, top-right, bottom-left, bottom-right.
  uint32_t cc[4] = {colors[0], colors[1], colors[3], colors[2]};
  // Quad appends, so f.v has to be empty on entry; DrawWithShader2D clears it before it falls back
  // to this method.
  Quad(f.v, c, uv, cc);
  FlatBegin(f.ortho, false, id, f.blend, f.alphaRef);
  FlatDraw(GL_TRIANGLES, f.v);
}

bool GlRenderer::DrawShape2D(Flat2D& f) {
  const Args& a = f.a;
  const std::string& name = f.call.call;
  std::vector<FlatVertex>& v = f.v;
  if (name == "Draw_Box") {
    float x1 = a.F(0), y1 = a.F(1), x2 = a.F(2), y2 = a.F(3);
    Outline(v, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, a.C(4), true);
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(GL_LINES, v);
  } else if (name == "Draw_FilledBox") {
    Vec2 c[4] = {{a.F(0), a.F(1)}, {a.F(2), a.F(1)}, {a.F(2), a.F(3)}, {a.F(0), a.F(3)}};
    Vec2 uv[4] = {};
    uint32_t cc[4] = {a.C(4), a.C(4), a.C(4), a.C(4)};
    Quad(v, c, uv, cc);
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(GL_TRIANGLES, v);
  } else if (name == "Draw_Line") {
    v.push_back({a.F(0), a.F(1), 0, 0, 0, a.C(4)});
    // Each end has its own colour, and GL blends from one to the other along the line.
    v.push_back({a.F(2), a.F(3), 0, 0, 0, a.C(5)});
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(GL_LINES, v);
  } else if (name == "Draw_Triangle") {
    Outline(v, {{a.F(0), a.F(1)}, {a.F(2), a.F(3)}, {a.F(4), a.F(5)}}, a.C(6), true);
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(GL_LINES, v);
  } else if (name == "Draw_FilledTriangle") {
    for (size_t k = 0; k < 3; ++k) v.push_back({a.F(2 * k), a.F(2 * k + 1), 0, 0, 0, a.C(6)});
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(GL_TRIANGLES, v);
  } else if (name == "Draw_Circle" || name == "Draw_FilledCircle") {
    bool filled = name == "Draw_FilledCircle";
    Ring(v, a.F(0), a.F(1), a.F(2), a.F(2), a.I(3), a.C(4), filled);
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(filled ? GL_TRIANGLES : GL_LINES, v);
  } else if (name == "Draw_Ellipse" || name == "Draw_FilledEllipse") {
    bool filled = name == "Draw_FilledEllipse";
    // The entry carries no segment count, so 48 is used for both forms; circles bring their own in
    // argument 3.
    Ring(v, a.F(0), a.F(1), a.F(2), a.F(3), 48, a.C(4), filled);
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(filled ? GL_TRIANGLES : GL_LINES, v);
  } else if (name == "Draw_Point") {
    v.push_back({a.F(0) + 0.5f, a.F(1) + 0.5f, 0, 0, 0, a.C(2)});
    FlatBegin(f.ortho, false, 0, f.blend, 0);
    FlatDraw(GL_POINTS, v);
  } else if (name == "Draw_Custom") {
    // Vertices of eleven values each (x, y, colour, then four coordinate pairs), drawn as the
    // usual primitive numbering says: 1 points, 2 lines, 3 a line strip, 4 triangles, 5 a
    // strip, 6 a fan.
    CustomVertices(f, 3);
    // With texture 0 the vertices are drawn in their plain colours.
    GLuint id = TextureId(a.I(0));
    FlatBegin(f.ortho, false, id, f.blend, f.alphaRef);
    FlatDraw(CustomPrimitive(a.I(1)), v);
  } else {
    return false;
  }
  return true;
}

bool GlRenderer::DrawTextured2D(Flat2D& f) {
  const Args& a = f.a;
  const std::string& name = f.call.call;
  if (name == "Draw_Texture") {
    uint32_t c[4] = {a.C(5), a.C(6), a.C(7), a.C(8)};
    FlatTextured(f, a.I(0), a.F(1), a.F(2), a.F(3), a.F(4), 0, c, a.F(9), a.F(10), a.F(11),
                 a.F(12));
  } else if (name == "Draw_TextureRotated") {
    uint32_t c[4] = {a.C(6), a.C(7), a.C(8), a.C(9)};
    // x and y are the rectangle's centre here, unlike in Draw_Texture, so half the size is taken
    // off on each side.
    float x = a.F(1), y = a.F(2), w = a.F(3), h = a.F(4);
    FlatTextured(f, a.I(0), x - w / 2, y - h / 2, x + w / 2, y + h / 2, ToRadians(a.F(5)), c,
                 a.F(10), a.F(11), a.F(12), a.F(13));
  } else if (name == "Draw_Sprite") {
    // The size comes from the image, so a texture the store does not know draws nothing.
    if (Texture* t = TextureStore::Instance().Get(a.I(0))) {
      uint32_t c[4] = {a.C(3), a.C(3), a.C(3), a.C(3)};
      float x = a.F(1), y = a.F(2);
      FlatTextured(f, a.I(0), x, y, x + float(t->image.width), y + float(t->image.height), 0, c, 0,
                   0, 1, 1);
    }
  } else if (name == "Draw_SpriteScaled") {
    if (Texture* t = TextureStore::Instance().Get(a.I(0))) {
      uint32_t c[4] = {a.C(3), a.C(3), a.C(3), a.C(3)};
      float x = a.F(1), y = a.F(2);
      FlatTextured(f, a.I(0), x, y, x + float(t->image.width) * a.F(4),
                   y + float(t->image.height) * a.F(5), 0, c, 0, 0, 1, 1);
    }
  } else if (name == "Draw_TextureRotatedEx") {
    // The rectangle at (x, y), turned about the point (centerX, centerY) inside it.
    uint32_t c[4] = {a.C(8), a.C(9), a.C(10), a.C(11)};
    const float x = a.F(1), y = a.F(2), w = a.F(3), h = a.F(4), cx = a.F(6), cy = a.F(7);
    const float angle = ToRadians(a.F(5)), sn = std::sin(angle), co = std::cos(angle);
    // Turning about a point off the centre is turning about the centre, then carrying the
    // centre around that point.
    const float dx = w / 2 - cx, dy = h / 2 - cy;
    // Example: a 100 by 50 rectangle at (0, 0), turned 90 degrees about its top left corner, has
    // dx 50 and dy 25, so its centre moves to (0 - 25, 50 + 0) = (-25, 50).
    const float mx = x + cx + dx * co - dy * sn, my = y + cy + dx * sn + dy * co;
    FlatTextured(f, a.I(0), mx - w / 2, my - h / 2, mx + w / 2, my + h / 2, angle, c, a.F(12),
                 a.F(13), a.F(14), a.F(15));
  } else if (name == "Draw_RollOver" || name == "Draw_RollOverEx") {
    // Tinted with the second colour while the mouse is over it, as the call answered.
    const bool ex = name == "Draw_RollOverEx";
    const int texture = a.I(0);
    float x1 = a.F(1), y1 = a.F(2), x2 = a.F(3), y2 = a.F(4);
    if (!ex) {
      const Texture* t = TextureStore::Instance().Get(texture);
      x2 = x1 + float(t ? t->image.width : 0), y2 = y1 + float(t ? t->image.height : 0);
    }
    const MouseState m = InputState::Instance().Absolute();
    // The right and bottom edges do not belong to the rectangle, so of two roll-overs that share
    // an edge only one lights up.
    const bool over = float(m.x) >= x1 && float(m.x) < x2 && float(m.y) >= y1 && float(m.y) < y2;
    // The extended form has two more arguments, the far corner, before its colours, which moves
    // them from 3 and 4 to 5 and 6.
    const uint32_t color = over ? a.C(ex ? 6 : 4) : a.C(ex ? 5 : 3);
    uint32_t c[4] = {color, color, color, color};
    FlatTextured(f, texture, x1, y1, x2, y2, 0, c, 0, 0, 1, 1);
  } else if (name == "Draw_Background") {
    uint32_t c[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    FlatTextured(f, Screen2D::Instance().BackgroundTexture(a.I(0)), 0, 0, float(f.width),
                 float(f.height), 0, c, 0, 0, 1, 1);
  } else {
    return false;
  }
  return true;
}

bool GlRenderer::DrawWithShader2D(Flat2D& f) {
  const Args& a = f.a;
  const std::string& name = f.call.call;
  std::vector<FlatVertex>& v = f.v;
  if (name == "Glow_Update") {
    // Draw has flushed before this point, so what was queued for the surface is in its texture
    // when it is blurred.
    BlurTexture(a.I(0), a.F(1));
  } else if (name == "Draw_FullscreenQuadWithShader") {
    // Screen quads reach an effect in 0..1 coordinates, top left first; without the effect's own
    // passes the first texture is drawn over the target.
    const float u1 = a.F(1), v1 = a.F(2), u2 = a.F(3), v2 = a.F(4);
    const uint32_t white = 0xFFFFFFFFu;
    Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vec2 uv[4] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
    uint32_t cc[4] = {white, white, white, white};
    Quad(v, unit, uv, cc);
    const GLuint textures[kGlTextureUnits] = {TextureId(a.I(5)), TextureId(a.I(6)), 0, 0};
    if (!FlatEffect(a.I(0), GL_TRIANGLES, v, textures, Mat4(), f.width, f.height, f.blend)) {
      // The vertices built so far are in 0 to 1 coordinates for the effect. The plain way needs
      // pixels, so the list is emptied and FlatTextured builds it again.
      v.clear();
      FlatTextured(f, a.I(5), 0, 0, float(f.width), float(f.height), 0, cc, u1, v1, u2, v2);
    }
  } else if (name == "Draw_CustomWithShader") {
    // As Draw_Custom, the effect's passes given the pixel-to-screen matrix as its transform.
    const GLenum mode = CustomPrimitive(a.I(1));
    CustomVertices(f, 7);
    const GLuint textures[kGlTextureUnits] = {TextureId(a.I(3)), TextureId(a.I(4)),
                                              TextureId(a.I(5)), TextureId(a.I(6))};
    if (!FlatEffect(a.I(0), mode, v, textures, f.ortho, f.width, f.height, f.blend)) {
      // These vertices are in pixels already, so they are reused as they are, with the first of
      // the four textures.
      FlatBegin(f.ortho, false, textures[0], f.blend, f.alphaRef);
      FlatDraw(mode, v);
    }
  } else {
    return false;
  }
  return true;
}

bool GlRenderer::DrawLines3D(Flat2D& f) {
  const Args& a = f.a;
  const std::string& name = f.call.call;
  std::vector<FlatVertex>& v = f.v;
  if (name == "Draw_Line3D") {
    v.push_back({a.F(0), a.F(1), a.F(2), 0, 0, a.C(6)});
    v.push_back({a.F(3), a.F(4), a.F(5), 0, 0, a.C(7)});
  } else if (name == "Draw_Box3D" || name == "Draw_Box3DEx") {
    const bool ex = name == "Draw_Box3DEx";
    const Vec3 lo{a.F(0), a.F(1), a.F(2)}, hi{a.F(3), a.F(4), a.F(5)};
    Mat4 m;
    if (ex)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = a.F(6 + 4 * size_t(r) + size_t(c));
    // The extended form carries its sixteen matrix values in arguments 6 to 21, row by row, so its
    // colour follows at 22.
    const uint32_t color = a.C(ex ? 22 : 6);
    Vec3 corner[8];
    for (int k = 0; k < 8; ++k) {
      // Bits 0, 1 and 2 of k pick the high side in x, y and z: corner 5 is (hi.x, lo.y, hi.z).
      Vec3 p{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
      corner[k] = ex ? TransformCoord(p, m) : p;
    }
    // The twelve edges: corners that differ in one coordinate.
    for (int k = 0; k < 8; ++k)
      for (int bit : {1, 2, 4})
        if (!(k & bit)) {
          // Only bits not yet set are followed, so each edge comes once: corner 0 gives 0-1, 0-2
          // and 0-4, corner 7 gives none, and the total is 8 * 3 / 2 = 12.
          const Vec3 &p = corner[k], &q = corner[k | bit];
          v.push_back({p.x, p.y, p.z, 0, 0, color});
          v.push_back({q.x, q.y, q.z, 0, 0, color});
        }
  } else {
    return false;
  }
  // SceneViewProjection also binds the scene's area, and it runs before FlatBegin because it is an
  // argument of the call. Depth is on, so meshes in front hide the lines.
  FlatBegin(SceneViewProjection(f.call.target), true, 0, f.blend, 0);
  FlatDraw(GL_LINES, v);
  return true;
}

bool GlRenderer::DrawText2D(Flat2D& f) {
  const Args& a = f.a;
  const std::string& name = f.call.call;
  if (name == "TextureFont_DrawBillboardText") {
    // Centred on where the point shows, at `scale`; nothing for a point behind the camera.
    CameraObject* camera = TargetCamera(f.call.target);
    Font* font = FontStore::Instance().Get(a.I(5));
    // True although nothing is drawn: the answer says that the entry was of this kind, not that
    // something showed.
    if (!camera || !font) return true;
    const ViewportObject area = SceneArea(f.call.target);
    Vec3 screen;
    if (!ProjectPoint(*camera, area, {a.F(1), a.F(2), a.F(3)}, screen)) return true;
    const float scale = a.F(6) > 0 ? a.F(6) : 1;
    float tw = 0, th = 0;
    FontStore::Measure(*font, a.T(0), tw, th);
    DrawText(a.T(0), screen.x - tw * scale / 2, screen.y - th * scale / 2, a.C(4), a.I(5), scale,
             scale);
  } else if (name == "TextureFont_DrawText" || name == "NormalFont_DrawText") {
    DrawText(a.T(0), a.F(1), a.F(2), a.C(3), a.I(4), 1, 1);
  } else if (name == "TextureFont_DrawTextScaled") {
    DrawText(a.T(0), a.F(1), a.F(2), a.C(3), a.I(6), a.F(4), a.F(5));
  } else if (name == "TextureFont_DrawTextEx") {
    // The text's placement is the matrix's translation; its scale the lengths of its axes.
    float sx = std::hypot(a.F(1), a.F(2)), sy = std::hypot(a.F(5), a.F(6));
    DrawText(a.T(0), a.F(13), a.F(14), a.C(17), a.I(18), sx > 0 ? sx : 1, sy > 0 ? sy : 1);
  } else {
    return false;
  }
  return true;
}

void GlRenderer::DrawText(const std::string& text, float x, float y, uint32_t color, int fontId,
                          float sx, float sy) {
  Font* font = FontStore::Instance().Get(fontId);
  if (!font) return;
  GLuint id = TextureId(font->texture);
  Texture* atlas = TextureStore::Instance().Get(font->texture);
  if (!id || !atlas || atlas->image.Empty()) return;
  const float tw = float(atlas->image.width), th = float(atlas->image.height);
  std::vector<FlatVertex> v;
  float penX = x, penY = y;
  uint32_t cc[4] = {color, color, color, color};
  // Taken byte by byte as unsigned values, so a byte above 127 does not become a negative index.
  for (unsigned char c : text) {
    if (c == '\n') {
      penX = x;
      penY += font->lineHeight * sy;
      continue;
    }
    const Glyph& g = font->glyphs[c];
    // A character the font has no glyph for is skipped and takes up no width.
    if (!g.present) continue;
    float w = (g.x2 - g.x1) * sx, h = (g.y2 - g.y1) * sy;
    Vec2 corners[4] = {{penX, penY}, {penX + w, penY}, {penX + w, penY + h}, {penX, penY + h}};
    // Glyph rectangles are in atlas pixels and are divided by its size: 32 in an atlas 256 wide is
    // 0.125.
    Vec2 uv[4] = {{g.x1 / tw, g.y1 / th},
                  {g.x2 / tw, g.y1 / th},
                  {g.x2 / tw, g.y2 / th},
                  {g.x1 / tw, g.y2 / th}};
    Quad(v, corners, uv, cc);
    penX += w;
  }
  int width = 0, height = 0;
  TargetSize(RenderTargets::Instance().CurrentTarget(), width, height);
  FlatBegin(Ortho(width, height), false, id, GlBlend::Alpha, 0);
  FlatDraw(GL_TRIANGLES, v);
}

void GlRenderer::DrawParticles(int system) {
  ParticleSystem* ps = ParticleStore::Instance().Get(system);
  int target = RenderTargets::Instance().CurrentTarget();
  CameraObject* camera = TargetCamera(target);
  if (!ps || !ps->enabled || !camera || !Current()) return;
  // Groups waiting in the batch have to be drawn first, because the particles are tested against
  // their depth.
  Flush();
  const ViewportObject area = SceneArea(target);
  if (!BindScene(target, area)) return;
  // Billboards face the camera: its right and up axes in the world.
  Mat4 cw = CameraWorldMatrix(*camera);
  Vec3 right{cw.m[0][0], cw.m[0][1], cw.m[0][2]}, up{cw.m[1][0], cw.m[1][1], cw.m[1][2]};
  for (const auto& [index, e] : ps->emitters.Items()) {
    if (!e.enabled || e.ages.empty()) continue;
    std::vector<FlatVertex> v;
    uint32_t color =
        uint32_t(PackRGBA(e.defaultColor.x, e.defaultColor.y, e.defaultColor.z, e.defaultColor.w));
    Vec3 dir = Normalize(e.direction);
    for (size_t k = 0; k < e.ages.size(); ++k) {
      float age = e.ages[k];
      // Each particle leaves on its own spread of the direction, fixed by its slot.
      float s = float((k * 2654435761u) % 1000u) / 1000.0f - 0.5f;
      // Both numbers are computed from the slot alone, between -0.5 and just under 0.5: slot 0 has
      // s = -0.5 and t = 17 / 1000 - 0.5 = -0.483. Nothing has to be stored, and a slot gets the
      // same spread in each frame, which keeps its path steady.
      float t = float((k * 40503u + 17u) % 1000u) / 1000.0f - 0.5f;
      Vec3 d =
          dir + Vec3{e.directionRandom.x * s, e.directionRandom.y * t, e.directionRandom.z * s};
      // The place follows from the age alone, so nothing adds up from frame to frame. With speed 2
      // and age 3 a particle has gone 6 along its direction, and gravity adds 0.5 * 9 = 4.5 times
      // its vector.
      Vec3 p = ps->position + e.position + d * (e.speed * age);
      if (e.gravityEnabled) p += e.gravity * (0.5f * age * age);
      Vec3 hx = right * (e.billboardWidth / 2), hy = up * (e.billboardHeight / 2);
      Vec3 c[4] = {p - hx + hy, p + hx + hy, p + hx - hy, p - hx - hy};
      const int order[6] = {0, 1, 2, 0, 2, 3};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int o : order) v.push_back({c[o].x, c[o].y, c[o].z, uv[o][0], uv[o][1], color});
    }
    GLuint tex = TextureId(e.billboardTexture);
    GlBlend blend = !e.alphaBlending           ? GlBlend::Off
                    : e.blendMode == kBlendAdd ? GlBlend::Add
                                               : GlBlend::Alpha;
    FlatBegin(ViewProjection(target, area.width, area.height), true, tex, blend,
              e.alphaTest ? e.alphaRef : 0);
    // Has to follow FlatBegin, which turns depth writing on together with the test.
    state_.SetDepth(true, false);  // particles never hide each other
    FlatDraw(GL_TRIANGLES, v);
  }
}

}  // namespace

// Takes the context over whether or not the start succeeds. A failure is not fatal: the reason
// goes to the error stream and the engine log, and the caller learns of it from the answer.
bool UseOpenGlRenderer(GlContext context) {
  auto renderer = std::make_unique<GlRenderer>(std::move(context));
  std::string error;
  if (!renderer->Start(error)) {
    std::string line = "OpenGL renderer could not start (" + error + "); drawing headless";
    std::fprintf(stderr, "%s\n", line.c_str());
    EngineLog::Add(line);
    // Destroyed before the renderer is set to null, which frees whatever Start had made before it
    // gave up.
    renderer.reset();
    SetRenderer(nullptr);
    return false;
  }
  SetRenderer(std::move(renderer));
  return true;
}

GlFrameStats LastGlFrameStats() {
  return Stats();
}

}  // namespace platform::gfx
