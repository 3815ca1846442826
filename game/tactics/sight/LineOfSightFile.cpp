// The team tables in a saved game: "LOS.xml".

#include <libxml/tree.h>

#include "engine/files/DataFiles.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"
#include "game/tactics/LevelDataFiles.h"
#include "game/tactics/sight/LineOfSightState.h"
#include "game/tactics/sight/VelmorLOSActorEntry.h"
#include "game/tactics/sight/VelmorLineOfSightManager.h"

namespace xml = velmor::xml;
using Manager = VelmorLineOfSightManager;
using velmor::xml::XmlElementText;

// Slot n of the tables becomes element "Team" plus n + 1, so slot 0 is saved as Team1;
// LoadAllFromNode takes the 1 off again.
int Manager::SaveAllToNode(XmlElementText& root) {
  const auto& tables = velmor::sight::State().tables;
  root.SetInt("NumTeams", static_cast<long long>(tables.size()));
  for (std::size_t n = 0; n < tables.size(); ++n) {
    XmlElementText& team = root.Add("Team" + std::to_string(n + 1));
    // A null slot still leaves its bare element, so NumTeams and the numbering stay in step.
    // Loading turns that element into an empty table, not a null slot.
    if (!tables[n]) continue;
    for (const auto& [name, entry] : *tables[n]) entry->SaveToNode(team.Add("Record"));
  }
  return 0;
}

int Manager::LoadAllFromNode(const _xmlNode* root) {
  const std::string numTeams = xml::Attribute(root, "NumTeams");
  const int n = velmor::ParseIntPrefix(numTeams);
  // Checked before any table is touched, so a bad count returns -1 with the present tables
  // unchanged.
  if (n < 0 || n > MaxSavedTeams) {
    TDebugger::DebugLog("LOS.xml has an impossible number of teams: " + numTeams, 1);
    return -1;
  }
  // The store at the end of the loop relies on the tables having at least n slots after this call.
  FinalizeTeamVisibility(n);
  auto& tables = velmor::sight::State().tables;
  for (const xmlNode* team : xml::ChildElements(root)) {
    const std::string name = reinterpret_cast<const char*>(team->name);
    // Wide: the wrapped lowest number minus one must not overflow.
    const long long index =
        name.size() > 4 ? static_cast<long long>(velmor::ParseIntPrefix(name.substr(4))) - 1 : -1;
    // "Team3" gives 3 - 1 = index 2; a bare "Team" gives -1 and is skipped. One bad element does
    // not fail the load.
    if (index < 0 || index >= n) {
      TDebugger::DebugLog(
          "LOS failed to find team:" + name + " (line " + std::to_string(xmlGetLineNo(team)) + ")",
          1);
      continue;
    }
    auto table = std::make_unique<TeamTable>();
    for (const xmlNode* record : xml::ChildElements(team)) {
      auto entry = VelmorLOSActorEntry::CreateFromNode(record);
      if (!entry) continue;
      // The key is the living soldier's name. A record whose soldier can't be locked is dropped,
      // and a second record for the same soldier replaces the first.
      if (auto actor = entry->Actor.lock()) (*table)[actor->Name] = entry;
    }
    // The whole table is replaced, so of two elements with the same number the later one wins.
    tables[static_cast<std::size_t>(index)] = std::move(table);
  }
  return 0;
}

int Manager::SaveAll(const std::string& folder) {
  XmlElementText root{"VelmorLOS", {}, {}};
  SaveAllToNode(root);
  return velmor::tactics::WriteFileReplacing(folder + "LOS.xml", velmor::xml::RenderDocument(root))
             ? 0
             : -1;
}

int Manager::LoadAll(const std::string& folder) {
  namespace datafiles = velmor::datafiles;
  const std::string file = folder + "LOS.xml";
  // No file is no failure: the tables stay as they are and the result is 0. A file that doesn't
  // parse gives -1.
  if (datafiles::GetFileType(file) != datafiles::kFile) return 0;
  const velmor::XmlDocument doc = datafiles::ParseXml(file);
  if (!doc) return -1;
  return LoadAllFromNode(doc.Root());
}
