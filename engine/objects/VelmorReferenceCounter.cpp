/*
 * Keeps a class-wide tally of counted objects per type name and writes it to the debug log when
 * counting stops. _New and _Delete move the tally only while the switch is on, so an object made
 * before Enable and destroyed after it takes its type below zero. Disable leaves the records in
 * place; Reset, registered as a state reset at the engine layer, clears them.
 */
#include "engine/objects/VelmorReferenceCounter.h"

#include "engine/render/resources/VelmorResourceList.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"

bool VelmorReferenceCounter::enabled_ = false;
std::map<std::string, VelmorReferenceCounterRecord> VelmorReferenceCounter::records_;

// Objects are freed when their last holder lets go, so there is no collection to run before the
// counts are taken.
int VelmorReferenceCounter::Enable() {
  enabled_ = true;
  return 0;
}

int VelmorReferenceCounter::Disable() {
  // Must come before the report and the switch-off, so that counted objects destroyed by emptying
  // the list are still taken off.
  VelmorResourceList::Clear();
  ReportFindings();
  enabled_ = false;
  return 0;
}

int VelmorReferenceCounter::_New(const std::string& typeName) {
  if (enabled_) ++records_[typeName].NumberInService;
  return 0;
}

int VelmorReferenceCounter::_Delete(const std::string& typeName) {
  if (enabled_) --records_[typeName].NumberInService;
  return 0;
}

int VelmorReferenceCounter::ReportFindings() {
  TDebugger::DebugLog("VelmorReferenceCounter Report Start", 0);
  for (const auto& [name, record] : records_) {
    TDebugger::DebugLog(
        "Key:" + name + "::" + std::to_string(record.NumberInService) + " net objects.", 0);
  }
  TDebugger::DebugLog("VelmorReferenceCounter Report End", 0);
  return 0;
}

bool VelmorReferenceCounter::IsEnabled() {
  return enabled_;
}

int VelmorReferenceCounter::NetCount(const std::string& typeName) {
  // Uses find, not operator[], so that asking about a type adds no record and no report line.
  auto it = records_.find(typeName);
  return it == records_.end() ? 0 : it->second.NumberInService;
}

void VelmorReferenceCounter::Reset() {
  enabled_ = false;
  records_.clear();
}

namespace {
const velmor::ClassStateReset kCounterState("VelmorReferenceCounter", velmor::StateLayer::Engine,
                                            &VelmorReferenceCounter::Reset);
}  // namespace
