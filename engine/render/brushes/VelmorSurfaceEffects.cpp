/*
 * Fills in where the cartoon, velvet and grass effects differ from the shared templates: what they
 * set on a mesh or actor, and which settings go to and from the brush XML. Reading XML only stores
 * values; pushing to the shader happens on instantiating, loading, applying or calling a setter.
 * The shader belongs to the class, so a parameter or technique set here affects all surfaces that
 * use it.
 */
#include "engine/render/brushes/VelmorSurfaceEffects.h"

#include "engine/render/brushes/BrushXml.h"

namespace fx = velmor::effects;
namespace bx = velmor::brushxml;

// ---- Cartoon ----

int VelmorBrushEffect_CelShader::Instantiate() {
  // Init has to come first because it loads the shader that receives the light. Once the class has
  // loaded, it returns at once and only the light is pushed again.
  Init();
  // The light the brush was read with gives way to the cartoon's own.
  LightPosition = {10, 10, 0, 0};
  fx::SetVector4(SharedShader, "lightPos", LightPosition);
  return 0;
}
// Only the shader placement follows `group`: the format call takes no group, and the texture call
// passes -1 whichever group is asked for.
int VelmorBrushEffect_CelShader::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshFormat(mesh, 17);
  fx::SetMeshTexture(mesh, 0, -1);
  fx::SetMeshShader(mesh, SharedShader, 0, group);
  return 0;
}
int VelmorBrushEffect_CelShader::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshFormat(mesh, 0);
  fx::SetMeshShader(mesh, nullptr, 1, group);
  return 0;
}
int VelmorBrushEffect_CelShader::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorTexture(actor, 0, -1);
  fx::SetActorShader(actor, SharedShader, 1, group);
  return 0;
}
int VelmorBrushEffect_CelShader::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 1, group);
  return 0;
}
int VelmorBrushEffect_CelShader::ExportToNode(xmlNode* node) {
  bx::SetFloat(node, "LightPositionX", LightPosition.x);
  bx::SetFloat(node, "LightPositionY", LightPosition.y);
  bx::SetFloat(node, "LightPositionZ", LightPosition.z);
  bx::SetFloat(node, "LightPositionW", LightPosition.w);
  return 0;
}
int VelmorBrushEffect_CelShader::ImportFromNode(const xmlNode* node) {
  LightPosition = {bx::Float(node, "LightPositionX"), bx::Float(node, "LightPositionY"),
                   bx::Float(node, "LightPositionZ"), bx::Float(node, "LightPositionW")};
  return 0;
}
int VelmorBrushEffect_CelShader::SetLightPosition(float x, float y, float z, float w) {
  LightPosition = {x, y, z, w};
  fx::SetVector4(SharedShader, "lightPos", LightPosition);
  return 0;
}

// ---- Velvet ----

int VelmorBrushEffect_VelvetyShader::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, SharedShader, 0, group);
  // The number is looked up in the table that Init fills: 2 gives "Textured", a number outside the
  // table the empty name.
  fx::SetTechnique(SharedShader, RestoreTechnique());
  return 0;
}
int VelmorBrushEffect_VelvetyShader::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, SharedShader, 0, group);
  fx::SetTechnique(SharedShader, RestoreTechnique());
  return 0;
}
int VelmorBrushEffect_VelvetyShader::ExportToNode(xmlNode* node) {
  bx::SetInt(node, "Technique", SharedTechnique);
  return 0;
}
int VelmorBrushEffect_VelvetyShader::ImportFromNode(const xmlNode* node) {
  // Class-wide, so the last brush read decides for all velvet surfaces, from the next apply or
  // glow restore on.
  SharedTechnique = bx::Int(node, "Technique");
  return 0;
}

// ---- Grass ----

void VelmorBrushEffect_GrassShader::AfterLoad() {
  // Init calls this once per load, so the shader starts with the wind this instance holds at that
  // moment. The period is 2π.
  fx::SetTimePeriod(SharedShader, 6.2831855f);
  fx::SetVector4(SharedShader, "WindDirection", WindVector);
}
int VelmorBrushEffect_GrassShader::SetWindDirection(float x, float y, float z) {
  WindVector.x = x, WindVector.y = y, WindVector.z = z;
  fx::SetVector4(SharedShader, "WindDirection", WindVector);
  return 0;
}
int VelmorBrushEffect_GrassShader::GetWindDirection(float& x, float& y, float& z) const {
  x = WindVector.x, y = WindVector.y, z = WindVector.z;
  return 0;
}
int VelmorBrushEffect_GrassShader::ExportToNode(xmlNode* node) {
  bx::SetFloat(node, "WindVectorX", WindVector.x);
  bx::SetFloat(node, "WindVectorY", WindVector.y);
  bx::SetFloat(node, "WindVectorZ", WindVector.z);
  bx::SetFloat(node, "WindVectorW", WindVector.w);
  return 0;
}
int VelmorBrushEffect_GrassShader::ImportFromNode(const xmlNode* node) {
  // Has to run before Init for this wind to reach the shader through AfterLoad; after that only
  // SetWindDirection pushes one.
  WindVector = {bx::Float(node, "WindVectorX"), bx::Float(node, "WindVectorY"),
                bx::Float(node, "WindVectorZ"), bx::Float(node, "WindVectorW")};
  return 0;
}
