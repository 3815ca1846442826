#include "game/shell/content/VelmorLocalizationManager.h"

#include <libxml/tree.h>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

namespace {

std::string gLanguage;
std::map<std::string, std::shared_ptr<VelmorLocalizationWordEntry>> gWordTable;
std::vector<std::shared_ptr<VelmorLocalizationWordEntry>> gEntries;
std::size_t gNextPosition = 0;

// The attribute's value, or "" when the element has none.
std::string Attribute(xmlNode* element, const std::string& name) {
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name.c_str()));
  if (!value) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

}  // namespace

// ---- VelmorLocalizationWordEntry ----

int VelmorLocalizationWordEntry::Prepare(int count) {
  gEntries.assign(count > 0 ? static_cast<std::size_t>(count) : 0, nullptr);
  gNextPosition = 0;
  return 0;
}

std::shared_ptr<VelmorLocalizationWordEntry> VelmorLocalizationWordEntry::Create(
    const std::string& source, const std::string& translated) {
  auto entry = std::make_shared<VelmorLocalizationWordEntry>();
  entry->OriginalWord = source;
  entry->TranslatedWord = translated;
  entry->id = static_cast<int>(gNextPosition);
  if (gNextPosition >= gEntries.size()) gEntries.resize(gNextPosition + 1);
  gEntries[gNextPosition] = entry;
  ++gNextPosition;
  return entry;
}

const std::vector<std::shared_ptr<VelmorLocalizationWordEntry>>&
VelmorLocalizationWordEntry::Entries() {
  return gEntries;
}

void VelmorLocalizationWordEntry::Clear() {
  gEntries.clear();
  gNextPosition = 0;
}

// ---- VelmorLocalizationManager ----

int VelmorLocalizationManager::SetLanguage(const std::string& language) {
  gLanguage = language;
  return 0;
}

std::string VelmorLocalizationManager::GetLanguage() {
  return gLanguage;
}

int VelmorLocalizationManager::LoadAllText() {
  velmor::XmlDocument doc = VelmorGraphicsEngine::ParseXMLDoc(kTextFile);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) {
    TDebugger::DebugLog(std::string("VelmorLocalizationManager- Error: Could not read ") +
                            kTextFile + "; texts stay untranslated.",
                        1);
    return 0;
  }
  int count = 0;
  for (xmlNode* child = root->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) ++count;
  }
  VelmorLocalizationWordEntry::Prepare(count);
  for (xmlNode* child = root->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string source = Attribute(child, "Original");
    // An empty language names no attribute; every text then translates to the empty text.
    const std::string translated = gLanguage.empty() ? std::string() : Attribute(child, gLanguage);
    gWordTable[source] = VelmorLocalizationWordEntry::Create(source, translated);
  }
  return 0;
}

std::string VelmorLocalizationManager::TranslateText(const std::string& text, int& id) {
  TDebugger::DebugLog("VelmorLocalizationManager- Request to translate:" + text);
  if (text.empty()) {
    TDebugger::DebugLog("VelmorLocalizationManager- Warning: Null translation requested!");
    return "";
  }
  auto found = gWordTable.find(text);
  if (found != gWordTable.end() && found->second) {
    id = found->second->id;
    TDebugger::DebugLog("VelmorLocalizationManager- Translated to:" +
                        found->second->TranslatedWord);
    return found->second->TranslatedWord;
  }
  TDebugger::DebugLog("VelmorLocalizationManager- Warning: Could not translate:" + text);
  return text;
}

int VelmorLocalizationManager::Shutdown() {
  VelmorLocalizationWordEntry::Clear();
  gWordTable.clear();
  return 0;
}

namespace {
const velmor::ClassStateReset kTextState("VelmorLocalizationManager", velmor::StateLayer::Game, [] {
  VelmorLocalizationManager::Shutdown();
  gLanguage.clear();
});
}  // namespace

const std::map<std::string, std::shared_ptr<VelmorLocalizationWordEntry>>&
VelmorLocalizationManager::WordTable() {
  return gWordTable;
}
