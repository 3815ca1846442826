// The weapon, achievement, user-account and newly-discovered functions from a script: a weapon's
// ammunition, and an achievement activated only with a code that passes the verification rule for
// the script that asks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/script/bindings/VelmorServiceBindings.h"
#include "game/shell/services/VelmorAchievement.h"
#include "game/shell/services/VelmorAchievementSystem.h"
#include "game/shell/services/VelmorUserAccountManager.h"
#include "game/world/items/VelmorWeapon.h"
#include "tests/game/script/bindings/BindingTestSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

using ServiceBindingsTest = BindingTest;

// Exercises the service functions from Lua and reads their effect on the C++ side. Objects made in
// a test are handed to scripts as globals, and the conversions are those of the other bindings:
// fractions are cut off and flags cross as booleans. The achievement tests check the code rule
// first by itself and then through a script on disk, because the rule depends on the name of the
// running script.
TEST_F(ServiceBindingsTest, WeaponAmmunitionIsSetFromScripts) {
  auto weapon = std::make_shared<VelmorWeapon>();
  SetObject("weapon", weapon);
  Script(
      "VelmorWeapon_SetMaximumAmmo(weapon, 30) VelmorWeapon_SetCurrentAmmo(weapon, 12.8) "
      "VelmorWeapon_SetUsesAmmo(weapon, false) VelmorWeapon_SetAmmoClass(weapon, 'RifleClip')");
  EXPECT_EQ(weapon->GetMaximumAmmunition(), 30);
  EXPECT_EQ(weapon->GetCurrentAmmunition(), 12);
  EXPECT_EQ(weapon->UsesAmmo, 0);
  EXPECT_EQ(weapon->GetAmmoClass(), "RifleClip");
  Script("VelmorWeapon_SetUsesAmmo(weapon, 0)");  // the number 0 is true
  EXPECT_EQ(weapon->UsesAmmo, 1);
  // Each setter must refuse a bad object as its first argument. The "1" is the argument that
  // follows it, so that the object is the one thing wrong with the call.
  for (const char* function : {"VelmorWeapon_SetCurrentAmmo", "VelmorWeapon_SetMaximumAmmo",
                               "VelmorWeapon_SetUsesAmmo", "VelmorWeapon_SetAmmoClass"}) {
    ExpectObjectChecked(function, 1, "", "1");
  }
  // The weapon belongs to no level that would destroy it, so the test does so itself.
  weapon->Destroy();
}

TEST_F(ServiceBindingsTest, TheVerificationRuleComparesTheScriptsAndTheAchievementsNames) {
  struct Case {
    const char* file;
    const char* name;
    const char* code;
    bool accepted;
  };
  // The first two rows show that the folder in the path plays no part and that text after the
  // fourth character is ignored. The others each break one thing: the case, the length, the
  // script's name or the achievement's name.
  const Case cases[] = {
      {"Missions/Demo/Victory.lua", "YardSecured", "VyYd", true},
      {"Victory.lua", "YardSecured", "VyYd-and-more", true},
      {"Missions/Demo/Victory.lua", "YardSecured", "vyYd", false},  // case counts
      {"Missions/Demo/Victory.lua", "YardSecured", "VyY", false},   // too short
      {"Missions/Demo/Other.lua", "YardSecured", "VyYd", false},
      {"Missions/Demo/Victory.lua", "Other", "VyYd", false},
      {"", "YardSecured", "VyYd", false},
      {"Missions/Demo/Victory.lua", "", "Vy", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lua_VelmorAchievementSystem::CodeMatches(c.file, c.name, c.code), c.accepted)
        << c.file << " " << c.name << " " << c.code;
  }
}

TEST_F(ServiceBindingsTest, OnlyAMatchingCodeActivatesTheAchievement) {
  WriteFile(dir.File("Achievements.xml"),
            "<Achievements System=\"\"><VelmorAchievement Name=\"YardSecured\"/></Achievements>");
  // The achievements come from this file, so Find knows YardSecured from here on.
  VelmorAchievementSystem::Init(dir.File("Achievements.xml"));
  ASSERT_TRUE(VelmorAchievementSystem::Find("YardSecured"));
  WriteFile(dir.File("Victory.lua"), "VelmorAchievementSystem_Activate('YardSecured', 'VyYx')");
  // The script is run from disk and not from a string because its file name is part of the check.
  // The same path is written again below, so the code is all that differs between the two runs.
  vm->RunLuaScriptFromDisk(dir.File("Victory.lua"));
  EXPECT_EQ(VelmorAchievementSystem::Find("YardSecured")->Achieved, 0);
  WriteFile(dir.File("Victory.lua"), "VelmorAchievementSystem_Activate('YardSecured', 'VyYd')");
  vm->RunLuaScriptFromDisk(dir.File("Victory.lua"));
  EXPECT_EQ(VelmorAchievementSystem::Find("YardSecured")->Achieved, 1);
  // The refused code in the first run is not reported as an error either.
  EXPECT_EQ(Errors(), "");
}

// The account answers depend on the computer running the test, so the expected text is taken from
// the engine's own check and not written down as a constant.
TEST_F(ServiceBindingsTest, AccountQueriesAnswerBooleansAndShowNextIsSafeWithNobodyToShow) {
  EXPECT_EQ(Result("VelmorUserAccountManager_IsUserAdmin()"),
            VelmorUserAccountManager::CheckIsUserAdmin() ? "true" : "false");
  EXPECT_EQ(Result("VelmorUserAccountManager_IsNetFramework2Installed()"),
            VelmorUserAccountManager::CheckIsNetFramework2Installed() ? "true" : "false");
  Script("VelmorNewlyDiscoveredActor_ShowNext()");
  // Checks that the function is registered, without calling it.
  EXPECT_EQ(Result("type(VelmorUpdateManager_UpdateNow)"), "function");
}

}  // namespace
}  // namespace velmor::test
