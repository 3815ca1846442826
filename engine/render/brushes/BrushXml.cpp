/*
 * Converts brush values to XML attributes and back. The writers end in SetText, which skips a null
 * node, and AddChild passes a null parent on as null, so a failed child needs no check by the
 * caller. The number readers parse the leading part of the text, so "12px" reads as 12.
 */
#include "engine/render/brushes/BrushXml.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>

namespace velmor::brushxml {

namespace {
const xmlChar* X(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}
}  // namespace

std::string FormatFloat(float value) {
  char buffer[64];
  // The # flag keeps the point and trailing zeros, so 1 becomes "1.00000000"; nine significant
  // digits bring back the same float.
  std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(value));
  return buffer;
}

void SetText(xmlNode* node, const char* name, const std::string& value) {
  if (node) xmlSetProp(node, X(name), X(value.c_str()));
}

void SetInt(xmlNode* node, const char* name, int value) {
  SetText(node, name, std::to_string(value));
}

void SetFloat(xmlNode* node, const char* name, float value) {
  SetText(node, name, FormatFloat(value));
}

std::string Text(const xmlNode* node, const char* name) {
  return xml::Attribute(node, name);
}

int Int(const xmlNode* node, const char* name) {
  const std::string text = Text(node, name);
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

float Float(const xmlNode* node, const char* name) {
  const std::string text = Text(node, name);
  return std::strtof(text.c_str(), nullptr);
}

xmlNode* AddChild(xmlNode* parent, const char* name) {
  return parent ? xmlNewChild(parent, nullptr, X(name), nullptr) : nullptr;
}

}  // namespace velmor::brushxml
