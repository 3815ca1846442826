// Items: every item type's element read and written whole, the location codes as items move
// between the ground, a soldier, a container and nowhere (and back after a save), attack costs by
// weapon mode, the personal shield's energy and damage capacity, reloading, and the squad's
// equipment carried from one mission to the next.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorInventory.h"
#include "game/actors/VelmorInventoryManager.h"
#include "game/actors/VelmorSavedInventories.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorAmmunition.h"
#include "game/world/items/VelmorArmor.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/items/VelmorPersonalShield.h"
#include "game/world/items/VelmorWeapon.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/FlatGrid.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

using Item = VelmorInventoryEntity;

// The fixture builds small worlds in memory and checks what items do in them. World() makes a
// level with a grid, two soldiers and a crate and installs it as the game's current level; Add
// puts named items into it, and Read and Written turn element text into entities and back. Tests
// then move, save or restore items and compare two records that must agree: the location stored in
// the item and the slot or cell of its holder. The level and the parsed documents live in the
// fixture, while the current level and the saved inventories are global and are emptied after each
// test.
class ItemsTest : public ProgramFolderTest {
 protected:
  // Undoes the global state a test leaves behind, so that the next one starts without a current
  // level, a player or stored equipment. The level is destroyed first, while it is still the
  // current one, and the base class cleans up last.
  void TearDown() override {
    // As the game ends a level: every object destroyed, which lets go of the tiles it stood on.
    if (level_) level_->Destroy();
    VelmorGame::CurrentLevel.reset();
    VelmorGame::CurrentPlayer.reset();
    VelmorSavedInventories::Clear();
    ProgramFolderTest::TearDown();
  }

  // The document goes into docs_ before its root is handed on, so the nodes stay valid for the
  // rest of the test. The name "Item.xml" is what the reader's messages quote, and tests look for
  // it in the log. The entity is returned without being added to a level.
  std::shared_ptr<VelmorEntity> Read(const std::string& xml) {
    docs_.push_back(XmlDocument::Parse(xml, "Item.xml"));
    return VelmorEntity::CreateFromNode(docs_.back().Root());
  }
  // The element the entity writes, as text.
  static std::string Written(VelmorEntity& e) {
    // A throwaway document gives the element a tree to live in. SaveToNode writes into an empty
    // root, so the text holds just what the entity itself puts there.
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr,
                                  reinterpret_cast<const xmlChar*>("VelmorEntity"), nullptr);
    // Linking the node as root makes it part of the document's tree, so it needs no release of its
    // own.
    xmlDocSetRootElement(doc.get(), root);
    e.SaveToNode(root);
    xmlBufferPtr buffer = xmlBufferCreate();
    // Level 0 and format 0 dump the element without added indentation or line breaks. Tests rely
    // on this when they search for attribute text and when they compare two dumps for equality.
    xmlNodeDump(buffer, doc.get(), root, 0, 0);
    // The text is copied out first because the pointer from xmlBufferContent refers to the
    // buffer's own memory, which the next call frees.
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return text;
  }

  // A current level with a 3 x 3 grid of flat tiles and two soldiers and a crate in it.
  void World() {
    // A second call replaces the world and destroys the earlier level. A test that needs two
    // levels at once keeps its own pointer and resets level_ before calling again; it must then
    // destroy the first level itself.
    if (level_) level_->Destroy();
    level_ = std::make_shared<VelmorLevel>();
    VelmorGame::CurrentLevel = level_;
    // Node indices run from 0 to 2 on both axes. The soldiers start on the middle tile (1, 1),
    // which leaves the edge tiles used by the item tests unoccupied.
    level_->PathSystem = FlatGrid(3, 3);
    for (const char* name : {"Hale", "Vance"}) {
      auto a = std::make_shared<VelmorActor>();
      a->setName(name);
      a->Team = VelmorActor::TEAM_GOODIES;
      a->PathNode = level_->PathSystem->GetNode(1, 1);
      level_->AddObject(a);
    }
    auto crate = std::make_shared<VelmorGeneralEntity>();
    crate->setName("Crate");
    // The flag alone gives the crate no grid to put things in; AddInventory follows it so that
    // tests can use crate->Inventory directly.
    crate->HasInventory = 1;
    crate->AddInventory();
    level_->AddObject(crate);
  }
  // Looks in level_ and not in the game's current level. The two differ in the tests with two
  // worlds, where this finds the soldier of the world built last.
  std::shared_ptr<VelmorActor> Actor(const char* name) { return level_->GetActor(name); }
  template <class T>
  std::shared_ptr<T> Add(const char* name) {
    // The name is set before AddObject because the level's ObjectList is keyed by it. Names must
    // therefore differ within one level. A new item starts with LOCATION_NONE: it is in the level
    // but in nobody's hands and on no tile.
    auto item = std::make_shared<T>();
    item->setName(name);
    level_->AddObject(item);
    return item;
  }

  // Grows with each parse and is released with the fixture, so root nodes passed to readers never
  // outlive their document.
  std::vector<XmlDocument> docs_;
  // The world built last. It is shared with VelmorGame::CurrentLevel unless a test points that at
  // another level.
  std::shared_ptr<VelmorLevel> level_;
};

// ---- Elements ----

TEST_F(ItemsTest, EveryItemTypeReadsIntoItsClassAndWritesBackWhole) {
  struct Case {
    const char* element;
    int type;
    const char* mustKeep;  // attributes that must come back
  };
  // Some expected texts differ from the input because writing normalises them. Backslashes in an
  // image name become forward slashes while those in a catalogue category stay. Floats come out
  // with nine significant digits, so 0.5 is 0.500000000 and 1.5 is 1.50000000. Range 20 is written
  // as its parts, a quarter (5) as NearRange and three quarters (15) as FarRange.
  const Case cases[] = {
      // The probe: a weapon element with its costs, catalogue entry and description.
      {"<VelmorEntity EntityName=\"Rifle1\" EntityType=\"Weapon\" AimedAPCost=\"20\" "
       "CatalogueCategory=\"\\Weapons\\Rifles\\\" Description=\"A rifle\"/>",
       VelmorEntity::ENTITYTYPE_WEAPON,
       "AimedAPCost=\"20\"|CatalogueCategory=\"\\Weapons\\Rifles\\\"|Description=\"A rifle\""},
      {"<VelmorEntity EntityName=\"Medkit\" EntityType=\"Inventory\" Description=\"Heals\" "
       "InventoryImageName=\"Textures\\Items\\Medkit.png\" InventoryImageSectionU2=\"0.5\"/>",
       VelmorEntity::ENTITYTYPE_INVENTORYITEM,
       "InventoryImageName=\"Textures/Items/Medkit.png\"|InventoryImageSectionU2=\"0.500000000\""},
      {"<VelmorEntity EntityName=\"Clip\" EntityType=\"Ammo\" Class=\"Rifle\" Capacity=\"30\"/>",
       VelmorEntity::ENTITYTYPE_AMMO, "Class=\"Rifle\"|Capacity=\"30\""},
      {"<VelmorEntity EntityName=\"Vest\" EntityType=\"Armor\" FrontArmor_Projectile=\"25\" "
       "RearArmor_Edged=\"7\" HasPersonalShield=\"True\" PersonalShieldSize=\"1.5\" "
       "PersonalShieldEnergyCapacity=\"30\" PersonalShieldDisabled=\"1\"/>",
       VelmorEntity::ENTITYTYPE_ARMOR,
       "FrontArmor_Projectile=\"25\"|RearArmor_Edged=\"7\"|HasPersonalShield=\"True\"|"
       "PersonalShieldSize=\"1.50000000\"|PersonalShieldEnergyCapacity=\"30\"|"
       "PersonalShieldDisabled=\"1\""},
      {"<VelmorEntity EntityName=\"Pistol\" EntityType=\"Weapon\" WeaponType=\"Firearm\" "
       "FirearmType=\"Handgun\" SnapAPCost=\"8\" AutoAPCost=\"15\" DamageType=\"Energy\" "
       "UsesAmmo=\"True\" CurrentAmmo=\"12\" MaximumAmmo=\"15\" AmmoClass=\"Pistol\" "
       "AutoFire=\"True\" Range=\"20\"><Location Location=\"3\" "
       "LocationWeaponActorName=\"Hale\"/></VelmorEntity>",
       VelmorEntity::ENTITYTYPE_WEAPON,
       "WeaponType=\"Firearm\"|FirearmType=\"Handgun\"|SnapAPCost=\"8\"|AutoAPCost=\"15\"|"
       "DamageType=\"Energy\"|UsesAmmo=\"True\"|CurrentAmmo=\"12\"|AmmoClass=\"Pistol\"|"
       "AutoFire=\"True\"|NearRange=\"5.00000000\"|FarRange=\"15.0000000\"|Location=\"3\"|"
       "LocationWeaponActorName=\"Hale\""},
  };
  for (const Case& c : cases) {
    auto e = Read(c.element);
    ASSERT_TRUE(e) << c.element;
    EXPECT_EQ(e->EntityType, c.type) << c.element;
    // The type code alone would not show that the right kind of object was built, so the class is
    // checked as well.
    EXPECT_NE(dynamic_cast<Item*>(e.get()), nullptr) << c.element;
    const std::string first = Written(*e);
    std::string keep = c.mustKeep;
    // Walks the list split at '|'. For Class="Rifle"|Capacity="30" the first bar is at 13, so the
    // first piece is 13 characters long and the next search starts at 14. No further bar is found
    // there, so the piece runs to the end and at becomes npos, which ends the loop.
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t bar = keep.find('|', at);
      const std::string wanted = keep.substr(at, bar == std::string::npos ? bar : bar - at);
      EXPECT_NE(first.find(wanted), std::string::npos) << wanted << " in " << first;
      at = bar == std::string::npos ? bar : bar + 1;
    }
    // What is written reads back into the same element.
    auto again = Read(first);
    ASSERT_TRUE(again);
    // The second writing is compared with the first and not with the input, since the input may
    // lack defaults or use other spellings. After one pass the text must be stable.
    EXPECT_EQ(Written(*again), first);
    // A copy is of the same class with the same values, in no place.
    auto copy = e->Clone(1);
    ASSERT_TRUE(copy);
    // typeid on a reference to a polymorphic object gives its run-time class, so a clone cut down
    // to a base class would fail here.
    const auto& copied = *copy;
    const auto& original = *e;
    EXPECT_EQ(typeid(copied), typeid(original));
    // This matters most for the pistol, whose element places it with Hale. A clone that kept the
    // place would claim a slot the original already holds.
    EXPECT_EQ(dynamic_cast<Item&>(*copy).Location, Item::LOCATION_NONE);
  }
}

TEST_F(ItemsTest, WholeNumbersBeyondAnIntReadAsTheNearerEndAndAreReported) {
  World();
  struct Case {
    const char* element;
    const char* attribute;
    // Fetches the number under test from the entity. The casts below are on references, so an
    // entity of the wrong class throws std::bad_cast instead of yielding a value.
    std::function<int(VelmorEntity&)> value;
    int expected;
  };
  const auto ammo = [](VelmorEntity& e) { return dynamic_cast<VelmorAmmunition&>(e).Capacity; };
  const auto armor = [](VelmorEntity& e) { return dynamic_cast<VelmorArmor&>(e).FrontArmor_Blunt; };
  const auto place = [](VelmorEntity& e) { return dynamic_cast<Item&>(e).LocationXIndex; };
  // The values overflow in different ways: 1e80 fits a double but not an int, 1e400 is too large
  // even for a double, and -2e10 would fit 64 bits but lies below INT_MIN. The last one sits on
  // the nested Location element, so the message must name that element and not the entity.
  const Case cases[] = {
      {"<VelmorEntity EntityName=\"Clip\" EntityType=\"Ammo\" Capacity=\"1e80\"/>", "Capacity",
       ammo, INT_MAX},
      {"<VelmorEntity EntityName=\"Clip\" EntityType=\"Ammo\" Capacity=\"-1e80\"/>", "Capacity",
       ammo, INT_MIN},
      {"<VelmorEntity EntityName=\"Vest\" EntityType=\"Armor\" FrontArmor_Blunt=\"1e400\" "
       "PersonalShieldSize=\"1e80\"/>",
       "FrontArmor_Blunt", armor, INT_MAX},
      {"<VelmorEntity EntityName=\"Medkit\" EntityType=\"Inventory\"><Location Location=\"5\" "
       "LocationXIndex=\"-2e10\" LocationYIndex=\"1\"/></VelmorEntity>",
       "LocationXIndex", place, INT_MIN},
  };
  for (const Case& c : cases) {
    auto e = Read(c.element);
    ASSERT_TRUE(e) << c.element;
    EXPECT_EQ(c.value(*e), c.expected) << c.element;
    const std::string log = Log();
    // The line names the file, the line, the element and the attribute.
    const std::string element =
        c.attribute == std::string("LocationXIndex") ? "Location" : "VelmorEntity";
    EXPECT_NE(log.find("Item.xml line 1: element " + element + ": attribute " + c.attribute),
              std::string::npos)
        << c.element << "\n"
        << log;
    EXPECT_NE(log.find("is outside the range of a whole number"), std::string::npos);
  }
  // A value within the range reads as it did, without a word.
  const std::string before = Log();
  // The fraction is cut off and not rounded: 30.9 reads as 30. Comparing the whole log before and
  // after catches any message, whatever its wording.
  auto clip = Read("<VelmorEntity EntityName=\"Clip\" EntityType=\"Ammo\" Capacity=\"30.9\"/>");
  EXPECT_EQ(dynamic_cast<VelmorAmmunition&>(*clip).Capacity, 30);
  EXPECT_EQ(Log(), before);
}

TEST_F(ItemsTest, ASavedInventoryCellBeyondAnIntIsReportedAndSkipped) {
  World();
  auto medkit = Add<Item>("Medkit");
  // Parsed here and not through Read, because the root is an inventory and the message has to name
  // a file of its own, Level.xml.
  docs_.push_back(XmlDocument::Parse(
      "<Inventory><Item Name=\"Medkit\" IX=\"1e80\" IY=\"0\"/></Inventory>", "Level.xml"));
  auto inventory = VelmorInventory::CreateActorFromNode(docs_.back().Root(), Actor("Hale"));
  // One bad cell costs only that item. The inventory is still created, and the medkit stays in the
  // level with its location untouched.
  ASSERT_TRUE(inventory);
  EXPECT_EQ(inventory->ContainsEntity(medkit.get()), 0);
  EXPECT_EQ(medkit->Location, Item::LOCATION_NONE);
  const std::string log = Log();
  EXPECT_NE(log.find("Level.xml line 1: inventory item \"Medkit\": attribute IX \"1e80\" is "
                     "outside the range of a whole number"),
            std::string::npos)
      << log;
}

TEST_F(ItemsTest, WeaponFileDefaultsAndWarnings) {
  auto w = std::dynamic_pointer_cast<VelmorWeapon>(
      Read("<VelmorEntity EntityType=\"Weapon\" WeaponType=\"Laser\" DamageType=\"Sonic\" "
           "BulletTrailBrushName=\"\" UsesAmmo=\"False\" Range=\"20\"/>"));
  ASSERT_TRUE(w);
  // Neither attribute is in the element, so these are the values a weapon has when its file is
  // silent.
  EXPECT_EQ(w->BulletSpeed, 0.5f);
  EXPECT_EQ(w->BulletTrailLength, 1.0f);
  // "Laser" is not a known type and leaves the new weapon's 0 in place, while the unknown damage
  // type "Sonic" is replaced by projectile.
  EXPECT_EQ(w->WeaponType, 0);
  EXPECT_EQ(w->DamageType, VelmorWeapon::DAMAGETYPE_PROJECTILE);
  // An empty brush name is turned into "*" on reading.
  EXPECT_EQ(w->BulletTrailBrushName, "*");
  // Near and middle range are a quarter and a half of Range: 20 gives 5 and 10.
  EXPECT_EQ(w->NearRange, 5.0f);
  EXPECT_EQ(w->MiddleRange, 10.0f);
  const std::string text = w->GetInventoryDescription();
  // "Ammo: N/A" is nine characters long, so this compares the very end of the description. It is
  // the text for a weapon with UsesAmmo off.
  EXPECT_EQ(text.substr(text.size() - 9), "Ammo: N/A");
  w->Name = "Odd";
  // Writing is not free of side effects: a flag value other than the known ones, here 7, is
  // written as False and also set to 0 in the weapon itself. The name is set first because the
  // warning quotes it.
  w->CausesNoPain = 7;
  EXPECT_NE(Written(*w).find("CausesNoPain=\"False\""), std::string::npos);
  EXPECT_EQ(w->CausesNoPain, 0);
  EXPECT_NE(Log().find("**Warning** Weapon:Odd has a CausesNoPain state of:7 - SETTING FALSE"),
            std::string::npos);
}

// The weapon reader's word tables, read over a weapon whose fields hold other values already: the
// words set their codes, and other text leaves a type, a firearm type and the three look flags as
// they were, while the flags that read only "True" fall back to 0 and an unknown damage type to
// projectile. Absent attributes are read as the empty text.
TEST_F(ItemsTest, WeaponWordTablesSetTheirCodesAndOtherTextLeavesTheKeptFields) {
  struct Case {
    const char* attribute;
    const char* text;  // null: the attribute is absent
    // A pointer to member lets one loop preset and check a different int field for each row.
    int VelmorWeapon::*field;
    int before, after;
  };
  using W = VelmorWeapon;
  // Where the text should be ignored, before and after are the same number, so a reader that reset
  // the field would show. Matching is case-sensitive: "melee" and "true" count as other text.
  // AutoFire differs from the two Has flags on missing text: empty or absent clears it from 1 to
  // 0, whereas HasMuzzleFlash keeps its 1. Only a word such as "Yes" leaves AutoFire alone.
  const Case cases[] = {
      {"WeaponType", "Melee", &W::WeaponType, 2, W::WEAPONTYPE_MELEE},
      {"WeaponType", "Firearm", &W::WeaponType, 1, W::WEAPONTYPE_FIREARM},
      {"WeaponType", "Projectile", &W::WeaponType, 1, W::WEAPONTYPE_PROJECTILE},
      {"WeaponType", "Laser", &W::WeaponType, W::WEAPONTYPE_FIREARM, W::WEAPONTYPE_FIREARM},
      {"WeaponType", "melee", &W::WeaponType, W::WEAPONTYPE_PROJECTILE, W::WEAPONTYPE_PROJECTILE},
      {"WeaponType", nullptr, &W::WeaponType, W::WEAPONTYPE_MELEE, W::WEAPONTYPE_MELEE},
      {"FirearmType", "None", &W::FirearmType, 2, W::FIREARMTYPE_NONE},
      {"FirearmType", "Handgun", &W::FirearmType, 0, W::FIREARMTYPE_HANDGUN},
      {"FirearmType", "Rifle", &W::FirearmType, 0, W::FIREARMTYPE_RIFLE},
      {"FirearmType", "Cannon", &W::FirearmType, W::FIREARMTYPE_RIFLE, W::FIREARMTYPE_RIFLE},
      {"FirearmType", nullptr, &W::FirearmType, W::FIREARMTYPE_HANDGUN, W::FIREARMTYPE_HANDGUN},
      {"AutoFire", "True", &W::bAutoFireAbility, 0, 1},
      {"AutoFire", "False", &W::bAutoFireAbility, 1, 0},
      {"AutoFire", "", &W::bAutoFireAbility, 1, 0},
      {"AutoFire", nullptr, &W::bAutoFireAbility, 1, 0},
      {"AutoFire", "Yes", &W::bAutoFireAbility, 1, 1},
      {"HasMuzzleFlash", "True", &W::HasMuzzleFlash, 0, 1},
      {"HasMuzzleFlash", "False", &W::HasMuzzleFlash, 1, 0},
      {"HasMuzzleFlash", "Yes", &W::HasMuzzleFlash, 1, 1},
      {"HasMuzzleFlash", "", &W::HasMuzzleFlash, 1, 1},
      {"HasMuzzleFlash", nullptr, &W::HasMuzzleFlash, 1, 1},
      {"HasBulletTrail", "True", &W::HasBulletTrail, 0, 1},
      {"HasBulletTrail", "False", &W::HasBulletTrail, 1, 0},
      {"HasBulletTrail", "true", &W::HasBulletTrail, 1, 1},
      {"HasBulletTrail", nullptr, &W::HasBulletTrail, 1, 1},
      {"DamageType", "Energy", &W::DamageType, 0, W::DAMAGETYPE_ENERGY},
      {"DamageType", "Sonic", &W::DamageType, W::DAMAGETYPE_BLUNT, W::DAMAGETYPE_PROJECTILE},
      {"Exploding", "True", &W::Exploding, 0, 1},
      {"Exploding", "Yes", &W::Exploding, 1, 0},
      {"CannotMiss", "Yes", &W::CannotMiss, 1, 0},
      {"CannotMiss", nullptr, &W::CannotMiss, 1, 0},
      {"UsesAmmo", "Yes", &W::UsesAmmo, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + (c.text ? c.text : "(absent)"));
    std::string xml = "<VelmorEntity EntityType=\"Weapon\"";
    if (c.text) xml += std::string(" ") + c.attribute + "=\"" + c.text + "\"";
    xml += "/>";
    docs_.push_back(XmlDocument::Parse(xml, "Weapon.xml"));
    // The weapon is made by hand because Read would return a new one with defaults already in it.
    // Calling LoadEntitySpecificsFromNode on an existing object is what allows the field to hold
    // another value beforehand.
    auto weapon = std::make_shared<VelmorWeapon>();
    (*weapon).*c.field = c.before;
    weapon->LoadEntitySpecificsFromNode(docs_.back().Root());
    EXPECT_EQ((*weapon).*c.field, c.after);
  }
}

// ---- Places ----

TEST_F(ItemsTest, MovesSetTheLocationCodeAndHolderAndEmptyTheOldPlace) {
  World();
  auto hale = Actor("Hale");
  auto vance = Actor("Vance");
  auto crate = level_->GetEntity("Crate");
  auto node = level_->PathSystem->GetNode(2, 0);
  auto rifle = Add<VelmorWeapon>("Rifle");
  auto vest = Add<VelmorArmor>("Vest");
  auto clip = Add<VelmorAmmunition>("Clip");

  // One move and what must hold after it. holderOk is a function so that it looks at the holders
  // after the move has run, not when the table is built.
  struct Step {
    const char* what;
    std::shared_ptr<Item> item;
    std::function<void()> move;
    int location;
    std::function<bool()> holderOk;
  };
  // The order matters: each step starts from the place where an earlier one left the item, and
  // many checks also ask whether that earlier place is now empty.
  const std::vector<Step> steps = {
      {"clip onto the ground", clip,
       [&] {
         // Two halves of one move: SetEntity fills the tile's cell, and Drop with an explicit cell
         // records tile and location in the item. Doing just one would leave item and grid
         // disagreeing.
         node->GroundInventory->SetEntity(0, 0, clip);
         clip->Drop(node, hale, 0, 0);
       },
       Item::LOCATION_GROUNDSLOT, [&] { return clip->LocationGroundPathNode.lock() == node; }},
      {"clip picked up into Hale's inventory", clip,
       [&] {
         // Pickup and SetEntity together set the new place, but the old cell has to be emptied
         // first by RemoveFromCurrentLocation. PutInEntity and TakeFromEntity, used in the next
         // steps, do all of this in a single call.
         clip->RemoveFromCurrentLocation();
         clip->Pickup(hale, 2, 4);
         hale->Inventory->SetEntity(2, 4, clip);
       },
       Item::LOCATION_INVENTORYSLOT,
       [&] {
         return clip->LocationInventoryActor.lock() == hale &&
                !node->GroundInventory->GetEntity(0, 0);
       }},
      {"clip put into the crate", clip, [&] { clip->PutInEntity(crate, 1, 3, 1); },
       Item::LOCATION_ENTITYSLOT,
       [&] {
         return crate->Inventory->GetEntity(1, 3) == clip && !hale->Inventory->GetEntity(2, 4);
       }},
      {"clip taken by Vance", clip, [&] { clip->TakeFromEntity(vance, 0, 0, 1); },
       Item::LOCATION_INVENTORYSLOT,
       [&] {
         return vance->Inventory->GetEntity(0, 0) == clip && !crate->Inventory->GetEntity(1, 3);
       }},
      {"rifle as Hale's weapon", rifle, [&] { hale->EquipWeapon(rifle, 0); },
       Item::LOCATION_WEAPONSLOT, [&] { return hale->Weapon == rifle; }},
      {"rifle as Vance's second weapon", rifle,
       [&] {
         // Without this call Hale would still point at the rifle while Vance holds it. The check
         // below asks for an empty Hale->Weapon for that reason, and for an empty first slot on
         // Vance.
         rifle->RemoveFromCurrentLocation();
         vance->EquipWeaponTwo(rifle);
       },
       Item::LOCATION_WEAPONTWOSLOT,
       [&] { return vance->WeaponTwo == rifle && !hale->Weapon && !vance->Weapon; }},
      {"vest worn by Hale", vest, [&] { hale->EquipArmor(vest); }, Item::LOCATION_ARMORSLOT,
       [&] { return hale->Armor == vest; }},
      {"vest dropped in mid-air", vest, [&] { vest->DropInMidAir(hale); }, Item::LOCATION_NONE,
       [&] { return !hale->Armor; }},
      {"loose vest placed on its tile", vest,
       [&] {
         // Tiles are one unit wide, so x 2.5 and z 0.5 fall on tile (2, 0), the same node as
         // before. The clip has left its ground grid by now, so the vest gets the first cell, (0,
         // 0).
         vest->SetPosition(2.5f, 0.0f, 0.5f);
         Item::PlaceGroundEntities();
       },
       Item::LOCATION_GROUNDSLOT,
       [&] {
         return vest->LocationGroundPathNode.lock() == node &&
                node->GroundInventory->GetEntity(0, 0) == vest;
       }},
  };
  // The location code and the holder's pointer are separate records, so both are checked after
  // each step.
  for (const Step& s : steps) {
    s.move();
    EXPECT_EQ(s.item->Location, s.location) << s.what;
    EXPECT_TRUE(s.holderOk()) << s.what;
  }
  // Ground items are usable (picked up); carried ones are not.
  EXPECT_EQ(vest->IsUseable(), 1);
  EXPECT_EQ(clip->IsUseable(), 0);
}

TEST_F(ItemsTest, RefusedMovesChangeNothingOrDestroyTheItem) {
  World();
  auto hale = Actor("Hale");
  auto node = level_->PathSystem->GetNode(0, 0);
  // A full tile: a drop with no cell given destroys the item, a loose item stays unplaced.
  for (int i = 0; i < 15; ++i) {
    auto filler = Add<Item>(("Filler" + std::to_string(i)).c_str());
    // A ground grid has 3 columns and 5 rows, so 15 fillers leave no cell free. Filler 7, for
    // example, goes to column 1, row 2.
    node->GroundInventory->SetEntity(i % 3, i / 3, filler);
  }
  // The 9s lie outside the grid, so a search that wrote a cell despite failing would be noticed.
  int x = 9, y = 9;
  EXPECT_EQ(node->GroundInventory->FindEmptySlot(x, y), 0);
  EXPECT_EQ(x, 9);
  auto dropped = Add<Item>("Dropped");
  // Counted after the item is made and before it is dropped. The test still holds a pointer to it,
  // so the count falls because the entity is destroyed, not because its memory is released, and
  // its Location can still be read.
  const int live = VelmorEntity::LiveCount();
  dropped->Drop(node, hale, -1, -1);
  EXPECT_EQ(dropped->Location, Item::LOCATION_NONE);
  EXPECT_EQ(VelmorEntity::LiveCount(), live - 1);  // destroyed
  auto loose = Add<Item>("Loose");
  // This position is on tile (0, 0), the one just filled. Unlike Drop, PlaceIntoMap leaves an item
  // it cannot place alone, with no location.
  loose->SetPosition(0.5f, 0.0f, 0.5f);
  loose->PlaceIntoMap();
  EXPECT_EQ(loose->Location, Item::LOCATION_NONE);
  // A weapon cannot be worn and armour cannot be held: restoring such a place kills the item.
  auto odd = Add<VelmorArmor>("OddVest");
  // The fields are set by hand to the state a saved item has after reading: a location code and
  // the holder's name, with no link to the holder yet. RestoreCurrentLocation has to resolve the
  // name.
  odd->Location = Item::LOCATION_WEAPONSLOT;
  odd->LocationWeaponActorName = "Hale";
  odd->RestoreCurrentLocation();
  EXPECT_EQ(odd->Location, Item::LOCATION_NONE);
  EXPECT_FALSE(hale->Weapon);
  // A holder that is not in the level: the item dies, nothing is reported.
  auto orphan = Add<Item>("Orphan");
  orphan->Location = Item::LOCATION_INVENTORYSLOT;
  orphan->LocationInventoryActorName = "Nobody";
  orphan->RestoreCurrentLocation();
  EXPECT_EQ(orphan->Location, Item::LOCATION_NONE);
}

TEST_F(ItemsTest, SavedPlacesComeBackAfterLoading) {
  World();
  auto hale = Actor("Hale");
  auto crate = level_->GetEntity("Crate");
  auto node = level_->PathSystem->GetNode(1, 2);
  auto medkit = Add<Item>("Medkit");
  auto pistol = Add<VelmorWeapon>("Pistol");
  auto knife = Add<VelmorWeapon>("Knife");
  auto vest = Add<VelmorArmor>("Vest");
  auto clip = Add<VelmorAmmunition>("Clip");
  auto grenade = Add<VelmorWeapon>("Grenade");
  // The six items cover each kind of place: an inventory cell, both weapon slots, the armour slot,
  // a container's cell and a ground cell. Taking an item works even though it was nowhere before.
  medkit->TakeFromEntity(hale, 2, 4, 1);
  hale->EquipWeapon(pistol, 0);
  hale->EquipWeaponTwo(knife);
  hale->EquipArmor(vest);
  clip->PutInEntity(crate, 1, 0, 1);
  node->GroundInventory->SetEntity(2, 3, grenade);
  // Records the tile and cell in the grenade; the line above only filled the grid. The written
  // element takes its place from the item, so this call is needed for the save.
  grenade->SetCurrentLocationGround(node, 2, 3);

  // Each item written and read back, then placed once every object of the new level exists.
  std::vector<std::string> saved;
  for (const auto& item :
       std::vector<std::shared_ptr<Item>>{medkit, pistol, knife, vest, clip, grenade})
    saved.push_back(Written(*item));
  // Slots and grids are emptied by hand, bypassing the items. Whatever turns up in them later must
  // then come from the saved text and not from the objects placed above.
  hale->Weapon.reset();
  hale->WeaponTwo.reset();
  hale->Armor.reset();
  hale->Inventory = std::make_shared<VelmorInventory>();
  crate->Inventory = std::make_shared<VelmorInventory>();
  node->GroundInventory = std::make_shared<VelmorInventory>();
  std::vector<std::shared_ptr<Item>> loaded;
  for (const std::string& text : saved) {
    auto item = std::dynamic_pointer_cast<Item>(Read(text));
    ASSERT_TRUE(item);
    // Stored under the old item's name, so the loaded object takes over its entry in the level.
    level_->ObjectList[item->getName()] = item;
    loaded.push_back(item);
  }
  // A second pass, after all items are in the list. Placing needs holders and tiles to be there,
  // which reading a single element cannot promise.
  for (const auto& item : loaded) item->PostInstantiate(1);

  // The indices follow the order of saving: 0 medkit, 1 pistol, 2 knife, 3 vest, 4 clip, 5
  // grenade. The medkit is also checked for physics being off, since it is carried.
  EXPECT_EQ(hale->Inventory->GetEntity(2, 4), loaded[0]);
  EXPECT_EQ(loaded[0]->Location, Item::LOCATION_INVENTORYSLOT);
  EXPECT_EQ(loaded[0]->PhysicsEnabled, 0);
  EXPECT_EQ(hale->Weapon, loaded[1]);
  EXPECT_EQ(hale->WeaponTwo, loaded[2]);
  EXPECT_EQ(hale->Armor, loaded[3]);
  EXPECT_EQ(crate->Inventory->GetEntity(1, 0), loaded[4]);
  EXPECT_EQ(node->GroundInventory->GetEntity(2, 3), loaded[5]);
  EXPECT_EQ(loaded[5]->LocationGroundPathNode.lock(), node);
  // Leaving the second-weapon place clears WeaponTwo and nothing else.
  loaded[2]->RemoveFromCurrentLocation();
  EXPECT_FALSE(hale->WeaponTwo);
  EXPECT_EQ(hale->Weapon, loaded[1]);
}

TEST_F(ItemsTest, ALevelNotYetPlayedPlacesItsItemsWithItsOwnSoldiersAndTiles) {
  // The played level has a soldier and a crate of the same names as the one being loaded.
  World();
  // Keeps the first level alive once level_ is reset; otherwise the second World() would destroy
  // it.
  const auto played = level_;
  auto playedHale = Actor("Hale");
  auto playedCrate = played->GetEntity("Crate");
  level_.reset();  // kept: the next world is a second level
  World();
  const auto loading = level_;
  // World() has just made the second level current. Pointing the game back at the first sets up
  // the case in question: items of one level are placed while another is being played.
  VelmorGame::CurrentLevel = played;
  auto hale = Actor("Hale");
  auto crate = loading->GetEntity("Crate");
  auto node = loading->PathSystem->GetNode(2, 1);

  struct Case {
    const char* element;
    std::function<bool()> placed;
  };
  // Each element names its holder or tile by something that exists in both levels, so a lookup in
  // the wrong one would succeed silently and put the item there.
  const Case cases[] = {
      {"<VelmorEntity EntityName=\"Medkit\" EntityType=\"Inventory\"><Location Location=\"2\" "
       "LocationInventoryActorName=\"Hale\" LocationXIndex=\"1\" LocationYIndex=\"2\"/>"
       "</VelmorEntity>",
       [&] { return hale->Inventory->GetEntityName(1, 2) == "Medkit"; }},
      {"<VelmorEntity EntityName=\"Pistol\" EntityType=\"Weapon\"><Location Location=\"3\" "
       "LocationWeaponActorName=\"Hale\"/></VelmorEntity>",
       [&] { return hale->Weapon && hale->Weapon->getName() == "Pistol"; }},
      {"<VelmorEntity EntityName=\"Clip\" EntityType=\"Ammo\"><Location Location=\"5\" "
       "LocationEntityEntityName=\"Crate\" LocationXIndex=\"0\" LocationYIndex=\"1\"/>"
       "</VelmorEntity>",
       [&] { return crate->Inventory->GetEntityName(0, 1) == "Clip"; }},
      {"<VelmorEntity EntityName=\"Grenade\" EntityType=\"Weapon\"><Location Location=\"1\" "
       "LocationGroundPathNodeMapX=\"2\" LocationGroundPathNodeMapZ=\"1\" LocationXIndex=\"2\" "
       "LocationYIndex=\"0\"/></VelmorEntity>",
       [&] { return node->GroundInventory->GetEntityName(2, 0) == "Grenade"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    auto item = std::dynamic_pointer_cast<Item>(Read(c.element));
    ASSERT_TRUE(item);
    // The item has to belong to its level before PostInstantiate looks up the holder, as that link
    // is what tells it which Hale, crate or tile is meant.
    loading->AddObject(item);
    item->PostInstantiate(1);
    EXPECT_NE(item->Location, Item::LOCATION_NONE);
    EXPECT_TRUE(c.placed());
  }
  // The other half of the proof: the same slots and cells in the played level are still empty. An
  // empty cell has the name "".
  EXPECT_FALSE(playedHale->Weapon);
  EXPECT_EQ(playedHale->Inventory->GetEntityName(1, 2), "");
  EXPECT_EQ(playedCrate->Inventory->GetEntityName(0, 1), "");
  EXPECT_EQ(played->PathSystem->GetNode(2, 1)->GroundInventory->GetEntityName(2, 0), "");
  // TearDown only destroys level_, which is the second world here, so the first one is ended by
  // hand.
  played->Destroy();
}

TEST_F(ItemsTest, AnItemLeavesItsOwnLevelAndJoinsTheOneItIsGiven) {
  World();
  const auto played = level_;
  auto namesake = Add<Item>("Medkit");
  level_.reset();  // kept: the next world is a second level
  World();
  const auto other = level_;
  auto medkit = Add<Item>("Medkit");
  VelmorGame::CurrentLevel = played;
  // The current level also has a "Medkit". Removal by name from the current level would take out
  // the namesake, so the item must go by its own Level link, which is expired afterwards.
  medkit->DetachFromLevel();
  EXPECT_EQ(other->ObjectList.count("Medkit"), 0u);
  EXPECT_TRUE(medkit->Level.expired());
  EXPECT_EQ(played->ObjectList.at("Medkit"), namesake) << "the played level's namesake stays";
  // Joining sets both directions again, the item's link and the level's entry under its name, even
  // though that level is not the current one.
  medkit->AttachToLevel(other);
  EXPECT_EQ(medkit->Level.lock(), other);
  EXPECT_EQ(other->ObjectList.at("Medkit"), medkit);
  played->Destroy();
}

// ---- Costs ----

TEST_F(ItemsTest, AttackCostsFollowTheModeAndTheWeapon) {
  auto a = std::make_shared<VelmorActor>();
  a->MeleeAPCost = 6;
  // The numbers sit around the rifle's costs: 20 points pay for the snap (10) and auto (18) shots
  // but not the aimed one (25), and 9 passive points are one short of a snap shot.
  a->ActionPoints = 20;
  a->PassiveAttackActionPoints = 9;
  auto rifle = std::dynamic_pointer_cast<VelmorWeapon>(
      Read("<VelmorEntity EntityType=\"Weapon\" WeaponType=\"Firearm\" FirearmType=\"Rifle\" "
           "AimedAPCost=\"25\" SnapAPCost=\"10\" AutoAPCost=\"18\" MeleeAPCost=\"4\" "
           "UsesAmmo=\"True\" ReloadAPCost=\"21\" AmmoClass=\"Rifle\"/>"));
  ASSERT_TRUE(rifle);
  struct Case {
    bool armed;
    int meleeCapable;
    int mode;
    // A cost of 0 does not mean a free attack. With no mode set, or unarmed in a mode that does
    // not apply, the cost is 0 and the actor cannot attack.
    int cost, canAttack;
  };
  const Case cases[] = {
      {true, 0, VelmorActor::ATTACKMODE_AIMED, 25, 0},
      {true, 0, VelmorActor::ATTACKMODE_SNAPSHOT, 10, 1},
      {true, 0, VelmorActor::ATTACKMODE_AUTO, 18, 1},
      {true, 0, VelmorActor::ATTACKMODE_MELEE, 4, 1},
      {true, 0, VelmorActor::ATTACKMODE_NONE, 0, 0},
      {false, 1, VelmorActor::ATTACKMODE_MELEE, 6, 1},
      {false, 1, VelmorActor::ATTACKMODE_SNAPSHOT, 0, 0},
      {false, 0, VelmorActor::ATTACKMODE_MELEE, 0, 0},
  };
  for (const Case& c : cases) {
    a->Weapon = c.armed ? rifle : nullptr;
    a->MeleeCapable = c.meleeCapable;
    a->SetAttackMode(c.mode);
    EXPECT_EQ(a->GetCurrentAttackActionPoints(), c.cost) << c.mode << " armed " << c.armed;
    EXPECT_EQ(a->CanAffordToAttack(), c.canAttack) << c.mode << " armed " << c.armed;
  }
  // By mode whatever the current one; unarmed, the own melee cost in every mode.
  a->Weapon = rifle;
  EXPECT_EQ(a->GetAttackActionPoints(VelmorActor::ATTACKMODE_AIMED), 25);
  a->Weapon.reset();
  a->MeleeCapable = 1;
  // Unlike the table above, where an unarmed actor set to snap shots costs 0, asking for a mode
  // directly gives the own melee cost of 6 whatever the mode.
  EXPECT_EQ(a->GetAttackActionPoints(VelmorActor::ATTACKMODE_AIMED), 6);
  // Reactions are snap shots paid from the passive points; reloading needs the reload cost.
  a->Weapon = rifle;
  EXPECT_EQ(a->CanAffordToPassiveAttack(), 0);
  a->PassiveAttackActionPoints = 10;
  EXPECT_EQ(a->CanAffordToPassiveAttack(), 1);
  // Both subtractions cost 10 here, but from different pools: the passive points go from 10 to 0,
  // then the action points from 20 to 10.
  a->SetAttackMode(VelmorActor::ATTACKMODE_SNAPSHOT);
  a->SubtractAttackActionPoints_Passive();
  EXPECT_EQ(a->PassiveAttackActionPoints, 0);
  a->SubtractAttackActionPoints();
  EXPECT_EQ(a->ActionPoints, 10);
  // The reload cost is 21, so 10 points are too few and exactly 21 are enough.
  EXPECT_EQ(a->CanAffordToReload(), 0);
  a->ActionPoints = 21;
  EXPECT_EQ(a->CanAffordToReload(), 1);
  // The answer has three values: 0 for no matching clip, 1 once a clip of the weapon's class is in
  // the inventory, and -1 when there is no weapon to ask about. Testing it as a plain truth value
  // would take -1 for yes.
  EXPECT_EQ(a->HasAmmunitionForCurrentWeapon(), 0);
  auto clip = std::make_shared<VelmorAmmunition>();
  clip->Class = "Rifle";
  a->Inventory->SetEntity(1, 1, clip);
  EXPECT_EQ(a->HasAmmunitionForCurrentWeapon(), 1);
  a->Weapon.reset();
  EXPECT_EQ(a->HasAmmunitionForCurrentWeapon(), -1);
  // Points: hit points stay in range, action points may go negative.
  a->MaximumHitPoints = 50;
  a->SetHitPoints(-5);
  EXPECT_EQ(a->HitPoints, 0);
  a->SetHitPoints(80);
  EXPECT_EQ(a->HitPoints, 50);
  a->SetActionPoints(-5);
  EXPECT_EQ(a->ActionPoints, -5);
  // The two passive pools differ when overdrawn. Taking 10 from 4 stops at 0 for defence but gives
  // -6 for attack.
  a->PassiveDefenseActionPoints = 4;
  a->SubtractPassiveDefenseActionPoints(10);
  EXPECT_EQ(a->PassiveDefenseActionPoints, 0);
  a->PassiveAttackActionPoints = 4;
  a->SubtractPassiveAttackActionPoints(10);
  EXPECT_EQ(a->PassiveAttackActionPoints, -6);
}

TEST_F(ItemsTest, EquippingSetsTheWeaponStance) {
  auto a = std::make_shared<VelmorActor>();
  auto weapon = [](int type, int firearm) {
    auto w = std::make_shared<VelmorWeapon>();
    w->WeaponType = type;
    w->FirearmType = firearm;
    return w;
  };
  using W = VelmorWeapon;
  a->EquipWeapon(weapon(W::WEAPONTYPE_FIREARM, W::FIREARMTYPE_HANDGUN), 0);
  EXPECT_EQ(a->WeaponStance, VelmorActor::WEAPONSTANCE_WEAPON1);
  a->EquipWeaponTwo(weapon(W::WEAPONTYPE_FIREARM, W::FIREARMTYPE_RIFLE));
  EXPECT_EQ(a->WeaponStance, VelmorActor::WEAPONSTANCE_WEAPON2);
  // Taking off the second weapon sets the melee stance even though the first weapon is still held;
  // the stance is not worked out again from it.
  a->UnEquipWeaponTwo(0);
  EXPECT_EQ(a->WeaponStance, VelmorActor::WEAPONSTANCE_MELEE);
  EXPECT_TRUE(a->Weapon);
  a->EquipWeapon(weapon(W::WEAPONTYPE_PROJECTILE, 0), 0);
  EXPECT_EQ(a->WeaponStance, VelmorActor::WEAPONSTANCE_PROJECTILE);
  // A firearm without a firearm type matches no stance, so the projectile stance of the weapon
  // before it stays.
  a->EquipWeapon(weapon(W::WEAPONTYPE_FIREARM, W::FIREARMTYPE_NONE), 0);
  EXPECT_EQ(a->WeaponStance, VelmorActor::WEAPONSTANCE_PROJECTILE);
  a->UnEquipWeapon(0);
  EXPECT_FALSE(a->Weapon);
  EXPECT_EQ(a->WeaponStance, VelmorActor::WEAPONSTANCE_MELEE);
  // The bone by weapon kind: melee on the handgun bone with the melee set.
  a->WeaponMounts[0][VelmorActor::MOUNT_HANDGUN].PositionBoneID = 7;
  a->WeaponMounts[0][VelmorActor::MOUNT_RANGED].PositionBoneID = 9;
  a->WeaponMounts[1][VelmorActor::MOUNT_HANDGUN].PositionBoneID = 11;
  // Starts at a value that is neither a mount set nor the -1 for failure, so it shows whether
  // WeaponBone wrote to it. A type without a bone gives -1 both as the result and as the set.
  int set = -2;
  EXPECT_EQ(a->WeaponBone(*weapon(W::WEAPONTYPE_MELEE, 0), 1, set), 7);
  EXPECT_EQ(set, VelmorActor::MOUNT_MELEE);
  EXPECT_EQ(a->WeaponBone(*weapon(W::WEAPONTYPE_FIREARM, W::FIREARMTYPE_RIFLE), 1, set), 9);
  EXPECT_EQ(set, VelmorActor::MOUNT_RANGED);
  EXPECT_EQ(a->WeaponBone(*weapon(W::WEAPONTYPE_FIREARM, W::FIREARMTYPE_HANDGUN), 2, set), 11);
  EXPECT_EQ(a->WeaponBone(*weapon(3, 0), 1, set), -1);
  EXPECT_EQ(set, -1);
}

// ---- Ammunition and shields ----

TEST_F(ItemsTest, ReloadingFillsTheMagazineFromTheClip) {
  auto rifle = std::make_shared<VelmorWeapon>();
  rifle->AmmoClass = "Rifle";
  rifle->CurrentAmmo = 28;
  rifle->MaximumAmmo = 30;
  auto clip = std::make_shared<VelmorAmmunition>();
  clip->Class = "Rifle";
  clip->Capacity = 10;
  EXPECT_EQ(clip->ContainsMoreAmmoThanWeaponCanTake(*rifle), 1);
  // The magazine has room for 30 - 28 = 2 rounds, so the clip goes from 10 to 8 and keeps the
  // rest.
  rifle->Reload(clip, nullptr);
  EXPECT_EQ(rifle->CurrentAmmo, 30);
  EXPECT_EQ(clip->Capacity, 8);
  auto other = std::make_shared<VelmorAmmunition>();
  other->Class = "Pistol";
  other->Capacity = 5;
  rifle->CurrentAmmo = 0;
  // A clip of another class is refused with an error, and the empty magazine stays at 0.
  rifle->Reload(other, nullptr);
  EXPECT_EQ(rifle->CurrentAmmo, 0);
  EXPECT_NE(Errors().find("Trying to reload a weapon with ammo class:Rifle with Ammunition of "
                          "class:Pistol"),
            std::string::npos);
  // Columns first: the clip in column 0 is used before the one in column 2.
  VelmorInventory grid;
  auto first = std::make_shared<VelmorAmmunition>();
  first->Class = "Rifle";
  first->Capacity = 3;
  // The cells are chosen so that the search order shows. Going row by row would meet the clip in
  // row 0 first; going by columns finds the one at (0, 4), whose 3 rounds end up in the rifle
  // while the other clip keeps its 8.
  grid.SetEntity(2, 0, clip);
  grid.SetEntity(0, 4, first);
  grid.UseAmmunition(rifle);
  EXPECT_EQ(rifle->CurrentAmmo, 3);
  EXPECT_EQ(clip->Capacity, 8);
}

TEST_F(ItemsTest, ShieldRunsDownAndBreaksForGood) {
  auto vest = std::make_shared<VelmorArmor>();
  vest->HasPersonalShield = 1;
  vest->PersonalShield = VelmorPersonalShield::Create(1.0f);
  vest->PersonalShieldEnergyCapacity = 30;
  vest->PersonalShieldEnergyReserves = 30;
  vest->PersonalShieldEnergyCostPerTurn = 10;
  vest->PersonalShieldDamageCapacityTotal = 20;
  vest->PersonalShieldDamageCapacityRemaining = 20;
  // Three turns at 10 use up the 30 units exactly. Reaching 0 does not yet switch the shield off;
  // the next turn that finds nothing left to pay with does.
  for (int turn = 0; turn < 3; ++turn) vest->RunDownPersonalShield(nullptr);
  EXPECT_EQ(vest->PersonalShieldEnergyReserves, 0);
  EXPECT_EQ(vest->PersonalShieldDisabled, 0);
  // 15 is below the damage capacity of 20, so the hit shows on the shield but does not break it.
  vest->TakeDamage(15);
  EXPECT_EQ(vest->PersonalShield->BeingHit, 1);
  vest->RunDownPersonalShield(nullptr);
  EXPECT_EQ(vest->PersonalShieldDisabled, 1);
  EXPECT_EQ(vest->PersonalShield->Closing, 1);
  // Energy and damage capacity are filled up again, but the disabled flag stays, so recharging
  // does not bring back a shield that has failed.
  vest->RechargePersonalShield();
  EXPECT_EQ(vest->PersonalShieldEnergyReserves, 30);
  EXPECT_EQ(vest->PersonalShieldDamageCapacityRemaining, 20);
  EXPECT_EQ(vest->PersonalShieldDisabled, 1);
  // Closing mid-opening starts from the scale the opening reached.
  auto shield = VelmorPersonalShield::Create(1.0f);
  shield->Open(nullptr, 1.0f);
  // At 0.5 the scale is already past one half, so the opening does not grow evenly with time. The
  // value is kept because closing has to start from it, or the shield would jump in size.
  shield->Update(0.5f);
  const float reached = shield->OpenCurrentScale;
  EXPECT_GT(reached, 0.5f);
  shield->Close();
  EXPECT_EQ(shield->CloseFromScale, reached);
  // A shield that is closing ignores hits.
  shield->Hit(1.0f);
  EXPECT_EQ(shield->BeingHit, 0);
  shield->Update(1.0f);
  // Closing ends at a very small scale and not at 0.
  EXPECT_EQ(shield->CloseCurrentScale, 0.001f);
}

// ---- Between missions ----

TEST_F(ItemsTest, TheSquadsEquipmentCarriesToTheNextMission) {
  World();
  auto hale = Actor("Hale");
  auto vance = Actor("Vance");
  auto rifle = Add<VelmorWeapon>("Rifle");
  auto medkit = Add<Item>("Medkit");
  auto knife = Add<VelmorWeapon>("Knife");
  auto vest = Add<VelmorArmor>("Vest");
  // The reserves are left unset here, so the 40 found after the restore can only come from
  // recharging to the capacity.
  vest->HasPersonalShield = 1;
  vest->PersonalShield = VelmorPersonalShield::Create(1.0f);
  vest->PersonalShieldEnergyCapacity = 40;
  hale->EquipWeapon(rifle, 0);
  hale->EquipArmor(vest);
  medkit->TakeFromEntity(hale, 1, 2, 1);
  knife->TakeFromEntity(vance, 0, 0, 1);

  // Saving moves the equipment and does not copy it: the soldiers are left without weapon, armour
  // and even an inventory object, and the items leave the level. That is what lets them outlive it
  // when the next World() destroys it.
  VelmorSavedInventories::Save();
  EXPECT_FALSE(hale->Weapon);
  EXPECT_FALSE(hale->Armor);
  EXPECT_FALSE(hale->Inventory);
  EXPECT_EQ(level_->ObjectList.count("Rifle"), 0u);
  EXPECT_EQ(VelmorSavedInventories::GetResourceUse(), 2);

  // The next mission's level has its own soldiers of the same names.
  World();
  // The names passed are the soldiers to leave out. Vance gets nothing back and his knife does not
  // enter the new level, while Hale is matched by name to the new soldier.
  VelmorSavedInventories::Restore({"Vance"});
  auto newHale = Actor("Hale");
  // Pointers are compared, so the very objects from the last mission must come back. The medkit
  // also keeps its cell (1, 2), but its holder link must now lead to the new Hale.
  EXPECT_EQ(newHale->Weapon, rifle);
  EXPECT_EQ(newHale->Armor, vest);
  EXPECT_EQ(vest->PersonalShieldEnergyReserves, 40);
  ASSERT_TRUE(newHale->Inventory);
  EXPECT_EQ(newHale->Inventory->GetEntity(1, 2), medkit);
  EXPECT_EQ(medkit->LocationInventoryActor.lock(), newHale);
  EXPECT_EQ(level_->ObjectList.count("Medkit"), 1u);
  EXPECT_EQ(level_->ObjectList.count("Knife"), 0u);
  EXPECT_FALSE(Actor("Vance")->Weapon);
  // Restoring empties the store completely, including what belonged to the soldier who was left
  // out.
  EXPECT_EQ(VelmorSavedInventories::GetResourceUse(), 0);
}

}  // namespace
}  // namespace velmor::test
