// The demo's trigger zone in front of the door, as a player sets it off: the opening skipped with
// Escape leaves the sergeant short of the zone; two clicks on the zone's tile (preview, then go)
// walk him onto it through the X server, and the window shows what the zone's cutscene does: the
// door slides out of its doorway and the sergeant's line is in the dialogue box.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "game/actors/VelmorActor.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/script/cutscenes/VelmorDialogueBox.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/objects/VelmorTriggerZone.h"
#include "gui/gadgets/VelmorGUILabel.h"
#include "gui/gadgets/VelmorGUIWindow.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"

namespace velmor::test {
namespace {

constexpr const char* kDoorLine = "The door is open. Moving through.";
// The zone's tile, in front of the doorway (tools/make_demo_level.py).
constexpr int kZoneX = 6, kZoneZ = 2;

std::shared_ptr<VelmorActor> Sergeant() {
  return VelmorGame::CurrentLevel ? VelmorGame::CurrentLevel->GetActor("Soldier") : nullptr;
}

std::shared_ptr<VelmorPathNode> ZoneTile() {
  const auto& level = VelmorGame::CurrentLevel;
  return level && level->PathSystem ? level->PathSystem->GetNode(kZoneX, kZoneZ) : nullptr;
}

int ZoneTriggered() {
  const auto& level = VelmorGame::CurrentLevel;
  if (!level) return -1;
  const auto it = level->ObjectList.find("DoorZone");
  const auto* zone =
      it == level->ObjectList.end() ? nullptr : dynamic_cast<VelmorTriggerZone*>(it->second.get());
  return zone ? zone->Triggered : -1;
}

VelmorGUIGadget* HudGadget(const std::string& name) {
  const auto hud = VelmorInterfaceManager::Get(VelmorInterfaceManager::MainGameHUD);
  return hud ? hud->GetGadgetByName(name) : nullptr;
}

bool BoxShown() {
  return VelmorDialogueBox::BoxInterface && VelmorDialogueBox::BoxInterface->Hidden == 0;
}

std::string Line() {
  return VelmorDialogueBox::DialogueLabel ? VelmorDialogueBox::DialogueLabel->Caption : "";
}

std::pair<int, int> TilePixel(const VelmorPathNode& node) {
  const WindowPoint p = ProjectToPixel(node.X, node.Y[0] + 0.02f, node.Z);
  return {p.x, p.y};
}

// The window pixels of the doorway (x 7 to 8 at the wall's face, z 4.5, two metres high), as the
// camera of the moment projects it: the door's leaf fills it while the door is shut.
Box DoorwayBox() {
  const VelmorGraphicsEngine& engine = *VelmorGame::GraphicsEngine;
  const Box b = ProjectedBox(Corners({7.1f, 0.2f, 4.45f}, {7.9f, 1.8f, 4.45f}), engine.gWidth,
                             engine.gHeight);
  // A little in from its edges, where the wall's edge and the floor's line blend in.
  const int dx = (b.x1 - b.x0) / 6, dy = (b.y1 - b.y0) / 8;
  return {b.x0 + dx, b.y0 + dy, b.x1 - dx, b.y1 - dy};
}

// The share of the box in the door leaf's brown (the props' door colour 0.45, 0.3, 0.18).
double DoorBrownShare(const Image& image, const Box& box) {
  if (box.Area() == 0) return 0.0;
  // Shaded as it is, the leaf keeps its hue: red a third above blue and a sixth above green (the
  // sand floor and the grey wall stay well under both).
  const int n = CountWhere(image, box, [](uint32_t p) {
    const double r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
    return r > 30 && r - b > 0.28 * r && r - g > 0.15 * r;
  });
  return static_cast<double>(n) / box.Area();
}

class DoorZonePlayTest : public PlayTest {};

TEST_F(DoorZonePlayTest, WalkingTheSergeantOntoTheZoneByMouseOpensTheDoor) {
  const std::string before = out_.File("before.png"), after = out_.File("after.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);

  int startX = -1, startZ = -1, triggeredAtStart = -1, triggeredAfter = -1, doorOpen = -1;
  int useable = -1, endX = -1, endZ = -1;
  float doorXBefore = 0, doorXAfter = 0;
  std::string previewed, lineShown;
  Box doorwayBefore, doorwayAfter, lineBox, underLineBox;
  std::pair<int, int> zonePixel{-1, -1};
  const auto shoot = [](const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
  };
  player.WaitUntil("the opening", IntroPlaying, 600)
      .Wait(20)
      .Press("Escape")
      .WaitUntil(
          "the squad's turn",
          [] {
            return PlayerHasTurn() && VelmorCutscene::ActiveEvents().empty() &&
                   VelmorGame::SelectedActor() == Sergeant() && HudGadget("ShowHideMissionButton");
          },
          600)
      .Do([&] {
        const auto sergeant = Sergeant();
        if (sergeant->PathNode)
          startX = sergeant->PathNode->MapX, startZ = sergeant->PathNode->MapZ;
        triggeredAtStart = ZoneTriggered();
      })
      // The briefing opens with the mission and lies over the yard: the player puts it away.
      .Click([] { return GadgetMiddle(*HudGadget("ShowHideMissionButton")); })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w = HudGadget("CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          60)
      .Wait(5)
      .Do([&] {
        zonePixel = TilePixel(*ZoneTile());
        doorwayBefore = DoorwayBox();
        doorXBefore = VelmorGame::CurrentLevel->GetEntity("Door")->XPos;
        shoot(before);
      })
      .Wait(2)
      // The first click shows the walk and its cost, the second sends him.
      .Click([&] { return zonePixel; })
      .WaitUntil(
          "the walk's preview",
          [] {
            const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
            return grid.CurrentEndNode && !grid.APCostText.empty();
          },
          60)
      .Do([&] {
        const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
        previewed = std::to_string(grid.CurrentEndNode->MapX) + "," +
                    std::to_string(grid.CurrentEndNode->MapZ);
      })
      .Wait(3)
      .Click([&] { return zonePixel; })
      .WaitUntil(
          "the door's line", [] { return BoxShown() && Line() == kDoorLine; }, 1500)
      // The door's slide (half a second) has ended before the picture is taken.
      .Wait(80)
      .Do([&] {
        const auto sergeant = Sergeant();
        if (sergeant->PathNode) endX = sergeant->PathNode->MapX, endZ = sergeant->PathNode->MapZ;
        triggeredAfter = ZoneTriggered();
        const auto door = VelmorGame::CurrentLevel->GetEntity("Door");
        doorOpen = door->IsOpen();
        useable = door->IsUseable();
        doorXAfter = door->XPos;
        lineShown = Line();
        doorwayAfter = DoorwayBox();
        // The line's band runs from the label to the box's right edge; the box under it holds
        // no writing.
        const VelmorGUIGadget& label = *VelmorDialogueBox::DialogueLabel;
        const VelmorGUIGadget& box = *VelmorDialogueBox::BoxWindow;
        const auto right = static_cast<float>(box.X + box.width - 8);
        lineBox = WindowBox(static_cast<float>(label.X), static_cast<float>(label.Y), right,
                            static_cast<float>(label.Y + 30));
        underLineBox = WindowBox(static_cast<float>(label.X), static_cast<float>(label.Y + 50),
                                 right, static_cast<float>(box.Y + box.height - 8));
        shoot(after);
      })
      .Wait(2)
      .Click([] { return GadgetMiddle(*VelmorDialogueBox::BoxWindow); })
      .WaitUntil(
          "the turn back", [] { return !BoxShown() && PlayerHasTurn(); }, 600);

  const int code = Play({"--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 4000) VelmorGame::Terminate();
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // The opening left him one tile short of the zone, and the zone armed.
  EXPECT_EQ(startX, kZoneX);
  EXPECT_EQ(startZ, kZoneZ - 1);
  EXPECT_EQ(triggeredAtStart, 0);
  // The clicks walked him onto the zone, which fired and opened the door for good.
  EXPECT_EQ(previewed, std::to_string(kZoneX) + "," + std::to_string(kZoneZ));
  EXPECT_EQ(endX, kZoneX);
  EXPECT_EQ(endZ, kZoneZ);
  // A zone fired once leaves the level (it is not kept after use), or stays marked as fired.
  EXPECT_NE(triggeredAfter, 0) << "the zone did not fire";
  EXPECT_EQ(doorOpen, 1);
  EXPECT_EQ(useable, 0) << "an open door is still offered for use";
  EXPECT_NEAR(doorXAfter - doorXBefore, 0.9f, 0.01f) << "the door did not slide aside";
  EXPECT_EQ(lineShown, kDoorLine);

  // What the player saw: the door's brown leaf in the doorway before, gone from it after, and
  // the sergeant's line written in the box.
  const Image a = ReadPng(before), b = ReadPng(after);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  ASSERT_GT(doorwayBefore.Area(), 100) << "the doorway is not in view";
  ASSERT_GT(doorwayAfter.Area(), 100) << "the doorway is not in view";
  EXPECT_GT(DoorBrownShare(a, doorwayBefore), 0.4) << "no shut door drawn in the doorway";
  EXPECT_LT(DoorBrownShare(b, doorwayAfter), 0.1) << "the door is still drawn in its doorway";
  // The line's letters are white; the box lets the sand-coloured floor show through, warmer than
  // any letter, so only the line's band holds white pixels.
  ASSERT_GT(lineBox.Area(), 0);
  ASSERT_GT(underLineBox.Area(), 0);
  const auto white = [](uint32_t p) {
    const Rgb c = RgbOf(p);
    return Luma(p) > 150 && std::abs(c.r - c.b) < 10 && std::abs(c.r - c.g) < 10;
  };
  EXPECT_GT(CountWhere(b, lineBox, white), 60) << "no line written in the dialogue box";
  EXPECT_LT(CountWhere(b, underLineBox, white), 10) << "letters where the line is not";
}

}  // namespace
}  // namespace velmor::test
