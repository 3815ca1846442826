#pragma once
// A debugging aid: while switched on, counts per type name how many objects were made and not yet
// destroyed, and writes the net counts to the debug log when switched off. Classes report their
// construction and destruction through _New and _Delete (or hold a ReferenceCounted member).
// The counts carry over from one switched-on period to the next.

#include <map>
#include <string>

class VelmorReferenceCounterRecord {
 public:
  int NumberInService = 0;
};

class VelmorReferenceCounter {
 public:
  // Switches counting on.
  static int Enable();
  // Empties the resource list, writes the report and switches counting off.
  static int Disable();
  // Only while switched on: one more (one fewer) object of that type.
  static int _New(const std::string& typeName);
  static int _Delete(const std::string& typeName);
  // "VelmorReferenceCounter Report Start", one "Key:<type>::<n> net objects." line per type in
  // name order, "VelmorReferenceCounter Report End"; to the debug log at level 0.
  static int ReportFindings();

  static bool IsEnabled();
  // The net count of a type (0 when it has no record).
  static int NetCount(const std::string& typeName);

  // Class-wide state: switched off, no records.
  static void Reset();

 private:
  static bool enabled_;
  static std::map<std::string, VelmorReferenceCounterRecord> records_;
};

namespace velmor {

// A member that reports its owner's construction and destruction (copies included) under the
// owner's type name. `Name` is a class with a static constexpr const char* `value`.
template <class Name>
class ReferenceCounted {
 public:
  ReferenceCounted() { VelmorReferenceCounter::_New(Name::value); }
  ReferenceCounted(const ReferenceCounted&) { VelmorReferenceCounter::_New(Name::value); }
  ReferenceCounted& operator=(const ReferenceCounted&) = default;
  ~ReferenceCounted() { VelmorReferenceCounter::_Delete(Name::value); }
};

}  // namespace velmor
