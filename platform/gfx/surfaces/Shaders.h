#pragma once
// Shader effects of the stand-in, held as parameter sets. An effect's text is read for its
// technique names (with their pass counts) and its top-level parameter declarations; values set
// by name are kept and read back, and the current technique is remembered. Nothing is executed.
//
// Besides parameters and techniques an effect may hold GLSL programs, each a top-level block
// `glsl NAME { ...source... }`, and passes may name them (`VertexProgram = NAME;`,
// `FragmentProgram = NAME;`). The programs are kept as text; a pass that names a program the
// effect does not hold makes the effect unreadable.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/core/ObjectTable.h"

namespace platform::gfx {

// Parameter types, numbered as the engine reports them.
enum ShaderParamType : int {
  kParamVoid = 0,
  kParamBool = 1,
  kParamInt = 2,
  kParamFloat = 3,
  kParamString = 4,
  kParamTexture = 5,
  kParamSampler = 10,
};

struct ShaderParam {
  std::string name;
  std::string typeName;  // as declared ("float4x4", "texture", ...)
  int type = kParamVoid;
  int rows = 1, columns = 1, elements = 0;  // elements > 0 for arrays
  std::string semantic;
  std::vector<float> values;  // numbers, row by row; bools and ints as their value
  int texture = 0;
  std::string text;
};

// The programs a pass runs, by the names of the effect's `glsl NAME { ... }` blocks; empty for
// passes written the other way.
struct ShaderPass {
  std::string vertex, fragment;
};

struct ShaderTechnique {
  std::string name;
  int passes = 0;
  std::vector<ShaderPass> programs;  // one per pass
};

struct Effect {
  std::string name;
  std::string source;
  std::string path;  // the file the text came from; empty for text given directly
  // Follows the text: equal texts give equal revisions, so what a renderer built from the text
  // (its compiled programs) is kept while the revision stands.
  std::size_t revision = 0;
  bool compiled = false;
  std::string lastError;
  std::vector<ShaderTechnique> techniques;
  std::vector<ShaderParam> params;
  // GLSL programs by name, as the effect's text holds them, for a renderer that compiles them.
  std::map<std::string, std::string> programs;
  // Values set under names the effect does not declare: kept so they read back, but not listed
  // among the effect's parameters.
  std::vector<ShaderParam> undeclared;
  int technique = -1;  // index into techniques, -1 when none
  std::map<std::string, std::string> defines;
  std::map<int, int> passEnabled;
  float timePeriod = 0, timeScale = 1;
  int halfPrecision = 0;
  int engineIndex = 0;

  // A declared parameter, or null.
  ShaderParam* Find(const std::string& param);
  const ShaderParam* Find(const std::string& param) const;
  // A declared parameter or an undeclared value of that name; an unknown name makes an undeclared
  // entry of the given type holding `count` values.
  ShaderParam& Slot(const std::string& param, int type, size_t count);
};

// Reads an effect's text into `effect` (techniques, parameters, initial values). Returns true for
// readable text with at least one technique; otherwise false with `effect.lastError` set.
bool ParseEffect(const std::string& source, Effect& effect);

ObjectTable<Effect>& ShaderTable();

class ShaderStore {
 public:
  static ShaderStore& Instance();
  void Reset() { ShaderTable().Clear(); }

  int Create(const std::string& name);
  void Destroy(int shader) { ShaderTable().Destroy(shader); }
  Effect* Get(int shader) { return ShaderTable().Find(shader); }
  int FindByName(const std::string& name) const;
  int Count() const { return ShaderTable().Count(); }

  // 1 when compiled, 0 otherwise (the reason is logged and kept as the effect's last error).
  int CompileFile(int shader, const std::string& path);
  int CompileString(int shader, const std::string& source);
};

}  // namespace platform::gfx
