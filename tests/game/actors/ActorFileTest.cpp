// A soldier's definition element and file: the reader's defaults, the writer's order, a round
// trip of every stored field, the sight lists by name, and the lines a damaged file leaves in the
// log (naming the file), never a crash.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorAITrigger.h"
#include "game/world/level/VelmorLevel.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

// Drives the soldier's XML reader and writer from both ends. Text goes in through Read, which
// parses it and hands the root element to CreateFromNode, or through a file and ImportFromFile.
// Soldiers go out through Saved, which returns the text SaveToNode produces, so two soldiers can
// be compared as strings. Full supplies one soldier with values far from the defaults for the
// round trips. The last two tests also load the library behind VelmorActorObjectLibrary::Main(),
// and the last one sets VelmorGame::CurrentLevel and resets it; both are reached without any
// fixture object.
class ActorFileTest : public LoggedFolderTest {
 protected:
  // The soldier of a document's root element.
  std::shared_ptr<VelmorActor> Read(const std::string& xml, const std::string& name = "x.xml") {
    // The parsed tree is kept in the fixture, so its nodes outlive this call until the next Read
    // replaces them. The name given here is what the log lines quote as the file, although no such
    // file need exist.
    doc_ = XmlDocument::Parse(xml, name);
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns a soldier.
    EXPECT_TRUE(doc_);
    return VelmorActor::CreateFromNode(doc_.Root());
  }
  // Holds only the latest document, so a test that calls Read twice must not keep nodes of the
  // first one.
  XmlDocument doc_;
};

TEST_F(ActorFileTest, AnElementWithOnlyANameTakesTheReadersDefaults) {
  // Both scales are given because a missing one writes a log line, and the last check of this test
  // wants a log without warnings.
  auto a = Read(R"(<VelmorActor ActorName="Hale" BaseScale="1" ShadowScale="1"/>)");
  EXPECT_EQ(a->Name, "Hale");
  // With no Skills element at all, these skills read 50. Once the element exists, a skill missing
  // from it reads 0 instead, as SkillsFlagsStancesAndFileNames shows.
  for (int skill : {a->HandgunSkill, a->RifleSkill, a->ThrowingSkill, a->MeleeSkill, a->SpeedSkill,
                    a->ReactionsSkill, a->EnduranceSkill, a->AgilitySkill, a->StrengthSkill}) {
    EXPECT_EQ(skill, 50);
  }
  EXPECT_EQ(a->MeleeDamage, 10);
  EXPECT_EQ(a->HearingSkill, 0.5f);
  EXPECT_EQ(a->Attackable, 1);
  EXPECT_EQ(a->Enabled, 1);
  EXPECT_EQ(a->Organic, 1);
  for (int c : {a->RunCapable, a->WalkCapable, a->DuckCapable, a->ProneCapable, a->MeleeCapable,
                a->HandgunCapable, a->RifleCapable, a->ProjectileCapable}) {
    EXPECT_EQ(c, 1);
  }
  EXPECT_EQ(a->Stance, VelmorActor::STANCE_STANDING);
  EXPECT_EQ(a->UnseenMeshPositionX, 1.0f);
  EXPECT_EQ(a->UnseenMeshPositionY, 1.0f);
  EXPECT_EQ(a->UnseenMeshPositionZ, 1.0f);
  EXPECT_EQ(a->UnseenMeshOrientationW, 1.0f);
  EXPECT_EQ(a->UnseenMeshOrientationX, 0.0f);
  EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();
}

// The scales have no silent default: a missing one reads as 0 and the soldier is still returned,
// but the log must name the attribute, the document and the line of the element. Both are left out
// here, so both names must appear.
TEST_F(ActorFileTest, AMissingScaleKeepsZeroButSaysSoNamingTheFile) {
  auto a = Read(R"(<VelmorActor ActorName="Hale"/>)", "Actors/Hale.xml");
  EXPECT_EQ(a->BaseScale, 0.0f);
  EXPECT_EQ(a->ShadowScale, 0.0f);
  const std::string log = Log();
  EXPECT_NE(log.find("Actors/Hale.xml line 1"), std::string::npos) << log;
  EXPECT_NE(log.find("\"BaseScale\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"ShadowScale\""), std::string::npos) << log;
}

TEST_F(ActorFileTest, SkillsFlagsStancesAndFileNames) {
  // The flags are chosen to hit each outcome: "yes", "0" and "maybe" are not recognised and fall
  // back to each flag's own default, while "False" is recognised and turns Organic off although
  // its default is on.
  auto a = Read(R"(<VelmorActor ActorName="A" BaseScale="1" ShadowScale="1" Enabled="yes"
      Attackable="0" Unmissable="maybe" Organic="False" Stance="Unable"
      BaseActorFilenameAndPath="Actors\Team\A.tva" GeneralAIFolder="AI\Guards">
      <Skills Rifle="70"/></VelmorActor>)");
  // The Skills element is present but gives only Rifle, so the other skills checked here read 0,
  // hearing included. Melee damage is the exception and still reads 10.
  EXPECT_EQ(a->RifleSkill, 70);
  EXPECT_EQ(a->HandgunSkill, 0);
  EXPECT_EQ(a->StrengthSkill, 0);
  EXPECT_EQ(a->HearingSkill, 0.0f);
  EXPECT_EQ(a->MeleeDamage, 10);
  EXPECT_EQ(a->Enabled, 1);
  // The text was "0", which is not a recognised flag word, so the default of 1 wins. A file has to
  // say "False" to make a soldier unattackable.
  EXPECT_EQ(a->Attackable, 1);
  EXPECT_EQ(a->Unmissable, 0);
  EXPECT_EQ(a->Organic, 0);
  EXPECT_EQ(a->Stance, VelmorActor::STANCE_UNABLETOLIEPRONE);
  // Only the separators change: each backslash of a file name becomes a forward slash, and the
  // case and the extension stay as written.
  EXPECT_EQ(a->BaseActorFilenameAndPath, "Actors/Team/A.tva");
  EXPECT_EQ(a->GeneralAIFolder, "AI/Guards");
  // Stance words are matched with their case, so "prone" is unknown and reads as 0, the code for
  // standing, just as an empty text does. The numbers are spelled out to pin the codes themselves,
  // not just the constants.
  const std::pair<const char*, int> stances[] = {{"Running", 3}, {"Standing", 0}, {"Ducked", 1},
                                                 {"Prone", 2},   {"prone", 0},    {"", 0}};
  for (const auto& [text, code] : stances) {
    auto s =
        Read(std::string(R"(<VelmorActor BaseScale="1" ShadowScale="1" Stance=")") + text + "\"/>");
    EXPECT_EQ(s->Stance, code) << text;
  }
}

// The reading rules of every attribute of the element and of its skills, one row each: a whole
// number reads as the decimal number at the front of its text (bounded to an Int), a number as
// the C library reads one, a flag "True" or "False" (anything else its default), a file name with
// forward slashes; all read as 0 or "" when missing, unless the row says otherwise.
TEST_F(ActorFileTest, EveryAttributeReadsByItsRule) {
  using A = VelmorActor;
  // The two flag rules differ only in what an unrecognised or missing text gives: 0 for kFlagOff
  // and 1 for kFlagOn.
  enum Rule { kInt, kFloat, kFlagOff, kFlagOn, kText, kFile };
  struct Row {
    const char* attribute;
    // A pointer to a member of one of three types, so that one table can cover them all. Flags are
    // ints in the soldier and use the first alternative, which is why their expected texts are "0"
    // and "1".
    std::variant<int A::*, float A::*, std::string A::*> field;
    Rule rule;
    // Only the kFloat case without an attribute uses this value; the other rules spell out their
    // missing result in the case table.
    float missing = 0.0f;  // what a number reads when the attribute is missing
  };
  // A new attribute of the element needs a row here to be covered. Stance has none, because it is
  // read from words rather than by one of these rules.
  const Row rows[] = {
      {"ActorName", &A::Name, kText},
      {"DisplayName", &A::DisplayName, kText},
      {"CatalogueCategory", &A::CatalogueCategory, kText},
      {"CatalogueName", &A::CatalogueName, kText},
      {"State", &A::State, kInt},
      {"CopyAnimActorCategory", &A::CopyAnimActorCategory, kText},
      {"CopyAnimActorName", &A::CopyAnimActorName, kText},
      {"Useable", &A::Useable, kFlagOff},
      {"NonCombatant", &A::NonCombatant, kFlagOff},
      {"Unmissable", &A::Unmissable, kFlagOff},
      {"Attackable", &A::Attackable, kFlagOn},
      {"Enabled", &A::Enabled, kFlagOn},
      {"UseAPCost", &A::UseAPCost, kInt},
      {"MaximumHitPoints", &A::MaximumHitPoints, kInt},
      {"HitPoints", &A::HitPoints, kInt},
      {"MaximumActionPoints", &A::MaximumActionPoints, kInt},
      {"ActionPoints", &A::ActionPoints, kInt},
      {"Team", &A::Team, kInt},
      {"PassiveAttackActionPoints", &A::PassiveAttackActionPoints, kInt},
      {"PassiveDefenseActionPoints", &A::PassiveDefenseActionPoints, kInt},
      {"FrontArmor_Blunt", &A::FrontArmor_Blunt, kInt},
      {"FrontArmor_Edged", &A::FrontArmor_Edged, kInt},
      {"FrontArmor_Energy", &A::FrontArmor_Energy, kInt},
      {"FrontArmor_Explosive", &A::FrontArmor_Explosive, kInt},
      {"FrontArmor_Incendiary", &A::FrontArmor_Incendiary, kInt},
      {"FrontArmor_Projectile", &A::FrontArmor_Projectile, kInt},
      {"RearArmor_Blunt", &A::RearArmor_Blunt, kInt},
      {"RearArmor_Edged", &A::RearArmor_Edged, kInt},
      {"RearArmor_Energy", &A::RearArmor_Energy, kInt},
      {"RearArmor_Explosive", &A::RearArmor_Explosive, kInt},
      {"RearArmor_Incendiary", &A::RearArmor_Incendiary, kInt},
      {"RearArmor_Projectile", &A::RearArmor_Projectile, kInt},
      {"EyeBoneOffsetsCalculated", &A::EyeBoneOffsetsCalculated, kFlagOff},
      {"UnseenPathNodeMapX", &A::UnseenPathNodeMapX, kInt},
      {"UnseenPathNodeMapZ", &A::UnseenPathNodeMapZ, kInt},
      {"BaseActorFilenameAndPath", &A::BaseActorFilenameAndPath, kFile},
      {"ShadowActorFilenameAndPath", &A::ShadowActorFilenameAndPath, kFile},
      {"PortraitTextureFilename", &A::PortraitTextureFilename, kFile},
      {"UnseenMeshPositionX", &A::UnseenMeshPositionX, kFloat, 1.0f},
      {"UnseenMeshPositionY", &A::UnseenMeshPositionY, kFloat, 1.0f},
      {"UnseenMeshPositionZ", &A::UnseenMeshPositionZ, kFloat, 1.0f},
      {"UnseenMeshOrientationX", &A::UnseenMeshOrientationX, kFloat},
      {"UnseenMeshOrientationY", &A::UnseenMeshOrientationY, kFloat},
      {"UnseenMeshOrientationZ", &A::UnseenMeshOrientationZ, kFloat},
      {"UnseenMeshOrientationW", &A::UnseenMeshOrientationW, kFloat, 1.0f},
      {"PortraitU0", &A::PortraitU0, kFloat},
      {"PortraitV0", &A::PortraitV0, kFloat},
      {"PortraitU1", &A::PortraitU1, kFloat},
      {"PortraitV1", &A::PortraitV1, kFloat},
      {"Footstep1SoundFilename", &A::Footstep1SoundFilename, kFile},
      {"Footstep2SoundFilename", &A::Footstep2SoundFilename, kFile},
      {"HitSoundFilename", &A::HitSoundFilename, kFile},
      {"MeleeAttackSoundFilename", &A::MeleeAttackSoundFilename, kFile},
      {"DieSoundFilename", &A::DieSoundFilename, kFile},
      {"HitFloorSoundFilename", &A::HitFloorSoundFilename, kFile},
      {"GeneralAIFolder", &A::GeneralAIFolder, kFile},
      {"GeneralAIScriptPrefix", &A::GeneralAIScriptPrefix, kText},
      {"AdditionalPathRadius", &A::AdditionalPathRadius, kInt},
      {"Organic", &A::Organic, kFlagOn},
      {"Electrical", &A::Electrical, kFlagOff},
      {"Stunned", &A::Stunned, kFlagOff},
      {"StunTurns", &A::StunTurns, kInt},
      {"Crippled", &A::Crippled, kInt},
      {"BaseOffsetX", &A::BaseOffsetX, kFloat},
      {"BaseOffsetY", &A::BaseOffsetY, kFloat},
      {"BaseOffsetZ", &A::BaseOffsetZ, kFloat},
      {"BaseScale", &A::BaseScale, kFloat},
      {"ShadowOffsetX", &A::ShadowOffsetX, kFloat},
      {"ShadowOffsetY", &A::ShadowOffsetY, kFloat},
      {"ShadowOffsetZ", &A::ShadowOffsetZ, kFloat},
      {"ShadowScale", &A::ShadowScale, kFloat},
      {"RunningMoveTime", &A::RunningMoveTime, kFloat},
      {"StandingMoveTime", &A::StandingMoveTime, kFloat},
      {"DuckedMoveTime", &A::DuckedMoveTime, kFloat},
      {"ProneMoveTime", &A::ProneMoveTime, kFloat},
      {"RunningTurnTime", &A::RunningTurnTime, kFloat},
      {"StandingTurnTime", &A::StandingTurnTime, kFloat},
      {"DuckedTurnTime", &A::DuckedTurnTime, kFloat},
      {"ProneTurnTime", &A::ProneTurnTime, kFloat},
      {"MeleeRange", &A::MeleeRange, kFloat},
      {"MeleeAPCost", &A::MeleeAPCost, kInt},
      {"MeleeCapable", &A::MeleeCapable, kFlagOn},
      {"HandgunCapable", &A::HandgunCapable, kFlagOn},
      {"RifleCapable", &A::RifleCapable, kFlagOn},
      {"ProjectileCapable", &A::ProjectileCapable, kFlagOn},
      {"NumMeleeAttacks", &A::NumMeleeAttacks, kInt},
      {"RunCapable", &A::RunCapable, kFlagOn},
      {"WalkCapable", &A::WalkCapable, kFlagOn},
      {"DuckCapable", &A::DuckCapable, kFlagOn},
      {"ProneCapable", &A::ProneCapable, kFlagOn},
      {"EyelineBoneID", &A::EyelineBoneID, kInt},
      {"EyelineBoneName", &A::EyelineBoneName, kText},
  };
  struct Case {
    const char* text;  // null: no attribute
    Rule rule;
    // The text the field must show after reading. The word "missing" is a marker, replaced in the
    // loop by the row's own missing value, so it cannot be used as a literal expectation.
    std::string expected;
  };
  // Whole numbers skip leading blanks and stop at the first character that is not a digit: " -3x"
  // gives -3, "4.9" gives 4 and "1e3" gives 1. Values out of range are held at the int limits.
  // Floats accept exponents and hexadecimal, so "1.5e1x" gives 15 and "0x10" gives 16.
  const Case cases[] = {
      {nullptr, kInt, "0"},
      {"12", kInt, "12"},
      {" -3x", kInt, "-3"},
      {"4.9", kInt, "4"},
      {"$10", kInt, "0"},
      {"1e3", kInt, "1"},
      {"99999999999", kInt, "2147483647"},
      {"-99999999999", kInt, "-2147483648"},
      {"", kInt, "0"},
      {nullptr, kFloat, "missing"},
      {"2.5", kFloat, "2.5"},
      {"1.5e1x", kFloat, "15"},
      {"bright", kFloat, "0"},
      {"0x10", kFloat, "16"},
      {"", kFloat, "0"},
      {nullptr, kFlagOff, "0"},
      {"True", kFlagOff, "1"},
      {"False", kFlagOff, "0"},
      {"true", kFlagOff, "0"},
      {"1", kFlagOff, "0"},
      {nullptr, kFlagOn, "1"},
      {"True", kFlagOn, "1"},
      {"False", kFlagOn, "0"},
      {"0", kFlagOn, "1"},
      {"", kFlagOn, "1"},
      {nullptr, kText, ""},
      {"A\\B c", kText, "A\\B c"},
      {nullptr, kFile, ""},
      {"A\\B\\c.x", kFile, "A/B/c.x"},
  };
  // Turns whichever field the row points at into text, so that one comparison serves all types.
  // Floats go through a stream with its default format, which prints 15 rather than 15.000000; the
  // expected texts rely on that.
  const auto shown = [](const VelmorActor& a, const Row& row) {
    if (const auto* i = std::get_if<int A::*>(&row.field)) return std::to_string(a.*(*i));
    if (const auto* t = std::get_if<std::string A::*>(&row.field)) return a.*(*t);
    std::ostringstream out;
    out << a.*std::get<float A::*>(row.field);
    return out.str();
  };
  // Pairs every attribute with every case of its own rule: an int row such as Team runs nine
  // cases, a float row such as MeleeRange six.
  for (const Row& row : rows) {
    for (const Case& c : cases) {
      if (c.rule != row.rule) continue;
      // A fresh element that carries at most the one attribute under test, so the result cannot
      // depend on a neighbour. A null text leaves the attribute out, which is different from an
      // empty one: a missing kFloat may read 1, an empty one reads 0.
      const XmlDocument doc = OneAttribute("VelmorActor", row.attribute, c.text);
      auto a = VelmorActor::CreateFromNode(doc.Root());
      std::ostringstream missing;
      missing << row.missing;
      // For UnseenMeshPositionX the marker becomes "1", for PortraitU0 it becomes "0". Both sides
      // are printed by a stream in the same format, so the strings match exactly.
      const std::string expected = c.expected == "missing" ? missing.str() : c.expected;
      EXPECT_EQ(shown(*a, row), expected) << row.attribute << " " << (c.text ? c.text : "(none)");
    }
  }

  // The skills: whole numbers but the hearing, the melee damage 10 unless given.
  struct Skill {
    const char* attribute;
    // The same variant type as in Row, so that a Row can be built from a Skill and passed to the
    // shown lambda.
    std::variant<int A::*, float A::*, std::string A::*> field;
    const char* missing;
  };
  const Skill skills[] = {
      {"Handgun", &A::HandgunSkill, "0"},     {"Rifle", &A::RifleSkill, "0"},
      {"Throwing", &A::ThrowingSkill, "0"},   {"Melee", &A::MeleeSkill, "0"},
      {"MeleeDamage", &A::MeleeDamage, "10"}, {"Speed", &A::SpeedSkill, "0"},
      {"Hearing", &A::HearingSkill, "0"},     {"Reactions", &A::ReactionsSkill, "0"},
      {"Endurance", &A::EnduranceSkill, "0"}, {"Agility", &A::AgilitySkill, "0"},
      {"Strength", &A::StrengthSkill, "0"}};
  for (const Skill& skill : skills) {
    // The rule is only a filler: shown looks at the type of the field, so the hearing skill still
    // prints as a float although the row says kInt.
    const Row row{skill.attribute, skill.field, kInt};
    // The first pair has no text and stands for a Skills element that lacks this skill, so its
    // result differs by row: 10 for MeleeDamage, 0 for the others.
    for (const auto& [text, expected] :
         {std::pair<const char*, std::string>{nullptr, skill.missing},
          {"7.5x", "7"},
          {"", "0"},
          {"x", "0"}}) {
      const XmlDocument doc = OneAttribute("VelmorActor", "", nullptr);
      // The Skills element is built in a temporary document that is gone after this statement, so
      // a copy owned by doc is attached instead of the node itself. The final 1 asks for a deep
      // copy; without it the attribute under test would not come along.
      xmlAddChild(doc.Root(), xmlDocCopyNode(OneAttribute("Skills", skill.attribute, text).Root(),
                                             doc.get(), 1));
      auto a = VelmorActor::CreateFromNode(doc.Root());
      const bool hearing = std::string(skill.attribute) == "Hearing";
      // Hearing is the one float among the skills, so "7.5x" gives 7.5 there and 7 elsewhere. The
      // null check must come before the text is turned into a std::string.
      EXPECT_EQ(shown(*a, row), hearing && text && std::string(text) == "7.5x" ? "7.5" : expected)
          << skill.attribute << " " << (text ? text : "(none)");
    }
  }
  // Without a skills element the skills are the reader's defaults.
  auto bare = Read("<VelmorActor/>");
  EXPECT_EQ(bare->HandgunSkill, 50);
  EXPECT_EQ(bare->HearingSkill, 0.5f);
}

// Every field the file stores, set away from its default.
std::shared_ptr<VelmorActor> Full() {
  // Gives a soldier that is filled by hand, without a file or library. When the writer learns a
  // new field, set it here to something other than its default; otherwise the round trip passes
  // even if the field is lost.
  auto a = std::make_shared<VelmorActor>();
  a->Name = "Sgt. Hale";
  // Quotes and angle brackets are markup in XML, so this name survives only if the writer escapes
  // them.
  a->DisplayName = "Hale <\"1\">";
  a->CatalogueCategory = "Soldiers\\Blue";
  a->CatalogueName = "Hale";
  a->State = 7;
  a->CopyAnimActorCategory = "Soldiers";
  a->CopyAnimActorName = "Base";
  a->Useable = 1;
  a->NonCombatant = 1;
  a->Unmissable = 1;
  a->Attackable = 0;
  a->Enabled = 0;
  a->UseAPCost = 3;
  a->MaximumHitPoints = 60;
  a->HitPoints = 42;
  a->MaximumActionPoints = 55;
  a->ActionPoints = 12;
  a->Team = 2;
  a->PassiveAttackActionPoints = 9;
  a->PassiveDefenseActionPoints = 4;
  a->FrontArmor_Blunt = 1;
  a->FrontArmor_Edged = 2;
  a->FrontArmor_Energy = 3;
  a->FrontArmor_Explosive = 4;
  a->FrontArmor_Incendiary = 5;
  a->FrontArmor_Projectile = 6;
  a->RearArmor_Blunt = 7;
  a->RearArmor_Edged = 8;
  a->RearArmor_Energy = 9;
  a->RearArmor_Explosive = 10;
  a->RearArmor_Incendiary = 11;
  a->RearArmor_Projectile = 12;
  a->EyeBoneOffsetsCalculated = 1;
  a->EyeBoneOffset = {1.7f, 1.1f, 0.3f, 1.6f, 1.0f};
  a->UnseenPathNodeMapX = 4;
  a->UnseenPathNodeMapZ = 9;
  // Nothing here creates AIInfo, so a newly made soldier must already own one.
  a->AIInfo->ReachPointNodeMapX = 0;
  a->HandgunSkill = 11;
  a->RifleSkill = 12;
  a->ThrowingSkill = 13;
  a->MeleeSkill = 14;
  a->MeleeDamage = 15;
  a->SpeedSkill = 16;
  a->HearingSkill = 0.75f;
  a->ReactionsSkill = 17;
  a->EnduranceSkill = 18;
  a->AgilitySkill = 19;
  a->StrengthSkill = 20;
  a->BaseActorFilenameAndPath = "Actors/Soldier.tva";
  a->ShadowActorFilenameAndPath = "Actors/SoldierShadow.tva";
  a->PortraitTextureFilename = "Textures/Hale.png";
  a->UnseenMeshPositionX = 2.5f;
  a->UnseenMeshPositionY = 0.25f;
  a->UnseenMeshPositionZ = -3.0f;
  a->UnseenMeshOrientationX = 0.1f;
  a->UnseenMeshOrientationY = 0.2f;
  a->UnseenMeshOrientationZ = 0.3f;
  a->UnseenMeshOrientationW = 0.9f;
  a->PortraitU0 = 0.125f;
  a->PortraitV0 = 0.25f;
  a->PortraitU1 = 0.5f;
  // A third has no exact decimal form. It comes back equal only if the writer puts out enough
  // digits, which EveryStoredFieldRoundTrips checks with an exact comparison.
  a->PortraitV1 = 1.0f / 3.0f;
  a->Footstep1SoundFilename = "Sounds/F1.wav";
  a->Footstep2SoundFilename = "Sounds/F2.wav";
  a->HitSoundFilename = "Sounds/Hit.wav";
  a->MeleeAttackSoundFilename = "Sounds/Punch.wav";
  a->DieSoundFilename = "Sounds/Die.wav";
  a->HitFloorSoundFilename = "Sounds/Floor.wav";
  a->GeneralAIFolder = "Scripts/AI";
  a->GeneralAIScriptPrefix = "Guard";
  a->AdditionalPathRadius = 1;
  a->Organic = 0;
  a->Electrical = 1;
  a->Stunned = 1;
  a->StunTurns = 2;
  a->AllOneBaseBrush = 0;
  // The empty entries, here at the end and below in the middle, check that a group without a brush
  // keeps its place instead of being dropped or closing the gap.
  a->BaseBrushCategoryInfo = {"Soldiers", "*", ""};
  a->BaseBrushNameInfo = {"Blue", "*", ""};
  a->BaseFallbackBrushCategoryInfo = {"Soldiers", "", "x"};
  a->BaseFallbackBrushNameInfo = {"BlueFB", "", "y"};
  // Index 0 is the category the file calls MELEE_STANDING_IDLE, as the test of damaged parts
  // shows.
  a->AnimCategoryName[0] = "Stand_Idle";
  a->AnimCategorySpeed[0] = 0.5f;
  a->AnimCategoryBlendTime[0] = 0.1f;
  a->AnimCategoryName[131] = "Use";
  // This category gets triggers but no name, so the writer must not leave a category out just
  // because its name is empty. Its neighbour 73 stays without triggers, to show that they return
  // to the right index.
  a->AnimCategoryTriggers[74] = {{3.0f, "Attack"}, {7.5f, "Reload"}};
  a->Crippled = 1;
  a->BaseOffsetX = 0.1f;
  a->BaseOffsetY = 0.2f;
  a->BaseOffsetZ = 0.3f;
  a->BaseScale = 1.25f;
  a->ShadowOffsetX = -0.1f;
  a->ShadowOffsetY = -0.2f;
  a->ShadowOffsetZ = -0.3f;
  a->ShadowScale = 0.75f;
  a->Stance = VelmorActor::STANCE_PRONE;
  a->RunningMoveTime = 0.25f;
  a->StandingMoveTime = 0.5f;
  a->DuckedMoveTime = 0.75f;
  a->ProneMoveTime = 1.25f;
  a->RunningTurnTime = 0.1f;
  a->StandingTurnTime = 0.15f;
  a->DuckedTurnTime = 0.2f;
  a->ProneTurnTime = 0.4f;
  // One running value gives every slot of the time tables its own number, starting at 0.75, so two
  // swapped slots change the saved text. The steps are quarters and halves, which a float holds
  // exactly.
  float v = 0.5f;
  for (auto& hand : a->AttackAnimTimes) {
    for (float& t : hand) t = (v += 0.25f);
  }
  for (std::size_t hand = 0; hand < 2; ++hand) {
    for (std::size_t i = 0; i < 5; ++i) {
      a->HandgunWeaponAutoAttackAnimTimes[hand][i] = (v += 0.5f);
      a->RangedWeaponAutoAttackAnimTimes[hand][i] = (v += 0.5f);
    }
  }
  // Each mount uses two numbers. The first gets the names P0 and Q0, the bone IDs 1 and 2 and an
  // OffsetX of 1.0; the second gets P2 and Q2, the IDs 3 and 4 and an OffsetX of 2.0. No two
  // mounts are alike, so a mix-up shows.
  int id = 0;
  for (auto& hand : a->WeaponMounts) {
    for (auto& m : hand) {
      m.ParentBoneName = "P" + std::to_string(id);
      m.PositionBoneName = "Q" + std::to_string(id);
      m.ParentBoneID = ++id;
      m.PositionBoneID = ++id;
      m.OffsetX = static_cast<float>(id) * 0.5f;
      m.OffsetY = -m.OffsetX;
      m.OffsetZ = 0.125f;
      m.RotationX = 90.0f;
      m.RotationY = static_cast<float>(id);
      m.RotationZ = -45.0f;
    }
  }
  a->MeleeRange = 1.5f;
  a->MeleeAPCost = 8;
  a->MeleeCapable = 0;
  a->HandgunCapable = 1;
  a->RifleCapable = 0;
  a->ProjectileCapable = 1;
  a->NumMeleeAttacks = 2;
  a->RunCapable = 0;
  a->WalkCapable = 1;
  a->DuckCapable = 0;
  a->ProneCapable = 1;
  a->EyelineBoneID = 3;
  a->EyelineBoneName = "Head";
  auto cut = std::make_shared<VelmorActorVirtualAnimation>();
  cut->Name = "Cut";
  cut->ID = 4;
  cut->RangeSource = 2;
  cut->RangeStart = 10.0f;
  cut->RangeEnd = 20.0f;
  // Set only to show that it is dropped: the round trip expects 0 for it.
  cut->Length = 11.0f;
  a->AnimationList.push_back(cut);
  return a;
}

// The fields of two soldiers' files, as the file writes them: one compares the other's text.
std::string Saved(VelmorActor& a) {
  XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
  xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("VelmorActor"));
  // From here on the document owns the root element and frees it, so the element is not freed
  // separately.
  xmlDocSetRootElement(doc.get(), root);
  a.SaveToNode(root);
  xmlChar* text = nullptr;
  int size = 0;
  // The text comes back in a buffer that libxml2 allocates. It is copied into the string by its
  // size and then has to be released with xmlFree.
  xmlDocDumpFormatMemory(doc.get(), &text, &size, 1);
  std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  return out;
}

TEST_F(ActorFileTest, EveryStoredFieldRoundTrips) {
  auto a = Full();
  const std::string first = Saved(*a);
  // Comparing the two texts covers everything the writer puts out, but a field it forgets would be
  // absent from both. The checks of single fields below compare with the values of Full to narrow
  // that gap.
  auto b = Read(first);
  // The second writing is the first: nothing stored was lost or changed on the way.
  EXPECT_EQ(Saved(*b), first);
  EXPECT_EQ(b->Name, "Sgt. Hale");
  EXPECT_EQ(b->DisplayName, "Hale <\"1\">");
  EXPECT_EQ(b->PortraitV1, 1.0f / 3.0f);
  EXPECT_EQ(b->AnimCategoryTriggers[74].size(), 2u);
  EXPECT_EQ(b->AnimCategoryTriggers[74][1].Class, "Reload");
  EXPECT_EQ(b->AnimCategoryTriggers[74][1].Time, 7.5f);
  EXPECT_TRUE(b->AnimCategoryTriggers[73].empty());
  EXPECT_EQ(b->BaseBrushNameInfo, a->BaseBrushNameInfo);
  EXPECT_EQ(b->BaseFallbackBrushCategoryInfo, a->BaseFallbackBrushCategoryInfo);
  EXPECT_EQ(b->WeaponMounts[1][3].PositionBoneName, a->WeaponMounts[1][3].PositionBoneName);
  ASSERT_EQ(b->AnimationList.size(), 1u);
  // The list holds animations by a base type, so the cast also proves that the reader made a
  // virtual animation again and not a plain one.
  auto* cut = dynamic_cast<VelmorActorVirtualAnimation*>(b->AnimationList[0].get());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Name, "Cut");
  EXPECT_EQ(cut->RangeEnd, 20.0f);
  EXPECT_EQ(cut->Length, 0.0f);  // not stored
  EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();

  // The writer's order: the first attributes and the children where the table puts them.
  const std::string head = "<VelmorActor ActorName=\"Sgt. Hale\" DisplayName=";
  // Both searches give the same position only if the root element starts with exactly these
  // attributes, the name first and the display name second.
  EXPECT_EQ(first.find(head), first.find("<VelmorActor"));
  EXPECT_LT(first.find("<AIInfo"), first.find("<Skills"));
  EXPECT_LT(first.find("<Skills"), first.find("<BrushProperties"));
  EXPECT_LT(first.find("<BrushProperties"), first.find("<Animations"));
  EXPECT_LT(first.find("<Animations"), first.find("<VirtualAnimation"));
  // Full sets no blend time of 0.25, so this one comes from a default it leaves alone. Together
  // with the speed below it pins the number format: nine decimals, trailing zeros kept.
  EXPECT_NE(first.find("BlendTime=\"0.250000000\""), std::string::npos);
  EXPECT_NE(first.find("Speed=\"0.500000000\""), std::string::npos);
  // Flags must be written as words, because the reader takes "0" as unrecognised and would turn
  // this default-on flag back to 1.
  EXPECT_NE(first.find("Enabled=\"False\""), std::string::npos);
}

// A sight list names each soldier by an empty element of that name; a name that cannot be an
// element's name is kept as the "Name" of an "Actor" element instead.
TEST_F(ActorFileTest, SightListsNameAnElementAfterEachSoldier) {
  auto a = Full();
  auto seen = std::make_shared<VelmorActor>();
  seen->Name = "Raider #2";  // not an XML name
  auto gone = std::make_shared<VelmorActor>();
  // An XML name cannot begin with a digit, so this soldier needs the "Actor" form as well.
  gone->Name = "1st";
  auto guard = std::make_shared<VelmorActor>();
  guard->Name = "Guard2";
  // Raider #2 is entered before Guard2, yet the text must list Guard2 first: the order comes from
  // the names, not from the order of entry.
  a->VisibleActors[seen->Name] = seen;
  a->VisibleActors[guard->Name] = guard;
  a->UnseenVisibleActors[gone->Name] = gone;
  a->UnseenVisibleActors[seen->Name] = seen;
  const std::string text = Saved(*a);
  const std::size_t list = text.find("<VisibleActors>");
  ASSERT_NE(list, std::string::npos) << text;
  EXPECT_LT(list, text.find("<Guard2/>"));
  EXPECT_LT(text.find("<Guard2/>"), text.find("<Actor Name=\"Raider #2\"/>"));
  EXPECT_LT(text.find("<Actor Name=\"Raider #2\"/>"), text.find("</VisibleActors>"));
  auto b = Read(text);
  ASSERT_TRUE(b);
  // Reading fills only lists of names, and both ways of writing a name end up as the same plain
  // string. The soldiers themselves are not looked up here.
  EXPECT_EQ(b->VisibleActorNames, (std::vector<std::string>{"Guard2", "Raider #2"}));
  EXPECT_TRUE(b->InvisibleActorNames.empty());
  EXPECT_EQ(b->UnseenVisibleActorNames, (std::vector<std::string>{"1st", "Raider #2"}));

  // Names written as bare elements, in an order that is not alphabetical. The reader must keep the
  // order of the file, so Raider stays ahead of Guard2.
  auto old = Read(R"(<VelmorActor BaseScale="1" ShadowScale="1">
      <VisibleActors><Raider/><Guard2/></VisibleActors>
      <InvisibleActors><Hale/></InvisibleActors></VelmorActor>)");
  EXPECT_EQ(old->VisibleActorNames, (std::vector<std::string>{"Raider", "Guard2"}));
  EXPECT_EQ(old->InvisibleActorNames, (std::vector<std::string>{"Hale"}));
}

TEST_F(ActorFileTest, DamagedPartsAreSkippedWithALineNamingTheFile) {
  auto a = Read(R"(<VelmorActor ActorName="A" BaseScale="1" ShadowScale="1">
  <BrushProperties AllOneBaseBrush="0">
    <Brush0 BrushName="Blue" BrushCategory="Soldiers"/>
    <Brush7 BrushName="Far" BrushCategory="Soldiers"/>
    <Brush-1 BrushName="Neg" BrushCategory="Soldiers"/>
    <Brush BrushName="None" BrushCategory="Soldiers"/>
  </BrushProperties>
  <Animations>
    <MELEE_STANDING_IDLE Name="Idle" Speed="2" BlendTime="0.5"/>
    <MELEE_STANDING_FLY Name="Fly"/>
    <RIFLE_PRONE_RELOAD>
      <Triggers><Trigger Time="4" Class="Reload"/><Any Time="9" Class="Footstep"/></Triggers>
    </RIFLE_PRONE_RELOAD>
  </Animations></VelmorActor>)",
                "Actors/Broken.xml");
  ASSERT_TRUE(a);
  // The list has four entries although the file names fewer usable groups; a group without an
  // element stays empty, like index 1 below.
  ASSERT_EQ(a->BaseBrushNameInfo.size(), 4u);
  // Brush0 read; Brush7 and Brush-1 are outside the four groups.
  EXPECT_EQ(a->BaseBrushNameInfo[0], "None");  // "Brush" has index 0 as well; it came last
  EXPECT_EQ(a->BaseBrushNameInfo[1], "");
  EXPECT_EQ(a->AnimCategoryName[0], "Idle");
  EXPECT_EQ(a->AnimCategorySpeed[0], 2.0f);
  // Index 128 is RIFLE_PRONE_RELOAD. Its element holds only triggers, so the name reads as empty
  // and the speed as 0.
  EXPECT_EQ(a->AnimCategoryName[128], "");
  EXPECT_EQ(a->AnimCategorySpeed[128], 0.0f);
  // Both children count, including the one called Any: what matters is that an element stands
  // inside Triggers, not what it is called.
  ASSERT_EQ(a->AnimCategoryTriggers[128].size(), 2u);
  EXPECT_EQ(a->AnimCategoryTriggers[128][1].Class, "Footstep");
  const std::string log = Log();
  EXPECT_NE(log.find("Actors/Broken.xml line 4: VelmorActor \"A\": brush \"Brush7\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Actors/Broken.xml line 5"), std::string::npos) << log;
  EXPECT_NE(log.find("Actors/Broken.xml line 10: VelmorActor \"A\": unknown animation category "
                     "\"MELEE_STANDING_FLY\""),
            std::string::npos)
      << log;
}

TEST_F(ActorFileTest, FilesWrittenAndImported) {
  auto a = Full();
  const std::string path = dir.File("Hale.xml");
  // An empty path also returns 0, the same as a file that was written, so the return value does
  // not tell the two apart. Reading the file back below is what proves the writing.
  EXPECT_EQ(a->SaveToFile(""), 0);
  ASSERT_EQ(a->SaveToFile(path), 0);
  auto b = VelmorActor::ImportFromFile(path);
  ASSERT_TRUE(b);
  EXPECT_EQ(Saved(*b), Saved(*a));

  EXPECT_EQ(VelmorActor::ImportFromFile(dir.File("Missing.xml")), nullptr);
  EXPECT_NE(Log().find("Missing.xml"), std::string::npos);
  // A folder in place of a file must give null too, like a missing file and the text cut off
  // inside its first tag below.
  EXPECT_EQ(VelmorActor::ImportFromFile(dir.Dir()), nullptr);
  WriteFile(dir.File("Bad.xml"), "<VelmorActor ActorName=\"x\"");
  EXPECT_EQ(VelmorActor::ImportFromFile(dir.File("Bad.xml")), nullptr);
}

TEST_F(ActorFileTest, TheActorLibraryServesItsSoldiersByCategoryAndName) {
  const std::string file = dir.File("ActorLibrary.xml");
  WriteFile(file, R"(<?xml version="1.0"?>
<ActorLibrary>
  <VelmorActor LibraryCategory="\Soldiers\" LibraryName="Hale" ActorName="Hale" Team="1"
      BaseScale="1" ShadowScale="1"><Skills Rifle="80"/></VelmorActor>
  <VelmorEntity LibraryCategory="\Props\" LibraryName="Crate"/>
</ActorLibrary>
)");
  VelmorActorObjectLibrary library;
  library.LoadLibrary(file);
  // The category is matched with its backslashes, exactly as the file gives it. They are doubled
  // here only because this is an ordinary string literal, unlike the raw one above.
  auto hale =
      std::dynamic_pointer_cast<VelmorActor>(library.GetObjectFromLibrary("\\Soldiers\\", "Hale"));
  ASSERT_TRUE(hale);
  EXPECT_EQ(hale->Team, 1);
  EXPECT_EQ(hale->RifleSkill, 80);
  // The Crate entry is in the file but is not a soldier, so this library does not serve it.
  EXPECT_EQ(library.GetObjectFromLibrary("\\Props\\", "Crate"), nullptr);
  // The index reaches the main library through the soldiers' own lookup.
  EXPECT_EQ(VelmorActor::LoadFromLibrary("\\Soldiers\\", "Hale"), nullptr);
  // LoadFromLibrary looks only in the main library, so loading the local one had no effect on it.
  // The null result just before this needs a main library that does not hold this soldier yet.
  VelmorActorObjectLibrary::Main().LoadLibrary(file);
  auto found = VelmorActor::LoadFromLibrary("\\Soldiers\\", "Hale");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->RifleSkill, 80);
  ASSERT_EQ(library.SaveLibrary(dir.File("Saved.xml")), 0);
  VelmorActorObjectLibrary again;
  again.LoadLibrary(dir.File("Saved.xml"));
  auto saved =
      std::dynamic_pointer_cast<VelmorActor>(again.GetObjectFromLibrary("\\Soldiers\\", "Hale"));
  ASSERT_TRUE(saved);
  // Compares whole soldiers as text, so anything lost in saving and reloading the library shows,
  // not just the two fields checked earlier.
  EXPECT_EQ(Saved(*saved), Saved(*hale));
}

TEST_F(ActorFileTest, APlacedSoldierTakesItsLibraryValuesOnceUnlessTheLevelIsASavedGame) {
  const std::string file = dir.File("ActorLibrary.xml");
  WriteFile(file, R"(<?xml version="1.0"?>
<ActorLibrary>
  <VelmorActor LibraryCategory="\Soldiers\" LibraryName="Hale" ActorName="Hale"
      DisplayName="Sergeant Hale" Team="1" HitPoints="60" BaseScale="1" ShadowScale="1"
      PortraitTextureFilename="Textures/Hale.png" HitSoundFilename="Sounds/Hit.wav">
    <Skills Rifle="80"/>
  </VelmorActor>
</ActorLibrary>
)");
  VelmorActorObjectLibrary::Main().LoadLibrary(file);
  // Makes a soldier whose team, hit points and rifle skill all differ from the library entry (2, 5
  // and 10 against 1, 60 and 80), so each check shows clearly whether the library values were
  // taken.
  const auto placed = [](const char* category, const char* name) {
    auto a = std::make_shared<VelmorActor>();
    a->Name = "Placed";
    a->CatalogueCategory = category;
    a->CatalogueName = name;
    a->Team = 2;
    a->HitPoints = 5;
    a->RifleSkill = 10;
    a->Stance = VelmorActor::STANCE_PRONE;
    return a;
  };
  auto hale = placed("\\Soldiers\\", "Hale");
  hale->ConfirmStatsFromLibrary();
  EXPECT_EQ(hale->Team, 1);
  EXPECT_EQ(hale->HitPoints, 60);
  EXPECT_EQ(hale->RifleSkill, 80);
  EXPECT_EQ(hale->DisplayName, "Sergeant Hale");
  EXPECT_EQ(hale->PortraitTextureFilename, "Textures/Hale.png");
  EXPECT_EQ(hale->HitSoundFilename, "Sounds/Hit.wav");
  EXPECT_EQ(hale->Name, "Placed");  // its own name and state stay
  EXPECT_EQ(hale->Stance, VelmorActor::STANCE_PRONE);
  EXPECT_EQ(hale->StatsConfirmed, 1);
  // Preloading and instantiating both ask; the second asks nothing.
  hale->HitPoints = 7;
  // The first call set StatsConfirmed, so this one leaves the soldier alone. Without that, damage
  // taken since placement would be undone: the 7 hit points would jump back to 60.
  hale->ConfirmStatsFromLibrary();
  EXPECT_EQ(hale->HitPoints, 7);

  // No entry: the soldier keeps its values, and the line names the category, name and soldier.
  auto lost = placed("\\Soldiers\\", "Gone");
  lost->ConfirmStatsFromLibrary();
  EXPECT_EQ(lost->Team, 2);
  EXPECT_EQ(lost->HitPoints, 5);
  // The log and the error output are searched as one text, so the check holds whichever of the two
  // receives the line.
  EXPECT_NE((Log() + Errors())
                .find("VelmorActorStatistics->CheckActorAgainstLibrary: *FAILED* "
                      "Category:\\Soldiers\\ Name:Gone Actor:Placed"),
            std::string::npos)
      << Log() << Errors();

  // No catalogue names, or a level from a saved game: nothing is looked up.
  auto own = placed("", "");
  // Both catalogue names are empty, so the soldier keeps the team it was given.
  own->ConfirmStatsFromLibrary();
  EXPECT_EQ(own->Team, 2);
  auto level = std::make_shared<VelmorLevel>();
  // In a saved game the soldier's stored values are the current ones, and taking the library's
  // would overwrite them. This flag on the current level is what holds the lookup back, although
  // the entry for Hale exists.
  level->LoadedFromDisk = 1;
  VelmorGame::CurrentLevel = level;
  auto saved = placed("\\Soldiers\\", "Hale");
  saved->ConfirmStatsFromLibrary();
  EXPECT_EQ(saved->Team, 2);
  EXPECT_EQ(saved->RifleSkill, 10);
  // The level is global and would reach later tests. Keep the checks between setting and resetting
  // it as EXPECTs, since a failing ASSERT would return before this line.
  VelmorGame::CurrentLevel.reset();
}

}  // namespace
}  // namespace velmor::test
