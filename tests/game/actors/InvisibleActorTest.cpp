/*
 * Checks an actor that has a name, a portrait and a place in the level but shows no body of its
 * own during play. The first group of tests works on plain data: actors go out to XML elements or
 * files and are read back, and values are copied in from the library. The second group starts the
 * graphics engine, because instantiating builds a marker mesh and preloading loads the portrait
 * texture. Both groups start mostly from the same sample actor, and a shared comparison decides
 * whether a copy kept its data.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/resources/VelmorTexture.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorInvisibleActor.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Files.h"
#include "tests/support/GraphicsTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

// Goes up from the fixture folder to an image in the data folder, for the tests that need a
// portrait texture to really load.
const std::string kPortrait = std::string(VELMOR_FIXTURE_DIR) + "/../../data/Textures/Vital.png";

// The values are picked to be hard to store. The quotes and angle brackets in the display name
// must be escaped in XML, the category holds a backslash, and 0.1 and 1/3 have no exact binary
// form, so they come back equal only if enough digits are written.
std::shared_ptr<VelmorInvisibleActor> Radio() {
  auto actor = std::make_shared<VelmorInvisibleActor>();
  actor->Name = "Radio";
  actor->DisplayName = "HQ \"Radio\" <1>";
  actor->PortraitTextureFilename = "Textures/Portraits/Radio.png";
  actor->PortraitU0 = 0.125f;
  actor->PortraitV0 = 0.1f;
  actor->PortraitU1 = 0.5f;
  actor->PortraitV1 = 1.0f / 3.0f;
  actor->CatalogueCategory = "Voices\\Command";
  actor->CatalogueName = "Radio";
  return actor;
}

// Floats are compared exactly, not within a tolerance, so a portrait corner that loses precision
// in a file or a clone fails. Position, direction and texture are not covered; tests that care
// about them check them separately.
void ExpectSameActor(const VelmorInvisibleActor& a, const VelmorInvisibleActor& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.DisplayName, b.DisplayName);
  EXPECT_EQ(a.PortraitTextureFilename, b.PortraitTextureFilename);
  EXPECT_EQ(a.PortraitU0, b.PortraitU0);
  EXPECT_EQ(a.PortraitV0, b.PortraitV0);
  EXPECT_EQ(a.PortraitU1, b.PortraitU1);
  EXPECT_EQ(a.PortraitV1, b.PortraitV1);
  EXPECT_EQ(a.CatalogueCategory, b.CatalogueCategory);
  EXPECT_EQ(a.CatalogueName, b.CatalogueName);
}

// Files and elements need no engine.
class InvisibleActorFileTest : public LoggedFolderTest {};

TEST_F(InvisibleActorFileTest, IsAnUnseenSpeakerOfItsOwnType) {
  VelmorInvisibleActor actor;
  EXPECT_EQ(actor.ObjectType, VelmorBaseObject::OBJECTTYPE_INVISIBLEACTOR);
  EXPECT_EQ(actor.GetStandardScriptFileLocation(), "Scripts/Behaviours/InvisibleActor.lua");
  // The four answers are added up, so a single 0 shows that none of these script kinds is
  // accepted.
  EXPECT_EQ(actor.AcceptsOnUseScripts() + actor.AcceptsOnDieScripts() +
                actor.AcceptsOnDestroyScripts() + actor.AcceptsOnCreateScripts(),
            0);
  EXPECT_EQ(actor.IsHappyToEndTurn(1), 1);
  EXPECT_EQ(VelmorInvisibleActor::LoadFromLibrary("Voices", "Radio"), nullptr);
  // Scale is not its own: it keeps none.
  actor.SetScale(3, 3, 3);
  // The 7s are sentinels: x still being 7 shows that GetScale wrote nothing to it, neither the 3
  // set before nor a default.
  float x = 7, y = 7, z = 7;
  actor.GetScale(x, y, z);
  EXPECT_EQ(x, 7.0f);
}

TEST_F(InvisibleActorFileTest, ElementInALevelCarriesItsOwnAndTheBaseAttributes) {
  auto actor = Radio();
  actor->SetPosition(12.5f, 0.25f, -3.75f);
  actor->SetStandardDirection(VelmorBaseObject::STANDARDDIRECTION_LEFT);
  XmlDocument doc = XmlDocument::Parse(
      "<VelmorLevel><LevelItem><Object/></LevelItem></VelmorLevel>", "Level.xml");
  // The first step goes from the root to LevelItem, the second to the empty Object that receives
  // the attributes.
  xmlNode* element = xmlFirstElementChild(xmlFirstElementChild(doc.Root()));
  // Two calls fill the same element: one writes the actor's own attributes, the other those of the
  // base object, such as position. Reading back needs the matching pair.
  actor->SaveToNode(element);
  actor->SaveBaseToNode(element);
  EXPECT_EQ(xml::Attribute(element, "PortraitU0"), "0.125000000");
  EXPECT_EQ(xml::Attribute(element, "ActorName"), "Radio");

  // The element is called Object here, so CreateFromNode does not insist on the actor's type name;
  // ImportFromFile does check the root of a file.
  auto back = VelmorInvisibleActor::CreateFromNode(element);
  ASSERT_NE(back, nullptr);
  back->LoadBaseFromNode(element);
  ExpectSameActor(*back, *actor);
  float x = 0, y = 0, z = 0;
  back->GetGlobalPosition(x, y, z);  // uninstantiated: the stored position
  EXPECT_EQ(x, 12.5f);
  EXPECT_EQ(y, 0.25f);
  EXPECT_EQ(z, -3.75f);
  EXPECT_EQ(back->StandardDirection, VelmorBaseObject::STANDARDDIRECTION_LEFT);
  EXPECT_EQ(back->GetQuaternion().y, actor->GetQuaternion().y);
  EXPECT_EQ(Log().find("**Warning**"), std::string::npos) << Log();
}

TEST_F(InvisibleActorFileTest, ElementWithoutPortraitGivesAnEmptyRectangle) {
  // The backslash in the path is deliberate: loading turns it into a forward slash.
  XmlDocument doc = XmlDocument::Parse(
      R"(<VelmorInvisibleActor ActorName="Voice" DisplayName="A voice" PortraitTextureFilename="Portraits\Voice.png"/>)",
      "Voice.xml");
  auto actor = VelmorInvisibleActor::CreateFromNode(doc.Root());
  EXPECT_EQ(actor->PortraitTextureFilename, "Portraits/Voice.png");
  EXPECT_EQ(actor->PortraitU0 + actor->PortraitV0 + actor->PortraitU1 + actor->PortraitV1, 0.0f);
  // A portrait file without its rectangle is reported, with the file and line.
  EXPECT_NE(Log().find("**Warning** - Voice.xml line 1: invisible actor \"Voice\": attribute "
                       "PortraitU0 missing"),
            std::string::npos)
      << Log();

  XmlDocument bare =
      XmlDocument::Parse(R"(<VelmorInvisibleActor ActorName="Bare" DisplayName=""/>)", "Bare.xml");
  // The log already holds the warning from the first actor, so it is compared with this snapshot.
  // An actor that names no portrait must add nothing to it.
  const std::string before = Log();
  auto plain = VelmorInvisibleActor::CreateFromNode(bare.Root());
  EXPECT_EQ(plain->PortraitTextureFilename, "");
  EXPECT_EQ(plain->PortraitV1, 0.0f);
  EXPECT_EQ(Log(), before);
}

TEST_F(InvisibleActorFileTest, OwnFileWrittenAndImported) {
  auto actor = Radio();
  const std::string path = dir.File("Radio.xml");
  ASSERT_EQ(actor->SaveToFile(path), 0);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos);
  EXPECT_NE(text.find("<VelmorInvisibleActor ActorName=\"Radio\""), std::string::npos);
  auto back = VelmorInvisibleActor::ImportFromFile(path);
  ASSERT_NE(back, nullptr);
  ExpectSameActor(*back, *actor);

  // An empty path writes nothing; Export writes the same file.
  EXPECT_EQ(actor->SaveToFile(""), 0);
  ASSERT_EQ(actor->Export(dir.File("Exported.xml")), 0);
  EXPECT_EQ(ReadFile(dir.File("Exported.xml")), text);
}

TEST_F(InvisibleActorFileTest, ImportRefusesWhatIsNotAnInvisibleActorFile) {
  EXPECT_EQ(VelmorInvisibleActor::ImportFromFile(dir.File("Missing.xml")), nullptr);
  EXPECT_EQ(VelmorInvisibleActor::ImportFromFile(dir.Dir()), nullptr);
  // The start tag is never closed, so the parser itself fails and the message goes to the error
  // log. The wrong root further down is well-formed XML and is reported in the ordinary log
  // instead.
  WriteFile(dir.File("Broken.xml"), "<VelmorInvisibleActor ActorName=\"x\"\n<oops>");
  EXPECT_EQ(VelmorInvisibleActor::ImportFromFile(dir.File("Broken.xml")), nullptr);
  EXPECT_NE(Errors().find("Broken.xml line"), std::string::npos) << Errors();
  WriteFile(dir.File("Other.xml"), "<?xml version=\"1.0\"?>\n<VelmorEntity/>");
  EXPECT_EQ(VelmorInvisibleActor::ImportFromFile(dir.File("Other.xml")), nullptr);
  EXPECT_NE(Log().find("Other.xml line 2: root element is not VelmorInvisibleActor"),
            std::string::npos)
      << Log();
}

TEST_F(InvisibleActorFileTest, LibraryValuesAreTakenOnce) {
  auto entry = Radio();
  entry->DisplayName = "Command";
  // The entry is planted directly under its category and name pair; both must match the actor's
  // catalogue fields for the lookup to find it.
  VelmorInvisibleActorStatistics::LibraryEntries()[{"Voices\\Command", "Radio"}] = entry;
  auto actor = std::make_shared<VelmorInvisibleActor>();
  actor->CatalogueCategory = "Voices\\Command";
  actor->CatalogueName = "Radio";
  actor->ConfirmStatsFromLibrary();
  EXPECT_EQ(actor->StatsConfirmed, 1);
  EXPECT_EQ(actor->DisplayName, "Command");
  EXPECT_EQ(actor->PortraitU1, 0.5f);
  // Changing the entry after the first confirmation shows whether a second call copies again.
  // StatsConfirmed is already 1, so the actor keeps "Command".
  entry->DisplayName = "Changed";
  actor->ConfirmStatsFromLibrary();
  EXPECT_EQ(actor->DisplayName, "Command");

  // Without both catalogue names nothing is looked up.
  auto unnamed = std::make_shared<VelmorInvisibleActor>();
  unnamed->CatalogueName = "Radio";
  unnamed->ConfirmStatsFromLibrary();
  EXPECT_EQ(unnamed->DisplayName, "");
}

// Instantiation makes the developer marker through the graphics engine.
class InvisibleActorTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    Start(640, 480, 1);
  }
};

TEST_F(InvisibleActorTest, InTheGameTheMarkerStaysHidden) {
  auto actor = Radio();
  actor->SetPosition(2, 0, 5);
  actor->Instantiate(1);
  ASSERT_NE(actor->BaseMesh, nullptr);
  EXPECT_EQ(actor->IsInstantiated(), 1);
  EXPECT_EQ(actor->BaseMesh->IsEnabled(), 0);
  float x = 0, y = 0, z = 0;
  actor->GetGlobalPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(z, 5.0f);
  // Enabling changes the actor's own state only; outside developer mode the marker stays hidden.
  actor->Enable();
  EXPECT_EQ(actor->IsEnabled(), 1);
  EXPECT_EQ(actor->BaseMesh->IsEnabled(), 0);
  actor->Disable();
  EXPECT_EQ(actor->IsEnabled(), 0);
  // Moving it moves the marker.
  actor->SetPosition(-1, 0, 4);
  actor->BaseMesh->GetGlobalPosition(x, y, z);
  EXPECT_FLOAT_EQ(x, -1.0f);
  // Instantiating again changes nothing.
  auto box = actor->BaseMesh;
  actor->Instantiate(1);
  EXPECT_EQ(actor->BaseMesh, box);
}

TEST_F(InvisibleActorTest, InDeveloperModeTheMarkerShowsWhileEnabled) {
  auto actor = Radio();
  // Developer mode is switched on before instantiation, so the marker is visible from the moment
  // it is made and then follows Enable and Disable.
  actor->EnableDevMode();
  actor->Instantiate(0);
  ASSERT_NE(actor->BaseMesh, nullptr);
  EXPECT_EQ(actor->BaseMesh->IsEnabled(), 1);
  actor->Disable();
  EXPECT_EQ(actor->BaseMesh->IsEnabled(), 0);
  actor->Enable();
  EXPECT_EQ(actor->BaseMesh->IsEnabled(), 1);
}

TEST_F(InvisibleActorTest, PreloadingLoadsThePortraitAndRefreshesFromTheLibraryOnce) {
  auto actor = Radio();
  actor->PortraitTextureFilename = kPortrait;
  actor->PreloadResources(1);
  EXPECT_EQ(actor->Preloaded, 1);
  EXPECT_EQ(actor->StatsConfirmed, 1);
  ASSERT_NE(actor->PortraitTexture, nullptr);
  // Kept to compare pointers: neither a second preload nor a later instantiation may replace the
  // texture already loaded.
  auto texture = actor->PortraitTexture;
  actor->PreloadResources(1);
  EXPECT_EQ(actor->PortraitTexture, texture);
  actor->Instantiate(1);
  EXPECT_EQ(actor->PortraitTexture, texture);
}

TEST_F(InvisibleActorTest, ClonesFollowTheSourceOnlyWhenAskedTo) {
  auto actor = Radio();
  actor->PortraitTextureFilename = kPortrait;
  actor->SetPosition(1, 2, 3);
  actor->SetStandardDirection(VelmorBaseObject::STANDARDDIRECTION_UP);
  actor->Enable();
  actor->Instantiate(1);

  // With 1 the clone stays uninstantiated and has no marker, even though its source has one; with
  // 0, further down, it is instantiated like the source. The loose clone still shares the source's
  // loaded texture.
  auto loose = actor->Clone(1);
  EXPECT_EQ(loose->IsInstantiated(), 0);
  EXPECT_EQ(loose->BaseMesh, nullptr);
  ExpectSameActor(*loose, *actor);
  EXPECT_EQ(loose->PortraitTexture, actor->PortraitTexture);
  EXPECT_NE(loose->PortraitTexture, nullptr);
  EXPECT_EQ(loose->YPos, 2.0f);
  // A y of 1 in a unit quaternion is a half turn about the vertical axis, which is what the
  // direction set on the source gives.
  EXPECT_EQ(loose->GetQuaternion().y, 1.0f);
  EXPECT_EQ(loose->Enabled, 1);

  auto placed = std::dynamic_pointer_cast<VelmorInvisibleActor>(actor->CloneBase(0));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->IsInstantiated(), 1);
  ASSERT_NE(placed->BaseMesh, nullptr);
  EXPECT_EQ(placed->BaseMesh->IsEnabled(), 0);
  placed->Destroy();
  loose->Destroy();
}

TEST_F(InvisibleActorTest, DestroyReleasesTheMarkerAndLeavesTheLevel) {
  auto level = std::make_shared<VelmorLevel>();
  std::weak_ptr<VelmorInvisibleActor> watch;
  {
    auto actor = Radio();
    actor->Instantiate(1);
    // Once the inner block ends, the level's list is what keeps the actor alive, while the weak
    // pointer only observes it.
    level->ObjectList[actor->Name] = actor;
    actor->ParentToLevel(level);
    watch = actor;
  }
  // The temporary from lock() holds the actor until the statement ends, so it survives its own
  // removal from the level's list during Destroy. After that no owner may be left, or the weak
  // pointer would not have expired.
  watch.lock()->Destroy();
  EXPECT_TRUE(level->ObjectList.empty());
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace velmor::test
