#include "foundation/xml/XmlDocument.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>

#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"

namespace {

// No game file needs more lines than this to show what is wrong with it; the rest are counted. A
// broken file can make the parser report an error for every few bytes.
constexpr int kMaxLoggedProblems = 20;

// What one parse has seen, reached from the error handler and the SAX hooks (the parser's
// `_private`).
struct ParseState {
  bool entities = false;
  int logged = 0;
  int dropped = 0;
};

void ErrorToLog(void* context, xmlErrorPtr error) {
  if (!error || error->level == XML_ERR_NONE) return;
  auto* state = static_cast<ParseState*>(context);
  if (state->logged >= kMaxLoggedProblems) {
    ++state->dropped;
    return;
  }
  ++state->logged;
  std::string message = error->message ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  std::string line =
      std::string(error->level == XML_ERR_WARNING ? "XML warning in " : "XML error in ") +
      (error->file ? error->file : "(memory)") + " line " + std::to_string(error->line) + ": " +
      message;
  TDebugger::DebugLog(line, error->level == XML_ERR_WARNING ? 0 : 1);
}

// Owns a libxml2 string.
std::string TakeText(xmlChar* value) {
  if (!value) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string_view NameOf(const xmlNode* node) {
  return node->name ? std::string_view(reinterpret_cast<const char*>(node->name))
                    : std::string_view();
}

// Entity declarations stop the parse at once: no game file needs one, and entities left for later
// would be expanded by every attribute read, outside the parser's limits on expansion.
void RefuseEntity(void* context, const xmlChar* /*name*/, int /*type*/, const xmlChar* /*publicId*/,
                  const xmlChar* /*systemId*/, xmlChar* /*content*/) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  static_cast<ParseState*>(ctxt->_private)->entities = true;
  xmlStopParser(ctxt);
}

bool DeclaresEntities(const xmlDoc* doc) {
  for (const xmlDtd* dtd : {doc->intSubset, doc->extSubset}) {
    if (dtd && (dtd->entities || dtd->pentities)) return true;
  }
  return false;
}

// After a fatal error (a broken XML declaration, say) libxml2 stops calling the SAX hooks but
// still declares entities on its own, into a document of its own, and expands every reference to
// them. Lookups answer only the predefined entities, so nothing declared is ever expanded; a lookup
// that finds such a declaration marks the document as declaring entities.
xmlEntityPtr PredefinedEntityOnly(void* context, const xmlChar* name) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  if (ctxt->myDoc && DeclaresEntities(ctxt->myDoc))
    static_cast<ParseState*>(ctxt->_private)->entities = true;
  return xmlGetPredefinedEntity(name);
}

xmlEntityPtr NoParameterEntity(void* context, const xmlChar* /*name*/) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  if (ctxt->myDoc && DeclaresEntities(ctxt->myDoc))
    static_cast<ParseState*>(ctxt->_private)->entities = true;
  return nullptr;
}

}  // namespace

namespace velmor {

void XmlDocument::Free::operator()(xmlDoc* doc) const noexcept {
  xmlFreeDoc(doc);
}

XmlDocument XmlDocument::Parse(std::string_view bytes, const std::string& name) {
  const char* url = name.empty() ? nullptr : name.c_str();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    TDebugger::DebugLog(
        "XML error in " + (url ? name : std::string("(memory)")) + ": document too large", 1);
    return nullptr;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  ParseState state;
  ctxt->_private = &state;
  ctxt->sax->entityDecl = RefuseEntity;
  ctxt->sax->getEntity = PredefinedEntityOnly;
  ctxt->sax->getParameterEntity = NoParameterEntity;
  // Errors go to the structured handler with the name and line. The saved handler is put back so
  // that other users of libxml2 keep theirs.
  xmlStructuredErrorFunc previous = xmlStructuredError;
  void* previousContext = xmlStructuredErrorContext;
  xmlSetStructuredErrorFunc(&state, ErrorToLog);
  // No network, no external entity or DTD loading, no entity substitution.
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), url,
                                    nullptr, XML_PARSE_NONET);
  const bool entities = state.entities || (doc && DeclaresEntities(doc));
  const bool wellFormed = ctxt->wellFormed != 0 && !entities;
  xmlSetStructuredErrorFunc(previousContext, previous);
  xmlFreeParserCtxt(ctxt);
  const std::string where = url ? name : std::string("(memory)");
  if (state.dropped > 0) {
    TDebugger::DebugLog("XML error in " + where + ": " + std::to_string(state.dropped) +
                            " more problems not logged",
                        1);
  }
  if (entities) {
    TDebugger::DebugLog(
        "XML error in " + where + ": the document declares entities, which are not accepted", 1);
  }
  if (doc && !wellFormed) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  return XmlDocument(doc);
}

xmlNode* XmlDocument::Root() const {
  return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
}

namespace xml {

std::string Attribute(const xmlNode* element, const std::string& name) {
  if (!element) return "";
  AttributeAudit::Asked(element, name);
  return TakeText(xmlGetProp(element, reinterpret_cast<const xmlChar*>(name.c_str())));
}

bool HasAttribute(const xmlNode* element, const std::string& name) {
  if (!element) return false;
  AttributeAudit::Asked(element, name);
  return xmlHasProp(element, reinterpret_cast<const xmlChar*>(name.c_str())) != nullptr;
}

bool IsElement(const xmlNode* node, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && NameOf(node) == name;
}

std::vector<xmlNode*> ChildElements(const xmlNode* parent) {
  std::vector<xmlNode*> out;
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) out.push_back(child);
  }
  return out;
}

std::vector<xmlNode*> ChildElements(const xmlNode* parent, std::string_view name) {
  std::vector<xmlNode*> out;
  for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
    if (IsElement(child, name)) out.push_back(child);
  }
  return out;
}

std::string Text(const xmlNode* node) {
  return node ? TakeText(xmlNodeGetContent(node)) : "";
}

xmlNode* AppendNameEntry(xmlNode* parent, const std::string& name, const char* fallback) {
  const auto* text = reinterpret_cast<const xmlChar*>(name.c_str());
  const bool usable =
      !name.empty() && name.find('\0') == std::string::npos && xmlValidateNCName(text, 0) == 0;
  if (usable) return xmlNewChild(parent, nullptr, text, nullptr);
  xmlNode* entry =
      xmlNewChild(parent, nullptr, reinterpret_cast<const xmlChar*>(fallback), nullptr);
  xmlNewProp(entry, reinterpret_cast<const xmlChar*>("Name"), text);
  return entry;
}

std::string NameOfEntry(const xmlNode* entry) {
  if (!entry) return "";
  if (HasAttribute(entry, "Name")) return Attribute(entry, "Name");
  return reinterpret_cast<const char*>(entry->name);
}

}  // namespace xml

}  // namespace velmor
