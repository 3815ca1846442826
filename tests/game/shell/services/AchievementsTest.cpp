/*
 * Checks how achievement definitions are read from XML and marked as achieved, and which vendor
 * class a name selects. The achievement tests put a file into the temporary data folder, pass its
 * name to Init and look at the static tables of VelmorAchievementSystem. That state outlives a
 * single Init call, so several tests call Init twice to show that a new read replaces what the
 * last one left. The vendor test needs no folder and asks the factory for one object per name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/services/VelmorAchievementSystem.h"
#include "game/shell/services/VelmorCorvaneVendor.h"
#include "game/shell/services/VelmorGenericVendor.h"
#include "game/shell/services/VelmorSteamVendor.h"
#include "game/shell/services/VelmorVendor.h"
#include "tests/support/ShellTestSupport.h"

using velmor::test::Fixture;
using velmor::test::ReadFile;
using velmor::test::WriteFile;

namespace {

class AchievementsTest : public velmor::test::ShellTest {
 protected:
  // Copies the fixture under the name the tests pass to Init; a test that writes its own XML can
  // do without it.
  void Install() {
    WriteFile(dir.File("Achievements.xml"), ReadFile(Fixture("shell/Achievements.xml")));
  }
  std::vector<std::string> FilesInDataFolder() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      names.push_back(e.path().filename());
    return names;
  }
};

TEST_F(AchievementsTest, DefinitionsAreReadFromElementsOfTheirOwnName) {
  Install();
  VelmorAchievementSystem::Init("Achievements.xml");
  EXPECT_EQ(VelmorAchievementSystem::SYSTEM_STEAM, VelmorAchievementSystem::SystemKind());
  ASSERT_EQ(2u, VelmorAchievementSystem::Achievements().size());
  // The fixture's two achievements are the whole table, so this name must not have become a third.
  EXPECT_EQ(nullptr, VelmorAchievementSystem::Find("Ignored"));
  auto first = VelmorAchievementSystem::Find("FirstBlood");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("First Blood", first->DisplayName);
  EXPECT_EQ("Win your first fight.", first->Description);
  EXPECT_EQ("ACH_FIRST_BLOOD", first->ActivationCode);
  EXPECT_EQ(0, first->Achieved);
  EXPECT_EQ("Survivor", VelmorAchievementSystem::GetName("Survivor"));
}

TEST_F(AchievementsTest, SystemKindFollowsTheRootAttribute) {
  struct Case {
    const char* root;
    int kind;
  };
  // The match is exact and case-sensitive: "steam" gives 0, the same as "None" or no attribute at
  // all. The root element's own name does not matter, as "A" shows.
  for (const Case& c : std::vector<Case>{{"<A System=\"Steam\"/>", 1},
                                         {"<A System=\"Impulse\"/>", 2},
                                         {"<A System=\"None\"/>", 0},
                                         {"<A System=\"steam\"/>", 0},
                                         {"<A/>", 0}}) {
    WriteFile(dir.File("Kinds.xml"), c.root);
    VelmorAchievementSystem::Init("Kinds.xml");
    EXPECT_EQ(c.kind, VelmorAchievementSystem::SystemKind()) << c.root;
  }
}

TEST_F(AchievementsTest, ActivateMarksInMemoryOnlyAndAReadStartsAfresh) {
  Install();
  VelmorAchievementSystem::Init("Achievements.xml");
  VelmorAchievementSystem::Load();
  // Listed after Init and Load, so the comparison further down covers the Activate calls alone.
  const auto before = FilesInDataFolder();

  // An unknown name must neither mark another achievement nor add an entry of its own.
  VelmorAchievementSystem::Activate("NoSuchThing", "");
  for (const auto& [name, a] : VelmorAchievementSystem::Achievements())
    EXPECT_EQ(0, a->Achieved) << name;
  EXPECT_EQ(1u, VelmorAchievementSystem::Achievements().count("FirstBlood"));

  // Activating twice, with and without the second argument, leaves Achieved at 1: it is a flag,
  // not a counter.
  VelmorAchievementSystem::Activate("FirstBlood", "ignored");
  VelmorAchievementSystem::Activate("FirstBlood");
  EXPECT_EQ(1, VelmorAchievementSystem::Find("FirstBlood")->Achieved);
  EXPECT_EQ(0, VelmorAchievementSystem::Find("Survivor")->Achieved);
  EXPECT_EQ(before, FilesInDataFolder());  // nothing is stored

  // Reading the definitions again builds them unachieved, so the mark made above is lost.
  VelmorAchievementSystem::Init("Achievements.xml");
  EXPECT_EQ(0, VelmorAchievementSystem::Find("FirstBlood")->Achieved);
}

TEST_F(AchievementsTest, LaterDefinitionOfTheSameNameReplacesTheEarlier) {
  // Both elements are named "X", so the table keeps one entry, with the display name of the
  // second. Neither has an activation code, which reads as an empty string.
  WriteFile(dir.File("Twice.xml"),
            "<A><VelmorAchievement Name=\"X\" DisplayName=\"Old\"/><VelmorAchievement Name=\"X\" "
            "DisplayName=\"New\"/></A>");
  VelmorAchievementSystem::Init("Twice.xml");
  ASSERT_EQ(1u, VelmorAchievementSystem::Achievements().size());
  EXPECT_EQ("New", VelmorAchievementSystem::Find("X")->DisplayName);
  EXPECT_EQ("", VelmorAchievementSystem::Find("X")->ActivationCode);
}

TEST_F(AchievementsTest, MissingOrBrokenFileLeavesNoAchievementsAndIsReported) {
  Install();
  // A good file is read first, so the empty table and the kind 0 below prove that a failed read
  // clears the earlier state and does not merely leave it unset.
  VelmorAchievementSystem::Init("Achievements.xml");
  // The inner element is never closed, so the file is not well-formed, although its root asks for
  // Steam and "X" looks complete.
  WriteFile(dir.File("Broken.xml"), "<A System=\"Steam\"><VelmorAchievement Name=\"X\"></A>");
  for (const char* file : {"Broken.xml", "Missing.xml"}) {
    VelmorAchievementSystem::Init(file);
    EXPECT_EQ(0, VelmorAchievementSystem::SystemKind()) << file;
    EXPECT_TRUE(VelmorAchievementSystem::Achievements().empty()) << file;
    // With the table empty, activating even the name that stands in the broken file returns 0.
    EXPECT_EQ(0, VelmorAchievementSystem::Activate("X"));
    EXPECT_NE(std::string::npos, Errors().find(std::string("Could not read ") + file)) << file;
  }
}

TEST(VendorTest, VendorNameChoosesTheClassExactly) {
  struct Case {
    const char* name;
    int achievements;
  };
  // Only the exact names "Steam" and "Impulse" bring achievements. CreateForName returns an object
  // for the empty and the unknown names as well, so the result is checked before it is used.
  for (const Case& c : std::vector<Case>{{"Steam", 1},
                                         {"Impulse", 1},
                                         {"GamersGate", 0},
                                         {"Direct2Drive", 0},
                                         {"Corvane", 0},
                                         {"Acme", 0},
                                         {"", 0},
                                         {"steam", 0}}) {
    auto vendor = VelmorVendor::CreateForName(c.name);
    ASSERT_NE(nullptr, vendor) << c.name;
    EXPECT_EQ(1, vendor->Initialize()) << c.name;
    EXPECT_EQ(c.achievements, vendor->ImplementsAchievements()) << c.name;
    EXPECT_EQ(1, vendor->ImplementsCustomUpdates()) << c.name;
  }
  // The fallback is easy to misread: unknown, empty and wrongly cased names get
  // VelmorCorvaneVendor, while the name "Corvane" itself gets VelmorGenericVendor.
  EXPECT_NE(nullptr,
            dynamic_cast<VelmorGenericVendor*>(VelmorVendor::CreateForName("Corvane").get()));
  EXPECT_NE(nullptr, dynamic_cast<VelmorCorvaneVendor*>(VelmorVendor::CreateForName("Acme").get()));
  EXPECT_NE(nullptr, dynamic_cast<VelmorCorvaneVendor*>(VelmorVendor::CreateForName("").get()));
  EXPECT_NE(nullptr,
            dynamic_cast<VelmorCorvaneVendor*>(VelmorVendor::CreateForName("steam").get()));
  EXPECT_NE(nullptr, dynamic_cast<VelmorSteamVendor*>(VelmorVendor::CreateForName("Steam").get()));
}

}  // namespace
