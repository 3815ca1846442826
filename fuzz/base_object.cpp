// A level object's element travels inside level files, saved games and object libraries, which
// players exchange. The input is read as an XML document; every element of it is read as an
// invisible actor with the shared base attributes, as a level load reads its objects, and written
// back, as a level save writes them; the written element must read back to the same values.
#include <libxml/tree.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/actors/VelmorInvisibleActor.h"

namespace {

const xmlChar* X(const char* text) {
  return reinterpret_cast<const xmlChar*>(text);
}

void Walk(xmlNode* element, std::vector<xmlNode*>& out) {
  for (xmlNode* n = element; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    out.push_back(n);
    if (out.size() > 256) return;
    Walk(n->children, out);
  }
}

// Finite values must survive writing and reading exactly; "nan" and "inf" do not read as numbers.
bool Same(float original, float reread) {
  return !std::isfinite(original) || original == reread;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velmor::XmlDocument doc = velmor::XmlDocument::Parse(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
  if (!doc) return 0;
  std::vector<xmlNode*> elements;
  Walk(doc.Root(), elements);
  for (xmlNode* element : elements) {
    const std::shared_ptr<VelmorInvisibleActor> actor =
        VelmorInvisibleActor::CreateFromNode(element);
    actor->LoadBaseFromNode(element);

    velmor::XmlDocument out(xmlNewDoc(X("1.0")));
    xmlNode* written = xmlNewDocNode(out.get(), nullptr, X("Object"), nullptr);
    xmlDocSetRootElement(out.get(), written);
    actor->SaveToNode(written);
    actor->SaveBaseToNode(written);

    const std::shared_ptr<VelmorInvisibleActor> again =
        VelmorInvisibleActor::CreateFromNode(written);
    again->LoadBaseFromNode(written);
    if (again->Name != actor->Name ||
        again->PortraitTextureFilename != actor->PortraitTextureFilename ||
        !Same(actor->XPos, again->XPos) || !Same(actor->WOrientation, again->WOrientation) ||
        !Same(actor->ZScale, again->ZScale) || !Same(actor->PortraitV1, again->PortraitV1) ||
        again->StandardDirection != actor->StandardDirection ||
        again->ShadowCastingEnabled != actor->ShadowCastingEnabled) {
      std::abort();
    }
    actor->Destroy();
    again->Destroy();
  }
  return 0;
}
