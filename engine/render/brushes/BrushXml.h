#pragma once
// The attribute conventions of the brush XML, shared by brushes, brush effects and texture
// effects: integers as decimal text, floats with nine significant digits and always a decimal
// point, switches as "True" / "False". A missing attribute reads as empty text, and empty or
// unreadable text as 0.

#include <string>

#include "foundation/xml/XmlDocument.h"

namespace velmor::brushxml {

std::string FormatFloat(float value);
void SetText(xmlNode* node, const char* name, const std::string& value);
void SetInt(xmlNode* node, const char* name, int value);
void SetFloat(xmlNode* node, const char* name, float value);
std::string Text(const xmlNode* node, const char* name);
int Int(const xmlNode* node, const char* name);
float Float(const xmlNode* node, const char* name);
// A new child element of `parent`.
xmlNode* AddChild(xmlNode* parent, const char* name);

}  // namespace velmor::brushxml
