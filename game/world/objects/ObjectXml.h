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
#include <type_traits>
#include <utility>
#include <variant>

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
  // A reader that reports nothing, for elements whose readers have always taken what they could
  // without a word (the entity element and its parts).
  static AttributeReader Quiet(const xmlNode* element);
  // The same element, its object named `name` in the warnings from now on.
  AttributeReader Naming(const std::string& name) const;

  // The value, or nothing when the attribute is missing.
  std::optional<std::string> Get(const char* name) const;
  // The number; `fallback` when the attribute is missing (a warning when `warnWhenMissing`), the
  // leading number of a value that is not one number (with a warning).
  float Float(const char* name, float fallback, bool warnWhenMissing) const;
  // As Float, for a place in the world: a value beyond kLargestCoordinate reads as that bound of
  // its sign, with a warning naming the file, line and attribute even from a quiet reader. A
  // soldier read as standing at the largest Float would otherwise send the sight lines rays no ray
  // query can take.
  float Coordinate(const char* name, float fallback, bool warnWhenMissing) const;
  // The leading number of the text truncated to an Int; `fallback` when missing (a warning when
  // `warnWhenMissing`), 0 when no number leads it. The one reader of whole numbers from outside
  // data: a value outside an Int's range (an infinity or "1e80", say) reads as the nearer end of
  // the range, with a warning naming the file, line and attribute even from a quiet reader, as
  // converting it as it stands would be undefined.
  int Int(const char* name, int fallback, bool warnWhenMissing) const;
  // The text; `fallback` when missing (a warning when `warnWhenMissing`).
  std::string Text(const char* name, const std::string& fallback, bool warnWhenMissing) const;
  // "True" sets 1, "False" 0; anything else leaves the field (with a warning unless missing).
  void TrueFalse(const char* name, int& field) const;
  void Warn(const std::string& problem) const;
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
  // As kTrueFalse and kChoice, but text that is none of the words (or no attribute) leaves the
  // field as it was; kTrueFalseEmptyOrKeep reads "" (or no attribute) as "False".
  kTrueFalseOrKeep,
  kTrueFalseEmptyOrKeep,
  kChoiceOrKeep,
};

// Which copies of an object take a field: a clone, and the library record that refreshes an item
// stored in a level or carried through saved play. A field's default is every copy.
enum FieldCopy : unsigned {
  kNoCopy = 0,
  kCloneCopy = 1,
  kRecordCopy = 2,
  kEveryCopy = kCloneCopy | kRecordCopy,
};

template <class Object>
struct Field {
  // Null for a value that is copied but not part of the element.
  const char* attribute;
  // A member, or a function that reaches a value the object holds inside one of its members.
  std::variant<std::string Object::*, int Object::*, float Object::*, float& (*)(Object&)> member;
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
};

template <class Object>
bool Always(const Object& /*object*/) {
  return true;
}

namespace fields {

void Write(xmlNode* element, const char* name, FieldKind kind, const std::string& value);
void Write(xmlNode* element, const char* name, FieldKind kind, int value,
           std::span<const char* const> names);
void Write(xmlNode* element, const char* name, FieldKind kind, float value);
std::string ReadText(const AttributeReader& reader, const char* name, FieldKind kind, bool warn);
int ReadInt(const AttributeReader& reader, const char* name, FieldKind kind, double fallback,
            bool warn, std::span<const char* const> names);
float ReadFloat(const AttributeReader& reader, const char* name, double fallback, bool warn);
// The value a field's member names in the object.
template <class Object, class T>
T& At(Object& object, T Object::*member) {
  return object.*member;
}
template <class Object>
float& At(Object& object, float& (*reach)(Object&)) {
  return reach(object);
}
// Whether the kind leaves its field as it was for text it does not know.
constexpr bool KeepsOtherText(FieldKind kind) {
  return kind == FieldKind::kTrueFalseOrKeep || kind == FieldKind::kTrueFalseEmptyOrKeep ||
         kind == FieldKind::kChoiceOrKeep;
}

}  // namespace fields

// Writes the table's fields in its order (nothing without an element). A checked flag that holds
// neither 0 nor 1 is passed to `oddFlag` (when there is one) with its attribute and value, and
// made 0 before it is written.
template <class Object, std::size_t N>
void SaveFields(xmlNode* element, Object& object, const Field<Object> (&table)[N],
                const std::function<void(const char*, int)>& oddFlag = {}) {
  if (!element) return;
  for (const Field<Object>& field : table) {
    if (!field.attribute) continue;
    std::visit(
        [&](auto member) {
          auto& value = fields::At(object, member);
          if constexpr (std::is_same_v<std::remove_reference_t<decltype(value)>, int>) {
            if (field.kind == FieldKind::kCheckedFlag && value != 0 && value != 1) {
              if (oddFlag) oddFlag(field.attribute, value);
              value = 0;
            }
            fields::Write(element, field.attribute, field.kind, value, field.names);
          } else {
            fields::Write(element, field.attribute, field.kind, value);
          }
        },
        field.member);
  }
}

// Reads the table's fields in its order, reporting through `reader` (named by a kName field once
// that is read).
template <class Object, std::size_t N>
void LoadFields(AttributeReader reader, Object& object, const Field<Object> (&table)[N]) {
  for (const Field<Object>& field : table) {
    if (!field.attribute) continue;
    const bool warn = field.warnWhenMissing != nullptr && field.warnWhenMissing(object);
    std::visit(
        [&](auto member) {
          auto& value = fields::At(object, member);
          using Value = std::remove_reference_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, int>) {
            const double fallback = fields::KeepsOtherText(field.kind) ? value : field.fallback;
            value =
                fields::ReadInt(reader, field.attribute, field.kind, fallback, warn, field.names);
          } else if constexpr (std::is_same_v<Value, std::string>) {
            value = fields::ReadText(reader, field.attribute, field.kind, warn);
            if (field.kind == FieldKind::kName) reader = reader.Naming(value);
          } else {
            value = fields::ReadFloat(reader, field.attribute, field.fallback, warn);
          }
        },
        field.member);
  }
}

// Copies the table's fields that `copy` takes from one object to another.
template <class Object, std::size_t N>
void CopyFields(const Object& from, Object& to, const Field<Object> (&table)[N], FieldCopy copy) {
  // The members are only read from `from`.
  auto& source = const_cast<Object&>(from);
  for (const Field<Object>& field : table) {
    if ((field.copies & copy) == 0) continue;
    std::visit([&](auto member) { fields::At(to, member) = fields::At(source, member); },
               field.member);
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
