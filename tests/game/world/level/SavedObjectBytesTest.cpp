// Every entity, area and prefab the shipped data and the test fixtures hold, read, written and
// cloned: each gives the bytes it gave when its element was last changed on purpose, so that a
// change to how these objects read, write or copy cannot pass unseen. The bytes are kept as
// digests, one line per object, in tests/fixtures/world/ObjectDigests.txt; a failure prints the
// lines the objects give now.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramFolderTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

std::string Digest(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string NameOf(const xmlNode* node) {
  return node && node->type == XML_ELEMENT_NODE ? reinterpret_cast<const char*>(node->name) : "";
}

// The object's element written anew, as its file writes it: a level's object element also takes
// the shared attributes of every object.
template <class O>
std::string Written(O& object, const std::string& elementName, bool levelObject) {
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                reinterpret_cast<const xmlChar*>(elementName.c_str()), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  object.SaveToNode(root);
  if (levelObject) object.SaveBaseToNode(root);
  return ElementText(root);
}

// The object read from the element (as a level reads its objects when `levelObject`), written,
// and a clone of it written: "write <digest> clone <digest>".
template <class O, class Read>
std::string Pass(xmlNode* element, bool levelObject, const Read& read) {
  const std::shared_ptr<O> object = read(element);
  if (!object) return "not read";
  if (levelObject) object->LoadBaseFromNode(element);
  const std::string name = NameOf(element);
  const std::shared_ptr<O> clone = object->Clone(1);
  return "write " + Digest(Written(*object, name, levelObject)) + " clone " +
         (clone ? Digest(Written(*clone, name, levelObject)) : "none");
}

// The kind of object an element holds: a level's object element (under its type element), a
// library's entry, or a file of one object; "" for none of these.
std::string KindOf(const xmlNode* element, bool& levelObject) {
  const std::string name = NameOf(element);
  const std::string parent = NameOf(element->parent);
  levelObject = name == "Object";
  const std::string kind = levelObject ? parent : name;
  if (kind != "VelmorEntity" && kind != "VelmorArea" && kind != "VelmorPrefab") return "";
  const bool root = element->parent && element->parent->type == XML_DOCUMENT_NODE;
  const bool libraryEntry = parent.ends_with("Library");
  return levelObject || root || libraryEntry ? kind : "";
}

void Walk(xmlNode* element, const std::string& file, int& index, std::vector<std::string>& lines) {
  bool levelObject = false;
  const std::string kind = KindOf(element, levelObject);
  std::string outcome;
  if (kind == "VelmorEntity") {
    outcome = Pass<VelmorEntity>(element, levelObject,
                                 [](xmlNode* e) { return VelmorEntity::CreateFromNode(e); });
  } else if (kind == "VelmorArea") {
    outcome = Pass<VelmorArea>(element, levelObject,
                               [](xmlNode* e) { return VelmorArea::CreateFromNode(e); });
  } else if (kind == "VelmorPrefab") {
    outcome = Pass<VelmorPrefab>(element, levelObject,
                                 [](xmlNode* e) { return VelmorPrefab::CreateFromNode(e); });
  }
  if (!kind.empty()) {
    lines.push_back(file + " " + std::to_string(index++) + " " + kind + " \"" +
                    xml::Attribute(element, kind == "VelmorEntity" ? "EntityName"
                                            : kind == "VelmorArea" ? "AreaName"
                                                                   : "PrefabName") +
                    "\" " + outcome);
    return;
  }
  for (xmlNode* child : xml::ChildElements(element)) Walk(child, file, index, lines);
}

bool IsXml(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".xml";
}

class SavedObjectBytesTest : public ProgramFolderTest {};

TEST_F(SavedObjectBytesTest, EveryShippedAndFixtureObjectReadsWritesAndClonesAsBefore) {
  const fs::path fixtures = fs::weakly_canonical(fs::path(VELMOR_FIXTURE_DIR));
  const fs::path tree = fixtures.parent_path().parent_path();
  std::vector<std::string> files;
  for (const char* top : {"data", "tests/fixtures"}) {
    for (const auto& entry : fs::recursive_directory_iterator(tree / top)) {
      if (entry.is_regular_file() && IsXml(entry.path())) {
        files.push_back(fs::relative(entry.path(), tree).generic_string());
      }
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> lines;
  for (const std::string& file : files) {
    const XmlDocument doc = XmlDocument::Parse(ReadFile((tree / file).string()), file);
    if (!doc) continue;
    int index = 0;
    Walk(doc.Root(), file, index, lines);
  }
  const std::string expected = ReadFile((fixtures / "world/ObjectDigests.txt").string());
  std::string now;
  for (const std::string& line : lines) now += line + "\n";
  EXPECT_TRUE(now == expected) << "the objects give now:\n" << now << "(end)";
  // Every kind of object is met, in a level, a library and a file of its own.
  for (const char* kind : {" VelmorEntity ", " VelmorArea ", " VelmorPrefab "}) {
    EXPECT_NE(now.find(kind), std::string::npos) << kind;
  }
  EXPECT_GT(lines.size(), 100u);
}

}  // namespace
}  // namespace velmor::test
