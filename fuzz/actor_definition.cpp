// A soldier's definition travels as its own file, inside level files, saved games and the actor
// library, which players exchange. The input is read as an XML document whose root is read as a
// soldier, as a level load or an import reads it; the soldier is written back, and the written
// element must read back and write again to the same text.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/actors/VelmorActor.h"

namespace {

std::string Written(VelmorActor& actor) {
  velmor::XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("VelmorActor"));
  xmlDocSetRootElement(doc.get(), root);
  actor.SaveToNode(root);
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc.get(), &text, &size);
  std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
  if (!doc || !doc.Root()) return 0;
  const std::shared_ptr<VelmorActor> actor = VelmorActor::CreateFromNode(doc.Root());
  actor->LoadBaseFromNode(doc.Root());
  const std::string first = Written(*actor);
  const velmor::XmlDocument again = velmor::XmlDocument::Parse(first, "written.xml");
  if (!again) std::abort();
  const std::shared_ptr<VelmorActor> reread = VelmorActor::CreateFromNode(again.Root());
  // Floats written as "%#.9g" read back exactly, so the second writing is the first; a value
  // that is no finite number ("nan") is the exception.
  const std::string second = Written(*reread);
  if (second != first && first.find("nan") == std::string::npos &&
      first.find("inf") == std::string::npos) {
    std::abort();
  }
  return 0;
}
