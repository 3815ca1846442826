/*
 * Turns the attributes of an XML element into typed values and back: text, whole numbers, floats,
 * True/False flags and named choices. An AttributeReader fetches the raw text through Get and
 * converts it; text it cannot take as it stands is logged with its file and line, and reading goes
 * on with a substitute value. Absence goes through Warn, which a quiet reader drops, while
 * unusable text goes through Report, which is logged either way. The functions in the fields
 * namespace sit on top and pick the conversion by FieldKind, with Written giving the text for a
 * value and the Read functions the value for a text.
 */
#include "game/world/objects/ObjectXml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/files/DataFiles.h"
#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/xml/AttributeAudit.h"

namespace velmor::world {

// Setting a name the element already has replaces its value, so a second write does not add a
// duplicate attribute.
void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
  xmlSetProp(element, reinterpret_cast<const xmlChar*>(name),
             reinterpret_cast<const xmlChar*>(value.c_str()));
}

void SetFloatAttribute(xmlNode* element, const char* name, float value) {
  SetAttribute(element, name, FormatFloat(value));
}

// A value other than 0 or 1 writes nothing, so an attribute already on the element stays as it
// was.
void SetTrueFalseAttribute(xmlNode* element, const char* name, int value) {
  if (value == 1) SetAttribute(element, name, "True");
  if (value == 0) SetAttribute(element, name, "False");
}

// Messages may concern a null element or a document without a URL, so both are allowed for: a null
// element gives "(memory) line -1".
std::string PlaceOf(const xmlNode* element) {
  const char* url = element && element->doc && element->doc->URL
                        ? reinterpret_cast<const char*>(element->doc->URL)
                        : nullptr;
  const long line = element ? xmlGetLineNo(element) : -1;
  return std::string(url ? url : "(memory)") + " line " + std::to_string(line);
}

AttributeReader::AttributeReader(const xmlNode* element, std::string what)
    : element_(element), what_(std::move(what)) {}

// Missing attributes pass silently with this reader, but text that cannot be read is still logged.
// A null element leaves the description empty, which Report allows for.
AttributeReader AttributeReader::Quiet(const xmlNode* element) {
  AttributeReader reader(
      element, element && element->name
                   ? "element " + std::string(reinterpret_cast<const char*>(element->name))
                   : "");
  reader.quiet_ = true;
  return reader;
}

AttributeReader AttributeReader::Naming(const std::string& name) const {
  // A quiet reader names its element; a nameless object adds nothing to that.
  if (quiet_ && name.empty()) return *this;
  // A reader described as Object, given the name Door, says Object "Door" in its messages. The
  // constructor takes no quiet flag, so it is carried over by hand.
  AttributeReader reader(element_, what_ + " \"" + name + "\"");
  reader.quiet_ = quiet_;
  return reader;
}

// A missing attribute gives nullopt and a present but empty one gives "". Callers rely on the
// difference, since only absence leads to the missing warning.
std::optional<std::string> AttributeReader::Get(const char* name) const {
  if (!element_) return std::nullopt;
  // Noted before the lookup, so the name counts as asked for even when the element does not have
  // it.
  xml::AttributeAudit::Asked(element_, name);
  xmlChar* value = xmlGetProp(element_, reinterpret_cast<const xmlChar*>(name));
  if (!value) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  // xmlGetProp hands over an allocated copy that the caller must free; the text is copied out
  // first.
  xmlFree(value);
  return text;
}

// For an attribute that is read only in some cases, as the mission does with WinConditionScript
// when the win is not scripted.
void AttributeReader::Known(const char* name) const {
  xml::AttributeAudit::Asked(element_, name);
}

// The fallback stands only for an absent attribute. Text that is not one number gives whatever
// ParseDoublePrefix makes of it, with a report.
float AttributeReader::Float(const char* name, float fallback, bool warnWhenMissing) const {
  const std::optional<std::string> text = Get(name);
  if (!text) {
    if (warnWhenMissing) Warn(std::string("attribute ") + name + " missing");
    return fallback;
  }
  double value = 0.0;
  if (!TryParseDouble(*text, value)) {
    value = ParseDoublePrefix(*text);
    Report(std::string("attribute ") + name + " \"" + *text + "\" is not a number; read as " +
           FormatFloat(static_cast<float>(value)));
  }
  // A number past a Float's range reads as the largest Float of its sign: as infinity it would be
  // written as text that reads back as 0.
  const double largest = std::numeric_limits<float>::max();
  // Clamped while still a double, because converting a number outside the target's range is
  // undefined: 1e39 comes back as about 3.4e38.
  return static_cast<float>(std::clamp(value, -largest, largest));
}

float AttributeReader::Coordinate(const char* name, float fallback, bool warnWhenMissing) const {
  const float value = Float(name, fallback, warnWhenMissing);
  // A NaN fails this comparison too and, not being below 0, ends as the positive bound. The
  // fallback passes through the same check.
  if (std::fabs(value) <= kLargestCoordinate) return value;
  const float bounded = value < 0 ? -kLargestCoordinate : kLargestCoordinate;
  Report(std::string("attribute ") + name + " \"" + Get(name).value_or("") +
         "\" is beyond the world's bounds; read as " + FormatFloat(bounded));
  return bounded;
}

// Goes through a double, so a fraction is cut toward zero without a report: 2.7 reads as 2 and
// -2.7 as -2.
int AttributeReader::Int(const char* name, int fallback, bool warnWhenMissing) const {
  const std::optional<std::string> text = Get(name);
  if (!text) {
    if (warnWhenMissing) Warn(std::string("attribute ") + name + " missing");
    return fallback;
  }
  double value = 0.0;
  if (!TryParseDouble(*text, value)) {
    value = ParseDoublePrefix(*text);
    // Out of range, this message is left to the range report below, so one attribute is not
    // reported twice and the cast here stays defined.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      Report(std::string("attribute ") + name + " \"" + *text + "\" is not a number; read as " +
             std::to_string(static_cast<int>(value)));
    }
  }
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  if (value >= kLowest && value <= kHighest) return static_cast<int>(value);
  // NaN is tested first: it is not below 0, so it would otherwise read as the largest int.
  // 3000000000 reads as 2147483647.
  const int clamped = std::isnan(value) ? 0
                      : value < 0       ? std::numeric_limits<int>::min()
                                        : std::numeric_limits<int>::max();
  Report(std::string("attribute ") + name + " \"" + *text +
         "\" is outside the range of a whole number; read as " + std::to_string(clamped));
  return clamped;
}

std::string AttributeReader::Text(const char* name, const std::string& fallback,
                                  bool warnWhenMissing) const {
  std::optional<std::string> text = Get(name);
  if (text) return *std::move(text);
  if (warnWhenMissing) Warn(std::string("attribute ") + name + " missing");
  return fallback;
}

// Changes the field in place and leaves it alone when the attribute is missing or unreadable. The
// words are matched by case, so "true" is reported.
void AttributeReader::TrueFalse(const char* name, int& field) const {
  const std::optional<std::string> text = Get(name);
  if (!text) return;
  if (*text == "True") {
    field = 1;
  } else if (*text == "False") {
    field = 0;
  } else {
    Report(std::string("attribute ") + name + " \"" + *text +
           "\" is neither True nor False; left as " + std::to_string(field));
  }
}

void AttributeReader::Warn(const std::string& problem) const {
  if (quiet_) return;
  TDebugger::DebugLog("**Warning** - " + PlaceOf(element_) + ": " + what_ + ": " + problem);
}

// Builds messages such as: attribute WinConditions "DRAW" is none of ALLDEAD, SCRIPT or NONE; read
// as NONE: the mission cannot be won.
void AttributeReader::Unreadable(const std::string& name, const std::string& text,
                                 const std::string& problem, const std::string& readAs) const {
  Report("attribute " + name + " \"" + text + "\" " + problem + "; read as " + readAs);
}

void AttributeReader::Report(const std::string& problem) const {
  TDebugger::DebugLog("**Warning** - " + PlaceOf(element_) + ": " +
                      (what_.empty() ? std::string() : what_ + ": ") + problem);
}

// ---- Field tables ----

namespace fields {

namespace {

// "A, B or C": the names of a choice, for the warning about text that is none of them.
std::string NamesOf(std::span<const char* const> names) {
  std::string list;
  std::size_t left = 0;
  // Null entries are indexes without a name. The named ones are counted first so the separator is
  // known while listing: A, null, B, C starts at 3 and gives "A, B or C".
  for (const char* name : names) left += name ? 1 : 0;
  for (const char* name : names) {
    if (!name) continue;
    --left;
    list += std::string(name) + (left > 1 ? ", " : left == 1 ? " or " : "");
  }
  return list;
}

}  // namespace

std::optional<std::string> Written(FieldKind /*kind*/, const std::string& value) {
  return value;
}

// Gives nullopt when the value has no text for its kind, such as a flag of 2 or an index without a
// name.
std::optional<std::string> Written(FieldKind kind, int value, std::span<const char* const> names) {
  switch (kind) {
    case FieldKind::kTrueElseFalse:
      // This kind has text for any number: 1 is "True" and the rest, 5 as well as 0, are "False".
      return value == 1 ? "True" : "False";
    case FieldKind::kTrueFalse:
    case FieldKind::kCheckedFlag:
    case FieldKind::kTrueFalseOrKeep:
    case FieldKind::kTrueFalseEmptyOrKeep:
      if (value == 1) return "True";
      if (value == 0) return "False";
      return std::nullopt;
    case FieldKind::kChoice:
    case FieldKind::kChoiceOrKeep:
    case FieldKind::kChoiceOrKeepWritingFirst:
    case FieldKind::kWrittenChoice:
      if (value >= 0 && static_cast<std::size_t>(value) < names.size() &&
          names[static_cast<std::size_t>(value)]) {
        return names[static_cast<std::size_t>(value)];
      }
      // An index without a name is written as the first name instead of giving nullopt.
      if (kind == FieldKind::kChoiceOrKeepWritingFirst && !names.empty() && names[0]) {
        return names[0];
      }
      return std::nullopt;
    default:
      return std::to_string(value);
  }
}

std::optional<std::string> Written(FieldKind /*kind*/, float value) {
  return FormatFloat(value);
}

std::string ReadText(const AttributeReader& reader, const char* name, FieldKind kind, bool warn,
                     const std::string& kept) {
  // Only kNameOrKeep falls back to the kept text, and only when the attribute is absent; an empty
  // attribute still reads as "".
  std::string text = reader.Text(name, kind == FieldKind::kNameOrKeep ? kept : "", warn);
  if (kind == FieldKind::kPath) return datafiles::ForwardSlashes(std::move(text));
  // Missing and empty both arrive here as "", so both read as "*".
  if (kind == FieldKind::kBrushName && text.empty()) return "*";
  return text;
}

int ReadInt(const AttributeReader& reader, const char* name, FieldKind kind, double fallback,
            bool warn, std::span<const char* const> names, int (*readAs)(int)) {
  const std::optional<std::string> text = reader.Get(name);
  if (!text) {
    if (warn) reader.Warn(std::string("attribute ") + name + " missing");
    // For kTrueFalseEmptyOrKeep absence means 0, as empty text does below; the fallback is used
    // only for text that is neither word.
    return kind == FieldKind::kTrueFalseEmptyOrKeep ? 0 : static_cast<int>(fallback);
  }
  switch (kind) {
    case FieldKind::kTrueFalse:
    case FieldKind::kTrueElseFalse:
    case FieldKind::kCheckedFlag:
    case FieldKind::kTrueFalseOrKeep:
    case FieldKind::kTrueFalseEmptyOrKeep:
      if (*text == "True") return 1;
      if (*text == "False") return 0;
      if (kind == FieldKind::kTrueFalseEmptyOrKeep && text->empty()) return 0;
      // The fallback is shown as its word where it has one: 1 appears as True, while 2 appears as
      // the number.
      reader.Report(std::string("attribute ") + name + " \"" + *text +
                    "\" is neither True nor False; read as " +
                    Written(FieldKind::kTrueFalse, static_cast<int>(fallback), {})
                        .value_or(std::to_string(static_cast<int>(fallback))));
      return static_cast<int>(fallback);
    case FieldKind::kChoice:
    case FieldKind::kChoiceOrKeep:
    case FieldKind::kChoiceOrKeepWritingFirst:
      for (std::size_t i = 0; i < names.size(); ++i) {
        // The null check must come first, since a string cannot be compared with a null pointer.
        // The value is the index of the first match, passed through readAs if given; the fallback
        // is returned without that mapping.
        if (names[i] && *text == names[i]) {
          return readAs ? readAs(static_cast<int>(i)) : static_cast<int>(i);
        }
      }
      reader.Report(std::string("attribute ") + name + " \"" + *text + "\" is none of " +
                    NamesOf(names) + "; read as " +
                    Written(FieldKind::kChoice, static_cast<int>(fallback), names)
                        .value_or(std::to_string(static_cast<int>(fallback))));
      return static_cast<int>(fallback);
    case FieldKind::kLeadingInt:
      return ParseIntPrefix(*text);
    default:
      // Absence was dealt with above, so the reader is told not to warn about it.
      return reader.Int(name, static_cast<int>(fallback), false);
  }
}

float ReadFloat(const AttributeReader& reader, const char* name, double fallback, bool warn,
                FieldKind kind) {
  if (kind == FieldKind::kCoordinate) {
    return reader.Coordinate(name, static_cast<float>(fallback), warn);
  }
  // Unlike Float, this kind does not clamp to the largest float: 1e39 gives 0 here.
  if (kind == FieldKind::kLeadingFloat) {
    const std::optional<std::string> text = reader.Get(name);
    if (!text) {
      if (warn) reader.Warn(std::string("attribute ") + name + " missing");
      return static_cast<float>(fallback);
    }
    double value = 0.0;
    const bool oneNumber = TryParseDouble(*text, value);
    if (!oneNumber) value = ParseDoublePrefix(*text);
    const auto read = static_cast<float>(value);
    // Past a Float's range the number would be held as an infinity, written as text that reads
    // back as 0: it reads as 0 now, so that what is written reads back the same.
    if (std::isinf(read)) {
      reader.Unreadable(name, *text, "is beyond the range of a Float", FormatFloat(0.0f));
      return 0.0f;
    }
    // Comes after the infinity check, so a value with both problems is reported once.
    if (!oneNumber) reader.Unreadable(name, *text, "is not a number", FormatFloat(read));
    return read;
  }
  return reader.Float(name, static_cast<float>(fallback), warn);
}

}  // namespace fields

}  // namespace velmor::world
