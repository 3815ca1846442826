/*
 * Holds a surface's colours, power and opacity, and mirrors them into a 3D-engine material once
 * Instantiate has been called. The fields are the master copy: setters write them first and then
 * pass the value on, while getters read only the fields. The Instantiated flag decides whether a
 * setter goes on to the factory, and TVMaterial is the index used there.
 */
#include "engine/render/brushes/VelmorMaterial.h"

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/tv3d65/surfaces/CTVMaterialFactory.h"

namespace {

// The engine's material factory, or null before start-up (the material stays a value holder).
CTVMaterialFactory* Factory() {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  return engine ? engine->TVMaterialFactory.get() : nullptr;
}

// Shared by the four Getf functions, which hand a colour back through references; the returned 0
// carries no information.
int Out(const cTV_COLOR& c, float& r, float& g, float& b, float& a) {
  r = c.r, g = c.g, b = c.b, a = c.a;
  return 0;
}

}  // namespace

std::shared_ptr<VelmorMaterial> VelmorMaterial::Clone() {
  auto copy = std::make_shared<VelmorMaterial>();
  copy->Ambient = Ambient;
  copy->Diffuse = Diffuse;
  copy->Emissive = Emissive;
  copy->Specular = Specular;
  copy->SpecularPower = SpecularPower;
  copy->Opacity = Opacity;
  // The flag and the index are not copied above. With a copied index, a setter on the clone would
  // recolour the original's material; Instantiate asks the factory for a new one instead.
  if (Instantiated == 1) copy->Instantiate();
  return copy;
}

int VelmorMaterial::SetAmbient(float r, float g, float b, float a) {
  Ambient = {r, g, b, a};
  // Before Instantiate only the field changes, and Instantiate pushes the stored colour later. The
  // other colour setters and SetPower follow the same scheme.
  if (Instantiated == 1) {
    // The factory is looked up on each call, so with no engine present the field is still updated
    // and the push is left out.
    if (auto* f = Factory()) f->SetAmbient(TVMaterial, r, g, b, a);
  }
  return 0;
}

int VelmorMaterial::SetDiffuse(float r, float g, float b, float a) {
  Diffuse = {r, g, b, a};
  if (Instantiated == 1) {
    if (auto* f = Factory()) f->SetDiffuse(TVMaterial, r, g, b, a);
  }
  return 0;
}

int VelmorMaterial::SetEmissive(float r, float g, float b, float a) {
  Emissive = {r, g, b, a};
  if (Instantiated == 1) {
    if (auto* f = Factory()) f->SetEmissive(TVMaterial, r, g, b, a);
  }
  return 0;
}

int VelmorMaterial::SetSpecular(float r, float g, float b, float a) {
  Specular = {r, g, b, a};
  if (Instantiated == 1) {
    if (auto* f = Factory()) f->SetSpecular(TVMaterial, r, g, b, a);
  }
  return 0;
}

cTV_COLOR VelmorMaterial::GetAmbient() {
  return Ambient;
}
cTV_COLOR VelmorMaterial::GetDiffuse() {
  return Diffuse;
}
cTV_COLOR VelmorMaterial::GetEmissive() {
  return Emissive;
}
cTV_COLOR VelmorMaterial::GetSpecular() {
  return Specular;
}
float VelmorMaterial::GetPower() {
  return SpecularPower;
}
float VelmorMaterial::GetOpacity() {
  return Opacity;
}

int VelmorMaterial::SetPower(float p) {
  SpecularPower = p;
  if (Instantiated == 1) {
    if (auto* f = Factory()) f->SetPower(TVMaterial, p);
  }
  return 0;
}

int VelmorMaterial::SetOpacity(float o) {
  Opacity = o;
  if (Instantiated == 1) {
    if (auto* f = Factory()) f->SetOpacity(TVMaterial, o);
  }
  return 0;
}

int VelmorMaterial::GetfSpecular(float& r, float& g, float& b, float& a) {
  return Out(Specular, r, g, b, a);
}
int VelmorMaterial::GetfAmbient(float& r, float& g, float& b, float& a) {
  return Out(Ambient, r, g, b, a);
}
int VelmorMaterial::GetfDiffuse(float& r, float& g, float& b, float& a) {
  return Out(Diffuse, r, g, b, a);
}
int VelmorMaterial::GetfEmissive(float& r, float& g, float& b, float& a) {
  return Out(Emissive, r, g, b, a);
}

int VelmorMaterial::Instantiate() {
  // A second call must not create another material, because the new index would replace the one in
  // use.
  if (Instantiated == 1) return 0;
  Instantiated = 1;
  CTVMaterialFactory* f = Factory();
  if (!f) return 0;
  TVMaterial = f->CreateMaterial("");
  // Colours set while this was a plain value holder reach the engine here for the first time.
  f->SetAmbient(TVMaterial, Ambient.r, Ambient.g, Ambient.b, Ambient.a);
  f->SetDiffuse(TVMaterial, Diffuse.r, Diffuse.g, Diffuse.b, Diffuse.a);
  f->SetEmissive(TVMaterial, Emissive.r, Emissive.g, Emissive.b, Emissive.a);
  f->SetSpecular(TVMaterial, Specular.r, Specular.g, Specular.b, Specular.a);
  f->SetPower(TVMaterial, SpecularPower);
  return 0;
}
