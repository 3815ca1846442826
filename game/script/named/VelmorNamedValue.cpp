/*
 * Keeps integers by name in one table that every method here works on. Loading and saving go to
 * the shared functions of NamedStateFiles, with kKind supplying the XML names and the conversion
 * between number and text. The table is separate from that of the named switches, so the same name
 * can be used in both.
 */
#include "game/script/named/VelmorNamedValue.h"

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/core/NumberText.h"
#include "game/script/named/NamedStateFiles.h"

namespace {

// A local static is built on first use, whatever the order in which files are initialised.
std::map<std::string, int>& Table() {
  static std::map<std::string, int> table;
  return table;
}

const velmor::ClassStateReset kReset("VelmorNamedValue", velmor::StateLayer::Game,
                                     [] { Table().clear(); });

// The number at the front of the text ("12abc" is 12); 0 when there is none.
int ReadValue(const std::string& text) {
  return velmor::ParseIntPrefix(text);
}

std::string WriteValue(int value) {
  return velmor::FormatInt(value);
}

const velmor::named::NamedFileKind kKind{
    "NamedValues.xml",        "VelmorNamedValues", "VelmorNamedValue", "Value",
    "No NamedValues To Load", &ReadValue,          &WriteValue};

}  // namespace

int VelmorNamedValue::SetValue(const std::string& name, int value) {
  // A full table still lets the values it already holds be changed; a new name is what it refuses.
  if (!velmor::named::HasRoomFor(Table(), name)) return -1;
  Table()[name] = value;
  return 0;
}

int VelmorNamedValue::GetValue(const std::string& name) {
  // A lookup with find leaves the table as it is, where [] would add a 0 for each unknown name
  // asked for.
  const auto found = Table().find(name);
  return found == Table().end() ? 0 : found->second;
}

int VelmorNamedValue::DestroyAll() {
  Table().clear();
  return 0;
}

int VelmorNamedValue::Load(const std::string& folder) {
  velmor::named::LoadTable(Table(), kKind, folder);
  return 0;
}

int VelmorNamedValue::CreateFromNode(const xmlNode* root) {
  velmor::named::ReadTable(Table(), kKind, root);
  return 0;
}

int VelmorNamedValue::Save(const std::string& folder) {
  velmor::named::SaveTable(Table(), kKind, folder);
  return 0;
}

int VelmorNamedValue::SaveToNode(xmlNode* root) {
  velmor::named::WriteTable(Table(), kKind, root);
  return 0;
}

const std::map<std::string, int>& VelmorNamedValue::All() {
  return Table();
}
