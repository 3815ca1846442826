#pragma once
// Brushes in a program folder with the entity layer's 3D engine parts: writing a brush to XML
// text and reading one back, and the demo shader files copied into the folder.

#include <libxml/tree.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "foundation/xml/XmlDocument.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {

// The brush written as the root element "VelmorBrush" of a document, as text.
inline std::string BrushXmlText(VelmorBrush& brush) {
  xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  XmlDocument owner(doc);
  xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("VelmorBrush"));
  xmlDocSetRootElement(doc, root);
  brush.SaveToNode(root);
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc, &text, &size);
  std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  return out;
}

// The brush of a brush element given as text.
inline std::shared_ptr<VelmorBrush> BrushFromXml(const std::string& text) {
  XmlDocument doc = XmlDocument::Parse(text, "brush");
  EXPECT_TRUE(doc) << text;
  return VelmorBrush::CreateFromNode(doc.Root());
}

class BrushTest : public EntityTest {
 protected:
  // The game's own shader files, copied into the program folder's Shaders/.
  void CopyDemoShaders() {
    const std::filesystem::path from =
        std::filesystem::path(VELMOR_FIXTURE_DIR) / ".." / ".." / "data" / "Shaders";
    std::filesystem::copy(from, dir.File("Shaders"), std::filesystem::copy_options::recursive);
  }
};

}  // namespace velmor::test
