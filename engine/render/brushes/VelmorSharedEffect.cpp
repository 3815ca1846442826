/*
 * Puts thin, null-tolerant helpers between the brush effects and the engine's meshes, actors,
 * shaders and XML nodes. The mesh and actor helpers do nothing when the entity has no engine
 * handle, and the shader helpers do nothing when the shader is null. Effects can therefore store
 * settings before loading without checks of their own, but a skipped call is neither reported nor
 * repeated later.
 */
#include "engine/render/brushes/VelmorSharedEffect.h"

#include "engine/render/brushes/BrushXml.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"

namespace velmor::effects {

// Gives null when there is no engine; callers store that result unchecked and rely on the helpers
// below to skip it.
std::shared_ptr<CTVShader> LoadShader(const char* file, const char* name) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->LoadShader(file, name) : nullptr;
}

// Only the mesh handle is tested. A null shader is passed on deliberately, since that is how the
// Remove methods take an effect off a group.
void SetMeshShader(Velmor3DMesh& mesh, const std::shared_ptr<CTVShader>& shader, int flag,
                   int group) {
  if (CTVMesh* m = mesh.TVMeshHandle.get()) m->SetShaderEx(shader, flag, group);
}

void SetActorShader(Velmor3DActor& actor, const std::shared_ptr<CTVShader>& shader, int flag,
                    int group) {
  if (CTVActor* a = actor.TVActorHandle.get()) a->SetShaderEx(shader, flag, group);
}

void SetMeshFormat(Velmor3DMesh& mesh, int format) {
  if (CTVMesh* m = mesh.TVMeshHandle.get()) m->SetMeshFormat(format);
}

void SetMeshTextureClamping(Velmor3DMesh& mesh, int on) {
  if (CTVMesh* m = mesh.TVMeshHandle.get()) m->SetTextureClamping(on);
}

void SetMeshTexture(Velmor3DMesh& mesh, int texture, int group) {
  if (CTVMesh* m = mesh.TVMeshHandle.get()) m->SetTexture(texture, group);
}

void SetActorTexture(Velmor3DActor& actor, int texture, int group) {
  if (CTVActor* a = actor.TVActorHandle.get()) a->SetTexture(texture, group);
}

void SetTechnique(const std::shared_ptr<CTVShader>& shader, const std::string& technique) {
  if (shader) shader->SetTechnique(technique);
}

void SetFloat(const std::shared_ptr<CTVShader>& shader, const char* name, float value) {
  if (shader) shader->SetEffectParamFloat(name, value);
}

void SetVector4(const std::shared_ptr<CTVShader>& shader, const char* name, const cTV_4DVECTOR& v) {
  if (shader) shader->SetEffectParamVector4(name, v);
}

void SetVector3(const std::shared_ptr<CTVShader>& shader, const char* name, const cTV_3DVECTOR& v) {
  if (shader) shader->SetEffectParamVector3(name, v);
}

void SetVector2(const std::shared_ptr<CTVShader>& shader, const char* name, const cTV_2DVECTOR& v) {
  if (shader) shader->SetEffectParamVector2(name, v);
}

void SetTexture(const std::shared_ptr<CTVShader>& shader, const char* name, int texture) {
  if (shader) shader->SetEffectParamTexture(name, texture);
}

void SetTimePeriod(const std::shared_ptr<CTVShader>& shader, float period) {
  if (shader) shader->SetTimePeriod(period);
}

// Destroy has to come before the reset, which gives up the pointer. The caller's own handle is
// cleared through the reference, so a second call does nothing.
void DestroyShader(std::shared_ptr<CTVShader>& shader) {
  if (shader) shader->Destroy();
  shader.reset();
}

void WriteInt(xmlNode* node, const char* name, int value) {
  brushxml::SetInt(node, name, value);
}

int ReadInt(const xmlNode* node, const char* name) {
  return brushxml::Int(node, name);
}

void WriteFloat(xmlNode* node, const char* name, float value) {
  brushxml::SetFloat(node, name, value);
}

float ReadFloat(const xmlNode* node, const char* name) {
  return brushxml::Float(node, name);
}

// Keeps the key name in one place beside ReadSpecularPower, so effects cannot save and load under
// different names.
void WriteSpecularPower(xmlNode* node, float power) {
  brushxml::SetFloat(node, "SpecularPower", power);
}

float ReadSpecularPower(const xmlNode* node) {
  return brushxml::Float(node, "SpecularPower");
}

std::string TechniqueName(const std::vector<std::string>& table, int n) {
  // The negative test comes first because the cast would turn -1 into a huge index. With eight
  // entries, 7 gives the last name and 8 gives an empty string, as does any number on an empty
  // table.
  if (n < 0 || static_cast<std::size_t>(n) >= table.size()) return {};
  return table[static_cast<std::size_t>(n)];
}

}  // namespace velmor::effects
