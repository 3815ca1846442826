#pragma once
// For the targets of readers whose objects are saved and read again (levels, libraries, saved
// games): the object is written as the game writes its files, read back from that text, written
// again, and both texts must be the same. What a writer writes and its reader drops or changes
// shows as a difference, for every attribute and child element at once.

#include <libxml/tree.h>

#include <cstdio>
#include <string>

#include "foundation/xml/XmlDocument.h"

namespace velmor::fuzz {

// The element the object saves itself into, under `rootName`, as the text a saved file holds.
template <class Object>
std::string SavedText(Object& object, const char* rootName) {
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>(rootName), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  object.SaveToNode(root);
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
  std::string out =
      text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
           : std::string();
  xmlFree(text);
  return out;
}

// Stops the run when what was read back is not what was written.
inline void RequireSame(const std::string& written, const std::string& readBack) {
  if (written == readBack) return;
  std::fprintf(stderr, "Read back differs.\n--- written:\n%s\n--- read back and written:\n%s\n",
               written.c_str(), readBack.c_str());
  __builtin_trap();
}

// The object's saved text, read by `read` (text to object, null when refused) and saved again:
// the two texts must match, and a text the writer made must read. Answers the object read back.
template <class Object, class Read>
auto RequireRoundTrip(Object& object, const char* rootName, Read read) {
  const std::string written = SavedText(object, rootName);
  const XmlDocument doc = XmlDocument::Parse(written, "RoundTrip.xml");
  if (!doc) RequireSame(written, "(does not parse)");
  auto back = read(doc.Root());
  if (!back) RequireSame(written, "(refused by its reader)");
  RequireSame(written, SavedText(*back, rootName));
  return back;
}

}  // namespace velmor::fuzz
