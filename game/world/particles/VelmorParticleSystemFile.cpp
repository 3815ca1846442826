// The particle-system element: written by SaveToNode (in a level, a library or a file of its own)
// and read by CreateFromNode, with the emitters, their keyframes and the attractors as children.

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/win32/Utility.h"
#include "foundation/xml/AttributeAudit.h"
#include "foundation/xml/XmlDocument.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/particles/VelmorParticleAttractor.h"
#include "game/world/particles/VelmorParticleEmitter.h"
#include "game/world/particles/VelmorParticleKeyframes.h"
#include "game/world/particles/VelmorParticleSystem.h"

namespace {

using velmor::xml::Attribute;
using velmor::xml::ChildElements;
using velmor::xml::IsElement;

// ---- Writing ----

// The shortest plain decimal that reads back as the same number: a whole value as integer text
// ("24"), an ordinary one as short as it is written by hand ("0.8"), and a tiny one exactly
// ("0.0000001"; six decimals wrote it "0." and a file drifted each time it was saved).
std::string Text(float x) {
  return velmor::FormatFloatShortest(x);
}

std::string Vector(float x, float y, float z) {
  return Text(x) + "/" + Text(y) + "/" + Text(z);
}
std::string Vector(const cTV_3DVECTOR& v) {
  return Vector(v.x, v.y, v.z);
}
std::string Colour(float r, float g, float b, float a) {
  return Text(r) + "," + Text(g) + "," + Text(b) + "," + Text(a);
}
std::string Colour(const cTV_COLOR& c) {
  return Colour(c.r, c.g, c.b, c.a);
}

void Set(xmlNode* node, const char* name, const std::string& value) {
  velmor::world::SetAttribute(node, name, value);
}
void SetNumber(xmlNode* node, const char* name, float value) {
  Set(node, name, Text(value));
}
void SetInt(xmlNode* node, const char* name, int value) {
  Set(node, name, velmor::FormatInt(value));
}

xmlNode* Child(xmlNode* parent, const char* name) {
  return xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name), nullptr);
}

const char* TypeName(int type) {
  switch (type) {
    case VelmorParticleEmitter::EMITTERTYPE_POINTSPRITE:
      return "pointsprite";
    case VelmorParticleEmitter::EMITTERTYPE_BILLBOARD:
      return "billboard";
    case VelmorParticleEmitter::EMITTERTYPE_MINIMESH:
      return "minimesh";
    default:
      return nullptr;
  }
}

void SaveEmitter(VelmorParticleEmitter& e, int id, xmlNode* node) {
  using velmor::world::SetTrueFalseAttribute;
  if (const char* type = TypeName(e.iEmitterType)) Set(node, "type", type);
  SetInt(node, "max-particles", e.iMaxParticles);
  SetInt(node, "id", id);
  if (e.iEmitterType == VelmorParticleEmitter::EMITTERTYPE_POINTSPRITE) {
    SetNumber(node, "size", e.fDefaultSize);
  }
  if (e.iEmitterType == VelmorParticleEmitter::EMITTERTYPE_BILLBOARD) {
    SetNumber(node, "defaultwidth", e.fDefaultWidth);
    SetNumber(node, "defaultheight", e.fDefaultHeight);
  }
  Set(node, "location", Vector(e.GetLocalPosition()));
  SetTrueFalseAttribute(node, "directional", e.bEnableMainDirection);
  Set(node, "direction", Vector(e.fMainDirection));
  Set(node, "randomdirectionfactor", Vector(e.fRandomDirectionFactor));
  SetNumber(node, "power", e.fPower);
  SetNumber(node, "lifetime", e.fParticleLifeTime);
  SetInt(node, "shape", e.iShape);
  Set(node, "texture", e.sTex);
  Set(node, "color", Colour(e.fColor));
  SetNumber(node, "speed", e.fGenerationSpeedMS);
  SetTrueFalseAttribute(node, "usegravity", e.bUseGravity);
  Set(node, "gravity", Vector(e.fGravity));
  SetInt(node, "alphachange", e.eAlphaChange);
  SetInt(node, "alphablending", e.eAlphaBlending);
  SetTrueFalseAttribute(node, "alphatest", e.bAlphaTest);
  SetInt(node, "alpharef", e.iAlphaRef);
  SetTrueFalseAttribute(node, "alphadepthwrite", e.bDepthWrite);
  Set(node, "boxsize", Vector(e.fBoxSize));
  SetNumber(node, "sphereradius", e.fSphereRadius);
  SetTrueFalseAttribute(node, "looping", e.bLooping);
  if (!e.EmitterKeyframeList.empty()) {
    xmlNode* list = Child(node, "emitter-keyframes");
    int n = 0;
    for (const auto& k : e.EmitterKeyframeList) {
      xmlNode* key = Child(list, "keyframe");
      SetInt(key, "id", n++);
      SetNumber(key, "key", k->Key);
      Set(key, "location", Vector(k->LocalPosX, k->LocalPosY, k->LocalPosZ));
      Set(key, "direction", Vector(k->MainDirectionX, k->MainDirectionY, k->MainDirectionZ));
      SetNumber(key, "power", k->Power);
      SetNumber(key, "lifetime", k->Lifetime);
      Set(key, "color",
          Colour(k->DefaultColorR, k->DefaultColorG, k->DefaultColorB, k->DefaultColorA));
      SetNumber(key, "speed", k->Speed);
      Set(key, "boxsize", Vector(k->BoxSizeX, k->BoxSizeY, k->BoxSizeZ));
      SetNumber(key, "sphereradius", k->SphereRadius);
    }
  }
  if (!e.ParticleKeyframeList.empty()) {
    xmlNode* list = Child(node, "particle-keyframes");
    int n = 0;
    for (const auto& k : e.ParticleKeyframeList) {
      xmlNode* key = Child(list, "keyframe");
      SetInt(key, "id", n++);
      SetNumber(key, "key", k->Key);
      Set(key, "size", Vector(k->SizeX, k->SizeY, k->SizeZ));
      Set(key, "color", Colour(k->ColorR, k->ColorG, k->ColorB, k->ColorA));
    }
  }
}

void SaveAttractor(VelmorParticleAttractor& a, int id, xmlNode* node) {
  SetInt(node, "id", id);
  velmor::world::SetTrueFalseAttribute(node, "directional", a.bDirectionalField);
  Set(node, "location", Vector(a.GetLocalPosition()));
  Set(node, "attenuation", Vector(a.fAttenuation));
  Set(node, "fielddirection", Vector(a.fFieldDirection));
  SetNumber(node, "repulsionconst", a.fAttractionRepulsionConstant);
  SetInt(node, "velocitydepend", a.eVelocityDependency);
  SetNumber(node, "radius", a.fRadius);
}

// ---- Reading ----

bool IsTrue(const std::string& text) {
  return text == "True" || text == "true";
}
bool IsFalse(const std::string& text) {
  return text == "False" || text == "false";
}

void Warn(const xmlNode* node, const std::string& system, const std::string& problem) {
  TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(node) + ": particle system \"" +
                      system + "\": " + problem);
}

// The values of one element of a system (an emitter, a keyframe, an attractor), read as leniently
// as they always were, each value that is not of its kind said once with the file, line, element
// and attribute. A missing attribute reads as before without a word.
class Values {
 public:
  Values(const xmlNode* node, const std::string& system)
      : reader_(node, "particle system \"" + system + "\", element " +
                          reinterpret_cast<const char*>(node->name)) {}

  std::string Text(const char* name) const { return reader_.Get(name).value_or(""); }

  // Past a Float's range a number reads as the largest Float of its sign (as infinity it would be
  // written as text that reads 0). `say` false leaves the saying to the caller.
  float Number(const char* name, bool say = true) const {
    const std::optional<std::string> text = reader_.Get(name);
    if (!text) return 0.0f;
    double value = 0.0;
    const bool oneNumber = velmor::TryParseDouble(*text, value);
    if (!oneNumber) value = velmor::ParseDoublePrefix(*text);
    const double largest = std::numeric_limits<float>::max();
    const auto read = static_cast<float>(std::clamp(value, -largest, largest));
    if (!say) return read;
    if (std::fabs(value) > largest) {
      reader_.Unreadable(name, *text, "is beyond the range of a Float", Text(read));
    } else if (!oneNumber) {
      reader_.Unreadable(name, *text, "is not a number", Text(read));
    }
    return read;
  }
  // For a number the caller reads on (`readAs` what it becomes).
  void SayUnlessANumber(const char* name, const std::string& readAs) const {
    const std::optional<std::string> text = reader_.Get(name);
    double value = 0.0;
    if (text && !velmor::TryParseDouble(*text, value)) {
      reader_.Unreadable(name, *text, "is not a number", readAs);
    }
  }

  int Integer(const char* name) const {
    const std::optional<std::string> text = reader_.Get(name);
    if (!text) return 0;
    const int value = velmor::ParseIntPrefix(*text);
    std::int32_t whole = 0;
    if (!velmor::TryParseInt(*text, whole)) {
      reader_.Unreadable(name, *text, "is not a whole number", velmor::FormatInt(value));
    }
    return value;
  }

  // Field by field: a text with fewer separators repeats its last field, an empty one gives 0.
  cTV_3DVECTOR Vector(const char* name) const {
    const std::string text = Text(name);
    const cTV_3DVECTOR v{GetFieldFloat(text, "/", 0), GetFieldFloat(text, "/", 1),
                         GetFieldFloat(text, "/", 2)};
    SayUnlessNumbers(name, "/", 3, ::Vector(v));
    return v;
  }
  cTV_COLOR Colour(const char* name) const {
    const std::string text = Text(name);
    const cTV_COLOR c{GetFieldFloat(text, ",", 0), GetFieldFloat(text, ",", 1),
                      GetFieldFloat(text, ",", 2), GetFieldFloat(text, ",", 3)};
    SayUnlessNumbers(name, ",", 4, ::Colour(c));
    return c;
  }

  // Says text that is neither "True" nor "False" (nor, when the attribute takes `bothCases`,
  // "true" or "false"); `readAs` is what the reading then holds.
  void SayUnlessTrueOrFalse(const char* name, bool bothCases, const std::string& readAs) const {
    const std::optional<std::string> text = reader_.Get(name);
    if (!text || *text == "True" || *text == "False") return;
    if (bothCases && (IsTrue(*text) || IsFalse(*text))) return;
    reader_.Unreadable(name, *text, "is neither True nor False", readAs);
  }
  // 1 for "True" only, 0 for any other text.
  int TrueElseFalse(const char* name) const {
    SayUnlessTrueOrFalse(name, false, "False");
    return Text(name) == "True" ? 1 : 0;
  }

  void Unreadable(const char* name, const std::string& problem, const std::string& readAs) const {
    reader_.Unreadable(name, Text(name), problem, readAs);
  }

 private:
  static std::string Text(float x) { return ::Text(x); }

  // Says the text unless it is `count` numbers, each within a Float's range, between separators.
  void SayUnlessNumbers(const char* name, const char* separator, int count,
                        const std::string& readAs) const {
    const std::optional<std::string> text = reader_.Get(name);
    if (!text) return;
    int fields = 0;
    bool numbers = true;
    for (std::string_view rest = *text;; ++fields) {
      const std::size_t at = rest.find(separator);
      double value = 0.0;
      numbers = numbers && velmor::TryParseDouble(rest.substr(0, at), value) &&
                std::fabs(value) <= std::numeric_limits<float>::max();
      if (at == std::string_view::npos) break;
      rest.remove_prefix(at + std::string_view(separator).size());
    }
    if (numbers && fields + 1 == count) return;
    reader_.Unreadable(
        name, *text,
        "is not " + velmor::FormatInt(count) + " numbers separated by \"" + separator + "\"",
        readAs);
  }

  velmor::world::AttributeReader reader_;
};

int ReadType(const Values& values) {
  const std::string text = values.Text("type");
  if (text == "billboard") return VelmorParticleEmitter::EMITTERTYPE_BILLBOARD;
  if (text == "minimesh") return VelmorParticleEmitter::EMITTERTYPE_MINIMESH;
  if (text != "pointsprite" && !text.empty()) {
    values.Unreadable("type", "is none of pointsprite, billboard or minimesh", "pointsprite");
  }
  return VelmorParticleEmitter::EMITTERTYPE_POINTSPRITE;
}

void ReadEmitterKeyframe(const Values& values, VelmorEmitterKeyframe& k) {
  k.Key = values.Number("key");
  const cTV_3DVECTOR location = values.Vector("location");
  k.LocalPosX = location.x;
  k.LocalPosY = location.y;
  k.LocalPosZ = location.z;
  const cTV_3DVECTOR direction = values.Vector("direction");
  k.MainDirectionX = direction.x;
  k.MainDirectionY = direction.y;
  k.MainDirectionZ = direction.z;
  k.Power = values.Number("power");
  k.Lifetime = values.Number("lifetime");
  const cTV_COLOR colour = values.Colour("color");
  k.DefaultColorR = colour.r;
  k.DefaultColorG = colour.g;
  k.DefaultColorB = colour.b;
  k.DefaultColorA = colour.a;
  k.Speed = values.Number("speed");
  const cTV_3DVECTOR box = values.Vector("boxsize");
  k.BoxSizeX = box.x;
  k.BoxSizeY = box.y;
  k.BoxSizeZ = box.z;
  k.SphereRadius = values.Number("sphereradius");
}

// Emitter keyframes are taken in id order, 0, 1, 2 ... A pass that finds the next id nowhere ends
// the count; keyframes whose ids skip ahead then follow in the order of their ids rather than
// being lost or read for ever.
std::vector<xmlNode*> EmitterKeyframesInIdOrder(const xmlNode* list, const std::string& system) {
  std::vector<xmlNode*> remaining = ChildElements(list, "keyframe");
  std::vector<xmlNode*> ordered;
  for (int counter = 0; !remaining.empty(); ++counter) {
    const std::string id = velmor::FormatInt(counter);
    auto it = std::find_if(remaining.begin(), remaining.end(),
                           [&](const xmlNode* k) { return Attribute(k, "id") == id; });
    if (it == remaining.end()) {
      Warn(list, system,
           "emitter keyframe ids stop at " + id + "; the other " +
               velmor::FormatInt(static_cast<long long>(remaining.size())) +
               " keyframes follow in the order of their ids");
      std::stable_sort(remaining.begin(), remaining.end(), [](const xmlNode* a, const xmlNode* b) {
        return velmor::ParseIntPrefix(Attribute(a, "id")) <
               velmor::ParseIntPrefix(Attribute(b, "id"));
      });
      ordered.insert(ordered.end(), remaining.begin(), remaining.end());
      break;
    }
    ordered.push_back(*it);
    remaining.erase(it);
  }
  return ordered;
}

// The ids the writer numbers emitters, attractors and particle keyframes with are known to the
// reader, though their order in the file is what it takes.
void KnowTheId(const xmlNode* node) {
  velmor::xml::AttributeAudit::Asked(node, "id");
}

void ReadEmitter(xmlNode* node, VelmorParticleSystem& system) {
  KnowTheId(node);
  const Values values(node, system.Name);
  const int type = ReadType(values);
  auto e = system.CreateEmitter(type, values.Integer("max-particles"));
  e->fDefaultSize = values.Number("size");
  e->fDefaultWidth = values.Number("defaultwidth");
  e->fDefaultHeight = values.Number("defaultheight");
  const cTV_3DVECTOR location = values.Vector("location");
  e->SetLocalPosition(location.x, location.y, location.z);
  const std::string directional = values.Text("directional");
  const cTV_3DVECTOR d = values.Vector("direction");
  const cTV_3DVECTOR r = values.Vector("randomdirectionfactor");
  if (IsTrue(directional)) e->SetDirection(1, d.x, d.y, d.z, r.x, r.y, r.z);
  if (IsFalse(directional)) e->SetDirection(0, d.x, d.y, d.z, r.x, r.y, r.z);
  values.SayUnlessTrueOrFalse("directional", true,
                              "nothing: the direction and its random factor are not taken");
  const float power = values.Number("power");
  e->SetPower(power, values.Number("lifetime"));
  e->SetShape(values.Integer("shape"));
  e->SetTexture(velmor::datafiles::ForwardSlashes(values.Text("texture")));
  const cTV_COLOR colour = values.Colour("color");
  e->SetParticleDefaultColorValues(colour.r, colour.g, colour.b, colour.a);
  // Milliseconds between particles, as an int: a number past its range is held at its end (its
  // cast would be undefined).
  const float speed = std::trunc(values.Number("speed", false));
  constexpr float kLongest = 2147483520.0f;  // the largest float an int holds
  const int wholeSpeed = static_cast<int>(std::clamp(speed, -kLongest, kLongest));
  if (std::fabs(speed) > kLongest) {
    Warn(node, system.Name,
         "emitter speed " + values.Text("speed") + " is beyond an int; it is read as " +
             velmor::FormatInt(wholeSpeed));
  } else {
    values.SayUnlessANumber("speed", velmor::FormatInt(wholeSpeed));
  }
  e->SetSpeed(wholeSpeed);
  const int useGravity = values.TrueElseFalse("usegravity");
  const cTV_3DVECTOR gravity = values.Vector("gravity");
  e->SetGravity(useGravity, gravity.x, gravity.y, gravity.z);
  const int alphaChange = values.Integer("alphachange");
  e->SetAlphaBlending(alphaChange, values.Integer("alphablending"));
  const int alphaTest = values.TrueElseFalse("alphatest");
  const int alphaRef = values.Integer("alpharef");
  e->SetAlphaTest(alphaTest, alphaRef, values.TrueElseFalse("alphadepthwrite"));
  const cTV_3DVECTOR box = values.Vector("boxsize");
  e->SetBoxSize(box.x, box.y, box.z);
  e->SetSphereRadius(values.Number("sphereradius"));
  const std::string looping = values.Text("looping");
  if (IsTrue(looping)) e->SetLooping(1);
  if (IsFalse(looping)) e->SetLooping(0);
  values.SayUnlessTrueOrFalse("looping", true, e->bLooping == 1 ? "True" : "False");

  if (e->fDefaultWidth == 0) e->fDefaultWidth = e->fDefaultSize;
  if (e->fDefaultHeight == 0) e->fDefaultHeight = e->fDefaultSize;
  if (e->fDefaultSize == 0) e->fDefaultSize = 32.0f;
  if (e->fDefaultHeight == 0) e->fDefaultHeight = 1.0f;
  if (e->fDefaultWidth == 0) e->fDefaultWidth = 1.0f;

  for (xmlNode* child : ChildElements(node)) {
    if (IsElement(child, "emitter-keyframes")) {
      for (xmlNode* k : EmitterKeyframesInIdOrder(child, system.Name)) {
        auto key = std::make_shared<VelmorEmitterKeyframe>();
        key->Emitter = e.get();
        key->Index = static_cast<int>(e->EmitterKeyframeList.size());
        ReadEmitterKeyframe(Values(k, system.Name), *key);
        e->EmitterKeyframeList.push_back(key);
      }
    } else if (IsElement(child, "particle-keyframes")) {
      for (xmlNode* k : ChildElements(child, "keyframe")) {
        KnowTheId(k);
        const Values keyValues(k, system.Name);
        auto key = std::make_shared<VelmorParticleKeyframe>();
        key->Emitter = e.get();
        key->Index = static_cast<int>(e->ParticleKeyframeList.size());
        key->Key = keyValues.Number("key");
        const cTV_3DVECTOR size = keyValues.Vector("size");
        key->SizeX = size.x;
        key->SizeY = size.y;
        key->SizeZ = size.z;
        const cTV_COLOR c = keyValues.Colour("color");
        key->ColorR = c.r;
        key->ColorG = c.g;
        key->ColorB = c.b;
        key->ColorA = c.a;
        e->ParticleKeyframeList.push_back(key);
      }
    }
  }
}

void ReadAttractor(xmlNode* node, VelmorParticleSystem& system) {
  KnowTheId(node);
  const Values values(node, system.Name);
  const std::string directional = values.Text("directional");
  if (!IsTrue(directional) && !IsFalse(directional)) {
    // Its other values are still worth having: it becomes a plain (non-directional) field.
    Warn(node, system.Name,
         "attractor " + Attribute(node, "id") + " has the \"directional\" value \"" + directional +
             "\" (True or False expected); it is read as False");
  }
  auto a = system.CreateAttractor(IsTrue(directional) ? 1 : 0);
  const cTV_3DVECTOR location = values.Vector("location");
  a->SetLocalPosition(location.x, location.y, location.z);
  const cTV_3DVECTOR attenuation = values.Vector("attenuation");
  a->SetAttenuation(attenuation.x, attenuation.y, attenuation.z);
  const cTV_3DVECTOR field = values.Vector("fielddirection");
  a->SetFieldDirection(field.x, field.y, field.z);
  const float repulsion = values.Number("repulsionconst");
  a->SetParameters(repulsion, values.Integer("velocitydepend"));
  a->SetRadius(values.Number("radius"));
}

using Kind = velmor::world::FieldKind;
using P = VelmorParticleSystem;

// The system's own attributes, in the order they are written (its emitters and attractors follow as
// children, hand-written above: their numbers are written shortest and their vectors and colours
// as one attribute each), and what a clone takes besides: its library names and whether it goes
// when spent. The name names the system in the warnings that follow it.
const velmor::world::Field<VelmorParticleSystem> kSystemFields[] = {
    {"SystemName", &P::Name, Kind::kName},
    {"ShakeCameraWhenUnpaused", &P::ShakeCameraWhenUnpaused, Kind::kTrueFalse},
    {nullptr, &P::CatalogueCategory, Kind::kText},
    {nullptr, &P::CatalogueName, Kind::kText},
    {nullptr, &P::DestroyWhenSpent, Kind::kInt},
};

}  // namespace

void VelmorParticleSystem::CopyOwnFields(const VelmorParticleSystem& from,
                                         VelmorParticleSystem& to) {
  velmor::world::CopyFields(from, to, kSystemFields, velmor::world::kCloneCopy);
}

int VelmorParticleSystem::SaveToNode(xmlNode* node) {
  if (!node) return 0;
  velmor::world::SaveFields(node, *this, kSystemFields);
  int id = 0;
  for (const auto& emitter : EmitterList) SaveEmitter(*emitter, id++, Child(node, "emitter"));
  id = 0;
  for (const auto& attractor : AttractorList) {
    SaveAttractor(*attractor, id++, Child(node, "attractor"));
  }
  return 0;
}

std::shared_ptr<VelmorParticleSystem> VelmorParticleSystem::CreateFromNode(xmlNode* node) {
  if (!node) return nullptr;
  auto system = std::make_shared<VelmorParticleSystem>();
  velmor::world::LoadFields(velmor::world::AttributeReader(node, "particle system"), *system,
                            kSystemFields);
  for (xmlNode* child : ChildElements(node)) {
    if (IsElement(child, "emitter")) {
      ReadEmitter(child, *system);
    } else if (IsElement(child, "attractor")) {
      ReadAttractor(child, *system);
    }
  }
  return system;
}

std::shared_ptr<VelmorParticleSystem> VelmorParticleSystem::ImportFromFile(
    const std::string& path) {
  const velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(path);
  if (!doc) return nullptr;
  return CreateFromNode(doc.Root());
}

int VelmorParticleSystem::Export(const std::string& path) {
  if (path.empty()) return 0;
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                reinterpret_cast<const xmlChar*>("particle-system"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  return velmor::datafiles::SaveXml(doc, path) == 0 ? 0 : -1;
}
