// The level file: what a level writes reads back the same; the root's defaults; the order and
// selection of written objects; and a damaged file is logged with its name and line while the rest
// still loads.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/NumberText.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/ScreenNotices.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/lights/VelmorLight.h"
#include "platform/os/MessageQueue.h"
#include "tests/game/world/level/LevelTestSupport.h"
#include "tests/support/WrittenFixtures.h"

namespace velmor::test {
namespace {

template <class T>
std::shared_ptr<T> Make(const std::string& name, float x, float y, float z) {
  auto object = std::make_shared<T>();
  object->setName(name);
  object->XPos = x;
  object->YPos = y;
  object->ZPos = z;
  return object;
}

// Text as an attribute value between double quotes.
std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

class LevelFileTest : public LevelTest {};

TEST_F(LevelFileTest, WrittenLevelReadsBackWithTheSameObjectsAndAttributes) {
  auto level = std::make_shared<VelmorLevel>();
  level->setName("Yard");
  level->GroundRed = 0.5f;
  level->SkyBlue = 0.1f;
  level->DirLight1X = -0.25f;
  level->DirLight2Green = 1.0f / 3.0f;
  level->WindVectorZ = 2.5f;
  level->MaxMapHeight = 20.0f;
  level->Tutorial = 1;
  level->PathSystemCompiled = 1;
  auto floor = Make<VelmorArea>("Floor", 1.0f, 0.0f, 1.0f);
  floor->XScale = 12.0f;
  floor->ZScale = 0.1f;
  auto crate = Make<VelmorEntity>("Crate", 4.5f, 0.25f, 5.5f);
  crate->XOrientation = 0.0f;
  crate->YOrientation = 0.38268343f;
  crate->WOrientation = 0.9238795f;
  crate->ShadowCastingEnabled = 1;
  auto soldier = Make<VelmorActor>("Soldier", 1.5f, 0.0f, 1.5f);
  soldier->StandardDirection = VelmorBaseObject::STANDARDDIRECTION_UPLEFT;
  auto lamp = Make<VelmorPointLight>("Lamp", 6.0f, 3.5f, 6.0f);
  auto ghost = Make<VelmorEntity>("Ghost", 0.0f, 0.0f, 0.0f);
  ghost->DoNotSaveWithLevel = 1;
  for (const auto& o : std::initializer_list<std::shared_ptr<VelmorBaseObject>>{
           floor, crate, soldier, lamp, ghost}) {
    level->AddObject(o);
  }

  ASSERT_EQ(level->SaveToFile("Levels/Yard/Level.xml", ""), 0);
  EXPECT_EQ(level->SaveFolder, "Levels/Yard");
  EXPECT_EQ(level->SaveName, "Levels/Yard/Level.xml");
  // The object kept out of the file stays in the level.
  EXPECT_TRUE(level->ObjectList.count("Ghost"));
  const std::string text = ReadFile(dir.File("Levels/Yard/Level.xml"));
  EXPECT_EQ(text.find("Ghost"), std::string::npos);
  EXPECT_EQ(text.find("DirLight1\""), std::string::npos);
  EXPECT_NE(text.find("GroundRed=\"0.500000000\""), std::string::npos);

  auto read = VelmorLevel::ImportFromFile("Levels/Yard/Level.xml", "");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->getName(), "Yard");
  EXPECT_EQ(read->GroundRed, 0.5f);
  EXPECT_EQ(read->SkyBlue, 0.1f);
  EXPECT_EQ(read->DirLight1X, -0.25f);
  EXPECT_EQ(read->DirLight2Green, 1.0f / 3.0f);
  EXPECT_EQ(read->WindVectorZ, 2.5f);
  EXPECT_EQ(read->MaxMapHeight, 20.0f);
  EXPECT_EQ(read->Tutorial, 1);
  EXPECT_EQ(read->PathSystemCompiled, 1);
  // Saving compiles a level that never was.
  EXPECT_EQ(read->Compiled, 1);
  // The directional lights are rebuilt from the root, never read as objects.
  EXPECT_EQ(Names(*read), "Crate DirLight1 DirLight2 Floor Lamp Soldier");
  for (const auto& name : {"Crate", "Floor", "Lamp", "Soldier"}) {
    ExpectSameBase(*level->ObjectList.at(name), *read->ObjectList.at(name));
  }
  EXPECT_TRUE(read->GetActor("Soldier"));
  EXPECT_TRUE(read->GetEntity("Crate"));
  EXPECT_TRUE(read->GetArea("Floor"));
  EXPECT_FALSE(read->GetActor("Crate"));
  auto light = std::dynamic_pointer_cast<VelmorLight>(read->ObjectList.at("Lamp"));
  ASSERT_TRUE(light);
  EXPECT_EQ(light->LightType, VelmorLight::LIGHTTYPE_POINT);
  EXPECT_EQ(read->ObjectList.at("Crate")->getName(), "Crate");
  EXPECT_EQ(read->ObjectList.at("Crate")->Level.lock(), read);

  // And written again, the file is the same.
  ASSERT_EQ(read->Export("Again.xml"), 0);
  EXPECT_EQ(ReadFile(dir.File("Again.xml")), text);
}

// Every shipped level and the saved games': read, and written again, each gives the bytes it gave
// when the fixture was taken.
TEST_F(LevelFileTest, ShippedAndSavedLevelsWriteAsBefore) {
  for (const char* file :
       {"data/Levels/Demo/Level.xml", "data/Levels/Outpost/Level.xml",
        "data/Levels/Tutorial/Level.xml", "data/Mods/Demo/Crates/Levels/Yard/Level.xml",
        "tests/fixtures/saves/Fields/Level.xml", "tests/fixtures/saves/FieldsLevel.xml"}) {
    SCOPED_TRACE(file);
    auto level = Read("Levels/Shipped/Level.xml", ReadFile(TreeFile(file)));
    ASSERT_TRUE(level);
    ASSERT_EQ(level->Export("Written.xml"), 0);
    ExpectWrittenAsBefore("levels", file, ReadFile(dir.File("Written.xml")));
    level->Destroy();
  }
}

TEST_F(LevelFileTest, ObjectsAreWrittenInNameOrderByCharacterCode) {
  auto level = std::make_shared<VelmorLevel>();
  for (const char* name : {"Area2", "area1", "Area10", "Area", "B"}) {
    level->AddObject(Make<VelmorEntity>(name, 0.0f, 0.0f, 0.0f));
  }
  ASSERT_EQ(level->Export("Order.xml"), 0);
  const std::string text = ReadFile(dir.File("Order.xml"));
  const auto at = [&](const std::string& name) { return text.find("Name=\"" + name + "\""); };
  EXPECT_LT(at("Area"), at("Area10"));
  EXPECT_LT(at("Area10"), at("Area2"));
  EXPECT_LT(at("Area2"), at("B"));
  EXPECT_LT(at("B"), at("area1"));
}

TEST_F(LevelFileTest, RootWithoutAttributesGivesTheDefaults) {
  auto level = Read("Bare.xml", "<VelmorLevel/>");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->getName(), "");
  EXPECT_EQ(level->MaxMapHeight, 12.0f);
  EXPECT_EQ(level->AmbientRed, 0.0f);
  EXPECT_EQ(level->DirLight2Z, 0.0f);
  EXPECT_EQ(level->Tutorial, 0);
  EXPECT_EQ(level->Compiled + level->LightmapsCompiled + level->PathSystemCompiled, 0);
  // Outside developer mode the two directional lights are there all the same.
  EXPECT_EQ(Names(*level), "DirLight1 DirLight2");
  EXPECT_NE(Log().find("Level Bare.xml line 1: no Name, Tutorial, AmbientRed"), std::string::npos)
      << Log();
}

TEST_F(LevelFileTest, RootValuesReadAsTheFileGivesThem) {
  struct Case {
    const char* attributes;
    float maxMapHeight;
    int tutorial;
    float groundRed;
  };
  const Case cases[] = {
      {"MaxMapHeight=\"0\"", 0.0f, 0, 0.0f},
      {"Tutorial=\"true\"", 12.0f, 0, 0.0f},
      {"Tutorial=\"True\" GroundRed=\"0.5\"", 12.0f, 1, 0.5f},
      {"GroundRed=\"junk\" MaxMapHeight=\"7.25\"", 7.25f, 0, 0.0f},
  };
  // The mission briefing is told, once per level read, whether to word itself for a tutorial.
  struct Briefing final : ScreenNotices {
    void LevelRead(bool tutorial) override { told.push_back(tutorial ? 1 : 0); }
    std::vector<int> told;
  } briefing;
  ScreenNotices::Install(&briefing);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    briefing.told.clear();
    auto level = Read("Root.xml", std::string("<VelmorLevel ") + c.attributes + "/>");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->MaxMapHeight, c.maxMapHeight);
    EXPECT_EQ(level->Tutorial, c.tutorial);
    EXPECT_EQ(level->GroundRed, c.groundRed);
    EXPECT_EQ(briefing.told, std::vector<int>{c.tutorial});
  }
  ScreenNotices::Install(nullptr);
}

// Every attribute of the root: the text a file gives, the value it reads as, and for text that
// cannot be taken as it stands the one line that says so (file, line, element and attribute). Each
// row changes one attribute of a root that gives every one; a missing one is named in one line
// with every other missing one.
TEST_F(LevelFileTest, EachRootAttributeReadsByItsRule) {
  const char* const kFloats[] = {
      "AmbientRed",     "AmbientGreen",   "AmbientBlue",   "GroundRed",   "GroundGreen",
      "GroundBlue",     "SkyRed",         "SkyGreen",      "SkyBlue",     "DirLight1Red",
      "DirLight1Green", "DirLight1Blue",  "DirLight1X",    "DirLight1Y",  "DirLight1Z",
      "DirLight2Red",   "DirLight2Green", "DirLight2Blue", "DirLight2X",  "DirLight2Y",
      "DirLight2Z",     "WindVectorX",    "WindVectorY",   "WindVectorZ", "MaxMapHeight"};
  std::vector<std::pair<std::string, std::string>> complete = {{"Name", "Yard"},
                                                               {"Tutorial", "False"}};
  for (const char* attribute : kFloats) complete.emplace_back(attribute, "0.25");
  for (const char* attribute : {"WeatherPSCategory", "WeatherPSName"}) {
    complete.emplace_back(attribute, "");
  }
  for (const char* attribute : {"Compiled", "LightmapsCompiled", "PathSystemCompiled"}) {
    complete.emplace_back(attribute, "False");
  }
  using Value = std::function<std::string(const VelmorLevel&)>;
  const auto number = [](float VelmorLevel::*field) -> Value {
    return [field](const VelmorLevel& l) { return FormatFloat(l.*field); };
  };
  const auto flag = [](int VelmorLevel::*field) -> Value {
    return [field](const VelmorLevel& l) { return std::to_string(l.*field); };
  };
  struct Case {
    const char* attribute;
    std::optional<std::string> text;  // nothing: the attribute is left out
    Value value;
    std::string read;
    std::string warning;  // "" when nothing is said
  };
  const std::string element = "**Warning** - Root.xml line 1: element VelmorLevel: attribute ";
  const std::string missing = "**Warning** - Level Root.xml line 1: no ";
  const Value name = [](const VelmorLevel& l) { return l.Name; };
  const Value category = [](const VelmorLevel& l) { return l.WeatherPSCategory; };
  const Value weather = [](const VelmorLevel& l) { return l.WeatherPSName; };
  const Case cases[] = {
      {"Name", "Harbour & Co", name, "Harbour & Co", ""},
      {"Name", std::nullopt, name, "", missing + "Name; defaults used"},
      {"Tutorial", "True", flag(&VelmorLevel::Tutorial), "1", ""},
      {"Tutorial", "true", flag(&VelmorLevel::Tutorial), "0",
       element + "Tutorial \"true\" is neither True nor False; read as False"},
      {"Tutorial", "1", flag(&VelmorLevel::Tutorial), "0",
       element + "Tutorial \"1\" is neither True nor False; read as False"},
      {"Tutorial", std::nullopt, flag(&VelmorLevel::Tutorial), "0",
       missing + "Tutorial; defaults used"},
      {"GroundRed", "0.5", number(&VelmorLevel::GroundRed), "0.500000000", ""},
      {"GroundRed", "-1e-3", number(&VelmorLevel::GroundRed), "-0.00100000005", ""},
      {"GroundRed", "0.5x", number(&VelmorLevel::GroundRed), "0.500000000",
       element + "GroundRed \"0.5x\" is not a number; read as 0.500000000"},
      {"GroundRed", "junk", number(&VelmorLevel::GroundRed), "0.00000000",
       element + "GroundRed \"junk\" is not a number; read as 0.00000000"},
      {"GroundRed", "", number(&VelmorLevel::GroundRed), "0.00000000",
       element + "GroundRed \"\" is not a number; read as 0.00000000"},
      {"GroundRed", "1e39", number(&VelmorLevel::GroundRed), "3.40282347e+38", ""},
      {"GroundRed", std::nullopt, number(&VelmorLevel::GroundRed), "0.00000000",
       missing + "GroundRed; defaults used"},
      {"WindVectorZ", "-2.5", number(&VelmorLevel::WindVectorZ), "-2.50000000", ""},
      {"DirLight2Y", std::nullopt, number(&VelmorLevel::DirLight2Y), "0.00000000",
       missing + "DirLight2Y; defaults used"},
      {"MaxMapHeight", "20", number(&VelmorLevel::MaxMapHeight), "20.0000000", ""},
      {"MaxMapHeight", std::nullopt, number(&VelmorLevel::MaxMapHeight), "12.0000000",
       missing + "MaxMapHeight; defaults used"},
      {"MaxMapHeight", "high", number(&VelmorLevel::MaxMapHeight), "0.00000000",
       element + "MaxMapHeight \"high\" is not a number; read as 0.00000000"},
      {"WeatherPSCategory", "\\Weather\\", category, "\\Weather\\", ""},
      {"WeatherPSCategory", std::nullopt, category, "",
       missing + "WeatherPSCategory; defaults used"},
      {"WeatherPSName", std::nullopt, weather, "", missing + "WeatherPSName; defaults used"},
      {"Compiled", "True", flag(&VelmorLevel::Compiled), "1", ""},
      {"Compiled", "Yes", flag(&VelmorLevel::Compiled), "0",
       element + "Compiled \"Yes\" is neither True nor False; read as False"},
      {"LightmapsCompiled", "True", flag(&VelmorLevel::LightmapsCompiled), "1", ""},
      {"LightmapsCompiled", "", flag(&VelmorLevel::LightmapsCompiled), "0",
       element + "LightmapsCompiled \"\" is neither True nor False; read as False"},
      {"PathSystemCompiled", "True", flag(&VelmorLevel::PathSystemCompiled), "1", ""},
      {"PathSystemCompiled", std::nullopt, flag(&VelmorLevel::PathSystemCompiled), "0",
       missing + "PathSystemCompiled; defaults used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + " " + c.text.value_or("(missing)"));
    std::string root = "<VelmorLevel";
    for (const auto& [attribute, text] : complete) {
      const std::string given = attribute == c.attribute ? c.text.value_or("") : text;
      if (attribute == c.attribute && !c.text) continue;
      root += " " + attribute + "=\"" + XmlEscaped(given) + "\"";
    }
    root += "/>";
    const std::size_t before = Log().size();
    auto level = Read("Root.xml", root);
    ASSERT_TRUE(level);
    EXPECT_EQ(c.value(*level), c.read);
    const std::string said = Log().substr(before);
    const std::size_t first = said.find("Root.xml line");
    if (c.warning.empty()) {
      EXPECT_EQ(first, std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(c.warning), std::string::npos) << said;
      EXPECT_EQ(said.find("Root.xml line", first + 1), std::string::npos)
          << "said more than once:\n"
          << said;
    }
    level->Destroy();
  }
}

TEST_F(LevelFileTest, InDeveloperModeNoDirectionalLightsAreMade) {
  VelmorGame::MODE_DEV = 1;
  auto level = Read("Dev.xml", "<VelmorLevel Name=\"Dev\"/>");
  VelmorGame::MODE_DEV = 0;
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->ObjectList.empty());
}

TEST_F(LevelFileTest, ItemsWithSeveralTypeElementsOrObjects) {
  auto level =
      Read("Items.xml",
           "<VelmorLevel>\n"
           " <LevelItem>\n"
           "  <VelmorEntity><Object Name=\"Box\"/></VelmorEntity>\n"
           "  <VelmorArea><Object Name=\"Yard\"/></VelmorArea>\n"
           " </LevelItem>\n"
           " <LevelItem>\n"
           "  <VelmorEntity><Object Name=\"First\"/><Object Name=\"Last\"/></VelmorEntity>\n"
           " </LevelItem>\n"
           "</VelmorLevel>\n");
  ASSERT_TRUE(level);
  EXPECT_EQ(Names(*level), "Box DirLight1 DirLight2 Last Yard");
}

TEST_F(LevelFileTest, DamagedItemsAreLoggedWithFileAndLineAndTheRestLoads) {
  // A kind the game knows but has no reader for (taken away here, as every kind has one now).
  VelmorLevel::RegisterObjectReader("VelmorSpotLight", {});
  auto level =
      Read("Levels/Bad/Level.xml",
           "<VelmorLevel Name=\"Bad\">\n"
           " <LevelItem><VelmorSpaceship><Object Name=\"Ufo\"/></VelmorSpaceship></LevelItem>\n"
           " <LevelItem><VelmorEntity/></LevelItem>\n"
           " <LevelItem><VelmorSpotLight><Object Name=\"Lamp\"/></VelmorSpotLight></LevelItem>\n"
           " <LevelItem><VelmorSoundEmitter><Object Name=\"Hum\"/></VelmorSoundEmitter>"
           "</LevelItem>\n"
           " <LevelItem><VelmorEntity><Object Name=\"Box\" XPosition=\"2.5\"/>"
           "</VelmorEntity></LevelItem>\n"
           "</VelmorLevel>\n");
  ASSERT_TRUE(level);
  EXPECT_EQ(Names(*level), "Box DirLight1 DirLight2");
  EXPECT_EQ(level->ObjectList.at("Box")->XPos, 2.5f);
  const std::string log = Log();
  // A kind of object the game does not know is passed over without a word.
  EXPECT_EQ(log.find("VelmorSpaceship"), std::string::npos) << log;
  EXPECT_NE(log.find("Level Levels/Bad/Level.xml line 3: VelmorEntity without its Object element"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Level Levels/Bad/Level.xml line 4: no reader for VelmorSpotLight"),
            std::string::npos)
      << log;
  // Sound emitters are never loaded from a level, by design: nothing to report.
  EXPECT_EQ(log.find("VelmorSoundEmitter"), std::string::npos) << log;
}

// A level of a hundred thousand crates reads for minutes: once Ctrl-C or SIGTERM has asked the game
// to quit, reading stops before the next object, and the log says why.
TEST_F(LevelFileTest, AQuitSignalStopsReadingBetweenObjects) {
  std::string text = "<VelmorLevel Name=\"Many\">\n";
  for (int i = 0; i < 100000; ++i) {
    text += " <LevelItem><VelmorEntity><Object Name=\"Crate" + std::to_string(i) +
            "\"/></VelmorEntity></LevelItem>\n";
  }
  text += "</VelmorLevel>\n";
  platform::os::InstallQuitSignals();
  std::raise(SIGTERM);
  auto level = Read("Levels/Many/Level.xml", text);
  ASSERT_TRUE(level);
  EXPECT_EQ(Names(*level), "DirLight1 DirLight2");
  EXPECT_NE(Log().find("Level Levels/Many/Level.xml line 2: reading stopped, the game was asked to "
                       "quit"),
            std::string::npos);
  platform::os::MessageQueue::Clear();  // the quit is the test's, not the test program's
}

// `count` trigger zones, one an item, named Z0, Z1 ... or all Zone.
std::string Zones(int count, bool oneName = false) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "<LevelItem><VelmorTriggerZone><Object TriggerName=\"Z" +
            (oneName ? std::string("one") : std::to_string(i)) +
            "\"/></VelmorTriggerZone></LevelItem>\n";
  }
  return text;
}

int CountZones(const VelmorLevel& level) {
  int zones = 0;
  for (const auto& [name, object] : level.ObjectList) zones += name[0] == 'Z' ? 1 : 0;
  return zones;
}

// A million trigger zones (a file that packs into a few MB) took 85 s and 8.4 GB to read. A level
// file beyond 16 MiB is refused before it is parsed; within it, a level holds at most 10,000
// objects (the largest made holds 61), the rest not read, with a line.
TEST_F(LevelFileTest, ALevelOfAMillionObjectsIsRefusedAndOneOfThousandsBounded) {
  std::string million = "<VelmorLevel Name=\"Million\">\n";
  const std::string zone =
      "<LevelItem><VelmorTriggerZone><Object/></VelmorTriggerZone></LevelItem>";
  million.reserve(million.size() + zone.size() * 1'000'000 + 20);
  for (int i = 0; i < 1'000'000; ++i) million += zone;
  million += "</VelmorLevel>\n";
  EXPECT_FALSE(Read("Levels/Million/Level.xml", million));
  EXPECT_NE(
      Errors().find("Level file Levels/Million/Level.xml is " + std::to_string(million.size()) +
                    " bytes, beyond the 16 MiB a level may be; no level loaded"),
      std::string::npos)
      << Errors();
  million = std::string();

  // Zones of one name are renamed Zone, Zone1, Zone2 ... (each search for a free name starts where
  // the last ended: from the first number, they cost fifty million lookups). Two zones in one item
  // count as two objects.
  auto level = Read(
      "Levels/Many/Level.xml",
      "<VelmorLevel Name=\"Many\">\n" + Zones(VelmorLevel::kMostObjects - 1, true) +
          "<LevelItem><VelmorTriggerZone><Object TriggerName=\"Zlast\"/></VelmorTriggerZone>"
          "<VelmorTriggerZone><Object TriggerName=\"Zover\"/></VelmorTriggerZone></LevelItem>\n" +
          Zones(5) + "</VelmorLevel>\n");
  ASSERT_TRUE(level);
  EXPECT_EQ(CountZones(*level), VelmorLevel::kMostObjects);
  EXPECT_EQ(level->ObjectList.count("Zone"), 1u);
  EXPECT_EQ(level->ObjectList.count("Zone9998"), 1u);
  EXPECT_EQ(level->ObjectList.count("Zlast"), 1u);
  EXPECT_EQ(level->ObjectList.count("Zover"), 0u);
  EXPECT_NE(Errors().find("Level Levels/Many/Level.xml line 10001: more than the 10000 objects a "
                          "level may hold; the rest are not read"),
            std::string::npos)
      << Errors();
}

// A shared level packed in an archive: a small level followed by 20 MiB of spaces (it packs into a
// few KB; 900 MB of them cost 2.7 GB) is refused by the size the archive records, before anything
// is inflated.
TEST_F(LevelFileTest, AnArchivedLevelPaddedPastTheLargestLevelIsRefusedUninflated) {
  const std::string level = "<VelmorLevel Name=\"Padded\">\n" + Zones(3) + "</VelmorLevel>\n" +
                            std::string(std::size_t{20} << 20, ' ');
  AttachPak("Levels.pak", {{"Levels/Padded/Level.xml", level}});
  EXPECT_FALSE(VelmorLevel::ImportFromFile("Levels/Padded/Level.xml", ""));
  EXPECT_NE(Errors().find("Level file Levels/Padded/Level.xml is " + std::to_string(level.size()) +
                          " bytes, beyond the 16 MiB a level may be"),
            std::string::npos)
      << Errors();
}

// Ctrl-C while the zones are read (the signal sent from inside the reading, after 100 of them):
// reading stops before the next object, the level keeps those read, and the quit waits for the
// game's loop.
TEST_F(LevelFileTest, CtrlCAmidThousandsOfObjectsStopsTheReadingInOrder) {
  const VelmorLevel::ObjectReader zones = VelmorLevel::FindObjectReader("VelmorTriggerZone");
  static int read = 0;
  read = 0;
  VelmorLevel::RegisterObjectReader("VelmorTriggerZone", [zones](_xmlNode* element) {
    if (++read == 100) std::raise(SIGINT);
    return zones(element);
  });
  platform::os::InstallQuitSignals();
  auto level = Read("Levels/Many/Level.xml",
                    "<VelmorLevel Name=\"Many\">\n" + Zones(5000) + "</VelmorLevel>\n");
  VelmorLevel::RegisterObjectReader("VelmorTriggerZone", zones);
  ASSERT_TRUE(level);
  EXPECT_EQ(read, 100);
  EXPECT_EQ(CountZones(*level), 100);
  EXPECT_NE(Log().find("Level Levels/Many/Level.xml line 102: reading stopped, the game was asked "
                       "to quit"),
            std::string::npos)
      << Log();
  platform::os::Message message;
  ASSERT_TRUE(platform::os::MessageQueue::Peek(message, true));
  EXPECT_EQ(message.message, platform::os::kMsgQuit);
  EXPECT_EQ(message.wParam, 128 + SIGINT);
  platform::os::MessageQueue::Clear();  // the quit is the test's, not the test program's
}

TEST_F(LevelFileTest, AMissingOrBrokenFileGivesNoLevelAndSaysWhy) {
  EXPECT_FALSE(VelmorLevel::ImportFromFile("Levels/None/Level.xml", ""));
  EXPECT_NE(Errors().find("Level file Levels/None/Level.xml not found"), std::string::npos);

  EXPECT_FALSE(Read("Broken.xml", "<VelmorLevel>\n<LevelItem>\n</VelmorLevel>\n"));
  const std::string errors = Errors();
  EXPECT_NE(errors.find("XML error in Broken.xml line 3"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Level file Broken.xml does not parse"), std::string::npos) << errors;
}

// An area's numbers as a player's level gives them: the value read, the one line said for text that
// is not one number, and the same value once the level is saved and read again, without a word. A
// number past a Float's range read as an infinity, was written "inf" and read again as 0: it reads
// as 0 now, and is said.
TEST_F(LevelFileTest, AnAreasOddNumbersAreSaidOnceAndReadBackAsTheyWereRead) {
  struct Case {
    const char* text;
    float read;
    const char* said;  // null: nothing
  };
  const char* beyond = "is beyond the range of a Float; read as 0.00000000";
  const Case cases[] = {{"1.5", 1.5f, nullptr},
                        {"-2.5e3", -2500.0f, nullptr},
                        {"3.40282347e+38", std::numeric_limits<float>::max(), nullptr},
                        {"1.5x", 1.5f, "is not a number; read as 1.50000000"},
                        {"x", 0.0f, "is not a number; read as 0.00000000"},
                        {"", 0.0f, "is not a number; read as 0.00000000"},
                        {"1e39", 0.0f, beyond},
                        {"-1e39", 0.0f, beyond},
                        {"1e39x", 0.0f, beyond}};
  const auto saidOf = [](const std::string& log) {
    std::vector<std::string> said;
    for (const std::string& line : LinesOf(log)) {
      if (line.find("FloorOffsetY") != std::string::npos) said.push_back(line);
    }
    return said;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t before = Log().size();
    auto level = Read("Levels/Yard/Level.xml",
                      std::string("<VelmorLevel Name=\"Yard\">\n<LevelItem><VelmorArea>\n"
                                  "<Object AreaName=\"Floor\" BaseScale=\"1\" FloorOffsetY=\"") +
                          c.text + "\"/>\n</VelmorArea></LevelItem>\n</VelmorLevel>\n");
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->GetArea("Floor"));
    EXPECT_EQ(level->GetArea("Floor")->FloorOffsetY, c.read);
    std::vector<std::string> expected;
    if (c.said) {
      expected.push_back(
          std::string("**Warning** - Levels/Yard/Level.xml line 3: element Object: attribute "
                      "FloorOffsetY \"") +
          c.text + "\" " + c.said);
    }
    EXPECT_EQ(saidOf(Log().substr(before)), expected);

    ASSERT_EQ(level->Export("Again.xml"), 0);
    level->Destroy();
    before = Log().size();
    auto again = VelmorLevel::ImportFromFile("Again.xml", "");
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->GetArea("Floor"));
    EXPECT_EQ(again->GetArea("Floor")->FloorOffsetY, c.read);
    EXPECT_EQ(saidOf(Log().substr(before)), std::vector<std::string>{});
    again->Destroy();
  }
}

TEST_F(LevelFileTest, SavingToAnEmptyPathWritesNothing) {
  auto level = std::make_shared<VelmorLevel>();
  level->SaveName = "Before.xml";
  EXPECT_EQ(level->SaveToFile("", ""), 0);
  EXPECT_EQ(level->SaveName, "Before.xml");
  EXPECT_FALSE(std::filesystem::exists(dir.File("Before.xml")));
}

TEST_F(LevelFileTest, SavingMakesTheCompanionFolders) {
  auto level = std::make_shared<VelmorLevel>();
  ASSERT_EQ(level->SaveToFile("Levels/One/Level.xml", ""), 0);
  for (const char* folder : {"NamedSwitches", "NamedValues", "TutorialData", "AITriggers"}) {
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(std::string("Levels/One/") + folder)))
        << folder;
  }
}

}  // namespace
}  // namespace velmor::test
