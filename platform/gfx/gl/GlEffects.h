#pragma once
// Shader effects that bring their own GLSL passes: their programs compiled once per pass text and
// kept, and their parameters bound by name and semantic when a group painted with them draws. An
// effect without programs, or whose pass does not build, is drawn by the fixed lit-textured path.

#include <epoxy/gl.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gfx/gl/GlState.h"
#include "platform/gfx/math/GfxMath.h"
#include "platform/gfx/surfaces/Shaders.h"

namespace platform::gfx {

class MeshGeometry;
struct Material;

// Compiles and links a vertex and a fragment program; 0 with the driver's message (naming the
// stage) in `error` when either does not build.
GLuint CompileGlProgram(const char* vertex, const char* fragment, std::string& error);

// One linked pass, with what it reads: its uniforms and whether its attribute 3 is a tangent (a
// four-component input there) rather than the second texture coordinates.
struct GlEffectProgram {
  GLuint id = 0;
  bool readsTangent = false;
  // The pass's own texts, before wrapping, for the skinned variant.
  std::string vertexSource, fragmentSource;
  struct Uniform {
    std::string name;  // without an array's "[0]"
    GLint location = -1;
    GLenum type = 0;
    GLint size = 1;
  };
  std::vector<Uniform> uniforms;
};

// The passes of an effect's current technique as a group draws them, with the effect's values as
// they stood when the group was drawn (the engine changes a shared effect between groups, and the
// renderer draws its batch later).
struct EffectDraw {
  std::vector<const GlEffectProgram*> passes;
  std::vector<ShaderParam> values;  // declared, then undeclared
  bool ReadsTangent() const;
};

// The effect's vertex program with its own main renamed and wrapped, so that its clip position
// comes out as the renderer's targets need it: depth from [0, 1] to GL's [-1, 1], the image upside
// down so that rows run from the top.
std::string WrapEffectVertex(const std::string& source);

// The same for a skinned actor's bind-pose vertices: the effect's position (location 0), normal
// (1) and four-component tangent (3) inputs become values the wrapper blends from the bone palette
// ("velmorBonePalette", four weighted bones per vertex from locations 5 and 6) before the effect's
// own main reads them. Empty when the program reads no position at location 0.
std::string WrapSkinnedEffectVertex(const std::string& source);

// Per-vertex tangents (xyz, and the bitangent's handedness in w) from the positions, normals and
// first texture coordinates; vertices without a usable texture direction get a zero tangent.
std::vector<float> ComputeTangents(const MeshGeometry& geometry);

class GlEffectCache {
 public:
  GlEffectCache() = default;
  GlEffectCache(const GlEffectCache&) = delete;
  GlEffectCache& operator=(const GlEffectCache&) = delete;
  ~GlEffectCache() = default;

  // The enabled passes of the effect's current technique, compiled; null when the technique
  // brings no GLSL, or a pass does not build (then one line in the engine log names the effect
  // file and pass, once).
  std::shared_ptr<EffectDraw> Resolve(int shader, const Effect& effect);
  // The pass's variant that skins on the GPU (WrapSkinnedEffectVertex), built once; null when it
  // cannot be (the posed geometry is then drawn with the pass itself).
  const GlEffectProgram* Skinned(const GlEffectProgram& pass);
  // Deletes every program (the context must be current).
  void Release();

 private:
  // Compiles, links and lists the uniforms and inputs of a program, kept by its texts.
  GlEffectProgram* Link(const std::string& vertex, const std::string& fragment, std::string& error);
  const GlEffectProgram* Build(const Effect& effect, const ShaderTechnique& technique, int pass,
                               std::string& error);

  // Programs by their pass texts, so that effects sharing a program share its build.
  std::map<std::string, std::unique_ptr<GlEffectProgram>> byText_;
  std::map<std::string, std::string> failedByText_;
  // What each effect, technique and pass resolved to (null: the fixed path).
  std::map<std::tuple<int, std::size_t, int>, std::vector<const GlEffectProgram*>> resolved_;
  // Each pass's skinned variant (null: none can be built).
  std::map<const GlEffectProgram*, const GlEffectProgram*> skinned_;
};

// What a pass binds besides the effect's own values.
struct EffectInputs {
  Mat4 world, viewProj;
  Vec3 eye, ambient;
  float time = 0;
  int width = 0, height = 0;
  const Material* material = nullptr;  // the group's, when it has one
  // The scene's enabled lights in order: direction (w 0) and colour (w 1).
  const std::vector<std::pair<Vec4, Vec4>>* lights = nullptr;
  // The group's texture of a layer (TEXTURE0..3), and a texture by its identity, as GL names.
  std::function<GLuint(int layer)> layerTexture;
  std::function<GLuint(int texture)> texture;
  GLuint white = 0, flatNormal = 0;
};

// Sets the program's uniforms: engine values for the semantics it knows (WORLD,
// WORLDVIEWPROJECTION, CAMERAPOSITION, AMBIENT, SPECULAR, LIGHTDIR0-5, LIGHTCOLOR0-5, TEXTURE0-3,
// TIME, VIEWPORTSIZE), the effect's values by name for the rest; samplers take texture units from
// 0 up.
void BindEffectUniforms(const GlEffectProgram& program, const std::vector<ShaderParam>& values,
                        const EffectInputs& in, GlStateCache& state);

}  // namespace platform::gfx
