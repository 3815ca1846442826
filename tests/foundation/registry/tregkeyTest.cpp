/*
 * Checks registry keys named by path text, on a store kept in a file inside a temporary folder.
 * The fixture points the default store at that file before each test. After that, CreateRegKey
 * makes keys, OpenRegKey only finds them, and objects with the same path see the same values.
 * Setters and removals answer 1 for success and 0 for failure, a read that finds nothing gives 0
 * or an empty string, and a key that cannot be had is a null pointer.
 */
#include "foundation/registry/tregkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/RegistryStore.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

using platform::os::RegistryStore;
using velmor::test::ReadFile;
using velmor::test::TempDir;

namespace {

// Root handles have the top bit set, so as an int this one is negative (-2147483647). The cast
// keeps the bits, so it compares equal to the int field root.
constexpr int kCurrentUser = static_cast<int>(0x80000001u);

class TRegKeyTest : public velmor::test::FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    // Must run before a test touches a key. The fixture, and with it dir, is built anew for each
    // test, so values cannot leak from one test to the next.
    RegistryStore::UseDefaultFile(dir.File("registry.txt"));
  }
  TempDir dir;
};

}  // namespace

// The text is split at both kinds of slash and empty pieces are dropped. The third case yields
// HKEY_CURRENT_USER, Software and Acme: the first piece picks the root, the rest are joined with
// single backslashes.
TEST_F(TRegKeyTest, PathTextsNameRootAndSubKey) {
  struct Case {
    const char* text;
    int root;
    const char* path;
  } cases[] = {
      {"HKEY_CURRENT_USER/Software/Acme", kCurrentUser, "Software\\Acme"},
      {"HKEY_CURRENT_USER\\Software\\Acme\\", kCurrentUser, "Software\\Acme"},
      {"//HKEY_CURRENT_USER//Software\\/Acme", kCurrentUser, "Software\\Acme"},
      {"HKEY_CLASSES_ROOT/.x", static_cast<int>(0x80000000u), ".x"},
      {"HKEY_LOCAL_MACHINE/Software", static_cast<int>(0x80000002u), "Software"},
      {"HKEY_USERS/Default/Keys", static_cast<int>(0x80000003u), "Default\\Keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto key = CreateRegKey(c.text);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->root, c.root);
    EXPECT_EQ(key->path, c.path);
    EXPECT_NE(key->handle, 0);
  }
  // Two spellings of one key see the same values.
  auto a = CreateRegKey("HKEY_CURRENT_USER/Software/Acme");
  auto b = OpenRegKey("HKEY_CURRENT_USER\\Software\\Acme\\");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->setint("n", 5), 1);
  EXPECT_EQ(b->getint("n"), 5);
}

TEST_F(TRegKeyTest, PathsWithoutARootAndASubKeyGiveNull) {
  // These fail for having no segment, a root alone, an unknown root, a root in the wrong case, or
  // no root at all. Root names are matched by exact case, unlike the sub-key names in the next
  // test.
  for (const char* text :
       {"", "/", "HKEY_CURRENT_USER", "HKEY_CURRENT_USER//", "HKEY_NOWHERE/Software",
        "hkey_current_user/Software", "Software/Acme"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CreateRegKey(text), nullptr);
    EXPECT_EQ(OpenRegKey(text), nullptr);
  }
  EXPECT_EQ(tregkey::PredefinedKey("HKEY_CURRENT_USER"), kCurrentUser);
  // 0 is the answer for an unsupported name, even though Windows itself has this root.
  EXPECT_EQ(tregkey::PredefinedKey("HKEY_CURRENT_CONFIG"), 0);
  EXPECT_EQ(tregkey::ExtractSegments("/A\\\\B/"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(TRegKeyTest, OpenFindsOnlyKeysThatExist) {
  EXPECT_EQ(OpenRegKey("HKEY_CURRENT_USER/Software/Acme"), nullptr);
  // Creating Deep also creates Acme above it, so the shorter path that gave null a line earlier
  // now opens.
  ASSERT_NE(CreateRegKey("HKEY_CURRENT_USER/Software/Acme/Deep"), nullptr);
  EXPECT_NE(OpenRegKey("HKEY_CURRENT_USER/Software/Acme"), nullptr);
  EXPECT_NE(OpenRegKey("HKEY_CURRENT_USER/software/ACME/deep"), nullptr);
}

TEST_F(TRegKeyTest, EachKindReadsBackOnlyAsItself) {
  auto key = CreateRegKey("HKEY_CURRENT_USER/Software/Acme");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->setint("Int", -7), 1);
  // The value is 2^32 + 5, which does not fit in 32 bits; getlong below gives back only the 5.
  EXPECT_EQ(key->setlong("Long", 0x100000005LL), 1);
  EXPECT_EQ(key->setstring("Text", "caf\xC3\xA9"), 1);

  EXPECT_EQ(key->getint("Int"), -7);
  EXPECT_EQ(key->getlong("Long"), 5);  // the low 32 bits
  EXPECT_EQ(key->getstring("Text"), "caf\xC3\xA9");

  // A value of another kind reads like a missing one, so a 0 from getint does not prove that a 0
  // was stored.
  EXPECT_EQ(key->getint("Text"), 0);
  EXPECT_EQ(key->getint("Long"), 0);
  EXPECT_EQ(key->getlong("Int"), 0);
  EXPECT_EQ(key->getstring("Int"), "");
  EXPECT_EQ(key->getstring("Missing"), "");

  EXPECT_EQ(key->removevalue("Int"), 1);
  EXPECT_EQ(key->removevalue("Int"), 0);
  EXPECT_EQ(key->getint("Int"), 0);

  // Written through to the store's file at once.
  key.reset();
  // No save or flush call stands between the setters and this second use of the same file.
  RegistryStore::UseDefaultFile(dir.File("registry.txt"));
  auto again = OpenRegKey("HKEY_CURRENT_USER/Software/Acme");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getstring("Text"), "caf\xC3\xA9");
  EXPECT_EQ(again->getlong("Long"), 5);
}

TEST_F(TRegKeyTest, AClosedKeyFailsEverything) {
  auto key = CreateRegKey("HKEY_CURRENT_USER/Software/Acme");
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->setint("n", 1), 1);
  // close answers 0 on the first call as well as on the repeated one, so its result does not tell
  // whether the key was open.
  EXPECT_EQ(key->close(), 0);
  EXPECT_EQ(key->handle, 0);
  EXPECT_EQ(key->close(), 0);
  EXPECT_EQ(key->getint("n"), 0);
  EXPECT_EQ(key->getlong("n"), 0);
  EXPECT_EQ(key->getstring("n"), "");
  EXPECT_EQ(key->setint("n", 2), 0);
  EXPECT_EQ(key->setlong("n", 2), 0);
  EXPECT_EQ(key->setstring("n", "2"), 0);
  EXPECT_EQ(key->removevalue("n"), 0);
  EXPECT_EQ(key->remove(1), 0);
  // The value is still 1: neither the write of 2 nor the removals through the closed key reached
  // the store.
  EXPECT_EQ(OpenRegKey("HKEY_CURRENT_USER/Software/Acme")->getint("n"), 1);
}

TEST_F(TRegKeyTest, ReleasingAKeyClosesItsHandle) {
  EXPECT_EQ(RegistryStore::Default().OpenHandleCount(), 0u);
  {
    auto key = CreateRegKey("HKEY_CURRENT_USER/Software/Acme");
    // Opening works only because the line above created Software on the way to Acme.
    auto other = OpenRegKey("HKEY_CURRENT_USER/Software");
    EXPECT_EQ(RegistryStore::Default().OpenHandleCount(), 2u);
  }
  EXPECT_EQ(RegistryStore::Default().OpenHandleCount(), 0u);
}

TEST_F(TRegKeyTest, RecursiveRemoveLeavesNothingBehind) {
  // Branches of different depth with siblings make the removal go down and come back up several
  // times, since a key that still has sub-keys is not removed by itself.
  for (const char* leaf : {"Acme/A/A1/A11", "Acme/A/A2", "Acme/B", "Acme/C/C1/C11/C111"}) {
    auto key = CreateRegKey(std::string("HKEY_CURRENT_USER/Software/") + leaf);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->setstring("v", leaf), 1);
  }
  // Acmeish begins with the same letters as Acme and would vanish too if keys were matched by text
  // prefix instead of by whole segment.
  auto sibling = CreateRegKey("HKEY_CURRENT_USER/Software/Acmeish");
  auto acme = OpenRegKey("HKEY_CURRENT_USER/Software/Acme");
  ASSERT_NE(acme, nullptr);

  // Without recursion a key with sub-keys stays, and the object is closed all the same.
  EXPECT_EQ(acme->remove(0), 0);
  EXPECT_EQ(acme->handle, 0);
  EXPECT_NE(OpenRegKey("HKEY_CURRENT_USER/Software/Acme/C/C1"), nullptr);

  // The failed removal closed the object, so the key has to be opened again before the second try.
  acme = OpenRegKey("HKEY_CURRENT_USER/Software/Acme");
  EXPECT_EQ(acme->remove(1), 1);
  EXPECT_EQ(acme->handle, 0);
  for (const char* gone : {"Acme", "Acme/A", "Acme/A/A1/A11", "Acme/C/C1/C11/C111", "Acme/B"}) {
    EXPECT_EQ(OpenRegKey(std::string("HKEY_CURRENT_USER/Software/") + gone), nullptr) << gone;
  }
  EXPECT_NE(OpenRegKey("HKEY_CURRENT_USER/Software/Acmeish"), nullptr);
  EXPECT_EQ(ReadFile(dir.File("registry.txt")).find("A11"), std::string::npos);

  // A leaf goes without recursion; a root never goes.
  EXPECT_EQ(sibling->remove(0), 1);
  // An empty path means the root itself.
  EXPECT_EQ(tregkey::Remove_Recurse(kCurrentUser, ""), 0);
  EXPECT_NE(OpenRegKey("HKEY_CURRENT_USER/Software"), nullptr);
}

TEST_F(TRegKeyTest, RecursiveRemoveStopsWhenTheStoreCannotBeWritten) {
  ASSERT_NE(CreateRegKey("HKEY_CURRENT_USER/Software/Acme/A/B"), nullptr);
  ASSERT_NE(CreateRegKey("HKEY_CURRENT_USER/Software/Acme/C"), nullptr);
  // The keys must be created before this line, because creating and setting both fail while the
  // folder cannot be written.
  velmor::test::UnwritableFolder readOnly(dir.Path().string());
  EXPECT_EQ(tregkey::Remove_Recurse(kCurrentUser, "Software\\Acme"), 0);  // returns, no hang
  // The deepest key is the first that could have gone, so finding it shows that a removal which
  // cannot be written is not kept in memory either.
  EXPECT_NE(OpenRegKey("HKEY_CURRENT_USER/Software/Acme/A/B"), nullptr);
  EXPECT_EQ(CreateRegKey("HKEY_CURRENT_USER/Software/New"), nullptr);
  EXPECT_EQ(OpenRegKey("HKEY_CURRENT_USER/Software/Acme")->setint("n", 1), 0);
}
