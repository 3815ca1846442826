/*
 * Exercises VelmorBaseObject through the small concrete types PlainObject and SizedObject. The
 * tests move from the static direction and tilt tables, through saving to and loading from XML
 * nodes, to destruction, Lua open and close events, and timed moves and turns. Results are read
 * from public fields and from the log; where a test needs only the newest messages, it remembers
 * the log text beforehand and cuts that prefix off. VelmorGame::CurrentLevel is shared static
 * state, so the tests that set it reset it at their end.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "foundation/xml/XmlDocument.h"
#include "game/script/VelmorScriptControlSystem.h"
#include "game/script/VelmorScriptManager.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionController.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "tests/game/world/objects/ObjectTestSupport.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using Base = VelmorBaseObject;

// Adds nothing to LoggedFolderTest; the type only gives these tests a suite name of their own.
class BaseObjectTest : public LoggedFolderTest {};

// Compares representations instead of values, so 0.0f and -0.0f count as different although ==
// calls them equal. The save and load round trip needs this to notice a lost sign or a last-bit
// change.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Compares component by component within the few units in the last place that EXPECT_FLOAT_EQ
// allows. A quaternion and its negation describe the same rotation but fail here, so the expected
// sign has to match the stored one.
void ExpectQuat(const cTV_3DQUATERNION& q, float x, float y, float z, float w) {
  EXPECT_FLOAT_EQ(q.x, x);
  EXPECT_FLOAT_EQ(q.y, y);
  EXPECT_FLOAT_EQ(q.z, z);
  EXPECT_FLOAT_EQ(q.w, w);
}

TEST_F(BaseObjectTest, NewObjectStartsUnturnedUnscaledAndClosed) {
  PlainObject o;
  EXPECT_EQ(o.ObjectType, Base::OBJECTTYPE_ENTITY);
  // The identity quaternion, which is also the table entry for Down, yet the direction code
  // checked below is 0 and not 2: orientation and code are separate state.
  ExpectQuat(o.GetQuaternion(), 0, 0, 0, 1);
  float x = 0, y = 0, z = 0;
  o.GetScale(x, y, z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(z, 1.0f);
  EXPECT_EQ(o.StandardDirection, 0);
  EXPECT_EQ(Base::GetDirectionString(0), "None(Down)");
  EXPECT_EQ(o.IsClosed(), 1);
  EXPECT_EQ(o.IsOpen(), 0);
  EXPECT_EQ(o.IsInstantiated(), 0);
  EXPECT_NE(o.ScriptControlSystem, nullptr);
  EXPECT_NE(o.OcclusionController, nullptr);
}

TEST_F(BaseObjectTest, LiveCounterFollowsReleaseNotDestroy) {
  // Other objects may already be counted in this process, so the checks are relative to this
  // starting value.
  const int before = Base::GetResourceUse();
  auto a = std::make_shared<PlainObject>();
  auto b = std::make_shared<SizedObject>();
  EXPECT_EQ(Base::GetResourceUse(), before + 2);
  a->Destroy();
  // Destroy alone leaves the count as it was; it falls only when the last shared_ptr lets the
  // object go.
  EXPECT_EQ(Base::GetResourceUse(), before + 2);
  a.reset();
  EXPECT_EQ(Base::GetResourceUse(), before + 1);
  b.reset();
  EXPECT_EQ(Base::GetResourceUse(), before);
}

// ---- Directions ----

TEST_F(BaseObjectTest, DirectionStringsAndAttributeValues) {
  const char* text[] = {"Up",      "Down",     "Left",      "Right",
                        "Up-Left", "Up-Right", "Down-Left", "Down-Right"};
  // The attribute spelling has no hyphen, unlike the display text above. The two are not
  // interchangeable: the loader reports "Up-Left" as unknown.
  const char* xmlValue[] = {"Up",     "Down",    "Left",     "Right",
                            "UpLeft", "UpRight", "DownLeft", "DownRight"};
  // Direction codes start at 1 because 0 means no direction, hence the d - 1 into these zero-based
  // arrays.
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(Base::GetDirectionString(d), text[d - 1]);
    EXPECT_EQ(Base::GetDirectionXmlValue(d), xmlValue[d - 1]);
  }
  // Codes outside 1 to 8 share the text of code 0 on both sides of the range.
  EXPECT_EQ(Base::GetDirectionString(9), "None(Down)");
  EXPECT_EQ(Base::GetDirectionString(-1), "None(Down)");
}

TEST_F(BaseObjectTest, DirectionFromAngleByEighths) {
  // The expected values fit angle / 45 truncated toward zero. 44.9 and -44.9 both give step 0 and
  // so Left, where rounding down would put -44.9 in step -1. 359.9 gives step 7, Up-Left. 360
  // gives step 8, which is Left again, but 405 gives step 9 and -45 gives step -1, and both yield
  // 0: angles are not wrapped into one turn.
  const struct {
    float angle;
    int direction;
  } cases[] = {{44.9f, 3},  {45.0f, 7},  {359.9f, 5}, {360.0f, 3}, {-44.9f, 3},
               {-45.0f, 0}, {405.0f, 0}, {90.0f, 2},  {270.0f, 1}, {180.0f, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(Base::GetDirectionFromAngle(c.angle), c.direction) << c.angle;
}

TEST_F(BaseObjectTest, DirectionFromQuatMatchesWithinToleranceButNotTheNegation) {
  // The Left entry is about 0.70711 in both y and w, so these components are off by roughly 0.0004
  // and 0.0006 and must still match.
  EXPECT_EQ(Base::DirectionFromQuat({0.0f, 0.7075f, 0.0f, 0.7065f}), Base::STANDARDDIRECTION_LEFT);
  // Up is stored as y = 1, and this is its negation: the same rotation, but the lookup compares
  // components and finds no direction.
  EXPECT_EQ(Base::DirectionFromQuat({0.0f, -1.0f, 0.0f, 0.0f}), 0);
  EXPECT_EQ(Base::DirectionFromQuat({0.0f, 0.0f, 0.0f, 1.0f}), Base::STANDARDDIRECTION_DOWN);
  for (int d = 1; d <= 8; ++d) {
    // Right and Down-Right are stored negated, so this also shows that the lookup compares with
    // the stored sign and not with a normalised one.
    EXPECT_EQ(Base::DirectionFromQuat(*Base::StandardDirectionQuaternions[static_cast<size_t>(d)]),
              d);
  }
  // Entry 0 is empty, so an index has to be checked before its entry is dereferenced.
  EXPECT_FALSE(Base::StandardDirectionQuaternions[0].has_value());
}

TEST_F(BaseObjectTest, YawTableTurnsAboutTheVertical) {
  // Each entry is the yaw by its listed angle (Up 180, Down 0, Left 90, Right 270, Up-Left 135,
  // Up-Right 225, Down-Left 45, Down-Right 315 degrees); Right and Down-Right are stored as the
  // negated quaternion, the same rotation.
  const float angle[] = {180, 0, 90, 270, 135, 225, 45, 315};
  for (int d = 1; d <= 8; ++d) {
    const cTV_3DQUATERNION q = *Base::StandardDirectionQuaternions[static_cast<size_t>(d)];
    // A quaternion holds the sine and cosine of half the turn, and dividing by 360 instead of 180
    // does the halving. Left: 90 degrees gives 0.7854 radians, whose sine and cosine are both
    // about 0.7071.
    const float half = angle[d - 1] * 3.14159265f / 360.0f;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    // Right shows the flip: half of 270 is 135 degrees, with sine 0.7071 and cosine -0.7071, while
    // the table holds -0.7071 and 0.7071.
    const float sign = (d == 4 || d == 8) ? -1.0f : 1.0f;
    // A tolerance is needed because the single precision cosine of 90 degrees, used for Up, is a
    // tiny nonzero number.
    EXPECT_NEAR(q.y, sign * std::sin(half), 1e-6f) << d;
    EXPECT_NEAR(q.w, sign * std::cos(half), 1e-6f) << d;
  }
}

TEST_F(BaseObjectTest, TiltTablesAreReindexedByTheTurnEachDirectionMakes) {
  const auto& tilt = Base::TiltQuaternions;
  // Up tilts by -90 degrees about the X axis: the sine of -45 degrees is -0.7071.
  ExpectQuat(*tilt[1], -0.70710677f, 0, 0, 0.70710677f);
  // Down-Right tilts by 90 degrees about the diagonal between X and Z. The sine 0.7071 is shared
  // by two axis parts of 0.7071 each, which gives 0.5 for both.
  ExpectQuat(*tilt[8], 0.5f, 0, 0.5f, 0.70710677f);
  // Up 1, Down 2, Left 3, Right 4, UpLeft 5, UpRight 6, DownLeft 7, DownRight 8.
  const int opposite[] = {0, 2, 1, 4, 3, 8, 7, 6, 5};
  // Slot 0 is a filler so that direction codes index directly. Read as from and to: Up (1) goes to
  // Right (4), Right to Down (2), Down to Left (3), Left back to Up. Applying it twice gives the
  // opposite table.
  const int clockwise[] = {0, 4, 3, 1, 2, 6, 8, 5, 7};
  // The inverse of the clockwise table: Up (1) goes to Left (3), and clockwise[3] leads back to 1.
  const int anticlockwise[] = {0, 3, 4, 2, 1, 7, 5, 8, 6};
  for (size_t d = 1; d <= 8; ++d) {
    const auto& o = *tilt[static_cast<size_t>(opposite[d])];
    const auto& c = *tilt[static_cast<size_t>(clockwise[d])];
    const auto& a = *tilt[static_cast<size_t>(anticlockwise[d])];
    // Each derived table at d must hold the base tilt of the direction that d turns into, so a
    // changed base entry has to be carried into all three derived tables.
    ExpectQuat(*Base::TiltQuaternionsOpposite[d], o.x, o.y, o.z, o.w);
    ExpectQuat(*Base::TiltQuaternionsQuarterClockwise[d], c.x, c.y, c.z, c.w);
    ExpectQuat(*Base::TiltQuaternionsQuarterAnticlockwise[d], a.x, a.y, a.z, a.w);
  }
}

TEST_F(BaseObjectTest, SetStandardDirectionTurnsTheObjectAndLogs) {
  PlainObject o;
  o.setName("Door1");
  o.SetStandardDirection(Base::STANDARDDIRECTION_UPLEFT);
  EXPECT_EQ(o.GetStandardDirection(), 5);
  // Up-Left is a yaw of 135 degrees; half of that is 67.5 degrees, with sine 0.9239 and cosine
  // 0.3827.
  ExpectQuat(o.GetQuaternion(), 0, 0.9238795f, 0, 0.38268343f);
  EXPECT_EQ(Base::DirectionFromQuat(o.GetQuaternion()), 5);
  // A code without a table entry changes no orientation.
  o.SetStandardDirection(12);
  // The field takes the unknown code as given, so after such a call the code and the orientation
  // no longer describe the same direction.
  EXPECT_EQ(o.GetStandardDirection(), 12);
  ExpectQuat(o.GetQuaternion(), 0, 0.9238795f, 0, 0.38268343f);
  // Name, "Dir:" and code are joined without separators, so the 1 belongs to the name Door1.
  EXPECT_NE(Log().find("*SET STANDARD DIRECTION:Door1Dir:5"), std::string::npos);
}

// ---- Base attributes ----

TEST_F(BaseObjectTest, BaseAttributesWrittenAndReadBackAreIdentical) {
  PlainObject o;
  o.setName("Crate");
  // Values that are easily damaged by text: 0.1 and 1/3 have no exact binary form, -0.0 can lose
  // its sign, and 16777217 already rounds to 16777216 as a float. The first three go to the
  // position, which the loader limits to one million either way; the huge 3.4e38 goes to an
  // orientation field, which must come back unlimited.
  const float values[] = {0.1f, -123.456f, 1e-7f, 3.4e38f, -0.0f, 16777217.0f, 2.5f, 1.0f / 3.0f};
  o.XPos = values[0];
  o.YPos = values[1];
  o.ZPos = values[2];
  o.XOrientation = values[3];
  o.YOrientation = values[4];
  o.ZOrientation = values[5];
  o.WOrientation = values[6];
  o.XScale = values[7];
  // About 1.4e-45, which eight decimals would write as zero. Coming back bit for bit means the
  // writer uses more digits where a value needs them.
  o.YScale = std::numeric_limits<float>::denorm_min();
  o.ZScale = std::numeric_limits<float>::max();
  o.StandardDirection = Base::STANDARDDIRECTION_DOWNRIGHT;
  o.ShadowCastingEnabled = 1;
  o.ShadowReceivingEnabled = 0;

  XmlDocument doc = ParseNamed("<Object/>");
  xmlNode* element = doc.Root();
  o.SaveBaseToNode(element);
  EXPECT_EQ(AttributeOf(element, "WOrientation"), "2.50000000");
  EXPECT_EQ(AttributeOf(element, "StandardDirection"), "DownRight");
  EXPECT_EQ(AttributeOf(element, "ShadowCastingEnabled"), "True");
  EXPECT_EQ(AttributeOf(element, "ShadowReceivingEnabled"), "False");

  PlainObject back;
  back.LoadBaseFromNode(element);
  EXPECT_TRUE(SameBits(back.XPos, o.XPos));
  EXPECT_TRUE(SameBits(back.YPos, o.YPos));
  EXPECT_TRUE(SameBits(back.ZPos, o.ZPos));
  EXPECT_TRUE(SameBits(back.XOrientation, o.XOrientation));
  EXPECT_TRUE(SameBits(back.YOrientation, o.YOrientation));
  EXPECT_TRUE(SameBits(back.ZOrientation, o.ZOrientation));
  EXPECT_TRUE(SameBits(back.WOrientation, o.WOrientation));
  EXPECT_TRUE(SameBits(back.XScale, o.XScale));
  EXPECT_TRUE(SameBits(back.YScale, o.YScale));
  EXPECT_TRUE(SameBits(back.ZScale, o.ZScale));
  EXPECT_EQ(back.StandardDirection, 8);
  EXPECT_EQ(back.ShadowCastingEnabled, 1);
  EXPECT_EQ(back.ShadowReceivingEnabled, 0);
  // A complete, well-formed element must load silently; a warning here would mean that the writer
  // and the reader disagree on a name or a format.
  EXPECT_EQ(Log().find("**Warning**"), std::string::npos) << Log();
}

TEST_F(BaseObjectTest, ScaleAndDirectionAreWrittenOnlyWhereTheyBelong) {
  PlainObject plain;
  SizedObject sized;
  XmlDocument doc = ParseNamed("<Level><A/><B/></Level>");
  xmlNode* a = xmlFirstElementChild(doc.Root());
  xmlNode* b = xmlNextElementSibling(a);
  plain.SaveBaseToNode(a);
  sized.SaveBaseToNode(b);
  for (const char* name : {"XScale", "YScale", "ZScale"}) {
    // The same base method is called on both objects, so the difference comes from the type:
    // SizedObject leaves the three scale attributes out.
    EXPECT_TRUE(HasAttribute(a, name)) << name;
    EXPECT_FALSE(HasAttribute(b, name)) << name;
  }
  // Direction 0 writes none; neither does a field outside 0/1 write a shadow flag.
  EXPECT_FALSE(HasAttribute(a, "StandardDirection"));
  PlainObject odd;
  odd.ShadowCastingEnabled = 7;
  // The new node is owned by the document it is added to, so it needs no freeing of its own.
  xmlNode* c = xmlNewChild(doc.Root(), nullptr, reinterpret_cast<const xmlChar*>("C"), nullptr);
  odd.SaveBaseToNode(c);
  EXPECT_FALSE(HasAttribute(c, "ShadowCastingEnabled"));
  // The flag that was not touched is still written, as False, so one odd flag does not suppress
  // the other.
  EXPECT_EQ(AttributeOf(c, "ShadowReceivingEnabled"), "False");
}

TEST_F(BaseObjectTest, ReadingTakesDefaultsAndReportsWhatItCannotRead) {
  // Each row gives the attributes to load and the state expected afterwards. "None" reads as Down
  // (2), while unknown or wrongly cased text keeps the field's earlier value and warns. A scale of
  // 0 is accepted as it stands. "12abc" keeps its leading 12 and warns, and positions past one
  // million are cut to that bound with their sign kept.
  const struct {
    const char* attributes;
    int direction;      // the field starts at 4 (Right)
    int shadowCasting;  // starts at 1
    float xScale;
    float xPos;
    const char* warning;  // "" for none
  } cases[] = {
      {R"(StandardDirection="None")", 2, 1, 1.0f, 0.0f, ""},
      {R"(StandardDirection="Up-Left")", 4, 1, 1.0f, 0.0f, "unknown StandardDirection \"Up-Left\""},
      {R"(StandardDirection="up")", 4, 1, 1.0f, 0.0f, "unknown StandardDirection \"up\""},
      {R"(XScale="0")", 4, 1, 0.0f, 0.0f, ""},
      {R"(ShadowCastingEnabled="true")", 4, 1, 1.0f, 0.0f, "neither True nor False"},
      {R"(ShadowCastingEnabled="False")", 4, 0, 1.0f, 0.0f, ""},
      {R"(XPosition="12abc")", 4, 1, 1.0f, 12.0f, "XPosition \"12abc\" is not a number"},
      // Places beyond the world's bounds read as the bound, reported: a soldier read as standing
      // at the largest Float sent the sight lines rays the ray core aborts on.
      {R"(XPosition="-1e39")", 4, 1, 1.0f, -1.0e6f,
       "attribute XPosition \"-1e39\" is beyond the world's bounds; read as -1000000.00"},
      {R"(XPosition="2.5e6")", 4, 1, 1.0f, 1.0e6f, "XPosition \"2.5e6\" is beyond the world's"},
  };
  // XScale is left out because one row supplies its own. Direction and shadow flags are left out
  // too: the rows that expect no warning show that their absence is not reported.
  const char* complete =
      R"(XPosition="0" YPosition="0" ZPosition="0" XOrientation="0" YOrientation="0" )"
      R"(ZOrientation="0" WOrientation="1" YScale="1" ZScale="1")";
  for (const auto& c : cases) {
    // Every attribute the case does not give is present, so that only its own problem shows.
    std::string attributes = c.attributes;
    std::string rest = complete;
    // Drops the leading XPosition="0" and its space when the row brings its own, since XML does
    // not allow an attribute twice in one element.
    if (attributes.rfind("XPosition", 0) == 0) rest.erase(0, rest.find(' ') + 1);
    if (attributes.find("XScale") == std::string::npos) rest += R"( XScale="1")";
    XmlDocument doc = ParseNamed("<Level>\n\n<Object " + attributes + " " + rest + "/></Level>");
    PlainObject o;
    o.setName("Barrel");
    // Starts from values other than those of a new object, so that a kept field can be told apart
    // from one reset to its default.
    o.StandardDirection = 4;
    o.ShadowCastingEnabled = 1;
    const std::string before = Log();
    o.LoadBaseFromNode(xmlFirstElementChild(doc.Root()));
    const std::string added = Log().substr(before.size());
    EXPECT_EQ(o.StandardDirection, c.direction) << c.attributes;
    EXPECT_EQ(o.ShadowCastingEnabled, c.shadowCasting) << c.attributes;
    EXPECT_EQ(o.XScale, c.xScale) << c.attributes;
    EXPECT_EQ(o.XPos, c.xPos) << c.attributes;
    // An empty warning text marks a row that must load without logging anything.
    if (*c.warning) {
      EXPECT_NE(added.find("**Warning** - Level.xml line 3: object \"Barrel\": "),
                std::string::npos)
          << added;
      EXPECT_NE(added.find(c.warning), std::string::npos) << added;
    } else {
      EXPECT_EQ(added, "") << c.attributes;
    }
  }
}

TEST_F(BaseObjectTest, MissingAttributesReadAsZeroOrUnitScaleWithOneLineEach) {
  XmlDocument doc = ParseNamed("<Object/>", "Levels/Demo/Level.xml");
  PlainObject o;
  // Nonzero starting values show that a missing attribute overwrites the field; a direction or
  // shadow flag that cannot be read keeps its value instead.
  o.XPos = 5.0f;
  o.WOrientation = 1.0f;
  o.XScale = 3.0f;
  o.LoadBaseFromNode(doc.Root());
  EXPECT_EQ(o.XPos, 0.0f);
  EXPECT_EQ(o.WOrientation, 0.0f);
  EXPECT_EQ(o.XScale, 1.0f);
  size_t warnings = 0;
  for (const std::string& line : LogLines()) {
    // Comparing with 0 accepts the text only at the start of a line, so each warning is counted
    // once and must carry the document name given above.
    if (line.find("**Warning** - Levels/Demo/Level.xml line 1:") == 0) ++warnings;
  }
  EXPECT_EQ(warnings, 10u);  // seven of position and orientation, three of scale

  // A class that writes its scale itself is not expected to have it.
  SizedObject sized;
  const std::string before = Log();
  sized.LoadBaseFromNode(doc.Root());
  EXPECT_EQ(sized.XScale, 1.0f);
  // The seven position and orientation attributes are still missed; the three scale lines are not
  // logged for this type.
  EXPECT_EQ(LinesOf(Log().substr(before.size())).size(), 7u);
}

TEST_F(BaseObjectTest, ForceTransformUpdatePushesTheStoredTransform) {
  // Notes the order of the virtual calls, one letter each. Position and rotation still reach the
  // base class, while the physics step is replaced and touches no body.
  struct Recording : PlainObject {
    std::string calls;
    int SetPosition(float x, float y, float z) override {
      calls += "P";
      return PlainObject::SetPosition(x, y, z);
    }
    int SetQuaternionRotations(float x, float y, float z, float w) override {
      calls += "Q";
      return PlainObject::SetQuaternionRotations(x, y, z, w);
    }
    int MatchPhysicsBodyToObject() override {
      calls += "M";
      return 0;
    }
  } o;
  // The fields are written directly, since going through the setters would add letters before the
  // call under test.
  o.XPos = 1;
  o.YOrientation = 1;
  o.WOrientation = 0;
  o.ForceTransformUpdate();
  // The physics body is matched last, after position and rotation are in place; matched earlier,
  // it would copy the old transform.
  EXPECT_EQ(o.calls, "PQM");
}

// ---- Destroy ----

TEST_F(BaseObjectTest, DestroyLeavesTheLevelAndPrefabMapsAndSurvivesLosingItsLastOwner) {
  auto level = std::make_shared<VelmorLevel>();
  auto prefab = std::make_shared<VelmorPrefab>();
  // Observes the object without owning it, so expired() later tells whether the last owner has let
  // go.
  std::weak_ptr<PlainObject> watch;
  {
    // The inner scope ends this reference, leaving the two map entries as the lasting owners.
    auto o = std::make_shared<PlainObject>();
    o->setName("Door");
    level->ObjectList["Door"] = o;
    prefab->ObjectList["Door"] = o;
    o->ParentToLevel(level);
    o->ParentToPrefab(prefab);
    watch = o;
  }
  // Only the maps hold the object now: leaving them releases it during its own Destroy.
  watch.lock()->Destroy();
  EXPECT_TRUE(level->ObjectList.empty());
  EXPECT_TRUE(prefab->ObjectList.empty());
  // One forgotten map entry would keep the object alive and fail this check.
  EXPECT_TRUE(watch.expired());
  EXPECT_NE(Log().find("VelmorBaseObject->Level Field Null'ed"), std::string::npos);
}

TEST_F(BaseObjectTest, DestroyOfARenamedObjectLeavesTheOtherObjectOfThatName) {
  auto level = std::make_shared<VelmorLevel>();
  auto first = std::make_shared<PlainObject>();
  auto second = std::make_shared<PlainObject>();
  first->setName("Door");
  second->setName("Door1");
  level->ObjectList["Door"] = first;
  level->ObjectList["Door1"] = second;
  first->ParentToLevel(level);
  second->ParentToLevel(level);
  // Renaming does not re-key the map: "Door1" is still the second object's entry.
  first->setName("Door1");
  first->Destroy();
  // The first object now carries the name that keys the second one's entry. Removing by name alone
  // would erase the wrong object, so Destroy has to tell whose entry it is.
  EXPECT_EQ(level->ObjectList.count("Door1"), 1u);
  EXPECT_EQ(level->ObjectList["Door1"], second);
  EXPECT_TRUE(first->Level.expired());
  // Both helpers are gone after Destroy although the object itself still exists, so code that
  // holds on to a destroyed object must expect null here.
  EXPECT_EQ(first->ScriptControlSystem, nullptr);
  EXPECT_EQ(first->OcclusionController, nullptr);
}

// ---- Events and tweens ----

TEST_F(BaseObjectTest, OpenAndCloseRunTheirEventsInTheLevelMachine) {
  auto vm = VelmorScriptManager::CreateVM();
  // The call returns the error text, and an empty string means success. The Lua globals persist
  // between calls on the same machine, which lets a later script inspect what the handlers
  // recorded.
  ASSERT_EQ(vm->RunLuaScriptFromString(
                "calls = ''\n"
                "function Crossing_Door1_OnOpen() calls = calls .. 'open ' end\n"
                "function Crossing_Door1_OnClose() calls = calls .. 'close ' end\n"),
            "");
  auto level = std::make_shared<VelmorLevel>();
  level->VM = vm;
  // The object below is never given a level, so its events run in the machine of the current one.
  VelmorGame::CurrentLevel = level;
  PlainObject o;
  o.Open();  // nothing bound: only the state changes
  EXPECT_EQ(o.IsOpen(), 1);
  o.SetOnOpenEvent("Crossing_Door1_OnOpen");
  o.SetOnCloseEvent("Crossing_Door1_OnClose");
  o.Open();
  o.Close();
  EXPECT_EQ(o.IsClosed(), 1);
  // A single "open" shows that the first Open, made before the binding, ran nothing. The second
  // argument of assert puts the actual record into the error text.
  ASSERT_EQ(vm->RunLuaScriptFromString("assert(calls == 'open close ', calls)"), "");
  // A bound function that does not exist is reported by the machine; the state still changes.
  o.SetOnOpenEvent("Missing_OnOpen");
  o.Open();
  EXPECT_EQ(o.IsOpen(), 1);
  EXPECT_NE(Errors().find("Script Error - Calling:Missing_OnOpen"), std::string::npos) << Errors();
  // The static pointer would otherwise keep this level alive and visible to later tests.
  VelmorGame::CurrentLevel.reset();
  vm->Destroy();
}

TEST_F(BaseObjectTest, AnObjectsLevelIsItsOwnAndThePlayedOneOnlyUntilItIsPlaced) {
  // Each level's machine records the events it runs.
  auto machineFor = [](const std::string& levelName) {
    auto vm = VelmorScriptManager::CreateVM();
    EXPECT_EQ(vm->RunLuaScriptFromString("ran = ''\n"
                                         "function Door_OnOpen() ran = ran .. '" +
                                         levelName + " ' end\n"),
              "");
    auto level = std::make_shared<VelmorLevel>();
    level->VM = vm;
    return level;
  };
  auto played = machineFor("played");
  auto loading = machineFor("loading");
  // Returns an empty string when the record matches exactly, otherwise the Lua error with the
  // actual record.
  auto ran = [](const std::shared_ptr<VelmorLevel>& level, const std::string& expected) {
    return level->VM->RunLuaScriptFromString("assert(ran == '" + expected + "', ran)");
  };
  VelmorGame::CurrentLevel = played;

  PlainObject own, unplaced;
  own.ParentToLevel(loading);
  own.SetOnOpenEvent("Door_OnOpen");
  unplaced.SetOnOpenEvent("Door_OnOpen");
  // An object's own level takes precedence; the played one is only the fallback.
  EXPECT_EQ(own.LevelOrCurrent(), loading);
  EXPECT_EQ(unplaced.LevelOrCurrent(), played);
  own.Open();
  EXPECT_EQ(ran(loading, "loading "), "");
  EXPECT_EQ(ran(played, ""), "") << "an object of another level runs nothing in the played one";
  unplaced.Open();
  EXPECT_EQ(ran(played, "played "), "");

  // An object whose level has gone, with no level played: nothing to run in, and it says so.
  own.ParentToLevel(nullptr);
  // Both sources of a level must be empty, otherwise the fallback would still find the played
  // machine.
  VelmorGame::CurrentLevel.reset();
  EXPECT_EQ(own.LevelOrCurrent(), nullptr);
  own.Open();
  EXPECT_EQ(own.IsOpen(), 1);
  // The missing machine is only logged: Open has already been seen to change the state.
  EXPECT_NE(Log().find("Door_OnOpen not run: no level script machine"), std::string::npos);
  // The local pointers still own both levels after the reset, so their machines can be shut down
  // here.
  played->VM->Destroy();
  loading->VM->Destroy();
}

TEST_F(BaseObjectTest, ScriptedMoveEasesFromTheGlobalPositionAndLandsOnTheTarget) {
  PlainObject o;
  o.SetPosition(1, 2, 3);
  // The offset is added to the current position: (1, 2, 3) plus (4, 0, -2) makes the target (5, 2,
  // 1).
  o.Script_MoveRelative(4, 0, -2, 1.0f, VelmorScriptControlSystem::EASEMODE_LINEAR);
  // The reference is reused for the second move, which relies on the object keeping the same
  // controller between moves.
  VelmorScriptControlSystem& tween = *o.ScriptControlSystem;
  EXPECT_EQ(tween.IsEnabled(), 1);
  // 1.0 s in steps of 0.25 s: four interpolating updates (1.0 is not past 1.0), then the finish.
  for (int i = 1; i <= 4; ++i) {
    tween.Update(0.25f);
    // A quarter of the 4 units is covered per step, so X reads 2, 3, 4 and 5. Steps of 0.25 add up
    // exactly in binary, so the fourth lands on 1.0 without overshooting.
    EXPECT_FLOAT_EQ(o.XPos, 1.0f + static_cast<float>(i));
    EXPECT_EQ(tween.IsEnabled(), 1);
  }
  // The elapsed time is now 1.25, past the duration, so this update places the object on the
  // target and switches the tween off.
  tween.Update(0.25f);
  EXPECT_EQ(tween.IsEnabled(), 0);
  EXPECT_EQ(o.XPos, 5.0f);
  EXPECT_EQ(o.ZPos, 1.0f);

  // Ease mode 0 puts the object at the origin while it runs.
  o.Script_MoveTo(9, 9, 9, 1.0f, VelmorScriptControlSystem::EASEMODE_NONE);
  tween.Update(0.5f);
  EXPECT_EQ(o.XPos, 0.0f);
  // 0.5 plus 0.75 passes the 1.0 s duration, and the finish sets the target whatever the ease mode
  // did before.
  tween.Update(0.75f);
  EXPECT_EQ(o.XPos, 9.0f);
}

TEST_F(BaseObjectTest, ScriptedTurnEndsAtTheProductOfTheTurnAndTheCurrentRotation) {
  PlainObject o;
  o.SetStandardDirection(Base::STANDARDDIRECTION_DOWN);
  // A yaw of 90 degrees from Down (0 degrees) faces Left.
  o.Script_Turn(0.0f, 90.0f, 0.0f, 0.5f, VelmorScriptControlSystem::EASEMODE_LINEAR);
  VelmorScriptControlSystem& tween = *o.ScriptControlSystem;
  ExpectQuat(tween.FromQuat, 0, 0, 0, 1);
  // Half of 90 degrees is 45, whose sine and cosine are both 0.7071; multiplying by the identity
  // start leaves the turn unchanged.
  EXPECT_NEAR(tween.ToQuat.y, 0.70710677f, 1e-5f);
  EXPECT_NEAR(tween.ToQuat.w, 0.70710677f, 1e-5f);
  // Exactly the full duration and not past it, so this is still an interpolating update, at the
  // end of its range.
  tween.Update(0.5f);
  EXPECT_EQ(Base::DirectionFromQuat(o.GetQuaternion()), Base::STANDARDDIRECTION_LEFT);
  // The finish keeps the rotation of the last update.
  tween.Update(0.1f);
  EXPECT_EQ(Base::DirectionFromQuat(o.GetQuaternion()), Base::STANDARDDIRECTION_LEFT);
}

TEST_F(BaseObjectTest, AngleToAnotherObjectIsTheGroundBearingInDegrees) {
  PlainObject a, b;
  // The expected angles fit atan2 of the Z and X differences, taken as a minus b: here (0, 1) in X
  // and Z gives 90. The height difference of 5 must not matter.
  a.SetPosition(0, 0, 1);
  b.SetPosition(0, 5, 0);
  EXPECT_FLOAT_EQ(a.GetAngleToObject(b), 90.0f);
  a.SetPosition(-1, 0, 0);
  // On the negative X axis, 180 and -180 are the same bearing, and the sign of a zero Z difference
  // decides which one comes out, so either is accepted.
  EXPECT_FLOAT_EQ(std::fabs(a.GetAngleToObject(b)), 180.0f);
}

}  // namespace
}  // namespace velmor::test
