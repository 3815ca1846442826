/*
 * Forwards every call to an effect held in the shared gfx shader store, which is found again
 * through WrapperHandle each time. Text is converted to the engine's form on the way in and back
 * on the way out. Numeric setters flatten their argument to floats and pass it to Store; the
 * readers go through Lookup, most of them on to Value. Compile an effect before using techniques
 * or positions, since both index lists on the effect. Setters answer 0 whether or not the effect
 * was found, so a caller learns nothing from that result.
 */
#include "foundation/tv3d65/surfaces/CTVShader.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/tv3d65/surfaces/TVSurfaceSupport.h"
#include "platform/gfx/surfaces/Shaders.h"

namespace gfx = platform::gfx;
using tvsurf::FromEngineText;
using tvsurf::ToEngineText;

// Declares fx in the calling function, so it fits once per function and must come before the first
// use of fx. The pointer is fetched afresh on each call and not kept in the wrapper. It expands to
// two statements, so it cannot be the unbraced body of an if.
#define EFFECT_OR_RETURN(result)                                     \
  gfx::Effect* fx = gfx::ShaderStore::Instance().Get(WrapperHandle); \
  if (!fx) return result

namespace {

// A slot that comes back without values takes the length of this call. One that already has values
// keeps its length, and the shorter side limits the copy: 2 floats set on a 4-float parameter
// change the first two and leave the others, while 16 floats set on it write only the first four.
void Store(gfx::Effect& fx, const std::string& name, int type, std::vector<float> values) {
  gfx::ShaderParam& p = fx.Slot(ToEngineText(name), type, values.size());
  if (p.values.empty()) p.values.assign(values.size(), 0.0f);
  std::copy_n(values.begin(), std::min(values.size(), p.values.size()), p.values.begin());
}

// Declared parameters are searched before undeclared ones, so a declared name wins. The pointer
// refers to the effect's own storage and should be used before the parameters change; null means
// the name is in neither list.
const gfx::ShaderParam* Lookup(const gfx::Effect& fx, const std::string& name) {
  std::string key = ToEngineText(name);
  if (const gfx::ShaderParam* p = fx.Find(key)) return p;
  for (const auto& p : fx.undeclared)
    if (p.name == key) return &p;
  return nullptr;
}

// A null parameter or an index past its values reads as 0, which lets the getters skip their own
// checks. A caller therefore cannot tell an unset parameter from one set to 0.
float Value(const gfx::ShaderParam* p, size_t i) {
  return p && i < p->values.size() ? p->values[i] : 0.0f;
}

// put appends the floats of one element, so the result holds n times the element's component
// count.
template <class T, class F>
std::vector<float> Pack(std::span<const T> values, int count, F&& put) {
  std::vector<float> out;
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size. With 5 values, count 8 gives 5 and count -1 gives 0.
  size_t n = std::min(values.size(), size_t(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i) put(values[i], out);
  return out;
}

}  // namespace

int CTVShader::Internal_DestroyBM(TVHandle handle) {
  gfx::ShaderStore::Instance().Destroy(handle);
  return 0;
}

// The store entry exists before any source is read. The CreateFromEffect members then compile into
// this same handle, so the wrapper's identity does not change.
std::shared_ptr<CTVShader> CTVShader::create() {
  return tvsurf::MakeOwned<CTVShader>(gfx::ShaderStore::Instance().Create(""));
}

// The handle goes to the store without a lookup here, and the store's answer is passed back
// unchanged.
int CTVShader::CreateFromEffectFile(const std::string& path) {
  return gfx::ShaderStore::Instance().CompileFile(WrapperHandle, ToEngineText(path));
}

int CTVShader::CreateFromEffectString(const std::string& source) {
  return gfx::ShaderStore::Instance().CompileString(WrapperHandle, ToEngineText(source));
}

int CTVShader::SetEffectParamMatrix(const std::string& name, const cTV_3DMATRIX& value) {
  EFFECT_OR_RETURN(0);
  std::vector<float> v;
  // Row by row: m[r][c] lands at r * 4 + c, so m[1][2] is float 6. GetEffectParamMatrix reads in
  // the same order, and the two must change together.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v.push_back(value.m[r][c]);
  Store(*fx, name, gfx::kParamFloat, std::move(v));
  return 0;
}

int CTVShader::SetEffectParamVector(const std::string& name, const cTV_4DVECTOR& value) {
  EFFECT_OR_RETURN(0);
  Store(*fx, name, gfx::kParamFloat, {value.x, value.y, value.z, value.w});
  return 0;
}

int CTVShader::SetEffectParamBoolean(const std::string& name, int value) {
  EFFECT_OR_RETURN(0);
  // Any non-zero value is stored as 1, so 5 reads back as 1.0 through the float getter.
  Store(*fx, name, gfx::kParamBool, {value != 0 ? 1.0f : 0.0f});
  return 0;
}

int CTVShader::SetEffectParamFloat(const std::string& name, float value) {
  EFFECT_OR_RETURN(0);
  Store(*fx, name, gfx::kParamFloat, {value});
  return 0;
}

int CTVShader::SetEffectParamTexture(const std::string& name, int texture) {
  EFFECT_OR_RETURN(0);
  // The texture index has its own field beside the float values, hence the length 0.
  // GetEffectParamTexture reads that field; the numeric getters do not see it.
  fx->Slot(ToEngineText(name), gfx::kParamTexture, 0).texture = texture;
  return 0;
}

int CTVShader::GetEffectParameterCount() {
  EFFECT_OR_RETURN(0);
  return static_cast<int>(fx->params.size());
}

std::string CTVShader::GetLastError() {
  EFFECT_OR_RETURN(std::string());
  return FromEngineText(fx->lastError);
}

int CTVShader::GetIndex() {
  EFFECT_OR_RETURN(0);
  // An engine index of 0 counts as unset and the store handle is answered in its place, so
  // SetIndex(0) brings the handle back.
  return fx->engineIndex != 0 ? fx->engineIndex : WrapperHandle;
}

int CTVShader::SetIndex(int index) {
  EFFECT_OR_RETURN(0);
  fx->engineIndex = index;
  return 0;
}

int CTVShader::SetTechniqueByID(int technique) {
  EFFECT_OR_RETURN(0);
  // GetPassCount tests only for a negative technique, so the upper bound has to be enforced here.
  // A refused position leaves the current technique as it was.
  if (technique < 0 || technique >= static_cast<int>(fx->techniques.size())) return 0;
  fx->technique = technique;
  return 1;
}

int CTVShader::GetTechniqueCount() {
  EFFECT_OR_RETURN(0);
  return static_cast<int>(fx->techniques.size());
}

int CTVShader::SetTechnique(const std::string& name) {
  EFFECT_OR_RETURN(0);
  std::string key = ToEngineText(name);
  for (size_t i = 0; i < fx->techniques.size(); ++i) {
    // The comparison is exact, including case, and the first match wins. An unknown name keeps the
    // current technique.
    if (fx->techniques[i].name == key) {
      fx->technique = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

std::string CTVShader::GetTechniqueName(int technique) {
  EFFECT_OR_RETURN(std::string());
  if (technique < 0 || technique >= static_cast<int>(fx->techniques.size())) return {};
  return FromEngineText(fx->techniques[size_t(technique)].name);
}

int CTVShader::GetPassCount() {
  EFFECT_OR_RETURN(0);
  // A negative technique means none is current; without this test the cast would index far outside
  // the list.
  if (fx->technique < 0) return 0;
  return fx->techniques[size_t(fx->technique)].passes;
}

int CTVShader::SetHalfPrecisionMode(int enable) {
  EFFECT_OR_RETURN(0);
  fx->halfPrecision = enable;
  return 0;
}

int CTVShader::GetEffectParamBoolean(const std::string& name) {
  EFFECT_OR_RETURN(0);
  // Only the first float counts, and any non-zero value is true: 0.25 answers 1.
  return Value(Lookup(*fx, name), 0) != 0 ? 1 : 0;
}

float CTVShader::GetEffectParamFloat(const std::string& name) {
  EFFECT_OR_RETURN(0.0f);
  return Value(Lookup(*fx, name), 0);
}

cTV_3DMATRIX CTVShader::GetEffectParamMatrix(const std::string& name) {
  EFFECT_OR_RETURN(cTV_3DMATRIX{});
  const gfx::ShaderParam* p = Lookup(*fx, name);
  cTV_3DMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = Value(p, size_t(r) * 4 + c);
  return m;
}

cTV_4DVECTOR CTVShader::GetEffectParamVector(const std::string& name) {
  EFFECT_OR_RETURN(cTV_4DVECTOR{});
  const gfx::ShaderParam* p = Lookup(*fx, name);
  return {Value(p, 0), Value(p, 1), Value(p, 2), Value(p, 3)};
}

// Searches the declared list alone because the answer is a position in it. A name kept as
// undeclared gives -1 here although its value can still be read by name.
int CTVShader::GetEffectParamByName(const std::string& name) {
  EFFECT_OR_RETURN(-1);
  std::string key = ToEngineText(name);
  for (size_t i = 0; i < fx->params.size(); ++i)
    if (fx->params[i].name == key) return static_cast<int>(i);
  return -1;
}

std::string CTVShader::GetEffectParamNameBySemantic(const std::string& semantic) {
  int i = GetEffectParamBySemantic(semantic);
  // The negative test covers both an unknown semantic and a missing effect; each comes out as an
  // empty string.
  return i < 0 ? std::string() : GetEffectParamName(i);
}

int CTVShader::GetEffectParamBySemantic(const std::string& semantic) {
  EFFECT_OR_RETURN(-1);
  std::string key = ToEngineText(semantic);
  for (size_t i = 0; i < fx->params.size(); ++i) {
    const std::string& s = fx->params[i].semantic;
    // Semantics match without regard to case, unlike parameter names. The sizes are compared first
    // because std::equal is given no end for key, and the uint8_t casts keep negative chars away
    // from tolower, where they are undefined.
    if (s.size() == key.size() && std::equal(s.begin(), s.end(), key.begin(), [](char a, char b) {
          return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b));
        }))
      return static_cast<int>(i);
  }
  return -1;
}

int CTVShader::GetEffectParamType(int param) {
  EFFECT_OR_RETURN(0);
  // A position outside the list answers 0, the same number a void parameter has.
  if (param < 0 || param >= static_cast<int>(fx->params.size())) return 0;
  return fx->params[size_t(param)].type;
}

std::string CTVShader::GetEffectParamString(const std::string& name) {
  EFFECT_OR_RETURN(std::string());
  const gfx::ShaderParam* p = Lookup(*fx, name);
  return p ? FromEngineText(p->text) : std::string();
}

int CTVShader::SetPassEnable(int pass, int enable) {
  EFFECT_OR_RETURN(0);
  fx->passEnabled[pass] = enable;
  return 0;
}

int CTVShader::GetEffectParamTexture(const std::string& name) {
  EFFECT_OR_RETURN(0);
  const gfx::ShaderParam* p = Lookup(*fx, name);
  return p ? p->texture : 0;
}

int CTVShader::SetTimePeriod(float period) {
  EFFECT_OR_RETURN(0);
  fx->timePeriod = period;
  return 0;
}

std::string CTVShader::GetEffectParamName(int param) {
  EFFECT_OR_RETURN(std::string());
  if (param < 0 || param >= static_cast<int>(fx->params.size())) return {};
  return FromEngineText(fx->params[size_t(param)].name);
}

int CTVShader::SetEffectParamVector2(const std::string& name, const cTV_2DVECTOR& value) {
  EFFECT_OR_RETURN(0);
  Store(*fx, name, gfx::kParamFloat, {value.X, value.Y});
  return 0;
}

int CTVShader::SetEffectParamVector3(const std::string& name, const cTV_3DVECTOR& value) {
  EFFECT_OR_RETURN(0);
  Store(*fx, name, gfx::kParamFloat, {value.x, value.y, value.z});
  return 0;
}

int CTVShader::SetEffectParamVector4(const std::string& name, const cTV_4DVECTOR& value) {
  return SetEffectParamVector(name, value);
}

int CTVShader::SetEffectParamColor(const std::string& name, const cTV_COLOR& value) {
  EFFECT_OR_RETURN(0);
  // Stored in r, g, b, a order, so GetEffectParamVector returns red in x and alpha in w.
  Store(*fx, name, gfx::kParamFloat, {value.r, value.g, value.b, value.a});
  return 0;
}

int CTVShader::GetEffectParamInteger(const std::string& name) {
  EFFECT_OR_RETURN(0);
  // The fraction is cut off toward zero: 2.9 reads as 2 and -2.9 as -2.
  return static_cast<int>(Value(Lookup(*fx, name), 0));
}

int CTVShader::SetEffectParamInteger(const std::string& name, int value) {
  EFFECT_OR_RETURN(0);
  // Integers travel as floats, which hold every whole number exactly up to 16777216 in magnitude.
  Store(*fx, name, gfx::kParamInt, {static_cast<float>(value)});
  return 0;
}

int CTVShader::Destroy() {
  // WrapperHandle keeps its value afterwards; the wrapper is not reset here.
  gfx::ShaderStore::Instance().Destroy(WrapperHandle);
  return 0;
}

int CTVShader::SetEffectParamVectorArray4(const std::string& name,
                                          std::span<const cTV_4DVECTOR> values, int count) {
  EFFECT_OR_RETURN(0);
  // Four floats per vector, end to end: 3 vectors with count 2 give 8 floats. Store may still cut
  // this to the length the parameter already has.
  Store(*fx, name, gfx::kParamFloat,
        Pack(values, count, [](const cTV_4DVECTOR& v, std::vector<float>& o) {
          o.insert(o.end(), {v.x, v.y, v.z, v.w});
        }));
  return 0;
}

int CTVShader::SetEffectParamMatrixArray(const std::string& name,
                                         std::span<const cTV_3DMATRIX> values, int count) {
  EFFECT_OR_RETURN(0);
  // Element m[r][c] of matrix i lands at i * 16 + r * 4 + c.
  Store(*fx, name, gfx::kParamFloat,
        Pack(values, count, [](const cTV_3DMATRIX& m, std::vector<float>& o) {
          for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) o.push_back(m.m[r][c]);
        }));
  return 0;
}

int CTVShader::SetEffectParamFloatArray(const std::string& name, std::span<const float> values,
                                        int count) {
  EFFECT_OR_RETURN(0);
  Store(*fx, name, gfx::kParamFloat,
        Pack(values, count, [](float f, std::vector<float>& o) { o.push_back(f); }));
  return 0;
}

int CTVShader::SetEffectParamVectorArray2(const std::string& name,
                                          std::span<const cTV_2DVECTOR> values, int count) {
  EFFECT_OR_RETURN(0);
  // Packed without padding: vector i starts at float 2 * i, not at a four-float boundary.
  Store(*fx, name, gfx::kParamFloat,
        Pack(values, count, [](const cTV_2DVECTOR& v, std::vector<float>& o) {
          o.insert(o.end(), {v.X, v.Y});
        }));
  return 0;
}

int CTVShader::SetEffectParamVectorArray3(const std::string& name,
                                          std::span<const cTV_3DVECTOR> values, int count) {
  EFFECT_OR_RETURN(0);
  // Also unpadded, so vector i starts at float 3 * i and vector 2 occupies floats 6 to 8.
  Store(*fx, name, gfx::kParamFloat,
        Pack(values, count, [](const cTV_3DVECTOR& v, std::vector<float>& o) {
          o.insert(o.end(), {v.x, v.y, v.z});
        }));
  return 0;
}

std::string CTVShader::GetDisassembledEffect(int flags) {
  (void)flags;
  EFFECT_OR_RETURN(std::string());
  return FromEngineText(fx->source);
}

int CTVShader::RemoveDefines() {
  EFFECT_OR_RETURN(0);
  fx->defines.clear();
  return 0;
}

int CTVShader::AddDefine(const std::string& name, const std::string& value) {
  EFFECT_OR_RETURN(0);
  // Adding a name again replaces its earlier value.
  fx->defines[ToEngineText(name)] = ToEngineText(value);
  return 0;
}

std::string CTVShader::GetName() {
  EFFECT_OR_RETURN(std::string());
  return FromEngineText(fx->name);
}

int CTVShader::LoadPrecompiledShader(const std::string& path) {
  return CreateFromEffectFile(path);
}

int CTVShader::SetTimeScale(float scale) {
  EFFECT_OR_RETURN(0);
  fx->timeScale = scale;
  return 0;
}
