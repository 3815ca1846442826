/*
 * Checks a table of named integer constants from two sides: the rows of Table(), walked at run
 * time, and the C++ constants themselves, read by static_assert while compiling. A wrong constant
 * therefore stops the build, while a wrong row shows up as a failed expectation. Row counts,
 * selected values, key codes, aliases and unbroken value ranges each have their own test. The
 * tests share no state and can run in any order.
 */
#include "foundation/constants/qnConstants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Name-to-value lookup for the tests that check rows by name. Assigning through operator[] means a
// repeated name would quietly keep its last row's value, so the lookup relies on names being
// unique, which AllConstantsInTheirGroups checks.
std::map<std::string, int> ValuesByName() {
  std::map<std::string, int> out;
  for (const qnConstants::Entry& e : qnConstants::Table()) out[e.Name] = e.Value;
  return out;
}

}  // namespace

TEST(qnConstants, AllConstantsInTheirGroups) {
  std::map<std::string, int> perGroup;
  std::set<std::string> names;
  std::string lastGroup;
  std::set<std::string> closedGroups;
  for (const qnConstants::Entry& e : qnConstants::Table()) {
    EXPECT_TRUE(names.insert(e.Name).second) << "duplicate " << e.Name;
    // A group is recorded in closedGroups at its first row, not when it ends. Rows grouped A, A,
    // B, A would insert A, then B, then A again, and that last insert fails. Comparing with a
    // std::string compares the text rather than pointers.
    if (e.Group != lastGroup) {
      // Each group's names are kept together.
      EXPECT_TRUE(closedGroups.insert(e.Group).second) << e.Group;
      lastGroup = e.Group;
    }
    ++perGroup[e.Group];
  }
  // The group counts below add up to 348, so adding or removing a constant means changing this
  // total and its group's count together.
  EXPECT_EQ(qnConstants::Table().size(), 348u);
  EXPECT_EQ(perGroup.size(), qnConstants::kGroupCount);
  const std::map<std::string, int> expected = {
      {"BlendModes", 6},
      {"BlendFactors", 8},
      {"LightingModes", 7},
      {"LightTypes", 3},
      {"EntityTypes", 7},
      {"TextureLayers", 12},
      {"TextureAspectEffects", 5},
      {"TextureFormats", 7},
      {"ImageFormats", 9},
      {"BrushEffectTypes", 46},
      {"BodyTypes", 5},
      {"PhysicsSolverModels", 5},
      {"FrictionModels", 2},
      {"CollisionObjectTypes", 6},
      {"CollisionTestTypes", 5},
      {"EmitterTypes", 3},
      {"EmitterShapes", 5},
      {"ChangeModes", 3},
      {"AttractorPowers", 4},
      {"GadgetTypes", 24},
      {"KeyCodes", 159},
      {"ParticleKeyUsage", 3},
      {"EmitterKeyUsage", 8},
      {"PrimitiveTypes", 6},
  };
  // Comparing whole maps also catches a missing, extra or renamed group, which the number of
  // groups alone would not show.
  EXPECT_EQ(perGroup, expected);
}

// Works on the constants, not on the table, so a mismatch is a compile error naming the failed
// condition and a wrong row goes unnoticed here.
TEST(qnConstants, SpotValuesOfEveryGroup) {
  using namespace qnConstants;
  static_assert(BLENDMODE_COMPLEX == 5 && BLENDMODE_NO == 0);
  static_assert(BLENDEX_ZERO == 1 && BLENDEX_INVDESTALPHA == 8);
  static_assert(LIGHTINGMODE_BUMPMAPPING_TANGENTSPACE == 4 && LIGHTINGMODE_PERVERTEXPRT == 6);
  static_assert(LIGHTTYPE_POINT == 1 && LIGHTTYPE_DIRECTIONAL == 3);
  // The value for no type differs from group to group: 99 here, 3 for BODYTYPE_NONE, 0 for
  // BRUSHEFFECTTYPE_NONE. A zeroed variable therefore does not mean "none" everywhere.
  static_assert(ENTITYTYPE_PARTICLEEMITTER == 5 && ENTITYTYPE_NONE == 99);
  // The numbering jumps: LAYER3 is 3, while the eight layers from LIGHTMAP to EMISSIVE run from
  // 128 to 135. A layer value is therefore no dense array index.
  static_assert(
      TEXTURELAYER_LAYER3 == 3 && TEXTURELAYER_LIGHTMAP == 128 && TEXTURELAYER_HEIGHT == 129 &&
      TEXTURELAYER_BASE == 130 && TEXTURELAYER_DETAIL == 131 && TEXTURELAYER_NORMAL == 132 &&
      TEXTURELAYER_BUMP == 133 && TEXTURELAYER_SPECULAR == 134 && TEXTURELAYER_EMISSIVE == 135);
  static_assert(TEXTUREASPECTEFFECT_ADDBOUNCE == 3 && TEXTUREASPECTEFFECT_SINEWAVE == 4);
  static_assert(TEXTUREFORMAT_A8R8G8B8 == 21 && TEXTUREFORMAT_A4R4G4B4 == 26 &&
                TEXTUREFORMAT_HDR_FLOAT16 == 113 && TEXTUREFORMAT_HDR_FLOAT32 == 116);
  static_assert(IMAGEFORMAT_PNG == 3 && IMAGEFORMAT_HDR == 7 && IMAGEFORMAT_DXT5 == 12 &&
                IMAGEFORMAT_TVT == 99);
  static_assert(BRUSHEFFECTTYPE_NONE == 0 && BRUSHEFFECTTYPE_EVENTHORIZONSHADER == 18 &&
                BRUSHEFFECTTYPE_LIGHTNORMALSPECULARMAPSIXLIGHTSSHADER == 30 &&
                BRUSHEFFECTTYPE_SHADOWMAPPINGDEPTH == 32 &&
                BRUSHEFFECTTYPE_ACTORNORMALSPECULARCOLORONELIGHTSHADER == 35 &&
                BRUSHEFFECTTYPE_ENVIRONMENTNOLIGHTMAP == 38 && BRUSHEFFECTTYPE_WATERSHADER == 42 &&
                BRUSHEFFECTTYPE_PERSONALSHIELDSHADER == 45);
  // NONE sits just below CONVEXHULL, so a test such as "greater than NONE" would not pick out the
  // real body types.
  static_assert(BODYTYPE_NONE == 3 && BODYTYPE_CONVEXHULL == 4);
  static_assert(PHYSICSSOLVERMODEL_5PASSES == 7 && PHYSICSSOLVERMODEL_LINEAR_10PASSES == 12);
  static_assert(FRICTIONMODEL_ADAPTIVE == 1);
  static_assert(COLLISIONOBJECTTYPE_ACTOR == 8 && COLLISIONOBJECTTYPE_NOCOLLISION == 256);
  static_assert(COLLISIONTESTTYPE_ACCURATETESTING == 3 && COLLISIONTESTTYPE_HITBOXES == 4);
  static_assert(EMITTERTYPE_MINIMESH == 2 && EMITTERSHAPE_BOXSURFACE == 4);
  static_assert(CHANGE_ALPHA == 1 && CHANGE_NO == 3);
  static_assert(ATTRACTORPOWER_VELOCITYTHIRDORDER == 3);
  static_assert(GADGETTYPE_LAYOUT == 0 && GADGETTYPE_SLIDER == 10 && GADGETTYPE_CHECKBOX == 16 &&
                GADGETTYPE_IMAGEMAPROLLOVERBUTTON == 23);
  // The two emitter values are single bits: 16 | 128 gives 144, from which either can still be
  // picked out with a mask.
  static_assert(PARTICLE_KEYUSAGE_SIZE == 4 && EMITTER_KEYUSAGE_BOXSIZE == 128 &&
                EMITTER_KEYUSAGE_SPEED == 16);
  static_assert(PRIMITIVETYPE_POINTLIST == 1 && PRIMITIVETYPE_TRIANGLEFAN == 6);
  // Nothing is left to check at run time; reaching this line only records that the asserts above
  // compiled.
  SUCCEED();
}

// The codes follow key positions, not characters: Q to P spans 16 to 25, and 0 comes after 9 (11
// after 10) instead of before 1. Code that turns a key into a digit or letter needs a lookup, not
// a subtraction.
TEST(qnConstants, KeyCodesAreScanCodes) {
  using namespace qnConstants;
  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {
      {"KEYPRESS_ESCAPE", 1},
      {"KEYPRESS_1", 2},
      {"KEYPRESS_9", 10},
      {"KEYPRESS_0", 11},
      {"KEYPRESS_BACKSPACE", 14},
      {"KEYPRESS_Q", 16},
      {"KEYPRESS_P", 25},
      {"KEYPRESS_RETURN", 28},
      {"KEYPRESS_A", 30},
      {"KEYPRESS_L", 38},
      {"KEYPRESS_GRAVE", 41},
      {"KEYPRESS_Z", 44},
      {"KEYPRESS_M", 50},
      {"KEYPRESS_SPACE", 57},
      {"KEYPRESS_F1", 59},
      {"KEYPRESS_F10", 68},
      {"KEYPRESS_NUMPAD7", 71},
      {"KEYPRESS_NUMPAD0", 82},
      {"KEYPRESS_F11", 87},
      {"KEYPRESS_F12", 88},
      {"KEYPRESS_F13", 100},
      {"KEYPRESS_F15", 102},
      {"KEYPRESS_NUMPADENTER", 156},
      {"KEYPRESS_RIGHTCONTROL", 157},
      {"KEYPRESS_HOME", 199},
      {"KEYPRESS_UP", 200},
      {"KEYPRESS_END", 207},
      {"KEYPRESS_DELETE", 211},
      {"KEYPRESS_LEFTWINDOWS", 219},
      {"KEYPRESS_RWIN", 220},
      {"KEYPRESS_MEDIASELECT", 237},
  };
  const auto values = ValuesByName();
  for (const Case& c : cases) {
    auto it = values.find(c.name);
    // ASSERT, because the next line dereferences the iterator, and doing that with end() is
    // undefined.
    ASSERT_NE(it, values.end()) << c.name;
    EXPECT_EQ(it->second, c.value) << c.name;
  }
  // The loop reads table rows only; this ties two of the same values to the constants that code
  // compiles against.
  static_assert(KEYPRESS_F11 == 87 && KEYPRESS_UP == 200);
}

// Both names of a pair are compared with a literal, so the test fails if they drift apart and also
// if they move together to another value.
TEST(qnConstants, KeyAliasesShareTheirValue) {
  struct Pair {
    const char* a;
    const char* b;
    int value;
  };
  const Pair pairs[] = {
      {"KEYPRESS_ADD", "KEYPRESS_NUMPADPLUS", 78},
      {"KEYPRESS_CAPITAL", "KEYPRESS_CAPSLOCK", 58},
      {"KEYPRESS_CIRCUMFLEX", "KEYPRESS_PREVTRACK", 144},
      {"KEYPRESS_DECIMAL", "KEYPRESS_NUMPADPERIOD", 83},
      {"KEYPRESS_DIVIDE", "KEYPRESS_NUMPADSLASH", 181},
      {"KEYPRESS_DOWN", "KEYPRESS_DOWNARROW", 208},
      {"KEYPRESS_ALT_LEFT", "KEYPRESS_LEFTMENU", 56},
      {"KEYPRESS_LEFT", "KEYPRESS_LEFTARROW", 203},
      {"KEYPRESS_MULTIPLY", "KEYPRESS_NUMPADSTAR", 55},
      {"KEYPRESS_NEXT", "KEYPRESS_PAGEDOWN", 209},
      {"KEYPRESS_NUMPADMINUS", "KEYPRESS_SUBTRACT", 74},
      {"KEYPRESS_PAGEUP", "KEYPRESS_PRIOR", 201},
      {"KEYPRESS_ALT_RIGHT", "KEYPRESS_RIGHTMENU", 184},
      {"KEYPRESS_RIGHT", "KEYPRESS_RIGHTARROW", 205},
      {"KEYPRESS_UP", "KEYPRESS_UPARROW", 200},
  };
  const auto values = ValuesByName();
  for (const Pair& p : pairs) {
    // Stops the test before at() would throw for a name the table lacks.
    ASSERT_TRUE(values.count(p.a) && values.count(p.b)) << p.a;
    EXPECT_EQ(values.at(p.a), p.value) << p.a;
    EXPECT_EQ(values.at(p.b), p.value) << p.b;
  }
  // Those fifteen pairs are the only key codes sharing a value.
  std::map<int, int> keysPerValue;
  // Limited to KeyCodes because small values recur across groups. With 159 key rows and fifteen
  // values used twice, 144 distinct values remain.
  for (const qnConstants::Entry& e : qnConstants::Table())
    if (std::string(e.Group) == "KeyCodes") ++keysPerValue[e.Value];
  int shared = 0;
  for (const auto& [value, count] : keysPerValue) {
    // A value with three names would not count as shared below, so it has to fail here.
    EXPECT_LE(count, 2) << value;
    if (count == 2) ++shared;
  }
  EXPECT_EQ(shared, 15);
  static_assert(qnConstants::KEYPRESS_PAGEDOWN == qnConstants::KEYPRESS_NEXT);
}

// Distinct values plus the highest one show that a range has no gap: 46 different integers, none
// negative, with 45 at the top can only be 0 to 45. Gadgets work the same way, with 24 values up
// to 23.
TEST(qnConstants, BrushEffectAndGadgetKindsAreConsecutive) {
  std::map<std::string, std::set<int>> valuesOf;
  // The sets drop repeats, so two names with one value would make a set smaller than its group's
  // row count.
  for (const qnConstants::Entry& e : qnConstants::Table()) valuesOf[e.Group].insert(e.Value);
  EXPECT_EQ(valuesOf["BrushEffectTypes"].size(), 46u);
  EXPECT_EQ(*valuesOf["BrushEffectTypes"].rbegin(), 45);
  EXPECT_EQ(valuesOf["GadgetTypes"].size(), 24u);
  EXPECT_EQ(*valuesOf["GadgetTypes"].rbegin(), 23);
}
