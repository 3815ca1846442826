// Prefabs: adding and removing members, the prefab element with nested prefabs and lights, the
// reader's handling of unknown and repeated members, copies, the pivot the members hang from, the
// switches handed to every member, prefab files, the prefab library, prefabs in level files and
// the per-step script call.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/xml/XmlDocument.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/objects/VelmorSoundEmitter.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "game/world/prefabs/VelmorPrefabObjectLibrary.h"
#include "tests/game/world/GameEngineTestSupport.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

// A member that counts the switches the prefab hands it.
class Counting : public VelmorBaseObject {
 public:
  // A trigger zone is no entity, so the prefab leaves it uninstantiated while still handing it
  // every switch counted below.
  explicit Counting(const std::string& name) {
    Name = name;
    ObjectType = OBJECTTYPE_TRIGGERZONE;
  }
  // Up and down share one counter: 1 after switching on means exactly one call, and 0 after
  // switching off means the calls balance.
  int EnablePhysics() override { return ++physics; }
  int DisablePhysics() override { return --physics; }
  // This keeps the last state and not a count, so a repeated call does not show.
  int Enable() override { return enabled = 1; }
  int Disable() override { return enabled = 0; }
  int MatchPhysicsBodyToObject() override { return ++matched; }
  int Destroy() override {
    ++destroyed;
    return VelmorBaseObject::Destroy();
  }
  // The start of -1 tells a member that was never switched from one that was disabled, which reads
  // 0.
  int physics = 0, enabled = -1, matched = 0, destroyed = 0;
};

// The entity belongs to nothing yet. A place given through x lasts only until AddObject, which
// puts the member at the prefab's origin.
std::shared_ptr<VelmorEntity> Entity(const std::string& name, float x = 0.0f) {
  auto entity = std::make_shared<VelmorEntity>();
  entity->setName(name);
  entity->XPos = x;
  return entity;
}

// The result is held as the base light, so a test that needs the point, spot or directional class
// has to cast it.
std::shared_ptr<VelmorLight> Light(int type, const std::string& name) {
  auto light = VelmorLight::CreateOfType(type);
  light->setName(name);
  return light;
}

class PrefabTest : public GameEngineTest {
 protected:
  // The prefab is live from here on: UpdateAll reaches it even when no level holds it, and Destroy
  // takes it off that list. It has to be held by a shared pointer, because its members point back
  // to it weakly.
  static std::shared_ptr<VelmorPrefab> Prefab(const std::string& name) {
    auto prefab = std::make_shared<VelmorPrefab>();
    prefab->setName(name);
    return prefab;
  }

  // The prefab's element written into a document and read back.
  static std::shared_ptr<VelmorPrefab> RoundTrip(VelmorPrefab& prefab) {
    // The document lasts only until the return, while the prefab read from it is used afterwards,
    // so the prefab can keep nothing that points into the nodes.
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>("VelmorPrefab"), nullptr);
    // Linking the root hands it to the document, which frees it with the rest of the tree; an
    // unlinked node would be left behind.
    xmlDocSetRootElement(doc.get(), root);
    prefab.SaveToNode(root);
    return VelmorPrefab::CreateFromNode(root);
  }

  // The names come out in the text order of the list's keys, not in the order of adding, so
  // expected strings must be sorted: "Crate11" stands before "Crate2". An empty prefab gives an
  // empty string.
  static std::string Members(const VelmorPrefab& prefab) {
    std::string names;
    for (const auto& [name, m] : prefab.ObjectList) names += (names.empty() ? "" : " ") + name;
    return names;
  }
};

// ---- Members ----

TEST_F(PrefabTest, AddedMembersGetFreeNamesAndSitAtThePrefabsOrigin) {
  auto prefab = Prefab("Stack");
  // The first crate keeps its name and the next two become Crate1 and Crate2. The entity added
  // after them asks for Crate1, finds it taken and gets a digit appended to its whole name:
  // Crate11.
  for (int i = 0; i < 3; ++i) prefab->AddObject(Entity("Crate", 5.0f));
  prefab->AddObject(Entity("Crate1"));
  EXPECT_EQ(Members(*prefab), "Crate Crate1 Crate11 Crate2");
  for (const auto& [name, member] : prefab->ObjectList) {
    SCOPED_TRACE(name);
    // The key and the member's own name have to agree after a rename, because members are looked
    // up and removed by the key.
    EXPECT_EQ(member->getName(), name);
    EXPECT_EQ(member->XPos, 0.0f);
    // With x, y and z at zero, a W of 1 is the quaternion for no turn.
    EXPECT_EQ(member->WOrientation, 1.0f);
    EXPECT_EQ(member->Prefab.lock(), prefab);
  }
  // Removing destroys the member; an unknown name changes nothing.
  auto counted = std::make_shared<Counting>("Switch");
  prefab->AddObject(counted);
  prefab->RemoveObject("Nothing");
  prefab->RemoveObject("Switch");
  // The test's own pointer keeps the member alive after its removal, so the count can still be
  // read.
  EXPECT_EQ(counted->destroyed, 1);
  EXPECT_EQ(Members(*prefab), "Crate Crate1 Crate11 Crate2");
  prefab->Destroy();
  EXPECT_TRUE(prefab->ObjectList.empty());
  // The list holds plain pointers and does not keep a prefab alive, so one left there after
  // Destroy would dangle once its owner lets go.
  const auto& all = VelmorPrefab::AllPrefabs();
  EXPECT_EQ(std::find(all.begin(), all.end(), prefab.get()), all.end());
}

TEST_F(PrefabTest, ASoundSourceJoinsAsAMemberAtTheOriginAndIsNeverSaved) {
  auto prefab = Prefab("Generator");
  // Entity and sound share one set of names, so the sound, added second under the same name,
  // becomes Hum1.
  prefab->AddObject(Entity("Hum"));
  auto sound = std::make_shared<VelmorSoundEmitter>();
  sound->setName("Hum");
  sound->XPos = 4.0f;
  prefab->AddSound(sound);
  EXPECT_EQ(Members(*prefab), "Hum Hum1");
  // The list holds the very object that was added, not a copy.
  EXPECT_EQ(prefab->ObjectList.at("Hum1"), sound);
  EXPECT_EQ(sound->Prefab.lock(), prefab);
  EXPECT_EQ(sound->XPos, 0.0f);
  // There is nothing to build for it in the scene.
  EXPECT_EQ(prefab->InstantiateSound(sound, prefab), 0);
  EXPECT_EQ(sound->Instantiated, 0);
  // A prefab file holds no sound source: it reads back with the entity alone.
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("VelmorPrefab"), nullptr);
  xmlDocSetRootElement(doc.get(), root);
  prefab->SaveToNode(root);
  auto read = VelmorPrefab::CreateFromNode(root);
  ASSERT_TRUE(read);
  EXPECT_EQ(Members(*read), "Hum");
  read->Destroy();
  prefab->Destroy();
}

TEST_F(PrefabTest, SwitchesReachEveryMember) {
  auto prefab = Prefab("Group");
  auto a = std::make_shared<Counting>("A");
  auto b = std::make_shared<Counting>("B");
  prefab->AddObject(a);
  prefab->AddObject(b);
  prefab->EnablePhysics();
  EXPECT_EQ(a->physics, 1);
  EXPECT_EQ(b->physics, 1);
  prefab->DisablePhysics();
  // Both counters stood at 1, so one call each brings the sum to 0; a member left out would leave
  // it at 1.
  EXPECT_EQ(a->physics + b->physics, 0);
  prefab->Enable();
  EXPECT_EQ(prefab->IsEnabled(), 1);
  // Both flags started at -1, so only two enabled members add up to 2.
  EXPECT_EQ(a->enabled + b->enabled, 2);
  prefab->Disable();
  EXPECT_EQ(a->enabled + b->enabled, 0);
  prefab->EnableDevMode();
  EXPECT_EQ(a->DevModeEnabled + b->DevModeEnabled, 2);
  EXPECT_EQ(prefab->IsHappyToEndTurn(1), 1);
  prefab->EnableShadowCasting();
  EXPECT_EQ(prefab->IsShadowCastingEnabled(), 1);
  // Shadow casting is the exception among the switches: it is set on the prefab and not passed to
  // the member.
  EXPECT_EQ(a->ShadowCastingEnabled, 0);
  // Destroying the prefab destroys each member once.
  prefab->Destroy();
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(b->destroyed, 1);
  // The test still holds the prefab here, so the link is empty because Destroy cleared it, not
  // because the prefab is gone.
  EXPECT_FALSE(a->Prefab.lock());
}

// ---- The element ----

TEST_F(PrefabTest, APrefabWithANestedPrefabAndLightsReadsBackTheSame) {
  auto outer = Prefab("Yard");
  outer->XPos = 2.0f;
  outer->ZPos = -3.0f;
  // Y and W are the sine and cosine of 22.5 degrees, half the angle, so this is a unit quaternion
  // for a turn of 45 degrees about Y.
  outer->YOrientation = 0.38268343f;
  outer->WOrientation = 0.9238795f;
  auto inner = Prefab("Corner");
  outer->AddObject(inner);
  inner->AddObject(Entity("Crate"));
  auto lamp = Light(VelmorLight::LIGHTTYPE_POINT, "Lamp");
  inner->AddObject(lamp);
  // The place is set after AddObject, which would have reset it to the origin. Naming the base
  // class runs its SetPosition directly, past any override.
  lamp->VelmorBaseObject::SetPosition(0.0f, 3.5f, 0.0f);
  lamp->Radius = 6.0f;
  inner->VelmorBaseObject::SetPosition(1.0f, 0.0f, 1.0f);
  outer->AddObject(Light(VelmorLight::LIGHTTYPE_SPOT, "Spot"));
  outer->AddObject(Light(VelmorLight::LIGHTTYPE_DIRECTIONAL, "Sun"));

  auto read = RoundTrip(*outer);
  EXPECT_EQ(read->getName(), "Yard");
  EXPECT_EQ(read->XPos, 2.0f);
  EXPECT_EQ(read->ZPos, -3.0f);
  // Exact comparison holds because places are written with eight decimals: floats near 0.38 lie
  // about 0.00000003 apart, and rounding moves the value by at most 0.000000005, so the same float
  // is read back.
  EXPECT_EQ(read->YOrientation, 0.38268343f);
  EXPECT_EQ(Members(*read), "Corner Spot Sun");
  // The cast gives null for any other class, so this checks that the kind of light survived and
  // not only its name.
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorSpotLight>(read->ObjectList.at("Spot")));
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorDirectionalLight>(read->ObjectList.at("Sun")));
  auto corner = std::dynamic_pointer_cast<VelmorPrefab>(read->ObjectList.at("Corner"));
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->XPos, 1.0f);
  EXPECT_EQ(Members(*corner), "Crate Lamp");
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorEntity>(corner->ObjectList.at("Crate")));
  auto readLamp = std::dynamic_pointer_cast<VelmorPointLight>(corner->ObjectList.at("Lamp"));
  ASSERT_TRUE(readLamp);
  EXPECT_EQ(readLamp->YPos, 3.5f);
  EXPECT_EQ(readLamp->Radius, 6.0f);
  // Members read from an element are not parented until added or instantiated.
  EXPECT_FALSE(readLamp->Prefab.lock());
  read->Destroy();
  outer->Destroy();
}

TEST_F(PrefabTest, TheReaderSkipsUnknownChildrenAndKeepsTheLaterOfTwoMembersOfOneName) {
  // Entity and light carry their names in different attributes but land in one list, so the two
  // Crates collide across kinds. The light comes later and wins with its X of 2. The sound source,
  // though a known kind elsewhere, is passed over like the statue.
  const XmlDocument doc = XmlDocument::Parse(R"(<VelmorPrefab PrefabName="Pile">
  <Statue Name="First"/>
  <SoundEmitter Name="Hum"/>
  <Entity EntityName="Crate" BaseScale="1" XPosition="1"/>
  <PointLight LightName="Crate" Radius="4" XPosition="2"/>
</VelmorPrefab>
)",
                                             "Prefabs/Pile.xml");
  auto prefab = VelmorPrefab::CreateFromNode(doc.Root());
  EXPECT_EQ(Members(*prefab), "Crate");
  auto crate = std::dynamic_pointer_cast<VelmorPointLight>(prefab->ObjectList.at("Crate"));
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->XPos, 2.0f);
  EXPECT_NE(Log().find("Prefabs/Pile.xml line 5: prefab \"Pile\" holds a second member \"Crate\"; "
                       "the earlier one is dropped"),
            std::string::npos)
      << Log();
  // An unknown child is skipped without a word in the log.
  EXPECT_EQ(Log().find("Statue"), std::string::npos);
  prefab->Destroy();
}

// A prefab inside another (or in a level) has its place read by the object's shared reader after
// its own: a place that is not a number is said once, and the shared reader's value stands. A
// prefab file's root, which nothing reads after, still reads and says its place itself.
TEST_F(PrefabTest, ABadPlaceIsSaidOnceWhereverThePrefabStands) {
  const XmlDocument doc = XmlDocument::Parse(R"(<VelmorPrefab PrefabName="Outer" YPosition="up">
  <Prefab PrefabName="Inner" XPosition="far" YPosition="0" ZPosition="3"/>
</VelmorPrefab>
)",
                                             "Prefabs/Nest.xml");
  auto outer = VelmorPrefab::CreateFromNode(doc.Root());
  ASSERT_EQ(outer->ObjectList.size(), 1u);
  auto inner = std::dynamic_pointer_cast<VelmorPrefab>(outer->ObjectList.begin()->second);
  ASSERT_TRUE(inner);
  // Text that is not a number leaves the coordinate at 0, and the good Z beside it is still read.
  EXPECT_EQ(inner->XPos, 0.0f);
  EXPECT_EQ(inner->ZPos, 3.0f);
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    // Each line adds 0 or 1, so this counts log lines holding the text, not occurrences within a
    // line.
    for (const std::string& line : LinesOf(Log())) n += line.find(text) != std::string::npos;
    return n;
  };
  // The one X line comes from the inner "far" and the one Y line from the outer "up". The outer
  // prefab has no X or Z at all, which shows that a missing coordinate is not reported.
  EXPECT_EQ(count("XPosition"), 1u) << Log();
  EXPECT_EQ(count("YPosition"), 1u) << Log();
  EXPECT_EQ(count("ZPosition"), 0u) << Log();
  outer->Destroy();
}

TEST_F(PrefabTest, ACopyHoldsCopiesOfTheMembers) {
  auto prefab = Prefab("Stack");
  prefab->CatalogueCategory = "\\Props\\";
  prefab->CatalogueName = "Stack";
  prefab->AddObject(Entity("Crate"));
  prefab->AddObject(Light(VelmorLight::LIGHTTYPE_POINT, "Lamp"));
  prefab->VelmorBaseObject::SetPosition(4.0f, 0.0f, 4.0f);
  auto copy = std::dynamic_pointer_cast<VelmorPrefab>(prefab->CloneBase(1));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getName(), "Stack");
  EXPECT_EQ(copy->CatalogueCategory, "\\Props\\");
  EXPECT_EQ(copy->XPos, 4.0f);
  EXPECT_EQ(Members(*copy), "Crate Lamp");
  // The copy is deep: the same names, but separate objects, so destroying one prefab leaves the
  // other's members alone.
  EXPECT_NE(copy->ObjectList.at("Crate"), prefab->ObjectList.at("Crate"));
  // Copied members get no link to their new prefab at this point, just like members read from an
  // element.
  EXPECT_FALSE(copy->ObjectList.at("Lamp")->Prefab.lock());
  copy->Destroy();
  prefab->Destroy();
}

// ---- The pivot ----

TEST_F(PrefabTest, InstantiatedMembersHangFromThePivotAndFollowIt) {
  auto prefab = Prefab("Stack");
  auto crate = Entity("Crate");
  auto counted = std::make_shared<Counting>("Switch");
  prefab->AddObject(crate);
  prefab->AddObject(counted);
  // This is the crate's place relative to the prefab, set after adding and before the pivots are
  // built.
  crate->VelmorBaseObject::SetPosition(1.0f, 0.0f, 0.0f);
  prefab->Instantiate(1);
  ASSERT_TRUE(prefab->Pivot);
  EXPECT_EQ(crate->Instantiated, 1);
  EXPECT_EQ(counted->Instantiated, 0);  // only entities are instantiated by the prefab
  // The count is taken after Instantiate, so the later check measures the single SetPosition call
  // whatever came before it.
  const int matched = counted->matched;
  prefab->SetPosition(1.0f, 2.0f, 3.0f);
  float x = 0, y = 0, z = 0;
  prefab->GetPosition(x, y, z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, 3.0f);
  // This prefab hangs from nothing, so its global place equals its own.
  prefab->GetGlobalPosition(x, y, z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(z, 3.0f);
  EXPECT_EQ(counted->matched, matched + 1);
  ASSERT_TRUE(crate->Pivot);
  crate->Pivot->GetGlobalPosition(x, y, z);
  // The prefab's X of 1 plus the crate's own 1 gives 2, and Y is 2 from the prefab alone: the
  // crate followed without being moved itself.
  EXPECT_NEAR(x, 2.0f, 1e-5f);
  EXPECT_NEAR(y, 2.0f, 1e-5f);
  // A turn reads the pivot's orientation back into the prefab.
  prefab->Turn(0.0f, 90.0f, 0.0f);
  // A quarter turn stores the sine of 45 degrees, about 0.7071. The check accepts either sign; the
  // quaternion check below then holds the prefab and its getter to the same one.
  EXPECT_NEAR(std::abs(prefab->YOrientation), 0.70710677f, 1e-5f);
  float qx = 0, qy = 0, qz = 0, qw = 0;
  prefab->GetQuaternionRotations(qx, qy, qz, qw);
  EXPECT_NEAR(qy, prefab->YOrientation, 1e-6f);
  prefab->GetScale(x, y, z);
  EXPECT_EQ(x + y + z, 3.0f);
  prefab->Destroy();
  EXPECT_FALSE(prefab->Pivot);
}

// ---- Files, the library and levels ----

TEST_F(PrefabTest, PrefabFilesAreWrittenAndRead) {
  auto prefab = Prefab("Lamps");
  prefab->AddObject(Light(VelmorLight::LIGHTTYPE_POINT, "Lamp"));
  // An empty file name also returns 0, so the result alone does not tell that a file was written;
  // the text is read back below for that.
  EXPECT_EQ(prefab->SaveToFile(""), 0);
  Put("Prefabs/Readme.txt", "");
  ASSERT_EQ(prefab->SaveToFile("Prefabs/Lamps.xml"), 0);
  const std::string text = ReadFile(dir.File("Prefabs/Lamps.xml"));
  EXPECT_NE(text.find("<VelmorPrefab PrefabName=\"Lamps\""), std::string::npos) << text;
  EXPECT_NE(text.find("<PointLight LightName=\"Lamp\""), std::string::npos) << text;
  auto read = VelmorPrefab::ImportFromFile("Prefabs/Lamps.xml");
  ASSERT_TRUE(read);
  EXPECT_EQ(Members(*read), "Lamp");
  // An empty name, a missing file and broken XML each give null, so callers have to test the
  // result before using it.
  EXPECT_EQ(VelmorPrefab::ImportFromFile(""), nullptr);
  EXPECT_EQ(VelmorPrefab::ImportFromFile("Prefabs/Missing.xml"), nullptr);
  Put("Prefabs/Broken.xml", "<VelmorPrefab");
  EXPECT_EQ(VelmorPrefab::ImportFromFile("Prefabs/Broken.xml"), nullptr);
  read->Destroy();
  prefab->Destroy();
}

TEST_F(PrefabTest, TheLibraryHandsOutCopiesOfItsPrefabs) {
  // In a raw string the backslashes stand as they are, so the category here equals the escaped
  // "\\Props\\" in the lookups.
  Put("Prefabs/PrefabLibrary.xml", R"(<?xml version="1.0"?>
<PrefabLibrary>
  <VelmorPrefab LibraryCategory="\Props\" LibraryName="Lamps" PrefabName="Lamps">
    <PointLight LightName="Lamp" Radius="5" YPosition="3"/>
  </VelmorPrefab>
</PrefabLibrary>
)");
  // This has to come before LoadLibrary: until the library is read, a lookup gives null.
  EXPECT_EQ(VelmorPrefab::LoadFromLibrary("\\Props\\", "Lamps"), nullptr);
  VelmorPrefabObjectLibrary::Main().LoadLibrary();
  auto first = VelmorPrefab::LoadFromLibrary("\\Props\\", "Lamps");
  auto second = VelmorPrefab::LoadFromLibrary("\\Props\\", "Lamps");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->CatalogueName, "Lamps");
  auto lamp = std::dynamic_pointer_cast<VelmorPointLight>(first->ObjectList.at("Lamp"));
  ASSERT_TRUE(lamp);
  // A light's copy keeps its place and takes the defaults for its colours and range.
  EXPECT_EQ(lamp->YPos, 3.0f);
  // The file says 5, so a 10 here can only be the default and not the value read.
  EXPECT_EQ(lamp->Radius, 10.0f);
  EXPECT_NE(lamp, second->ObjectList.at("Lamp"));
  first->Destroy();
  second->Destroy();
}

TEST_F(PrefabTest, ALevelKeepsItsPrefabsWithTheirMembers) {
  auto level = std::make_shared<VelmorLevel>();
  auto prefab = Prefab("Stack");
  prefab->AddObject(Entity("Crate"));
  prefab->AddObject(Light(VelmorLight::LIGHTTYPE_POINT, "Lamp"));
  // Set after the members are added and before the export, this is the place the level file must
  // carry.
  prefab->VelmorBaseObject::SetPosition(3.0f, 0.0f, 4.0f);
  level->AddObject(prefab);
  ASSERT_EQ(level->Export("Level.xml"), 0);
  auto read = VelmorLevel::ImportFromFile("Level.xml", "");
  ASSERT_TRUE(read);
  auto stack = std::dynamic_pointer_cast<VelmorPrefab>(read->ObjectList.at("Stack"));
  ASSERT_TRUE(stack);
  EXPECT_EQ(stack->XPos, 3.0f);
  EXPECT_EQ(stack->ZPos, 4.0f);
  EXPECT_EQ(Members(*stack), "Crate Lamp");
  // Written again, the file is the same.
  ASSERT_EQ(read->Export("Again.xml"), 0);
  // Comparing whole files also catches what the checks above do not look at, such as the order of
  // elements and the format of numbers.
  EXPECT_EQ(ReadFile(dir.File("Again.xml")), ReadFile(dir.File("Level.xml")));
  read->Destroy();
  level->Destroy();
}

TEST_F(PrefabTest, EachStepRunsThePrefabsUpdateFunctionWithThePrefab) {
  auto level = std::make_shared<VelmorLevel>();
  level->VM = VelmorScriptManager::CreateVM();
  // The function counts only when it is handed a prefab, so a call without its argument would
  // leave Updates behind.
  level->VM->RunLuaScriptFromString(
      "Updates = 0\nfunction Yard_Stack_OnUpdate(p) if p then Updates = "
      "Updates + 1 end end\n");
  // UpdateAll takes no arguments, and neither prefab is added to the level; the current level is
  // what leads to the script machine.
  VelmorGame::CurrentLevel = level;
  auto stack = Prefab("Stack");
  // This prefab names no update function and has to pass through each step without a call or an
  // error.
  auto idle = Prefab("Idle");
  stack->OnUpdateEventName = "Yard_Stack_OnUpdate";
  VelmorPrefab::UpdateAll();
  VelmorPrefab::UpdateAll();
  // The run returns the error text, so an empty string means the assert held: two steps, one call
  // each.
  EXPECT_EQ(level->VM->RunLuaScriptFromString("assert(Updates == 2)"), "");
  stack->Destroy();
  VelmorPrefab::UpdateAll();
  // The count stays at 2, since a destroyed prefab is no longer stepped.
  EXPECT_EQ(level->VM->RunLuaScriptFromString("assert(Updates == 2)"), "");
  idle->Destroy();
  level->VM->Destroy();
}

}  // namespace
}  // namespace velmor::test
