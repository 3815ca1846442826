#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/objects/VelmorLibrary.h"
#include "tests/support/Files.h"
#include "tests/support/LibraryTestSupport.h"
#include "tests/support/Logs.h"
#include "tests/support/TempDir.h"

namespace velmor::test {
namespace {

class LibraryTest : public LoggedFolderTest {
 protected:
  void Put(const std::string& relative, const std::string& bytes) const {
    WriteFile(dir.File(relative), bytes);
  }
  std::string Read(const std::string& relative) const { return ReadFile(dir.File(relative)); }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(dir.File(relative));
  }
  std::string ColourOf(WidgetLibrary& library, const std::string& category,
                       const std::string& name) {
    auto object = library.GetObjectFromLibrary(category, name);
    return object ? static_cast<Widget&>(*object).Colour : "(none)";
  }
  // The (category, name) pairs of the library's entries in list order.
  static std::vector<std::string> Entries(WidgetLibrary& library) {
    std::vector<std::string> out;
    for (auto* link = library.Library->ToList().FirstLink(); link; link = link->Next())
      out.push_back(link->Owner()->path + link->Owner()->name);
    return out;
  }

  WorkingFolder workingFolder_{dir.Path()};
};

const std::string kCrates =
    WidgetXml(WidgetElement("\\Props\\Crates\\", "Crate01", "Red") +
              WidgetElement("\\Props\\", "Barrel", "Blue") +
              "<Gadget LibraryCategory=\"\\Props\\\" LibraryName=\"X\"/>\n" +
              WidgetElement("\\Props\\Crates\\", "Crate02", "Green"));

TEST_F(LibraryTest, LoadsEntriesUnderEitherPathFormAndHandsOutFreshCopies) {
  Put("Widgets/WidgetLibrary.xml", kCrates);
  WidgetLibrary library;
  EXPECT_EQ(nullptr, library.Library);
  library.LoadLibrary();
  EXPECT_EQ(1, library.inits);
  // Elements of another class are skipped; the rest keep document order.
  EXPECT_EQ((std::vector<std::string>{"\\Props\\Crates\\Crate01", "\\Props\\Barrel",
                                      "\\Props\\Crates\\Crate02"}),
            Entries(library));
  auto a = library.GetObjectFromLibrary("\\Props\\Crates\\", "Crate01");
  auto b = library.GetObjectFromLibrary("Props\\Crates", "Crate01");
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_NE(a, b);
  EXPECT_EQ("Red", static_cast<Widget&>(*b).Colour);
  EXPECT_EQ(0, static_cast<Widget&>(*a).ClonedWithFlag);
  EXPECT_EQ("\\Props\\Crates\\", a->CatalogueCategory);
  EXPECT_EQ("Crate01", a->CatalogueName);
}

TEST_F(LibraryTest, AMissingEntryIsNullWithOneWarningLine) {
  Put("Widgets/WidgetLibrary.xml", kCrates);
  WidgetLibrary library;
  library.LoadLibrary();
  EXPECT_EQ(nullptr, library.GetObjectFromLibrary("\\Props\\", "Nothing"));
  EXPECT_EQ((std::vector<std::string>{
                "**Warning** - Unable to find library object Cat:\\Props\\ Name:Nothing"}),
            LogLines());
}

TEST_F(LibraryTest, AMissingFileOrAnEmptyRootGivesAnEmptyLibraryAndRotatesNothing) {
  WidgetLibrary library;
  library.LoadLibrary();
  ASSERT_NE(nullptr, library.Library);
  EXPECT_EQ(0, library.Library->CountEntries());
  EXPECT_FALSE(Exists("Widgets/WidgetLibrary.Bak1"));

  Put("Widgets/WidgetLibrary.xml", "<WidgetLibrary/>");
  library.LoadLibrary();
  EXPECT_EQ(0, library.Library->CountEntries());
}

TEST_F(LibraryTest, EveryLoadRotatesTheBackupsOnce) {
  Put("Widgets/WidgetLibrary.xml", WidgetXml(WidgetElement("\\A\\", "One", "v1")));
  WidgetLibrary library;
  library.LoadLibrary();
  const std::string first = Read("Widgets/WidgetLibrary.xml");
  EXPECT_EQ(first, Read("Widgets/WidgetLibrary.Bak1"));
  EXPECT_FALSE(Exists("Widgets/WidgetLibrary.Bak2"));

  Put("Widgets/WidgetLibrary.xml", WidgetXml(WidgetElement("\\A\\", "One", "v2")));
  library.LoadLibrary();
  EXPECT_EQ(Read("Widgets/WidgetLibrary.xml"), Read("Widgets/WidgetLibrary.Bak1"));
  EXPECT_EQ(first, Read("Widgets/WidgetLibrary.Bak2"));
  library.LoadLibrary();
  EXPECT_EQ(first, Read("Widgets/WidgetLibrary.Bak3"));
}

TEST_F(LibraryTest, ASaveReproducesTheEntriesInOrderThroughATemporaryFile) {
  Put("Widgets/WidgetLibrary.xml", kCrates);
  WidgetLibrary library;
  library.LoadLibrary();
  ASSERT_EQ(0, library.SaveLibrary("Widgets/Copy.xml"));

  WidgetLibrary copy("Widgets/Copy.xml");
  copy.LoadLibrary();
  EXPECT_EQ(Entries(library), Entries(copy));
  EXPECT_EQ("Green", ColourOf(copy, "\\Props\\Crates\\", "Crate02"));
  const std::string saved = Read("Widgets/Copy.xml");
  EXPECT_NE(std::string::npos, saved.find("<WidgetLibrary>"));
  EXPECT_NE(std::string::npos,
            saved.find("<Widget LibraryCategory=\"\\Props\\Crates\\\" LibraryName=\"Crate01\""));
  for (const auto& file : std::filesystem::directory_iterator(dir.File("Widgets")))
    EXPECT_EQ(std::string::npos, file.path().string().find(".tmp")) << file.path();
}

TEST_F(LibraryTest, ASaveThatCannotBeWrittenFailsAndLeavesTheOldFile) {
  WidgetLibrary library("NoSuchFolder/Lib.xml");
  library.LoadLibrary();
  EXPECT_EQ(-1, library.SaveLibrary());
  EXPECT_NE(std::string::npos, Errors().find("Library NoSuchFolder/Lib.xml could not be written"));
}

TEST_F(LibraryTest, AFileThatDoesNotParseIsKeptAndItsBackupsStay) {
  const std::string broken = "<WidgetLibrary><Widget LibraryName=\"A\"></WidgetLib";
  Put("Widgets/WidgetLibrary.xml", broken);
  Put("Widgets/WidgetLibrary.Bak1", "good one");
  WidgetLibrary library;
  library.LoadLibrary();
  EXPECT_EQ(0, library.Library->CountEntries());
  EXPECT_EQ("good one", Read("Widgets/WidgetLibrary.Bak1"));
  EXPECT_FALSE(Exists("Widgets/WidgetLibrary.Bak2"));
  EXPECT_NE(std::string::npos,
            Errors().find("Library Widgets/WidgetLibrary.xml could not be read"));

  // The empty library is saved beside the file, not over it.
  library.SaveLibrary();
  EXPECT_EQ(broken, Read("Widgets/WidgetLibrary.xml"));
  EXPECT_TRUE(Exists("Widgets/WidgetLibrary.Unparsed.xml"));
  EXPECT_NE(std::string::npos, Errors().find("saved to Widgets/WidgetLibrary.Unparsed.xml"));

  // Once the file is mended and loads, saves go to it again.
  Put("Widgets/WidgetLibrary.xml", kCrates);
  library.LoadLibrary();
  EXPECT_EQ(3, library.Library->CountEntries());
  library.DeleteObjectFromLibrary("\\Props\\", "Barrel");
  EXPECT_EQ(std::string::npos, Read("Widgets/WidgetLibrary.xml").find("Barrel"));
}

TEST_F(LibraryTest, DeletingRemovesTheEntryAndSaves) {
  Put("Widgets/WidgetLibrary.xml", kCrates);
  WidgetLibrary library;
  library.LoadLibrary();
  library.DeleteObjectFromLibrary("Props\\Crates", "Crate01");
  EXPECT_EQ(nullptr, library.FindTreeEntry("\\Props\\Crates\\", "Crate01"));
  EXPECT_EQ(2, library.Library->CountEntries());
  EXPECT_EQ(std::string::npos, Read("Widgets/WidgetLibrary.xml").find("Crate01"));

  library.DeleteObjectByEntry(*library.FindTreeEntry("\\Props\\", "Barrel"));
  library.LoadLibrary();
  EXPECT_EQ((std::vector<std::string>{"\\Props\\Crates\\Crate02"}), Entries(library));
}

TEST_F(LibraryTest, EditingOperationsKeepCatalogueNamesInStepAndSaveWhenTheySay) {
  Put("Widgets/WidgetLibrary.xml", kCrates);
  WidgetLibrary library;
  library.LoadLibrary();
  auto* props = library.GetCategoryFromLibrary("\\Props\\");
  ASSERT_NE(nullptr, props);

  // A new default object, not saved.
  auto fresh = library.InsertNewObject(props, "Fresh", 0);
  ASSERT_NE(nullptr, fresh);
  EXPECT_EQ("\\Props\\", fresh->Entry->CatalogueCategory);
  EXPECT_EQ("Fresh", fresh->Entry->CatalogueName);
  EXPECT_EQ(std::string::npos, Read("Widgets/WidgetLibrary.xml").find("Fresh"));
  EXPECT_EQ(nullptr, library.InsertNewObject(nullptr, "X", 1));

  // An existing object: the library keeps a copy, the caller's object learns its place; saved.
  Widget lamp;
  lamp.Colour = "Yellow";
  auto placed = library.InsertExistingObject(props, &lamp, "Lamp", 1);
  ASSERT_NE(nullptr, placed);
  EXPECT_NE(&lamp, placed->Entry.get());
  EXPECT_EQ("Lamp", lamp.CatalogueName);
  EXPECT_NE(std::string::npos, Read("Widgets/WidgetLibrary.xml").find("Yellow"));
  EXPECT_EQ(nullptr, library.InsertExistingObject(props, nullptr, "Y", 1));

  // Swap: the entry holds a copy made with flag 1, under the entry's old names.
  Widget replacement;
  replacement.Colour = "Black";
  auto barrel = library.FindTreeEntry("\\Props\\", "Barrel");
  library.SwapObject(*barrel, replacement);
  EXPECT_EQ("Barrel", replacement.CatalogueName);
  EXPECT_EQ("\\Props\\", replacement.CatalogueCategory);
  EXPECT_EQ(1, static_cast<Widget&>(*barrel->Entry).ClonedWithFlag);
  EXPECT_EQ("Black", ColourOf(library, "\\Props\\", "Barrel"));

  // Cut removes and returns a copy.
  auto cut = library.CutObject(*barrel);
  ASSERT_NE(nullptr, cut);
  EXPECT_EQ("Black", static_cast<Widget&>(*cut).Colour);
  EXPECT_EQ(nullptr, library.FindTreeEntry("\\Props\\", "Barrel"));

  // Renames carry the names into the objects and the file.
  EXPECT_EQ(1, library.RenameObjectByEntry(*placed, "Lantern"));
  EXPECT_EQ("Lantern", placed->Entry->CatalogueName);
  EXPECT_EQ(0, library.RenameObjectByEntry(*placed, "Fresh"));  // taken
  EXPECT_EQ(1, library.RenameCategoryByNode(library.GetCategoryFromLibrary("\\Props\\Crates\\"),
                                            "Boxes"));
  EXPECT_NE(nullptr, library.FindTreeEntry("\\Props\\Boxes\\", "Crate02"));
  EXPECT_NE(std::string::npos, Read("Widgets/WidgetLibrary.xml").find("\\Props\\Boxes\\"));

  // Adding into a missing category inserts nothing but still saves.
  Widget stray;
  library.AddObjectToLibrary(stray, "\\Nowhere\\", "Stray");
  EXPECT_EQ("Stray", stray.CatalogueName);
  EXPECT_EQ(nullptr, library.FindTreeEntry("\\Nowhere\\", "Stray"));

  // A new category, then emptying it.
  auto shelf = library.InsertNewCategory(props, "Shelf");
  ASSERT_NE(nullptr, shelf);
  library.AddObjectToLibrary(stray, "\\Props\\Shelf\\", "Stray");
  EXPECT_EQ("(none)", ColourOf(library, "\\Nowhere\\", "Stray"));
  EXPECT_NE(nullptr, library.FindTreeEntry("\\Props\\Shelf\\", "Stray"));
  library.DeleteCategoryByNode(shelf.get());
  EXPECT_EQ(nullptr, library.FindTreeEntry("\\Props\\Shelf\\", "Stray"));
  EXPECT_EQ(std::string::npos, Read("Widgets/WidgetLibrary.xml").find("Stray"));
}

TEST_F(LibraryTest, DestroyDropsTheTreeAndShutsDown) {
  Put("Widgets/WidgetLibrary.xml", kCrates);
  WidgetLibrary library;
  library.LoadLibrary();
  library.DestroyLibrary();
  EXPECT_EQ(nullptr, library.Library);
  EXPECT_EQ(1, library.shutdowns);
  EXPECT_EQ(nullptr, library.GetObjectFromLibrary("\\Props\\", "Barrel"));
}

TEST(LibraryNames, ModBackupsReplaceTheExtensionAndUnparsedSavesGoBesideTheFile) {
  struct Case {
    std::string path, bak1, unparsed;
  };
  for (const Case& c : std::vector<Case>{
           {"Mods/Acme/Pack/Things.xml", "Mods/Acme/Pack/Things.Bak1",
            "Mods/Acme/Pack/Things.Unparsed.xml"},
           {"Mods/A/B/Brushes.XML", "Mods/A/B/Brushes.Bak1", "Mods/A/B/Brushes.Unparsed.XML"},
           {"Mods/A.b/Lib", "Mods/A.b/Lib.Bak1", "Mods/A.b/Lib.Unparsed"},
       }) {
    EXPECT_EQ(c.bak1, VelmorLibrary::ReplaceExtension(c.path, ".Bak1"));
    EXPECT_EQ(c.unparsed, VelmorLibrary::UnparsedSavePath(c.path));
  }
}

}  // namespace
}  // namespace velmor::test
