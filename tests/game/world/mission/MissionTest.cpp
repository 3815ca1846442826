// The mission: its file read and written, its level and scripts, the victory test and its end.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "game/world/mission/VelmorMissionLevel.h"
#include "tests/support/ProgramFolderTestSupport.h"
#include "tests/support/WrittenFixtures.h"

namespace velmor::test {
namespace {

// Takes a mission from its XML element to its end: reading and writing its attributes, refusing
// script paths, loading its level, running its scripts and asking whether it is won. Read creates
// the mission the way the game does, which also runs a win script in the main script machine,
// while ReadFromNodeOf only reads the values. LoadLevel must come before CheckVictoryConditions in
// the tests that ask it, because the answer comes from the level or from the level's own script
// machine. The tests share the game object, its main machine and a program folder holding a tiny
// level and a win script, and they judge refusals by the text added to the logs.
class MissionTest : public ProgramFolderTest {
 protected:
  // The order matters: the base class prepares the folder that Put writes into, and the game must
  // exist before it can be given a script machine. The bindings are loaded before a test can run a
  // script.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    game = std::make_unique<VelmorGame>();
    game->Script = VelmorScriptManager::CreateVM();
    game->Script->LoadStandardBindings();
    Put("Levels/Test/Level.xml", "<VelmorLevel Name=\"Test\"/>");
    // Loading the file sets WinScriptRan, which shows in which machine it ran. The victory
    // function looks at the global Won, which is unset at first and so means not won until a test
    // sets it.
    Put("Scripts/Win.lua",
        "WinScriptRan = true\nfunction CheckVictoryConditions() return Won == true end\n");
  }
  // The script machine is shut down while the game that holds it still exists, then the game goes,
  // and the program folder is given up last.
  void TearDown() override {
    if (game->Script) game->Script->Destroy();
    game.reset();
    ProgramFolderTest::TearDown();
  }

  // The document lives only inside this function, so the mission must own copies of its texts. The
  // name "mission.xml" is made up for the log lines, which quote it with the line number.
  static std::shared_ptr<VelmorMission> Read(const std::string& element) {
    const XmlDocument doc = XmlDocument::Parse(element, "mission.xml");
    return VelmorMission::CreateFromNode(doc.Root());
  }

  // The mission an element describes, read without running its scripts.
  static std::shared_ptr<VelmorMission> ReadFromNodeOf(const std::string& element) {
    const XmlDocument doc = XmlDocument::Parse(element, "mission.xml");
    return VelmorMission::ReadFromNode(doc.Root());
  }

  // The mission written under "VelmorMission" and read back, with the written text.
  static std::shared_ptr<VelmorMission> RoundTrip(const VelmorMission& mission, std::string& text) {
    // The text is produced from a complete document, declaration included, and read again by
    // parsing it. This way escaping is tested too, not just the tree in memory.
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>("VelmorMission"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    mission.SaveToNode(root);
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc.get(), &bytes, &size);
    // libxml allocates the buffer and reports its size. The text is copied out by that size and
    // the buffer given back with xmlFree, since it does not belong to the C++ heap.
    text.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
    // Goes through Read, so a mission with a scripted win runs its script here. Such a test needs
    // a script that exists, like the one written in SetUp.
    return Read(text);
  }

  std::unique_ptr<VelmorGame> game;
};

TEST_F(MissionTest, DefaultsOfAnEmptyElement) {
  // The element's own name is not looked at; an unknown name with no attributes gives a mission
  // full of defaults. Without a next mission it counts as the last one.
  auto mission = Read("<Anything/>");
  EXPECT_EQ(mission->Name, "");
  EXPECT_EQ(mission->RetainInventory, 1);
  EXPECT_EQ(mission->WinConditions, 0);
  EXPECT_EQ(mission->DifficultyLevel, 0);
  EXPECT_EQ(mission->IsLastMission(), 1);
  EXPECT_EQ(mission->Started, 0);
  EXPECT_TRUE(mission->DoNotRetainList.empty());
}

TEST_F(MissionTest, AttributeValuesAsRead) {
  // The expected columns are given in full for each row, so a row also checks that its attribute
  // leaves the other settings at their defaults.
  struct Case {
    const char* element;
    int retain, win, difficulty, last;
  };
  // Words are matched exactly: "false" is not "False", and so the inventory is still retained. The
  // column last is 0 just in the final row, the one that names a next mission.
  const Case cases[] = {
      {"<M RetainInventory=\"False\"/>", 0, 0, 0, 1},
      {"<M RetainInventory=\"false\"/>", 1, 0, 0, 1},
      {"<M RetainInventory=\"True\"/>", 1, 0, 0, 1},
      {"<M WinConditions=\"ALLDEAD\"/>", 1, 1, 0, 1},
      {"<M WinConditions=\"alldead\"/>", 1, 0, 0, 1},
      {"<M WinConditions=\"NONE\"/>", 1, 0, 0, 1},
      {"<M WinConditions=\"\"/>", 1, 0, 0, 1},
      {"<M WinConditions=\"SCRIPT\"/>", 1, 2, 0, 1},
      {"<M DifficultyLevel=\"2\" NextMission=\"Missions\\Two.xml\"/>", 1, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    auto mission = Read(c.element);
    EXPECT_EQ(mission->RetainInventory, c.retain);
    EXPECT_EQ(mission->WinConditions, c.win);
    EXPECT_EQ(mission->DifficultyLevel, c.difficulty);
    EXPECT_EQ(mission->IsLastMission(), c.last);
  }
}

// Every attribute of the mission element: the text a file gives, the value it reads as, and for
// text that cannot be taken as it stands the one line that says so (file, line, element and
// attribute), on either channel of the log. A row without "LevelFile" reads one of its own, so that
// only its attribute speaks.
TEST_F(MissionTest, EachAttributeReadsByItsRule) {
  using Value = std::function<std::string(const VelmorMission&)>;
  // Each of these turns one field into text, numbers through to_string, so that text and number
  // attributes fit in the same table.
  const Value name = [](const VelmorMission& m) { return m.Name; };
  const Value levelFile = [](const VelmorMission& m) { return m.LevelFile; };
  const Value script = [](const VelmorMission& m) { return m.AccompanyingScriptFile; };
  const Value next = [](const VelmorMission& m) { return m.NextMissionFile; };
  const Value onLoad = [](const VelmorMission& m) { return m.OnLoadScript; };
  const Value onStart = [](const VelmorMission& m) { return m.OnStartScript; };
  const Value cutscene = [](const VelmorMission& m) { return m.OnStartCutscene; };
  const Value music = [](const VelmorMission& m) { return m.MusicFilename; };
  const Value difficulty = [](const VelmorMission& m) { return std::to_string(m.DifficultyLevel); };
  const Value retain = [](const VelmorMission& m) { return std::to_string(m.RetainInventory); };
  const Value win = [](const VelmorMission& m) { return std::to_string(m.WinConditions); };
  const Value winScript = [](const VelmorMission& m) { return m.WinConditionScript; };
  // One reading: the attributes put in the element, the field to look at, its value as text, and
  // the start of the log line that is expected.
  struct Case {
    std::string attributes;
    Value value;
    std::string read;
    std::string warning;    // "" when nothing is said
    bool withLevel = true;  // a level file of its own is given
  };
  const std::string place = "mission.xml line 1: ";
  // Some rows are worth a second look. A fraction such as "1.9" is cut to 1 without a word, "5x"
  // reads as its leading 5 with a warning, and "1e80" is held at 2147483647, the largest 32-bit
  // whole number. Difficulty 7 is kept as 7 and not pulled back to 2.
  const Case cases[] = {
      {"", name, "", ""},
      {"Name=\"Harbour &amp; Co\"", name, "Harbour & Co", ""},
      {"LevelFile=\"Levels\\Test\\Level.xml\"", levelFile, "Levels\\Test\\Level.xml", ""},
      {"Name=\"x\"", levelFile, "", place + "element M: attribute LevelFile missing", false},
      {"LevelFile=\"\"", levelFile, "", ""},
      {"LevelFile=\"../Level.xml\"", levelFile, "",
       "Mission " + place + "LevelFile \"../Level.xml\" is not a path inside the game's data"},
      {"LevelFile=\"/etc/Level.xml\"", levelFile, "",
       "Mission " + place + "LevelFile \"/etc/Level.xml\" is not a path inside"},
      {"AccompanyingScriptFile=\"Scripts/Level.lua\"", script, "Scripts/Level.lua", ""},
      {"AccompanyingScriptFile=\"Scripts\\Level.lua\"", script, "Scripts\\Level.lua", ""},
      {"AccompanyingScriptFile=\"C:/Level.lua\"", script, "",
       "Mission " + place + "AccompanyingScriptFile \"C:/Level.lua\" is not a path inside"},
      {"NextMission=\"Missions\\Two.xml\"", next, "Missions/Two.xml", ""},
      {"NextMission=\"../../Two.xml\"", next, "../../Two.xml", ""},
      {"OnLoadScript=\"Scripts\\Load.lua\"", onLoad, "Scripts/Load.lua", ""},
      {"OnLoadScript=\"..\\evil.lua\"", onLoad, "",
       "Mission " + place + "OnLoadScript \"../evil.lua\" is not a path inside"},
      {"OnStartScript=\"Scripts\\Start.lua\"", onStart, "Scripts/Start.lua", ""},
      {"OnStartScript=\"/evil.lua\"", onStart, "",
       "Mission " + place + "OnStartScript \"/evil.lua\" is not a path inside"},
      {"OnStartCutscene=\"Scripts\\Intro.lua\"", cutscene, "Scripts/Intro.lua", ""},
      {"OnStartCutscene=\"Scripts/../../x.lua\"", cutscene, "",
       "Mission " + place + "OnStartCutscene \"Scripts/../../x.lua\" is not a path inside"},
      {"MusicFilename=\"Music\\Theme.ogg\"", music, "Music/Theme.ogg", ""},
      {"", difficulty, "0", ""},
      {"DifficultyLevel=\"2\"", difficulty, "2", ""},
      // Kept outside the three levels (damage is then not scaled), and said once.
      {"DifficultyLevel=\"7\"", difficulty, "7",
       place + "element M: attribute DifficultyLevel \"7\" is none of the levels 0, 1 or 2; read "
               "as 7: damage is not scaled"},
      {"DifficultyLevel=\"-1\"", difficulty, "-1",
       place + "element M: attribute DifficultyLevel \"-1\" is none of the levels 0, 1 or 2"},
      {"DifficultyLevel=\"5x\"", difficulty, "5",
       place + "element M: attribute DifficultyLevel \"5x\" is not a number; read as 5"},
      {"DifficultyLevel=\"1.9\"", difficulty, "1", ""},
      {"DifficultyLevel=\"2x\"", difficulty, "2",
       place + "element M: attribute DifficultyLevel \"2x\" is not a number; read as 2"},
      {"DifficultyLevel=\"hard\"", difficulty, "0",
       place + "element M: attribute DifficultyLevel \"hard\" is not a number; read as 0"},
      {"DifficultyLevel=\"1e80\"", difficulty, "2147483647",
       place + "element M: attribute DifficultyLevel \"1e80\" is outside the range of a whole "
               "number; read as 2147483647"},
      {"", retain, "1", ""},
      {"RetainInventory=\"True\"", retain, "1", ""},
      {"RetainInventory=\"False\"", retain, "0", ""},
      {"RetainInventory=\"false\"", retain, "1",
       place + "element M: attribute RetainInventory \"false\" is neither True nor False; read "
               "as True"},
      {"RetainInventory=\"\"", retain, "1",
       place + "element M: attribute RetainInventory \"\" is neither True nor False; read as "
               "True"},
      {"", win, "0", ""},
      {"WinConditions=\"NONE\"", win, "0", ""},
      {"WinConditions=\"ALLDEAD\"", win, "1", ""},
      {"WinConditions=\"SCRIPT\"", win, "2", ""},
      {"WinConditions=\"alldead\"", win, "0",
       place + "element M: attribute WinConditions \"alldead\" is none of ALLDEAD, SCRIPT or "
               "NONE; read as NONE: the mission cannot be won"},
      {"WinConditions=\"\"", win, "0",
       place + "element M: attribute WinConditions \"\" is none of "},
      // The script is read only for a scripted win.
      {"WinConditions=\"SCRIPT\" WinConditionScript=\"Scripts\\Win.lua\"", winScript,
       "Scripts/Win.lua", ""},
      {"WinConditions=\"ALLDEAD\" WinConditionScript=\"Scripts/Win.lua\"", winScript, "", ""},
      {"WinConditionScript=\"Scripts/Win.lua\"", winScript, "", ""},
      {"WinConditions=\"SCRIPT\" WinConditionScript=\"/Win.lua\"", winScript, "",
       "Mission " + place + "WinConditionScript \"/Win.lua\" is not a path inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The extra level file keeps the warning about a missing one out of the log. It is left out
    // when the row has its own LevelFile or tests that very warning.
    const bool ownLevel = c.withLevel && c.attributes.find("LevelFile") == std::string::npos;
    // The row for difficulty 7 becomes <M LevelFile="L.xml" DifficultyLevel="7"/>.
    const std::string element =
        "<M " + std::string(ownLevel ? "LevelFile=\"L.xml\" " : "") + c.attributes + "/>";
    // Both channels are measured before reading, so that just the text this row adds is examined.
    // Some warnings go to one channel and some to the other, and joining the two spares the table
    // a column for it.
    const std::size_t logged = Log().size();
    const std::size_t serious = Errors().size();
    // Reads without running scripts, so the script files named in the rows need not exist.
    auto mission = ReadFromNodeOf(element);
    EXPECT_EQ(c.value(*mission), c.read);
    const std::string said = Log().substr(logged) + Errors().substr(serious);
    if (c.warning.empty()) {
      // A quiet row may not mention the file at all. Looking for the file name instead of one
      // message also catches a warning with different wording.
      EXPECT_EQ(said.find("mission.xml"), std::string::npos) << said;
    } else {
      const std::size_t at = said.find(c.warning);
      EXPECT_NE(at, std::string::npos) << said;
      // Looks for the file name again just behind its first place, so a second line about the same
      // attribute fails. If there was no first place, npos plus 1 wraps to 0 and the search runs
      // from the start, again finding nothing.
      EXPECT_EQ(said.find("mission.xml", said.find("mission.xml") + 1), std::string::npos)
          << "said more than once:\n"
          << said;
    }
  }
}

TEST_F(MissionTest, BackslashesBecomeSlashesExceptInTheLevelFile) {
  auto mission = Read(
      "<M LevelFile=\"Levels\\Test\\Level.xml\" NextMission=\"Missions\\Two.xml\" "
      "OnLoadScript=\"Scripts\\Load.lua\" MusicFilename=\"Music\\Theme.ogg\"/>");
  // The level file keeps the spelling of the element, while the paths below have their separators
  // changed. Code that compares or opens LevelFile has to expect backslashes in it.
  EXPECT_EQ(mission->LevelFile, "Levels\\Test\\Level.xml");
  EXPECT_EQ(mission->GetNextMission(), "Missions/Two.xml");
  EXPECT_EQ(mission->OnLoadScript, "Scripts/Load.lua");
  EXPECT_EQ(mission->MusicFilename, "Music/Theme.ogg");
}

// Every shipped mission and the saved game's: read, and written again under "VelmorMission", each
// gives the bytes it gave when the fixture was taken.
TEST_F(MissionTest, ShippedAndSavedMissionsWriteAsBefore) {
  for (const char* file :
       {"data/Missions/Demo/Mission.xml", "data/Missions/Outpost/Mission.xml",
        "data/Missions/Tutorial/Mission.xml", "data/Mods/Demo/Crates/Missions/Start.xml",
        "tests/fixtures/saves/Fields/Mission.xml"}) {
    SCOPED_TRACE(file);
    const XmlDocument doc = XmlDocument::Parse(ReadFile(TreeFile(file)), file);
    ASSERT_TRUE(doc);
    // Read without running scripts, since these missions name files of the source tree that the
    // test's program folder does not have to contain.
    auto mission = VelmorMission::ReadFromNode(doc.Root());
    std::string text;
    // Just the text is wanted here; the mission read back from it is dropped.
    RoundTrip(*mission, text);
    ExpectWrittenAsBefore("missions", file, text);
  }
}

TEST_F(MissionTest, DifficultyPicksTheDamageFactors) {
  auto mission = Read("<M/>");
  // The hard level is number 2, and the same number is the index into both factor tables. The two
  // factors nearly cancel each other: 1.5 times 0.667 is about 1.
  mission->SetDifficultyLevel(VelmorMission::DIFFICULTYLEVEL_HARD);
  EXPECT_EQ(mission->GetDifficultyLevel(), 2);
  EXPECT_FLOAT_EQ(mission->DifficultyLevelDamageReceivedModifiers[2], 1.5f);
  EXPECT_FLOAT_EQ(mission->DifficultyLevelDamageDealtModifiers[2], 0.667f);
}

TEST_F(MissionTest, WrittenAndReadBackGivesTheSameMission) {
  // The fields are set away from the defaults, for example RetainInventory 0 instead of 1, so that
  // an attribute lost in writing or reading is noticed.
  VelmorMission mission;
  mission.Name = "Harbour";
  mission.LevelFile = "Levels\\Test\\Level.xml";
  mission.AccompanyingScriptFile = "Scripts/Level.lua";
  mission.NextMissionFile = "Missions/Two.xml";
  mission.OnLoadScript = "Scripts/Load.lua";
  mission.OnStartScript = "Scripts/Start.lua";
  mission.OnStartCutscene = "Scripts/Intro.lua";
  mission.MusicFilename = "Music/Theme.ogg";
  mission.DifficultyLevel = 1;
  mission.RetainInventory = 0;
  mission.WinConditions = VelmorMission::WINCONDITION_SCRIPT;
  // This file exists in the program folder. Reading the mission back runs it, because the win
  // condition is SCRIPT.
  mission.WinConditionScript = "Scripts/Win.lua";
  // The first name has spaces and an apostrophe, and the second also starts with a digit and has
  // characters that XML must escape. Only "Ana" can serve as an element name as it stands.
  mission.DoNotRetainList = {"Sgt. O'Neil", "2nd <Recruit> & Co", "Ana"};
  std::string text;
  auto back = RoundTrip(mission, text);
  EXPECT_EQ(back->Name, mission.Name);
  EXPECT_EQ(back->LevelFile, mission.LevelFile);
  EXPECT_EQ(back->AccompanyingScriptFile, mission.AccompanyingScriptFile);
  EXPECT_EQ(back->NextMissionFile, mission.NextMissionFile);
  EXPECT_EQ(back->OnLoadScript, mission.OnLoadScript);
  EXPECT_EQ(back->OnStartScript, mission.OnStartScript);
  EXPECT_EQ(back->OnStartCutscene, mission.OnStartCutscene);
  EXPECT_EQ(back->MusicFilename, mission.MusicFilename);
  EXPECT_EQ(back->DifficultyLevel, 1);
  EXPECT_EQ(back->RetainInventory, 0);
  EXPECT_EQ(back->WinConditions, 2);
  EXPECT_EQ(back->WinConditionScript, mission.WinConditionScript);
  // Each name is an empty element named by it; names that cannot be element names survive as
  // "Name" attributes of a "Soldier" element, or the file would not read back at all.
  EXPECT_EQ(back->DoNotRetainList, mission.DoNotRetainList);
  EXPECT_NE(text.find("<DoNotRetainInventories><Soldier Name=\"Sgt. O'Neil\"/><Soldier "
                      "Name=\"2nd &lt;Recruit&gt; &amp; Co\"/><Ana/></DoNotRetainInventories>"),
            std::string::npos)
      << text;
  // Attributes in the written order, win conditions last.
  const auto at = [&text](const char* name) { return text.find(std::string(" ") + name + "="); };
  // The search text has a space in front and an equals sign behind, so "Name" does not match the
  // end of "MusicFilename", nor "WinConditions" a part of another attribute.
  EXPECT_LT(at("Name"), at("LevelFile"));
  EXPECT_LT(at("MusicFilename"), at("DifficultyLevel"));
  EXPECT_LT(at("DifficultyLevel"), at("RetainInventory"));
  EXPECT_LT(at("RetainInventory"), at("WinConditions"));
  EXPECT_LT(at("WinConditions"), at("WinConditionScript"));
}

TEST_F(MissionTest, NamesNotToRetainAreKeptOnceInEitherForm) {
  // Each name comes twice, one as an element name and the other as a Name attribute. The repeats
  // are dropped and the order of first appearance stays.
  auto mission = Read(
      "<M><DoNotRetainInventories><Ana/><Soldier Name=\"Bo Lind\"/><Ana/>"
      "<Soldier Name=\"Bo Lind\"/></DoNotRetainInventories></M>");
  EXPECT_EQ(mission->DoNotRetainList, (std::vector<std::string>{"Ana", "Bo Lind"}));
  std::string text;
  auto back = RoundTrip(*mission, text);
  EXPECT_EQ(back->DoNotRetainList, mission->DoNotRetainList);
  // The form is chosen again on writing: "Ana" fits as an element name, while the space in "Bo
  // Lind" calls for a Soldier element.
  EXPECT_NE(text.find("<Ana/><Soldier Name=\"Bo Lind\"/></DoNotRetainInventories>"),
            std::string::npos)
      << text;
}

TEST_F(MissionTest, NoneIsWrittenForUnknownWinConditions) {
  VelmorMission mission;
  // 7 is none of the known conditions, which are numbered 0 to 2 in these tests. Writing it as
  // NONE keeps the file readable without a warning.
  mission.WinConditions = 7;
  std::string text;
  RoundTrip(mission, text);
  EXPECT_NE(text.find("WinConditions=\"NONE\""), std::string::npos);
  // An empty list leaves no element behind, not even an empty one.
  EXPECT_EQ(text.find("DoNotRetainInventories"), std::string::npos);
}

TEST_F(MissionTest, ScriptPathsOutsideTheGameDataAreRefused) {
  // Four ways out of the data folder are tried: an absolute path, a path that starts by going up,
  // one that goes into a folder and then up twice, and a drive letter. The win script is a good
  // path among them and must survive.
  auto mission = Read(
      "<M OnLoadScript=\"/etc/evil.lua\" OnStartScript=\"..\\..\\evil.lua\" "
      "OnStartCutscene=\"Scripts/../../x.lua\" AccompanyingScriptFile=\"C:/evil.lua\" "
      "WinConditions=\"SCRIPT\" WinConditionScript=\"Scripts/Win.lua\"/>");
  EXPECT_EQ(mission->OnLoadScript, "");
  EXPECT_EQ(mission->OnStartScript, "");
  EXPECT_EQ(mission->OnStartCutscene, "");
  EXPECT_EQ(mission->AccompanyingScriptFile, "");
  EXPECT_EQ(mission->WinConditionScript, "Scripts/Win.lua");
  // Refusals are looked for in the error log, and each quotes the attribute and the path as given,
  // so that the author of a mission file can find the place.
  const std::string errors = Errors();
  EXPECT_NE(errors.find("mission.xml line 1: OnLoadScript \"/etc/evil.lua\""), std::string::npos);
  EXPECT_NE(errors.find("AccompanyingScriptFile \"C:/evil.lua\""), std::string::npos);
}

// The reader asks what scripts themselves may read: a link in the data that leads out of it is
// refused like a "../" path, and an absolute path into the data is the data.
TEST_F(MissionTest, ScriptPathsFollowTheScriptsReadPolicy) {
  TempDir outside;
  WriteFile(outside.File("evil.lua"), "Evil = true\n");
  // The path through this link has no ".." and does not start with a slash, so its text looks
  // harmless. Only following the link shows that it leaves the data folder.
  std::filesystem::create_directory_symlink(outside.Path(), dir.File("Scripts/Out"));
  auto mission = Read("<M OnLoadScript=\"Scripts/Out/evil.lua\" OnStartScript=\"" +
                      dir.File("Scripts/Win.lua") + "\"/>");
  EXPECT_EQ(mission->OnLoadScript, "");
  // An accepted absolute path is kept as it was given and not shortened to a relative one.
  EXPECT_EQ(mission->OnStartScript, dir.File("Scripts/Win.lua"));
  EXPECT_NE(Errors().find("OnLoadScript \"Scripts/Out/evil.lua\" is not a path inside"),
            std::string::npos);
}

TEST_F(MissionTest, ImportFromFile) {
  Put("Missions/Good.xml", "<VelmorMission Name=\"Good\" LevelFile=\"Levels/Test/Level.xml\"/>");
  // Cut off in the middle of an attribute, so parsing fails. A broken file gives a null mission
  // like a missing one, and the log names it.
  Put("Missions/Broken.xml", "<VelmorMission Name=");
  auto good = VelmorMission::ImportFromFile("Missions/Good.xml");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->Name, "Good");
  EXPECT_FALSE(VelmorMission::ImportFromFile("Missions/Missing.xml"));
  EXPECT_FALSE(VelmorMission::ImportFromFile("Missions/Broken.xml"));
  EXPECT_NE(Errors().find("Missions/Broken.xml"), std::string::npos);
}

TEST_F(MissionTest, ImportFromAnArchive) {
  // The mission is put in the archive and not in the folder, so a successful import must have come
  // from the archive.
  AttachPak("Missions.pak", {{"Missions/Packed.xml", "<VelmorMission Name=\"Packed\"/>"}});
  auto mission = VelmorMission::ImportFromFile("Missions/Packed.xml");
  ASSERT_TRUE(mission);
  EXPECT_EQ(mission->Name, "Packed");
}

// The win script runs in the main machine as the file is read, and in the level's machine when
// the level loads.
TEST_F(MissionTest, WinScriptRunsInTheMainMachineOnReadingAndInTheLevelMachineOnLoading) {
  auto mission = Read(
      "<M LevelFile=\"Levels/Test/Level.xml\" WinConditions=\"SCRIPT\" "
      "WinConditionScript=\"Scripts\\Win.lua\"/>");
  // Running a script answers with its error text, and an empty answer means the assert held. No
  // level is loaded yet, so the script must have run while the element was read.
  EXPECT_EQ(game->Script->RunLuaScriptFromString("assert(WinScriptRan == true)"), "");
  ASSERT_TRUE(mission->LoadLevel(""));
  // The level has a machine with globals of its own. Finding WinScriptRan there as well means that
  // the file ran a second time, not that the variable was shared.
  auto vm = missionlevel::ScriptMachine(*mission->Level);
  ASSERT_TRUE(vm);
  EXPECT_EQ(vm->RunLuaScriptFromString("assert(WinScriptRan == true)"), "");

  EXPECT_EQ(mission->CheckVictoryConditions(), 0);
  // Set in the level's machine and not in the main one, so the change from 0 to 1 shows which of
  // the two is asked for the victory.
  vm->RunLuaScriptFromString("Won = true");
  EXPECT_EQ(mission->CheckVictoryConditions(), 1);
}

TEST_F(MissionTest, MissingVictoryFunctionIsALogLineAndNoWin) {
  // The script loads without an error but defines no function, so the trouble appears only when
  // the victory is asked for.
  Put("Scripts/Empty.lua", "-- defines nothing\n");
  auto mission = Read(
      "<M LevelFile=\"Levels/Test/Level.xml\" WinConditions=\"SCRIPT\" "
      "WinConditionScript=\"Scripts/Empty.lua\"/>");
  ASSERT_TRUE(mission->LoadLevel(""));
  EXPECT_EQ(mission->CheckVictoryConditions(), 0);
  // Asked again, because a failed call must not spoil the machine or change the answer for the
  // next one.
  EXPECT_EQ(mission->CheckVictoryConditions(), 0);
  EXPECT_NE(Errors().find("Script Error - Calling:CheckVictoryConditions"), std::string::npos);
}

TEST_F(MissionTest, AllOpponentsDeadAsksTheLevelForTeamTwo) {
  auto mission = Read("<M LevelFile=\"Levels/Test/Level.xml\" WinConditions=\"ALLDEAD\"/>");
  ASSERT_TRUE(mission->LoadLevel(""));
  // Won also when the level never held an opponent.
  EXPECT_EQ(mission->CheckVictoryConditions(), 1);
  // The actors go straight into the level's object map, which is enough for the victory test. One
  // of team 1 must not hold up the win.
  auto friendOne = std::make_shared<VelmorActor>();
  friendOne->Team = 1;
  mission->Level->ObjectList["Friend"] = friendOne;
  EXPECT_EQ(mission->CheckVictoryConditions(), 1);
  auto enemy = std::make_shared<VelmorActor>();
  enemy->Team = 2;
  mission->Level->ObjectList["Enemy"] = enemy;
  EXPECT_EQ(mission->CheckVictoryConditions(), 0);
  // Taking the enemy out of the map is enough to win again, so the answer is worked out from the
  // present objects and not remembered.
  mission->Level->ObjectList.erase("Enemy");
  EXPECT_EQ(mission->CheckVictoryConditions(), 1);
}

TEST_F(MissionTest, NoWinConditionsIsNeverWon) {
  // This is the same empty level that counts as won under ALLDEAD, so the 0 comes from the
  // condition and not from the level.
  auto mission = Read("<M LevelFile=\"Levels/Test/Level.xml\" WinConditions=\"NONE\"/>");
  ASSERT_TRUE(mission->LoadLevel(""));
  EXPECT_EQ(mission->CheckVictoryConditions(), 0);
}

TEST_F(MissionTest, MissingLevelIsLoggedAndAnswersNone) {
  auto mission = Read("<M Name=\"Lost\" LevelFile=\"Levels/None/Level.xml\"/>");
  EXPECT_FALSE(mission->LoadLevel(""));
  EXPECT_NE(Errors().find("Levels/None/Level.xml"), std::string::npos);
  const std::string log = Log();
  // The opening and the closing mark must both be in the log: the failed load still closes the
  // section it opened.
  EXPECT_NE(log.find("<VelmorMission->LoadLevel"), std::string::npos);
  EXPECT_NE(log.find("VelmorMission->LoadLevel/>"), std::string::npos);
}

TEST_F(MissionTest, LoadAndStartScriptsRunInTheMainMachine) {
  // The scripts count their runs instead of setting a flag, so a script that ran twice gives 2 and
  // fails the asserts.
  Put("Scripts/Load.lua", "Loaded = (Loaded or 0) + 1\n");
  Put("Scripts/Begin.lua", "Begun = (Begun or 0) + 1\n");
  auto mission = Read(
      "<M LevelFile=\"Levels/Test/Level.xml\" OnLoadScript=\"Scripts/Load.lua\" "
      "OnStartScript=\"Scripts/Begin.lua\"/>");
  ASSERT_TRUE(mission->LoadLevel(""));
  // Loading the level does not run this script by itself. If it did, Loaded would be 2 after this
  // call.
  mission->TriggerOnLoadScript();
  EXPECT_EQ(game->Script->RunLuaScriptFromString("assert(Loaded == 1 and Begun == nil)"), "");
  // Start runs the start script and must leave the load script alone, so Loaded stays at 1.
  mission->Start();
  EXPECT_EQ(mission->Started, 1);
  EXPECT_EQ(game->Script->RunLuaScriptFromString("assert(Loaded == 1 and Begun == 1)"), "");
  // Resuming a saved mission runs no script again.
  mission->Resume();
  EXPECT_EQ(game->Script->RunLuaScriptFromString("assert(Begun == 1)"), "");
}

TEST_F(MissionTest, DestroyDropsTheLevelAndItsMachine) {
  auto mission = Read("<M LevelFile=\"Levels/Test/Level.xml\"/>");
  ASSERT_TRUE(mission->LoadLevel(""));
  // Held weakly, as a shared pointer here would itself keep the machine alive and hide whether
  // Destroy let go of it.
  std::weak_ptr<VelmorVirtualMachine> vm = missionlevel::ScriptMachine(*mission->Level);
  mission->DoNotRetainList = {"Ana"};
  // Asks for a path calculation, so that the 0 expected further down shows Destroy withdrawing the
  // request.
  VelmorGame::CalculatePathsNeeded(nullptr, 1);
  mission->Destroy();
  EXPECT_FALSE(mission->Level);
  EXPECT_TRUE(mission->DoNotRetainList.empty());
  EXPECT_EQ(VelmorGame::PathCalculationNeeded, 0);
  // Either outcome is accepted: the machine object is gone, or something still holds it but its
  // Lua state has been closed.
  EXPECT_TRUE(vm.expired() || !vm.lock()->LuaVM);
  // The log line checked next belongs to the deletion of the object, not to Destroy, so the last
  // pointer has to be dropped first.
  mission.reset();
  EXPECT_NE(Log().find("VelmorMission->Delete"), std::string::npos);
}

}  // namespace
}  // namespace velmor::test
