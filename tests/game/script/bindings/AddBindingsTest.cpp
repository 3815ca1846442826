// The seven "VelmorInterface_Add..." script functions of the value, list and tab kinds in the
// started game: each makes its gadget in the interface, placed and parented as asked, and an
// argument that is no interface is a script error naming the function, after which the machine
// goes on.

#include <gtest/gtest.h>

#include <string>

#include "gui/gadgets/VelmorGUICheckbox.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUIListbox.h"
#include "gui/gadgets/VelmorGUIProgressBar.h"
#include "gui/gadgets/VelmorGUITabber.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "tests/support/MenuTestSupport.h"

namespace velmor::test {
namespace {

class AddBindingsTest : public MenuGameTest {
 protected:
  // The gadget a script global holds.
  static VelmorGUIGadget* Global(const std::string& name) {
    VelmorVirtualMachine& vm = *VelmorGame::Game->Script;
    lua_State* state = vm.LuaVM;
    lua_settop(state, 0);
    lua_getglobal(state, name.c_str());
    lua_State* before = vm.RetrieveFromLua->LuaVM;
    vm.RetrieveFromLua->LuaVM = state;
    auto object = vm.RetrieveFromLua->RetrieveObject();
    vm.RetrieveFromLua->FinishRetrieving();
    vm.RetrieveFromLua->LuaVM = before;
    return dynamic_cast<VelmorGUIGadget*>(object.get());
  }
};

TEST_F(AddBindingsTest, EachMakesItsKindOfGadgetInTheInterface) {
  StartAtMenu();
  Lua("local menu = VelmorInterfaces['MainMenu']\n"
      "local window = VelmorInterface_GetGadgetByName(menu, 'OptionsWindow')\n"
      "input = VelmorInterface_AddInputBox(menu, 'Name', 10, 20, 200, nil)\n"
      "tabber = VelmorInterface_AddTabber(menu, 30, 40, nil)\n"
      "check = VelmorInterface_AddCheckBox(menu, 'Shadows', 300, 420, 150, window)\n"
      "list = VelmorInterface_AddListBox(menu, 50, 60, 200, 100, nil)\n"
      "progress = VelmorInterface_AddProgressBar(menu, 70, 80, 300, 20, 42.9, nil)\n"
      "slider = VelmorInterface_AddSlider(menu, 90, 100, 200, 20, 0, 10, 5, nil)\n"
      "area = VelmorInterface_AddTextArea(menu, 'Some text', 110, 120, 300, 200, nil)\n"
      "owner = VelmorInterface_GetName(VelmorGUIGadget_GetInterface(area))\n");
  EXPECT_NE(dynamic_cast<VelmorGUIInputbox*>(Global("input")), nullptr);
  EXPECT_EQ(Global("input")->X, 10);
  EXPECT_NE(dynamic_cast<VelmorGUITabber*>(Global("tabber")), nullptr);
  auto* check = dynamic_cast<VelmorGUICheckbox*>(Global("check"));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->MyParent, MenuGadget("OptionsWindow"));
  EXPECT_NE(dynamic_cast<VelmorGUIListbox*>(Global("list")), nullptr);
  auto* progress = dynamic_cast<VelmorGUIProgressBar*>(Global("progress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->GetPercentage(), 42);  // truncated
  EXPECT_EQ(progress->width, 300);
  EXPECT_NE(dynamic_cast<VelmorGUISlider*>(Global("slider")), nullptr);
  EXPECT_NE(dynamic_cast<VelmorGUITextArea*>(Global("area")), nullptr);
  EXPECT_TRUE(LuaTrue("owner == 'MainMenu'"));
}

TEST_F(AddBindingsTest, AnArgumentThatIsNoInterfaceIsAScriptErrorNamingTheFunction) {
  StartAtMenu();
  VelmorVirtualMachine& vm = *VelmorGame::Game->Script;
  // A gadget where the interface belongs.
  ASSERT_EQ(vm.RunLuaScriptFromString(
                "button = VelmorInterface_GetGadgetByName(VelmorInterfaces['MainMenu'], "
                "'StartButton')"),
            "");
  const char* calls[] = {
      "VelmorInterface_AddInputBox(nil, 'x', 1, 2, 3, nil)",
      "VelmorInterface_AddTabber(7, 1, 2, nil)",
      "VelmorInterface_AddCheckBox('MainMenu', 'x', 1, 2, 3, nil)",
      "VelmorInterface_AddListBox(button, 1, 2, 3, 4, nil)",
      "VelmorInterface_AddProgressBar({}, 1, 2, 3, 4, 5.0, nil)",
      "VelmorInterface_AddSlider()",
      "VelmorInterface_AddTextArea(nil)",
  };
  for (const char* call : calls) {
    const std::string function = std::string(call).substr(0, std::string(call).find('('));
    const std::string error = vm.RunLuaScriptFromString(call);
    EXPECT_NE(error.find(function + ": argument 1 (interface)"), std::string::npos)
        << call << " -> " << error;
  }
  // A parent may be nil, but one that is no gadget is refused as well; the machine then reads the
  // next call's own arguments.
  EXPECT_NE(vm.RunLuaScriptFromString("VelmorInterface_AddListBox(VelmorInterfaces['MainMenu'], "
                                      "5, 6, 7, 8, 'not a gadget')")
                .find("VelmorInterface_AddListBox: argument 6 (parent gadget)"),
            std::string::npos);
  Lua("local menu = VelmorInterfaces['MainMenu']\n"
      "made = VelmorInterface_AddListBox(menu, 5, 6, 7, 8, nil)\n"
      "x, y = VelmorGUIGadget_GetPosition(made)\n");
  EXPECT_TRUE(LuaTrue("x == 5 and y == 6"));
}

// A script that adds gadgets without end stops at the limit of live gadgets with a script error
// naming the function, and the machine goes on.
TEST_F(AddBindingsTest, AScriptAddsGadgetsOnlyUpToTheLimitOfLiveGadgets) {
  StartAtMenu();
  const std::string error = VelmorGame::Game->Script->RunLuaScriptFromString(
      "local menu = VelmorInterfaces['MainMenu']\n"
      "for i = 1, 30000 do VelmorInterface_AddLabel(menu, 'x', 1, 1, nil, 0) end\n");
  EXPECT_NE(error.find(":2: VelmorInterface_AddLabel: there are 20000 gadgets already; no more are "
                       "added"),
            std::string::npos)
      << error;
  EXPECT_EQ(VelmorGUIGadget::All().size(), 20000u);
  EXPECT_TRUE(LuaTrue("VelmorInterface_GetName(VelmorInterfaces['MainMenu']) == 'MainMenu'"));
}

// So does a script that adds items to one list without end.
TEST_F(AddBindingsTest, AScriptAddsItemsToAGadgetOnlyUpToItsLimit) {
  StartAtMenu();
  const std::string error = VelmorGame::Game->Script->RunLuaScriptFromString(
      "local menu = VelmorInterfaces['MainMenu']\n"
      "list = VelmorInterface_AddListBox(menu, 5, 6, 100, 100, nil)\n"
      "for i = 1, 20000 do VelmorGUIGadget_AddGadgetItem(list, 'item', '') end\n");
  EXPECT_NE(error.find(":3: VelmorGUIGadget_AddGadgetItem: the gadget holds 10000 items already; "
                       "no more are added"),
            std::string::npos)
      << error;
  EXPECT_TRUE(LuaTrue("VelmorInterface_GetName(VelmorInterfaces['MainMenu']) == 'MainMenu'"));
}

}  // namespace
}  // namespace velmor::test
