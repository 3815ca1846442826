// Trigger zones in level files: written and read back through the level, their own size in place
// of the base scale, and the defaults of an element that leaves attributes out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "tests/game/world/level/LevelTestSupport.h"

namespace velmor::test {
namespace {

// Both tests load their level through VelmorLevel::ImportFromFile with no script, in the program
// folder the fixture sets up. The first builds a zone in memory, saves, imports and exports it, so
// writer and reader are checked against each other. The second starts from hand-written XML, so it
// can leave attributes out and spell flag values its own way.
class TriggerZoneFileTest : public LevelTest {};

TEST_F(TriggerZoneFileTest, ZoneWrittenWithTheLevelReadsBackTheSame) {
  auto level = std::make_shared<VelmorLevel>();
  level->setName("Yard");
  auto zone = std::make_shared<VelmorTriggerZone>();
  zone->setName("Gate");
  zone->SetPosition(7.5f, 0.0f, 3.5f);
  // Three different sizes, so that swapped axes would fail the checks after reading.
  zone->SetScale(2.0f, 3.0f, 1.5f);
  zone->Enabled = 1;
  zone->DoNotDestroy = 1;
  zone->RepeatTrigger = 1;
  zone->Cutscene = 1;
  zone->OnUseCutsceneName = "Cutscenes/Gate.lua";
  level->AddObject(zone);
  ASSERT_EQ(level->SaveToFile("Levels/Yard/Level.xml", ""), 0);
  const std::string text = ReadFile(dir.File("Levels/Yard/Level.xml"));
  EXPECT_NE(text.find("<VelmorTriggerZone>"), std::string::npos) << text;
  // The zone keeps its size itself: the base scale stays out of its element.
  EXPECT_EQ(text.find("BaseScale"), std::string::npos) << text;

  auto read = VelmorLevel::ImportFromFile("Levels/Yard/Level.xml", "");
  ASSERT_TRUE(read);
  // The cast gives null for an object of another class too, so the assertion has to come before
  // the first use of the pointer.
  auto back = std::dynamic_pointer_cast<VelmorTriggerZone>(read->ObjectList["Gate"]);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ObjectType, VelmorBaseObject::OBJECTTYPE_TRIGGERZONE);
  // 7.5, like the other values here, is exact in binary, so plain equality holds after the trip
  // through text.
  EXPECT_EQ(back->XPos, 7.5f);
  EXPECT_EQ(back->ZPos, 3.5f);
  float x = 0, y = 0, z = 0;
  back->GetScale(x, y, z);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 3.0f);
  EXPECT_EQ(z, 1.5f);
  EXPECT_EQ(back->Enabled, 1);
  EXPECT_EQ(back->Triggered, 0);
  EXPECT_EQ(back->DoNotDestroy, 1);
  EXPECT_EQ(back->RepeatTrigger, 1);
  EXPECT_EQ(back->Cutscene, 1);
  EXPECT_EQ(back->OnUseCutsceneName, "Cutscenes/Gate.lua");
  // Comparing the whole second file also catches differences in attributes that have no check of
  // their own above.
  ASSERT_EQ(read->Export("Again.xml"), 0);
  EXPECT_EQ(ReadFile(dir.File("Again.xml")), text);
}

TEST_F(TriggerZoneFileTest, AttributesLeftOutGiveADisabledZoneWithoutSize) {
  auto level = Read("Zones.xml",
                    "<VelmorLevel Name=\"Yard\">\n"
                    "  <LevelItem><VelmorTriggerZone>\n"
                    "    <Object TriggerName=\"Gate\" Name=\"Gate\" Triggered=\"Yes\""
                    " OnUseCutsceneName=\"Cutscenes\\Gate.lua\" Cutscene=\"True\"/>\n"
                    "  </VelmorTriggerZone></LevelItem>\n"
                    "</VelmorLevel>\n");
  ASSERT_TRUE(level);
  auto zone = std::dynamic_pointer_cast<VelmorTriggerZone>(level->ObjectList["Gate"]);
  ASSERT_TRUE(zone);
  EXPECT_EQ(zone->Enabled, 0) << "a zone without \"Enabled\" is disabled";
  EXPECT_EQ(zone->IsActive(), 0);
  EXPECT_EQ(zone->Triggered, 0) << "only \"True\" sets a flag";
  EXPECT_EQ(zone->RepeatTrigger, 0);
  EXPECT_EQ(zone->Cutscene, 1);
  // The doubled backslash in the literal is a single one in the file, and reading turns it into a
  // forward slash.
  EXPECT_EQ(zone->OnUseCutsceneName, "Cutscenes/Gate.lua");
  EXPECT_EQ(zone->XScale, 0.0f);
  EXPECT_EQ(zone->ZScale, 0.0f);
}

}  // namespace
}  // namespace velmor::test
