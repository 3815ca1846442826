// The script surface as a whole: the standard binding types register in their fixed order, each
// type's names together and as many as it has; and every binding reads its arguments by one rule:
// an object it needs that is none is a script error naming the function and the argument (the
// interface, gadget and gadget-item functions too), and a flag is true for every value but nil and
// false (the tutorial's functions too, and the number 0 is true everywhere).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/script/VelmorTutorialSystem.h"
#include "game/script/bindings/BindingCall.h"
#include "game/script/named/VelmorNamedSwitch.h"
#include "game/script/tutorial/VelmorTutorialFunctions.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "gui/system/VelmorInterface.h"
#include "tests/game/script/bindings/BindingTestSupport.h"

namespace velmor::test {
namespace {

using T = VelmorTutorialSystem;
using F = VelmorTutorialFunctions;

// The key settings the options screen's Keys tab reads and writes, which the game settings'
// binding type registers beside its standard names, and the item change its key rows follow a
// rebind with, beside the gadget type's.
const std::set<std::string> kBeyondTheStandardSet = {"VelmorGameSettings_GetKeyBinding",
                                                     "VelmorGameSettings_SetKeyBinding",
                                                     "VelmorGUIGadget_ModifyGadgetItem"};

// The four debug functions carry no prefix; every other name begins with its type's prefix.
std::string GroupOf(const std::string& name) {
  if (name.rfind("Velmor", 0) != 0) return "(bare)";
  return name.substr(0, name.find('_') + 1);
}

TEST(StandardBindingOrderTest, TypesRegisterInTheirOrderEachWithAllItsNames) {
  const std::vector<std::pair<std::string, int>> expected = {
      {"(bare)", 4},
      {"VelmorEntity_", 23},
      {"VelmorPrefab_", 2},
      {"VelmorMission_", 6},
      {"VelmorLevel_", 8},
      {"VelmorGame_", 29},
      {"VelmorHUD_", 51},
      {"VelmorInterface_", 23},
      {"VelmorGUIGadget_", 22},
      {"VelmorGUIGadgetItem_", 3},
      {"VelmorGraphicsEngine_", 58},
      {"VelmorAudioSettings_", 8},
      {"VelmorGameSettings_", 23},
      {"VelmorGameEngine_", 1},
      {"VelmorCutscene_", 42},
      {"VelmorSaveGame_", 10},
      {"VelmorMod_", 6},
      {"VelmorMissionBriefing_", 2},
      {"VelmorGameCamera_", 4},
      {"VelmorPathNode_", 2},
      {"VelmorParticleSystem_", 4},
      {"VelmorActor_", 12},
      {"VelmorTutorialSystem_", 68},
      {"VelmorHUDIndicator_", 18},
      {"VelmorNamedSwitch_", 2},
      {"VelmorNamedValue_", 2},
      {"VelmorTriggerZone_", 3},
      {"VelmorNewlyDiscoveredActor_", 1},
      {"VelmorScroller_", 4},
      {"VelmorUserAccountManager_", 2},
      {"VelmorUpdateManager_", 1},
      {"VelmorWeapon_", 4},
      {"VelmorTutorialFunctions_", 19},
      {"VelmorAchievementSystem_", 1},
  };
  std::vector<std::string> names = script::RegisteredNames(
      [](VelmorVirtualMachine* machine) { machine->LoadStandardBindings(); });
  std::erase_if(names, [](const std::string& name) { return kBeyondTheStandardSet.count(name); });
  std::vector<std::pair<std::string, int>> runs;
  for (const std::string& name : names) {
    const std::string group = GroupOf(name);
    if (runs.empty() || runs.back().first != group) runs.emplace_back(group, 0);
    ++runs.back().second;
  }
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(names.size(), 468u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

class ArgumentRuleTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    level_ = std::make_shared<VelmorLevel>();
    level_->Tutorial = 1;
    VelmorGame::CurrentLevel = level_;
  }
  void TearDown() override {
    VelmorGame::CurrentLevel.reset();
    BindingTest::TearDown();
  }
  std::shared_ptr<VelmorLevel> level_;
};

// nil, a number, text, an object of no binding class, a destroyed one and a missing argument are
// each refused with the function's name and the argument's place, before anything is done.
TEST_F(ArgumentRuleTest, InterfaceGadgetAndItemFunctionsCheckTheirObjects) {
  const struct {
    const char* function;
    const char* after;
  } cases[] = {
      {"VelmorInterface_Show", ""},
      {"VelmorInterface_Hide", ""},
      {"VelmorInterface_Destroy", ""},
      {"VelmorInterface_Enable", ""},
      {"VelmorInterface_GetName", ""},
      {"VelmorInterface_GetGadgetByName", "'StartButton'"},
      {"VelmorInterface_AddLabel", "'Made', 10, 20, nil, 0"},
      {"VelmorInterface_AddButton", "'Made', 10, 20, 90, nil"},
      {"VelmorInterface_AddSelectButton", "10, 20, 90, nil"},
      {"VelmorInterface_AddWindow", "'Made', 10, 20, 90, 40, nil"},
      {"VelmorInterface_AutoFade", "1, 1, 1"},
      {"VelmorGUIGadget_Show", ""},
      {"VelmorGUIGadget_Enable", ""},
      {"VelmorGUIGadget_SetCaption", "'text'"},
      {"VelmorGUIGadget_GetCaption", ""},
      {"VelmorGUIGadget_GetPosition", ""},
      {"VelmorGUIGadget_AddGadgetItem", "'first', 'extra'"},
      {"VelmorGUIGadget_GetSelectedGadgetItem", ""},
      {"VelmorGUIGadget_ModifyGadgetItem", "0, 'renamed', ''"},
      {"VelmorGUIGadget_SetBoolean", "true"},
      {"VelmorGUIGadget_GetFloat", ""},
      {"VelmorGUIGadget_GetInterface", ""},
      {"VelmorGUIGadgetItem_MakeSelected", ""},
      {"VelmorGUIGadgetItem_ToggleSelected", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    ExpectObjectChecked(c.function, 1, "", c.after);
  }
  // An interface given where a gadget is expected is an object of another kind.
  auto menu = std::make_shared<VelmorInterface>();
  SetObject("menu", menu);
  EXPECT_NE(ErrorOf("VelmorGUIGadget_Hide(menu)")
                .find("VelmorGUIGadget_Hide: argument 1 (gadget) is an object of another kind"),
            std::string::npos);
  // The parent gadget may be nil; given, it must be a gadget.
  EXPECT_NE(ErrorOf("VelmorInterface_AddButton(menu, 'Made', 10, 20, 90, 'parent')")
                .find("VelmorInterface_AddButton: argument 6 (parent gadget) is a string"),
            std::string::npos);
  menu->Destroy();
}

// Every flag reads as Lua reads a condition: nil, false and a missing value are 0, everything else
// is 1, the number 0 and empty text included, in the tutorial's restriction setters as in the
// weapon, switch and every other flag.
TEST_F(ArgumentRuleTest, EveryFlagIsFalseOnlyForNilAndFalse) {
  auto weapon = std::make_shared<VelmorWeapon>();
  SetObject("weapon", weapon);
  const struct {
    const char* call;  // with %s for the flag
    std::function<int()> stored;
  } functions[] = {
      {"VelmorWeapon_SetUsesAmmo(weapon, %s)", [&] { return weapon->UsesAmmo; }},
      {"VelmorNamedSwitch_SetSwitchState('Gate', %s)",
       [] { return VelmorNamedSwitch::GetSwitchState("Gate"); }},
      {"VelmorTutorialFunctions_SetRunProhibited(%s)", [] { return F::Stored(F::RunProhibited); }},
      {"VelmorTutorialFunctions_SetTurnEndingProhibited(%s)",
       [] { return F::Stored(F::TurnEndProhibited); }},
  };
  const struct {
    const char* value;
    int flag;
  } values[] = {{"true", 1}, {"false", 0}, {"0", 1}, {"nil", 0},  {"1", 1},
                {"-2.5", 1}, {"''", 1},    {"", 0},  {"'no'", 1}, {"{}", 1}};
  for (const auto& f : functions) {
    for (const auto& v : values) {
      std::string call = f.call;
      call.replace(call.find("%s"), 2, v.value);
      if (const auto gap = call.find(", )"); gap != std::string::npos) call.erase(gap, 2);
      SCOPED_TRACE(call);
      Script(std::string(f.call).find("Prohibited") != std::string::npos
                 ? "VelmorTutorialFunctions_PermitAll() " + call
                 : call);
      EXPECT_EQ(f.stored(), v.flag);
    }
  }
  weapon->Destroy();
}

// The tutorial's other values convert as every binding's do: a callback name is text (a number
// becomes its text, nil empty text) and the turn-ended value a number (numeric text too).
TEST_F(ArgumentRuleTest, TutorialValuesConvertAsEveryBindingsDo) {
  Script("VelmorTutorialSystem_SetMoveButtonPressedCallback(12)");
  EXPECT_EQ(T::GetCallback(T::MODE_MOVEBUTTON), "12");
  Script("VelmorTutorialSystem_SetMoveButtonPressedCallback(nil)");
  EXPECT_EQ(T::GetCallback(T::MODE_MOVEBUTTON), "");
  Script("VelmorTutorialSystem_SetTurnEnded('1')");
  EXPECT_EQ(T::GetDone(T::MODE_TURNENDED), 1);
  Script("VelmorTutorialSystem_SetTurnEnded()");
  EXPECT_EQ(T::GetDone(T::MODE_TURNENDED), 0);
  Script("VelmorTutorialSystem_SetTurnEnded(1.9)");
  EXPECT_EQ(T::GetDone(T::MODE_TURNENDED), 1);
}

}  // namespace
}  // namespace velmor::test
