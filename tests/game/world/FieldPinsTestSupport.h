#pragma once
// Pins of a saved class's element, field by field: a row per field names its attribute, the rule
// its text reads and is written by, and which copies of the object take it. Each rule has a table
// of readings (the text, what the field holds after, and the one warning said, if any), so that a
// reader moved to another form keeps every rule it had.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "tests/support/Logs.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test::pins {

enum class Rule {
  kText,           // as it stands; no attribute reads ""
  kPath,           // every backslash read as "/"; no attribute reads ""
  kFloat,          // "%#.9g"; the leading number, reported unless the text is one number; none 0
  kLeadingFloat,   // "%#.9g"; the leading number without a word and without bounds; none 0
  kCoordinate,     // as kFloat, and beyond 1e6 from the origin read as that bound (reported)
  kInt,            // decimal; the leading number truncated (reported), an Int's ends beyond them
  kFlag,           // "True" 1, other text 0 (reported), none 0; written "True" or "False" or not
  kFlagElseFalse,  // read as kFlag; written "True" for 1, "False" for any other value
  kOnFlag,         // "False" 0, other text 1 (reported unless "True"), none 1; written as kFlag
  kOwnTest,        // read and written by a rule of its own, pinned in a test of its own
  kNotSaved,       // no attribute: only copied
};

template <class O>
using Access = std::variant<std::function<std::string&(O&)>, std::function<int&(O&)>,
                            std::function<float&(O&)>>;

template <class O>
struct Row {
  const char* attribute;
  Rule rule;
  Access<O> field;
  // The copies that take the field, as bits the test gives its copies.
  unsigned copies;
};

template <class O, class F>
Access<O> Reach(F f) {
  using T = std::remove_reference_t<std::invoke_result_t<F, O&>>;
  return std::function<T&(O&)>(f);
}

// A row of the object `O`: PIN_ROW(O, attribute, rule, member, copies).
#define PIN_ROW(O, attribute, rule, member, copies) \
  (::velmor::test::pins::Row<O>{                    \
      attribute, ::velmor::test::pins::Rule::rule,  \
      ::velmor::test::pins::Reach<O>([](auto& o) -> auto& { return o.member; }), copies})

// One reading: the attribute's text (null: none), what the field holds after, and the problem
// the one warning names after the attribute and its text (null: nothing said).
template <class T>
struct Reading {
  const char* text;
  T value;
  const char* problem = nullptr;
};

inline std::vector<Reading<std::string>> TextReadings(Rule rule) {
  if (rule == Rule::kPath) return {{"A\\b\\c.png", "A/b/c.png"}, {"", ""}, {nullptr, ""}};
  return {{"A\\b c", "A\\b c"}, {"", ""}, {nullptr, ""}};
}

inline std::vector<Reading<float>> FloatReadings(Rule rule) {
  const char* notANumber = "is not a number; read as 0.00000000";
  switch (rule) {
    case Rule::kFloat:
      return {{"0.1", 0.1f},
              {"-2.5e3", -2500.0f},
              {"2.5m", 2.5f, "is not a number; read as 2.50000000"},
              {"x", 0.0f, notANumber},
              {"", 0.0f, notANumber},
              {"1e300", FLT_MAX},
              {nullptr, 0.0f}};
    case Rule::kLeadingFloat:
      return {{"0.1", 0.1f},  {"-2.5e3", -2500.0f},
              {"2.5m", 2.5f}, {"x", 0.0f},
              {"", 0.0f},     {"1e300", std::numeric_limits<float>::infinity()},
              {nullptr, 0.0f}};
    case Rule::kCoordinate:
      return {{"0.1", 0.1f},
              {"-2.5e3", -2500.0f},
              {"2.5m", 2.5f, "is not a number; read as 2.50000000"},
              {"x", 0.0f, notANumber},
              {"2e6", 1.0e6f, "is beyond the world's bounds; read as 1000000.00"},
              {"-1e300", -1.0e6f, "is beyond the world's bounds; read as -1000000.00"},
              {nullptr, 0.0f}};
    default:
      ADD_FAILURE() << "no number rule";
      return {};
  }
}

inline std::vector<Reading<int>> IntReadings(Rule rule) {
  const char* neither = "is neither True nor False; read as False";
  const char* neitherOn = "is neither True nor False; read as True";
  switch (rule) {
    case Rule::kInt:
      return {{"42", 42},
              {"-7", -7},
              {"12.9", 12},
              {"12.9x", 12, "is not a number; read as 12"},
              {"x", 0, "is not a number; read as 0"},
              {"", 0, "is not a number; read as 0"},
              {"1e12", 2147483647, "is outside the range of a whole number; read as 2147483647"},
              {nullptr, 0}};
    case Rule::kFlag:
    case Rule::kFlagElseFalse:
      return {{"True", 1},          {"False", 0},     {"Yes", 0, neither},
              {"true", 0, neither}, {"", 0, neither}, {nullptr, 0}};
    case Rule::kOnFlag:
      return {{"True", 1},        {"False", 0}, {"Yes", 1, neitherOn}, {"false", 1, neitherOn},
              {"", 1, neitherOn}, {nullptr, 1}};
    default:
      ADD_FAILURE() << "no whole-number rule";
      return {};
  }
}

// A value written, and the attribute's text (none: no attribute).
template <class T>
struct Writing {
  T value;
  std::optional<std::string> text;
};

inline std::vector<Writing<int>> IntWritings(Rule rule) {
  if (rule == Rule::kInt) return {{42, "42"}, {-7, "-7"}, {0, "0"}};
  const std::optional<std::string> odd =
      rule == Rule::kFlagElseFalse ? std::optional<std::string>("False") : std::nullopt;
  return {{1, "True"}, {0, "False"}, {2, odd}, {-1, odd}};
}

inline const std::vector<Writing<float>>& FloatWritings() {
  static const std::vector<Writing<float>> writings = {{0.1f, "0.100000001"},
                                                       {40.0f, "40.0000000"},
                                                       {-0.5f, "-0.500000000"},
                                                       {1.0e-5f, "9.99999975e-06"},
                                                       {0.0f, "0.00000000"}};
  return writings;
}

// The element's attribute names in order.
inline std::vector<std::string> AttributeNames(const xmlNode* element) {
  std::vector<std::string> names;
  for (const xmlAttr* a = element->properties; a; a = a->next) {
    names.emplace_back(reinterpret_cast<const char*>(a->name));
  }
  return names;
}

// Every row's field set to a mark of its own in a new object (no two rows alike, none what a new
// object holds, so that a field copied into another or never copied shows); `copy` copies it into
// another new object; the rows whose copies hold `bit` hold the mark there, the others what a new
// object holds. The rows are Row<O>s, or a test's own rows that name their attribute, field and
// copies as Row does.
template <class O, class R>
void ExpectCopied(const std::vector<R>& rows, unsigned bit,
                  const std::function<std::shared_ptr<O>(O& from)>& copy) {
  const std::shared_ptr<O> from = std::make_shared<O>();
  const std::shared_ptr<O> fresh = std::make_shared<O>();
  int mark = 100;
  for (const R& row : rows) {
    ++mark;
    SCOPED_TRACE(row.attribute ? row.attribute : "(not saved)");
    std::visit(
        [&](const auto& reach) {
          auto& field = reach(*from);
          using T = std::remove_reference_t<decltype(field)>;
          if constexpr (std::is_same_v<T, std::string>) {
            field = "mark " + std::to_string(mark);
          } else if constexpr (std::is_same_v<T, int>) {
            field = mark;
          } else {
            // A quarter past the row's number: no whole-number field's mark, exact as a float.
            field = static_cast<float>(mark) + 0.25f;
          }
          ASSERT_NE(field, reach(*fresh)) << "the mark is what a new object holds";
        },
        row.field);
  }
  const std::shared_ptr<O> to = copy(*from);
  ASSERT_TRUE(to);
  for (const R& row : rows) {
    SCOPED_TRACE(row.attribute ? row.attribute : "(not saved)");
    std::visit(
        [&](const auto& reach) {
          EXPECT_EQ(reach(*to), (row.copies & bit) != 0 ? reach(*from) : reach(*fresh));
        },
        row.field);
  }
}

// The fixture of a class's pins, reading with the class's own reader and writing with its writer.
template <class O>
class FieldPinsTest : public ProgramFolderTest {
 protected:
  // The object read from the element (of a document named `file_`).
  std::shared_ptr<O> Read(xmlNode* element) {
    return std::dynamic_pointer_cast<O>(O::CreateFromNode(element));
  }
  std::shared_ptr<O> Make() { return std::make_shared<O>(); }
  void Write(O& object, xmlNode* element) { object.SaveToNode(element); }

  // The file the readings' elements come from, their element's name, attributes every reading's
  // element holds unless it is the row's own, and what a warning says before "attribute ...".
  std::string file_ = "Object.xml";
  std::string element_ = "Object";
  std::vector<std::pair<std::string, std::string>> always_;
  std::string warningPrefix_;

  // The element with the row's attribute (or none) read.
  template <class T>
  T ReadOne(const Row<O>& row, const char* text) {
    std::string xml = "<" + element_;
    for (const auto& [name, value] : always_) {
      if (name != row.attribute) xml += " " + name + "=\"" + value + "\"";
    }
    if (text) xml += std::string(" ") + row.attribute + "=\"" + text + "\"";
    xml += "/>";
    const XmlDocument doc = XmlDocument::Parse(xml, file_);
    const std::shared_ptr<O> object = Read(doc.Root());
    if (!object) {
      ADD_FAILURE() << "no object read from " << xml;
      return T();
    }
    return std::get<std::function<T&(O&)>>(row.field)(*object);
  }

  template <class T>
  void ExpectReadings(const Row<O>& row, const std::vector<Reading<T>>& readings) {
    for (const Reading<T>& r : readings) {
      SCOPED_TRACE(r.text ? std::string("\"") + r.text + "\"" : std::string("(absent)"));
      const std::size_t before = Log().size();
      EXPECT_EQ(ReadOne<T>(row, r.text), r.value);
      std::vector<std::string> said = LinesOf(Log().substr(before));
      std::vector<std::string> expected;
      if (r.problem) {
        expected.push_back(warningPrefix_ + "attribute " + row.attribute + " \"" + r.text + "\" " +
                           r.problem);
      }
      EXPECT_EQ(said, expected);
    }
  }

  // The attribute written for the field holding `value`; none when it is not written.
  template <class T>
  std::optional<std::string> WriteOne(const Row<O>& row, const T& value) {
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>(element_.c_str()), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    const std::shared_ptr<O> object = Make();
    std::get<std::function<T&(O&)>>(row.field)(*object) = value;
    Write(*object, root);
    if (!xmlHasProp(root, reinterpret_cast<const xmlChar*>(row.attribute))) return std::nullopt;
    return xml::Attribute(root, row.attribute);
  }

  // Every row read and written by its rule.
  void ExpectEveryRule(const std::vector<Row<O>>& rows) {
    for (const Row<O>& row : rows) {
      if (row.rule == Rule::kOwnTest || row.rule == Rule::kNotSaved) continue;
      SCOPED_TRACE(row.attribute);
      switch (row.rule) {
        case Rule::kText:
        case Rule::kPath:
          ExpectReadings(row, TextReadings(row.rule));
          // Text is written as the field holds it, backslashes and all.
          for (const std::string value : {"A\\b c", ""}) EXPECT_EQ(WriteOne(row, value), value);
          break;
        case Rule::kFloat:
        case Rule::kLeadingFloat:
        case Rule::kCoordinate:
          ExpectReadings(row, FloatReadings(row.rule));
          for (const auto& w : FloatWritings()) EXPECT_EQ(WriteOne(row, w.value), w.text);
          break;
        default:
          ExpectReadings(row, IntReadings(row.rule));
          for (const auto& w : IntWritings(row.rule)) {
            SCOPED_TRACE(w.value);
            EXPECT_EQ(WriteOne(row, w.value), w.text);
          }
          break;
      }
    }
  }

  // A new object's attribute names, in the order they are written.
  std::vector<std::string> WrittenNames() {
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>(element_.c_str()), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    Write(*Make(), root);
    return AttributeNames(root);
  }

  // Every row's field set to a mark of its own and copied, as the free ExpectCopied above.
  void ExpectCopied(const std::vector<Row<O>>& rows, unsigned bit,
                    const std::function<std::shared_ptr<O>(O& from)>& copy) {
    pins::ExpectCopied<O>(rows, bit, copy);
  }
};

}  // namespace velmor::test::pins
