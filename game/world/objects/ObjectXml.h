#pragma once
// Reading and writing the attributes of a level object's XML element: floats as "%#.9g", "True"
// and "False", and warning lines that name the element's file and line, so that a damaged object
// is reported and the rest of its file still loads.

#include <optional>
#include <string>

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

// Reads one element's attributes on behalf of one object, and reports what it cannot read as
// "**Warning** - <file> line N: <what>: <problem>" on the debug log.
class AttributeReader {
 public:
  // `what` names the object in the warnings (a kind and a name, say).
  AttributeReader(const xmlNode* element, std::string what);

  // The value, or nothing when the attribute is missing.
  std::optional<std::string> Get(const char* name) const;
  // The number; `fallback` when the attribute is missing (a warning when `warnWhenMissing`), the
  // leading number of a value that is not one number (with a warning).
  float Float(const char* name, float fallback, bool warnWhenMissing) const;
  // The text; `fallback` when missing (a warning when `warnWhenMissing`).
  std::string Text(const char* name, const std::string& fallback, bool warnWhenMissing) const;
  // "True" sets 1, "False" 0; anything else leaves the field (with a warning unless missing).
  void TrueFalse(const char* name, int& field) const;
  void Warn(const std::string& problem) const;

 private:
  const xmlNode* element_;
  std::string what_;
};

}  // namespace velmor::world
