/*
 * Keeps on/off states by name in one table that every method here works on. Loading and saving go
 * to the shared functions of NamedStateFiles, with kKind supplying the XML names and the
 * conversion between 1 or 0 and "True" or "False". DestroyAll and the registered reset both empty
 * the table.
 */
#include "game/script/named/VelmorNamedSwitch.h"

#include "foundation/core/ClassStateRegistry.h"
#include "game/script/named/NamedStateFiles.h"

namespace {

// The table is built on first use, so it is ready even when code in another file asks for it
// during static initialisation.
std::map<std::string, int>& Table() {
  static std::map<std::string, int> table;
  return table;
}

const velmor::ClassStateReset kReset("VelmorNamedSwitch", velmor::StateLayer::Game,
                                     [] { Table().clear(); });

// Only the exact text "True" reads as on.
int ReadState(const std::string& text) {
  return text == "True" ? 1 : 0;
}

std::string WriteState(int state) {
  return state == 1 ? "True" : "False";
}

const velmor::named::NamedFileKind kKind{"NamedSwitches.xml",
                                         "VelmorNamedSwitches",
                                         "VelmorNamedSwitch",
                                         "State",
                                         "No NamedSwitches To Load",
                                         &ReadState,
                                         &WriteState};

}  // namespace

int VelmorNamedSwitch::SetSwitchState(const std::string& name, int value) {
  if (!velmor::named::HasRoomFor(Table(), name)) return -1;
  // The entry is made before the value is checked: setting a new name to 5 stores it with state 0,
  // while an existing switch keeps its state.
  int& state = Table()[name];
  if (value == 0 || value == 1) state = value;
  return 0;
}

int VelmorNamedSwitch::GetSwitchState(const std::string& name) {
  // Uses find rather than [], so asking for an unknown switch does not add it.
  const auto found = Table().find(name);
  return found == Table().end() ? 0 : found->second;
}

int VelmorNamedSwitch::DestroyAll() {
  Table().clear();
  return 0;
}

int VelmorNamedSwitch::Load(const std::string& folder) {
  velmor::named::LoadTable(Table(), kKind, folder);
  return 0;
}

int VelmorNamedSwitch::CreateFromNode(const xmlNode* root) {
  velmor::named::ReadTable(Table(), kKind, root);
  return 0;
}

int VelmorNamedSwitch::Save(const std::string& folder) {
  velmor::named::SaveTable(Table(), kKind, folder);
  return 0;
}

int VelmorNamedSwitch::SaveToNode(xmlNode* root) {
  velmor::named::WriteTable(Table(), kKind, root);
  return 0;
}

const std::map<std::string, int>& VelmorNamedSwitch::All() {
  return Table();
}
