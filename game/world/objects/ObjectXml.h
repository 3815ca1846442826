#pragma once
// Reading and writing the attributes of a level object's XML element: floats as "%#.9g", "True"
// and "False", and warning lines that name the element's file and line, so that a damaged object
// is reported and the rest of its file still loads. A saved class's attributes are listed once, in
// a field table that its save, its load and its copies walk (SaveFields, LoadFields, CopyFields).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "foundation/xml/XmlText.h"

struct _xmlNode;
typedef struct _xmlNode xmlNode;

namespace velmor::world {

void SetAttribute(xmlNode* element, const char* name, const std::string& value);
// "%#.9g" in the C locale.
void SetFloatAttribute(xmlNode* element, const char* name, float value);
// "True" for 1, "False" for 0, nothing for any other value.
void SetTrueFalseAttribute(xmlNode* element, const char* name, int value);

// "<file> line N" of the element ("(memory)" when its document has no name).
std::string PlaceOf(const xmlNode* element);

// How far from the origin a level may place anything, in world units: far beyond any level, and
// small enough that every sum and difference of two places stays a finite number.
inline constexpr float kLargestCoordinate = 1.0e6f;

// Reads one element's attributes on behalf of one object, and reports what it cannot read as
// "**Warning** - <file> line N: <what>: <problem>" on the debug log.
class AttributeReader {
 public:
  // `what` names the object in the warnings (a kind and a name, say).
  AttributeReader(const xmlNode* element, std::string what);
  // A reader that does not report missing attributes, for elements whose readers have always
  // taken what they could without a word (the entity element and its parts). What it cannot read
  // (a value not of its kind, a word outside its set) it reports all the same, naming the element.
  static AttributeReader Quiet(const xmlNode* element);
  // The same element, its object named `name` in the warnings from now on.
  AttributeReader Naming(const std::string& name) const;

  // The value, or nothing when the attribute is missing. Asking counts as knowing the attribute
  // (foundation/xml/AttributeAudit.h): one no reader asks for is reported as unknown.
  std::optional<std::string> Get(const char* name) const;
  // Counts the attribute as known without reading it (one that is written but never read back).
  void Known(const char* name) const;
  // The number; `fallback` when the attribute is missing (a warning when `warnWhenMissing`), the
  // leading number of a value that is not one number (with a warning, also from a quiet reader).
  float Float(const char* name, float fallback, bool warnWhenMissing) const;
  // As Float, for a place in the world: a value beyond kLargestCoordinate reads as that bound of
  // its sign, with a warning naming the file, line and attribute even from a quiet reader. A
  // soldier read as standing at the largest Float would otherwise send the sight lines rays no ray
  // query can take.
  float Coordinate(const char* name, float fallback, bool warnWhenMissing) const;
  // The leading number of the text truncated to an Int; `fallback` when missing (a warning when
  // `warnWhenMissing`), 0 when no number leads it (with a warning, also from a quiet reader, for
  // text that is not one number). The one reader of whole numbers from outside
  // data: a value outside an Int's range (an infinity or "1e80", say) reads as the nearer end of
  // the range, with a warning naming the file, line and attribute even from a quiet reader, as
  // converting it as it stands would be undefined.
  int Int(const char* name, int fallback, bool warnWhenMissing) const;
  // The text; `fallback` when missing (a warning when `warnWhenMissing`).
  std::string Text(const char* name, const std::string& fallback, bool warnWhenMissing) const;
  // "True" sets 1, "False" 0; anything else leaves the field (with a warning unless missing, also
  // from a quiet reader).
  void TrueFalse(const char* name, int& field) const;
  void Warn(const std::string& problem) const;
  // Reports, also from a quiet reader, text of the attribute that is not of its kind:
  // "attribute <name> "<text>" <problem>; read as <readAs>".
  void Unreadable(const std::string& name, const std::string& text, const std::string& problem,
                  const std::string& readAs) const;
  // As Warn, also from a quiet reader: for a value the game cannot take as it stands.
  void Report(const std::string& problem) const;

 private:
  const xmlNode* element_;
  std::string what_;
  bool quiet_ = false;
};

// ---- Field tables ----
// A saved class lists the attributes of its element once, in the order they are written, and its
// save, its load and its copies all walk that one list, so that they cannot drift apart.

enum class FieldKind {
  kName,           // the object's name, as text; warnings after it name the object by it
  kText,           // text as it stands
  kPath,           // a file path: read with forward slashes
  kBrushName,      // a brush category or name: read empty as "*", any brush
  kInt,            // a whole number in decimal
  kFloat,          // "%#.9g"
  kTrueFalse,      // "True" for 1, "False" for 0, nothing for any other value
  kTrueElseFalse,  // "True" for 1, "False" for any other value
  kCheckedFlag,    // as kTrueFalse, once a value other than 0 and 1 has been reported and made 0
  kChoice,         // an index into the field's names, written as its name
  // As kTrueFalse and kChoice, but text that is none of the words (said once, as for every kind)
  // or no attribute leaves the field as it was; kTrueFalseEmptyOrKeep reads "" (or no attribute)
  // as "False".
  kTrueFalseOrKeep,
  kTrueFalseEmptyOrKeep,
  kChoiceOrKeep,
  // As kName, but no attribute leaves the name as it was.
  kNameOrKeep,
  // The integer at the front of the text ("$" hexadecimal, "%" binary; 0 when no digits lead it,
  // and with no bounds or warnings), written in decimal: how the saved game's own state reads.
  kLeadingInt,
  // Written as kFloat, never read back.
  kWrittenFloat,
  // As kChoiceOrKeep, but a value that has no name is written as the first name.
  kChoiceOrKeepWritingFirst,
  // As kFloat, for a place in the world: read as AttributeReader::Coordinate reads it.
  kCoordinate,
  // Written as kFloat; read as the leading number of the text (0 when none leads it), without
  // bounds: how the area element has always read its numbers. Text that is not one number is
  // said (also from a quiet reader); a number past a Float's range is said and reads as 0, as its
  // infinity would read once written.
  kLeadingFloat,
  // Written as kChoice, never read by the table: a value its class reads itself (the kind that
  // chooses the class, or words read by a rule of the class's own).
  kWrittenChoice,
};

// Which copies of an object take a field: a clone, the library record that refreshes an item
// stored in a level or carried through saved play, and a copy into an object that exists. A
// field's default is every copy.
enum FieldCopy : unsigned {
  kNoCopy = 0,
  kCloneCopy = 1,
  kRecordCopy = 2,
  // An entity's CloneTo.
  kIntoCopy = 4,
  kEveryCopy = kCloneCopy | kRecordCopy | kIntoCopy,
};

template <class Object>
struct Field {
  // Null for a value that is copied but not part of the element.
  const char* attribute;
  // A member, or a function that answers the field of an object (Inside, Shared below).
  std::variant<std::string Object::*, int Object::*, float Object::*, std::string& (*)(Object&),
               int& (*)(Object&), float& (*)(Object&)>
      member;
  FieldKind kind;
  // What a number, flag or choice reads when its attribute is missing, or holds what is neither
  // "True" nor "False" (a flag) or none of the names (a choice). Text reads "" when missing.
  double fallback = 0.0;
  // Whether a missing attribute is reported, asked of the object as read so far; null for never.
  bool (*warnWhenMissing)(const Object&) = nullptr;
  // A choice's names by index; a null entry is an index that has none.
  std::span<const char* const> names = {};
  // The copies that take the field.
  FieldCopy copies = kEveryCopy;
  // What a choice read by its name becomes (a kind that files give in another form); null for
  // the index itself.
  int (*readAs)(int) = nullptr;
};

// A field inside a member: Inside<&Object::Position, &Vector::x, Object> for a table's member.
template <auto Outer, auto Inner, class Object>
auto& Inside(Object& object) {
  return (object.*Outer).*Inner;
}

// A class-wide field, for the table of a class that saves its class-wide state.
template <auto* Static, class Object>
auto& Shared(Object& /*object*/) {
  return *Static;
}

// The field of the object the table's row names; null when it is not of type T.
template <class T, class Object, class Member>
T* FieldOf(Object& object, const Member& member) {
  if (const auto* pointer = std::get_if<T Object::*>(&member)) return &(object.*(*pointer));
  if (const auto* answer = std::get_if<T& (*)(Object&)>(&member)) return &(*answer)(object);
  return nullptr;
}

template <class Object>
bool Always(const Object& /*object*/) {
  return true;
}

namespace fields {

// The text a value of the kind is written as; nothing for a value the kind does not write.
std::optional<std::string> Written(FieldKind kind, const std::string& value);
std::optional<std::string> Written(FieldKind kind, int value, std::span<const char* const> names);
std::optional<std::string> Written(FieldKind kind, float value);
// `kept` is what a kind that keeps its field reads for no attribute.
std::string ReadText(const AttributeReader& reader, const char* name, FieldKind kind, bool warn,
                     const std::string& kept);
int ReadInt(const AttributeReader& reader, const char* name, FieldKind kind, double fallback,
            bool warn, std::span<const char* const> names, int (*readAs)(int) = nullptr);
float ReadFloat(const AttributeReader& reader, const char* name, double fallback, bool warn,
                FieldKind kind = FieldKind::kFloat);
// Whether the kind leaves its field as it was for text it does not know.
constexpr bool KeepsOtherText(FieldKind kind) {
  return kind == FieldKind::kTrueFalseOrKeep || kind == FieldKind::kTrueFalseEmptyOrKeep ||
         kind == FieldKind::kChoiceOrKeep || kind == FieldKind::kChoiceOrKeepWritingFirst;
}

}  // namespace fields

// Hands `put` the attribute and text of each of the table's fields in its order. A checked flag
// that holds neither 0 nor 1 is passed to `oddFlag` (when there is one) with its attribute and
// value, and made 0 before it is written.
template <class Object, std::size_t N, class Put>
void WriteFields(const Put& put, Object& object, const Field<Object> (&table)[N],
                 const std::function<void(const char*, int)>& oddFlag) {
  for (const Field<Object>& field : table) {
    if (!field.attribute) continue;
    std::optional<std::string> text;
    if (int* value = FieldOf<int>(object, field.member)) {
      if (field.kind == FieldKind::kCheckedFlag && *value != 0 && *value != 1) {
        if (oddFlag) oddFlag(field.attribute, *value);
        *value = 0;
      }
      text = fields::Written(field.kind, *value, field.names);
    } else if (const std::string* value = FieldOf<std::string>(object, field.member)) {
      text = fields::Written(field.kind, *value);
    } else {
      text = fields::Written(field.kind, *FieldOf<float>(object, field.member));
    }
    if (text) put(field.attribute, *text);
  }
}

// Writes the table's fields as attributes of the element, in the table's order (nothing without
// an element); see WriteFields.
template <class Object, std::size_t N>
void SaveFields(xmlNode* element, Object& object, const Field<Object> (&table)[N],
                const std::function<void(const char*, int)>& oddFlag = {}) {
  if (!element) return;
  WriteFields(
      [element](const char* name, const std::string& text) { SetAttribute(element, name, text); },
      object, table, oddFlag);
}

// As above, for an element written as text.
template <class Object, std::size_t N>
void SaveFields(xml::XmlElementText& element, Object& object, const Field<Object> (&table)[N],
                const std::function<void(const char*, int)>& oddFlag = {}) {
  WriteFields([&element](const char* name, const std::string& text) { element.Set(name, text); },
              object, table, oddFlag);
}

// Reads the table's fields in its order, reporting through `reader` (named by a kName field once
// that is read).
template <class Object, std::size_t N>
void LoadFields(AttributeReader reader, Object& object, const Field<Object> (&table)[N]) {
  for (const Field<Object>& field : table) {
    if (!field.attribute) continue;
    if (field.kind == FieldKind::kWrittenFloat || field.kind == FieldKind::kWrittenChoice) {
      reader.Known(field.attribute);
      continue;
    }
    const bool warn = field.warnWhenMissing != nullptr && field.warnWhenMissing(object);
    if (int* value = FieldOf<int>(object, field.member)) {
      const double fallback = fields::KeepsOtherText(field.kind) ? *value : field.fallback;
      *value = fields::ReadInt(reader, field.attribute, field.kind, fallback, warn, field.names,
                               field.readAs);
    } else if (std::string* text = FieldOf<std::string>(object, field.member)) {
      *text = fields::ReadText(reader, field.attribute, field.kind, warn, *text);
      if (field.kind == FieldKind::kName || field.kind == FieldKind::kNameOrKeep) {
        reader = reader.Naming(*text);
      }
    } else {
      *FieldOf<float>(object, field.member) =
          fields::ReadFloat(reader, field.attribute, field.fallback, warn, field.kind);
    }
  }
}

// Copies the table's fields that `copy` takes from one object to another.
template <class Object, std::size_t N>
void CopyFields(const Object& from, Object& to, const Field<Object> (&table)[N], FieldCopy copy) {
  // The members are only read from `from`.
  auto& source = const_cast<Object&>(from);
  for (const Field<Object>& field : table) {
    if ((field.copies & copy) == 0) continue;
    if (int* value = FieldOf<int>(to, field.member)) {
      *value = *FieldOf<int>(source, field.member);
    } else if (std::string* text = FieldOf<std::string>(to, field.member)) {
      *text = *FieldOf<std::string>(source, field.member);
    } else {
      *FieldOf<float>(to, field.member) = *FieldOf<float>(source, field.member);
    }
  }
}

// A new object of the element's fields, `what` naming it in the warnings; null without an element.
template <class Object, std::size_t N>
std::shared_ptr<Object> NewFromFields(const xmlNode* element, std::string what,
                                      const Field<Object> (&table)[N]) {
  if (!element) return nullptr;
  auto object = std::make_shared<Object>();
  LoadFields(AttributeReader(element, std::move(what)), *object, table);
  return object;
}

}  // namespace velmor::world
