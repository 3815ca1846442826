// Lights: the engine light behind each one, the developer marker, the light element and copies.

#include "game/world/lights/VelmorLight.h"

#include <libxml/tree.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/files/DataFiles.h"
#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DLight.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "foundation/tv3d65/surfaces/CTVLightEngine.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/prefabs/VelmorPrefab.h"

namespace {

// Never destroyed: a level still held when the process ends releases its lights after the
// function statics are gone, and each light leaves this list as it goes.
std::vector<VelmorLight*>& Lights() {
  static auto* lights = new std::vector<VelmorLight*>();
  return *lights;
}

// A light that is not in the list leaves it unchanged. This matters because Destroy and later the
// destructor both call it for the same light.
void Unlist(VelmorLight* light) {
  auto& lights = Lights();
  lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
}

// Clearing the list only forgets the pointers; the lights themselves are untouched, and when one
// goes later its Unlist simply finds nothing.
const velmor::ClassStateReset g_reset("VelmorLight", velmor::StateLayer::Game, [] {
  Lights().clear();
  VelmorLight::LightIconMesh.reset();
  VelmorLight::MarkerBrush.reset();
});

VelmorGraphicsEngine* Graphics() {
  return VelmorGame::GraphicsEngine.get();
}

// Null when either the graphics engine or its light engine is missing, so callers test one pointer
// for both cases.
CTVLightEngine* LightEngine() {
  VelmorGraphicsEngine* engine = Graphics();
  return engine ? engine->TVLightEngine.get() : nullptr;
}

// Falls back to a library of its own, so GetQuaternion can still compute a rotation when no
// graphics engine is running.
CTVMathLibrary& Maths() {
  if (VelmorGraphicsEngine* engine = Graphics()) {
    if (engine->TVMathLibrary) return *engine->TVMathLibrary;
  }
  static CTVMathLibrary standalone;
  return standalone;
}

// The light element's attributes, in the order they are written. A number that does not read is
// 0 with a warning; a flag other than "True" or "False", or none, keeps its value.
using Kind = velmor::world::FieldKind;
using L = VelmorLight;
// SaveToNode and LoadFromNode both work from this table, so an entry added here is written and
// read alike. Managed is not listed: a light read from an element keeps the default of 1.
const velmor::world::Field<VelmorLight> kFields[] = {
    {"LightName", &L::Name, Kind::kNameOrKeep},
    {"XDirection", &L::XDirection, Kind::kFloat},
    {"YDirection", &L::YDirection, Kind::kFloat},
    {"ZDirection", &L::ZDirection, Kind::kFloat},
    {"ColorR", &L::ColorR, Kind::kFloat},
    {"ColorG", &L::ColorG, Kind::kFloat},
    {"ColorB", &L::ColorB, Kind::kFloat},
    {"AmbientColorR", &L::AmbientColorR, Kind::kFloat},
    {"AmbientColorG", &L::AmbientColorG, Kind::kFloat},
    {"AmbientColorB", &L::AmbientColorB, Kind::kFloat},
    {"DiffuseColorR", &L::DiffuseColorR, Kind::kFloat},
    {"DiffuseColorG", &L::DiffuseColorG, Kind::kFloat},
    {"DiffuseColorB", &L::DiffuseColorB, Kind::kFloat},
    {"SpecularColorR", &L::SpecularColorR, Kind::kFloat},
    {"SpecularColorG", &L::SpecularColorG, Kind::kFloat},
    {"SpecularColorB", &L::SpecularColorB, Kind::kFloat},
    {"SpecularLevel", &L::SpecularLevel, Kind::kFloat},
    {"BumpSpecularEnabled", &L::BumpSpecularEnabled, Kind::kTrueFalseOrKeep},
    {"PointLightApproximationEnabled", &L::PointLightApproximationEnabled, Kind::kTrueFalseOrKeep},
    {"Radius", &L::Radius, Kind::kFloat},
    {"Phi", &L::Phi, Kind::kFloat},
    {"Theta", &L::Theta, Kind::kFloat},
    {"Enabled", &L::Enabled, Kind::kTrueFalseOrKeep},
    {"LightMappingEnabled", &L::LightMappingEnabled, Kind::kTrueFalseOrKeep},
};

void Store3(float& a, float& b, float& c, float x, float y, float z) {
  a = x;
  b = y;
  c = z;
}

void Read3(float a, float b, float c, float& x, float& y, float& z) {
  x = a;
  y = b;
  z = c;
}

// The constructor of T fixes the light type, whatever the node says. A null node gives a light
// with its defaults, because LoadFromNode then returns at once.
template <class T>
std::shared_ptr<T> ReadLight(xmlNode* node) {
  auto light = std::make_shared<T>();
  light->LoadFromNode(node);
  return light;
}

}  // namespace

std::shared_ptr<Velmor3DMesh> VelmorLight::LightIconMesh;
std::shared_ptr<VelmorBrush> VelmorLight::MarkerBrush;

// The list holds a raw pointer that owns nothing, so the destructor has to take it out again.
VelmorLight::VelmorLight(int lightType) : LightType(lightType) {
  VelmorLight::SetObjectType();
  Lights().push_back(this);
}

// Only the listing is undone here; deleting the engine light by its handle is the work of Destroy.
VelmorLight::~VelmorLight() {
  Unlist(this);
}

// This is the live list, not a copy: making or destroying a light while walking it changes it
// under the loop.
const std::vector<VelmorLight*>& VelmorLight::AllLights() {
  return Lights();
}

// Each class passes its own type to the base constructor, so the kind asked for and LightType
// agree. Any other number, such as 0, gives null, which CreateFromNode and Clone hand on to their
// callers.
std::shared_ptr<VelmorLight> VelmorLight::CreateOfType(int lightType) {
  switch (lightType) {
    case LIGHTTYPE_POINT:
      return std::make_shared<VelmorPointLight>();
    case LIGHTTYPE_SPOT:
      return std::make_shared<VelmorSpotLight>();
    case LIGHTTYPE_DIRECTIONAL:
      return std::make_shared<VelmorDirectionalLight>();
    default:
      return nullptr;
  }
}

std::shared_ptr<VelmorLight> VelmorLight::CreateFromNode(xmlNode* element, int lightType) {
  std::shared_ptr<VelmorLight> light = CreateOfType(lightType);
  if (light) light->LoadFromNode(element);
  return light;
}

std::shared_ptr<VelmorPointLight> VelmorPointLight::CreateFromNode(xmlNode* node) {
  return ReadLight<VelmorPointLight>(node);
}

std::shared_ptr<VelmorSpotLight> VelmorSpotLight::CreateFromNode(xmlNode* node) {
  return ReadLight<VelmorSpotLight>(node);
}

std::shared_ptr<VelmorDirectionalLight> VelmorDirectionalLight::CreateFromNode(xmlNode* node) {
  return ReadLight<VelmorDirectionalLight>(node);
}

// Only fills fields, as no engine light exists yet; Instantiate later passes the direction and
// colour to the engine.
std::shared_ptr<VelmorDirectionalLight> VelmorDirectionalLight::Create(const std::string& name,
                                                                       float dx, float dy, float dz,
                                                                       float red, float green,
                                                                       float blue) {
  auto light = std::make_shared<VelmorDirectionalLight>();
  light->setName(name);
  Store3(light->XDirection, light->YDirection, light->ZDirection, dx, dy, dz);
  Store3(light->ColorR, light->ColorG, light->ColorB, red, green, blue);
  return light;
}

// Needs both the wrapper and a running light engine, since Light can still be held after the
// engine has gone. A result of 0 or more therefore also tells the callers that LightEngine() is
// not null, and they use it without a further test.
int VelmorLight::EngineIndex() const {
  return Light && LightEngine() ? Light->TVLightHandle : -1;
}

// ---- Life cycle ----

int VelmorLight::PreloadResources(int /*flag*/) {
  // A light has nothing to load ahead of time; the call only records that it was made.
  Preloaded = 1;
  return 0;
}

int VelmorLight::Instantiate(int flag) {
  // A second pass would create another engine light and overwrite Light, losing the handle needed
  // to delete the first.
  if (Instantiated == 1) return 0;
  // Set even when there is no graphics engine. Light then stays null, and the setters go on
  // storing their fields without reaching an engine.
  Instantiated = 1;
  if (flag == 1) FinalReleaseMode = 1;
  if (VelmorGraphicsEngine* engine = Graphics(); engine && engine->TVLightEngine) {
    // The engine light takes the field values of this moment. A field written directly afterwards
    // does not reach it; a change has to go through a setter that passes it on. Only the spot
    // light uses place, direction and cone angles together.
    switch (LightType) {
      case LIGHTTYPE_DIRECTIONAL:
        Light = engine->CreateDirectionalLight(XDirection, YDirection, ZDirection, ColorR, ColorG,
                                               ColorB, Name, SpecularLevel);
        break;
      case LIGHTTYPE_POINT:
        Light = engine->CreatePointLight(XPos, YPos, ZPos, ColorR, ColorG, ColorB, Radius, Name,
                                         SpecularLevel);
        break;
      case LIGHTTYPE_SPOT:
        Light =
            engine->CreateSpotLight(XPos, YPos, ZPos, XDirection, YDirection, ZDirection, ColorR,
                                    ColorG, ColorB, Radius, Phi, Theta, Name, SpecularLevel);
        break;
      default:
        break;
    }
  }
  // Has to follow the creation above, because the switch reaches the engine through the new
  // light's index. With another flag the stored switch is not sent here.
  if (flag == 1 && ShadowCastingEnabled == 1) EnableShadowCasting();
  if (DevModeEnabled == 1 && !DevLightMesh) MakeMarker(false);
  return 0;
}

int VelmorLight::Destroy() {
  // The base call may let go of the last owner. This reference keeps the light alive until the
  // function ends, so the members used below are still valid.
  const std::shared_ptr<VelmorScriptableObject> keep = weak_from_this().lock();
  VelmorBaseObject::Destroy();
  // Other owners may keep the object long after this call, so it leaves the list now and does not
  // wait for the destructor.
  Unlist(this);
  DestroyMarker();
  // The engine is told first because the handle is stored in Light, which is dropped next. A
  // second Destroy finds Light null and deletes nothing twice.
  if (CTVLightEngine* lights = LightEngine(); lights && Light) {
    lights->DeleteLight(Light->TVLightHandle);
  }
  Light.reset();
  return 0;
}

// ---- Developer marker ----

int VelmorLight::MakeMarker(bool withOrientation) {
  VelmorGraphicsEngine* engine = Graphics();
  if (!engine) return 0;
  constexpr const char* kIconFile = "Dev/LightIcon.TVM";
  // One icon mesh serves all markers and is loaded when the first is needed. As long as it is
  // null, each later marker tries the load again.
  if (!LightIconMesh && VelmorGraphicsEngine::GetFileType(kIconFile) == 1) {
    LightIconMesh = engine->LoadMesh(kIconFile, "LightIcon", 0, 0);
  }
  if (!LightIconMesh) {
    TDebugger::DebugLog("VelmorLight->Instantiate:LightIconMesh Is Null", 1);
    return 0;
  }
  // Every light gets its own duplicate, named after it, so moving, hiding or destroying one marker
  // leaves the shared icon alone.
  DevLightMesh = std::dynamic_pointer_cast<Velmor3DMesh>(LightIconMesh->Duplicate(Name, 0));
  if (!DevLightMesh) return 0;
  DevLightMesh->Enable();
  if (!MarkerBrush) MarkerBrush = VelmorBrushLibraryIndex::GetBrush("DevBrushes", "YellowAxis");
  // A missing brush is logged but does not stop the marker: it is still placed, only unpainted.
  if (MarkerBrush) {
    DevLightMesh->Paint(MarkerBrush, -1, 0);
  } else {
    TDebugger::DebugLog("VelmorLight->Instantiate:YellowAxis Brush Is Null", 1);
  }
  DevLightMesh->SetPosition(XPos, YPos, ZPos);
  // The base class is named in the call to get past this class's override, which would compute a
  // rotation from the light's direction.
  if (withOrientation) {
    DevLightMesh->SetQuaternion(
        VelmorBaseObject::GetQuaternion());  // the stored orientation, not the light's direction
  }
  return 0;
}

// Does nothing without a marker. The pointer must be cleared as well, since EnableDevMode and
// Instantiate build a new marker only when it is null.
int VelmorLight::DestroyMarker() {
  if (DevLightMesh) DevLightMesh->Destroy(1, 1);
  DevLightMesh.reset();
  return 0;
}

// Before instantiation only the mode is recorded, and Instantiate makes the marker later. In
// either order the null test keeps the light to one marker.
int VelmorLight::EnableDevMode() {
  VelmorBaseObject::EnableDevMode();
  if (Instantiated == 1 && !DevLightMesh) MakeMarker(true);
  return 0;
}

int VelmorLight::DisableDevMode() {
  VelmorBaseObject::DisableDevMode();
  return DestroyMarker();
}

// ---- Transform ----

int VelmorLight::SetPosition(float x, float y, float z) {
  // The base class takes the position in every case; the marker and the engine light follow only
  // if they exist.
  VelmorBaseObject::SetPosition(x, y, z);
  if (DevLightMesh) DevLightMesh->SetPosition(x, y, z);
  if (const int index = EngineIndex(); index >= 0) LightEngine()->SetLightPosition(index, x, y, z);
  return 0;
}

// Adds the prefab's global position to the light's own, component by component: a light at (1, 0,
// 2) in a prefab at (10, 0, 5) gives (11, 0, 7). Without a prefab, or once it is gone, the light's
// own position is the answer.
int VelmorLight::GetGlobalPosition(float& x, float& y, float& z) {
  VelmorBaseObject::GetPosition(x, y, z);
  if (std::shared_ptr<VelmorPrefab> prefab = Prefab.lock()) {
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    prefab->GetGlobalPosition(px, py, pz);
    x += px;
    y += py;
    z += pz;
  }
  return 0;
}

cTV_3DQUATERNION VelmorLight::GetQuaternion() {
  cTV_3DVECTOR direction{XDirection, YDirection, ZDirection};
  // The engine's record comes first because the base SetDirection changes only that one; the
  // stored fields would miss such a turn.
  if (const int index = EngineIndex(); index >= 0) {
    cTV_LIGHT record;
    LightEngine()->GetLight(index, record);
    direction = record.Direction;
  }
  cTV_3DQUATERNION q{0.0f, 0.0f, 0.0f, 1.0f};
  Maths().TVQuaternionRotationYawPitchRoll(q, direction.x, direction.y, direction.z);
  return q;
}

int VelmorLight::GetQuaternionRotations(float& x, float& y, float& z, float& w) {
  const cTV_3DQUATERNION q = GetQuaternion();
  x = q.x;
  y = q.y;
  z = q.z;
  w = q.w;
  return 0;
}

int VelmorLight::SetQuaternion(const cTV_3DQUATERNION& q) {
  if (DevLightMesh) DevLightMesh->SetQuaternion(q);
  return 0;
}

int VelmorLight::SetQuaternionRotations(float x, float y, float z, float w) {
  if (DevLightMesh) DevLightMesh->SetQuaternionRotations(x, y, z, w);
  return 0;
}

// ---- Switches ----

int VelmorLight::Enable() {
  // The field is kept whether or not an engine light exists, and IsEnabled answers from it.
  Enabled = 1;
  if (DevModeEnabled == 1 && DevLightMesh) DevLightMesh->Enable();
  if (const int index = EngineIndex(); index >= 0) LightEngine()->EnableLight(index, 1);
  return 0;
}

int VelmorLight::Disable() {
  Enabled = 0;
  if (DevModeEnabled == 1 && DevLightMesh) DevLightMesh->Disable(1);
  if (const int index = EngineIndex(); index >= 0) LightEngine()->EnableLight(index, 0);
  return 0;
}

// The engine takes the three switches in one call, so all are sent even when one has changed.
// Callers must set their field before calling, or the old value goes out.
int VelmorLight::PushLightProperties() {
  if (const int index = EngineIndex(); index >= 0) {
    LightEngine()->SetLightProperties(index, Managed, ShadowCastingEnabled, LightMappingEnabled);
  }
  return 0;
}

int VelmorLight::EnableShadowCasting() {
  ShadowCastingEnabled = 1;
  return PushLightProperties();
}

int VelmorLight::DisableShadowCasting() {
  ShadowCastingEnabled = 0;
  return PushLightProperties();
}

int VelmorLight::EnableManagedLighting() {
  Managed = 1;
  return PushLightProperties();
}

int VelmorLight::DisableManagedLighting() {
  Managed = 0;
  return PushLightProperties();
}

// The engine call carries both bump settings, so the stored approximation flag goes along with the
// switch.
int VelmorLight::EnableBumpSpecular() {
  BumpSpecularEnabled = 1;
  if (const int index = EngineIndex(); index >= 0) {
    LightEngine()->SetBumpLightProperties(index, 1, PointLightApproximationEnabled);
  }
  return 0;
}

int VelmorLight::DisableBumpSpecular() {
  BumpSpecularEnabled = 0;
  if (const int index = EngineIndex(); index >= 0) {
    LightEngine()->SetBumpLightProperties(index, 0, PointLightApproximationEnabled);
  }
  return 0;
}

int VelmorLight::EnablePointLightApproximation() {
  PointLightApproximationEnabled = 1;
  return 0;
}

int VelmorLight::DisablePointLightApproximation() {
  PointLightApproximationEnabled = 0;
  return 0;
}

// Stores the flag only; an existing engine light gets it with the next shadow-casting or
// managed-lighting switch, through PushLightProperties.
int VelmorLight::EnableLightMapping() {
  LightMappingEnabled = 1;
  return 0;
}

int VelmorLight::DisableLightMapping() {
  LightMappingEnabled = 0;
  return 0;
}

// ---- Colours, range, direction ----

int VelmorLight::StoreAndPush(float& a, float& b, float& c, float x, float y, float z,
                              EngineSetter push) {
  // The fields are written first, so the value is kept without an engine light. The push argument
  // names the light engine's setter to call, which lets the colour setters share one index test.
  Store3(a, b, c, x, y, z);
  if (const int index = EngineIndex(); index >= 0) (LightEngine()->*push)(index, x, y, z);
  return 0;
}

int VelmorLight::SetColor(float r, float g, float b) {
  return StoreAndPush(ColorR, ColorG, ColorB, r, g, b, &CTVLightEngine::SetLightColor);
}

int VelmorLight::GetColor(float& r, float& g, float& b) {
  Read3(ColorR, ColorG, ColorB, r, g, b);
  return 0;
}

int VelmorLight::SetAmbientColor(float r, float g, float b) {
  return StoreAndPush(AmbientColorR, AmbientColorG, AmbientColorB, r, g, b,
                      &CTVLightEngine::SetLightAmbientColor);
}

int VelmorLight::GetAmbientColor(float& r, float& g, float& b) {
  Read3(AmbientColorR, AmbientColorG, AmbientColorB, r, g, b);
  return 0;
}

int VelmorLight::SetDiffuseColor(float r, float g, float b) {
  return StoreAndPush(DiffuseColorR, DiffuseColorG, DiffuseColorB, r, g, b,
                      &CTVLightEngine::SetLightDiffuseColor);
}

int VelmorLight::GetDiffuseColor(float& r, float& g, float& b) {
  Read3(DiffuseColorR, DiffuseColorG, DiffuseColorB, r, g, b);
  return 0;
}

int VelmorLight::SetSpecularColor(float r, float g, float b) {
  return StoreAndPush(SpecularColorR, SpecularColorG, SpecularColorB, r, g, b,
                      &CTVLightEngine::SetLightSpecularColor);
}

int VelmorLight::GetSpecularColor(float& r, float& g, float& b) {
  Read3(SpecularColorR, SpecularColorG, SpecularColorB, r, g, b);
  return 0;
}

// Radius is also what GetRange answers and what Instantiate gives to point and spot lights, so a
// range set early is not lost.
int VelmorLight::SetRange(float range) {
  Radius = range;
  if (const int index = EngineIndex(); index >= 0) LightEngine()->SetLightRange(index, range);
  return 0;
}

int VelmorLight::SetDirection(float x, float y, float z) {
  // Aims only the engine light: the stored direction fields, which the light element writes and
  // a copy takes, stay as they were read.
  if (const int index = EngineIndex(); index >= 0) {
    CTVLightEngine& lights = *LightEngine();
    cTV_LIGHT record;
    // SetLight writes a whole record, so the current one is fetched first and only its direction
    // replaced; a fresh record would overwrite the light's other settings.
    lights.GetLight(index, record);
    record.Direction = {x, y, z};
    lights.SetLight(index, record);
  }
  return 0;
}

// Answers from the stored fields. A spot light read with (0, -1, 0) and then aimed at (1, 0, 0)
// still gives (0, -1, 0) here.
int VelmorLight::GetDirection(float& x, float& y, float& z) {
  Read3(XDirection, YDirection, ZDirection, x, y, z);
  return 0;
}

// Unlike the base version this stores the direction too, so GetDirection, a copy and the written
// element all show the new one.
int VelmorDirectionalLight::SetDirection(float x, float y, float z) {
  Store3(XDirection, YDirection, ZDirection, x, y, z);
  if (Light && LightEngine()) LightEngine()->SetLightDirection(Light->TVLightHandle, x, y, z);
  return 0;
}

int VelmorDirectionalLight::GetDirection(float& x, float& y, float& z) {
  return VelmorLight::GetDirection(x, y, z);
}

// ---- Copies ----

std::shared_ptr<VelmorLight> VelmorLight::Clone(int flag) {
  // The copy is filled through its fields and not its setters, as it has no engine light to inform
  // yet.
  std::shared_ptr<VelmorLight> copy = CreateOfType(LightType);
  if (!copy) return nullptr;
  // Taken over before the copy is instantiated, so a copy made in developer mode gets its own
  // marker.
  copy->DevModeEnabled = DevModeEnabled;
  copy->CatalogueCategory = CatalogueCategory;
  copy->CatalogueName = CatalogueName;
  copy->Name = Name;
  Store3(copy->XPos, copy->YPos, copy->ZPos, XPos, YPos, ZPos);
  Store3(copy->XDirection, copy->YDirection, copy->ZDirection, XDirection, YDirection, ZDirection);
  copy->XOrientation = XOrientation;
  copy->YOrientation = YOrientation;
  copy->ZOrientation = ZOrientation;
  copy->WOrientation = WOrientation;
  copy->Managed = Managed;
  // Must come last: Instantiate hands the engine the fields as they stand, and those filled in
  // later would not reach it.
  if (flag == 0 && Instantiated == 1) copy->Instantiate(0);
  return copy;
}

// ---- The light element ----

int VelmorLight::SaveToNode(xmlNode* element) {
  velmor::world::SaveFields(element, *this, kFields);
  return 0;
}

// Only the fields change. An engine light that already exists does not follow, so loading belongs
// before Instantiate. A null element leaves the fields as they are.
int VelmorLight::LoadFromNode(xmlNode* element) {
  if (!element) return 0;
  velmor::world::LoadFields(velmor::world::AttributeReader(element, "light"), *this, kFields);
  return 0;
}

int VelmorLight::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(
      doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorDirectionalLight"), nullptr);
  // From here the document owns the root node and frees it together with itself, so the node needs
  // no release of its own.
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  // Any failure to save becomes -1, whatever code the writer gave.
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}
