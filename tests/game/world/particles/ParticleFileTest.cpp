// The particle-system element read and written: defaults and the lenient value rules, the order of
// keyframes, the damaged files that still load (with a line naming the file), the round trip, and
// the documents each part exports.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/world/particles/ParticleTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/WrittenFixtures.h"

namespace velmor::test {
namespace {

using Emitter = VelmorParticleEmitter;

class ParticleFileTest : public ParticleTest {};

TEST_F(ParticleFileTest, AnElementWithoutAttributesIsAnEmptyUninstantiatedSystem) {
  // The unknown child is passed over, and the missing attributes read as an empty name and a
  // cleared flag.
  auto s = Read("<particle-system><sparks/></particle-system>");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Name, "");
  EXPECT_EQ(s->ShakeCameraWhenUnpaused, 0);
  EXPECT_TRUE(s->EmitterList.empty());
  EXPECT_TRUE(s->AttractorList.empty());
  EXPECT_EQ(s->Instantiated, 0);
  EXPECT_EQ(s->ObjectType, VelmorBaseObject::OBJECTTYPE_PARTICLESYSTEM);
  EXPECT_EQ(s->DestroyWhenSpent, 1);
}

// The system's own attributes: the text a file gives, the value it reads as, and the one line
// (file, line, system and attribute) for text that cannot be taken as it stands (a flag that is
// neither "True" nor "False" was read as False without a word); then what a clone takes of them and
// of what the element does not hold.
TEST_F(ParticleFileTest, TheSystemsOwnAttributesReadByTheirRulesAndClonesTakeThem) {
  struct Case {
    const char* attributes;
    const char* name;
    int shake;
    const char* warning;  // "" when nothing is said
  };
  // A missing flag reads as 0 silently, whereas one that is present but empty is reported like any
  // other bad spelling. The name is taken after XML unescaping, so "&amp;" arrives as "&".
  const Case cases[] = {
      {"", "", 0, ""},
      {"SystemName=\"Fire &amp; Smoke\"", "Fire & Smoke", 0, ""},
      {"SystemName=\"\"", "", 0, ""},
      {"SystemName=\"Jet\" ShakeCameraWhenUnpaused=\"True\"", "Jet", 1, ""},
      {"SystemName=\"Jet\" ShakeCameraWhenUnpaused=\"False\"", "Jet", 0, ""},
      {"SystemName=\"Jet\" ShakeCameraWhenUnpaused=\"true\"", "Jet", 0,
       "Own.xml line 1: particle system \"Jet\": attribute ShakeCameraWhenUnpaused \"true\" is "
       "neither True nor False; read as False"},
      {"SystemName=\"Jet\" ShakeCameraWhenUnpaused=\"1\"", "Jet", 0,
       "Own.xml line 1: particle system \"Jet\": attribute ShakeCameraWhenUnpaused \"1\" is "
       "neither True nor False; read as False"},
      {"SystemName=\"Jet\" ShakeCameraWhenUnpaused=\"\"", "Jet", 0,
       "Own.xml line 1: particle system \"Jet\": attribute ShakeCameraWhenUnpaused \"\" is "
       "neither True nor False; read as False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The log grows through the whole loop, so its length is noted first and only the text added
    // by this case is examined.
    const std::size_t before = Log().size();
    // The element is called p here: the system loads from its attributes and children whatever the
    // element's name.
    auto s = Read(std::string("<p ") + c.attributes + "/>", "Own.xml");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, c.name);
    EXPECT_EQ(s->ShakeCameraWhenUnpaused, c.shake);
    const std::string said = Log().substr(before);
    const std::size_t first = said.find("Own.xml line");
    if (std::string(c.warning).empty()) {
      EXPECT_EQ(first, std::string::npos) << said;
    } else {
      EXPECT_NE(said.find(c.warning), std::string::npos) << said;
      // Searching on from just past the first match finds a second line about the same file, which
      // would mean the value was reported twice.
      EXPECT_EQ(said.find("Own.xml line", first + 1), std::string::npos) << "said more than once:\n"
                                                                         << said;
    }
  }

  auto s = Read("<p SystemName=\"Jet\" ShakeCameraWhenUnpaused=\"True\"/>");
  // The catalogue fields and the two flags below are set by hand because the element does not
  // carry them. The clone takes all of them except TurnEndPrevention, which starts again at 0.
  s->CatalogueCategory = "\\Jets\\";
  s->CatalogueName = "Jet";
  s->DestroyWhenSpent = 0;
  s->TurnEndPrevention = 1;
  auto copy = s->Clone(1);
  EXPECT_EQ(copy->Name, "Jet");
  EXPECT_EQ(copy->ShakeCameraWhenUnpaused, 1);
  EXPECT_EQ(copy->CatalogueCategory, "\\Jets\\");
  EXPECT_EQ(copy->CatalogueName, "Jet");
  EXPECT_EQ(copy->DestroyWhenSpent, 0);
  EXPECT_EQ(copy->TurnEndPrevention, 0);
  // Written, the system gives its own attributes first and in this order.
  EXPECT_NE(Written(*copy).find("<particle-system SystemName=\"Jet\" "
                                "ShakeCameraWhenUnpaused=\"True\"/>"),
            std::string::npos)
      << Written(*copy);
  // A flag value that is neither 0 nor 1 has no spelling, so the attribute is left out altogether.
  s->ShakeCameraWhenUnpaused = 2;
  EXPECT_NE(Written(*s).find("<particle-system SystemName=\"Jet\"/>"), std::string::npos)
      << Written(*s);
}

// Every particle system of the shipped data (a file of its own, the library, the levels' objects;
// the other levels and the saved games' hold none): read, written and cloned, each file's systems
// give the bytes they gave when the fixture was taken, and a clone writes as its original.
TEST_F(ParticleFileTest, ShippedAndSavedSystemsWriteAndCloneAsBefore) {
  for (const char* file : {"data/Particles/Explosion.xml", "data/Particles/PSLibrary.xml",
                           "data/Levels/Demo/Level.xml", "data/Levels/Tutorial/Level.xml",
                           "data/Mods/Demo/Crates/Levels/Yard/Level.xml"}) {
    SCOPED_TRACE(file);
    // The document is kept in the fixture because the walk below works on raw node pointers into
    // its tree.
    doc_ = XmlDocument::Parse(ReadFile(TreeFile(file)), file);
    ASSERT_TRUE(doc_);
    std::string written;
    int systems = 0;
    // A std::function rather than a plain lambda, since the walk has to call itself by name. It
    // visits an element before its children, so the text gathered in written follows document
    // order, and a change in that order would change the comparison.
    const std::function<void(xmlNode*)> walk = [&](xmlNode* element) {
      // A system is recognised by its SystemName attribute, not by its element name, because
      // systems also sit inside level objects.
      if (xmlHasProp(element, reinterpret_cast<const xmlChar*>("SystemName"))) {
        auto system = VelmorParticleSystem::CreateFromNode(element);
        auto clone = system->Clone(1);
        const std::string text = Written(*system);
        // The clone is compared with the text of the system it was made from before either is
        // destroyed, so a field lost in cloning shows here even if the stored fixture would still
        // match.
        EXPECT_EQ(Written(*clone), text) << "clone of system " << systems;
        written += text;
        ++systems;
        system->Destroy();
        clone->Destroy();
      }
      for (xmlNode* child : xml::ChildElements(element)) walk(child);
    };
    walk(doc_.Root());
    // Without this check, a file in which the walk found nothing would go on to compare an empty
    // text.
    EXPECT_GT(systems, 0);
    ExpectWrittenAsBefore("particles", file, written);
  }
}

TEST_F(ParticleFileTest, FlagsReadAsEachAttributeAccepts) {
  EXPECT_EQ(Read("<p ShakeCameraWhenUnpaused=\"True\"/>")->ShakeCameraWhenUnpaused, 1);
  // The system's flag takes only the exact spelling "True", while the emitter flags below take the
  // lower-case spelling as well.
  EXPECT_EQ(Read("<p ShakeCameraWhenUnpaused=\"true\"/>")->ShakeCameraWhenUnpaused, 0);
  struct Case {
    const char* value;
    int directional;  // -1: direction not applied
    int looping;
  };
  // The value goes into both flags of one emitter. For "yes" they part: looping simply reads as 0,
  // while directional makes the loader skip the direction and its random factor, which stay at 0
  // although the element gives 0/1/0 and 1/2/3.
  for (const Case c : {Case{"True", 1, 1}, Case{"true", 1, 1}, Case{"False", 0, 0},
                       Case{"false", 0, 0}, Case{"yes", -1, 0}}) {
    SCOPED_TRACE(c.value);
    auto s = Read(std::string("<p><emitter directional=\"") + c.value +
                  "\" direction=\"0/1/0\" randomdirectionfactor=\"1/2/3\" looping=\"" + c.value +
                  "\"/></p>");
    ASSERT_EQ(s->EmitterList.size(), 1u);
    const Emitter& e = *s->EmitterList[0];
    EXPECT_EQ(e.bLooping, c.looping);
    if (c.directional < 0) {
      EXPECT_EQ(e.fMainDirection.y, 0.0f);
      EXPECT_EQ(e.fRandomDirectionFactor.z, 0.0f);
    } else {
      EXPECT_EQ(e.bEnableMainDirection, c.directional);
      EXPECT_EQ(e.fMainDirection.y, 1.0f);
      EXPECT_EQ(e.fRandomDirectionFactor.z, 3.0f);
    }
  }
}

TEST_F(ParticleFileTest, SizesAreCompletedAndValuesReadLeniently) {
  struct Case {
    const char* attributes;
    int type;
    float size, width, height;
  };
  // Without a usable size the default size is 32 and the width and height are 1; a size of 0
  // counts as unusable. A real size also fills the width and height, so 5 gives 5, 5, 5. An
  // unknown type falls back to type 0.
  for (const Case c :
       {Case{"type=\"billboard\"", Emitter::EMITTERTYPE_BILLBOARD, 32, 1, 1},
        Case{"type=\"pointsprite\" size=\"0\"", 0, 32, 1, 1}, Case{"size=\"5\"", 0, 5, 5, 5},
        Case{"type=\"billboard\" defaultwidth=\"2\" defaultheight=\"3\"", 1, 32, 2, 3},
        Case{"type=\"minimesh\"", Emitter::EMITTERTYPE_MINIMESH, 32, 1, 1},
        Case{"type=\"sparkle\"", 0, 32, 1, 1}}) {
    SCOPED_TRACE(c.attributes);
    auto s = Read(std::string("<p><emitter ") + c.attributes + "/></p>");
    // at() throws when the list is empty, so a missing emitter fails the test instead of reading
    // past the end.
    const Emitter& e = *s->EmitterList.at(0);
    EXPECT_EQ(e.iEmitterType, c.type);
    EXPECT_EQ(e.fDefaultSize, c.size);
    EXPECT_EQ(e.fDefaultWidth, c.width);
    EXPECT_EQ(e.fDefaultHeight, c.height);
  }
  // Short lists are completed with their last number: "2" becomes 2/2/2 and "1/2" becomes 1/2/2.
  // Leading digits are enough for a count, so "40x" is 40; the speed drops its fraction; text that
  // is no number reads as 0; and backslashes in the texture path turn into slashes.
  auto s = Read(
      "<p><emitter max-particles=\"40x\" speed=\"12.9\" boxsize=\"2\" color=\"\" power=\"abc\" "
      "location=\"1/2\" texture=\"Textures\\Particles\\Smoke.png\" usegravity=\"true\" "
      "gravity=\"0/-9.8/0\"/></p>");
  const Emitter& e = *s->EmitterList.at(0);
  EXPECT_EQ(e.iMaxParticles, 40);
  EXPECT_EQ(e.fGenerationSpeedMS, 12.0f);
  EXPECT_EQ(e.fBoxSize.x, 2.0f);
  EXPECT_EQ(e.fBoxSize.y, 2.0f);
  EXPECT_EQ(e.fBoxSize.z, 2.0f);
  EXPECT_EQ(e.fColor.a, 0.0f);
  EXPECT_EQ(e.fPower, 0.0f);
  EXPECT_EQ(e.fLocalPosition.y, 2.0f);
  EXPECT_EQ(e.fLocalPosition.z, 2.0f);
  // The position is also mirrored in the object's own XPos, so both must follow the location
  // attribute.
  EXPECT_EQ(e.XPos, 1.0f);
  EXPECT_EQ(e.sTex, "Textures/Particles/Smoke.png");
  EXPECT_EQ(e.bUseGravity, 0);  // only "True" turns gravity on
  EXPECT_FLOAT_EQ(e.fGravity.y, -9.8f);
}

// Each value of an emitter, a keyframe or an attractor that is not of its kind is said once, naming
// the file, line, element and attribute, and read as it always was (values of its kind, and
// missing ones, without a word).
TEST_F(ParticleFileTest, EachBadValueIsSaidOnceAndReadAsBefore) {
  using System = VelmorParticleSystem;
  using Value = std::function<float(const System&)>;
  const Value power = [](const System& s) { return s.EmitterList.at(0)->fPower; };
  const Value lifetime = [](const System& s) { return s.EmitterList.at(0)->fParticleLifeTime; };
  const Value count = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->iMaxParticles);
  };
  const Value shape = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->iShape);
  };
  const Value speed = [](const System& s) { return s.EmitterList.at(0)->fGenerationSpeedMS; };
  const Value locationZ = [](const System& s) { return s.EmitterList.at(0)->fLocalPosition.z; };
  const Value boxZ = [](const System& s) { return s.EmitterList.at(0)->fBoxSize.z; };
  const Value blue = [](const System& s) { return s.EmitterList.at(0)->fColor.b; };
  const Value gravityOn = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->bUseGravity);
  };
  const Value alphaTest = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->bAlphaTest);
  };
  const Value directional = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->bEnableMainDirection);
  };
  const Value looping = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->bLooping);
  };
  const Value type = [](const System& s) {
    return static_cast<float>(s.EmitterList.at(0)->iEmitterType);
  };
  const Value key = [](const System& s) {
    return s.EmitterList.at(0)->EmitterKeyframeList.at(0)->Key;
  };
  const Value keyBoxY = [](const System& s) {
    return s.EmitterList.at(0)->EmitterKeyframeList.at(0)->BoxSizeY;
  };
  const Value sizeZ = [](const System& s) {
    return s.EmitterList.at(0)->ParticleKeyframeList.at(0)->SizeZ;
  };
  const Value radius = [](const System& s) { return s.AttractorList.at(0)->fRadius; };
  const Value velocity = [](const System& s) {
    return static_cast<float>(s.AttractorList.at(0)->eVelocityDependency);
  };
  const Value attenuationZ = [](const System& s) { return s.AttractorList.at(0)->fAttenuation.z; };

  // Where the attribute stands: its element's opening text and closing text, the element's name
  // and line.
  struct Place {
    const char* open;
    const char* close;
    const char* element;
    int line;
  };
  const Place emitter{"<emitter ", "/>", "emitter", 2};
  const Place emitterKey{"<emitter><emitter-keyframes>\n<keyframe id=\"0\" ",
                         "/></emitter-keyframes></emitter>", "keyframe", 3};
  const Place particleKey{"<emitter><particle-keyframes>\n<keyframe ",
                          "/></particle-keyframes></emitter>", "keyframe", 3};
  // A valid directional value is supplied so that only the attribute under test can be reported.
  const Place attractor{"<attractor directional=\"False\" ", "/>", "attractor", 2};
  struct Case {
    Place place;
    const char* attribute;
    const char* text;
    Value value;
    float read;
    const char* said;  // null: nothing
  };
  const char* neither = "is neither True nor False; read as False";
  // A value is reported when its text is not of the expected kind, not merely when precision is
  // lost: speed "12.9" is a number and drops to 12 silently, while shape "2.5" is reported because
  // a whole number is wanted. The quoted result is what was stored, so "1/2/3/4" is said to read
  // as 1/2/3, without its fourth number. Lower-case "true" passes for directional but is reported
  // for usegravity.
  const Case cases[] = {
      {emitter, "power", "12", power, 12.0f, nullptr},
      {emitter, "power", "12x", power, 12.0f, "is not a number; read as 12"},
      {emitter, "power", "abc", power, 0.0f, "is not a number; read as 0"},
      {emitter, "lifetime", "-1e39", lifetime, -std::numeric_limits<float>::max(),
       "is beyond the range of a Float; read as -340282346638528859811704183484516925440"},
      {emitter, "max-particles", "40x", count, 40.0f, "is not a whole number; read as 40"},
      {emitter, "shape", "2.5", shape, 2.0f, "is not a whole number; read as 2"},
      {emitter, "speed", "12.9", speed, 12.0f, nullptr},
      {emitter, "speed", "12.9x", speed, 12.0f, "is not a number; read as 12"},
      {emitter, "location", "1/2/3", locationZ, 3.0f, nullptr},
      {emitter, "location", "1/2", locationZ, 2.0f,
       "is not 3 numbers separated by \"/\"; read as 1/2/2"},
      {emitter, "boxsize", "1/2/3/4", boxZ, 3.0f,
       "is not 3 numbers separated by \"/\"; read as 1/2/3"},
      {emitter, "color", "1,0.5,x,1", blue, 0.0f,
       "is not 4 numbers separated by \",\"; read as 1,0.5,0,1"},
      {emitter, "color", "", blue, 0.0f, "is not 4 numbers separated by \",\"; read as 0,0,0,0"},
      {emitter, "usegravity", "True", gravityOn, 1.0f, nullptr},
      {emitter, "usegravity", "true", gravityOn, 0.0f, neither},
      {emitter, "alphatest", "yes", alphaTest, 0.0f, neither},
      {emitter, "directional", "true", directional, 1.0f, nullptr},
      {emitter, "directional", "1", directional, 0.0f,
       "is neither True nor False; read as nothing: the direction and its random factor are not "
       "taken"},
      {emitter, "looping", "false", looping, 0.0f, nullptr},
      {emitter, "looping", "on", looping, 0.0f, neither},
      {emitter, "type", "billboard", type, 1.0f, nullptr},
      {emitter, "type", "sparkle", type, 0.0f,
       "is none of pointsprite, billboard or minimesh; read as pointsprite"},
      {emitterKey, "key", "0.5s", key, 0.5f, "is not a number; read as 0.5"},
      {emitterKey, "boxsize", "1/x/3", keyBoxY, 0.0f,
       "is not 3 numbers separated by \"/\"; read as 1/0/3"},
      {particleKey, "size", "2", sizeZ, 2.0f, "is not 3 numbers separated by \"/\"; read as 2/2/2"},
      {attractor, "radius", "big", radius, 0.0f, "is not a number; read as 0"},
      {attractor, "velocitydepend", "1.0", velocity, 1.0f, "is not a whole number; read as 1"},
      {attractor, "attenuation", "1/0", attenuationZ, 0.0f,
       "is not 3 numbers separated by \"/\"; read as 1/0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.text + "\"");
    const std::size_t before = Log().size();
    const auto s = Read(std::string("<p SystemName=\"Jet\">\n") + c.place.open + c.attribute +
                            "=\"" + c.text + "\"" + c.place.close + "</p>",
                        "Jet.xml");
    ASSERT_TRUE(s);
    EXPECT_EQ(c.value(*s), c.read);
    std::vector<std::string> expected;
    if (c.said) {
      expected.push_back("**Warning** - Jet.xml line " + std::to_string(c.place.line) +
                         ": particle system \"Jet\", element " + c.place.element + ": attribute " +
                         c.attribute + " \"" + c.text + "\" " + c.said);
    }
    // All the lines logged by this case are compared, not just searched, so an extra warning fails
    // the row as surely as a missing one. Rows with nothing to say expect an empty list.
    EXPECT_EQ(LinesOf(Log().substr(before)), expected);
  }
}

// The speed is a whole number of milliseconds: one past an int's range was cast unchecked
// (undefined). It is held at the range's end, with a line naming file, system and value.
TEST_F(ParticleFileTest, ASpeedPastAnIntIsHeldAtItsEndWithALine) {
  struct Case {
    // The ends are 2147483520 because floats just below 2^31 lie 128 apart, and this is the
    // largest one that still fits an int. The same spacing makes the accepted value 2147483000
    // read as 2147483008, its nearest float.
    const char* speed;
    float read;
  } cases[] = {{"3e9", 2147483520.0f},
               {"1e39", 2147483520.0f},
               {"-3e9", -2147483520.0f},
               {"2147483000", 2147483008.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    auto s = Read(std::string("<p SystemName=\"Jet\">\n<emitter speed=\"") + c.speed + "\"/></p>",
                  "Jet.xml");
    EXPECT_EQ(s->EmitterList.at(0)->fGenerationSpeedMS, c.read);
    // Only the last row lies inside the range, so it alone must leave no line. The log is searched
    // whole, which works because each message contains the row's own speed text.
    const bool past = c.read != 2147483008.0f;
    EXPECT_EQ(Log().find(std::string("Jet.xml line 2: particle system \"Jet\": emitter speed ") +
                         c.speed + " is beyond an int") != std::string::npos,
              past)
        << Log();
  }
}

TEST_F(ParticleFileTest, EmitterKeyframesComeInIdOrderParticleKeyframesInDocumentOrder) {
  // The emitter keyframes stand in the order 2, 0, 1 and must come out as 0, 1, 2. The particle
  // keyframes have ids 5 and 0 and must stay as written, since their ids play no part in the
  // order.
  auto s = Read(
      "<p><emitter><emitter-keyframes>"
      "<keyframe id=\"2\" key=\"0.2\"/><keyframe id=\"0\" key=\"0\"/><keyframe id=\"1\" "
      "key=\"0.1\" power=\"7\"/></emitter-keyframes>"
      "<particle-keyframes><keyframe id=\"5\" key=\"1\" size=\"2\"/><note/>"
      "<keyframe id=\"0\" key=\"0.5\" color=\"1,0,0,1\"/></particle-keyframes></emitter></p>");
  const Emitter& e = *s->EmitterList.at(0);
  ASSERT_EQ(e.EmitterKeyframeList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(e.EmitterKeyframeList[i]->Key, 0.1f * static_cast<float>(i));
    EXPECT_EQ(e.EmitterKeyframeList[i]->Index, i);
    // Each keyframe points back at the emitter that holds it, so the pointer must be to this
    // emitter and not to a temporary one.
    EXPECT_EQ(e.EmitterKeyframeList[i]->Emitter, &e);
  }
  EXPECT_EQ(e.EmitterKeyframeList[1]->Power, 7.0f);
  ASSERT_EQ(e.ParticleKeyframeList.size(), 2u);
  EXPECT_EQ(e.ParticleKeyframeList[0]->Key, 1.0f);
  EXPECT_EQ(e.ParticleKeyframeList[0]->SizeZ, 2.0f);
  // The index counts keyframes only: the note element between the two does not use up a number.
  EXPECT_EQ(e.ParticleKeyframeList[1]->Index, 1);
  EXPECT_EQ(e.ParticleKeyframeList[1]->ColorR, 1.0f);
  EXPECT_EQ(e.ParticleKeyframeList[1]->RotationX, 0.0f);
}

TEST_F(ParticleFileTest, KeyframeIdsWithGapsStillLoadEveryKeyframeWithALine) {
  // Counting finds id 0 and then stops at 1, because the element with id 1 is not a keyframe. The
  // remaining three are sorted by id, with the missing id as 0, which gives the keys 9, 2 and 5
  // after the first 0.
  auto s = Read(
      "<p SystemName=\"Flare\"><emitter><emitter-keyframes>\n"
      "<keyframe id=\"5\" key=\"5\"/><keyframe id=\"0\" key=\"0\"/><junk id=\"1\"/>"
      "<keyframe id=\"2\" key=\"2\"/><keyframe key=\"9\"/>\n"
      "</emitter-keyframes></emitter></p>",
      "Flare.xml");
  const Emitter& e = *s->EmitterList.at(0);
  ASSERT_EQ(e.EmitterKeyframeList.size(), 4u);
  // 0 by the count; then the rest by their ids (no id counts as 0).
  const float keys[] = {0, 9, 2, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e.EmitterKeyframeList[i]->Key, keys[i]);
    EXPECT_EQ(e.EmitterKeyframeList[i]->Index, i);
  }
  EXPECT_NE(
      Log().find("Flare.xml line 1: particle system \"Flare\": emitter keyframe ids stop at 1"),
      std::string::npos)
      << Log();
}

TEST_F(ParticleFileTest, AnAttractorWithAnUnknownDirectionalIsAPlainFieldWithALine) {
  auto s = Read(
      "<p SystemName=\"Pull\">\n"
      "<attractor id=\"0\" directional=\"Yes\" radius=\"3\" location=\"0/1/0\"/>\n"
      "<attractor directional=\"true\" repulsionconst=\"-2\" velocitydepend=\"1\"/></p>",
      "Pull.xml");
  ASSERT_EQ(s->AttractorList.size(), 2u);
  // The unreadable directional value costs only that flag: the radius and location of the same
  // element are still taken. The second attractor shows that lower-case "true" is accepted here.
  const VelmorParticleAttractor& a = *s->AttractorList[0];
  EXPECT_EQ(a.bDirectionalField, 0);
  EXPECT_EQ(a.fRadius, 3.0f);
  EXPECT_EQ(a.fLocalPosition.y, 1.0f);
  EXPECT_EQ(a.System, s.get());
  EXPECT_EQ(s->AttractorList[1]->bDirectionalField, 1);
  EXPECT_EQ(s->AttractorList[1]->fAttractionRepulsionConstant, -2.0f);
  EXPECT_EQ(s->AttractorList[1]->eVelocityDependency, 1);
  EXPECT_NE(Log().find("Pull.xml line 2: particle system \"Pull\": attractor 0 has the "
                       "\"directional\" value \"Yes\""),
            std::string::npos)
      << Log();
}

TEST_F(ParticleFileTest, TheDemoExplosionWritesReadsAndWritesTheSame) {
  Enter();
  auto s = VelmorParticleSystem::ImportFromFile("Particles/Explosion.xml");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Name, "Explosion5");
  ASSERT_EQ(s->EmitterList.size(), 2u);
  ASSERT_EQ(s->AttractorList.size(), 1u);
  // Writing, reading and writing again must reach the same text. A value that is lost or altered
  // on reading would show as a difference between the two writings.
  const std::string first = Written(*s);
  doc_ = XmlDocument::Parse(first, "first.xml");
  auto again = VelmorParticleSystem::CreateFromNode(doc_.Root());
  EXPECT_EQ(Written(*again), first);
  // Exported, it is the file the generator wrote.
  ASSERT_EQ(again->Export(dir.File("Explosion.xml")), 0);
  EXPECT_EQ(ReadFile(dir.File("Explosion.xml")), ReadFile(DemoData() + "Particles/Explosion.xml"));
}

// A file saved again and again stays the file it was: a power of 1e-7 was written "0." and then
// "0", and large or many-digit values lost their digits.
TEST_F(ParticleFileTest, ExportedNumbersReadBackAsTheyWereWritten) {
  // The values are chosen to strain the number format: very small ones, one with more digits than
  // a float keeps, and 16777217, which is 2^24 + 1 and has no float of its own, so it is stored as
  // 16777216.
  WriteFile(
      dir.File("Tiny.xml"),
      "<particle-system SystemName=\"Tiny\"><emitter power=\"1e-7\" lifetime=\"123456.789\" "
      "location=\"3e-9/-7.25e-8/16777217\" color=\"0.1234567,1e-30,0,1\"/></particle-system>");
  auto first = VelmorParticleSystem::ImportFromFile(dir.File("Tiny.xml"));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->Export(dir.File("Once.xml")), 0);
  auto second = VelmorParticleSystem::ImportFromFile(dir.File("Once.xml"));
  ASSERT_TRUE(second);
  ASSERT_EQ(second->Export(dir.File("Twice.xml")), 0);
  // The two exports are compared with each other and not with the input, whose spellings such as
  // "1e-7" are not kept.
  EXPECT_EQ(ReadFile(dir.File("Twice.xml")), ReadFile(dir.File("Once.xml")));
  const Emitter& a = *first->EmitterList.at(0);
  const Emitter& b = *second->EmitterList.at(0);
  EXPECT_EQ(b.fPower, 1e-7f);
  EXPECT_EQ(b.fPower, a.fPower);
  EXPECT_EQ(b.fParticleLifeTime, a.fParticleLifeTime);
  EXPECT_EQ(b.GetLocalPosition().x, a.GetLocalPosition().x);
  EXPECT_EQ(b.GetLocalPosition().y, a.GetLocalPosition().y);
  EXPECT_EQ(b.fColor.r, a.fColor.r);
  EXPECT_EQ(b.fColor.g, a.fColor.g);
  // Destroyed last, because a and b refer to emitters that belong to these systems.
  first->Destroy();
  second->Destroy();
}

// Numbers are written as short as they read back the same: whole values as integers, ordinary
// ones as a person writes them, tiny and many-digit ones exactly, never with an exponent.
TEST_F(ParticleFileTest, NumbersAreWrittenInTheirShortestFormAndReadBackTheSame) {
  VelmorParticleSystem s;
  s.Name = "Short";
  auto e = s.CreateEmitter(Emitter::EMITTERTYPE_POINTSPRITE, 10);
  e->fDefaultSize = 24;
  // The power comes first and the lifetime second. As floats neither is exact: 0.8f is nearer to
  // 0.800000012, but "0.8" already reads back as the same float, so no more digits are written.
  e->SetPower(1e-7f, 0.8f);
  // 16777216 is 2^24, a whole value that must be written out in full, without an exponent.
  e->SetLocalPosition(0.1f, -2.5f, 16777216);
  e->SetParticleDefaultColorValues(1, 0.6f, 0.2f, 0.1234567f);
  e->SetSphereRadius(1e9f);
  ASSERT_EQ(s.Export(dir.File("Short.xml")), 0);
  const std::string text = ReadFile(dir.File("Short.xml"));
  for (const char* written :
       {"size=\"24\"", "lifetime=\"0.8\"", "power=\"0.0000001\"", "location=\"0.1/-2.5/16777216\"",
        "color=\"1,0.6,0.2,0.1234567\"", "sphereradius=\"1000000000\""}) {
    EXPECT_NE(text.find(written), std::string::npos) << written << " not in\n" << text;
  }
  auto back = VelmorParticleSystem::ImportFromFile(dir.File("Short.xml"));
  ASSERT_TRUE(back);
  const Emitter& r = *back->EmitterList.at(0);
  // Compared exactly and not within a tolerance, since the short text is right only if it gives
  // back the identical float.
  EXPECT_EQ(r.fDefaultSize, 24.0f);
  EXPECT_EQ(r.fPower, 1e-7f);
  EXPECT_EQ(r.fParticleLifeTime, 0.8f);
  EXPECT_EQ(r.fLocalPosition.x, 0.1f);
  EXPECT_EQ(r.fLocalPosition.z, 16777216.0f);
  EXPECT_EQ(r.fColor.g, 0.6f);
  EXPECT_EQ(r.fColor.a, 0.1234567f);
  EXPECT_EQ(r.fSphereRadius, 1e9f);
  back->Destroy();
}

TEST_F(ParticleFileTest, EveryValueSurvivesTheRoundTripButSpeedIsWholeAndRotationIsLost) {
  VelmorParticleSystem s;
  s.Name = "Everything";
  s.ShakeCameraWhenUnpaused = 1;
  auto e = s.CreateEmitter(Emitter::EMITTERTYPE_BILLBOARD, 77);
  e->fDefaultWidth = 2.5f;
  e->fDefaultHeight = 0.25f;
  e->SetLocalPosition(1, -2, 3.5f);
  // The first argument switches the main direction on; then come the direction 0/1/0 and the
  // random factor for each axis.
  e->SetDirection(1, 0, 1, 0, 0.5f, 0.25f, 0.125f);
  e->SetPower(15, 2.75f);
  e->SetShape(Emitter::EMITTERSHAPE_BOXSURFACE);
  e->SetTexture("Textures/Particles/Smoke.png");
  e->SetParticleDefaultColorValues(0.1f, 0.2f, 0.3f, 0.4f);
  // The half is there to be lost: the speed is stored as a whole number of milliseconds, so 12.5
  // comes back as 12.
  e->fGenerationSpeedMS = 12.5f;
  e->SetGravity(1, 0, -9.5f, 0);
  e->SetAlphaBlending(2, 3);
  e->SetAlphaTest(1, 128, 1);
  e->SetBoxSize(1, 2, 3);
  e->SetSphereRadius(4.5f);
  e->SetLooping(1);
  // In order: key, box size, colour, lifetime, position, direction, power, speed and sphere
  // radius. Nearly all the numbers differ, so two values swapped in writing or reading would show
  // up below.
  e->InsertEmitterKeyframe(0.5f, 1, 2, 3, 0.1f, 0.2f, 0.3f, 0.4f, 5, 6, 7, 8, 0, 1, 0, 9, 10, 11);
  // The 45 after the four colour values is the x rotation, which the element does not hold; it
  // reads back as 0, while the size 3, 4, 5 after it survives.
  e->InsertParticleKeyframe(0.75f, 1, 0.5f, 0.25f, 1, 45, 0, 0, 3, 4, 5);
  // The argument makes this a directional field, which is checked as bDirectionalField after
  // reading.
  auto a = s.CreateAttractor(1);
  a->SetLocalPosition(0, 1.5f, 0);
  a->SetAttenuation(1, 0.5f, 0);
  a->SetFieldDirection(0, 0, 1);
  a->SetParameters(-2.5f, 2);
  a->SetRadius(6);
  doc_ = XmlDocument::Parse(Written(s), "Everything.xml");
  auto r = VelmorParticleSystem::CreateFromNode(doc_.Root());
  EXPECT_EQ(r->Name, "Everything");
  EXPECT_EQ(r->ShakeCameraWhenUnpaused, 1);
  const Emitter& re = *r->EmitterList.at(0);
  EXPECT_EQ(re.iEmitterType, 1);
  EXPECT_EQ(re.iMaxParticles, 77);
  EXPECT_EQ(re.fDefaultWidth, 2.5f);
  EXPECT_EQ(re.fDefaultHeight, 0.25f);
  EXPECT_EQ(re.fLocalPosition.z, 3.5f);
  EXPECT_EQ(re.bEnableMainDirection, 1);
  EXPECT_EQ(re.fRandomDirectionFactor.z, 0.125f);
  EXPECT_EQ(re.fPower, 15.0f);
  EXPECT_EQ(re.fParticleLifeTime, 2.75f);
  EXPECT_EQ(re.iShape, 4);
  EXPECT_EQ(re.sTex, "Textures/Particles/Smoke.png");
  EXPECT_EQ(re.fColor.b, 0.3f);
  EXPECT_EQ(re.fGenerationSpeedMS, 12.0f);
  EXPECT_EQ(re.bUseGravity, 1);
  EXPECT_EQ(re.fGravity.y, -9.5f);
  EXPECT_EQ(re.eAlphaChange, 2);
  EXPECT_EQ(re.eAlphaBlending, 3);
  EXPECT_EQ(re.bAlphaTest, 1);
  EXPECT_EQ(re.iAlphaRef, 128);
  EXPECT_EQ(re.bDepthWrite, 1);
  EXPECT_EQ(re.fBoxSize.z, 3.0f);
  EXPECT_EQ(re.fSphereRadius, 4.5f);
  EXPECT_EQ(re.bLooping, 1);
  const VelmorEmitterKeyframe& k = *re.EmitterKeyframeList.at(0);
  EXPECT_EQ(k.Key, 0.5f);
  EXPECT_EQ(k.BoxSizeZ, 3.0f);
  EXPECT_EQ(k.DefaultColorA, 0.4f);
  EXPECT_EQ(k.Lifetime, 5.0f);
  EXPECT_EQ(k.LocalPosZ, 8.0f);
  EXPECT_EQ(k.MainDirectionY, 1.0f);
  EXPECT_EQ(k.Power, 9.0f);
  EXPECT_EQ(k.Speed, 10.0f);
  EXPECT_EQ(k.SphereRadius, 11.0f);
  const VelmorParticleKeyframe& p = *re.ParticleKeyframeList.at(0);
  EXPECT_EQ(p.Key, 0.75f);
  EXPECT_EQ(p.ColorG, 0.5f);
  EXPECT_EQ(p.SizeZ, 5.0f);
  EXPECT_EQ(p.RotationX, 0.0f);
  const VelmorParticleAttractor& ra = *r->AttractorList.at(0);
  EXPECT_EQ(ra.bDirectionalField, 1);
  EXPECT_EQ(ra.fLocalPosition.y, 1.5f);
  EXPECT_EQ(ra.fAttenuation.y, 0.5f);
  EXPECT_EQ(ra.fFieldDirection.z, 1.0f);
  EXPECT_EQ(ra.fAttractionRepulsionConstant, -2.5f);
  EXPECT_EQ(ra.eVelocityDependency, 2);
  EXPECT_EQ(ra.fRadius, 6.0f);
}

TEST_F(ParticleFileTest, ExportsWriteWellFormedDocumentsAndTheOldEmitterFormStillReads) {
  auto s = Read("<p SystemName=\"Puff\"><emitter texture=\"Textures/Puff.png\"/></p>");
  // An empty path also returns 0, so that result alone does not show that a document was written;
  // the real export below is therefore read back.
  EXPECT_EQ(s->Export(""), 0);
  ASSERT_EQ(s->Export("Puff.xml"), 0);
  auto back = VelmorParticleSystem::ImportFromFile("Puff.xml");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name, "Puff");
  // The relative name given to Export ends up in the test's own folder, which is where the text is
  // looked for.
  EXPECT_NE(ReadFile(dir.File("Puff.xml")).find("<particle-system SystemName=\"Puff\""),
            std::string::npos);

  Emitter& e = *s->EmitterList.at(0);
  e.Name = "Jet";
  ASSERT_EQ(e.Export("Jet.xml"), 0);
  const std::string text = ReadFile(dir.File("Jet.xml"));
  ASSERT_TRUE(XmlDocument::Parse(text, "Jet.xml"));
  std::string name, texture;
  EXPECT_EQ(Emitter::ReadExport(text, name, texture), 1);
  EXPECT_EQ(name, "Jet");
  EXPECT_EQ(texture, "Textures/Puff.png");
  // The older form packs the name and texture into the tag itself, separated by colons. It is not
  // well-formed XML because of the slash within the path, so it has to be recognised as text.
  EXPECT_EQ(Emitter::ReadExport("<?xml version=\"1.0\"?>\n<VelmorParticleEmitter:Old:Textures/"
                                "Smoke.png/>\n",
                                name, texture),
            1);
  // The same two strings are reused, so these checks also show that the values from the first call
  // were replaced.
  EXPECT_EQ(name, "Old");
  EXPECT_EQ(texture, "Textures/Smoke.png");
  EXPECT_EQ(Emitter::ReadExport("<Other/>", name, texture), 0);

  for (const char* path : {"Attractor.xml", "EmitterKey.xml"}) {
    if (std::string(path) == "Attractor.xml") {
      s->CreateAttractor(0)->Export(path);
    } else {
      // A default-constructed keyframe that was never inserted into an emitter must export as
      // well.
      VelmorEmitterKeyframe().Export(path);
    }
    EXPECT_TRUE(XmlDocument::Parse(ReadFile(dir.File(path)), path)) << path;
  }
}

}  // namespace
}  // namespace velmor::test
