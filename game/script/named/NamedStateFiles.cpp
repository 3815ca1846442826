/*
 * Carries a table of names and numbers to and from a small XML file, taking the file name, the
 * element names and the number conversion from a NamedFileKind. Loading parses the file and hands
 * its root to ReadTable; saving builds a document, lets WriteTable fill its root and writes it
 * out. ReadTable and WriteTable also work alone on an element the caller supplies. The table
 * belongs to the caller, and no state is kept here between calls.
 */
#include "game/script/named/NamedStateFiles.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <cstddef>
#include <vector>

#include "engine/files/DataFiles.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/XmlDocument.h"

namespace velmor::named {

namespace {

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

// Falls back to the debug log while the graphics engine or its TVEngine is not there.
void EngineLog(const std::string& line) {
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  if (engine && engine->TVEngine) {
    engine->AddToLog(line);
  } else {
    TDebugger::DebugLog(line);
  }
}

// Makes the folder and every missing folder above it.
void EnsureFolders(const std::string& folder) {
  const std::string path = datafiles::ForwardSlashes(folder);
  // Each slash ends one part, parents first: "a/b/" makes "a" and then "a/b". The search starts at
  // 1 so that a leading slash gives no empty part.
  for (std::size_t slash = path.find('/', 1); slash <= path.size();
       slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && datafiles::GetFileType(part) == datafiles::kNoFile) {
      datafiles::CreateFolder(part);
    }
    if (slash == std::string::npos) break;
  }
}

// Whether XML can hold the name as it is: UTF-8 text without control characters other than tab
// and line ends. Anything else would be dropped or make the file unreadable when it is read back.
bool WritableName(const std::string& name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
  }
  // The loop above has already refused a NUL byte, so the C string covers the whole name.
  return xmlCheckUTF8(reinterpret_cast<const xmlChar*>(name.c_str())) != 0;
}

}  // namespace

// The folder must end with a separator, because the file name is appended to it directly.
void LoadTable(std::map<std::string, int>& table, const NamedFileKind& kind,
               const std::string& folder) {
  const std::string path = folder + kind.fileName;
  if (datafiles::GetFileType(path) == datafiles::kNoFile) return;
  const XmlDocument doc = datafiles::ParseXml(path);
  // The parser has logged where a broken file breaks; nothing of it is loaded.
  if (!doc || !doc.Root()) return;
  ReadTable(table, kind, doc.Root());
}

void ReadTable(std::map<std::string, int>& table, const NamedFileKind& kind, const xmlNode* root) {
  const std::vector<xmlNode*> entries = xml::ChildElements(root);
  if (entries.empty()) {
    EngineLog(kind.emptyMessage);
    return;
  }
  for (const xmlNode* entry : entries) {
    // When a name occurs twice in the file, the later entry wins.
    table[xml::Attribute(entry, "Name")] = kind.read(xml::Attribute(entry, kind.attribute));
  }
}

void SaveTable(const std::map<std::string, int>& table, const NamedFileKind& kind,
               const std::string& folder) {
  if (datafiles::GetFileType(folder) == datafiles::kNoFile) EnsureFolders(folder);
  XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, X(kind.rootName), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  WriteTable(table, kind, root);
  // A failed write is logged and not reported to the caller.
  if (datafiles::SaveXml(doc, folder + kind.fileName) != 0) {
    TDebugger::DebugLog("**Warning** - " + folder + kind.fileName + " could not be written", 1);
  }
}

void WriteTable(const std::map<std::string, int>& table, const NamedFileKind& kind, xmlNode* root) {
  if (!root) return;
  for (const auto& [name, number] : table) {
    if (!WritableName(name)) {
      TDebugger::DebugLog(std::string("**Warning** - ") + kind.elementName + " \"" + name +
                              "\" left out of " + kind.fileName +
                              ": its name cannot be written in XML",
                          1);
      // One unwritable name costs its own entry; the rest of the table is still written.
      continue;
    }
    xmlNode* entry = xmlNewChild(root, nullptr, X(kind.elementName), nullptr);
    xmlNewProp(entry, X("Name"), X(name.c_str()));
    // xmlNewProp copies its text, so the temporary string from kind.write need not outlive the
    // call.
    xmlNewProp(entry, X(kind.attribute), X(kind.write(number).c_str()));
  }
}

}  // namespace velmor::named
