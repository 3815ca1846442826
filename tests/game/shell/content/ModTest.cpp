/*
 * Checks how mods are discovered from descriptors on disk, how the paths in a descriptor are
 * cleaned or refused, and how a catalogue lookup falls through the main, user and mod libraries.
 * The fixture registers widget libraries for the entity kind; tests then write files, let
 * VelmorAvailableMod build its list, and ask the library index what it finds. That list, the
 * current mod and the registered libraries are class-wide state, so a mod has to be listed before
 * it can be fetched by index, and its libraries loaded before a lookup can reach them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "tests/support/LibraryTestSupport.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

// The attributes go into the XML unescaped, so callers pass them already quoted. Another root name
// gives a well-formed descriptor of the wrong type.
std::string Descriptor(const std::string& attributes, const std::string& root = "Module") {
  return "<?xml version=\"1.0\"?>\n<" + root + " " + attributes + "/>\n";
}

class ModTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Entities are widgets here: a main library, an unloaded user library and mod libraries.
    VelmorLibraryKinds::SetLibraries(VelmorLibraryKind::Entity, &main, &user);
    // The factory decides what a mod's entity library is made of. It loads the file itself, so the
    // library it hands back is already filled.
    VelmorLibraryKinds::SetModLibraryFactory(VelmorLibraryKind::Entity, [](const std::string& f) {
      auto library = std::make_shared<WidgetLibrary>(f);
      library->LoadLibrary(f);
      return library;
    });
    // This Crate shares its category and name with the one a mod defines later, and the colour
    // tells which library answered.
    Put("Entities/EntityLibrary.xml", WidgetXml(WidgetElement("\\Props\\", "Crate", "Main")));
    main.LoadLibrary();
  }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    // Indices start at 1, and the null returned past the last mod ends the loop.
    for (int i = 1; auto mod = VelmorAvailableMod::GetByIndex(i); ++i)
      titles.push_back(mod->Namespace + "/" + mod->FolderName + ":" + mod->Title);
    return titles;
  }
  // The cast holds because both the fixture's entity libraries and the factory's are
  // WidgetLibrary; a lookup that found nothing reads as "(none)".
  static std::string ColourOf(const VelmorLibrary::Object& object) {
    return object ? static_cast<Widget&>(*object).Colour : "(none)";
  }

  WidgetLibrary main{"Entities/EntityLibrary.xml"};
  // Registered by address in SetUp but not loaded there, so its entries stay invisible until a
  // test calls LoadLibrary.
  WidgetLibrary user{"User/EntityLibrary.xml"};
};

TEST_F(ModTest, FindsModsTwoFoldersDownAndSkipsFilesForeignRootsAndUnreadableDescriptors) {
  Put("Mods/Acme/Pack/Module.xml",
      Descriptor("Title=\"Pack\" Author=\"Ann\" FirstMission=\"Missions/Start.xml\" "
                 "PreviewScreen=\"Preview.png\""));
  Put("Mods/Acme/Extra/Module.xml", Descriptor("Title=\"Extra\""));
  // Cut off in the middle of an attribute, so it cannot be parsed as XML.
  Put("Mods/Acme/Broken/Module.xml", "<Module Title=");
  Put("Mods/Acme/Foreign/Module.xml", Descriptor("Title=\"Foreign\"", "Mod"));
  Put("Mods/Acme/NoDescriptor/readme.txt", "x");
  Put("Mods/Acme/File.xml", "not a mod");
  Put("Mods/Loose.xml", "not a namespace");

  VelmorAvailableMod::FindAll();
  // Extra comes first although Pack was written first, which makes Pack index 2 below.
  EXPECT_EQ((std::vector<std::string>{"Acme/Extra:Extra", "Acme/Pack:Pack"}), Titles());
  EXPECT_NE(std::string::npos,
            Log().find("*Warning* Mod with Namespace:Acme/Foreign has inocompatible XML Root "
                       "Node!"));

  auto pack = VelmorAvailableMod::GetByIndex(2);
  ASSERT_NE(nullptr, pack);
  EXPECT_EQ("Mods/Acme/Pack/Missions/Start.xml", pack->GetMissionFilename());
  EXPECT_EQ("Mods/Acme/Pack/Preview.png", pack->GetPreviewScreenFilename());
  EXPECT_EQ("Ann", pack->Author);
  // Two mods are listed, so 3 lies just past the end and 0 just before the start.
  EXPECT_EQ(nullptr, VelmorAvailableMod::GetByIndex(3));
  EXPECT_EQ(nullptr, VelmorAvailableMod::GetByIndex(0));

  // Finding again starts from an empty list.
  VelmorAvailableMod::FindAll();
  EXPECT_EQ(2, VelmorAvailableMod::Count());
}

TEST_F(ModTest, NoModsFolderGivesAnEmptyList) {
  VelmorAvailableMod::FindAll();
  EXPECT_EQ(0, VelmorAvailableMod::Count());
}

// The first mission is named relative to the mod's folder and must stay in it; the libraries are
// named relative to the game's base folder, as the engine opens them, and must stay in that.
TEST_F(ModTest, MissionNamesStayInTheModLibraryNamesInTheBaseFolder) {
  struct Case {
    std::string attribute, mission, entityLibrary;
  };
  // Names are resolved before they are judged. "Mods/Acme/Pack/../Other/T.xml" becomes
  // "Mods/Acme/Other/T.xml", outside the mod but still in the base folder, so a library may use
  // it. "Mods/../../Things.xml" climbs one level above the base and ends up empty. "M/.." resolves
  // to the mod's folder itself, which is no mission file. Backslashes become slashes, while letter
  // case is kept.
  const std::vector<Case> cases = {
      {"FirstMission=\"M/Start.xml\" EntityLibrary=\"Mods/Acme/Pack/Things.xml\"", "M/Start.xml",
       "Mods/Acme/Pack/Things.xml"},
      {"EntityLibrary=\"mods\\acme\\pack\\Things.xml\"", "", "mods/acme/pack/Things.xml"},
      {"EntityLibrary=\"Things.xml\"", "", "Things.xml"},
      {"EntityLibrary=\"Entities/EntityLibrary.xml\"", "", "Entities/EntityLibrary.xml"},
      {"FirstMission=\"../../../Game.XML\" EntityLibrary=\"Mods/Acme/Pack/../Other/T.xml\"", "",
       "Mods/Acme/Other/T.xml"},
      {"FirstMission=\"/etc/passwd\" EntityLibrary=\"C:/Things.xml\"", "", ""},
      {"FirstMission=\"M/..\" EntityLibrary=\"..\\Things.xml\"", "", ""},
      {"EntityLibrary=\"Mods/../../Things.xml\"", "", ""},
  };
  for (const Case& c : cases) {
    // Emptying the list puts each case's mod at index 1.
    VelmorAvailableMod::ClearAll();
    XmlDocument doc = XmlDocument::Parse(Descriptor(c.attribute), "case");
    VelmorAvailableMod::ImportFromNode(doc.Root(), "Acme", "Pack");
    auto mod = VelmorAvailableMod::GetByIndex(1);
    // A refused path only blanks its own field; the mod is still listed.
    ASSERT_NE(nullptr, mod) << c.attribute;
    EXPECT_EQ(c.mission, mod->FirstMission) << c.attribute;
    EXPECT_EQ(c.entityLibrary, mod->EntityLibraryFilename) << c.attribute;
  }
  EXPECT_NE(std::string::npos,
            Errors().find("Mod Acme/Pack: FirstMission \"/etc/passwd\" is outside the mod's "
                          "folder and is ignored"));
  EXPECT_NE(std::string::npos,
            Errors().find("Mod Acme/Pack: EntityLibrary \"Mods/../../Things.xml\" is outside the "
                          "game's folder and is ignored"));
}

TEST_F(ModTest, TheIndexSearchesMainThenUserThenTheCurrentModUntilItUnloads) {
  Put("Mods/Acme/Pack/Module.xml",
      Descriptor("Title=\"Pack\" EntityLibrary=\"Mods/Acme/Pack/Things.xml\" "
                 "ActorLibrary=\"Mods/Acme/Pack/Missing.xml\""));
  Put("Mods/Acme/Pack/Things.xml", WidgetXml(WidgetElement("\\Props\\", "Crate", "Mod") +
                                             WidgetElement("\\Props\\", "Lamp", "ModOnly")));
  VelmorAvailableMod::FindAll();
  auto mod = VelmorAvailableMod::GetByIndex(1);
  ASSERT_NE(nullptr, mod);

  // Finding a mod reads its descriptor only; its entities cannot be looked up before LoadLibs.
  EXPECT_EQ("(none)", ColourOf(VelmorEntityLibraryIndex::GetEntity("\\Props\\", "Lamp")));
  mod->LoadLibs();
  EXPECT_EQ(mod, VelmorAvailableMod::Current());
  // Both libraries hold a Crate, and the main one wins because it is searched first.
  EXPECT_EQ("Main", ColourOf(VelmorEntityLibraryIndex::GetEntity("\\Props\\", "Crate")));
  // The category is matched without its surrounding backslashes too.
  EXPECT_EQ("ModOnly", ColourOf(VelmorEntityLibraryIndex::GetEntity("Props", "Lamp")));
  // A missing library file leaves that kind without a mod library.
  EXPECT_EQ(nullptr, mod->Library(static_cast<int>(VelmorLibraryKind::Actor)));
  // Loading the library leaves a backup copy beside its file.
  EXPECT_TRUE(std::filesystem::exists(dir.File("Mods/Acme/Pack/Things.Bak1")));

  mod->UnloadLibs();
  EXPECT_EQ(nullptr, VelmorAvailableMod::Current());
  EXPECT_EQ(nullptr, mod->Library(static_cast<int>(VelmorLibraryKind::Entity)));
  EXPECT_EQ("(none)", ColourOf(VelmorEntityLibraryIndex::GetEntity("\\Props\\", "Lamp")));
}

TEST_F(ModTest, ALoadedUserLibraryIsSearchedBeforeTheMod) {
  Put("User/EntityLibrary.xml", WidgetXml(WidgetElement("\\Props\\", "Lamp", "User")));
  // The file on disk is not enough; the registered user library has not been loaded yet.
  EXPECT_EQ("(none)", ColourOf(VelmorEntityLibraryIndex::GetEntity("\\Props\\", "Lamp")));
  user.LoadLibrary();
  EXPECT_EQ("User", ColourOf(VelmorEntityLibraryIndex::GetEntity("\\Props\\", "Lamp")));
  std::string name, category;
  Widget lamp;
  lamp.CatalogueName = "Lamp";
  lamp.CatalogueCategory = "\\Props\\";
  // This lamp is a separate object that no library holds, so the match cannot rest on its address,
  // only on what it carries, such as its catalogue name and category.
  EXPECT_EQ(0, VelmorEntityLibraryIndex::GetObjectDetails(lamp, name, category));
  EXPECT_EQ("Lamp", name);
  EXPECT_EQ("\\Props\\", category);
}

TEST_F(ModTest, KindsWithoutLibrariesFindNothing) {
  // SetUp registers libraries for entities alone, and a lookup in another kind answers null
  // instead of failing.
  EXPECT_EQ(nullptr, VelmorActorLibraryIndex::GetActor("\\A\\", "B"));
  EXPECT_EQ(nullptr, VelmorParticleSystemLibraryIndex::GetParticleSystem("\\A\\", "B"));
}

}  // namespace
}  // namespace velmor::test
