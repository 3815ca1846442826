/*
 * Loads one language's texts into memory and answers lookups by source text. Loading creates an
 * entry per element, shared between an array ordered by position and a map keyed by the source
 * text; TranslateText searches only the map and hands back the entry's position as its id. The
 * language must be set before LoadAllText, because the translation is picked while reading and a
 * later change does not alter entries already loaded.
 */
#include "game/shell/content/VelmorLocalizationManager.h"

#include <set>

#include "engine/files/DataFiles.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"

namespace {

std::string gLanguage;
std::map<std::string, std::shared_ptr<VelmorLocalizationWordEntry>> gWordTable;
std::vector<std::shared_ptr<VelmorLocalizationWordEntry>> gEntries;
std::size_t gNextPosition = 0;
// The texts already said to have no translation (the empty one among them): every interface load
// asks again for the same captions, and one line each tells the translator all there is.
std::set<std::string> gUntranslated;

}  // namespace

// ---- VelmorLocalizationWordEntry ----

int VelmorLocalizationWordEntry::Prepare(int count) {
  // Slots start out null until Create fills them, and a negative count gives an empty array.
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
  // The array grows by one when more entries are created than were prepared: after Prepare(2), the
  // third Create gets id 2 and enlarges the array to 3.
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
  const velmor::XmlDocument doc = velmor::datafiles::ParseXml(kTextFile);
  const xmlNode* root = doc.Root();
  if (!root) {
    TDebugger::DebugLog(std::string("VelmorLocalizationManager- Error: Could not read ") +
                            kTextFile + "; texts stay untranslated.",
                        1);
    return 0;
  }
  const std::vector<xmlNode*> words = velmor::xml::ChildElements(root);
  VelmorLocalizationWordEntry::Prepare(static_cast<int>(words.size()));
  for (const xmlNode* child : words) {
    const std::string source = velmor::xml::Attribute(child, "Original");
    // An empty language names no attribute; every text then translates to the empty text.
    const std::string translated =
        gLanguage.empty() ? std::string() : velmor::xml::Attribute(child, gLanguage);
    // A source text that occurs twice keeps both entries in the array, but the map holds the later
    // one: with duplicates at positions 0 and 1, a lookup returns id 1.
    gWordTable[source] = VelmorLocalizationWordEntry::Create(source, translated);
  }
  return 0;
}

std::string VelmorLocalizationManager::TranslateText(const std::string& text, int& id) {
  TDebugger::DebugLog("VelmorLocalizationManager- Request to translate:" + text);
  if (text.empty()) {
    // The insertion reports true only for a text not yet in the set, so the warning is written
    // once until Shutdown empties the set.
    if (gUntranslated.insert(text).second) {
      TDebugger::DebugLog("VelmorLocalizationManager- Warning: Null translation requested!");
    }
    return "";
  }
  auto found = gWordTable.find(text);
  if (found != gWordTable.end() && found->second) {
    id = found->second->id;
    TDebugger::DebugLog("VelmorLocalizationManager- Translated to:" +
                        found->second->TranslatedWord);
    return found->second->TranslatedWord;
  }
  if (gUntranslated.insert(text).second) {
    TDebugger::DebugLog("VelmorLocalizationManager- Warning: Could not translate:" + text);
  }
  return text;
}

// The language is kept, so the table can be loaded again without setting it anew; only the
// class-state reset below clears it too.
int VelmorLocalizationManager::Shutdown() {
  VelmorLocalizationWordEntry::Clear();
  gWordTable.clear();
  gUntranslated.clear();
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
