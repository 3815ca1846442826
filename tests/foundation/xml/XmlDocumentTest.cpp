/*
 * Checks the XML wrapper over libxml2: walking elements, ownership of the parsed document, and how
 * problems reach the logs. A parse returns a document or null; errors go to the serious channel
 * and warnings to the normal one, with the document's name and mostly a line number. Documents
 * that declare entities are refused, and the number of problems logged for one parse is limited.
 * The log grows through a test, so the checks search it for the name of the document they mean.
 */
#include "foundation/xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/Logs.h"

namespace {

using velmor::XmlDocument;
namespace xml = velmor::xml;

class XmlDocumentTest : public velmor::test::LoggedFolderTest {};

// Turns a node list into the id attributes in the same order, so that a whole selection can be
// compared at once.
std::vector<std::string> Names(const std::vector<xmlNode*>& nodes) {
  std::vector<std::string> out;
  for (const xmlNode* node : nodes) out.push_back(xml::Attribute(node, "id"));
  return out;
}

TEST_F(XmlDocumentTest, WalksElementsAndReadsAttributes) {
  const XmlDocument doc = XmlDocument::Parse(
      "<Root Title=\"T\" Empty=\"\">text<!-- c --><Item id=\"1\"/>\n"
      "<Other id=\"2\">in <b>side</b></Other><?pi x?><Item id=\"3\"/></Root>",
      "walk.xml");
  ASSERT_NE(doc, nullptr);
  xmlNode* root = doc.Root();
  ASSERT_TRUE(xml::IsElement(root, "Root"));
  // The whole name must match; a prefix is not enough.
  EXPECT_FALSE(xml::IsElement(root, "Roo"));
  EXPECT_FALSE(xml::IsElement(root->children, "text"));  // a text node is no element
  EXPECT_FALSE(xml::IsElement(nullptr, "Root"));

  EXPECT_EQ(xml::Attribute(root, "Title"), "T");
  // An attribute that is empty and one that is missing read the same, so callers cannot tell them
  // apart by this function.
  EXPECT_EQ(xml::Attribute(root, "Empty"), "");
  EXPECT_EQ(xml::Attribute(root, "Missing"), "");
  EXPECT_EQ(xml::Attribute(root, "title"), "");  // attribute names keep their case
  EXPECT_EQ(xml::Attribute(nullptr, "Title"), "");

  // Only direct child elements count: the text, the comment, the processing instruction and the
  // nested b element are left out.
  EXPECT_EQ(Names(xml::ChildElements(root)), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Names(xml::ChildElements(root, "Item")), (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(xml::ChildElements(root, "None").empty());
  EXPECT_TRUE(xml::ChildElements(nullptr).empty());
  EXPECT_TRUE(xml::ChildElements(nullptr, "Item").empty());

  // The text of an element includes that of the elements nested in it.
  EXPECT_EQ(xml::Text(xml::ChildElements(root, "Other").at(0)), "in side");
  EXPECT_EQ(xml::Text(nullptr), "");
  // Asking for missing names or passing null is not an error and logs nothing.
  EXPECT_EQ(Errors(), "");
}

TEST_F(XmlDocumentTest, ANullDocumentHasNoRoot) {
  // A default document and one made from a null pointer behave alike.
  for (const XmlDocument& doc : {XmlDocument(), XmlDocument(nullptr)}) {
    EXPECT_EQ(doc, nullptr);
    EXPECT_FALSE(doc);
    EXPECT_EQ(doc.Root(), nullptr);
  }
  XmlDocument moved = XmlDocument::Parse("<a/>", "a.xml");
  XmlDocument owner = std::move(moved);
  // A moved-from document is empty, so it never frees what its new owner holds.
  EXPECT_EQ(moved, nullptr);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(xml::IsElement(owner.Root(), "a"));
}

TEST_F(XmlDocumentTest, ProblemsAreLoggedWithNameAndLine) {
  struct Case {
    std::string bytes;
    std::string name;
    std::string error;  // expected in the serious channel
  };
  const std::vector<Case> cases = {
      {"<Root>\n  <Open>\n  </Wrong>\n</Root>\n", "broken.xml", "XML error in broken.xml line 3: "},
      {"<a>\n<b></a>", "", "XML error in (memory) line 2: "},
      {"", "empty.xml", "XML error in empty.xml line 1: Document is empty"},
      {"<a/><b/>", "two.xml", "XML error in two.xml line 1: Extra content at the end"},
      {"<a x=\"1\" x=\"2\"/>", "attr.xml", "XML error in attr.xml line 1: Attribute x redefined"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XmlDocument::Parse(c.bytes, c.name), nullptr) << c.name;
    EXPECT_NE(Errors().find(c.error), std::string::npos) << c.name << "\n" << Errors();
  }
  // The parser ends its messages with a line feed. If that were kept, the log's own carriage
  // return and line feed would follow it.
  EXPECT_EQ(Errors().find("\n\r"), std::string::npos) << "a message keeps its own line break";

  // A warning leaves the document usable and goes to the normal channel.
  const XmlDocument doc = XmlDocument::Parse("<?xml version=\"1.1\"?>\n<a/>", "newer.xml");
  EXPECT_NE(doc, nullptr);
  EXPECT_NE(Log().find("XML warning in newer.xml line 1: "), std::string::npos) << Log();
  EXPECT_EQ(Errors().find("newer.xml"), std::string::npos);
}

TEST_F(XmlDocumentTest, DocumentsThatDeclareEntitiesAreRefused) {
  // Entities nested ten deep: each attribute read would expand them again (quadratic at best).
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE Game [\n<!ENTITY e0 \"lol\">\n";
  // Each level refers ten times to the one before, so e9 would expand to 10^9 copies of "lol",
  // three billion characters from a short file.
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&e" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n<Game Title=\"&e9;\"/>\n";
  // The declaration alone is enough for a refusal: the second entity is not used anywhere, the
  // third is a parameter entity and the fourth points to a file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {laughs, "Game.XML"},
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", "unused.xml"},
      {"<!DOCTYPE a [<!ENTITY % p \"\">]><a/>", "parameter.xml"},
      {"<!DOCTYPE a [<!ENTITY x SYSTEM \"/etc/passwd\">]><a>&x;</a>", "external.xml"},
  };
  for (const auto& [bytes, name] : cases) {
    EXPECT_EQ(XmlDocument::Parse(bytes, name), nullptr) << name;
    EXPECT_NE(Errors().find("XML error in " + name +
                            ": the document declares entities, which are not accepted"),
              std::string::npos)
        << name << "\n"
        << Errors();
  }
  // A plain DOCTYPE line and the predefined entities are harmless.
  const XmlDocument plain =
      XmlDocument::Parse("<!DOCTYPE Game>\n<Game Title=\"a &amp; b &#65;\"/>", "plain.xml");
  ASSERT_NE(plain, nullptr);
  // The character reference 65 is the letter A; neither it nor the predefined amp needs a
  // declaration.
  EXPECT_EQ(xml::Attribute(plain.Root(), "Title"), "a & b A");
  EXPECT_EQ(Errors().find("plain.xml"), std::string::npos);
}

TEST_F(XmlDocumentTest, ABrokenDeclarationDoesNotLetEntitiesThrough) {
  // The declaration names an encoding the bytes do not have: a fatal error, after which the parser
  // calls none of the document's hooks but declared and expanded the entities on its own (about two
  // thousand errors from these 300 bytes, every one a line of the serious log).
  std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!DOCTYPE a [<!ENTITY g \"<\"><!ENTITY f \"";
  // The levels multiply: f holds 20 copies of g, e holds 20 of f and d holds 10 of e, so one d
  // stands for 4000 characters, and the element refers to d ten times.
  for (int i = 0; i < 20; ++i) bytes += "&g;";
  bytes += "\"><!ENTITY e \"";
  for (int i = 0; i < 20; ++i) bytes += "&f;";
  bytes += "\"><!ENTITY d \"";
  for (int i = 0; i < 10; ++i) bytes += "&e;";
  bytes += "\">]>\n<a b=\"&d;&d;&d;&d;&d;&d;\" c=\"&d;&d;&d;\">&d;</a>\n";
  EXPECT_EQ(XmlDocument::Parse(bytes, "broken.xml"), nullptr);
  const std::vector<std::string> lines = ErrorLines();
  // At most twenty problems, one line for those left out and one for the refusal make 22.
  EXPECT_LE(lines.size(), 22u) << Errors();
  EXPECT_NE(Errors().find("XML error in broken.xml line 1: "), std::string::npos) << Errors();
  EXPECT_NE(Errors().find(
                "XML error in broken.xml: the document declares entities, which are not accepted"),
            std::string::npos)
      << Errors();
  EXPECT_EQ(Errors().find("in entity"), std::string::npos) << "no entity was expanded";
}

TEST_F(XmlDocumentTest, TheProblemsOfOneParseAreLoggedUpToACap) {
  std::string flood = "<a>\n";
  for (int i = 0; i < 500; ++i) flood += "&undeclared;\n";
  flood += "</a>";
  EXPECT_EQ(XmlDocument::Parse(flood, "flood.xml"), nullptr);
  const std::vector<std::string> lines = ErrorLines();
  ASSERT_EQ(lines.size(), 21u) << Errors();
  EXPECT_EQ(lines.front().rfind("XML error in flood.xml line 2: ", 0), 0u) << lines.front();
  EXPECT_EQ(lines[19].rfind("XML error in flood.xml line 21: ", 0), 0u) << lines[19];
  EXPECT_EQ(lines.back(), "XML error in flood.xml: 480 more problems not logged");

  // The cap is per parse: the next document's problems are logged again.
  EXPECT_EQ(XmlDocument::Parse("<a>", "next.xml"), nullptr);
  EXPECT_NE(Errors().find("XML error in next.xml line 1: "), std::string::npos);
}

// Counts the calls that reach the handler installed by the test, which must stay at 0 during a
// parse.
int g_foreignErrors = 0;
void ForeignHandler(void*, xmlErrorPtr) {
  ++g_foreignErrors;
}

TEST_F(XmlDocumentTest, OtherUsersOfTheParserKeepTheirErrorHandler) {
  int context = 0;
  // The handler and its context are global settings of the parser library. Both are compared after
  // the parse, since restoring the function without its context would hand it a wrong pointer.
  xmlSetStructuredErrorFunc(&context, ForeignHandler);
  EXPECT_EQ(XmlDocument::Parse("<a>", "open.xml"), nullptr);
  EXPECT_EQ(g_foreignErrors, 0);  // the parse's own errors went to the log
  EXPECT_NE(Errors().find("open.xml"), std::string::npos);
  EXPECT_EQ(xmlStructuredError, &ForeignHandler);
  EXPECT_EQ(xmlStructuredErrorContext, &context);
  // The context is a local variable, so the handler must be removed before the test returns, or a
  // later error would be reported with a dangling pointer.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

}  // namespace
