#include "foundation/ini/INIFileEntry.h"

#include <cmath>
#include <limits>

#include "foundation/core/NumberText.h"

namespace {

// Truncation toward zero that stays defined for NaN and for floats beyond the Int range.
int TruncateToInt(float x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

}  // namespace

int INIFileEntry::Compare(const INIFileEntry& a, const INIFileEntry& b) {
  // std::string compares bytes as unsigned values, which is the order of the one-byte characters.
  if (int c = a.Section.compare(b.Section); c != 0) return c;
  return a.Name.compare(b.Name);
}

void INIFileEntry::SetFromString(const std::string& text) {
  ReportedNotANumber = false;
  ValueString = text;
  ValueInt = velmor::ParseIntPrefix(text);
  ValueFloat = static_cast<float>(velmor::ParseDoublePrefix(text));
}

void INIFileEntry::SetFromInt(int n) {
  ReportedNotANumber = false;
  ValueString = velmor::FormatInt(n);
  ValueInt = n;
  ValueFloat = static_cast<float>(n);
}

void INIFileEntry::SetFromFloat(float x) {
  ReportedNotANumber = false;
  ValueString = velmor::FormatFloat(static_cast<double>(x));
  ValueInt = TruncateToInt(x);
  ValueFloat = x;
}
