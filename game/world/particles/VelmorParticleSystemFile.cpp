// The particle-system element: written by SaveToNode (in a level, a library or a file of its own)
// and read by CreateFromNode, with the emitters, their keyframes and the attractors as children.

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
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

// Past a Float's range a number reads as the largest Float of its sign (as infinity it would be
// written as text that reads 0).
float Number(const xmlNode* node, const char* name) {
  const double largest = std::numeric_limits<float>::max();
  return static_cast<float>(
      std::clamp(velmor::ParseDoublePrefix(Attribute(node, name)), -largest, largest));
}
int Integer(const xmlNode* node, const char* name) {
  return velmor::ParseIntPrefix(Attribute(node, name));
}
// Field by field: a text with fewer separators repeats its last field, an empty one gives 0.
cTV_3DVECTOR ReadVector(const xmlNode* node, const char* name) {
  const std::string text = Attribute(node, name);
  return {GetFieldFloat(text, "/", 0), GetFieldFloat(text, "/", 1), GetFieldFloat(text, "/", 2)};
}
cTV_COLOR ReadColour(const xmlNode* node, const char* name) {
  const std::string text = Attribute(node, name);
  return {GetFieldFloat(text, ",", 0), GetFieldFloat(text, ",", 1), GetFieldFloat(text, ",", 2),
          GetFieldFloat(text, ",", 3)};
}
bool IsTrue(const std::string& text) {
  return text == "True" || text == "true";
}
bool IsFalse(const std::string& text) {
  return text == "False" || text == "false";
}

int ReadType(const std::string& text) {
  if (text == "billboard") return VelmorParticleEmitter::EMITTERTYPE_BILLBOARD;
  if (text == "minimesh") return VelmorParticleEmitter::EMITTERTYPE_MINIMESH;
  return VelmorParticleEmitter::EMITTERTYPE_POINTSPRITE;
}

void Warn(const xmlNode* node, const std::string& system, const std::string& problem) {
  TDebugger::DebugLog("**Warning** - " + velmor::world::PlaceOf(node) + ": particle system \"" +
                      system + "\": " + problem);
}

void ReadEmitterKeyframe(const xmlNode* node, VelmorEmitterKeyframe& k) {
  k.Key = Number(node, "key");
  const cTV_3DVECTOR location = ReadVector(node, "location");
  k.LocalPosX = location.x;
  k.LocalPosY = location.y;
  k.LocalPosZ = location.z;
  const cTV_3DVECTOR direction = ReadVector(node, "direction");
  k.MainDirectionX = direction.x;
  k.MainDirectionY = direction.y;
  k.MainDirectionZ = direction.z;
  k.Power = Number(node, "power");
  k.Lifetime = Number(node, "lifetime");
  const cTV_COLOR colour = ReadColour(node, "color");
  k.DefaultColorR = colour.r;
  k.DefaultColorG = colour.g;
  k.DefaultColorB = colour.b;
  k.DefaultColorA = colour.a;
  k.Speed = Number(node, "speed");
  const cTV_3DVECTOR box = ReadVector(node, "boxsize");
  k.BoxSizeX = box.x;
  k.BoxSizeY = box.y;
  k.BoxSizeZ = box.z;
  k.SphereRadius = Number(node, "sphereradius");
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
  auto e = system.CreateEmitter(ReadType(Attribute(node, "type")), Integer(node, "max-particles"));
  e->fDefaultSize = Number(node, "size");
  e->fDefaultWidth = Number(node, "defaultwidth");
  e->fDefaultHeight = Number(node, "defaultheight");
  const cTV_3DVECTOR location = ReadVector(node, "location");
  e->SetLocalPosition(location.x, location.y, location.z);
  const std::string directional = Attribute(node, "directional");
  const cTV_3DVECTOR d = ReadVector(node, "direction");
  const cTV_3DVECTOR r = ReadVector(node, "randomdirectionfactor");
  if (IsTrue(directional)) e->SetDirection(1, d.x, d.y, d.z, r.x, r.y, r.z);
  if (IsFalse(directional)) e->SetDirection(0, d.x, d.y, d.z, r.x, r.y, r.z);
  e->SetPower(Number(node, "power"), Number(node, "lifetime"));
  e->SetShape(Integer(node, "shape"));
  e->SetTexture(velmor::datafiles::ForwardSlashes(Attribute(node, "texture")));
  const cTV_COLOR colour = ReadColour(node, "color");
  e->SetParticleDefaultColorValues(colour.r, colour.g, colour.b, colour.a);
  // Milliseconds between particles, as an int: a number past its range is held at its end (its
  // cast would be undefined).
  const float speed = std::trunc(Number(node, "speed"));
  constexpr float kLongest = 2147483520.0f;  // the largest float an int holds
  if (std::fabs(speed) > kLongest) {
    Warn(node, system.Name,
         "emitter speed " + Attribute(node, "speed") + " is beyond an int; it is read as " +
             velmor::FormatInt(static_cast<int>(std::copysign(kLongest, speed))));
  }
  e->SetSpeed(static_cast<int>(std::clamp(speed, -kLongest, kLongest)));
  const cTV_3DVECTOR gravity = ReadVector(node, "gravity");
  e->SetGravity(Attribute(node, "usegravity") == "True" ? 1 : 0, gravity.x, gravity.y, gravity.z);
  e->SetAlphaBlending(Integer(node, "alphachange"), Integer(node, "alphablending"));
  e->SetAlphaTest(Attribute(node, "alphatest") == "True" ? 1 : 0, Integer(node, "alpharef"),
                  Attribute(node, "alphadepthwrite") == "True" ? 1 : 0);
  const cTV_3DVECTOR box = ReadVector(node, "boxsize");
  e->SetBoxSize(box.x, box.y, box.z);
  e->SetSphereRadius(Number(node, "sphereradius"));
  const std::string looping = Attribute(node, "looping");
  if (IsTrue(looping)) e->SetLooping(1);
  if (IsFalse(looping)) e->SetLooping(0);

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
        ReadEmitterKeyframe(k, *key);
        e->EmitterKeyframeList.push_back(key);
      }
    } else if (IsElement(child, "particle-keyframes")) {
      for (xmlNode* k : ChildElements(child, "keyframe")) {
        KnowTheId(k);
        auto key = std::make_shared<VelmorParticleKeyframe>();
        key->Emitter = e.get();
        key->Index = static_cast<int>(e->ParticleKeyframeList.size());
        key->Key = Number(k, "key");
        const cTV_3DVECTOR size = ReadVector(k, "size");
        key->SizeX = size.x;
        key->SizeY = size.y;
        key->SizeZ = size.z;
        const cTV_COLOR c = ReadColour(k, "color");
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
  const std::string directional = Attribute(node, "directional");
  if (!IsTrue(directional) && !IsFalse(directional)) {
    // Its other values are still worth having: it becomes a plain (non-directional) field.
    Warn(node, system.Name,
         "attractor " + Attribute(node, "id") + " has the \"directional\" value \"" + directional +
             "\" (True or False expected); it is read as False");
  }
  auto a = system.CreateAttractor(IsTrue(directional) ? 1 : 0);
  const cTV_3DVECTOR location = ReadVector(node, "location");
  a->SetLocalPosition(location.x, location.y, location.z);
  const cTV_3DVECTOR attenuation = ReadVector(node, "attenuation");
  a->SetAttenuation(attenuation.x, attenuation.y, attenuation.z);
  const cTV_3DVECTOR field = ReadVector(node, "fielddirection");
  a->SetFieldDirection(field.x, field.y, field.z);
  a->SetParameters(Number(node, "repulsionconst"), Integer(node, "velocitydepend"));
  a->SetRadius(Number(node, "radius"));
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
