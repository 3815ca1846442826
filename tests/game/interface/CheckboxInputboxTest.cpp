// The checkbox and the input box as a player uses them: clicks, typed keys with the keyboard's
// layout, focus, and their interface-file elements written and read back.

#include <gtest/gtest.h>

#include <string>

#include "gui/gadgets/GadgetSkin.h"
#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "tests/game/interface/GadgetPlaySupport.h"

namespace velmor::test {
namespace {

constexpr int kEscape = 1, kBackspace = 14, kReturn = 28, kHome = 199, kLeft = 203, kEnd = 207,
              kDelete = 211;
constexpr int kKey3 = 4, kKeyA = 30, kKeyC = 46, kComma = 51, kNumpadDecimal = 83;

using CheckboxTest = GadgetPlayTest;
using InputboxTest = GadgetPlayTest;

const char* kCheckboxXml =
    "  <Child GadgetType=\"Checkbox\" GadgetName=\"Shadows\" XPosition=\"100\" YPosition=\"100\" "
    "Width=\"150\" Caption=\"Soft shadows\"/>\n";
const char* kCheckboxLua =
    "function Values_Shadows_OnAction() ShadowActions = (ShadowActions or 0) + 1 end\n";

TEST_F(CheckboxTest, ClicksToggleItAndRaiseItsActionUnlessItIsDisabled) {
  Load("Values", kCheckboxXml, kCheckboxLua);
  auto& box = Get<VelmorGUICheckbox>("Shadows");
  EXPECT_EQ(box.GetBoolean(), 0);
  EXPECT_EQ(box.height, 20);  // the height of the checked box image

  ClickAt(105, 105);
  EXPECT_EQ(box.State, 1);
  EXPECT_EQ(box.GetBoolean(), 1);
  EXPECT_EQ(ScriptNumber("ShadowActions"), 1);
  ClickAt(105, 105);
  EXPECT_EQ(box.State, 0);
  EXPECT_EQ(ScriptNumber("ShadowActions"), 2);
  ClickAt(200, 105);  // on the caption, beside the box: not part of the click region
  EXPECT_EQ(box.State, 0);

  box.SetBoolean(1);
  box.Disable(0);
  EXPECT_EQ(box.GetBoolean(), 0);  // a disabled checkbox reads 0 even when checked
  ClickAt(105, 105);
  EXPECT_EQ(box.State, 1);
  EXPECT_EQ(ScriptNumber("ShadowActions"), 2);
  Lua("assert(VelmorGUIGadget_GetBoolean(VelmorInterface_GetGadgetByName("
      "VelmorInterfaces['Values'], 'Shadows')) == false)");
}

TEST_F(CheckboxTest, ItsElementReadsBackTheSameAndTheStateIsNotKept) {
  Load("Values", kCheckboxXml);
  Get<VelmorGUICheckbox>("Shadows").check();
  auto again = RoundTrip();
  ASSERT_NE(again, nullptr);
  auto* box = dynamic_cast<VelmorGUICheckbox*>(again->GetGadgetByName("Shadows"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->X, 100);
  EXPECT_EQ(box->Y, 100);
  EXPECT_EQ(box->width, 150);
  EXPECT_EQ(box->Caption, "Soft shadows");
  EXPECT_EQ(box->State, 0);
  EXPECT_EQ(SavedText().find("State"), std::string::npos);
}

const char* kInputXml =
    "  <Child GadgetType=\"Inputbox\" GadgetName=\"Name\" XPosition=\"100\" YPosition=\"200\" "
    "Width=\"120\" Caption=\"ab\"/>\n";
const char* kInputLua =
    "function Values_Name_OnAction() NameActions = (NameActions or 0) + 1 end\n";

TEST_F(InputboxTest, TypedKeysEditTheTextAtTheCursorWithTheKeyboardsLayout) {
  Load("Values", kInputXml, kInputLua);
  auto& box = Get<VelmorGUIInputbox>("Name");
  EXPECT_EQ(box.height, 20);
  EXPECT_EQ(VelmorGUIInputbox::Focused(), nullptr);
  Key(kKeyC);
  EXPECT_EQ(box.Caption, "ab");  // no focus: keys go nowhere

  ClickAt(110, 210);
  ASSERT_EQ(VelmorGUIInputbox::Focused(), &box);
  EXPECT_EQ(VelmorGUIInputbox::CursorPosition(), 2);
  EXPECT_EQ(box.PrintCaption, "ab|");

  struct Case {
    int code;
    bool shift;
    std::string text;
    int cursor;
  };
  const Case cases[] = {
      {kKeyC, false, "abc", 3},
      {kKeyA, true, "abcA", 4},
      {kKey3, true, "abcA", 4},   // shifted 3 gives nothing
      {kComma, true, "abcA", 4},  // nor does shifted comma
      {kNumpadDecimal, false, "abcA.", 5},
      {kBackspace, false, "abcA", 4},
      {kHome, false, "abcA", 0},
      {kBackspace, false, "abcA", 0},
      {kDelete, false, "bcA", 0},
      {kEnd, false, "bcA", 3},
      {kDelete, false, "bcA", 3},
      {kLeft, false, "bcA", 2},
      {kKey3, false, "bc3A", 3},
  };
  for (const Case& c : cases) {
    Key(c.code, c.shift);
    EXPECT_EQ(box.Caption, c.text) << "key " << c.code;
    EXPECT_EQ(VelmorGUIInputbox::CursorPosition(), c.cursor) << "key " << c.code;
  }
  EXPECT_EQ(box.PrintCaption, "bc3|A");

  Key(kReturn);
  EXPECT_EQ(ScriptNumber("NameActions"), 1);
  EXPECT_EQ(VelmorGUIInputbox::Focused(), nullptr);
  EXPECT_EQ(box.PrintCaption, "bc3A");

  ClickAt(110, 210);
  Key(kEscape);
  EXPECT_EQ(VelmorGUIInputbox::Focused(), nullptr);
  EXPECT_EQ(ScriptNumber("NameActions"), 1);  // Escape raises nothing

  ClickAt(110, 210);
  ClickAt(600, 600);  // a click elsewhere lets go of the focus
  EXPECT_EQ(VelmorGUIInputbox::Focused(), nullptr);
}

// A script that sets the text (as the console empties its box once a line has run, the box
// keeping the keyboard) has it drawn at once, not when the next key arrives.
TEST_F(InputboxTest, ATextSetByAScriptIsDrawnAtOnce) {
  Load("Values", kInputXml,
       "function Values_Name_OnAction()\n"
       "  VelmorGUIGadget_SetCaption(VelmorInterface_GetGadgetByName(VelmorInterfaces['Values'], "
       "'Name'), '')\n"
       "end\n");
  auto& box = Get<VelmorGUIInputbox>("Name");
  box.KeepsFocusOnReturn = 1;
  ClickAt(110, 210);
  Key(kKeyC);
  EXPECT_EQ(box.PrintCaption, "abc|");
  Key(kReturn);
  EXPECT_EQ(box.Caption, "");
  EXPECT_EQ(box.PrintCaption, "|");
  EXPECT_EQ(VelmorGUIInputbox::CursorPosition(), 0);
  Key(kKeyA);
  EXPECT_EQ(box.Caption, "a");

  // Without the keyboard: the text alone.
  ClickAt(600, 600);
  box.SetCaption("xyz");
  EXPECT_EQ(box.PrintCaption, "xyz");
}

TEST_F(InputboxTest, ATextWiderThanTheFieldScrollsToKeepTheCursorInView) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
  Load("Values",
       "  <Child GadgetType=\"Inputbox\" GadgetName=\"Name\" XPosition=\"100\" YPosition=\"200\" "
       "Width=\"120\" Caption=\"" +
           text + "\"/>\n");
  auto& box = Get<VelmorGUIInputbox>("Name");
  const auto fits = [&box](const std::string& shown) {
    return velmor::gui::BoldTextWidth(shown) <= static_cast<float>(box.width - 4);
  };
  // Not focused: the end of the text.
  ASSERT_LT(box.PrintCaption.size(), text.size());
  EXPECT_TRUE(fits(box.PrintCaption));
  EXPECT_EQ(text.substr(text.size() - box.PrintCaption.size()), box.PrintCaption);

  ClickAt(110, 210);  // the cursor goes to the end
  EXPECT_TRUE(fits(box.PrintCaption));
  EXPECT_EQ(box.PrintCaption.substr(box.PrintCaption.size() - 5), "6789|");
  Key(kHome);  // near the start: the mark and the characters after it
  EXPECT_TRUE(fits(box.PrintCaption));
  EXPECT_EQ(box.PrintCaption.substr(0, 4), "|abc");
}

TEST_F(InputboxTest, ItsElementReadsBackTheSame) {
  Load("Values", kInputXml);
  Get<VelmorGUIInputbox>("Name").Caption = "changed";
  auto again = RoundTrip();
  ASSERT_NE(again, nullptr);
  auto* box = dynamic_cast<VelmorGUIInputbox*>(again->GetGadgetByName("Name"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->X, 100);
  EXPECT_EQ(box->Y, 200);
  EXPECT_EQ(box->width, 120);
  EXPECT_EQ(box->Caption, "changed");
  EXPECT_EQ(box->PrintCaption, "changed");
}

}  // namespace
}  // namespace velmor::test
