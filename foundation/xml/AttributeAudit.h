#pragma once
// Which attributes the readers of one document ask for, so that an attribute no reader knows (a
// modder's misspelt "MaximumDamge") is reported instead of dropped without a word.
//
// While an audit of a document is open, every attribute read of an element of that document
// through this folder's helpers (xml::Attribute, xml::HasAttribute, and the readers built on them)
// is noted. When the audit closes, each attribute of an element that was read at all, but that no
// reader asked for, goes to the debug log once as
// "**Warning** - <file> line N: element <Name>: attribute <A> is not one the game reads; ignored".
// Elements no reader touched are left alone: what nobody reads is not a reader's mistake.

#include <functional>
#include <map>
#include <set>
#include <string>

struct _xmlDoc;
struct _xmlNode;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace velmor::xml {

class AttributeAudit {
 public:
  // Where the lines go: WarnOnce unless told otherwise (the mods are scanned before the log opens,
  // and hold their lines until it does).
  using Sink = std::function<void(const std::string&)>;

  // Audits the document from now until the audit closes (nothing for a null document). Audits
  // nest; a read is noted by the innermost open audit of the element's document. Each line goes
  // to `sink` (when given) once in the process.
  explicit AttributeAudit(const xmlDoc* doc, Sink sink = {});
  ~AttributeAudit();
  AttributeAudit(const AttributeAudit&) = delete;
  AttributeAudit& operator=(const AttributeAudit&) = delete;

  // Notes that a reader asked for the element's attribute `name` (whether or not it is there).
  static void Asked(const xmlNode* element, const std::string& name);

 private:
  void Report() const;

  const xmlDoc* doc_;
  Sink sink_;
  AttributeAudit* outer_;
  std::map<const xmlNode*, std::set<std::string>> asked_;
};

// Logs `line` on the normal channel of the debug log (or hands it to `sink`) unless the very same
// line was logged this way before in the process: a file read again (a library reloaded for a
// mod) does not repeat its mistakes.
void WarnOnce(const std::string& line, const std::function<void(const std::string&)>& sink = {});

}  // namespace velmor::xml
