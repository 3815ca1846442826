// Entity and area elements read and written, their bad inputs, the rules of hit points and
// blasts, the barrels command's Lua, and the occlusion count.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionController.h"
#include "game/world/level/VelmorOcclusionManager.h"
#include "game/world/objects/VelmorBoundingBox.h"
#include "tests/support/Files.h"
#include "tests/support/ProgramFolderTestSupport.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

using Mechanism = VelmorEntityControlMechanism;

// Parses small pieces of XML into entities and areas, checks the fields they give and the elements
// written back, and then tries rules that work on objects built in code: damage, blast timing,
// generated Lua, area lookup and occlusion. Bad input shows up in two places, in the field values
// and in Log(), whose messages carry the document's name and line. Tests that need a level set the
// static VelmorGame::CurrentLevel and reset it themselves, so that no level is carried into the
// next test.
class EntityXmlTest : public ProgramFolderTest {
 protected:
  std::shared_ptr<VelmorEntity> ReadEntity(const std::string& xml) {
    doc_ = XmlDocument::Parse(xml, "Entity.xml");
    return VelmorEntity::CreateFromNode(doc_.Root());
  }
  std::shared_ptr<VelmorArea> ReadArea(const std::string& xml) {
    doc_ = XmlDocument::Parse(xml, "Area.xml");
    return VelmorArea::CreateFromNode(doc_.Root());
  }
  // Kept in the fixture so that the parsed nodes outlive the helper that read them.
  XmlDocument doc_;
};

TEST_F(EntityXmlTest, TypesChooseTheClassAndAnUnknownTypeIsLoggedAndMakesNone) {
  // A missing type, "None" and an empty text all mean the general class. Only a text that is
  // present and not known is an error.
  for (const char* type : {"", " EntityType=\"None\"", " EntityType=\"\""}) {
    auto e = ReadEntity(std::string("<VelmorEntity EntityName=\"Box\"") + type + "/>");
    ASSERT_TRUE(e) << type;
    EXPECT_NE(dynamic_cast<VelmorGeneralEntity*>(e.get()), nullptr);
    EXPECT_EQ(e->EntityType, VelmorEntity::ENTITYTYPE_NONE);
  }
  EXPECT_EQ(ReadEntity("<VelmorEntity EntityType=\"Ammo\"/>")->EntityType,
            VelmorEntity::ENTITYTYPE_AMMO);
  // An unknown type gives a null pointer, so a caller has to test the result before using it.
  EXPECT_FALSE(ReadEntity("<VelmorEntity EntityName=\"Ufo\" EntityType=\"Spaceship\"/>"));
  const std::string log = Log();
  EXPECT_NE(log.find("Entity.xml line 1: entity \"Ufo\" has the unknown type \"Spaceship\""),
            std::string::npos)
      << log;
}

TEST_F(EntityXmlTest, AttributesReadAsTheElementSays) {
  auto e = ReadEntity(
      "<VelmorEntity EntityName=\"Door\" Useable=\"true\" Attackable=\"True\" "
      "BaseMeshFilenameAndPath=\"Meshes\\Props\\Door.tvm\" ExplosionType=\"NONE\" "
      "Enabled=\"Yes\" HitPoints=\"7\"/>");
  ASSERT_TRUE(e);
  // Flags compare the exact text: "true" leaves Useable at 0, while "True" sets Attackable.
  // Enabled is looser, since "Yes" switches it on and "False", at the end of this test, switches
  // it off.
  EXPECT_EQ(e->Useable, 0);
  EXPECT_EQ(e->Attackable, 1);
  EXPECT_EQ(e->Enabled, 1);
  // Backslashes in a path become forward slashes on reading.
  EXPECT_EQ(e->BaseMeshFilenameAndPath, "Meshes/Props/Door.tvm");
  // The text "NONE" reads as the normal explosion type.
  EXPECT_EQ(e->ExplosionType, VelmorEntity::EXPLOSIONTYPE_NORMAL);
  EXPECT_EQ(e->HitPoints, 7);
  // A scale that is not in the element reads as 0, not as 1.
  EXPECT_EQ(e->BaseScale, 0.0f);
  EXPECT_EQ(e->AllOneShadowBrush, 1);
  // Without a shadow brush element there is still one group, and -1 marks it as matched to no base
  // brush.
  EXPECT_EQ(e->ShadowBrushInfo, std::vector<int>{-1});
  EXPECT_EQ(ReadEntity("<VelmorEntity Enabled=\"False\"/>")->Enabled, 0);
}

TEST_F(EntityXmlTest, WrittenEntityReadsBackWithEveryField) {
  auto e = std::make_shared<VelmorGeneralEntity>();
  e->Name = "Barrel";
  e->DisplayName = "Fuel barrel";
  e->Enabled = 1;
  e->BaseMeshFilenameAndPath = "Meshes/Props/Barrel.tvm";
  e->BaseScale = 2.0f;
  e->PhysicsOffsetY = 0.5f;
  e->HitPoints = 12;
  e->Useable = 1;
  e->UseNodeOffsetX = -1;
  e->ObstructPaths = 1;
  e->ExplosionType = VelmorEntity::EXPLOSIONTYPE_EMP;
  e->ExplosionRadius = 3.0f;
  e->Mass = 4.5f;
  e->PhysicsMaterialName = "Metal";
  // Chosen because it does not come back as it was set; see the check on the body type below.
  e->PhysicsControlMechanism->BodyType = Mechanism::PHYSICSBODYTYPE_BOUNDINGBOX;
  e->PhysicsControlMechanism->ContinuousCollision = 1;
  // Sizes the brush lists for two groups. The shadow list is not touched after this, so the two -1
  // entries checked at the end come from here.
  e->InitBrushInfo(2);
  e->BaseBrushCategoryInfo = {"Props", "*"};
  e->BaseBrushNameInfo = {"Rust", "*"};
  e->BaseFallbackBrushCategoryInfo = {"Props", ""};
  e->BaseFallbackBrushNameInfo = {"RustFB", ""};
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorEntity"), nullptr);
  // xmlNewDocNode only ties the node to the document; this call links it into the tree as the
  // root, so that it is freed with the document.
  xmlDocSetRootElement(doc.get(), root);
  e->SaveToNode(root);
  auto r = VelmorEntity::CreateFromNode(root);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Name, "Barrel");
  EXPECT_EQ(r->DisplayName, "Fuel barrel");
  EXPECT_EQ(r->BaseMeshFilenameAndPath, e->BaseMeshFilenameAndPath);
  EXPECT_EQ(r->BaseScale, 2.0f);
  EXPECT_EQ(r->PhysicsOffsetY, 0.5f);
  EXPECT_EQ(r->HitPoints, 12);
  EXPECT_EQ(r->Useable, 1);
  EXPECT_EQ(r->UseNodeOffsetX, -1);
  EXPECT_EQ(r->ObstructPaths, 1);
  EXPECT_EQ(r->ExplosionType, VelmorEntity::EXPLOSIONTYPE_EMP);
  EXPECT_EQ(r->ExplosionRadius, 3.0f);
  EXPECT_EQ(r->Mass, 4.5f);
  EXPECT_EQ(r->PhysicsMaterialName, "Metal");
  // A self-controlled box is made by the game only: the file gives its no-control form.
  EXPECT_EQ(r->PhysicsControlMechanism->BodyType, Mechanism::PHYSICSBODYTYPE_NOCONTROLBOUNDINGBOX);
  // Unlike the body type, the collision flag comes back as it was saved.
  EXPECT_EQ(r->PhysicsControlMechanism->ContinuousCollision, 1);
  EXPECT_EQ(r->BaseBrushNameInfo, e->BaseBrushNameInfo);
  EXPECT_EQ(r->BaseFallbackBrushNameInfo, e->BaseFallbackBrushNameInfo);
  EXPECT_EQ(r->ShadowBrushInfo, (std::vector<int>{-1, -1}));
}

TEST_F(EntityXmlTest, BrushChildrenDeriveFallbacksAndBadNumbersAreLoggedNotRead) {
  auto e = ReadEntity(
      "<VelmorEntity EntityName=\"Crate\">\n"
      " <BrushProperties AllOneBaseBrush=\"False\">\n"
      "  <Brush1 BrushName=\"Wood\" BrushCategory=\"Props\"/>\n"
      "  <Brush0 BrushName=\"*\" BrushCategory=\"Props\"/>\n"
      "  <Brush-1 BrushName=\"Bad\"/>\n"
      "  <Brush7 BrushName=\"Far\"/>\n"
      " </BrushProperties>\n"
      " <ShadowBrushProperties AllOneShadowBrush=\"\"><Brush9 MatchingShadowBaseBrush=\"1\"/>"
      "</ShadowBrushProperties>\n"
      "</VelmorEntity>");
  ASSERT_TRUE(e);
  // The four groups come from the four child elements, whatever their numbers, so the valid
  // indexes are 0 to 3 and both Brush-1 and Brush7 fall outside.
  ASSERT_EQ(e->BaseBrushNameInfo.size(), 4u);
  // The number in the element's name picks the group, not its place: Brush1 comes first in the
  // text but fills index 1. Its fallback is the brush name with "FB" added, in the same category.
  EXPECT_EQ(e->BaseFallbackBrushNameInfo[1], "WoodFB");
  EXPECT_EQ(e->BaseFallbackBrushCategoryInfo[1], "Props");
  // The name "*" gets no derived fallback.
  EXPECT_EQ(e->BaseFallbackBrushNameInfo[0], "");
  // Groups 2 and 3 have no element of their own and stay empty; the two rejected elements are not
  // moved into them.
  EXPECT_EQ(e->BaseBrushNameInfo[2], "");
  EXPECT_EQ(e->BaseBrushNameInfo[3], "");
  EXPECT_EQ(e->AllOneShadowBrush, 1);
  // One child element makes one group, so Brush9 is out of range and its value 1 is not stored.
  EXPECT_EQ(e->ShadowBrushInfo, std::vector<int>{-1});
  const std::string log = Log();
  EXPECT_NE(log.find("Entity.xml line 5: brush element Brush-1 names no group of 4"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Entity.xml line 6: brush element Brush7"), std::string::npos) << log;
  EXPECT_NE(log.find("Entity.xml line 8: brush element Brush9 names no group of 1"),
            std::string::npos)
      << log;
}

TEST_F(EntityXmlTest, BodyKindsReadAndWriteAsTheirTable) {
  struct Case {
    const char* text;
    int read;
  };
  // The plain names BOX to CONVEXHULL read as the no-control kinds 7 to 10, the same values as
  // their NOCONTROL names. The manual and static kinds keep their own numbers, and an unknown text
  // leaves a new mechanism at 0.
  const Case cases[] = {{"NONE", 0},
                        {"BOX", 7},
                        {"SPHERE", 8},
                        {"CYLINDER", 9},
                        {"CONVEXHULL", 10},
                        {"MANUALBOUNDINGBOX", 5},
                        {"MANUALBOUNDINGSPHERE", 6},
                        {"NOCONTROLBOX", 7},
                        {"STATICCONVEXHULL", 11},
                        {"WOBBLY", 0}};
  for (const Case& c : cases) {
    auto e = ReadEntity(std::string("<VelmorEntity><ControlMechanism BodyType=\"") + c.text +
                        "\"/></VelmorEntity>");
    EXPECT_EQ(e->PhysicsControlMechanism->BodyType, c.read) << c.text;
    EXPECT_EQ(e->PhysicsControlMechanism->ContinuousCollision, 0);
  }
  // Writing and reading are not inverse for kind 1: it is written as "BOX", which reads back as 7.
  EXPECT_EQ(Mechanism::BodyTypeText(1), "BOX");
  // The kinds end at 11, so 12 has no text.
  EXPECT_EQ(Mechanism::BodyTypeText(12), "");
  Mechanism m;
  m.BodyType = 9;
  m.ContinuousCollision = 1;
  EXPECT_EQ(m.Clone()->BodyType, 9);
  // A clone takes the body type but starts with continuous collision off.
  EXPECT_EQ(m.Clone()->ContinuousCollision, 0);
}

// The control mechanism's two attributes, read over a mechanism that holds a manual box and
// continuous collision, and written for every value.
TEST_F(EntityXmlTest, ControlMechanismAttributesReadAndWriteByTheirRules) {
  // Starts from values that differ from the defaults and loads an element with a single attribute,
  // so a result shows whether each field was set, kept or reset.
  const auto read = [](const char* attribute, const char* text) {
    const XmlDocument doc = OneAttribute("ControlMechanism", attribute, text);
    Mechanism m;
    m.BodyType = Mechanism::PHYSICSBODYTYPE_MANUALBOUNDINGBOX;
    m.ContinuousCollision = 1;
    m.LoadFromNode(doc.Root());
    return m;
  };
  struct Case {
    const char* text;
    int read;
  };
  // A result of 5 means the manual box was kept: a missing, empty or unknown text changes nothing.
  // The match is exact, so "box" in small letters and " BOX" with a leading space count as
  // unknown.
  const Case kinds[] = {{nullptr, 5},
                        {"", 5},
                        {"box", 5},
                        {"NONE", 0},
                        {"BOX", 7},
                        {"SPHERE", 8},
                        {"CYLINDER", 9},
                        {"CONVEXHULL", 10},
                        {"MANUALBOUNDINGSPHERE", 6},
                        {"NOCONTROLBOX", 7},
                        {"NOCONTROLSPHERE", 8},
                        {"NOCONTROLCYLINDER", 9},
                        {"NOCONTROLCONVEXHULL", 10},
                        {"STATICCONVEXHULL", 11},
                        {" BOX", 5}};
  for (const Case& c : kinds) {
    const Mechanism m = read("BodyType", c.text);
    EXPECT_EQ(m.BodyType, c.read) << (c.text ? c.text : "(missing)");
    // The flag follows another rule than the body type: with its attribute missing it is reset to
    // 0, not kept at 1.
    EXPECT_EQ(m.ContinuousCollision, 0) << (c.text ? c.text : "(missing)");
  }
  // Only the exact text "True" gives 1; "true" and "1" read as 0.
  const Case flags[] = {{nullptr, 0}, {"True", 1}, {"False", 0}, {"true", 0}, {"1", 0}, {"", 0}};
  for (const Case& c : flags) {
    const Mechanism m = read("ContinuousCollision", c.text);
    EXPECT_EQ(m.ContinuousCollision, c.read) << (c.text ? c.text : "(missing)");
    EXPECT_EQ(m.BodyType, 5) << (c.text ? c.text : "(missing)");
  }
  // Saves into an empty element, so the text returned holds just the attributes that SaveToNode
  // wrote.
  const auto written = [](int bodyType, int continuous) {
    XmlDocument doc = XmlDocument::Parse("<ControlMechanism/>", "Entity.xml");
    Mechanism m;
    m.BodyType = bodyType;
    m.ContinuousCollision = continuous;
    m.SaveToNode(doc.Root());
    return ElementText(doc.Root());
  };
  EXPECT_EQ(written(1, 1), "<ControlMechanism BodyType=\"BOX\" ContinuousCollision=\"True\"/>");
  EXPECT_EQ(written(0, 0), "<ControlMechanism BodyType=\"NONE\" ContinuousCollision=\"False\"/>");
  // A flag that is neither 0 nor 1 writes no attribute, and the same holds for a body type outside
  // 0 to 11 in the next two lines.
  EXPECT_EQ(written(10, 2), "<ControlMechanism BodyType=\"NOCONTROLCONVEXHULL\"/>");
  EXPECT_EQ(written(12, -1), "<ControlMechanism/>");
  EXPECT_EQ(written(-1, 1), "<ControlMechanism ContinuousCollision=\"True\"/>");
  // The index of each name is its body type number, so the order here is part of the check.
  const char* const names[] = {"NONE",
                               "BOX",
                               "SPHERE",
                               "CYLINDER",
                               "CONVEXHULL",
                               "MANUALBOUNDINGBOX",
                               "MANUALBOUNDINGSPHERE",
                               "NOCONTROLBOX",
                               "NOCONTROLSPHERE",
                               "NOCONTROLCYLINDER",
                               "NOCONTROLCONVEXHULL",
                               "STATICCONVEXHULL"};
  for (int kind = 0; kind < 12; ++kind) {
    EXPECT_EQ(written(kind, 0), std::string("<ControlMechanism BodyType=\"") + names[kind] +
                                    "\" ContinuousCollision=\"False\"/>");
  }
}

TEST_F(EntityXmlTest, CloneCopiesWhatItShouldAndCloneToKeepsTheDisplayName) {
  auto e = ReadEntity(
      "<VelmorEntity EntityName=\"Crate\" DisplayName=\"Crate\" UnMissable=\"True\" "
      "HitPoints=\"5\" ExplosionRadius=\"2.5\" HasInventory=\"True\"/>");
  auto c = e->Clone(1);
  ASSERT_TRUE(c);
  // UnMissable was read as "True" but is not carried into the clone, while hit points, radius and
  // inventory are.
  EXPECT_EQ(c->UnMissable, 0);
  EXPECT_EQ(c->HitPoints, 5);
  EXPECT_EQ(c->ExplosionRadius, 2.5f);
  EXPECT_EQ(c->HasInventory, 1);
  // CloneTo fills an entity that already exists: it takes over the name but leaves the target's
  // display name, and its inventory flag stays 0 although the source has 1.
  VelmorGeneralEntity target;
  target.DisplayName = "Mine";
  e->CloneTo(target, 1);
  EXPECT_EQ(target.Name, "Crate");
  EXPECT_EQ(target.DisplayName, "Mine");
  EXPECT_EQ(target.HasInventory, 0);
}

TEST_F(EntityXmlTest, UseCostHitPointsAndExplosionDamage) {
  VelmorGeneralEntity e;
  e.UseAPCost = 8;
  EXPECT_EQ(e.GetUseAPCost(), 8);
  e.HasInventory = 1;
  // An entity with an inventory costs 5 to use, whatever its own UseAPCost of 8 says.
  EXPECT_EQ(e.GetUseAPCost(), 5);
  VelmorGeneralEntity tough;
  // Hit points of -1 mark an entity that injury does not wear down; 10 points of damage leave it
  // at -1.
  tough.HitPoints = -1;
  tough.Injure(10);
  EXPECT_EQ(tough.HitPoints, -1);
  VelmorGeneralEntity crate;
  crate.HitPoints = 11;
  crate.Injure(10);
  EXPECT_EQ(crate.HitPoints, 1);
  struct Case {
    float x;
    int left;
  };
  // Minimum 2, maximum 10, radius 4: at the centre 10, half-way 6, at the edge nothing.
  for (const Case c : {Case{0.0f, 90}, Case{2.0f, 94}, Case{4.0f, 100}}) {
    VelmorGeneralEntity target;
    target.HitPoints = 100;
    target.XPos = c.x;
    // The target lies on the X axis, so x is its distance from the blast. At 2 of 4 the damage is
    // midway between 10 and 2, which leaves 100 - 6 = 94. At 4 not even the minimum of 2 is dealt.
    target.TakeExplosionDamage(cTV_3DVECTOR{0.0f, 0.0f, 0.0f}, 4.0f, 2.0f, 10.0f);
    EXPECT_EQ(target.HitPoints, c.left) << c.x;
  }
}

TEST_F(EntityXmlTest, BlastTakesEffectAfterItsShareOfTheDuration) {
  // stepsBeforeBlast counts the updates after which the entity is still exploding. A normal blast
  // of 2 s waits 0.5 s, which is two steps, and lands on the third update; stun and EMP wait 1 s
  // and land on the fifth. With no duration it lands on the first.
  struct Case {
    int type;
    float duration;
    int stepsBeforeBlast;
  };
  // Steps of 0.25 s: a normal blast waits a quarter, stun and EMP half of the duration.
  for (const Case c : {Case{VelmorEntity::EXPLOSIONTYPE_NORMAL, 2.0f, 2},
                       Case{VelmorEntity::EXPLOSIONTYPE_STUN, 2.0f, 4},
                       Case{VelmorEntity::EXPLOSIONTYPE_EMP, 2.0f, 4},
                       Case{VelmorEntity::EXPLOSIONTYPE_NORMAL, 0.0f, 0}}) {
    auto e = std::make_shared<VelmorGeneralEntity>();
    e->ExplosionType = c.type;
    e->ExplosionDuration = c.duration;
    e->Explode();
    int steps = 0;
    // The limit of 20 ends the loop as a failed check instead of letting it hang if the blast
    // never lands.
    while (e->Exploding == 1 && steps < 20) {
      e->UpdateExploding(0.25f);
      if (e->Exploding == 1) ++steps;
    }
    EXPECT_EQ(steps, c.stepsBeforeBlast) << c.type << " " << c.duration;
  }
}

TEST_F(EntityXmlTest, BarrelsCommandEscapesNamesAndWritesIntoTheUserDataFolder) {
  VelmorGame::DataFolder = dir.Dir() + "/";
  auto level = std::make_shared<VelmorLevel>();
  level->setName("Demo");
  // Puts the entity straight into the level's object list under its name, which is where the
  // command looks for barrels.
  auto add = [&](const std::string& name, const std::string& hit) {
    auto e = std::make_shared<VelmorGeneralEntity>();
    e->Name = name;
    e->OnHitEventName = hit;
    level->ObjectList[name] = e;
    return e;
  };
  // Only the first of these four should get a function. Barrel2 already has a hit event, the third
  // name would break out of the quoted Lua string, and the crate is no barrel.
  auto plain = add("Barrel", "");
  add("Barrel2", "Demo_Barrel2_OnHit");
  add("Barrel\")\nos.exit()--", "");
  add("Crate", "");
  VelmorGame::CurrentLevel = level;
  const std::string path = VelmorEntity::MakeBarrelsExplode();
  VelmorGame::CurrentLevel.reset();
  EXPECT_EQ(path, dir.Dir() + "/ExtraCode.lua");
  const std::string code = ReadFile(path);
  // The function's name is built from the level, the entity and "OnHit", here Demo_Barrel_OnHit.
  // Comparing the whole file also proves that nothing was written for the other three.
  EXPECT_EQ(code,
            "\nfunction Demo_Barrel_OnHit()\n"
            "\tlocal B=VelmorLevel:GetEntityByName(\"Barrel\")\n"
            "\tB:Explode()\nend\n\n");
  // The barrel itself is changed too: it becomes attackable and gets a blast radius and a particle
  // effect.
  EXPECT_EQ(plain->Attackable, 1);
  EXPECT_EQ(plain->ExplosionRadius, 3.0f);
  EXPECT_EQ(plain->OnExplodeParticleSystemName, "Explosion5");
  // The name that cannot be used is reported in the log rather than dropped in silence.
  EXPECT_NE(Log().find("cannot name a Lua function"), std::string::npos);
}

TEST_F(EntityXmlTest, AreaElementRoundTripsAndAMissingBaseScaleReadsZero) {
  auto a = ReadArea(
      "<VelmorArea AreaName=\"Yard\" FloorMeshFilenameAndPath=\"Meshes\\Floor.tvm\" "
      "FloorScale=\"2\" PhysicsMaterial=\"Stone\"/>");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Name, "Yard");
  EXPECT_EQ(a->FloorMeshFilenameAndPath, "Meshes/Floor.tvm");
  EXPECT_EQ(a->FloorScale, 2.0f);
  // Missing scales read as 0 for areas as well; for BaseScale the log also says so, with the
  // area's name and line.
  EXPECT_EQ(a->PhysicsScale, 0.0f);
  EXPECT_EQ(a->BaseScale, 0.0f);
  EXPECT_EQ(a->ShadowBrushInfo, std::vector<int>{-1});
  EXPECT_NE(Log().find("Area.xml line 1: area \"Yard\" has no BaseScale"), std::string::npos);
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorArea"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  a->SaveToNode(root);
  // No base mesh: no brush children.
  EXPECT_TRUE(xml::ChildElements(root).empty());
  // Reading the written element back shows that the path keeps its forward slashes and that the
  // material returns under the attribute it was read from.
  auto r = VelmorArea::CreateFromNode(root);
  EXPECT_EQ(r->FloorMeshFilenameAndPath, "Meshes/Floor.tvm");
  EXPECT_EQ(r->PhysicsMaterialName, "Stone");
  EXPECT_EQ(r->FloorScale, 2.0f);
}

TEST_F(EntityXmlTest, AreasAnswerGroundPointsAndBoxesEdgesIncluded) {
  auto level = std::make_shared<VelmorLevel>();
  auto yard = std::make_shared<VelmorArea>();
  yard->GlobalBoundingBox = VelmorBoundingBox::Create({0, 0, 0}, {4, 1, 4});
  yard->GlobalBoundingBox->SetBox({0, 0, 0}, {4, 1, 4});
  level->ObjectList["Yard"] = yard;
  VelmorGame::CurrentLevel = level;
  // Opposite corners of the yard, (0, 0) and (4, 4), both belong to it; 4.1 is just past the edge.
  EXPECT_EQ(VelmorArea::FindByCoords(0.0f, 0.0f), yard);
  EXPECT_EQ(VelmorArea::FindByCoords(4.0f, 4.0f), yard);
  EXPECT_EQ(VelmorArea::FindByCoords(4.1f, 2.0f), nullptr);
  VelmorBoundingBox box;
  box.SetBox({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  // The box is moved to the given point and has only to touch the area, not lie inside it. At x =
  // 4.5 it spans 4.0 to 5.0 and meets the edge at 4; at 4.6 it begins at 4.1 and misses.
  EXPECT_EQ(yard->ContainsBox(4.5f, 2.0f, box), 1);
  EXPECT_EQ(yard->ContainsBox(4.6f, 2.0f, box), 0);
  VelmorGame::CurrentLevel.reset();
  // Without a current level the lookup finds no area and returns null.
  EXPECT_EQ(VelmorArea::FindByCoords(1.0f, 1.0f), nullptr);
}

TEST_F(EntityXmlTest, AnObjectHidesOnlyWhenAllItsAreasAreHidden) {
  auto level = std::make_shared<VelmorLevel>();
  auto a = std::make_shared<VelmorArea>();
  auto b = std::make_shared<VelmorArea>();
  // Both areas cover the same ground, so the crate at (2, 2) lies in the two of them at once.
  for (auto* area : {a.get(), b.get()}) {
    area->GlobalBoundingBox = VelmorBoundingBox::Create({0, 0, 0}, {4, 1, 4});
    area->GlobalBoundingBox->SetBox({0, 0, 0}, {4, 1, 4});
  }
  level->ObjectList["A"] = a;
  level->ObjectList["B"] = b;
  VelmorGame::CurrentLevel = level;
  auto crate = std::make_shared<VelmorGeneralEntity>();
  crate->XPos = 2.0f;
  crate->ZPos = 2.0f;
  VelmorBoundingBox box;
  box.SetBox({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
  // Looks for the areas under the object in the current level, so the level and the crate's
  // position have to be set before this call.
  VelmorOcclusionManager::RegisterAutomatically(*crate, box);
  EXPECT_EQ(crate->OcclusionController->TotalAreas, 2);
  VelmorOcclusionManager::OccludeArea(*a);
  // One of two areas hidden: the count is 1 against a total of 2, so the crate stays visible until
  // the second is hidden too.
  EXPECT_EQ(crate->IsOccluded(), 0);
  VelmorOcclusionManager::OccludeArea(*b);
  EXPECT_EQ(crate->IsOccluded(), 1);
  VelmorOcclusionManager::UnOccludeArea(*a);
  EXPECT_EQ(crate->IsOccluded(), 0);
  // Showing one area again takes the count from 2 back to 1, which is enough to show the crate.
  EXPECT_EQ(crate->OcclusionController->AreasOccluded, 1);
  // The link is held on both sides, so removing the areas from the controller must also take the
  // crate out of each area's own list.
  crate->OcclusionController->RemoveAllAreas();
  EXPECT_TRUE(a->OcclusionList.empty());
  VelmorGame::CurrentLevel.reset();
}

}  // namespace
}  // namespace velmor::test
