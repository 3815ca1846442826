#pragma once
// What the effect classes share: the class-wide shader, its technique table and the way a class
// hands out its effects. `VelmorSharedEffect<Derived>` gives each class its own class-wide state
// (one set per class, as the class functions of the engine expect) from what the class declares:
//   kType          the type id the class answers
//   kFile, kShaderName  the effect file and the shader's name
//   kSharedInstance     true: Create hands out one instance for every brush; false: a new one
//   Techniques()        the technique table (index 0 the empty name), when the class has one
//   AfterLoad()         the class's steps after its shader is loaded
//   ResetOwnState()     puts the class's further class-wide state back as the process found it

#include <memory>
#include <string>
#include <vector>

#include "engine/render/brushes/VelmorBrushEffect.h"
#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVShader;

namespace velmor::effects {

// The graphics engine's shader of that file and name; null without an engine.
std::shared_ptr<CTVShader> LoadShader(const char* file, const char* name);
// Shader placement on one face group (no shader: `shader` null); nothing without an engine object.
void SetMeshShader(Velmor3DMesh& mesh, const std::shared_ptr<CTVShader>& shader, int flag,
                   int group);
void SetActorShader(Velmor3DActor& actor, const std::shared_ptr<CTVShader>& shader, int flag,
                    int group);
void SetMeshFormat(Velmor3DMesh& mesh, int format);
void SetMeshTextureClamping(Velmor3DMesh& mesh, int on);
void SetMeshTexture(Velmor3DMesh& mesh, int texture, int group);
void SetActorTexture(Velmor3DActor& actor, int texture, int group);
// The shader's technique, when the shader exists.
void SetTechnique(const std::shared_ptr<CTVShader>& shader, const std::string& technique);
void SetFloat(const std::shared_ptr<CTVShader>& shader, const char* name, float value);
void SetVector4(const std::shared_ptr<CTVShader>& shader, const char* name, const cTV_4DVECTOR& v);
void SetVector3(const std::shared_ptr<CTVShader>& shader, const char* name, const cTV_3DVECTOR& v);
void SetVector2(const std::shared_ptr<CTVShader>& shader, const char* name, const cTV_2DVECTOR& v);
void SetTexture(const std::shared_ptr<CTVShader>& shader, const char* name, int texture);
void SetTimePeriod(const std::shared_ptr<CTVShader>& shader, float period);
void DestroyShader(std::shared_ptr<CTVShader>& shader);
void WriteInt(xmlNode* node, const char* name, int value);
int ReadInt(const xmlNode* node, const char* name);
void WriteFloat(xmlNode* node, const char* name, float value);
float ReadFloat(const xmlNode* node, const char* name);
// The "SpecularPower" attribute of the effect element.
void WriteSpecularPower(xmlNode* node, float power);
float ReadSpecularPower(const xmlNode* node);
// The name at index n of a technique table; numbers outside the table select the empty name.
std::string TechniqueName(const std::vector<std::string>& table, int n);

}  // namespace velmor::effects

template <class Derived>
class VelmorSharedEffect : public VelmorBrushEffect {
 public:
  static inline std::shared_ptr<CTVShader> SharedShader;
  static inline int ShaderInitialised = 0;
  static inline std::shared_ptr<VelmorBrushEffect> DefaultInstance;
  static inline std::vector<std::string> TechniqueNames;

  static std::shared_ptr<VelmorBrushEffect> Create() {
    if constexpr (Derived::kSharedInstance) {
      if (!DefaultInstance) DefaultInstance = std::make_shared<Derived>();
      return DefaultInstance;
    } else {
      return std::make_shared<Derived>();
    }
  }
  static int Shutdown() {
    velmor::effects::DestroyShader(SharedShader);
    return 0;
  }
  static void ResetClassState() {
    SharedShader.reset();
    ShaderInitialised = 0;
    DefaultInstance.reset();
    TechniqueNames.clear();
    Derived::ResetOwnState();
  }
  static void ResetOwnState() {}
  static std::vector<std::string> Techniques() { return {}; }
  void AfterLoad() {}

  // The flag goes up before the load: a shader that fails to compile is not loaded again.
  int Init() override {
    if (ShaderInitialised == 1) return 0;
    ShaderInitialised = 1;
    TechniqueNames = Derived::Techniques();
    SharedShader = velmor::effects::LoadShader(Derived::kFile, Derived::kShaderName);
    static_cast<Derived*>(this)->AfterLoad();
    return 0;
  }
  int Instantiate() override { return Init(); }
  int GetBrushEffectType() override { return Derived::kType; }
  std::shared_ptr<VelmorBrushEffect> Clone() override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
  int ApplyToMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, SharedShader, 0, group);
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromMesh(Velmor3DMesh& mesh, int group) override {
    velmor::effects::SetMeshShader(mesh, nullptr, 0, group);
    return 0;
  }
  int ApplyToActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, SharedShader, 0, group);
    return 0;
  }
  // Nothing in the game takes an effect off a mesh or actor; kept as the pair of putting it on.
  int RemoveFromActor(Velmor3DActor& actor, int group) override {
    velmor::effects::SetActorShader(actor, nullptr, 0, group);
    return 0;
  }

  static std::string Technique(int n) { return velmor::effects::TechniqueName(TechniqueNames, n); }
  // A pass switch: the class's shader to that technique, when it exists.
  static int SwitchTo(const std::string& technique) {
    velmor::effects::SetTechnique(SharedShader, technique);
    return 0;
  }
};

// The glow switches of a class whose shader goes to "GlowPass" / "NoGlowPass" and back to
// Derived::RestoreTechnique().
template <class Derived>
class VelmorGlowSwitchedEffect : public VelmorSharedEffect<Derived> {
  using Base = VelmorSharedEffect<Derived>;

 public:
  static int PrepareForGlowPass_Glow() { return Base::SwitchTo("GlowPass"); }
  static int PrepareForGlowPass_NoGlow() { return Base::SwitchTo("NoGlowPass"); }
  static int RestoreFromGlowPass_Glow() { return Base::SwitchTo(Derived::RestoreTechnique()); }
  static int RestoreFromGlowPass_NoGlow() { return Base::SwitchTo(Derived::RestoreTechnique()); }
};
