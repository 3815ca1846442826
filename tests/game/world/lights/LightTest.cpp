// Lights: the light element written and read back, copies, the engine light each kind makes and
// what its switches and setters hand the light engine, the developer marker, and the demo level's
// lights reaching the light engine and the dynamic lighting.

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/effects/VelmorDynamicLightSystem.h"
#include "engine/render/entities/Velmor3DLight.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/xml/XmlDocument.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/lights/VelmorLight.h"
#include "game/world/prefabs/VelmorPrefab.h"
#include "tests/game/world/GameEngineTestSupport.h"
#include "tests/support/DemoData.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/Expect3D.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

// Checks what a light carries along three routes: out to an XML element and back, into a clone,
// and into the record the light engine holds. Named makes a light of a given kind, the tests set
// its public fields, and the result is read through RoundTrip, or through EngineRecord by the
// light's engine handle. Fields set before Instantiate show what creation passes on, while setters
// called after it show what is forwarded to the living engine light. The lights share the
// fixture's engine, a class-wide list and a static icon mesh, so a test that instantiates a light
// also destroys it, directly or through its level.
class LightTest : public GameEngineTest {
 protected:
  // Looked up through the fixture's engine on each call, so the reference is good only while that
  // engine lives.
  CTVLightEngine& Lights() { return *engine->TVLightEngine; }

  // Returns a snapshot copied out by handle. A record taken before a setter call does not change
  // with it, so tests fetch a new one after each change they want to see.
  cTV_LIGHT EngineRecord(const VelmorLight& light) {
    cTV_LIGHT record;
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
    // cannot stand in a function that returns a record. The null test on the next line is
    // therefore needed: without an engine light the test is marked failed and an unfilled record
    // comes back.
    EXPECT_TRUE(light.Light);
    if (light.Light) Lights().GetLight(light.Light->TVLightHandle, record);
    return record;
  }

  // The light element the light writes, read back as a light of the same kind.
  static std::shared_ptr<VelmorLight> RoundTrip(VelmorLight& light, std::string* text = nullptr) {
    // XmlDocument owns the libxml document. The node made next is freed with it only after
    // xmlDocSetRootElement has linked it in, so that call must come before anything that may leave
    // the function.
    XmlDocument doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* root =
        xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("Object"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    light.SaveToNode(root);
    if (text) *text = ElementText(root);
    // The element is called "Object" and does not say which kind of light it holds, so the kind is
    // handed over from the source light. The light is returned after the document is gone and must
    // hold its own copies of what it read.
    return VelmorLight::CreateFromNode(root, light.LightType);
  }
};

// Leaves everything but kind and name at the defaults, which several tests rely on, such as a
// radius of 10 and colours of 1. The name matters too: log lines quote it, and a level's
// ObjectList finds the light by it.
std::shared_ptr<VelmorLight> Named(int type, const std::string& name) {
  auto light = VelmorLight::CreateOfType(type);
  light->setName(name);
  return light;
}

// ---- The element ----

TEST_F(LightTest, EveryKindWritesItsSettingsAndReadsThemBack) {
  // The same settings go through each kind, also those a kind has little use for, such as the cone
  // angles of a point light. A kind that dropped one of them on writing or reading would fail
  // here.
  for (int type : {VelmorLight::LIGHTTYPE_POINT, VelmorLight::LIGHTTYPE_SPOT,
                   VelmorLight::LIGHTTYPE_DIRECTIONAL}) {
    SCOPED_TRACE(type);
    auto light = Named(type, "Lamp");
    // The values are chosen away from the defaults, for example radius 7.5 instead of 10 and
    // Enabled 0 instead of 1. A setting that is lost on the way then shows up as its default or as
    // 0.
    light->XDirection = 0.25f;
    light->YDirection = -1.0f;
    light->ZDirection = 1.0f / 3.0f;
    light->ColorR = 0.9f;
    light->AmbientColorG = 0.2f;
    light->DiffuseColorR = 0.1f;
    light->DiffuseColorG = 0.2f;
    light->DiffuseColorB = 0.3f;
    light->SpecularColorB = 0.4f;
    light->SpecularLevel = 2.5f;
    light->BumpSpecularEnabled = 1;
    light->PointLightApproximationEnabled = 1;
    light->Radius = 7.5f;
    light->Phi = 40.0f;
    light->Theta = 20.0f;
    light->Enabled = 0;
    light->LightMappingEnabled = 1;
    std::string text;
    auto read = RoundTrip(*light, &text);
    // Stops the test before the null pointer is used. ASSERT leaves the whole test body, so the
    // remaining kinds are not tried after a failure here.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->LightType, type);
    EXPECT_EQ(read->getName(), "Lamp");
    // Exact comparison is right here, since nine significant digits are enough to bring back any
    // 32-bit float unchanged. One third is written as 0.333333343 and reads as the same bits; with
    // fewer digits this line could fail.
    EXPECT_EQ(read->ZDirection, 1.0f / 3.0f);
    EXPECT_EQ(read->ColorR, 0.9f);
    EXPECT_EQ(read->AmbientColorG, 0.2f);
    EXPECT_EQ(read->DiffuseColorR, 0.1f);
    EXPECT_EQ(read->DiffuseColorG, 0.2f);
    EXPECT_EQ(read->DiffuseColorB, 0.3f);
    EXPECT_EQ(read->SpecularColorB, 0.4f);
    EXPECT_EQ(read->SpecularLevel, 2.5f);
    EXPECT_EQ(read->BumpSpecularEnabled, 1);
    EXPECT_EQ(read->PointLightApproximationEnabled, 1);
    EXPECT_EQ(read->Radius, 7.5f);
    EXPECT_EQ(read->Phi, 40.0f);
    EXPECT_EQ(read->Theta, 20.0f);
    EXPECT_EQ(read->Enabled, 0);
    EXPECT_EQ(read->LightMappingEnabled, 1);
    // Names first, floats with nine significant digits, flags as words, in the element's order.
    EXPECT_NE(text.find("<Object LightName=\"Lamp\" XDirection=\"0.250000000\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("Radius=\"7.50000000\" Phi=\"40.0000000\" Theta=\"20.0000000\" "
                        "Enabled=\"False\" LightMappingEnabled=\"True\"/>"),
              std::string::npos)
        << text;
  }
}

TEST_F(LightTest, ReadingKeepsFlagsOnOtherTextAndReadsMissingNumbersAsZero) {
  // One element mixes the cases: a flag with good text, a flag with other text, a number that is
  // no number, and many attributes left out. The file name given to Parse is the one the warning
  // must quote.
  const XmlDocument doc = XmlDocument::Parse(
      "<Object LightName=\"Lamp\" LightMappingEnabled=\"False\" Enabled=\"Maybe\" "
      "BumpSpecularEnabled=\"True\" ColorR=\"bright\"/>",
      "Lights.xml");
  auto light = VelmorPointLight::CreateFromNode(doc.Root());
  EXPECT_EQ(light->LightMappingEnabled, 0);
  EXPECT_EQ(light->Enabled, 1);  // the default stays
  EXPECT_EQ(light->BumpSpecularEnabled, 1);
  EXPECT_EQ(light->ColorR, 0.0f);
  // A new light has radius 10, so 0 shows that a missing number overwrites the field and does not
  // leave the default. Flags behave the other way round, as Enabled shows above.
  EXPECT_EQ(light->Radius, 0.0f);
  EXPECT_EQ(light->DiffuseColorB, 0.0f);
  EXPECT_NE(Log().find("Lights.xml line 1: light \"Lamp\": attribute ColorR \"bright\" is not a "
                       "number"),
            std::string::npos)
      << Log();
}

// The reading rules of every attribute of the light element, one row each: a number reads as its
// leading number (a warning when the text is not one number), 0 when missing; a flag reads "True"
// and "False" and keeps its value for anything else (a warning) or no attribute.
TEST_F(LightTest, EveryAttributeReadsByItsRule) {
  // Pairs an attribute with a pointer to the field it fills, so that one loop can set, read and
  // compare the fields without a line for each.
  struct Number {
    const char* attribute;
    float VelmorLight::*field;
  };
  // A new float attribute of the light element needs a row here to be covered. The same table also
  // drives the preset to 7 in the lambda below.
  const Number numbers[] = {
      {"XDirection", &VelmorLight::XDirection},
      {"YDirection", &VelmorLight::YDirection},
      {"ZDirection", &VelmorLight::ZDirection},
      {"ColorR", &VelmorLight::ColorR},
      {"ColorG", &VelmorLight::ColorG},
      {"ColorB", &VelmorLight::ColorB},
      {"AmbientColorR", &VelmorLight::AmbientColorR},
      {"AmbientColorG", &VelmorLight::AmbientColorG},
      {"AmbientColorB", &VelmorLight::AmbientColorB},
      {"DiffuseColorR", &VelmorLight::DiffuseColorR},
      {"DiffuseColorG", &VelmorLight::DiffuseColorG},
      {"DiffuseColorB", &VelmorLight::DiffuseColorB},
      {"SpecularColorR", &VelmorLight::SpecularColorR},
      {"SpecularColorG", &VelmorLight::SpecularColorG},
      {"SpecularColorB", &VelmorLight::SpecularColorB},
      {"SpecularLevel", &VelmorLight::SpecularLevel},
      {"Radius", &VelmorLight::Radius},
      {"Phi", &VelmorLight::Phi},
      {"Theta", &VelmorLight::Theta},
  };
  // Flags are int fields and not bool, so a field can hold 7 and show that reading left it alone.
  struct Flag {
    const char* attribute;
    int VelmorLight::*field;
  };
  const Flag flags[] = {
      {"BumpSpecularEnabled", &VelmorLight::BumpSpecularEnabled},
      {"PointLightApproximationEnabled", &VelmorLight::PointLightApproximationEnabled},
      {"Enabled", &VelmorLight::Enabled},
      {"LightMappingEnabled", &VelmorLight::LightMappingEnabled},
  };
  // The light read from an element with the one attribute (none for a null text), over a light
  // whose every field holds 7.
  const auto read = [&numbers, &flags](const char* attribute, const char* text) {
    // A fresh light for each call, so that one case cannot leave a value or a name behind for the
    // next.
    auto light = Named(VelmorLight::LIGHTTYPE_SPOT, "Lamp");
    // The expression groups as (*light).*(n.field): the member access n.field and the dereference
    // bind tighter than the pointer-to-member operator. The preset 7 differs from the 0 a missing
    // number must give and from both values a flag can read.
    for (const Number& n : numbers) *light.*n.field = 7.0f;
    for (const Flag& f : flags) *light.*f.field = 7;
    const XmlDocument doc = OneAttribute("Object", attribute, text);
    // Loads over the existing light instead of creating one from the node. Only this way can the
    // test tell a kept value from a default.
    light->LoadFromNode(doc.Root());
    return light;
  };
  // Each number attribute runs through the shared table of readings, which gives the text, the
  // expected value and whether a warning is due. A null text stands for an attribute that is not
  // there.
  for (const Number& n : numbers) {
    for (const NumberReading& c : kNumberReadings) {
      SCOPED_TRACE(std::string(n.attribute) + " " + (c.text ? c.text : "(missing)"));
      // The log keeps growing through the test, so its length is noted first and only the text
      // added after it is searched. Without this a warning from an earlier row could satisfy a
      // later one.
      const std::size_t before = Log().size();
      // The light returned by the lambda is a temporary that lives until the end of the full
      // expression, long enough to read the field through it.
      EXPECT_EQ(*read(n.attribute, c.text).*n.field, c.expected);
      const std::string said = Log().substr(before);
      EXPECT_EQ(said.find("(memory) line 0: light \"Lamp\": " + NotANumber(n.attribute, c.text)) !=
                    std::string::npos,
                c.warns)
          << said;
    }
  }
  // One text for a flag, with the value the field must hold afterwards when it held 7 before.
  struct FlagCase {
    const char* text;
    int expected;  // 7: kept
    bool warns;
  };
  // Matching is exact and case-sensitive: "true" and "1" are refused with a warning and leave 7 in
  // place. A missing attribute also leaves 7, but silently.
  const FlagCase flagCases[] = {{nullptr, 7, false}, {"True", 1, false}, {"False", 0, false},
                                {"true", 7, true},   {"1", 7, true},     {"", 7, true}};
  for (const Flag& f : flags) {
    for (const FlagCase& c : flagCases) {
      SCOPED_TRACE(std::string(f.attribute) + " " + (c.text ? c.text : "(missing)"));
      const std::size_t before = Log().size();
      EXPECT_EQ(*read(f.attribute, c.text).*f.field, c.expected);
      const std::string said = Log().substr(before);
      // For a missing attribute the search text has empty quotes, the same as for an empty one.
      // The rows tell them apart by the warning: "" must produce this line and a missing attribute
      // must not.
      EXPECT_EQ(
          said.find("light \"Lamp\": attribute " + std::string(f.attribute) + " \"" +
                    (c.text ? c.text : "") + "\" is neither True nor False") != std::string::npos,
          c.warns)
          << said;
    }
  }
  // The name: kept when missing; once read, the warnings name the light by it.
  EXPECT_EQ(read("LightName", nullptr)->getName(), "Lamp");
  // An empty name counts as given and replaces "Lamp", unlike a missing one.
  EXPECT_EQ(read("LightName", "")->getName(), "");
  // Both attributes stand in one element, and the light starts out as "Old". The warning about
  // Radius must say "Beacon", so the name has to be read before the numbers.
  const XmlDocument named =
      XmlDocument::Parse("<Object LightName=\"Beacon\" Radius=\"far\"/>", "Lights.xml");
  auto beacon = Named(VelmorLight::LIGHTTYPE_POINT, "Old");
  beacon->LoadFromNode(named.Root());
  EXPECT_EQ(beacon->getName(), "Beacon");
  EXPECT_NE(
      Log().find("Lights.xml line 1: light \"Beacon\": attribute Radius \"far\" is not a number"),
      std::string::npos)
      << Log();
  // Managed, the place and the orientation are no attributes of the element.
  EXPECT_EQ(read("Managed", "False")->Managed, 1);
}

// The written element, byte for byte: attribute order, "%#.9g" numbers, "True"/"False", and
// nothing for a flag that is neither 0 nor 1.
TEST_F(LightTest, TheElementIsWrittenInOneOrderAndForm) {
  // The angle brackets in the name check that it is escaped on writing; they must come out as &lt;
  // and &gt;.
  auto light = Named(VelmorLight::LIGHTTYPE_POINT, "Lamp <1>");
  light->XDirection = 0.1f;
  light->YDirection = -1.0f;
  light->ZDirection = 1.0f / 3.0f;
  light->ColorR = 0.0f;
  // A number this small switches to exponent form, and the nearest float prints as 1.00000001e-07.
  light->ColorG = 1e-7f;
  // A float cannot hold 123456789 exactly; the nearest value is 123456792. All nine digits then
  // stand before the decimal point, and the "#" in the format keeps that point although nothing
  // follows it.
  light->ColorB = 123456789.0f;
  light->AmbientColorR = 2.5f;
  // Minus zero keeps its sign in the text, so it reads back as minus zero.
  light->SpecularLevel = -0.0f;
  light->BumpSpecularEnabled = 1;
  light->PointLightApproximationEnabled = 0;
  light->Radius = 3.40282347e38f;
  light->Phi = 30.0f;
  light->Theta = 15.5f;
  // Neither 2 nor -1 is a flag value, so the expected text below ends with Theta and has no
  // Enabled and no LightMappingEnabled.
  light->Enabled = 2;
  light->LightMappingEnabled = -1;
  const XmlDocument doc = OneAttribute("Object", "", nullptr);
  light->SaveToNode(doc.Root());
  // The colour channels that were not set above appear as 1.00000000, so a changed default would
  // fail this comparison as well as a changed order or number format.
  EXPECT_EQ(ElementText(doc.Root()),
            "<Object LightName=\"Lamp &lt;1&gt;\" XDirection=\"0.100000001\" "
            "YDirection=\"-1.00000000\" ZDirection=\"0.333333343\" ColorR=\"0.00000000\" "
            "ColorG=\"1.00000001e-07\" ColorB=\"123456792.\" AmbientColorR=\"2.50000000\" "
            "AmbientColorG=\"1.00000000\" AmbientColorB=\"1.00000000\" "
            "DiffuseColorR=\"1.00000000\" DiffuseColorG=\"1.00000000\" "
            "DiffuseColorB=\"1.00000000\" SpecularColorR=\"1.00000000\" "
            "SpecularColorG=\"1.00000000\" SpecularColorB=\"1.00000000\" "
            "SpecularLevel=\"-0.00000000\" BumpSpecularEnabled=\"True\" "
            "PointLightApproximationEnabled=\"False\" Radius=\"3.40282347e+38\" "
            "Phi=\"30.0000000\" Theta=\"15.5000000\"/>");
}

TEST_F(LightTest, ExportWritesOneLightDocument) {
  auto light = Named(VelmorLight::LIGHTTYPE_POINT, "Lamp");
  light->Radius = 4.0f;
  // Export answers 0 on success. The relative path ends up in the fixture's folder, where the next
  // line reads it.
  ASSERT_EQ(light->Export("Lamp.xml"), 0);
  const XmlDocument doc = XmlDocument::Parse(ReadFile(dir.File("Lamp.xml")), "Lamp.xml");
  ASSERT_TRUE(doc);
  // The root element has this name although a point light was exported. The name therefore cannot
  // be used to pick the kind, and the check below reads the root as a point light by choice.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.Root()->name)), "VelmorDirectionalLight");
  EXPECT_EQ(VelmorPointLight::CreateFromNode(doc.Root())->Radius, 4.0f);
}

TEST_F(LightTest, ADirectionalLightIsNeverWrittenIntoALevel) {
  // The spot light is the counterpart: it proves that the level does write lights, so that the
  // missing "Sun" means the directional one was left out and not that nothing was saved.
  auto level = std::make_shared<VelmorLevel>();
  level->AddObject(Named(VelmorLight::LIGHTTYPE_DIRECTIONAL, "Sun"));
  level->AddObject(Named(VelmorLight::LIGHTTYPE_SPOT, "Spot"));
  ASSERT_EQ(level->Export("Level.xml"), 0);
  const std::string text = ReadFile(dir.File("Level.xml"));
  EXPECT_EQ(text.find("Sun"), std::string::npos);
  EXPECT_NE(text.find("<VelmorSpotLight>"), std::string::npos);
  auto read = VelmorLevel::ImportFromFile("Level.xml", "");
  ASSERT_TRUE(read);
  // The map's at throws when the name is absent, which gtest reports as a failure. The cast then
  // checks that the element name brought back the right class.
  auto spot = std::dynamic_pointer_cast<VelmorSpotLight>(read->ObjectList.at("Spot"));
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->Radius, 10.0f);
  read->Destroy();
  level->Destroy();
}

// ---- Copies ----

TEST_F(LightTest, ACopyTakesIdentityPlaceAndDirectionAndKeepsTheDefaultsForTheRest) {
  // The fields fall in two groups. Those up to Managed must arrive in the copy, and those from the
  // colour on are set away from their defaults so that the copy shows whether it took them.
  auto spot = Named(VelmorLight::LIGHTTYPE_SPOT, "Spot");
  spot->CatalogueCategory = "\\Lamps\\";
  spot->CatalogueName = "Wall";
  spot->XPos = 1.0f;
  spot->ZPos = -2.0f;
  spot->XDirection = 0.5f;
  spot->YDirection = -1.0f;
  // A quarter turn about the y axis: sine and cosine of 45 degrees are both about 0.7071.
  spot->YOrientation = 0.70710677f;
  spot->WOrientation = 0.70710677f;
  spot->Managed = 0;
  spot->ColorR = spot->ColorG = spot->ColorB = 0.25f;
  spot->Radius = 3.0f;
  spot->Phi = 30.0f;
  spot->Theta = 15.0f;
  spot->SpecularLevel = 4.0f;
  spot->LightMappingEnabled = 1;
  auto copy = spot->Clone(1);
  ASSERT_TRUE(std::dynamic_pointer_cast<VelmorSpotLight>(copy));
  EXPECT_EQ(copy->getName(), "Spot");
  EXPECT_EQ(copy->CatalogueCategory, "\\Lamps\\");
  EXPECT_EQ(copy->CatalogueName, "Wall");
  EXPECT_EQ(copy->XPos, 1.0f);
  EXPECT_EQ(copy->ZPos, -2.0f);
  EXPECT_EQ(copy->XDirection, 0.5f);
  EXPECT_EQ(copy->YDirection, -1.0f);
  EXPECT_EQ(copy->YOrientation, 0.70710677f);
  EXPECT_EQ(copy->Managed, 0);
  // From here on the copy must show a new light's values and not the source's: 1 where the source
  // has 0.25, radius 10 where it has 3, and no lightmapping where it is on.
  EXPECT_EQ(copy->ColorR, 1.0f);
  EXPECT_EQ(copy->ColorG, 1.0f);
  EXPECT_EQ(copy->ColorB, 1.0f);
  EXPECT_EQ(copy->Radius, 10.0f);
  EXPECT_EQ(copy->Phi, 0.0f);
  EXPECT_EQ(copy->Theta, 0.0f);
  EXPECT_EQ(copy->SpecularLevel, 1.0f);
  EXPECT_EQ(copy->LightMappingEnabled, 0);
  EXPECT_EQ(copy->Instantiated, 0);

  // Flag 0 instantiates the copy of an instantiated light, for editing; flag 1 never does.
  spot->Instantiate(1);
  EXPECT_EQ(spot->Clone(1)->Instantiated, 0);
  auto editing = spot->Clone(0);
  EXPECT_EQ(editing->Instantiated, 1);
  // The source was instantiated with 1, yet the editing copy is not in final release mode.
  EXPECT_EQ(editing->FinalReleaseMode, 0);
  EXPECT_TRUE(editing->Light);
  // The copy has an engine light of its own. A shared handle would make moving or destroying one
  // of them act on the other.
  EXPECT_NE(editing->Light->TVLightHandle, spot->Light->TVLightHandle);
  EXPECT_TRUE(std::dynamic_pointer_cast<VelmorDirectionalLight>(
      Named(VelmorLight::LIGHTTYPE_DIRECTIONAL, "Sun")->CloneBase(1)));
  editing->Destroy();
  spot->Destroy();
}

// ---- The engine light ----

TEST_F(LightTest, EachKindMakesItsEngineLightFromItsFields) {
  // The setters run before there is an engine light, so they can only store the values.
  // Instantiate must then hand them over, which the record shows.
  auto point = Named(VelmorLight::LIGHTTYPE_POINT, "Lamp");
  point->SetPosition(1.0f, 2.0f, 3.0f);
  point->SetColor(0.5f, 0.25f, 1.0f);
  point->SetRange(6.0f);
  point->SpecularLevel = 0.5f;
  // Nothing reaches the engine before instantiation.
  EXPECT_EQ(Lights().GetCount(), 0);
  point->Instantiate(1);
  cTV_LIGHT record = EngineRecord(*point);
  ExpectNear(record.Position, {1.0f, 2.0f, 3.0f});
  EXPECT_EQ(record.Range, 6.0f);
  EXPECT_EQ(record.Diffuse.g, 0.25f);
  // The specular level as it stands, a fraction too.
  EXPECT_EQ(record.Specular.r, 0.5f);
  EXPECT_EQ(Lights().GetLightName(point->Light->TVLightHandle), "Lamp");

  auto spot = Named(VelmorLight::LIGHTTYPE_SPOT, "Spot");
  spot->SetPosition(4.0f, 5.0f, 6.0f);
  spot->XDirection = 0.0f;
  spot->YDirection = -1.0f;
  spot->ZDirection = 0.0f;
  spot->Phi = 40.0f;
  spot->Theta = 20.0f;
  spot->SpecularLevel = 1.75f;
  spot->Instantiate(1);
  record = EngineRecord(*spot);
  EXPECT_EQ(record.Specular.g, 1.75f);
  ExpectNear(record.Position, {4.0f, 5.0f, 6.0f});
  ExpectNear(record.Direction, {0.0f, -1.0f, 0.0f});
  EXPECT_EQ(record.Phi, 40.0f);
  EXPECT_EQ(record.Theta, 20.0f);
  // The range was never set on this light, so 10 is the default radius passed on.
  EXPECT_EQ(record.Range, 10.0f);

  // The numbers after the name are the direction and then the colour, as the record below
  // confirms: direction (-0.5, -1, -0.3) and red 0.9.
  auto sun = VelmorDirectionalLight::Create("Sun", -0.5f, -1.0f, -0.3f, 0.9f, 0.8f, 0.7f);
  sun->SpecularLevel = 0.25f;
  sun->Instantiate(1);
  record = EngineRecord(*sun);
  EXPECT_EQ(record.Specular.b, 0.25f);
  ExpectNear(record.Direction, {-0.5f, -1.0f, -0.3f});
  EXPECT_EQ(record.Diffuse.r, 0.9f);

  // A second instantiation makes no second light.
  const int count = Lights().GetCount();
  point->Instantiate(1);
  EXPECT_EQ(Lights().GetCount(), count);
  // The cast gives the braced list a single element type; without it the loop could not deduce one
  // from pointers to different classes.
  for (VelmorLight* light : {point.get(), spot.get(), static_cast<VelmorLight*>(sun.get())}) {
    light->Destroy();
  }
}

TEST_F(LightTest, SettersAndSwitchesReachTheEngineLightOnceItExists) {
  // The switches are used before instantiation and must work without an engine light, changing
  // just the fields.
  auto light = Named(VelmorLight::LIGHTTYPE_POINT, "Lamp");
  light->EnableBumpSpecular();
  light->DisableManagedLighting();
  EXPECT_EQ(light->BumpSpecularEnabled, 1);
  EXPECT_EQ(light->Managed, 0);
  light->ShadowCastingEnabled = 1;
  light->EnableLightMapping();
  light->Instantiate(1);
  const int index = light->Light->TVLightHandle;
  // Final instantiation of a shadow-casting light hands the engine all three switches.
  int managed = -1, shadows = -1, lightmapping = -1;
  // The results start at -1, so a value that the engine did not fill in cannot pass for 0 or 1.
  Lights().GetLightProperties(index, managed, shadows, lightmapping);
  EXPECT_EQ(managed, 0);
  EXPECT_EQ(shadows, 1);
  EXPECT_EQ(lightmapping, 1);
  // Now that the engine light exists, a switch reaches it at once and without a new instantiation.
  // Lightmapping was not switched and must stay 1.
  light->EnableManagedLighting();
  light->DisableShadowCasting();
  Lights().GetLightProperties(index, managed, shadows, lightmapping);
  EXPECT_EQ(managed, 1);
  EXPECT_EQ(shadows, 0);
  EXPECT_EQ(lightmapping, 1);

  // The point-light approximation waits for the next bump-specular switch.
  light->EnablePointLightApproximation();
  int bump = -1, approximation = -1;
  Lights().GetBumpLightProperties(index, bump, approximation);
  EXPECT_NE(approximation, 1);
  // Bump specular was already on, so the call changes nothing in that flag. It is repeated because
  // it sends both values to the engine, the approximation included.
  light->EnableBumpSpecular();
  Lights().GetBumpLightProperties(index, bump, approximation);
  EXPECT_EQ(bump, 1);
  EXPECT_EQ(approximation, 1);

  light->Disable();
  EXPECT_EQ(Lights().IsLightEnabled(index), 0);
  EXPECT_EQ(light->IsEnabled(), 0);
  light->Enable();
  EXPECT_EQ(Lights().IsLightEnabled(index), 1);

  light->SetRange(3.0f);
  light->SetSpecularColor(0.1f, 0.2f, 0.3f);
  light->SetPosition(7.0f, 8.0f, 9.0f);
  const cTV_LIGHT record = EngineRecord(*light);
  EXPECT_EQ(record.Range, 3.0f);
  EXPECT_EQ(record.Specular.b, 0.3f);
  ExpectNear(record.Position, {7.0f, 8.0f, 9.0f});
  float r = 0, g = 0, b = 0;
  light->GetSpecularColor(r, g, b);
  EXPECT_EQ(g, 0.2f);

  // Destroying deletes the engine light and leaves the class-wide list.
  const int before = Lights().GetCount();
  // The test's own pointer keeps the object alive after Destroy, which makes it possible to look
  // at its cleared engine light and to search the list for its address.
  light->Destroy();
  EXPECT_EQ(Lights().GetCount(), before - 1);
  EXPECT_FALSE(light->Light);
  const auto& all = VelmorLight::AllLights();
  EXPECT_EQ(std::find(all.begin(), all.end(), light.get()), all.end());
}

// A point or spot light's SetDirection aims only the engine light; the stored direction (what the
// element writes) stays. A directional light stores it as well.
TEST_F(LightTest, SetDirectionAimsTheEngineLightAndStoresOnlyADirectionalOne) {
  // The second member says whether the new direction must also end up in the light's stored
  // fields.
  const struct {
    int type;
    bool stores;
  } cases[] = {{VelmorLight::LIGHTTYPE_POINT, false},
               {VelmorLight::LIGHTTYPE_SPOT, false},
               {VelmorLight::LIGHTTYPE_DIRECTIONAL, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    auto light = Named(c.type, "Light");
    light->XDirection = 0.0f;
    light->YDirection = -1.0f;
    light->ZDirection = 0.0f;
    // Instantiated while pointing straight down, so that the engine light and the stored fields
    // start out equal and only SetDirection can set them apart.
    light->Instantiate(1);
    light->SetDirection(0.5f, -0.5f, 0.25f);
    ExpectNear(EngineRecord(*light).Direction, {0.5f, -0.5f, 0.25f});
    // 9 is no component of either direction, so a getter that writes nothing fails.
    float x = 9, y = 9, z = 9;
    light->GetDirection(x, y, z);
    const std::array<float, 3> stored = c.stores ? std::array<float, 3>{0.5f, -0.5f, 0.25f}
                                                 : std::array<float, 3>{0.0f, -1.0f, 0.0f};
    EXPECT_EQ(x, stored[0]);
    EXPECT_EQ(y, stored[1]);
    EXPECT_EQ(z, stored[2]);
    // The written element follows the stored fields and not the engine. A point light aimed at z
    // 0.25 is still written with z 0, while a directional one is written with 0.25.
    EXPECT_EQ(RoundTrip(*light)->ZDirection, stored[2]);
    light->Destroy();
  }
}

TEST_F(LightTest, TheQuaternionFollowsTheEngineLightsDirection) {
  auto light = Named(VelmorLight::LIGHTTYPE_SPOT, "Spot");
  light->XDirection = 30.0f;
  light->Instantiate(0);
  // On a spot light this changes the engine light and leaves the stored 30 in place, so the
  // quaternion below shows which of the two it is taken from.
  light->SetDirection(90.0f, 0.0f, 0.0f);
  const cTV_3DQUATERNION q = light->GetQuaternion();
  float x = 0, y = 0, z = 0, w = 0;
  light->GetQuaternionRotations(x, y, z, w);
  EXPECT_EQ(x, q.x);
  EXPECT_EQ(y, q.y);
  EXPECT_EQ(z, q.z);
  EXPECT_EQ(w, q.w);
  // A quarter turn of yaw.
  EXPECT_NEAR(std::abs(q.y), 0.70710677f, 1e-5f);
  // Compared without the sign, because a quaternion and its negative describe the same turn.
  EXPECT_NEAR(std::abs(q.w), 0.70710677f, 1e-5f);
  // Turning the light's object leaves its direction alone; scale stays untouched.
  light->SetQuaternionRotations(0.0f, 1.0f, 0.0f, 0.0f);
  float sx = 5.0f, sy = 5.0f, sz = 5.0f;
  light->GetScale(sx, sy, sz);
  EXPECT_EQ(sx, 5.0f);
  // The half turn just set on the object must not show up here, since the quaternion is taken from
  // the light's direction.
  EXPECT_EQ(light->GetQuaternion().y, q.y);
  light->Destroy();
}

TEST_F(LightTest, ALightInAPrefabSitsAtThePrefabsPlacePlusItsOwn) {
  auto prefab = std::make_shared<VelmorPrefab>();
  prefab->setName("Lamps");
  auto light = Named(VelmorLight::LIGHTTYPE_POINT, "Lamp");
  prefab->AddObject(light);
  // The qualified call runs the base class version and skips the light's own SetPosition, so just
  // the place relative to the prefab is set.
  light->VelmorBaseObject::SetPosition(1.0f, 2.0f, 3.0f);
  prefab->SetPosition(10.0f, 0.0f, -10.0f);
  float x = 0, y = 0, z = 0;
  light->GetGlobalPosition(x, y, z);
  // The places are added axis by axis: 1 + 10 is 11, 2 + 0 is 2 and 3 - 10 is -7.
  EXPECT_EQ(x, 11.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, -7.0f);
  prefab->Destroy();
}

// ---- Developer mode ----

TEST_F(LightTest, DeveloperModeShowsAPaintedMarkerAtTheLight) {
  auto light = Named(VelmorLight::LIGHTTYPE_POINT, "Lamp");
  light->SetPosition(2.0f, 3.0f, 4.0f);
  // Without the icon mesh there is no marker and a serious-error line, and play goes on.
  light->EnableDevMode();
  light->Instantiate(0);
  EXPECT_FALSE(light->DevLightMesh);
  EXPECT_NE(Errors().find("VelmorLight->Instantiate:LightIconMesh Is Null"), std::string::npos);
  EXPECT_TRUE(light->Light);

  // The icon mesh is static and shared by the lights. The marker was already refused for this
  // light, so developer mode has to be switched off and on again to make one.
  VelmorLight::LightIconMesh = engine->CreateBox(0.2f, 0.2f, 0.2f, 0);
  light->DisableDevMode();
  // A half turn about the y axis, set directly in the fields before the marker exists. The marker
  // must take it over when it is made.
  light->YOrientation = 1.0f;
  light->WOrientation = 0.0f;
  light->EnableDevMode();
  ASSERT_TRUE(light->DevLightMesh);
  float x = 0, y = 0, z = 0;
  light->DevLightMesh->GetPosition(x, y, z);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(z, 4.0f);
  EXPECT_NEAR(std::abs(light->DevLightMesh->GetQuaternion().y), 1.0f, 1e-5f);
  // The marker is a separate mesh, so the light has to move it along, and below also enable and
  // disable it.
  light->SetPosition(5.0f, 3.0f, 4.0f);
  light->DevLightMesh->GetPosition(x, y, z);
  EXPECT_EQ(x, 5.0f);
  light->Disable();
  EXPECT_EQ(light->DevLightMesh->Enabled, 0);
  light->Enable();
  EXPECT_EQ(light->DevLightMesh->Enabled, 1);
  light->DisableDevMode();
  EXPECT_FALSE(light->DevLightMesh);
  light->Destroy();
}

// ---- The demo level ----

TEST_F(LightTest, TheDemoLevelsLightsReachTheLightEngineAndTheDynamicLighting) {
  const std::string& data = DemoDataCopy();
  // The base folder and the working folder both point to the copy, so that the relative level path
  // and the files the level names are found there.
  VelmorGraphicsEngine::SetBaseFolder(data);
  WorkingFolder working(data);
  auto level = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "");
  ASSERT_TRUE(level);
  auto lamp = std::dynamic_pointer_cast<VelmorPointLight>(level->ObjectList.at("Lamp"));
  ASSERT_TRUE(lamp);
  EXPECT_EQ(lamp->Radius, 8.0f);
  EXPECT_EQ(lamp->LightMappingEnabled, 1);
  EXPECT_EQ(lamp->ShadowCastingEnabled, 1);
  // The level instantiates its lights as it does every object, then sets its dynamic lighting.
  for (const char* name : {"Lamp", "DirLight1", "DirLight2"})
    level->ObjectList.at(name)->Instantiate(1);
  // Must follow the instantiation above, as the shader values checked below are compared with the
  // engine lights made there.
  level->SetDynamicLighting();

  cTV_LIGHT record = EngineRecord(*lamp);
  ExpectNear(record.Position, {6.0f, 3.5f, 6.0f});
  EXPECT_EQ(record.Range, 8.0f);
  EXPECT_NEAR(record.Diffuse.g, 0.85f, 1e-6f);
  int managed = 0, shadows = 0, lightmapping = 0;
  Lights().GetLightProperties(lamp->Light->TVLightHandle, managed, shadows, lightmapping);
  EXPECT_EQ(shadows, 1);
  EXPECT_EQ(lightmapping, 1);

  // The first directional light is the one the shaders light with.
  auto sun = std::dynamic_pointer_cast<VelmorDirectionalLight>(level->ObjectList.at("DirLight1"));
  ASSERT_TRUE(sun);
  record = EngineRecord(*sun);
  // Checked twice: first that engine and shaders agree with each other, then that both have the
  // direction expected from the level. Agreement alone would also hold if both were wrong.
  const cTV_4DVECTOR& shaderDirection = VelmorDynamicLightSystem::LightOneDirection;
  ExpectNear(record.Direction, {shaderDirection.x, shaderDirection.y, shaderDirection.z});
  ExpectNear(record.Direction, {-0.5f, -1.0f, -0.3f});
  EXPECT_NEAR(VelmorDynamicLightSystem::LightOneColour.x, 0.9f, 1e-6f);
  EXPECT_NEAR(VelmorDynamicLightSystem::LightTwoDirection.z, 0.7f, 1e-6f);
  // Destroying the level must destroy its objects too. The test still holds the lamp, so it can
  // see that the engine light is gone.
  level->Destroy();
  EXPECT_EQ(lamp->Light, nullptr);
}

}  // namespace
}  // namespace velmor::test
