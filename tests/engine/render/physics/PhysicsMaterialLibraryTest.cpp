/*
 * Exercises the material library, an XML file of named materials and their pairwise interactions,
 * which the engine reads at start, writes on request and applies to the physics world as material
 * groups. A test that needs a library puts the file in its own folder before Start. Loading again
 * takes ShutdownPhysics, InitializePhysics and LoadPhysicsMaterialLibrary in that order, since
 * initializing alone reads no file. The table of materials is static and reached through
 * Material's lookups, and an interaction between two loaded materials is held by both, which is
 * why many checks read it from either side.
 */
#include <libxml/tree.h>

#include <filesystem>
#include <string>

#include "engine/files/DataFiles.h"
#include "engine/render/physics/VelmorPhysicsCollisionEvent.h"
#include "engine/render/physics/VelmorPhysicsMaterial.h"
#include "engine/render/physics/VelmorRigidBody.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

using Material = VelmorPhysicsMaterial;

// The body is inserted unchanged between the root tags, so a test can also pass text that is not
// well formed.
std::string Library(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<MaterialLibrary>\n" + body + "</MaterialLibrary>\n";
}

// A started engine whose working folder (where the library lives) is the test's own folder.
class MaterialLibraryTest : public EngineGraphicsTest {
 protected:
  void SetUp() override {
    EngineGraphicsTest::SetUp();
    working_ = std::make_unique<WorkingFolder>(dir.Path());
  }
  void TearDown() override {
    EngineGraphicsTest::TearDown();
    // Released last, so relative paths used during the base tear-down still resolve inside the
    // test's folder.
    working_.reset();
  }

  // The text must be in place before Start for the start-up load to see it; written later, it is
  // only a file on disk until the next load.
  void PutLibrary(const std::string& text) const {
    WriteFile(dir.File(Material::PathToLibrary), text);
  }
  std::string Read(const char* relative) const { return ReadFile(dir.File(relative)); }
  bool Exists(const char* relative) const { return std::filesystem::exists(dir.File(relative)); }

  // Held by pointer so that the change of folder begins and ends at set points in SetUp and
  // TearDown, not with the fixture object's own lifetime.
  std::unique_ptr<WorkingFolder> working_;
};

// Only Metal lists interactions, so whatever Wood ends up with must come from Metal's entry. Stone
// is named but never defined, and SomethingElse is an element the loader has to skip. The numbers
// are binary fractions, so they are read without rounding.
const std::string kTwoMaterials = Library(
    "<VelmorPhysicsMaterial Name=\"Metal\">\n"
    "  <Interaction SecondMaterialName=\"Wood\" Softness=\"0.25\" StaticFriction=\"0.5\" "
    "KineticFriction=\"0.375\" Bounciness=\"0.125\" CollisionsEnabled=\"True\" "
    "CollisionEventsEnabled=\"True\" OneEventPerPair=\"False\" CollisionDisabled=\"False\" "
    "ContinuousCollision=\"True\"/>\n"
    "  <Interaction SecondMaterialName=\"Stone\" Softness=\"0.5\"/>\n"
    "</VelmorPhysicsMaterial>\n"
    "<VelmorPhysicsMaterial Name=\"Wood\"/>\n"
    "<SomethingElse Name=\"Ignored\"/>\n");

TEST_F(MaterialLibraryTest, StartUpLoadsTheLibraryAndAppliesItsInteractionsToBothSides) {
  PutLibrary(kTwoMaterials);
  Start(800, 600, 1);
  // Two, not more: neither the undefined Stone nor the unknown element becomes a material.
  ASSERT_EQ(engine_->CountPhysicsMaterials(), 2);
  auto metal = Material::GetMaterialByName("Metal");
  auto wood = Material::GetMaterialByName("Wood");
  ASSERT_TRUE(metal && wood);
  // Groups from 1 in file order; group n is entry n - 1.
  EXPECT_EQ(metal->TVPhysicsHandle, 1);
  EXPECT_EQ(wood->TVPhysicsHandle, 2);
  // The first entry serves as the default material; with an empty library the default is null.
  EXPECT_EQ(Material::GetDefaultMaterial(), metal);
  // The physics world knows the group under the same name and number, so the table and the world
  // agree.
  EXPECT_EQ(engine_->TVPhysics->GetMaterialGroupByName("Wood"), 2);

  // Instantiating gave Wood its side of the pair, equal to Metal's.
  for (const auto& [self, other] : {std::pair{metal, "Wood"}, std::pair{wood, "Metal"}}) {
    auto i = self->GetInteraction(other);
    ASSERT_NE(i, nullptr) << self->Name;
    EXPECT_EQ(i->SecondMaterialName, other);
    EXPECT_FLOAT_EQ(i->Softness, 0.25f);
    EXPECT_FLOAT_EQ(i->StaticFriction, 0.5f);
    EXPECT_FLOAT_EQ(i->KineticFriction, 0.375f);
    EXPECT_FLOAT_EQ(i->Bounciness, 0.125f);
    EXPECT_EQ(i->CollisionsEnabled, 1);
    EXPECT_EQ(i->CollisionDisabled, 0);
    EXPECT_EQ(i->CollisionEventsEnabled, 1);
    EXPECT_EQ(i->OneEventPerPair, 0);
    EXPECT_EQ(i->ContinuousCollision, 1);
  }
  // An interaction with a material the library lacks is kept but applied to nothing.
  auto stone = metal->GetInteraction("Stone");
  ASSERT_NE(stone, nullptr);
  EXPECT_FLOAT_EQ(stone->Softness, 0.5f);
  EXPECT_EQ(Material::GetMaterialByName("Stone"), nullptr);
}

TEST_F(MaterialLibraryTest, WrittenAndReadBackGivesTheSameMaterialsAndInteractions) {
  Start(800, 600, 1);
  auto floor = engine_->CreatePhysicsMaterial("Floor");
  auto flesh = engine_->CreatePhysicsMaterial("Flesh");
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  // Setting one property creates the pair's interaction with the other values at their defaults:
  // the saved element below shows softness and bounciness 0 and collisions enabled, though only
  // friction was given.
  floor->SetMaterialInteractionFriction(*flesh, 0.9f, 0.7f);
  // A material may be paired with itself. The 0 turns collisions off, which is read back as
  // CollisionDisabled 1 after the reload.
  floor->SetMaterialInteractionCollision(*floor, 0);
  metal->SetMaterialInteractionEvents(*flesh, 1, 1, 0);
  metal->SetMaterialInteractionBounciness(*metal, 0.3f);
  metal->SetMaterialInteractionSoftness(*floor, 0.05f);
  metal->SetMaterialInteractionContinuousCollision(*floor, 1);
  ASSERT_EQ(engine_->SavePhysicsMaterialLibrary(), 0);
  // Kept for a byte comparison with the second save. Nine significant digits are enough to bring
  // any float back exactly: 0.9f is written as 0.899999976 and reads as the same float.
  const std::string saved = Read(Material::PathToLibrary);
  // Floats with nine significant digits, flags as True/False, attributes in the file's order.
  EXPECT_NE(saved.find("<Interaction SecondMaterialName=\"Flesh\" Softness=\"0.00000000\" "
                       "StaticFriction=\"0.899999976\" KineticFriction=\"0.699999988\" "
                       "Bounciness=\"0.00000000\" CollisionsEnabled=\"True\" "
                       "CollisionEventsEnabled=\"False\" OneEventPerPair=\"False\" "
                       "CollisionDisabled=\"False\" ContinuousCollision=\"False\"/>"),
            std::string::npos)
      << saved;

  // A fresh world and library from the file.
  engine_->ShutdownPhysics();
  engine_->InitializePhysics();
  // The load has to follow InitializePhysics, because the groups are created in the current world
  // and the restart emptied the table.
  ASSERT_EQ(engine_->LoadPhysicsMaterialLibrary(), 0);
  ASSERT_EQ(engine_->CountPhysicsMaterials(), 3);
  for (const char* name : {"Floor", "Flesh", "Metal"}) {
    auto loaded = Material::GetMaterialByName(name);
    ASSERT_NE(loaded, nullptr) << name;
  }
  // Metal was created third and is third in the file, so the order, and with it the group number,
  // survives the round trip.
  EXPECT_EQ(Material::GetMaterialByName("Metal")->TVPhysicsHandle, 3);
  // Saving again writes the same bytes: nothing was lost or changed on the way.
  ASSERT_EQ(engine_->SavePhysicsMaterialLibrary(), 0);
  EXPECT_EQ(Read(Material::PathToLibrary), saved);
  auto floorAgain = Material::GetMaterialByName("Floor");
  EXPECT_EQ(floorAgain->GetInteraction("Floor")->CollisionDisabled, 1);
  // Friction was set from Floor's side; reading it from Flesh shows that the reload restored both
  // sides.
  EXPECT_FLOAT_EQ(Material::GetMaterialByName("Flesh")->GetInteraction("Floor")->StaticFriction,
                  0.9f);
}

TEST_F(MaterialLibraryTest, EveryLoadRotatesTheBackups) {
  PutLibrary(kTwoMaterials);
  WriteFile(dir.File(Material::PathToBackup1), "one");
  WriteFile(dir.File(Material::PathToBackup2), "two");
  Start(800, 600, 1);
  // The load inside Start moved each backup up one place and copied the library into the first:
  // "one" went from 1 to 2, and "two" from 2 to 3.
  EXPECT_EQ(Read(Material::PathToBackup1), kTwoMaterials);
  EXPECT_EQ(Read(Material::PathToBackup2), "one");
  EXPECT_EQ(Read(Material::PathToBackup3), "two");
  engine_->ShutdownPhysics();
  engine_->InitializePhysics();
  // This second load pushes "two" out of the last place and moves "one" into it. Had
  // InitializePhysics loaded the library as well, there would have been two rotations and "one"
  // would be gone too.
  engine_->LoadPhysicsMaterialLibrary();
  EXPECT_EQ(Read(Material::PathToBackup1), kTwoMaterials);
  EXPECT_EQ(Read(Material::PathToBackup2), kTwoMaterials);
  EXPECT_EQ(Read(Material::PathToBackup3), "one");
  // Saving makes no backup.
  engine_->SavePhysicsMaterialLibrary();
  EXPECT_EQ(Read(Material::PathToBackup3), "one");
}

TEST_F(MaterialLibraryTest, ABrokenLibraryIsLoggedWithFileAndLineAndLoadsNothing) {
  // The Interaction tag is cut off before its closing bracket, so the parser runs into the root's
  // end tag while still inside it.
  const std::string broken = Library("<VelmorPhysicsMaterial Name=\"Metal\">\n<Interaction\n");
  PutLibrary(broken);
  WriteFile(dir.File(Material::PathToBackup1), "good backup");
  Start(800, 600, 1);
  // Metal's own start tag is complete, yet Metal is not created: a file that does not parse as a
  // whole contributes nothing.
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 0);
  const std::string errors = Errors();
  // The searched text stops before the number, so the test does not depend on which line the
  // parser blames.
  EXPECT_NE(errors.find("XML error in Materials/MaterialLibrary.xml line "), std::string::npos)
      << errors;
  // The broken file rotated nothing: the good backup is where it was.
  EXPECT_EQ(Read(Material::PathToBackup1), "good backup");
  EXPECT_FALSE(Exists(Material::PathToBackup2));
  // Bodies stay in the default group.
  auto body = engine_->CreateRigidBody(1.0f);
  EXPECT_EQ(body->GetMaterial(), nullptr);
}

TEST_F(MaterialLibraryTest, AMissingLibraryLeavesNoMaterialsAndNoBackups) {
  Start(800, 600, 1);
  EXPECT_EQ(engine_->CountPhysicsMaterials(), 0);
  EXPECT_EQ(Material::GetDefaultMaterial(), nullptr);
  EXPECT_FALSE(Exists(Material::PathToBackup1));
  // A missing file is a normal start with an empty library, unlike a broken one, which is logged.
  EXPECT_EQ(Errors(), "");
}

TEST_F(MaterialLibraryTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  Start(800, 600, 1);
  // Put in place after Start, so it is never loaded. It only serves as old contents for the save
  // to replace.
  PutLibrary("old contents");
  engine_->CreatePhysicsMaterial("Wood");
  ASSERT_EQ(engine_->SavePhysicsMaterialLibrary(), 0);
  EXPECT_NE(Read(Material::PathToLibrary).find("<VelmorPhysicsMaterial Name=\"Wood\"/>"),
            std::string::npos);
  int entries = 0;
  // Only the number of entries matters. The library itself is the one expected; a leftover
  // temporary file or a backup would make it two.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.File("Materials")))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(MaterialLibraryTest, SaveCreatesTheMaterialsFolderAndFailsCleanlyWhenItCannot) {
  Start(800, 600, 1);
  engine_->CreatePhysicsMaterial("Wood");
  ASSERT_EQ(engine_->SavePhysicsMaterialLibrary(), 0);
  EXPECT_TRUE(Exists(Material::PathToLibrary));
  // A folder where the file should be: the save fails with a log line, nothing is replaced.
  std::filesystem::remove(dir.File(Material::PathToLibrary));
  // A file cannot take the place of a folder, so the save fails whatever the user's rights are; a
  // test based on file permissions would not hold for a privileged user.
  std::filesystem::create_directories(dir.File(Material::PathToLibrary));
  // Failure is reported as -1, where a successful save answers 0; nothing is thrown.
  EXPECT_EQ(engine_->SavePhysicsMaterialLibrary(), -1);
  EXPECT_NE(Errors().find("MaterialLibrary.xml: cannot be written"), std::string::npos);
}

// The reader's flags: exactly "True" or "False", and of the two collision flags the later wins.
TEST_F(MaterialLibraryTest, InteractionReaderFlags) {
  struct Case {
    const char* attributes;
    int enabled, disabled, events;
  };
  // Each collision flag sets both fields, in attribute order. In the second row "True" gives 1/0
  // and CollisionDisabled then turns it into 0/1; in the third, 0/1 becomes 1/0. The last two rows
  // stay at 0/0, the state an interaction read from a node starts in: "true" in lower case is not
  // recognised and changes nothing, and neither does "1" for the events flag.
  const Case cases[] = {
      {"CollisionsEnabled=\"False\"", 0, 1, 0},
      {"CollisionsEnabled=\"True\" CollisionDisabled=\"True\"", 0, 1, 0},
      {"CollisionsEnabled=\"False\" CollisionDisabled=\"False\"", 1, 0, 0},
      {"CollisionsEnabled=\"true\" CollisionEventsEnabled=\"1\"", 0, 0, 0},
      {"CollisionEventsEnabled=\"True\"", 0, 0, 1},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string("<Interaction SecondMaterialName=\"X\" ") + c.attributes + "/>";
    const XmlDocument doc = XmlDocument::Parse(text, "case");
    auto i = VelmorPhysicsMaterialInteraction::CreateFromNode(doc.Root());
    EXPECT_EQ(i->CollisionsEnabled, c.enabled) << c.attributes;
    EXPECT_EQ(i->CollisionDisabled, c.disabled) << c.attributes;
    EXPECT_EQ(i->CollisionEventsEnabled, c.events) << c.attributes;
    EXPECT_EQ(i->SecondMaterialName, "X");
  }
}

TEST_F(MaterialLibraryTest, SettersKeepThePairSymmetricAndTellTheEngineOnce) {
  Start(800, 600, 1);
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  auto wood = engine_->CreatePhysicsMaterial("Wood");
  metal->SetMaterialInteractionCollision(*wood, 0);
  for (const auto& [self, other] : {std::pair{metal, "Wood"}, std::pair{wood, "Metal"}}) {
    auto i = self->GetInteraction(other);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->CollisionDisabled, 1);
    EXPECT_EQ(i->CollisionsEnabled, 0);
  }
  // Called from Wood's side, this also undoes the disabling above: collisions go from 0 back to 1,
  // and Metal's copy shows both changes.
  wood->SetMaterialInteractionEvents(*metal, 1, 0, 0);
  EXPECT_EQ(metal->GetInteraction("Wood")->CollisionsEnabled, 1);
  EXPECT_EQ(metal->GetInteraction("Wood")->CollisionEventsEnabled, 1);
  // A material with itself holds one interaction.
  metal->SetMaterialInteractionBounciness(*metal, 0.5f);
  // One entry for Wood and one for Metal itself. Treating the self pair as two sides must not add
  // a second entry.
  EXPECT_EQ(metal->InteractionMap.size(), 2u);
  EXPECT_FLOAT_EQ(metal->GetInteraction("Metal")->Bounciness, 0.5f);
}

TEST_F(MaterialLibraryTest, DisabledCollisionBetweenMaterialsLetsABodyFallThrough) {
  Start(800, 600, 1);
  auto ground = engine_->CreatePhysicsMaterial("Ground");
  auto ghost = engine_->CreatePhysicsMaterial("Ghost");
  // With mass 0 the floor stays where it is, while the cube of mass 1 falls on it.
  auto floor = engine_->CreateRigidBody(0.0f);
  floor->AddBox(cTV_3DVECTOR::create(-5, -1, -5), cTV_3DVECTOR::create(5, 0, 5));
  floor->SetMaterial(ground);
  auto cube = engine_->CreateRigidBody(1.0f);
  cube->AddBox(cTV_3DVECTOR::create(-0.5f, -0.5f, -0.5f), cTV_3DVECTOR::create(0.5f, 0.5f, 0.5f));
  cube->SetPosition(0, 1, 0);
  cube->SetMaterial(ghost);
  for (int i = 0; i < 60; ++i) engine_->UpdatePhysics(1.0f / 60.0f);
  EXPECT_NEAR(cube->GetPosition().y, 0.5f, 0.1f);
  // Changing the pair acts on the resting contact at once.
  ground->SetMaterialInteractionCollision(*ghost, 0);
  for (int i = 0; i < 60; ++i) engine_->UpdatePhysics(1.0f / 60.0f);
  // From rest at about 0.5 the cube falls some five units in this second, to about -4.6. The slab
  // ends at y = -1, so a centre below that has passed right through it.
  EXPECT_LT(cube->GetPosition().y, -1.0f);
}

TEST_F(MaterialLibraryTest, RenameRekeysTheOtherSideAndCreateReusesAFreedSlot) {
  Start(800, 600, 1);
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  auto wood = engine_->CreatePhysicsMaterial("Wood");
  metal->SetMaterialInteractionSoftness(*wood, 0.2f);
  // Interactions are keyed by the other material's name, so the rename must also move Wood's entry
  // from "Metal" to "Steel" and update the name stored in it, or the pair could no longer be found
  // from Wood's side.
  metal->SetName("Steel");
  EXPECT_EQ(Material::GetMaterialByName("Metal"), nullptr);
  EXPECT_EQ(Material::GetMaterialByName("Steel"), metal);
  EXPECT_EQ(wood->GetInteraction("Metal"), nullptr);
  ASSERT_NE(wood->GetInteraction("Steel"), nullptr);
  EXPECT_EQ(wood->GetInteraction("Steel")->SecondMaterialName, "Steel");
  EXPECT_FLOAT_EQ(wood->GetInteraction("Steel")->Softness, 0.2f);

  // A uniquified name is found by name though the engine's group carries the requested one.
  auto wood1 = engine_->CreatePhysicsMaterial("Wood");
  EXPECT_EQ(wood1->Name, "Wood1");
  EXPECT_EQ(Material::GetMaterialByName("Wood1"), wood1);

  // Wood holds entry 1, which is group 2. Stone takes over that gap instead of being added after
  // Wood1 in entry 2.
  wood->Destroy();
  auto stone = engine_->CreatePhysicsMaterial("Stone");
  EXPECT_EQ(stone->TVPhysicsHandle, 2);
  EXPECT_EQ(Material::Materials[1], stone);
}

TEST_F(MaterialLibraryTest, MaterialFromNodeJoinsTheLibraryUnderItsOwnGroup) {
  Start(800, 600, 1);
  auto metal = engine_->CreatePhysicsMaterial("Metal");
  // Metal is listed twice, and the later entry wins: the map ends with one interaction of softness
  // 0.3. The Other element is skipped.
  const XmlDocument doc = XmlDocument::Parse(
      "<VelmorPhysicsMaterial Name=\"Glass\"><Interaction SecondMaterialName=\"Metal\" "
      "Softness=\"0.1\"/><Interaction SecondMaterialName=\"Metal\" Softness=\"0.3\"/><Other/>"
      "</VelmorPhysicsMaterial>",
      "node");
  auto glass = engine_->CreatePhysicsMaterialFromNode(doc.Root());
  ASSERT_NE(glass, nullptr);
  // Metal holds entry 0, so Glass takes the next free one, index 1, and with it group 2, as a
  // material created by name would.
  EXPECT_EQ(glass->TVPhysicsHandle, 2);
  EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(1), glass);
  ASSERT_EQ(glass->InteractionMap.size(), 1u);
  EXPECT_FLOAT_EQ(glass->GetInteraction("Metal")->Softness, 0.3f);
  // The next material still gets the group its entry stands for.
  auto wood = engine_->CreatePhysicsMaterial("Wood");
  EXPECT_EQ(wood->TVPhysicsHandle, 3);
  EXPECT_EQ(engine_->GetPhysicsMaterialByIndex(wood->GetIndex()), wood);
  EXPECT_EQ(Material::LoadFromFile("x"), nullptr);
  EXPECT_EQ(metal->SaveToFile("x"), 0);
}

TEST_F(MaterialLibraryTest, TheDemoLibraryLoadsSymmetric) {
  // The path is built from VELMOR_FIXTURE_DIR because SetUp has already moved the working folder
  // to the test's own.
  const std::string demo =
      ReadFile(std::string(VELMOR_FIXTURE_DIR) + "/../../data/Materials/MaterialLibrary.xml");
  // Stops here on an empty read, which would otherwise appear further down as a puzzling material
  // count of 0.
  ASSERT_FALSE(demo.empty());
  PutLibrary(demo);
  Start(800, 600, 1);
  ASSERT_EQ(engine_->CountPhysicsMaterials(), 5);
  for (const char* a : {"Floor", "Wall", "Wood", "Metal", "Flesh"}) {
    auto ma = Material::GetMaterialByName(a);
    ASSERT_NE(ma, nullptr) << a;
    // Runs through all 25 ordered pairs, each material with itself included, so a missing or
    // one-sided interaction is named in the failure message.
    for (const char* b : {"Floor", "Wall", "Wood", "Metal", "Flesh"}) {
      auto ab = ma->GetInteraction(b);
      auto ba = Material::GetMaterialByName(b)->GetInteraction(a);
      ASSERT_TRUE(ab && ba) << a << "-" << b;
      EXPECT_FLOAT_EQ(ab->StaticFriction, ba->StaticFriction) << a << "-" << b;
      EXPECT_EQ(ab->CollisionsEnabled, ba->CollisionsEnabled) << a << "-" << b;
      // In this library the two flags are opposites: 1 with 0, or 0 with 1.
      EXPECT_EQ(ab->CollisionsEnabled, 1 - ab->CollisionDisabled);
    }
  }
  EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace velmor::test
