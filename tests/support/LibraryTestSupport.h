/*
 * Gives library tests a concrete library whose effects they can observe. WidgetXml and
 * WidgetElement build the input text, CreateFromNode and SaveToNode carry Colour between XML and
 * widget, and the clone flag and call counters record what was called.
 */
#pragma once
// A small library class for the library tests: widgets with one attribute, kept in
// "Widgets/WidgetLibrary.xml" (or a file the test names, with its backups beside it).

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "engine/objects/VelmorLibrary.h"
#include "foundation/xml/XmlDocument.h"

namespace velmor::test {

class Widget : public VelmorLibraryObject {
 public:
  std::string Colour;
  // Stays -1 on widgets from CreateFromNode or GetNewObject; Clone stores its flag here.
  int ClonedWithFlag = -1;
};

class WidgetLibrary : public VelmorLibrary {
 public:
  explicit WidgetLibrary(std::string file = "Widgets/WidgetLibrary.xml") : file_(std::move(file)) {}

  std::string GetPathToLibrary() override { return file_; }
  std::string GetPathToBackup1() override { return ReplaceExtension(file_, ".Bak1"); }
  std::string GetPathToBackup2() override { return ReplaceExtension(file_, ".Bak2"); }
  std::string GetPathToBackup3() override { return ReplaceExtension(file_, ".Bak3"); }
  std::string GetClassName() override { return "Widget"; }
  std::string GetLibraryName() override { return "WidgetLibrary"; }
  Object CreateFromNode(xmlNode* node) override {
    auto widget = std::make_shared<Widget>();
    widget->Colour = xml::Attribute(node, "Colour");
    return widget;
  }
  int SaveToNode(VelmorLibraryObject& object, xmlNode* node) override {
    // xmlNewProp adds without looking for an existing Colour, so the node must arrive without one.
    // The cast is unchecked: the object must be a Widget.
    xmlNewProp(node, reinterpret_cast<const xmlChar*>("Colour"),
               reinterpret_cast<const xmlChar*>(static_cast<Widget&>(object).Colour.c_str()));
    return 0;
  }
  Object Clone(VelmorLibraryObject& object, int flag) override {
    // The copy constructor brings over the base part too, before the flag is overwritten.
    auto copy = std::make_shared<Widget>(static_cast<Widget&>(object));
    copy->ClonedWithFlag = flag;
    return copy;
  }
  Object GetNewObject() override { return std::make_shared<Widget>(); }
  int Init() override {
    ++inits;
    return 0;
  }
  int Shutdown() override {
    ++shutdowns;
    return 0;
  }

  // Counted per library object, repeated calls included.
  int inits = 0;
  int shutdowns = 0;

 private:
  std::string file_;
};

inline std::string WidgetXml(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<WidgetLibrary>\n" + body + "</WidgetLibrary>\n";
}
// Values go in unescaped, so a quote, & or < must already be escaped by the caller.
inline std::string WidgetElement(const std::string& category, const std::string& name,
                                 const std::string& colour) {
  return "<Widget LibraryCategory=\"" + category + "\" LibraryName=\"" + name + "\" Colour=\"" +
         colour + "\"/>\n";
}

}  // namespace velmor::test
