/*
 * Creates, loads, applies and saves five kinds of brush effect. An effect is created or cloned,
 * may take its settings from an XML node, loads its shader in Instantiate or Init, and is then put
 * on one group of a mesh or actor by an Apply method that also sends settings to the shader.
 * Loading has to come before applying, because the helpers skip a null shader and the group would
 * be handed none. Both fur effects overwrite some imported settings when they load. The int
 * methods here return 0 whatever happens, so a caller cannot learn of a failed load from the
 * result.
 */
#include "engine/render/brushes/VelmorOwnShaderEffects.h"

#include "engine/render/brushes/BrushXml.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"

namespace fx = velmor::effects;
namespace bx = velmor::brushxml;

// The shader belongs to this instance alone, so it is destroyed here and not merely dropped. An
// effect that was never instantiated has a null handle, which DestroyShader accepts.
VelmorOwnShaderEffect::~VelmorOwnShaderEffect() {
  fx::DestroyShader(ShaderHandle);
}

// ---- Glass ----

std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_GlassShader1::Create() {
  return std::make_shared<VelmorBrushEffect_GlassShader1>();
}
// The copy runs through the VelmorOwnShaderEffect copy constructor, which leaves ShaderHandle
// null. That keeps the clone's destructor from destroying the shader the original still uses.
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_GlassShader1::Clone() {
  return std::make_shared<VelmorBrushEffect_GlassShader1>(*this);
}
// Touches no setting, so colour values imported earlier survive the load. Without an engine the
// handle becomes null and the result is still 0.
int VelmorBrushEffect_GlassShader1::Instantiate() {
  ShaderHandle = fx::LoadShader("Shaders/Glass1.fx", "GlassShader1");
  return 0;
}
// SetContrast and SetBrightness only store their values, so this is where a changed ColorFactor or
// ColorAdd reaches the shader. After changing either one, apply the effect again.
int VelmorBrushEffect_GlassShader1::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetFloat(ShaderHandle, "ColorFactor", ColorFactor);
  fx::SetFloat(ShaderHandle, "ColorAdd", ColorAdd);
  fx::SetMeshFormat(mesh, 17);
  fx::SetMeshShader(mesh, ShaderHandle, 0, group);
  // Runs after the format change, so the normals are updated on a mesh already in format 17.
  mesh.UpdateNormals();
  return 0;
}
// Sets the format to 0, not to whatever the mesh had before ApplyToMesh; the earlier format is not
// remembered.
int VelmorBrushEffect_GlassShader1::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshFormat(mesh, 0);
  fx::SetMeshShader(mesh, nullptr, 0, group);
  return 0;
}
// Unlike the mesh path there is no format step, and the shader is set with flag 1 instead of 0.
// RemoveFromActor passes the same flag.
int VelmorBrushEffect_GlassShader1::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetFloat(ShaderHandle, "ColorFactor", ColorFactor);
  fx::SetFloat(ShaderHandle, "ColorAdd", ColorAdd);
  fx::SetActorShader(actor, ShaderHandle, 1, group);
  actor.UpdateNormals();
  return 0;
}
int VelmorBrushEffect_GlassShader1::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 1, group);
  return 0;
}
int VelmorBrushEffect_GlassShader1::ExportToNode(xmlNode* node) {
  bx::SetFloat(node, "ColorFactor", ColorFactor);
  bx::SetFloat(node, "ColorAdd", ColorAdd);
  return 0;
}
// Only the fields change. A shader already in use keeps its old values until the next apply.
int VelmorBrushEffect_GlassShader1::ImportFromNode(const xmlNode* node) {
  ColorFactor = bx::Float(node, "ColorFactor");
  ColorAdd = bx::Float(node, "ColorAdd");
  return 0;
}

// ---- Fur ----

std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_FurShader1::Create() {
  return std::make_shared<VelmorBrushEffect_FurShader1>();
}
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_FurShader1::Clone() {
  return std::make_shared<VelmorBrushEffect_FurShader1>(*this);
}
// Only the light is reset; U, V, FurHeight and LightRange keep what was imported. A brush read
// with FurHeight 0.05 and LightPositionY 20 ends up with 0.05 and 50. A light meant to last must
// be set after this call.
int VelmorBrushEffect_FurShader1::Instantiate() {
  ShaderHandle = fx::LoadShader("Shaders/Fur1.fx", "FurShader1");
  // The light the brush was read with gives way to the standard one.
  LightColor = {1, 1, 1, 1};
  LightPosition = {0, 50, -100, 1};
  return 0;
}
// Sends all six settings in one place, so the mesh and actor paths cannot drift apart. A new
// setting needs a line here as well as in its setter and in the export and import pair.
void VelmorBrushEffect_FurShader1::SendParameters() {
  fx::SetFloat(ShaderHandle, "U", U);
  fx::SetFloat(ShaderHandle, "V", V);
  fx::SetFloat(ShaderHandle, "FurHeight", FurHeight);
  fx::SetVector4(ShaderHandle, "LightPosition", LightPosition);
  fx::SetVector4(ShaderHandle, "LightColor", LightColor);
  fx::SetFloat(ShaderHandle, "LightRange", LightRange);
}
// The parameters are set on the shader and not on the group, so all groups using this instance
// show the same fur. Different looks need separate instances.
int VelmorBrushEffect_FurShader1::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, ShaderHandle, 0, group);
  SendParameters();
  return 0;
}
int VelmorBrushEffect_FurShader1::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  return 0;
}
int VelmorBrushEffect_FurShader1::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, ShaderHandle, 0, group);
  SendParameters();
  return 0;
}
int VelmorBrushEffect_FurShader1::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 0, group);
  return 0;
}
// Like the other fur setters, this does two things: the field keeps the value for export and later
// applies, and the direct send updates groups already using the shader. Before Instantiate the
// send is skipped and only the field changes.
int VelmorBrushEffect_FurShader1::SetLightRange(float f) {
  LightRange = f;
  fx::SetFloat(ShaderHandle, "LightRange", f);
  return 0;
}
int VelmorBrushEffect_FurShader1::SetFurHeight(float f) {
  FurHeight = f;
  fx::SetFloat(ShaderHandle, "FurHeight", f);
  return 0;
}
int VelmorBrushEffect_FurShader1::SetU(float f) {
  U = f;
  fx::SetFloat(ShaderHandle, "U", f);
  return 0;
}
int VelmorBrushEffect_FurShader1::SetV(float f) {
  V = f;
  fx::SetFloat(ShaderHandle, "V", f);
  return 0;
}
// Goes through both setters, so each value is stored and sent just as if set on its own.
int VelmorBrushEffect_FurShader1::SetUV(float u, float v) {
  SetU(u);
  return SetV(v);
}
int VelmorBrushEffect_FurShader1::SetLightPosition(float x, float y, float z, float w) {
  LightPosition = {x, y, z, w};
  fx::SetVector4(ShaderHandle, "LightPosition", LightPosition);
  return 0;
}
// Colours share the vector type with positions: red is in x, green in y, blue in z and alpha in w.
// GetLightColor and the node methods rely on the same order.
int VelmorBrushEffect_FurShader1::SetLightColor(float r, float g, float b, float a) {
  LightColor = {r, g, b, a};
  fx::SetVector4(ShaderHandle, "LightColor", LightColor);
  return 0;
}
int VelmorBrushEffect_FurShader1::GetUV(float& u, float& v) const {
  u = U, v = V;
  return 0;
}
int VelmorBrushEffect_FurShader1::GetLightPosition(float& x, float& y, float& z, float& w) const {
  x = LightPosition.x, y = LightPosition.y, z = LightPosition.z, w = LightPosition.w;
  return 0;
}
int VelmorBrushEffect_FurShader1::GetLightColor(float& r, float& g, float& b, float& a) const {
  r = LightColor.x, g = LightColor.y, b = LightColor.z, a = LightColor.w;
  return 0;
}
// Each vector is spread over four keys, one per component. ImportFromNode reads the same key
// names, so a rename has to be made in both or the value no longer comes back.
int VelmorBrushEffect_FurShader1::ExportToNode(xmlNode* node) {
  bx::SetFloat(node, "U", U);
  bx::SetFloat(node, "V", V);
  bx::SetFloat(node, "FurHeight", FurHeight);
  bx::SetFloat(node, "LightPositionX", LightPosition.x);
  bx::SetFloat(node, "LightPositionY", LightPosition.y);
  bx::SetFloat(node, "LightPositionZ", LightPosition.z);
  bx::SetFloat(node, "LightPositionW", LightPosition.w);
  bx::SetFloat(node, "LightColorR", LightColor.x);
  bx::SetFloat(node, "LightColorG", LightColor.y);
  bx::SetFloat(node, "LightColorB", LightColor.z);
  bx::SetFloat(node, "LightColorA", LightColor.w);
  bx::SetFloat(node, "LightRange", LightRange);
  return 0;
}
// Nothing is sent to the shader here. The light read here lasts only if Instantiate does not run
// afterwards, since that call replaces it.
int VelmorBrushEffect_FurShader1::ImportFromNode(const xmlNode* node) {
  U = bx::Float(node, "U");
  V = bx::Float(node, "V");
  FurHeight = bx::Float(node, "FurHeight");
  LightPosition = {bx::Float(node, "LightPositionX"), bx::Float(node, "LightPositionY"),
                   bx::Float(node, "LightPositionZ"), bx::Float(node, "LightPositionW")};
  LightColor = {bx::Float(node, "LightColorR"), bx::Float(node, "LightColorG"),
                bx::Float(node, "LightColorB"), bx::Float(node, "LightColorA")};
  LightRange = bx::Float(node, "LightRange");
  return 0;
}

// ---- Parallax fur ----

std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_FurShader2::Create() {
  return std::make_shared<VelmorBrushEffect_FurShader2>();
}
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_FurShader2::Clone() {
  return std::make_shared<VelmorBrushEffect_FurShader2>(*this);
}
// Instantiate simply calls this. The four float settings are 0 in a new object until now, and
// imported ones are replaced: a UVTilingValue read as 5 becomes 3. Values set or imported after
// this call stay.
int VelmorBrushEffect_FurShader2::Init() {
  ShaderHandle = fx::LoadShader("Shaders/FurParallax3D.fx", "FurShader2");
  // Instantiation sets the look the shader was made for, whatever the brush was read with.
  ParallaxValue = 0.15f;
  WavingValue = 2.0f;
  UVTilingValue = 3.0f;
  LightLeakingValue = 0.4f;
  LightVector = {0, -1, 0, 0};
  return 0;
}
void VelmorBrushEffect_FurShader2::SendParameters() {
  // FurTexture is 0 until LoadFurTexture has succeeded in reaching the texture factory, and that 0
  // is then what gets sent.
  fx::SetTexture(ShaderHandle, "Tex3D", FurTexture);
  fx::SetFloat(ShaderHandle, "parallax", ParallaxValue);
  fx::SetFloat(ShaderHandle, "waving", WavingValue);
  fx::SetFloat(ShaderHandle, "tiling", UVTilingValue);
  fx::SetVector4(ShaderHandle, "lightDir", cTV_4DVECTOR{0, -1, 0, 0});
}
// Parameters go out before the shader is attached, the reverse of FurShader1. Both orders write to
// the same shader object. The setters of this class only store, so a change shows after the next
// apply.
int VelmorBrushEffect_FurShader2::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  SendParameters();
  fx::SetMeshShader(mesh, ShaderHandle, 0, group);
  return 0;
}
int VelmorBrushEffect_FurShader2::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  return 0;
}
int VelmorBrushEffect_FurShader2::ApplyToActor(Velmor3DActor& actor, int group) {
  SendParameters();
  fx::SetActorShader(actor, ShaderHandle, 0, group);
  return 0;
}
int VelmorBrushEffect_FurShader2::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 0, group);
  return 0;
}
// Without an engine or a texture factory the previous FurTexture stays and the result is still 0.
// A newly loaded texture reaches the shader at the next apply, through SendParameters.
int VelmorBrushEffect_FurShader2::LoadFurTexture(const std::string& file) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVTextureFactory) {
    FurTexture = engine->TVTextureFactory->LoadVolumeTexture(file, "FurShader2Volume", 0, 0);
  }
  return 0;
}
int VelmorBrushEffect_FurShader2::ExportToNode(xmlNode* node) {
  bx::SetFloat(node, "ParallaxValue", ParallaxValue);
  bx::SetFloat(node, "WavingValue", WavingValue);
  bx::SetFloat(node, "UVTilingValue", UVTilingValue);
  bx::SetFloat(node, "LightLeakingValue", LightLeakingValue);
  bx::SetFloat(node, "LightVectorX", LightVector.x);
  bx::SetFloat(node, "LightVectorY", LightVector.y);
  bx::SetFloat(node, "LightVectorZ", LightVector.z);
  bx::SetFloat(node, "LightVectorW", LightVector.w);
  return 0;
}
// Key names must stay equal to those in ExportToNode. Calling Init after this replaces everything
// read here.
int VelmorBrushEffect_FurShader2::ImportFromNode(const xmlNode* node) {
  ParallaxValue = bx::Float(node, "ParallaxValue");
  WavingValue = bx::Float(node, "WavingValue");
  UVTilingValue = bx::Float(node, "UVTilingValue");
  LightLeakingValue = bx::Float(node, "LightLeakingValue");
  LightVector = {bx::Float(node, "LightVectorX"), bx::Float(node, "LightVectorY"),
                 bx::Float(node, "LightVectorZ"), bx::Float(node, "LightVectorW")};
  return 0;
}

// ---- Velvety pulse ----

std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_VelvetyPulseShader::Create() {
  return std::make_shared<VelmorBrushEffect_VelvetyPulseShader>();
}
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_VelvetyPulseShader::Clone() {
  return std::make_shared<VelmorBrushEffect_VelvetyPulseShader>(*this);
}
// TechniqueNames is static and shared by all instances, so only the first Init fills it. After
// ResetClassState has emptied it, the next Init fills it again; until then a lookup gives an empty
// name.
int VelmorBrushEffect_VelvetyPulseShader::Init() {
  if (TechniqueNames.empty()) {
    TechniqueNames = {"", "UnTextured", "Textured", "UntexturedPS", "TexturedPS"};
  }
  ShaderHandle = fx::LoadShader("Shaders/VelvetyPulse.fx", "VelvetyPulseShader");
  return 0;
}
int VelmorBrushEffect_VelvetyPulseShader::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, ShaderHandle, 0, group);
  // Technique is a position in the table: 2 gives "Textured" and 4 gives "TexturedPS". With five
  // entries, 5 or a negative number gives an empty name instead of reading outside the table.
  fx::SetTechnique(ShaderHandle, fx::TechniqueName(TechniqueNames, Technique));
  fx::SetFloat(ShaderHandle, "PulseRate", PulseRate);
  fx::SetFloat(ShaderHandle, "HalfPulseRate", HalfPulseRate);
  return 0;
}
int VelmorBrushEffect_VelvetyPulseShader::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  return 0;
}
int VelmorBrushEffect_VelvetyPulseShader::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, ShaderHandle, 0, group);
  fx::SetTechnique(ShaderHandle, fx::TechniqueName(TechniqueNames, Technique));
  fx::SetFloat(ShaderHandle, "PulseRate", PulseRate);
  fx::SetFloat(ShaderHandle, "HalfPulseRate", HalfPulseRate);
  return 0;
}
int VelmorBrushEffect_VelvetyPulseShader::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 0, group);
  return 0;
}
// Keeps HalfPulseRate at half of PulseRate: a period of 3 stores and sends 3 and 1.5. Writing
// PulseRate directly would leave the two out of step.
int VelmorBrushEffect_VelvetyPulseShader::SetPeriod(float p) {
  PulseRate = p;
  HalfPulseRate = p * 0.5f;
  fx::SetFloat(ShaderHandle, "PulseRate", PulseRate);
  fx::SetFloat(ShaderHandle, "HalfPulseRate", HalfPulseRate);
  return 0;
}
// HalfPulseRate is left out because it follows from PulseRate; ImportFromNode works it out again,
// so a node cannot hold a mismatched pair.
int VelmorBrushEffect_VelvetyPulseShader::ExportToNode(xmlNode* node) {
  bx::SetInt(node, "Technique", Technique);
  bx::SetFloat(node, "PulseRate", PulseRate);
  return 0;
}
int VelmorBrushEffect_VelvetyPulseShader::ImportFromNode(const xmlNode* node) {
  Technique = bx::Int(node, "Technique");
  PulseRate = bx::Float(node, "PulseRate");
  HalfPulseRate = PulseRate * 0.5f;
  return 0;
}

// ---- Parallax map ----

std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_ParallaxMap2::Create() {
  return std::make_shared<VelmorBrushEffect_ParallaxMap2>();
}
std::shared_ptr<VelmorBrushEffect> VelmorBrushEffect_ParallaxMap2::Clone() {
  return std::make_shared<VelmorBrushEffect_ParallaxMap2>(*this);
}
// The order of the table gives Technique its meaning. "Ambient" is at 1 and each light count sits
// one place higher than its number, so three lights are Technique 4 and six are 7. Inserting a
// name would shift the numbers already saved in brushes.
int VelmorBrushEffect_ParallaxMap2::Init() {
  if (TechniqueNames.empty()) {
    TechniqueNames = {"", "Ambient", "Light1", "Light2", "Light3", "Light4", "Light5", "Light6"};
  }
  ShaderHandle = fx::LoadShader("Shaders/ParallaxMap2.fx", "ParallaxMap2Shader");
  return 0;
}
// SetTechnique only stores the number, so a new light count shows after the next apply, whereas
// SetHeight and SetBiasHeight reach a loaded shader at once.
int VelmorBrushEffect_ParallaxMap2::ApplyToMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, ShaderHandle, 0, group);
  fx::SetTechnique(ShaderHandle, fx::TechniqueName(TechniqueNames, Technique));
  fx::SetFloat(ShaderHandle, "Heightvec", height);
  fx::SetFloat(ShaderHandle, "BiasHeight", BiasHeight);
  fx::SetMeshFormat(mesh, 17);
  return 0;
}
int VelmorBrushEffect_ParallaxMap2::RemoveFromMesh(Velmor3DMesh& mesh, int group) {
  fx::SetMeshShader(mesh, nullptr, 0, group);
  fx::SetMeshFormat(mesh, 0);
  return 0;
}
// Uses flag 1 where the mesh path uses 0, and sets no format; RemoveFromActor matches it.
int VelmorBrushEffect_ParallaxMap2::ApplyToActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, ShaderHandle, 1, group);
  fx::SetTechnique(ShaderHandle, fx::TechniqueName(TechniqueNames, Technique));
  fx::SetFloat(ShaderHandle, "Heightvec", height);
  fx::SetFloat(ShaderHandle, "BiasHeight", BiasHeight);
  return 0;
}
int VelmorBrushEffect_ParallaxMap2::RemoveFromActor(Velmor3DActor& actor, int group) {
  fx::SetActorShader(actor, nullptr, 1, group);
  return 0;
}
// One value goes by three names: the field is height, the shader parameter is "Heightvec" and the
// node key is "Height".
int VelmorBrushEffect_ParallaxMap2::SetHeight(float f) {
  height = f;
  fx::SetFloat(ShaderHandle, "Heightvec", f);
  return 0;
}
int VelmorBrushEffect_ParallaxMap2::SetBiasHeight(float f) {
  BiasHeight = f;
  fx::SetFloat(ShaderHandle, "BiasHeight", f);
  return 0;
}
int VelmorBrushEffect_ParallaxMap2::ExportToNode(xmlNode* node) {
  bx::SetInt(node, "Technique", Technique);
  bx::SetFloat(node, "Height", height);
  bx::SetFloat(node, "BiasHeight", BiasHeight);
  return 0;
}
// Technique is taken unchecked; the range test happens in TechniqueName when the effect is
// applied.
int VelmorBrushEffect_ParallaxMap2::ImportFromNode(const xmlNode* node) {
  Technique = bx::Int(node, "Technique");
  height = bx::Float(node, "Height");
  BiasHeight = bx::Float(node, "BiasHeight");
  return 0;
}
