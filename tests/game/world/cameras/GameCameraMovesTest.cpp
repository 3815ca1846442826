/*
 * Drives the game camera through timed cutscene moves and through its saved XML element, checking
 * the camera's public fields after each step. A move test makes the camera with MakeGameCamera,
 * enters cutscene mode, starts a move and calls Update by hand. Each Update of a running move
 * shows the point for the time gathered so far and only then adds its own step, so the first one
 * shows the start. The save tests write fields with SaveToNode and read them with LoadFromNode,
 * directly or through VelmorGame, which reaches the camera by the global that MakeGameCamera sets.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "foundation/easing/Easing.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "tests/game/world/cameras/CameraTestSupport.h"
#include "tests/support/XmlElements.h"

namespace velmor::test {
namespace {

using GameCameraMovesTest = CameraTest;
using Cam = VelmorGameCamera;

// Gives the moves a target from a bare point; the node's other members stay as its constructor
// leaves them.
VelmorVirtualPathNode NodeAt(float x, float y, float z) {
  VelmorVirtualPathNode node;
  node.X = x;
  node.Y = y;
  node.Z = z;
  return node;
}

// Both step sizes run the same one-second move to (10, 0, -20). Cutscene mode has to be set first,
// since a move does not advance outside it.
TEST_F(GameCameraMovesTest, LinearMoveShowsEachStepsStartAndEndsOnTheLastOneWithinTheDuration) {
  struct Case {
    float step;
    int steps;       // the step in which the move ends
    float lastPart;  // how far along the last step shows
  };
  // Steps of 0.25 show 0, 0.25, 0.5, 0.75 and 1.0: the time reaches exactly 1.0 after four steps,
  // which is still within the duration, so a fifth shows the end. Steps of 0.3 show 0, 0.3, 0.6
  // and 0.9; the next time, 1.2, is past the duration, so the move stops at 0.9 and never shows
  // its full end.
  for (const Case& c : {Case{0.25f, 5, 1.0f}, Case{0.3f, 4, 0.9f}}) {
    auto camera = MakeGameCamera();
    camera->SetCutsceneMode(0);
    // The two closing zeros leave radius and angles out of the move; with ones, as in the heading
    // test below, these go to the camera's defaults.
    camera->MoveToVirtualPathNode(NodeAt(10, 0, -20), 1.0f, Cam::EASEMODE_LINEAR, 0, 0);
    for (int i = 1; i <= c.steps; ++i) {
      // Checked before the update, so the move must still be running on entry to its last step and
      // be over only after it.
      EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_LINEAR) << c.step << " step " << i;
      camera->Update(c.step);
      const float part = i < c.steps ? c.step * static_cast<float>(i - 1) : c.lastPart;
      EXPECT_NEAR(camera->LookAtX, 10.0f * part, 1e-4) << c.step << " step " << i;
      EXPECT_NEAR(camera->OriginPos.z, -20.0f * part, 1e-4) << c.step << " step " << i;
    }
    EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE) << c.step;
    // The origin target follows the point actually reached, 9 and not 10 for steps of 0.3. Were it
    // left elsewhere, game mode would have somewhere to drift to, which the update below would
    // show.
    EXPECT_NEAR(camera->OriginTargetX, 10.0f * c.lastPart, 1e-4);
    // Only the point moved.
    EXPECT_FLOAT_EQ(camera->Radius, 10.0f);
    EXPECT_FLOAT_EQ(camera->VerticalAngle, -45.0f);
    EXPECT_FLOAT_EQ(camera->HorizontalAngle, 0.0f);
    // Back to game mode: the origin target stays at the move's last point.
    camera->SetGameMode();
    camera->Update(0.1f);
    EXPECT_NEAR(camera->LookAtX, 10.0f * c.lastPart, 1e-4);
    camera->Destroy();
  }
}

// Three ways for a move not to run: the wrong mode, an ease mode of none, and a snap to a position
// while a move is pending.
TEST_F(GameCameraMovesTest, MovesWaitOutsideCutsceneModeAndNoneOrSnapsStopThem) {
  auto camera = MakeGameCamera();
  camera->MoveToVirtualPathNode(NodeAt(5, 0, 5), 1.0f, Cam::EASEMODE_QUAD, 0, 0);
  camera->Update(0.5f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f);
  // A running move would also show its start, 0, on a first update, so it is the unspent ease time
  // that tells waiting from moving.
  EXPECT_FLOAT_EQ(camera->EaseTime, 0.0f);

  camera->SetCutsceneMode(0);
  // Both closing ones ask for the defaults, yet with no ease mode the radius stays at 10 and does
  // not go to the default 9.
  camera->MoveToVirtualPathNode(NodeAt(5, 0, 5), 1.0f, Cam::EASEMODE_NONE, 1, 1);
  camera->Update(0.5f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f);
  EXPECT_FLOAT_EQ(camera->Radius, 10.0f);

  camera->MoveToVirtualPathNode(NodeAt(5, 0, 5), 1.0f, Cam::EASEMODE_SINE, 0, 0);
  camera->SetToAbsolutePosition(1, 0, 1, 0, 0);
  EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE);
  camera->Update(0.5f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 1.0f);
}

// The default heading is -90, so from 170 the plain difference is -260; adding a full turn gives
// +100, the shorter way round. The default radius 9 gives a change of -1, and the default
// elevation equals the present -45, so its change is 0.
TEST_F(GameCameraMovesTest, HeadingTakesTheShorterWayAndDefaultsAreReached) {
  auto camera = MakeGameCamera();
  camera->SetHorizontalAngle(170.0f);
  camera->SetCutsceneMode(0);
  camera->MoveToVirtualPathNode(NodeAt(0, 0, 0), 1.0f, Cam::EASEMODE_CUBIC, 1, 1);
  EXPECT_FLOAT_EQ(camera->EaseChangeHorizontalAngle, 100.0f);  // -260 taken as +100
  EXPECT_FLOAT_EQ(camera->EaseChangeRadius, 9.0f - 10.0f);
  EXPECT_FLOAT_EQ(camera->EaseChangeVerticalAngle, 0.0f);
  // Two updates are needed to see the middle: the first shows time 0, the second time 0.5, where
  // the curve has covered half of the 100 degrees and the heading is 170 + 50 = 220.
  camera->Update(0.5f);
  camera->Update(0.5f);
  EXPECT_NEAR(camera->HorizontalAngle, 220.0f, 1e-3);  // half-way along the cubic curve
  camera->Update(0.5f);
  EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE);
  // The heading is left at 170 + 100 and is not brought back to -90, so code comparing headings
  // has to allow for whole turns.
  EXPECT_NEAR(camera->HorizontalAngle, 270.0f, 1e-3);  // the direction of -90
  EXPECT_NEAR(camera->Radius, 9.0f, 1e-4);
}

// The radius is eased towards the 30 asked for and limited to 15 on each step, not eased towards
// an already limited target. It therefore reads 10, then 15 from the second step on; easing
// towards 15 would give 11.25 there.
TEST_F(GameCameraMovesTest, MoveToActorExHoldsTheRadiusAtItsLimitAllTheWay) {
  auto camera = MakeGameCamera();
  auto actor = std::make_shared<VelmorActor>();
  actor->SetPosition(2, 0, 2);
  camera->SetCutsceneMode(0);
  camera->MoveToActorEx(actor, 1.0f, Cam::EASEMODE_LINEAR, 90.0f, -60.0f, 30.0f);
  for (int i = 0; i < 5; ++i) {
    camera->Update(0.25f);
    const float part = 0.25f * static_cast<float>(i);
    EXPECT_FLOAT_EQ(camera->Radius, std::min(10.0f + 20.0f * part, 15.0f)) << i;
    EXPECT_NEAR(camera->HorizontalAngle, 90.0f * part, 1e-4) << i;
    EXPECT_NEAR(camera->VerticalAngle, -45.0f - 15.0f * part, 1e-4) << i;
  }
  EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE);
  EXPECT_FLOAT_EQ(camera->Radius, 15.0f);
  EXPECT_FLOAT_EQ(camera->RadiusTarget, 30.0f);  // the target is the move's value, unclamped
}

// The loop counts on the ease modes being consecutive numbers from EASEMODE_BACK to EASEMODE_SINE;
// a mode added outside that range would go untested.
TEST_F(GameCameraMovesTest, EveryEaseModeStartsAtTheStartAndEndsAtTheEnd) {
  auto camera = MakeGameCamera();
  camera->SetCutsceneMode(0);
  for (int mode = Cam::EASEMODE_BACK; mode <= Cam::EASEMODE_SINE; ++mode) {
    // The previous pass ended at 8, so the camera is put back at the origin for each mode to start
    // from 0.
    camera->SetToAbsolutePosition(0, 0, 0, 0, 0);
    camera->MoveToVirtualPathNode(NodeAt(8, 0, 0), 1.0f, mode, 0, 0);
    camera->Update(0.5f);
    EXPECT_FLOAT_EQ(camera->LookAtX, 0.0f) << mode;
    // This update shows the half-way point, which is left unchecked because the curves differ
    // there; the next one shows time 1.0 and ends the move.
    camera->Update(0.5f);
    camera->Update(0.5f);
    EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE) << mode;
    EXPECT_NEAR(camera->LookAtX, 8.0f, 1e-3) << mode;
  }
}

// A duration of zero must not be divided by: the first update, whatever its length, lands on the
// end values.
TEST_F(GameCameraMovesTest, ZeroDurationJumpsToTheEndAndBadModesDoNotMove) {
  auto camera = MakeGameCamera();
  camera->SetCutsceneMode(0);
  camera->MoveToVirtualPathNode(NodeAt(6, 1, -6), 0.0f, Cam::EASEMODE_ELASTIC, 1, 1);
  camera->Update(1.0f / 30.0f);
  EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE);
  EXPECT_FLOAT_EQ(camera->LookAtX, 6.0f);
  EXPECT_FLOAT_EQ(camera->LookAtZ, -6.0f);
  EXPECT_FLOAT_EQ(camera->Radius, 9.0f);
  // From heading 0 the change of -90 is already the shorter way, so no turn is added and the
  // heading ends negative, unlike the 270 in the heading test.
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, -90.0f);
  EXPECT_FLOAT_EQ(camera->OriginTargetY, 1.0f);

  // 12 is one past EASEMODE_SINE, the last known mode. The move is refused with a warning, and the
  // camera keeps the place the jump gave it.
  camera->MoveToVirtualPathNode(NodeAt(0, 0, 0), 1.0f, 12, 0, 0);
  EXPECT_EQ(camera->EaseMode, Cam::EASEMODE_NONE);
  camera->Update(0.5f);
  EXPECT_FLOAT_EQ(camera->LookAtX, 6.0f);
  EXPECT_NE(Log().find("**Warning** - game camera: unknown ease mode 12"), std::string::npos);
}

TEST_F(GameCameraMovesTest, SavedStateRestoresTheViewButNotTheDefaults) {
  auto camera = MakeGameCamera();
  camera->SetToAbsolutePosition(3, 1, -4, 0, 0);
  camera->SetRadius(7.5f);
  camera->SetVerticalAngle(-60.0f);
  camera->SetHorizontalAngle(123.0f);
  camera->SetBoundEntityMode(nullptr);
  camera->DisableSmoothing();
  // These fields are set directly to values that differ from the view's own, so a load that worked
  // them out from the radius or position would be noticed. One third has no short decimal form and
  // comes back equal only if enough digits are written.
  camera->RadiusTarget = 8.25f;
  camera->OriginChange = {0.5f, 0, -0.25f};
  camera->CamPosX = 1.0f / 3.0f;
  camera->Update(0.0f);

  XmlDocument doc = XmlDocument::Parse("<VelmorGame><MainGameCamera/></VelmorGame>", "Save.xml");
  xmlNode* element = xmlFirstElementChild(doc.Root());
  camera->SaveToNode(element);
  EXPECT_EQ(xml::Attribute(element, "Radius"), "7.50000000");
  EXPECT_EQ(xml::Attribute(element, "MaxRadius"), "15.0000000");
  // The literal number pins what saved files hold for MODE_BOUNDTOENTITY; renumbering the modes
  // would change the meaning of existing saves.
  EXPECT_EQ(xml::Attribute(element, "Mode"), "4");
  EXPECT_EQ(xml::Attribute(element, "WrapHorizontal"), "1");
  EXPECT_EQ(xml::Attribute(element, "DefaultRadius"), "9.00000000");
  // In the written order.
  const xmlAttr* first = element->properties;
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(first->name), "OriginPosX");

  // The new camera is given no limits and no wrapping, so those checked below can only have come
  // from the element.
  auto loaded = Cam::create(0, 0, 0, 5.0f, -45.0f, 0.0f);
  loaded->DefaultRadius = 11.0f;
  // Three different values separate the cases: 9 was saved, 2 now stands in the element and 11 is
  // in the object. Only a load that ignores the attribute leaves 11.
  xmlSetProp(element, reinterpret_cast<const xmlChar*>("DefaultRadius"),
             reinterpret_cast<const xmlChar*>("2.0"));
  loaded->LoadFromNode(element);
  EXPECT_FLOAT_EQ(loaded->OriginPos.x, 3.0f);
  EXPECT_FLOAT_EQ(loaded->OriginPos.y, 1.0f);
  EXPECT_FLOAT_EQ(loaded->LookAtZ, -4.0f);
  EXPECT_FLOAT_EQ(loaded->CameraPos.y, camera->CameraPos.y);
  EXPECT_FLOAT_EQ(loaded->CamPosX, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(loaded->Radius, 7.5f);
  EXPECT_FLOAT_EQ(loaded->VerticalAngle, -60.0f);
  EXPECT_FLOAT_EQ(loaded->HorizontalAngle, 123.0f);
  EXPECT_FLOAT_EQ(loaded->MinVerticalAngle, -75.0f);
  EXPECT_FLOAT_EQ(loaded->MaxRadius, 15.0f);
  EXPECT_EQ(loaded->WrapHorizontal, 1);
  EXPECT_EQ(loaded->VerticalAngleLimittingEnabled, 1);
  EXPECT_EQ(loaded->Mode, Cam::MODE_BOUNDTOENTITY);
  EXPECT_EQ(loaded->SmoothingEnabled, 0);
  EXPECT_FLOAT_EQ(loaded->RadiusTarget, 8.25f);
  EXPECT_FLOAT_EQ(loaded->OriginChange.z, -0.25f);
  EXPECT_FLOAT_EQ(loaded->OriginTargetZ, -4.0f);
  EXPECT_FLOAT_EQ(loaded->DefaultRadius, 11.0f);  // written, never read back
}

// The reading rules of every attribute of the camera element, one row each: a number reads as its
// leading number (a warning naming the game camera when the text is not one number), a whole
// number as the integer at the front of its text ("$" hexadecimal, "%" binary), both 0 when
// missing; the defaults are written and never read.
TEST_F(GameCameraMovesTest, EverySavedAttributeReadsByItsRule) {
  using Get = float (*)(const Cam&);
  // A function reads the field because many of these are components of a vector member, which a
  // pointer to a member of the camera cannot name.
  struct Number {
    const char* attribute;
    Get get;
  };
  const Number numbers[] = {
      {"OriginPosX", [](const Cam& c) { return c.OriginPos.x; }},
      {"OriginPosY", [](const Cam& c) { return c.OriginPos.y; }},
      {"OriginPosZ", [](const Cam& c) { return c.OriginPos.z; }},
      {"CameraPosX", [](const Cam& c) { return c.CameraPos.x; }},
      {"CameraPosY", [](const Cam& c) { return c.CameraPos.y; }},
      {"CameraPosZ", [](const Cam& c) { return c.CameraPos.z; }},
      {"LookAtX", [](const Cam& c) { return c.LookAtX; }},
      {"LookAtY", [](const Cam& c) { return c.LookAtY; }},
      {"LookAtZ", [](const Cam& c) { return c.LookAtZ; }},
      {"CamPosX", [](const Cam& c) { return c.CamPosX; }},
      {"CamPosY", [](const Cam& c) { return c.CamPosY; }},
      {"CamPosZ", [](const Cam& c) { return c.CamPosZ; }},
      {"Radius", [](const Cam& c) { return c.Radius; }},
      {"VerticalAngle", [](const Cam& c) { return c.VerticalAngle; }},
      {"HorizontalAngle", [](const Cam& c) { return c.HorizontalAngle; }},
      {"MinVerticalAngle", [](const Cam& c) { return c.MinVerticalAngle; }},
      {"MaxVerticalAngle", [](const Cam& c) { return c.MaxVerticalAngle; }},
      {"MinRadius", [](const Cam& c) { return c.MinRadius; }},
      {"MaxRadius", [](const Cam& c) { return c.MaxRadius; }},
      {"HorizontalAngleTarget", [](const Cam& c) { return c.HorizontalAngleTarget; }},
      {"VerticalAngleTarget", [](const Cam& c) { return c.VerticalAngleTarget; }},
      {"RadiusTarget", [](const Cam& c) { return c.RadiusTarget; }},
      {"OriginChangeX", [](const Cam& c) { return c.OriginChange.x; }},
      {"OriginChangeY", [](const Cam& c) { return c.OriginChange.y; }},
      {"OriginChangeZ", [](const Cam& c) { return c.OriginChange.z; }},
      {"OriginTargetX", [](const Cam& c) { return c.OriginTargetX; }},
      {"OriginTargetY", [](const Cam& c) { return c.OriginTargetY; }},
      {"OriginTargetZ", [](const Cam& c) { return c.OriginTargetZ; }},
  };
  struct Whole {
    const char* attribute;
    int Cam::*field;
  };
  const Whole wholes[] = {
      {"WrapHorizontal", &Cam::WrapHorizontal},
      {"VerticalAngleLimittingEnabled", &Cam::VerticalAngleLimittingEnabled},
      {"HorizontalAngleLimittingEnabled", &Cam::HorizontalAngleLimittingEnabled},
      {"Mode", &Cam::Mode},
      {"EaseMode", &Cam::EaseMode},
      {"SmoothingEnabled", &Cam::SmoothingEnabled},
  };
  auto camera = MakeGameCamera();
  // The camera read from an element with the one attribute (none for a null text).
  const auto read = [&camera](const char* attribute, const char* text) {
    // The camera is reused for all readings, so a spread of fields is first set to 7, a value no
    // whole-number case expects. A missing attribute must then write 0 over it and not just leave
    // the field alone.
    const XmlDocument doc = OneAttribute("MainGameCamera", attribute, text);
    camera->OriginPos = camera->CameraPos = camera->OriginChange = {7, 7, 7};
    camera->LookAtX = camera->Radius = camera->MaxRadius = camera->OriginTargetZ = 7;
    camera->Mode = camera->SmoothingEnabled = camera->WrapHorizontal = 7;
    camera->LoadFromNode(doc.Root());
    return camera.get();
  };
  for (const Number& n : numbers) {
    for (const NumberReading& c : kNumberReadings) {
      SCOPED_TRACE(std::string(n.attribute) + " " + (c.text ? c.text : "(missing)"));
      // The log keeps growing, so its length is noted first and only the text added by this
      // reading is examined.
      const std::size_t before = Log().size();
      EXPECT_EQ(n.get(*read(n.attribute, c.text)), c.expected);
      const std::string said = Log().substr(before);
      // Compared with the expected flag, so a warning said without cause fails just as a missing
      // one does.
      EXPECT_EQ(said.find("(memory) line 0: game camera: " + NotANumber(n.attribute, c.text)) !=
                    std::string::npos,
                c.warns)
          << said;
    }
  }
  struct WholeCase {
    const char* text;
    int expected;
  };
  // Reading stops at the first character that does not fit: "4.9" gives 4 and "1e3" gives 1. "$1F"
  // is 16 + 15 = 31 and "%101" is 4 + 1 = 5.
  const WholeCase wholeCases[] = {{nullptr, 0}, {"3", 3},    {" -2", -2}, {"4.9", 4}, {"1e3", 1},
                                  {"$1F", 31},  {"%101", 5}, {"True", 0}, {"", 0}};
  for (const Whole& w : wholes) {
    for (const WholeCase& c : wholeCases) {
      SCOPED_TRACE(std::string(w.attribute) + " " + (c.text ? c.text : "(missing)"));
      const std::size_t before = Log().size();
      EXPECT_EQ(read(w.attribute, c.text)->*w.field, c.expected);
      // Whole numbers are read without a word, even from "True" or empty text, unlike the numbers
      // above.
      EXPECT_EQ(Log().substr(before), "");
    }
  }
  for (const char* unread : {"DefaultVerticalAngle", "DefaultHorizontalAngle", "DefaultRadius"}) {
    // The sum of three fives is 15; reading the "1" into its field would make it 11, and clearing
    // the field would make it 10.
    camera->DefaultVerticalAngle = camera->DefaultHorizontalAngle = camera->DefaultRadius = 5;
    read(unread, "1");
    EXPECT_EQ(camera->DefaultVerticalAngle + camera->DefaultHorizontalAngle + camera->DefaultRadius,
              15.0f)
        << unread;
  }
}

// The written element, byte for byte: attribute order, "%#.9g" numbers, whole numbers in decimal.
TEST_F(GameCameraMovesTest, TheElementIsWrittenInOneOrderAndForm) {
  auto camera = MakeGameCamera();
  // Values chosen for the number form: 0.1 shows its nine digits, 1e-7 takes an exponent,
  // 123456789 becomes the nearest float 123456792 and keeps its bare point, and negative zero
  // keeps its sign.
  camera->OriginPos = {0.1f, -1.0f, 1.0f / 3.0f};
  camera->CameraPos = {1e-7f, 123456789.0f, -0.0f};
  camera->LookAtX = 1.5f;
  camera->LookAtY = 2.5f;
  camera->LookAtZ = -3.5f;
  camera->CamPosX = 4.0f;
  camera->CamPosY = 5.0f;
  camera->CamPosZ = 6.0f;
  camera->Radius = 7.25f;
  camera->VerticalAngle = -60.0f;
  camera->HorizontalAngle = 359.5f;
  camera->DefaultVerticalAngle = -50.0f;
  camera->DefaultHorizontalAngle = 45.0f;
  camera->DefaultRadius = 9.0f;
  camera->VerticalAngleLimittingEnabled = 1;
  // A flag holding neither 0 nor 1 is written as the number it is.
  camera->HorizontalAngleLimittingEnabled = -3;
  camera->Mode = Cam::MODE_BOUNDTOPATHNODE;
  camera->EaseMode = Cam::EASEMODE_SINE;
  camera->SmoothingEnabled = 0;
  camera->HorizontalAngleTarget = 90.0f;
  camera->VerticalAngleTarget = -70.0f;
  camera->RadiusTarget = 3.40282347e38f;
  camera->OriginChange = {0.5f, 0.0f, -0.25f};
  camera->OriginTargetX = 8.0f;
  camera->OriginTargetY = 9.0f;
  camera->OriginTargetZ = 10.0f;
  XmlDocument doc = XmlDocument::Parse("<MainGameCamera/>", "Save.xml");
  camera->SaveToNode(doc.Root());
  // The angle and radius limits and the wrapping are not set above; they come from MakeGameCamera.
  // Mode 5 is MODE_BOUNDTOPATHNODE and ease mode 11 is EASEMODE_SINE.
  EXPECT_EQ(ElementText(doc.Root()),
            "<MainGameCamera OriginPosX=\"0.100000001\" OriginPosY=\"-1.00000000\" "
            "OriginPosZ=\"0.333333343\" CameraPosX=\"1.00000001e-07\" "
            "CameraPosY=\"123456792.\" CameraPosZ=\"-0.00000000\" LookAtX=\"1.50000000\" "
            "LookAtY=\"2.50000000\" LookAtZ=\"-3.50000000\" CamPosX=\"4.00000000\" "
            "CamPosY=\"5.00000000\" CamPosZ=\"6.00000000\" Radius=\"7.25000000\" "
            "VerticalAngle=\"-60.0000000\" HorizontalAngle=\"359.500000\" "
            "MinVerticalAngle=\"-75.0000000\" MaxVerticalAngle=\"-45.0000000\" "
            "WrapHorizontal=\"1\" MinRadius=\"4.00000000\" MaxRadius=\"15.0000000\" "
            "DefaultVerticalAngle=\"-50.0000000\" DefaultHorizontalAngle=\"45.0000000\" "
            "DefaultRadius=\"9.00000000\" VerticalAngleLimittingEnabled=\"1\" "
            "HorizontalAngleLimittingEnabled=\"-3\" Mode=\"5\" EaseMode=\"11\" "
            "SmoothingEnabled=\"0\" HorizontalAngleTarget=\"90.0000000\" "
            "VerticalAngleTarget=\"-70.0000000\" RadiusTarget=\"3.40282347e+38\" "
            "OriginChangeX=\"0.500000000\" OriginChangeY=\"0.00000000\" "
            "OriginChangeZ=\"-0.250000000\" OriginTargetX=\"8.00000000\" "
            "OriginTargetY=\"9.00000000\" OriginTargetZ=\"10.0000000\"/>");
}

TEST_F(GameCameraMovesTest, SavedGameCarriesTheCameraElementThroughSaveAndLoad) {
  auto camera = MakeGameCamera();
  camera->SetToAbsolutePosition(-2, 0, 6, 0, 0);
  camera->SetHorizontalAngle(45.0f);
  camera->SetGameMode();  // the controls' targets at the current view, as in play
  XmlDocument doc = XmlDocument::Parse("<VelmorGame/>", "Game.xml");
  VelmorGame::SaveGameData(doc.Root());
  const xmlNode* element = xmlFirstElementChild(doc.Root());
  ASSERT_NE(element, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(element->name), "MainGameCamera");
  EXPECT_EQ(xml::Attribute(element, "OriginPosX"), "-2.00000000");

  // Moves the camera away from the saved view, so the checks below pass only if loading brings it
  // back.
  camera->SetToAbsolutePosition(9, 0, 9, 1, 1);
  VelmorGame::LoadLateGamedata(doc.Root());
  EXPECT_FLOAT_EQ(camera->LookAtX, -2.0f);
  EXPECT_FLOAT_EQ(camera->OriginPos.z, 6.0f);
  EXPECT_FLOAT_EQ(camera->HorizontalAngle, 45.0f);
  EXPECT_FLOAT_EQ(camera->Radius, 10.0f);
  // Placed again after reading: the 3D camera stands on the restored sphere.
  EXPECT_NEAR(camera->CameraPos.y, 10.0f * std::sin(Radians(45.0f)), 1e-4);
  // With elevation -45 and heading 45 the offset is 10 x 0.7071 x 0.7071 = 5, so x is -2 - 5 = -7;
  // the height above the origin is 10 x 0.7071, about 7.07.
  EXPECT_NEAR(camera->CameraPos.x,
              -2.0f - std::cos(Radians(-45.0f)) * std::sin(Radians(45.0f)) * 10.0f, 1e-4);
}

// A missing attribute overwrites its field with 0 and does not keep the old value, so a partial
// element also clears the limits, the wrapping and the smoothing. The default radius alone keeps
// its 9 here, as defaults are not read.
TEST_F(GameCameraMovesTest, ElementWithoutTheAttributesLoadsZerosWithoutClamping) {
  auto camera = MakeGameCamera();
  XmlDocument doc = XmlDocument::Parse("<MainGameCamera Radius=\"40\"/>", "Save.xml");
  camera->LoadFromNode(doc.Root());
  EXPECT_FLOAT_EQ(camera->Radius, 40.0f);  // straight into the field, beyond the limit
  EXPECT_FLOAT_EQ(camera->OriginPos.x + camera->LookAtX + camera->VerticalAngle, 0.0f);
  EXPECT_FLOAT_EQ(camera->MaxRadius + camera->MinVerticalAngle + camera->RadiusTarget, 0.0f);
  EXPECT_EQ(camera->WrapHorizontal + camera->Mode + camera->SmoothingEnabled, 0);
  EXPECT_EQ(camera->VerticalAngleLimittingEnabled, 0);
  EXPECT_FLOAT_EQ(camera->DefaultRadius, 9.0f);
  camera->LoadFromNode(nullptr);  // nothing to read: nothing happens
  EXPECT_FLOAT_EQ(camera->Radius, 40.0f);
}

}  // namespace
}  // namespace velmor::test
