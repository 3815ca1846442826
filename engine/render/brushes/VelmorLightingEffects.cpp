/*
 * Puts the lighting shaders on meshes and actors, feeds them specular power and light values, and
 * saves their settings in the brush XML. The multi-light effect keeps a technique number in the
 * object and hands it to the shader when it is applied. The one-light effect keeps its shaders and
 * power in statics, so a change made through one object reaches all users of the effect. Its Init
 * must run before light values can arrive, since the light setters return early until then.
 */
#include "engine/render/brushes/VelmorLightingEffects.h"

#include "engine/render/brushes/BrushXml.h"
#include "engine/render/effects/VelmorDynamicLightSystem.h"

namespace fx = velmor::effects;
namespace bx = velmor::brushxml;

// ---- ComplexLighting ----

int VelmorBrushEffect_ComplexLightingShader::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, SharedShader, 0, group);
  // The technique is set on the shared shader, not on the mesh, so a later call with another
  // number changes it for whatever else draws with that shader.
  fx::SetTechnique(SharedShader, VelmorSharedEffect::Technique(Technique));
  // The shader and the mesh format are changed as a pair; RemoveFromMesh puts both back, with a
  // null shader and format 0.
  fx::SetMeshFormat(mesh, 18);
  return 0;
}

int VelmorBrushEffect_ComplexLightingShader::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  fx::SetMeshFormat(mesh, 0);
  return 0;
}

int VelmorBrushEffect_ComplexLightingShader::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, SharedShader, 1, group);
  fx::SetTechnique(SharedShader, VelmorSharedEffect::Technique(Technique));
  return 0;
}

int VelmorBrushEffect_ComplexLightingShader::ExportToNode(xmlNode* node) {
  bx::SetInt(node, "Technique", Technique);
  return 0;
}

int VelmorBrushEffect_ComplexLightingShader::ImportFromNode(const xmlNode* node) {
  // Only the number is stored here. The shader takes it up at the next ApplyToMesh or
  // ApplyToActor.
  Technique = bx::Int(node, "Technique");
  return 0;
}

// ---- ActorNormalSpecularColorOneLight ----

void VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ResetClassState() {
  ActorShader.reset();
  MeshShader.reset();
  // With the flag back at 0 the next Init loads both shaders again instead of returning early.
  ShaderInitialised = 0;
  SharedSpecularPower = 1.0f;
}

std::shared_ptr<VelmorBrushEffect>
VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::Create() {
  return std::make_shared<VelmorBrushEffect_ActorNormalSpecularColorOneLightShader>();
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::Shutdown() {
  fx::DestroyShader(ActorShader);
  fx::DestroyShader(MeshShader);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::Init() {
  if (ShaderInitialised == 1) return 0;
  // The flag is raised before the dynamic light system is called at the end, because the light
  // setters ignore their values while it is not 1. Raised last, it would make them drop anything
  // sent during that call.
  ShaderInitialised = 1;
  ActorShader = fx::LoadShader("Shaders/ActorNormalSpecularColor.fx",
                               "ActorNormalSpecularColorOneLightShader");
  fx::SetTechnique(ActorShader, "Light1");
  // A power set before the shaders were loaded is held in the static, so it is pushed to each
  // shader here.
  fx::SetFloat(ActorShader, "SpecPower", SharedSpecularPower);
  MeshShader =
      fx::LoadShader("Shaders/MeshNormalSpecularColor.fx", "MeshNormalSpecularColorOneLightShader");
  fx::SetTechnique(MeshShader, "Light1");
  fx::SetFloat(MeshShader, "SpecPower", SharedSpecularPower);
  VelmorDynamicLightSystem::ActorNormalSpecularColorOneLightShaderInit();
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ApplyToMesh(Velmor3DMesh& mesh,
                                                                          int group) {
  fx::SetMeshShader(mesh, MeshShader, 0, group);
  fx::SetMeshFormat(mesh, 18);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::RemoveFromMesh(Velmor3DMesh& mesh,
                                                                             int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  fx::SetMeshFormat(mesh, 0);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ApplyToActor(Velmor3DActor& actor,
                                                                           int group) {
  fx::SetActorShader(actor, ActorShader, 1, group);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::RemoveFromActor(Velmor3DActor& actor,
                                                                              int group) {
  fx::SetActorShader(actor, nullptr, 0, group);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ExportToNode(xmlNode* node) {
  fx::WriteSpecularPower(node, SharedSpecularPower);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ImportFromNode(const xmlNode* node) {
  // The power belongs to the class, not to the object. If one brush imports 8 and a second then
  // imports 20, both draw with 20, and ExportToNode writes 20 for either.
  return SetSpecularPower(fx::ReadSpecularPower(node));
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::SetSpecularPower(float power) {
  // The static is written as well as both shaders, because Init and ExportToNode read it from
  // there.
  SharedSpecularPower = power;
  fx::SetFloat(MeshShader, "SpecPower", power);
  fx::SetFloat(ActorShader, "SpecPower", power);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::SetLightOneSemantics(
    const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour) {
  if (ShaderInitialised != 1) return 0;
  // The two shader files name the same inputs differently: "LightDir1" for actors,
  // "LightDirection_1" for meshes. A renamed input has to be changed here too, and the actor and
  // mesh calls must stay in step or the two would be lit differently.
  fx::SetVector4(ActorShader, "LightDir1", direction);
  fx::SetVector4(ActorShader, "LightColor1", colour);
  fx::SetVector4(MeshShader, "LightDirection_1", direction);
  fx::SetVector4(MeshShader, "LightColor_1", colour);
  return 0;
}

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::SetLightTwoSemantics(
    const cTV_4DVECTOR& direction, const cTV_4DVECTOR& colour) {
  if (ShaderInitialised != 1) return 0;
  fx::SetVector4(ActorShader, "LightDir2", direction);
  fx::SetVector4(ActorShader, "LightColor2", colour);
  fx::SetVector4(MeshShader, "LightDirection_2", direction);
  fx::SetVector4(MeshShader, "LightColor_2", colour);
  return 0;
}

namespace {
// Switches the actor and the mesh shader together, so the technique name must exist in both shader
// files.
int BothTo(const char* technique) {
  fx::SetTechnique(VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ActorShader,
                   technique);
  fx::SetTechnique(VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::MeshShader, technique);
  return 0;
}
int BothBack() {
  fx::SetTechnique(VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::ActorShader,
                   "ActorNormal");
  fx::SetTechnique(VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::MeshShader, "Light1");
  return 0;
}
}  // namespace

int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::PrepareForOutlinePass() {
  return BothTo("Outline");
}
// The switch stays on the shaders after the call, so a Restore call has to follow the pass;
// otherwise later drawing would still use the glow technique.
int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::PrepareForGlowPass_Glow() {
  return BothTo("GlowPass");
}
int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::PrepareForGlowPass_NoGlow() {
  return BothTo("NoGlowPass");
}
int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::RestoreFromGlowPass_Glow() {
  return BothBack();
}
int VelmorBrushEffect_ActorNormalSpecularColorOneLightShader::RestoreFromGlowPass_NoGlow() {
  return BothBack();
}

// ---- BasicMaterial ----

void VelmorBrushEffect_BasicMaterialShader::AfterLoad() {
  VelmorDynamicLightSystem::BasicMaterialShaderInit();
}

int VelmorBrushEffect_BasicMaterialShader::SetLightOneSemantics(const cTV_4DVECTOR& direction,
                                                                const cTV_4DVECTOR& colour) {
  // Light values that arrive before the shader is initialised are dropped, not stored for later.
  if (ShaderInitialised != 1) return 0;
  fx::SetVector4(SharedShader, "dirLightDir", direction);
  fx::SetVector4(SharedShader, "dirLightColor", colour);
  return 0;
}
