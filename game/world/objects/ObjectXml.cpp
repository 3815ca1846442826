#include "game/world/objects/ObjectXml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/core/NumberText.h"
#include "foundation/debug/TDebugger.h"

namespace velmor::world {

void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
  xmlSetProp(element, reinterpret_cast<const xmlChar*>(name),
             reinterpret_cast<const xmlChar*>(value.c_str()));
}

void SetFloatAttribute(xmlNode* element, const char* name, float value) {
  SetAttribute(element, name, FormatFloat(value));
}

void SetTrueFalseAttribute(xmlNode* element, const char* name, int value) {
  if (value == 1) SetAttribute(element, name, "True");
  if (value == 0) SetAttribute(element, name, "False");
}

std::string PlaceOf(const xmlNode* element) {
  const char* url = element && element->doc && element->doc->URL
                        ? reinterpret_cast<const char*>(element->doc->URL)
                        : nullptr;
  const long line = element ? xmlGetLineNo(element) : -1;
  return std::string(url ? url : "(memory)") + " line " + std::to_string(line);
}

AttributeReader::AttributeReader(const xmlNode* element, std::string what)
    : element_(element), what_(std::move(what)) {}

std::optional<std::string> AttributeReader::Get(const char* name) const {
  if (!element_) return std::nullopt;
  xmlChar* value = xmlGetProp(element_, reinterpret_cast<const xmlChar*>(name));
  if (!value) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

float AttributeReader::Float(const char* name, float fallback, bool warnWhenMissing) const {
  const std::optional<std::string> text = Get(name);
  if (!text) {
    if (warnWhenMissing) Warn(std::string("attribute ") + name + " missing");
    return fallback;
  }
  double value = 0.0;
  if (!TryParseDouble(*text, value)) {
    Warn(std::string("attribute ") + name + " \"" + *text + "\" is not a number");
    value = ParseDoublePrefix(*text);
  }
  // A number past a Float's range reads as the largest Float of its sign: as infinity it would be
  // written as text that reads back as 0.
  const double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -largest, largest));
}

std::string AttributeReader::Text(const char* name, const std::string& fallback,
                                  bool warnWhenMissing) const {
  std::optional<std::string> text = Get(name);
  if (text) return *std::move(text);
  if (warnWhenMissing) Warn(std::string("attribute ") + name + " missing");
  return fallback;
}

void AttributeReader::TrueFalse(const char* name, int& field) const {
  const std::optional<std::string> text = Get(name);
  if (!text) return;
  if (*text == "True") {
    field = 1;
  } else if (*text == "False") {
    field = 0;
  } else {
    Warn(std::string("attribute ") + name + " \"" + *text + "\" is neither True nor False");
  }
}

void AttributeReader::Warn(const std::string& problem) const {
  TDebugger::DebugLog("**Warning** - " + PlaceOf(element_) + ": " + what_ + ": " + problem);
}

}  // namespace velmor::world
