/*
 * Turns the GLSL vertex and fragment sources of an effect into linked OpenGL programs and sets
 * their uniforms for a draw. Resolve takes the effect's chosen technique, gets a program for each
 * pass through Build and Link, and returns the enabled passes with the parameter values, or null
 * when the fixed path has to draw. Skinned derives from a pass a second program that poses
 * vertices with a bone palette. The cache shares programs by source text and owns them until
 * Release, so the pointers it hands out, including those inside an EffectDraw, are valid only
 * until then. BindEffectUniforms works on one pass at a time and relies on that pass's program
 * being the current one.
 */
#include "platform/gfx/gl/GlEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "platform/gfx/geometry/MeshGeometry.h"
#include "platform/gfx/gl/GlShaders.h"
#include "platform/gfx/surfaces/Materials.h"
#include "platform/gfx/surfaces/SurfaceIo.h"

namespace platform::gfx {

namespace {

std::string ShaderLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one byte is kept, so an object without a log still yields a valid empty string.
  std::string log(size_t(std::max(length, 1)), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  // The length OpenGL reports includes the terminating zero. Going through c_str() ends the result
  // at that zero instead of keeping it as a character.
  return log.c_str();
}

// A driver's multi-line message as one line of the engine log.
std::string OneLine(const std::string& text) {
  // A line break becomes a space only after a character that is not a space, so "a\r\nb" gives "a
  // b" and leading breaks vanish. Text over 400 characters is cut there and gains three dots.
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > 400) out = out.substr(0, 400) + "...";
  return out;
}

std::string Upper(const std::string& s) {
  std::string out;
  // The cast matters because toupper is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (char c : s) out += char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The number after a semantic's stem ("LIGHTDIR2" -> 2), or -1 when it is not that stem.
int Indexed(const std::string& semantic, const char* stem) {
  const std::string s(stem);
  // Exactly one digit may follow the stem: "LIGHTDIR" and "LIGHTDIR12" both give -1. The
  // comparison is case sensitive, so callers pass the semantic through Upper first.
  if (semantic.size() != s.size() + 1 || semantic.compare(0, s.size(), s) != 0) return -1;
  char digit = semantic.back();
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// Samplers that read a normal map: without a texture they get a flat normal, not white.
bool ReadsNormals(const std::string& name) {
  const std::string upper = Upper(name);
  return upper.find("NORMAL") != std::string::npos || upper.find("BUMP") != std::string::npos;
}

}  // namespace

// Returns a program the caller owns, or 0 with the stage and the driver's log in error. A fragment
// shader is not compiled once the vertex shader has failed, so only the first failing stage is
// reported. Attribute locations are not bound here; they come from the layout qualifiers in the
// source.
GLuint CompileGlProgram(const char* vertex, const char* fragment, std::string& error) {
  GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
  const char* sources[2] = {vertex, fragment};
  for (int k = 0; k < 2; ++k) {
    glShaderSource(shaders[k], 1, &sources[k], nullptr);
    glCompileShader(shaders[k]);
    GLint ok = 0;
    glGetShaderiv(shaders[k], GL_COMPILE_STATUS, &ok);
    if (!ok) {
      error = std::string(k == 0 ? "vertex program: " : "fragment program: ") +
              ShaderLog(shaders[k], false);
      // Both shader objects exist from the start, so both are released whichever stage failed.
      glDeleteShader(shaders[0]);
      glDeleteShader(shaders[1]);
      return 0;
    }
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, shaders[0]);
  glAttachShader(program, shaders[1]);
  glLinkProgram(program);
  // A shader attached to a program is only marked for deletion here and goes away together with
  // the program, so this is right whether or not the link succeeded.
  glDeleteShader(shaders[0]);
  glDeleteShader(shaders[1]);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + ShaderLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool EffectDraw::ReadsTangent() const {
  return std::any_of(passes.begin(), passes.end(),
                     [](const GlEffectProgram* p) { return p->readsTangent; });
}

namespace {

// The effect's entry point renamed and wrapped; `prelude` runs before it.
std::string WrapMain(const std::string& source, const std::string& prelude) {
  // The first "main" followed by "(" that stands as a word is the effect's entry point.
  size_t at = 0;
  for (;;) {
    at = source.find("main", at);
    if (at == std::string::npos) return source;  // no entry point: the compiler will say so
    // The character before must not belong to an identifier, so "domain(" is passed over, and
    // "mainLight" fails the test for the parenthesis below.
    bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(source[at - 1])) ||
                                  source[at - 1] == '_');
    size_t after = at + 4;
    while (after < source.size() && std::isspace(static_cast<unsigned char>(source[after])))
      ++after;
    if (wordStart && after < source.size() && source[after] == '(') break;
    at += 4;
  }
  // The wrapper is appended at the end, where the effect's globals are already declared and the
  // prelude can assign them. The position is reworked after the effect's own main has written it:
  // depth 0..w becomes the -w..w that OpenGL clips to by default, so with w = 2 the values 0, 1, 2
  // turn into -2, 0, 2. Negating y also reverses the winding of triangles on screen.
  std::string out = source.substr(0, at) + "velmorEffectMain" + source.substr(at + 4);
  out += "\nvoid main() {\n" + prelude +
         "  velmorEffectMain();\n"
         "  gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n"
         "  gl_Position.y = -gl_Position.y;\n"
         "}\n";
  return out;
}

}  // namespace

std::string WrapEffectVertex(const std::string& source) {
  return WrapMain(source, "");
}

// Works by taking over the inputs. "layout(location = 0) in vec3 pos;" becomes an input
// velmorBind0 plus an ordinary global "vec3 pos;", which the prelude fills with the posed value
// before the effect's main runs, so the effect's own code stays unchanged. Returns an empty string
// when no vec3 or vec4 input at location 0 is found, since there is then nothing to pose.
std::string WrapSkinnedEffectVertex(const std::string& source) {
  // The inputs the pose changes, each declared once with its own location.
  static const std::regex kInput(
      R"(layout\s*\(\s*location\s*=\s*([0-9]+)\s*\)\s*in\s+(vec[34])\s+([A-Za-z_][A-Za-z0-9_]*)\s*;)");
  std::string position, positionType, normal, tangent;
  std::string body;
  size_t copied = 0;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), kInput);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    const std::string location = m[1], type = m[2], name = m[3];
    std::string* slot = nullptr;
    if (location == "0") {
      slot = &position;
      positionType = type;
    } else if (location == "1" && type == "vec3") {
      slot = &normal;
    } else if (location == "3" && type == "vec4") {
      slot = &tangent;
    }
    // Other inputs are not copied here; they stay between copied and the next replaced match and
    // are carried over word for word with that stretch of text.
    if (!slot) continue;
    *slot = name;
    body += source.substr(copied, size_t(m.position(0)) - copied);
    body += "layout(location = " + location + ") in " + type + " velmorBind" + location + ";\n" +
            type + " " + name + ";";
    copied = size_t(m.position(0) + m.length(0));
  }
  if (position.empty()) return "";
  body += source.substr(copied);
  // The palette and the bone inputs go after the version line, which must stay first.
  const std::string bones = std::to_string(glsl::kMaxBones);
  // The palette size written here and the index test in the prelude use the same constant, so a
  // bone index past the palette is skipped rather than read.
  const std::string declarations =
      "layout(location = " + std::to_string(glsl::kBones) +
      ") in uvec4 velmorBones;\nlayout(location = " + std::to_string(glsl::kWeights) +
      ") in vec4 velmorWeights;\nuniform mat4 velmorBonePalette[" + bones + "];\n";
  if (const size_t version = body.find("#version"); version != std::string::npos) {
    const size_t end = body.find('\n', version);
    if (end == std::string::npos)
      body += "\n" + declarations;
    else
      body.insert(end + 1, declarations);
  } else {
    body.insert(0, declarations);
  }
  // The blend of the scene's own program: four weighted bones, the weights' sum as divisor; a
  // vertex no bone holds keeps its bind place.
  std::string prelude =
      "  vec4 velmorP = vec4(velmorBind0.xyz, 1.0);\n"
      "  vec3 velmorSp = vec3(0.0), velmorSn = vec3(0.0), velmorSt = vec3(0.0);\n"
      "  float velmorTotal = 0.0;\n"
      "  for (int i = 0; i < 4; ++i) {\n"
      "    float w = velmorWeights[i];\n"
      "    if (w <= 0.0 || velmorBones[i] >= " +
      bones +
      "u) continue;\n"
      "    mat4 m = velmorBonePalette[velmorBones[i]];\n"
      "    velmorSp += (m * velmorP).xyz * w;\n";
  if (!normal.empty()) prelude += "    velmorSn += mat3(m) * velmorBind1 * w;\n";
  if (!tangent.empty()) prelude += "    velmorSt += mat3(m) * velmorBind3.xyz * w;\n";
  prelude +=
      "    velmorTotal += w;\n"
      "  }\n";
  // Both branches of the conditional must have the type of the input, so a vec4 position gets its
  // w back as 1. With weights 0.5 and 0.25 the sum is divided by 0.75, which keeps the vertex from
  // being pulled toward the origin.
  const std::string posed =
      positionType == "vec3" ? "velmorSp / velmorTotal" : "vec4(velmorSp / velmorTotal, 1.0)";
  prelude += "  " + position + " = velmorTotal > 0.0 ? " + posed + " : velmorBind0;\n";
  if (!normal.empty())
    prelude += "  " + normal + " = velmorTotal > 0.0 ? velmorSn : velmorBind1;\n";
  if (!tangent.empty())
    prelude +=
        "  " + tangent + " = velmorTotal > 0.0 ? vec4(velmorSt, velmorBind3.w) : velmorBind3;\n";
  return WrapMain(body, prelude);
}

// Returns four floats per vertex: a unit tangent in xyz and the handedness in w. A vertex whose
// triangles give no usable tangent keeps four zeros. The projection below assumes unit normals.
std::vector<float> ComputeTangents(const MeshGeometry& geometry) {
  const size_t n = geometry.vertices.size();
  std::vector<Vec3> tan(n), bitan(n);
  for (const MeshTriangle& t : geometry.triangles) {
    if (t.v[0] >= n || t.v[1] >= n || t.v[2] >= n) continue;
    const MeshVertex& a = geometry.vertices[t.v[0]];
    const MeshVertex& b = geometry.vertices[t.v[1]];
    const MeshVertex& c = geometry.vertices[t.v[2]];
    Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
    float du1 = b.uv0.x - a.uv0.x, dv1 = b.uv0.y - a.uv0.y;
    float du2 = c.uv0.x - a.uv0.x, dv2 = c.uv0.y - a.uv0.y;
    // Twice the signed area of the triangle in texture space. Near zero the texture coordinates
    // collapse to a line or point and the division below would blow up, so the triangle adds
    // nothing.
    float r = du1 * dv2 - du2 * dv1;
    if (std::fabs(r) < 1e-12f) continue;
    // Solves e1 = du1*T + dv1*B and e2 = du2*T + dv2*B for T and B. With texture coordinates
    // (0,0), (1,0), (0,1) r is 1, T is e1 and B is e2. Sums over the triangles sharing a vertex
    // smooth the result.
    Vec3 td = (e1 * dv2 - e2 * dv1) * (1.0f / r);
    Vec3 bd = (e2 * du1 - e1 * du2) * (1.0f / r);
    for (uint32_t k : t.v) {
      tan[k] += td;
      bitan[k] += bd;
    }
  }
  std::vector<float> out(n * 4, 0.0f);
  for (size_t k = 0; k < n; ++k) {
    const Vec3& normal = geometry.vertices[k].normal;
    // Removes the part along the normal, leaving the tangent in the surface plane. If almost
    // nothing remains there is no direction to normalize.
    Vec3 t = tan[k] - normal * Dot(normal, tan[k]);
    if (Dot(t, t) < 1e-12f) continue;
    t = Normalize(t);
    out[4 * k] = t.x, out[4 * k + 1] = t.y, out[4 * k + 2] = t.z;
    // Tells whether the bitangent is cross(normal, tangent) or its opposite, as happens where the
    // texture is mirrored.
    out[4 * k + 3] = Dot(Cross(normal, t), bitan[k]) < 0 ? -1.0f : 1.0f;
  }
  return out;
}

// --- Building --------------------------------------------------------------------------------

const GlEffectProgram* GlEffectCache::Build(const Effect& effect, const ShaderTechnique& technique,
                                            int pass, std::string& error) {
  const ShaderPass& names = technique.programs[size_t(pass)];
  auto vertex = effect.programs.find(names.vertex);
  auto fragment = effect.programs.find(names.fragment);
  if (vertex == effect.programs.end() || fragment == effect.programs.end()) {
    error = "the pass names a program the effect does not hold";
    return nullptr;
  }
  GlEffectProgram* built = Link(WrapEffectVertex(vertex->second), fragment->second, error);
  // Link may return a program that already exists, hence the test. The unwrapped sources are
  // stored because Skinned applies its own wrapping; wrapping finished text again would define
  // velmorEffectMain twice.
  if (built && built->vertexSource.empty()) {
    built->vertexSource = vertex->second;
    built->fragmentSource = fragment->second;
  }
  return built;
}

GlEffectProgram* GlEffectCache::Link(const std::string& vs, const std::string& fs,
                                     std::string& error) {
  // The zero byte marks where one source ends, so two pairs that merely join to the same text get
  // different keys. Failures are remembered under the same key and the same text is never compiled
  // again before Release.
  std::string key = vs;
  key += '\0';
  key += fs;
  if (auto it = byText_.find(key); it != byText_.end()) return it->second.get();
  if (auto it = failedByText_.find(key); it != failedByText_.end()) {
    error = it->second;
    return nullptr;
  }
  GLuint id = CompileGlProgram(vs.c_str(), fs.c_str(), error);
  if (!id) {
    failedByText_.emplace(std::move(key), error);
    return nullptr;
  }
  auto program = std::make_unique<GlEffectProgram>();
  program->id = id;
  GLint count = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint k = 0; k < count; ++k) {
    char name[256];
    GLsizei length = 0;
    GlEffectProgram::Uniform u;
    glGetActiveUniform(id, GLuint(k), sizeof name, &length, &u.size, &u.type, name);
    u.name.assign(name, size_t(length));
    // The location is asked for with the name as the driver gave it. Only then is the "[0]" of an
    // array dropped, so that "lights[0]" matches a parameter called "lights".
    u.location = glGetUniformLocation(id, u.name.c_str());
    if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0)
      u.name.resize(u.name.size() - 3);
    // Location -1 means the uniform cannot be set by location, as with members of uniform blocks.
    if (u.location >= 0) program->uniforms.push_back(std::move(u));
  }
  glGetProgramiv(id, GL_ACTIVE_ATTRIBUTES, &count);
  for (GLint k = 0; k < count; ++k) {
    char name[256];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveAttrib(id, GLuint(k), sizeof name, &length, &size, &type, name);
    // The slot glsl::kUv1 counts as a tangent only when the shader declares it as vec4; a narrower
    // input there leaves readsTangent false.
    if (glGetAttribLocation(id, name) == glsl::kUv1 && type == GL_FLOAT_VEC4)
      program->readsTangent = true;
  }
  // The pointer stays good after the move, since the map takes over ownership of the same object.
  GlEffectProgram* built = program.get();
  byText_.emplace(std::move(key), std::move(program));
  return built;
}

const GlEffectProgram* GlEffectCache::Skinned(const GlEffectProgram& pass) {
  auto it = skinned_.find(&pass);
  if (it != skinned_.end()) return it->second;
  const GlEffectProgram* variant = nullptr;
  const std::string vs = WrapSkinnedEffectVertex(pass.vertexSource);
  if (!vs.empty()) {
    std::string error;
    variant = Link(vs, pass.fragmentSource, error);
    if (!variant)
      LogEngineError("OpenGL: an effect's pass does not build skinned (" + OneLine(error) +
                     "); its actors are posed on the processor");
  }
  // A null result is stored too, so a pass that cannot be skinned is tried and logged once, not at
  // each draw. The address works as a key because programs keep their place until Release.
  skinned_.emplace(&pass, variant);
  return variant;
}

std::shared_ptr<EffectDraw> GlEffectCache::Resolve(int shader, const Effect& effect) {
  if (!effect.compiled || effect.technique < 0 || effect.technique >= int(effect.techniques.size()))
    return nullptr;
  const ShaderTechnique& technique = effect.techniques[size_t(effect.technique)];
  // A new revision resolves the effect afresh, though passes whose text did not change still come
  // out of byText_. Which passes are enabled is not part of the key, so it is evaluated on each
  // call below.
  auto key = std::make_tuple(shader, effect.revision, effect.technique);
  auto it = resolved_.find(key);
  if (it == resolved_.end()) {
    std::vector<const GlEffectProgram*> passes;
    for (int p = 0; p < int(technique.programs.size()); ++p) {
      const ShaderPass& names = technique.programs[size_t(p)];
      if (names.vertex.empty() || names.fragment.empty()) {
        passes.clear();  // a pass written for another kind of engine: the fixed path draws it
        break;
      }
      std::string error;
      const GlEffectProgram* program = Build(effect, technique, p, error);
      if (!program) {
        LogEngineError("OpenGL: effect '" + (effect.path.empty() ? effect.name : effect.path) +
                       "', technique " + technique.name + " pass " + std::to_string(p) +
                       " does not build (" + OneLine(error) + "); drawn by the fixed path");
        // One failing pass drops the whole technique, so an effect is never drawn with some passes
        // missing. The empty list is cached as the mark of failure, which also keeps the message
        // from repeating for this key.
        passes.clear();
        break;
      }
      passes.push_back(program);
    }
    it = resolved_.emplace(key, std::move(passes)).first;
  }
  if (it->second.empty()) return nullptr;
  auto draw = std::make_shared<EffectDraw>();
  for (size_t p = 0; p < it->second.size(); ++p) {
    auto enabled = effect.passEnabled.find(int(p));
    // A pass without an entry counts as enabled; only an explicit 0 turns it off.
    if (enabled == effect.passEnabled.end() || enabled->second != 0)
      draw->passes.push_back(it->second[p]);
  }
  if (draw->passes.empty()) return nullptr;
  draw->values = effect.params;
  // Undeclared values go last on purpose of order: BindEffectUniforms takes the last value with a
  // matching name, so they win over a declared one.
  draw->values.insert(draw->values.end(), effect.undeclared.begin(), effect.undeclared.end());
  return draw;
}

void GlEffectCache::Release() {
  // Needs the context the programs were made in. The other maps hold plain pointers to these
  // programs and must be emptied along with them.
  for (auto& [key, program] : byText_) glDeleteProgram(program->id);
  byText_.clear();
  failedByText_.clear();
  resolved_.clear();
  skinned_.clear();
}

// --- Binding ---------------------------------------------------------------------------------

namespace {

// Uploads numbers to a uniform of the program's own type; short input is padded with zeros.
void Upload(const GlEffectProgram::Uniform& u, const float* values, size_t count) {
  int components = 0;
  bool integer = false;
  switch (u.type) {
    case GL_FLOAT:
      components = 1;
      break;
    case GL_FLOAT_VEC2:
      components = 2;
      break;
    case GL_FLOAT_VEC3:
      components = 3;
      break;
    case GL_FLOAT_VEC4:
      components = 4;
      break;
    case GL_FLOAT_MAT4:
      components = 16;
      break;
    case GL_INT:
    case GL_BOOL:
      components = 1, integer = true;
      break;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
      components = 2, integer = true;
      break;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
      components = 3, integer = true;
      break;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
      components = 4, integer = true;
      break;
    default:
      return;  // types no effect parameter maps to
  }
  const size_t total = size_t(components) * size_t(std::max(u.size, 1));
  std::vector<float> f(total, 0.0f);
  // Surplus input is dropped and missing input stays zero. Four numbers sent to a vec3 lose the
  // last, and one number sent to a vec4 arrives as (x, 0, 0, 0). For an array the total covers all
  // elements, so vec4[3] takes 12 numbers.
  std::copy_n(values, std::min(count, total), f.begin());
  const GLsizei n = GLsizei(std::max(u.size, 1));
  if (integer) {
    std::vector<GLint> i(total);
    // Rounds rather than truncates, so a 2.9999 kept as float arrives as 3.
    for (size_t k = 0; k < total; ++k) i[k] = GLint(std::lround(f[k]));
    switch (components) {
      case 1:
        glUniform1iv(u.location, n, i.data());
        break;
      case 2:
        glUniform2iv(u.location, n, i.data());
        break;
      case 3:
        glUniform3iv(u.location, n, i.data());
        break;
      default:
        glUniform4iv(u.location, n, i.data());
        break;
    }
    return;
  }
  switch (components) {
    case 1:
      glUniform1fv(u.location, n, f.data());
      break;
    case 2:
      glUniform2fv(u.location, n, f.data());
      break;
    case 3:
      glUniform3fv(u.location, n, f.data());
      break;
    case 4:
      glUniform4fv(u.location, n, f.data());
      break;
    default:
      // The engine's row-major matrices for row vectors read, untransposed, as GLSL's "m * v".
      glUniformMatrix4fv(u.location, n, GL_FALSE, f.data());
      break;
  }
}

}  // namespace

// The glUniform calls act on the current program, so the given one must be in use first. A known
// semantic takes its value from the inputs; when that input is absent, such as a light beyond the
// list, the parameter's own values are used. A uniform matched by neither is left as it is.
void BindEffectUniforms(const GlEffectProgram& program, const std::vector<ShaderParam>& values,
                        const EffectInputs& in, GlStateCache& state) {
  int unit = 0;
  for (const GlEffectProgram::Uniform& u : program.uniforms) {
    const ShaderParam* p = nullptr;
    for (const ShaderParam& v : values)
      if (v.name == u.name) p = &v;
    const std::string semantic = p ? Upper(p->semantic) : std::string();
    if (u.type == GL_SAMPLER_2D) {
      GLuint texture = 0;
      if (p && p->texture && in.texture) texture = in.texture(p->texture);
      // Without a texture of its own a sampler takes the layer its semantic names, "TEXTURE1"
      // giving layer 1, or else the layer with the number of the unit it is about to occupy.
      if (!texture && in.layerTexture) {
        int layer = Indexed(semantic, "TEXTURE");
        texture = in.layerTexture(layer >= 0 ? layer : unit);
      }
      if (!texture) texture = ReadsNormals(u.name) ? in.flatNormal : in.white;
      // Units are handed out in the order of the program's uniforms, and samplers beyond the limit
      // get none.
      if (unit < kGlTextureUnits) {
        state.BindTexture(unit, texture);
        glUniform1i(u.location, unit++);
      }
      continue;
    }
    auto upload = [&](std::initializer_list<float> v) { Upload(u, v.begin(), v.size()); };
    if (semantic == "WORLD") {
      Upload(u, &in.world.m[0][0], 16);
    } else if (semantic == "WORLDVIEWPROJECTION") {
      // Vectors are rows here, so the world transform stands on the left and applies first.
      const Mat4 wvp = in.world * in.viewProj;
      Upload(u, &wvp.m[0][0], 16);
    } else if (semantic == "CAMERAPOSITION") {
      upload({in.eye.x, in.eye.y, in.eye.z, 1});
    } else if (semantic == "AMBIENT") {
      upload({in.ambient.x, in.ambient.y, in.ambient.z, 1});
    } else if (semantic == "SPECULAR" && in.material) {
      const Vec4& s = in.material->specular;
      upload({s.x, s.y, s.z, s.w});
    } else if (int light = Indexed(semantic, "LIGHTDIR");
               light >= 0 && in.lights && light < int(in.lights->size())) {
      const Vec4& d = (*in.lights)[size_t(light)].first;
      upload({d.x, d.y, d.z, d.w});
    } else if (int light = Indexed(semantic, "LIGHTCOLOR");
               light >= 0 && in.lights && light < int(in.lights->size())) {
      const Vec4& c = (*in.lights)[size_t(light)].second;
      upload({c.x, c.y, c.z, c.w});
    } else if (semantic == "TIME") {
      upload({in.time});
    } else if (semantic == "VIEWPORTSIZE") {
      upload({float(in.width), float(in.height)});
    } else if (p && !p->values.empty()) {
      Upload(u, p->values.data(), p->values.size());
    }
  }
}

}  // namespace platform::gfx
