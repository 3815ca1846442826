// What the toolkit asks of the program above it: with no host, no script is reached and captions
// stay as written; an installed host gets every script event and translates every caption read
// from a screen's file; a gadget kind registered with the factory is read like the toolkit's own,
// a kind registered without a reader is passed over quietly, and one never registered is reported;
// the mouse state the gadgets mark is the host's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/input/VelmorGUIMouse.h"
#include "gui/input/VelmorMouseState.h"
#include "gui/system/GUIHost.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorGUISystem.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/qnGUISystem.h"
#include "tests/gui/gadgets/GadgetKindTestSupport.h"

namespace velmor::test {
namespace {

class RecordingHost final : public GUIHost {
 public:
  std::vector<std::string> calls;

  void RunScriptFunction(const std::string& name) override { calls.push_back("event " + name); }
  void RunScriptFunctionWithObject(
      const std::string& name, const std::shared_ptr<VelmorScriptableObject>& /*object*/) override {
    calls.push_back("object " + name);
  }
  void RunScriptFile(const std::string& path) override { calls.push_back("file " + path); }
  std::string TranslateText(const std::string& text, int& index) override {
    index = 5;
    return "[" + text + "]";
  }
};

class GuiHostTest : public GadgetKindTest {
 protected:
  void TearDown() override {
    GUIHost::Install(nullptr);
    GadgetKindTest::TearDown();
  }

  static constexpr const char* kGreeting =
      "<Child GadgetType=\"Label\" GadgetName=\"Greeting\" Caption=\"Hello\" XPosition=\"4\" "
      "YPosition=\"4\"/>";
};

TEST_F(GuiHostTest, ScriptsAndTranslationGoThroughTheInstalledHostAndNowhereWithoutOne) {
  GUIHost::Install(nullptr);
  auto plain = Load(kGreeting);
  ASSERT_TRUE(plain);
  ASSERT_NE(plain->GetGadgetByName("Greeting"), nullptr);
  EXPECT_EQ(plain->GetGadgetByName("Greeting")->Caption, "Hello");
  EXPECT_EQ(plain->GetGadgetByName("Greeting")->CaptionIndex, 0);
  gui::RunScriptEvent("Plain_OnShow");  // reaches nothing, and nothing breaks

  RecordingHost host;
  GUIHost::Install(&host);
  auto translated = Load(kGreeting);
  ASSERT_TRUE(translated);
  EXPECT_EQ(translated->GetGadgetByName("Greeting")->Caption, "[Hello]");
  EXPECT_EQ(translated->GetGadgetByName("Greeting")->CaptionIndex, 5);
  gui::RunScriptEvent("Loaded_OnShow");
  gui::RunScriptEvent("");  // a gadget without an event asks nothing
  EXPECT_EQ(host.calls, std::vector<std::string>{"event Loaded_OnShow"});

  GUIHost::Install(nullptr);
  gui::RunScriptEvent("Loaded_OnHide");
  EXPECT_EQ(host.calls.size(), 1u);
  plain->Destroy();
  translated->Destroy();
}

TEST_F(GuiHostTest, RegisteredKindsAreReadSkippedOrReplacedAndUnknownOnesReported) {
  VelmorGUISystem::RegisterGadgetType("HostTestPanel", &VelmorGUICanvas::CreateFromNode);
  VelmorGUISystem::RegisterGadgetType("HostTestNote", nullptr);
  auto screen = Load(
      "<Child GadgetType=\"HostTestPanel\" GadgetName=\"Panel\" XPosition=\"1\" YPosition=\"2\">"
      "  <Child GadgetType=\"Label\" GadgetName=\"Inside\" Caption=\"In\"/>"
      "</Child>"
      "<Child GadgetType=\"HostTestNote\" GadgetName=\"Note\">"
      "  <Child GadgetType=\"Label\" GadgetName=\"UnderNote\" Caption=\"Under\"/>"
      "</Child>");
  ASSERT_TRUE(screen);
  EXPECT_NE(dynamic_cast<VelmorGUICanvas*>(screen->GetGadgetByName("Panel")), nullptr);
  EXPECT_NE(screen->GetGadgetByName("Inside"), nullptr);
  EXPECT_EQ(screen->GetGadgetByName("Note"), nullptr);
  EXPECT_EQ(screen->GetGadgetByName("UnderNote"), nullptr);
  EXPECT_EQ(Errors().find("HostTestNote"), std::string::npos) << Errors();
  screen->Destroy();

  // A name registered again takes its new reader.
  VelmorGUISystem::RegisterGadgetType("HostTestPanel", &VelmorGUILabel::CreateFromNode);
  screen = Load("<Child GadgetType=\"HostTestPanel\" GadgetName=\"Panel\" Caption=\"Now\"/>");
  ASSERT_TRUE(screen);
  EXPECT_NE(dynamic_cast<VelmorGUILabel*>(screen->GetGadgetByName("Panel")), nullptr);
  screen->Destroy();

  screen = Load("<Child GadgetType=\"HostTestNever\" GadgetName=\"Stranger\"/>");
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->GetGadgetByName("Stranger"), nullptr);
  EXPECT_NE(Errors().find("gadget type \"HostTestNever\" is not known"), std::string::npos)
      << Errors();
  screen->Destroy();
}

// The mouse state the gadgets mark and the GUI's mouse reads is the host's. With no host there is
// none: nothing is marked, nothing breaks, and the GUI's mouse keeps its last reading.
TEST_F(GuiHostTest, GadgetsMarkTheHostsMouseStateAndNothingWithoutOne) {
  auto screen = Load(
      "<Child GadgetType=\"Button\" GadgetName=\"Go\" Caption=\"Go\" XPosition=\"100\" "
      "YPosition=\"100\" Width=\"80\" ObstructsMouse=\"True\"/>"
      "<Child GadgetType=\"Window\" GadgetName=\"Pane\" XPosition=\"400\" YPosition=\"400\" "
      "Width=\"100\" Height=\"100\" ObstructsMouse=\"True\"/>");
  ASSERT_TRUE(screen);
  VelmorMouseState* mouse = GUIHost::Get().MouseState();  // the test's host gives its own
  ASSERT_NE(mouse, nullptr);
  struct Case {
    int x, y, obstructed;
  };
  for (const Case& c : {Case{110, 105, 1}, Case{450, 450, 1}, Case{300, 300, 0}}) {
    Step(c.x, c.y, 0);
    EXPECT_EQ(mouse->ObstructedByGUI, c.obstructed) << c.x << "," << c.y;
  }
  mouse->MX = 200;
  mouse->MY = 150;
  mouse->MB1 = 1;
  VelmorGUIMouse::Update();
  int x = 0, y = 0;
  qnGUISystem::ScreenToVirtual(200, 150, x, y);
  EXPECT_EQ(VelmorGUIMouse::X, x);
  EXPECT_EQ(VelmorGUIMouse::Y, y);
  EXPECT_EQ(VelmorGUIMouse::Button1, 1);

  GUIHost::Install(nullptr);
  EXPECT_EQ(GUIHost::Get().MouseState(), nullptr);
  Step(110, 105, 0);
  EXPECT_EQ(mouse->ObstructedByGUI, 0);
  mouse->MX = 300;
  mouse->MB1 = 0;
  VelmorGUIMouse::Update();
  EXPECT_EQ(VelmorGUIMouse::X, 110);  // where the last step put it
  EXPECT_EQ(VelmorGUIMouse::PreviousX, 110);
  EXPECT_EQ(VelmorGUIMouse::Button1, 0);
  screen->Destroy();
}

}  // namespace
}  // namespace velmor::test
