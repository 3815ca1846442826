// The interface reader and the kinds it makes nothing of: a tab's pivot, the image map's own
// items outside an image map, and the overlays an export writes. Each is skipped with its children
// and without a serious-log line, and a screen the game exported reads back whole.

#include <gtest/gtest.h>

#include <string>

#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "tests/support/Files.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

class InterfaceReaderKindsTest : public MenuGameTest {
 protected:
  void Write(const std::string& name, const std::string& text) {
    WriteFile((base_.Path() / name).string(), text);
  }
};

TEST_F(InterfaceReaderKindsTest, KindsTheReaderMakesNothingOfAreSkippedWithTheirChildrenQuietly) {
  StartAtMenu();
  const std::string before = Errors();
  std::string body;
  for (const char* kind :
       {"Pivot", "TextOverlay", "ImageOverlay", "ImageMapCircularPointOfInterest",
        "ImageMapCircularRolloverButton", "ImageMapRolloverCheckbox"}) {
    body += std::string("  <Child GadgetType=\"") + kind + "\" GadgetName=\"" + kind +
            "Element\" XPosition=\"5\" YPosition=\"5\" Width=\"20\" Height=\"20\">\n"
            "    <Child GadgetType=\"Button\" GadgetName=\"Inside" +
            kind + "\" Width=\"50\" Caption=\"In\"/>\n  </Child>\n";
  }
  Write("Interfaces/Kinds.xml",
        "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"Kinds\">\n" + body +
            "  <Child GadgetType=\"Button\" GadgetName=\"Fine\" "
            "Width=\"80\" Caption=\"OK\"/>\n</VelmorInterface>\n");
  auto screen = VelmorInterface::ImportInterface("Interfaces/Kinds.xml");
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->GetGadgetByName("Fine"), nullptr);
  ASSERT_EQ(screen->ChildList.size(), 1u);
  EXPECT_EQ(screen->CreateListOfGadgets().size(), 1u);
  EXPECT_EQ(Errors(), before);
  screen->Destroy();
}

TEST_F(InterfaceReaderKindsTest, AScreenWithOverlaysAndTabsReadsBackAsItWasWrittenWithoutAnError) {
  StartAtMenu();
  Write("Interfaces/Tabbed.xml",
        "<?xml version=\"1.0\"?>\n<VelmorInterface InterfaceName=\"Tabbed\" Layer=\"2\">\n"
        "  <Child GadgetType=\"Tabber\" GadgetName=\"Tabs\" XPosition=\"100\" YPosition=\"100\">\n"
        "    <Child GadgetType=\"Tab\" GadgetName=\"FirstTab\" Caption=\"First\">\n"
        "      <Child GadgetType=\"Label\" GadgetName=\"OnFirst\" XPosition=\"110\""
        " YPosition=\"140\" Caption=\"one\" FontName=\"Vera8\"/>\n"
        "    </Child>\n"
        "  </Child>\n"
        "  <Child GadgetType=\"Label\" GadgetName=\"Title\" XPosition=\"10\" YPosition=\"10\""
        " Caption=\"title\" FontName=\"Vera8\"/>\n"
        "</VelmorInterface>\n");
  auto screen = VelmorInterface::ImportInterface("Interfaces/Tabbed.xml");
  ASSERT_NE(screen, nullptr);
  // What the game puts on a screen while it runs, and writes with it when it is exported.
  ASSERT_NE(screen->AddTextOverlay("note", 300, 300, nullptr, 1), nullptr);
  ASSERT_NE(screen->AddImageOverlay(nullptr, nullptr, 320, 320, 16, 16, nullptr), nullptr);
  const std::string before = Errors();
  ASSERT_EQ(screen->ExportInterface("Interfaces/Exported.xml"), 0);
  const std::string written = ReadFile((base_.Path() / "Interfaces/Exported.xml").string());
  ASSERT_NE(written.find("\"TextOverlay\""), std::string::npos) << written;
  ASSERT_NE(written.find("\"ImageOverlay\""), std::string::npos) << written;
  screen->Destroy();

  auto again = VelmorInterface::ImportInterface("Interfaces/Exported.xml");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Errors(), before);
  EXPECT_EQ(again->Layer, 2);
  auto* title = dynamic_cast<VelmorGUILabel*>(again->GetGadgetByName("Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Caption, "title");
  auto* onFirst = again->GetGadgetByName("OnFirst");
  ASSERT_NE(onFirst, nullptr);
  EXPECT_EQ(onFirst->Hidden, 0);
  EXPECT_NE(again->GetGadgetByName("FirstTab"), nullptr);
  // The overlays are the game's to put back; the reader makes none.
  EXPECT_TRUE(again->TextOverlays.empty());
  EXPECT_TRUE(again->ImageOverlays.empty());
  again->Destroy();
}

}  // namespace
}  // namespace velmor::test
