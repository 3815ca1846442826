/*
 * Keeps the settings of two water effects, carries them to and from XML and hands them to shaders.
 * A setter stores its value before sending it, and importing only stores. The event horizon loads
 * a shader per instance in Init, lists it in ShaderList for the glow switches, and resends its
 * stored values whenever it is applied to a mesh or actor. The water effect works on one shader
 * common to its instances, so whatever was sent last holds for all of them, and its apply sends
 * just the time period.
 */
#include "engine/render/brushes/VelmorWaterEffects.h"

#include "engine/render/brushes/BrushXml.h"
#include "foundation/tv3d65/surfaces/CTVShader.h"

namespace fx = velmor::effects;
namespace bx = velmor::brushxml;

namespace {

// ReadLook looks up the same attribute names, so a name changed here must change there too, or the
// value is lost between export and import.
void WriteLook(xmlNode* node, float speed, const VelmorWaterLook& l) {
  bx::SetFloat(node, "Speed", speed);
  bx::SetFloat(node, "DarkColorR", l.DarkColor.x);
  bx::SetFloat(node, "DarkColorG", l.DarkColor.y);
  bx::SetFloat(node, "DarkColorB", l.DarkColor.z);
  bx::SetFloat(node, "LightColorR", l.LightColor.x);
  bx::SetFloat(node, "LightColorG", l.LightColor.y);
  bx::SetFloat(node, "LightColorB", l.LightColor.z);
  bx::SetFloat(node, "LightingColR", l.LightingCol.x);
  bx::SetFloat(node, "LightingColG", l.LightingCol.y);
  bx::SetFloat(node, "LightingColB", l.LightingCol.z);
  bx::SetFloat(node, "LightingDirX", l.LightingDir.x);
  bx::SetFloat(node, "LightingDirY", l.LightingDir.y);
  bx::SetFloat(node, "LightingDirZ", l.LightingDir.z);
  bx::SetFloat(node, "NormalTilingX", l.NormalTiling.X);
  bx::SetFloat(node, "NormalTilingY", l.NormalTiling.Y);
  bx::SetFloat(node, "SpecularTilingX", l.SpecularTiling.X);
  bx::SetFloat(node, "SpecularTilingY", l.SpecularTiling.Y);
}

// Overwrites the speed and the whole look. For an absent attribute the field takes whatever
// bx::Float returns, not its former value. Nothing is sent to a shader from here.
void ReadLook(const xmlNode* node, float& speed, VelmorWaterLook& l) {
  speed = bx::Float(node, "Speed");
  l.DarkColor = {bx::Float(node, "DarkColorR"), bx::Float(node, "DarkColorG"),
                 bx::Float(node, "DarkColorB")};
  l.LightColor = {bx::Float(node, "LightColorR"), bx::Float(node, "LightColorG"),
                  bx::Float(node, "LightColorB")};
  l.LightingCol = {bx::Float(node, "LightingColR"), bx::Float(node, "LightingColG"),
                   bx::Float(node, "LightingColB")};
  l.LightingDir = {bx::Float(node, "LightingDirX"), bx::Float(node, "LightingDirY"),
                   bx::Float(node, "LightingDirZ")};
  l.NormalTiling = {bx::Float(node, "NormalTilingX"), bx::Float(node, "NormalTilingY")};
  l.SpecularTiling = {bx::Float(node, "SpecularTilingX"), bx::Float(node, "SpecularTilingY")};
}

// The order the apply sends them in after the period.
void SendInApplyOrder(const std::shared_ptr<CTVShader>& s, float speed, const VelmorWaterLook& l) {
  fx::SetFloat(s, "waveMovementSpeed", speed);
  fx::SetVector3(s, "waterDarkColor", l.DarkColor);
  fx::SetVector3(s, "waterLightColor", l.LightColor);
  fx::SetVector2(s, "waveSize", l.NormalTiling);
  fx::SetVector2(s, "sparkleSize", l.SpecularTiling);
  fx::SetVector3(s, "lightDir", l.LightingDir);
}

// The technique belongs to the shader, not to a draw call, so it stays in force until the next
// switch. Event horizons that have not been initialised, or whose shader failed to load, are not
// in the list and are passed over.
int SwitchAll(const char* technique) {
  for (const auto& shader : VelmorBrushEffect_EventHorizonShader::ShaderList) {
    fx::SetTechnique(shader, technique);
  }
  return 0;
}

}  // namespace

// ---- Event horizon ----

VelmorBrushEffect_EventHorizonShader::VelmorBrushEffect_EventHorizonShader(
    const VelmorBrushEffect_EventHorizonShader& other)
    : VelmorBrushEffect(other), Look(other.Look), Speed(other.Speed) {}

// HandleLink points into the list only once Init has inserted the shader, so Linked must be
// checked before erasing. Erasing from a std::list leaves the links held by other instances valid.
// The entry goes first, so the list does not keep a shader that is being destroyed.
VelmorBrushEffect_EventHorizonShader::~VelmorBrushEffect_EventHorizonShader() {
  if (Linked) ShaderList.erase(HandleLink);
  fx::DestroyShader(ShaderHandle);
}

std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_EventHorizonShader::Create() {
  return std::make_shared<VelmorBrushEffect_EventHorizonShader>();
}

// The copy constructor takes over the look and speed but leaves Linked, HandleLink and
// ShaderHandle at their defaults. Otherwise two instances would erase the same list entry and
// destroy the same shader.
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_EventHorizonShader::Clone() {
  return std::make_shared<VelmorBrushEffect_EventHorizonShader>(*this);
}

int VelmorBrushEffect_EventHorizonShader::Init() {
  if (Initialized == 1) return 0;
  // Set before loading, so a failed load is not tried again on later calls. The result is 0 either
  // way; an empty ShaderHandle is the sign of failure.
  Initialized = 1;
  ShaderHandle = fx::LoadShader("Shaders/EventHorizon.fx", "EventHorizonShader");
  if (ShaderHandle) {
    HandleLink = ShaderList.insert(ShaderList.end(), ShaderHandle);
    Linked = true;
  }
  return 0;
}

// Sends the same six values as SendParameters in a different order. ApplyToActor uses
// SendParameters alone, so a parameter added just here would not reach a shader applied to an
// actor.
int VelmorBrushEffect_EventHorizonShader::SetShaderParams() {
  fx::SetVector3(ShaderHandle, "waterDarkColor", Look.DarkColor);
  fx::SetVector3(ShaderHandle, "waterLightColor", Look.LightColor);
  fx::SetFloat(ShaderHandle, "waveMovementSpeed", Speed);
  fx::SetVector2(ShaderHandle, "waveSize", Look.NormalTiling);
  fx::SetVector2(ShaderHandle, "sparkleSize", Look.SpecularTiling);
  fx::SetVector3(ShaderHandle, "lightDir", Look.LightingDir);
  return 0;
}

void VelmorBrushEffect_EventHorizonShader::SendParameters() {
  SendInApplyOrder(ShaderHandle, Speed, Look);
}

int VelmorBrushEffect_EventHorizonShader::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  SetShaderParams();
  fx::SetMeshShader(mesh, ShaderHandle, 0, group);
  fx::SetMeshFormat(mesh, 17);
  fx::SetMeshTextureClamping(mesh, 0);
  // A speed of 0 gives an infinite period, passed on as it is.
  fx::SetTimePeriod(ShaderHandle, 100.0f / Speed);
  SendParameters();
  return 0;
}

int VelmorBrushEffect_EventHorizonShader::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  fx::SetMeshFormat(mesh, 0);
  return 0;
}

// Sets no time period, unlike ApplyToMesh, so the shader keeps the one it already has.
int VelmorBrushEffect_EventHorizonShader::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, ShaderHandle, 1, group);
  SendParameters();
  return 0;
}

int VelmorBrushEffect_EventHorizonShader::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 0, group);
  return 0;
}

int VelmorBrushEffect_EventHorizonShader::ExportToNode(xmlNode* node) {
  WriteLook(node, Speed, Look);
  return 0;
}

// The shader sees the imported values at the next ApplyToMesh or ApplyToActor, or after a call to
// SetShaderParams.
int VelmorBrushEffect_EventHorizonShader::ImportFromNode(const xmlNode* node) {
  ReadLook(node, Speed, Look);
  return 0;
}

int VelmorBrushEffect_EventHorizonShader::SetDarkColor(float r, float g, float b) {
  Look.DarkColor = {r, g, b};
  fx::SetVector3(ShaderHandle, "waterDarkColor", Look.DarkColor);
  return 0;
}
int VelmorBrushEffect_EventHorizonShader::SetLightColor(float r, float g, float b) {
  Look.LightColor = {r, g, b};
  fx::SetVector3(ShaderHandle, "waterLightColor", Look.LightColor);
  return 0;
}
// Updates the speed parameter at once, but the time period is worked out in ApplyToMesh. Going
// from 4 to 5 leaves the period at 25 until the next mesh apply makes it 20.
int VelmorBrushEffect_EventHorizonShader::SetSpeed(float speed) {
  Speed = speed;
  fx::SetFloat(ShaderHandle, "waveMovementSpeed", Speed);
  return 0;
}
int VelmorBrushEffect_EventHorizonShader::SetNormalTiling(float u, float v) {
  Look.NormalTiling = {u, v};
  fx::SetVector2(ShaderHandle, "waveSize", Look.NormalTiling);
  return 0;
}
int VelmorBrushEffect_EventHorizonShader::SetSpecularTiling(float u, float v) {
  Look.SpecularTiling = {u, v};
  fx::SetVector2(ShaderHandle, "sparkleSize", Look.SpecularTiling);
  return 0;
}
int VelmorBrushEffect_EventHorizonShader::SetLightDirection(float x, float y, float z) {
  Look.LightingDir = {x, y, z};
  fx::SetVector3(ShaderHandle, "lightDir", Look.LightingDir);
  return 0;
}
int VelmorBrushEffect_EventHorizonShader::SetLightingCol(float r, float g, float b) {
  Look.LightingCol = {r, g, b};
  return 0;
}

// Selects the technique used for normal drawing as well, so event horizons keep their usual look
// in this pass.
int VelmorBrushEffect_EventHorizonShader::PrepareForGlowPass_Glow() {
  return SwitchAll("TSM2");
}
// Must be paired with RestoreFromGlowPass_NoGlow, or the event horizons would go on drawing with
// NOGLOW in the main scene.
int VelmorBrushEffect_EventHorizonShader::PrepareForGlowPass_NoGlow() {
  return SwitchAll("NOGLOW");
}
int VelmorBrushEffect_EventHorizonShader::RestoreFromGlowPass_Glow() {
  return SwitchAll("TSM2");
}
int VelmorBrushEffect_EventHorizonShader::RestoreFromGlowPass_NoGlow() {
  return SwitchAll("TSM2");
}

// ---- Water ----

int VelmorBrushEffect_WaterShader::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, SharedShader, 0, group);
  fx::SetMeshFormat(mesh, 17);
  fx::SetMeshTextureClamping(mesh, 0);
  // Speed is per instance but the shader is shared, so the last apply decides the period for all:
  // applying speed 2 and then speed 5 leaves 100 / 5 = 20 for both.
  fx::SetTimePeriod(SharedShader, 100.0f / Speed);
  return 0;
}

int VelmorBrushEffect_WaterShader::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  fx::SetMeshFormat(mesh, 0);
  return 0;
}

int VelmorBrushEffect_WaterShader::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, SharedShader, 1, group);
  return 0;
}

int VelmorBrushEffect_WaterShader::ExportToNode(xmlNode* node) {
  WriteLook(node, Speed, Look);
  return 0;
}

// The speed goes to this instance, while the look is class-wide and changes for every water
// effect. Constructing or cloning another one afterwards puts the look back to the defaults, so
// import after those.
int VelmorBrushEffect_WaterShader::ImportFromNode(const xmlNode* node) {
  ReadLook(node, Speed, Look);
  return 0;
}

int VelmorBrushEffect_WaterShader::SetDarkColor(float r, float g, float b) {
  Look.DarkColor = {r, g, b};
  fx::SetVector3(SharedShader, "waterDarkColor", Look.DarkColor);
  return 0;
}
int VelmorBrushEffect_WaterShader::SetLightColor(float r, float g, float b) {
  Look.LightColor = {r, g, b};
  fx::SetVector3(SharedShader, "waterLightColor", Look.LightColor);
  return 0;
}
// The stored speed is this instance's own, yet the parameter lands on the shared shader and so
// affects the other instances' water too.
int VelmorBrushEffect_WaterShader::SetSpeed(float speed) {
  Speed = speed;
  fx::SetFloat(SharedShader, "waveMovementSpeed", Speed);
  return 0;
}
int VelmorBrushEffect_WaterShader::SetNormalTiling(float u, float v) {
  Look.NormalTiling = {u, v};
  fx::SetVector2(SharedShader, "waveSize", Look.NormalTiling);
  return 0;
}
int VelmorBrushEffect_WaterShader::SetSpecularTiling(float u, float v) {
  Look.SpecularTiling = {u, v};
  fx::SetVector2(SharedShader, "sparkleSize", Look.SpecularTiling);
  return 0;
}
int VelmorBrushEffect_WaterShader::SetLightDirection(float x, float y, float z) {
  Look.LightingDir = {x, y, z};
  fx::SetVector3(SharedShader, "lightDir", Look.LightingDir);
  return 0;
}
int VelmorBrushEffect_WaterShader::SetLightingCol(float r, float g, float b) {
  Look.LightingCol = {r, g, b};
  return 0;
}
