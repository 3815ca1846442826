/*
 * Collects the attribute names requested from a document's elements while an audit is open, and
 * warns at its end about attributes present but not requested. Open audits form a per-thread
 * chain, and a request goes to the innermost one for that document. Warnings pass a process-wide
 * set that lets each text through once until it is reset.
 */
#include "foundation/xml/AttributeAudit.h"

#include <libxml/tree.h>

#include <mutex>
#include <utility>

#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

namespace velmor::xml {

namespace {

// The innermost open audit of this thread.
thread_local AttributeAudit* innermost = nullptr;

std::mutex onceMutex;
std::set<std::string> loggedOnce;

const velmor::ClassStateReset kOnceState("AttributeAudit", velmor::StateLayer::Foundation, [] {
  const std::lock_guard<std::mutex> lock(onceMutex);
  loggedOnce.clear();
});

std::string TagOf(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

}  // namespace

AttributeAudit::AttributeAudit(const xmlDoc* doc, Sink sink)
    : doc_(doc), sink_(std::move(sink)), outer_(innermost) {
  // The destructor puts back outer_, so audits must close in reverse order on the thread that
  // opened them.
  innermost = this;
}

AttributeAudit::~AttributeAudit() {
  // Leaving the chain first keeps requests made by the sink from changing asked_ while Report
  // walks it.
  innermost = outer_;
  Report();
}

void AttributeAudit::Asked(const xmlNode* element, const std::string& name) {
  if (!element) return;
  for (AttributeAudit* audit = innermost; audit; audit = audit->outer_) {
    if (audit->doc_ && audit->doc_ == element->doc) {
      audit->asked_[element].insert(name);
      return;
    }
  }
}

void AttributeAudit::Report() const {
  // Elements without any request are not visited. The stored pointers are followed here, so the
  // document must outlive the audit.
  for (const auto& [element, asked] : asked_) {
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
      // The cast works because libxml2 gives attributes and nodes the same leading fields,
      // including name.
      const std::string name = TagOf(reinterpret_cast<const xmlNode*>(attribute));
      if (asked.contains(name)) continue;
      const char* url = element->doc && element->doc->URL
                            ? reinterpret_cast<const char*>(element->doc->URL)
                            : "(memory)";
      WarnOnce("**Warning** - " + std::string(url) + " line " +
                   std::to_string(xmlGetLineNo(element)) + ": element " + TagOf(element) +
                   ": attribute " + name + " is not one the game reads; ignored",
               sink_);
    }
  }
}

void WarnOnce(const std::string& line, const std::function<void(const std::string&)>& sink) {
  {
    // The lock ends before the sink runs, so a sink that itself calls WarnOnce does not deadlock.
    const std::lock_guard<std::mutex> lock(onceMutex);
    if (!loggedOnce.insert(line).second) return;
  }
  if (sink) {
    sink(line);
  } else {
    TDebugger::DebugLog(line);
  }
}

}  // namespace velmor::xml
