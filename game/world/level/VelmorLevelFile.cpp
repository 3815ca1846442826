// The level file: the root attributes, one "LevelItem" per saved object with the object's type
// element and its "Object" element, and the companion folders beside the file.
//
// Level files are outside input (mods and saved games bring their own): whatever a file holds, a
// problem is one log line naming the file and line, and the rest of the level still loads.

#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/effects/VelmorShadowMappingSystem.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorCorpse.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/script/VelmorTutorialSystem.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/named/VelmorNamedValue.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/ScreenNotices.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorLevelEntities.h"
#include "game/world/level/VelmorLightAndPrefabReaders.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/objects/ObjectXml.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "platform/os/ContentFolders.h"
#include "platform/os/QuitSignal.h"

namespace xml = velmor::xml;
namespace datafiles = velmor::datafiles;

namespace {

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

bool Has(const xmlNode* e, const char* name) {
  return xml::HasAttribute(e, name);
}

// "<file> line N" for messages about an element; the file is the name the document was parsed
// under.
std::string Where(const xmlNode* e) {
  std::string file = e && e->doc && e->doc->URL
                         ? std::string(reinterpret_cast<const char*>(e->doc->URL))
                         : std::string("(memory)");
  const long line = e ? xmlGetLineNo(e) : -1;
  return line > 0 ? file + " line " + std::to_string(line) : file;
}

using Kind = velmor::world::FieldKind;
using L = VelmorLevel;

// The root's attributes, in the order they are written (the objects follow as children). Flags
// read 1 only for "True"; a missing map height is the default one.
const velmor::world::Field<VelmorLevel> kRootFields[] = {
    {"Name", &L::Name, Kind::kText},
    {"Tutorial", &L::Tutorial, Kind::kTrueElseFalse},
    {"AmbientRed", &L::AmbientRed, Kind::kFloat},
    {"AmbientGreen", &L::AmbientGreen, Kind::kFloat},
    {"AmbientBlue", &L::AmbientBlue, Kind::kFloat},
    {"GroundRed", &L::GroundRed, Kind::kFloat},
    {"GroundGreen", &L::GroundGreen, Kind::kFloat},
    {"GroundBlue", &L::GroundBlue, Kind::kFloat},
    {"SkyRed", &L::SkyRed, Kind::kFloat},
    {"SkyGreen", &L::SkyGreen, Kind::kFloat},
    {"SkyBlue", &L::SkyBlue, Kind::kFloat},
    {"DirLight1Red", &L::DirLight1Red, Kind::kFloat},
    {"DirLight1Green", &L::DirLight1Green, Kind::kFloat},
    {"DirLight1Blue", &L::DirLight1Blue, Kind::kFloat},
    {"DirLight1X", &L::DirLight1X, Kind::kFloat},
    {"DirLight1Y", &L::DirLight1Y, Kind::kFloat},
    {"DirLight1Z", &L::DirLight1Z, Kind::kFloat},
    {"DirLight2Red", &L::DirLight2Red, Kind::kFloat},
    {"DirLight2Green", &L::DirLight2Green, Kind::kFloat},
    {"DirLight2Blue", &L::DirLight2Blue, Kind::kFloat},
    {"DirLight2X", &L::DirLight2X, Kind::kFloat},
    {"DirLight2Y", &L::DirLight2Y, Kind::kFloat},
    {"DirLight2Z", &L::DirLight2Z, Kind::kFloat},
    {"WindVectorX", &L::WindVectorX, Kind::kFloat},
    {"WindVectorY", &L::WindVectorY, Kind::kFloat},
    {"WindVectorZ", &L::WindVectorZ, Kind::kFloat},
    {"WeatherPSCategory", &L::WeatherPSCategory, Kind::kText},
    {"WeatherPSName", &L::WeatherPSName, Kind::kText},
    {"MaxMapHeight", &L::MaxMapHeight, Kind::kFloat, VelmorLevel::DefaultMaxMapHeight},
    {"Compiled", &L::Compiled, Kind::kTrueElseFalse},
    {"LightmapsCompiled", &L::LightmapsCompiled, Kind::kTrueElseFalse},
    {"PathSystemCompiled", &L::PathSystemCompiled, Kind::kTrueElseFalse},
};

// Type element -> reader. Filled by the object classes, and by the level for the classes read with
// the standard readers below, as they register; reset with the class-wide state.
std::map<std::string, VelmorLevel::ObjectReader>& Readers() {
  static std::map<std::string, VelmorLevel::ObjectReader> readers;
  return readers;
}

void RegisterStandardReaders();

velmor::ClassStateReset g_reset("VelmorLevel", velmor::StateLayer::Game, [] {
  Readers().clear();
  RegisterStandardReaders();
});

// The classes a level file can name (the elements the writer chooses by object type).
const char* const kKnownTypeElements[] = {
    "VelmorCorpse",    "VelmorTriggerZone", "VelmorInvisibleActor", "VelmorActor",
    "VelmorArea",      "VelmorEntity",      "VelmorPointLight",     "VelmorDirectionalLight",
    "VelmorSpotLight", "VelmorPrefab",      "VelmorParticleSystem",
};

bool IsKnownTypeElement(const std::string& name) {
  for (const char* known : kKnownTypeElements) {
    if (name == known) return true;
  }
  return false;
}

// The directory part of a path without the trailing separator ("" for a bare file name).
std::string DirectoryOf(const std::string& path) {
  const std::string p = datafiles::ForwardSlashes(path);
  const auto slash = p.find_last_of('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

bool EnsureFolder(const std::string& folder) {
  if (datafiles::GetFileType(folder) != datafiles::kFolder) datafiles::CreateFolder(folder);
  return datafiles::GetFileType(folder) == datafiles::kFolder;
}

// Makes the folder and every missing folder above it.
bool EnsureFolders(const std::string& folder) {
  const std::string path = datafiles::ForwardSlashes(folder);
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    EnsureFolder(path.substr(0, slash));
  }
  return path.empty() || EnsureFolder(path);
}

}  // namespace

// ---- Readers ----

VelmorLevel::ObjectReader VelmorLevel::FindObjectReader(const std::string& typeElement) {
  if (Readers().empty()) RegisterStandardReaders();
  auto it = Readers().find(typeElement);
  return it == Readers().end() ? ObjectReader() : it->second;
}

void VelmorLevel::RegisterObjectReader(const std::string& typeElement, ObjectReader reader) {
  if (Readers().empty()) RegisterStandardReaders();
  Readers()[typeElement] = std::move(reader);
}

std::string VelmorLevel::TypeElementFor(VelmorBaseObject& object) {
  switch (object.ObjectType) {
    case OBJECTTYPE_CORPSE:
      return "VelmorCorpse";
    case OBJECTTYPE_TRIGGERZONE:
      return "VelmorTriggerZone";
    case OBJECTTYPE_INVISIBLEACTOR:
      return "VelmorInvisibleActor";
    case OBJECTTYPE_ACTOR:
      return "VelmorActor";
    case OBJECTTYPE_AREA:
      return "VelmorArea";
    case OBJECTTYPE_ENTITY:
      return "VelmorEntity";
    case OBJECTTYPE_LIGHT: {
      auto* light = dynamic_cast<VelmorLight*>(&object);
      const int type = light ? light->LightType : 0;
      if (type == VelmorLight::LIGHTTYPE_POINT) return "VelmorPointLight";
      if (type == VelmorLight::LIGHTTYPE_DIRECTIONAL) return "VelmorDirectionalLight";
      if (type == VelmorLight::LIGHTTYPE_SPOT) return "VelmorSpotLight";
      return "";
    }
    case OBJECTTYPE_PREFAB:
      return "VelmorPrefab";
    case OBJECTTYPE_PARTICLESYSTEM:
      return "VelmorParticleSystem";
    case OBJECTTYPE_SOUNDEMITTER:
      return "SoundEmitter";
    default:
      return "";
  }
}

// ---- Reading ----

std::shared_ptr<VelmorBaseObject> VelmorLevel::CreateBaseFromNode(_xmlNode* element) {
  return CreateFromNode(element);
}

std::shared_ptr<VelmorLevel> VelmorLevel::CreateFromNode(_xmlNode* root) {
  auto level = std::make_shared<VelmorLevel>();
  if (!root) return level;
  // One line names every attribute the root lacks; each keeps its default.
  std::string missing;
  for (const auto& field : kRootFields) {
    if (!Has(root, field.attribute)) {
      missing += std::string(missing.empty() ? "" : ", ") + field.attribute;
    }
  }
  if (!missing.empty()) {
    TDebugger::DebugLog("**Warning** - Level " + Where(root) + ": no " + missing +
                        "; defaults used");
  }
  // What cannot be read is said naming the root, as the readers of its objects name theirs.
  velmor::world::LoadFields(velmor::world::AttributeReader::Quiet(root), *level, kRootFields);

  VelmorShadowMappingSystem::MapHeight = level->MaxMapHeight;
  VelmorShadowMappingSystem::FirstUpdateDone = 0;

  if (level->Tutorial == 1) {
    VelmorTutorialSystem::Activate();
  } else {
    VelmorTutorialSystem::Deactivate();
  }
  velmor::ScreenNotices::Get().LevelRead(level->Tutorial == 1);

  if (!level->WeatherPSCategory.empty() && !level->WeatherPSName.empty()) {
    level->WeatherPS = std::dynamic_pointer_cast<VelmorBaseObject>(
        VelmorParticleSystemLibraryIndex::GetParticleSystem(level->WeatherPSCategory,
                                                            level->WeatherPSName));
    if (!level->WeatherPS) {
      TDebugger::DebugLog("**Warning** - Level " + Where(root) + ": weather particle system " +
                          level->WeatherPSCategory + "\\" + level->WeatherPSName +
                          " is not in the libraries");
    }
  }

  if (VelmorGame::MODE_DEV != 1) {
    // Rebuilt from the root on every load: directional lights are never written as objects.
    level->AddObject(VelmorDirectionalLight::Create(
        "DirLight1", level->DirLight1X, level->DirLight1Y, level->DirLight1Z, level->DirLight1Red,
        level->DirLight1Green, level->DirLight1Blue));
    level->AddObject(VelmorDirectionalLight::Create(
        "DirLight2", level->DirLight2X, level->DirLight2Y, level->DirLight2Z, level->DirLight2Red,
        level->DirLight2Green, level->DirLight2Blue));
  }

  // Each type element of an item makes an object (an unknown one counts all the same).
  int typeElements = 0;
  VelmorLevel::TakenNumbers taken;
  for (xmlNode* item : xml::ChildElements(root, "LevelItem")) {
    // A level of a hundred thousand objects reads for minutes: Ctrl-C stops it between objects,
    // and the game goes on to its loop, which takes the quit.
    if (platform::os::QuitSignalReceived()) {
      TDebugger::DebugLog("Level " + Where(item) + ": reading stopped, the game was asked to quit");
      break;
    }
    if (typeElements > kMostObjects) break;
    for (xmlNode* typeElement : xml::ChildElements(item)) {
      if (++typeElements > kMostObjects) {
        TDebugger::DebugLog("**Warning** - Level " + Where(typeElement) + ": more than the " +
                                std::to_string(kMostObjects) +
                                " objects a level may hold; the rest are not read",
                            1);
        break;
      }
      const std::string type = reinterpret_cast<const char*>(typeElement->name);
      if (type == "VelmorSoundEmitter") continue;  // sound emitters are never loaded from a level
      // Elements of kinds this game does not know (an editor's or a later version's) are passed
      // over without a word, so such a level still loads quietly.
      if (!IsKnownTypeElement(type)) continue;
      const auto objects = xml::ChildElements(typeElement, "Object");
      if (objects.empty()) {
        TDebugger::DebugLog("**Warning** - Level " + Where(typeElement) + ": " + type +
                            " without its Object element; skipped");
        continue;
      }
      xmlNode* objectElement = objects.back();
      const ObjectReader reader = FindObjectReader(type);
      if (!reader) {
        TDebugger::DebugLog("**Warning** - Level " + Where(typeElement) + ": no reader for " +
                            type + " objects yet; skipped");
        continue;
      }
      std::shared_ptr<VelmorBaseObject> object = reader(objectElement);
      if (!object) {
        TDebugger::DebugLog("**Warning** - Level " + Where(objectElement) + ": the " + type +
                            " could not be read; skipped");
        continue;
      }
      object->LoadBaseFromNode(objectElement);
      level->AddObject(object, taken);
    }
  }
  return level;
}

std::shared_ptr<VelmorLevel> VelmorLevel::ImportFromFile(const std::string& path,
                                                         const std::string& scriptPath) {
  if (datafiles::GetFileType(path) != datafiles::kFile) {
    TDebugger::DebugLog("**Warning** - Level file " + path + " not found", 1);
    return nullptr;
  }
  if (const int size = datafiles::GetFileSize(path); size > kLargestFile) {
    TDebugger::DebugLog("**Warning** - Level file " + path + " is " + std::to_string(size) +
                            " bytes, beyond the " + std::to_string(kLargestFile >> 20) +
                            " MiB a level may be; no level loaded",
                        1);
    return nullptr;
  }
  const velmor::XmlDocument doc = datafiles::ParseXml(path);
  if (!doc || !doc.Root()) {
    // The parser has logged where the file breaks.
    TDebugger::DebugLog("**Warning** - Level file " + path + " does not parse; no level loaded", 1);
    return nullptr;
  }
  const platform::os::ContentFileScope reading(path);
  std::shared_ptr<VelmorLevel> level;
  {
    const xml::AttributeAudit audit(doc.get());
    level = CreateFromNode(doc.Root());
  }
  level->ParseLevelScripts(scriptPath);
  level->SaveName = datafiles::ForwardSlashes(path);
  level->SaveFolder = DirectoryOf(path);
  level->LoadNamedSwitches();
  return level;
}

// ---- Writing ----

int VelmorLevel::SaveToNode(_xmlNode* root) {
  if (!root) return 0;
  velmor::world::SaveFields(root, *this, kRootFields);

  for (const auto& [name, object] : ObjectList) {
    if (!object || object->SaveInLevels() != 1 || object->DoNotSaveWithLevel != 0) continue;
    xmlNode* item = xmlNewChild(root, nullptr, X("LevelItem"), nullptr);
    const std::string type = TypeElementFor(*object);
    if (type.empty()) continue;  // a type the file has no element for: the item stays empty
    xmlNode* typeElement = xmlNewChild(item, nullptr, X(type.c_str()), nullptr);
    xmlNode* objectElement = xmlNewChild(typeElement, nullptr, X("Object"), nullptr);
    object->SaveToNode(objectElement);
    object->SaveBaseToNode(objectElement);
  }
  return 0;
}

int VelmorLevel::Export(const std::string& path) {
  velmor::XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewNode(nullptr, X("VelmorLevel"));
  xmlDocSetRootElement(doc.get(), root);
  SaveToNode(root);
  if (datafiles::SaveXml(doc, path) != 0) {
    TDebugger::DebugLog("**Warning** - Level file " + path + " could not be written", 1);
    return -1;
  }
  return 0;
}

int VelmorLevel::SaveToFile(const std::string& path, const std::string& pathSystemText) {
  if (path.empty()) return 0;
  SaveFolder = DirectoryOf(path);
  SaveName = datafiles::ForwardSlashes(path);
  if (!EnsureFolders(SaveFolder)) {
    TDebugger::DebugLog("**Warning** - Level folder " + SaveFolder + " cannot be made", 1);
    return -1;
  }
  if (Compiled == 0) Compile(0);
  SaveNamedSwitches();
  const int result = Export(path);
  SavePathSystem(pathSystemText);
  SaveTutorialData();
  SaveAITriggers();
  return result;
}

// ---- Companion folders ----

namespace {

std::string Companion(const VelmorLevel& level, const char* folder) {
  return level.SaveFolder + folder;
}

}  // namespace

int VelmorLevel::LoadNamedSwitches() {
  VelmorNamedSwitch::Load(Companion(*this, "/NamedSwitches/"));
  VelmorNamedValue::Load(Companion(*this, "/NamedValues/"));
  return 0;
}

int VelmorLevel::SaveNamedSwitches() {
  VelmorNamedSwitch::Save(Companion(*this, "/NamedSwitches/"));
  VelmorNamedValue::Save(Companion(*this, "/NamedValues/"));
  return 0;
}

int VelmorLevel::LoadPathSystem() {
  if (PathSystem) PathSystem->Destroy();
  PathSystem = VelmorPathSystem::Load(Companion(*this, "/PathSystem/"));
  return 0;
}

int VelmorLevel::SavePathSystem(const std::string& pathSystemText) {
  if (PathSystem) PathSystem->Save(Companion(*this, "/PathSystem/"), pathSystemText);
  return 0;
}

int VelmorLevel::LoadTutorialData() {
  const std::string folder = Companion(*this, "/TutorialData/");
  VelmorTutorialSystem::LoadAll(folder);
  VelmorTutorialFunctions::LoadAll(folder);
  return 0;
}

int VelmorLevel::SaveTutorialData() {
  const std::string folder = Companion(*this, "/TutorialData/");
  EnsureFolder(folder);
  VelmorTutorialSystem::SaveAll(folder);
  VelmorTutorialFunctions::SaveAll(folder);
  return 0;
}

int VelmorLevel::LoadAITriggers() {
  return VelmorAITriggerManager::LoadAll(Companion(*this, "/AITriggers/"));
}

int VelmorLevel::SaveAITriggers() {
  EnsureFolder(Companion(*this, "/AITriggers/"));
  return VelmorAITriggerManager::SaveAll(Companion(*this, "/AITriggers/"));
}

int VelmorLevel::PrepareForSaving() {
  ForEachObject([](VelmorBaseObject& o) {
    if (auto* actor = dynamic_cast<VelmorActor*>(&o)) actor->MatchUnseenMeshToActor();
  });
  return 0;
}

// ---- The standard readers: classes whose element holds only the shared base attributes, or
// whose own attributes their class reads after the level made the object ----

namespace {

void RegisterStandardReaders() {
  auto& readers = Readers();
  readers.emplace("VelmorActor", [](_xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    return VelmorActor::CreateFromLevelNode(e);
  });
  velmor::world::RegisterEntityAndAreaReaders(readers);
  readers.emplace("VelmorInvisibleActor", [](_xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    return VelmorInvisibleActor::CreateFromNode(e);
  });
  readers.emplace("VelmorParticleSystem", [](_xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    return VelmorParticleSystem::CreateFromNode(e);
  });
  readers.emplace("VelmorTriggerZone", [](_xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    return VelmorTriggerZone::CreateFromNode(e);
  });
  readers.emplace("VelmorCorpse", [](_xmlNode* e) -> std::shared_ptr<VelmorBaseObject> {
    return VelmorCorpse::CreateFromNode(e);
  });
  velmor::world::RegisterLightAndPrefabReaders(readers);
}

}  // namespace
