// The console on its shipped screen: the transcript in the screen's text area and the line in its
// input box, the line run when the screen's script hands it to the game, the view kept on the
// newest output, and the commands that reach the cutscene timeline, the soldiers' weapon mounts
// and the reaction-fire candidates.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorPassiveAttackers.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/console/VelmorConsole.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/gadgets/VelmorGUIGadgetItem.h"
#include "gui/gadgets/VelmorGUIInputbox.h"
#include "gui/gadgets/VelmorGUITextArea.h"
#include "gui/system/VelmorGUIScripts.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "tests/game/script/console/ConsoleTestSupport.h"

namespace velmor::test {
namespace {

using ConsoleScreenTest = ConsoleGameTest;

VelmorGUITextArea* TextArea() {
  const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Console);
  return screen ? dynamic_cast<VelmorGUITextArea*>(screen->GetGadgetByName("ConsoleTextArea"))
                : nullptr;
}

VelmorGUIInputbox* InputBox() {
  const auto& screen = VelmorInterfaceManager::Get(VelmorInterfaceManager::Console);
  return screen ? dynamic_cast<VelmorGUIInputbox*>(screen->GetGadgetByName("ConsoleInputBox"))
                : nullptr;
}

using Mounts = decltype(VelmorActor::WeaponMounts);

bool SameMounts(const Mounts& a, const Mounts& b) {
  for (std::size_t hand = 0; hand < a.size(); ++hand) {
    for (std::size_t set = 0; set < a[hand].size(); ++set) {
      const auto &p = a[hand][set], &q = b[hand][set];
      if (p.OffsetX != q.OffsetX || p.OffsetY != q.OffsetY || p.OffsetZ != q.OffsetZ ||
          p.RotationX != q.RotationX || p.RotationY != q.RotationY || p.RotationZ != q.RotationZ) {
        return false;
      }
    }
  }
  return true;
}

// What the text area's bottom row shows ("" for an empty row).
std::string BottomRow(const VelmorGUITextArea& area) {
  if (area.Lines.empty()) return "(no rows)";
  const VelmorGUIGadgetItem* item = area.Lines.back()->ShownItem();
  return item ? item->Caption : std::string();
}

TEST_F(ConsoleScreenTest, TheShippedScreenHoldsTheTranscriptAndTheLineInItsOwnGadgets) {
  StartDemo();
  VelmorGUITextArea* area = TextArea();
  VelmorGUIInputbox* box = InputBox();
  ASSERT_NE(area, nullptr);
  ASSERT_NE(box, nullptr);
  // Both gadgets were found by name at start-up: the serious log names neither.
  EXPECT_EQ(Errors().find("FAILED TO FIND THE GADGET"), std::string::npos) << Errors();
  EXPECT_EQ(area->GetCaption(), "|");
  EXPECT_EQ(VelmorConsole::Transcript(), "|");

  // A line typed into the box is the console's line; running it empties the box and writes the
  // echo and the answer into the text area.
  box->SetCaption("log('in the box')");
  EXPECT_EQ(VelmorConsole::InputLine(), "log('in the box')");
  VelmorConsole::SendConsoleMessage("");
  EXPECT_EQ(box->GetCaption(), "");
  EXPECT_EQ(area->GetCaption(), "|>log('in the box')|in the box");
  VelmorConsole::ClearConsole();
  EXPECT_EQ(area->GetCaption(), "");
}

TEST_F(ConsoleScreenTest, TheScriptFunctionRunsTheLineInTheBoxNotItsOwnText) {
  StartDemo();
  VelmorVirtualMachine& main = *VelmorGame::Game->Script;
  struct Case {
    const char* line;
    const char* added;  // what the transcript gains; a failing line's error follows its echo
    bool fails;
  };
  const Case cases[] = {
      {"log('ran')", ">log('ran')|ran", false},
      {"", ">|", false},
      {"nosuchcommand()", ">nosuchcommand()|", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    VelmorConsole::SetInputLine(c.line);
    const std::size_t before = VelmorConsole::Transcript().size();
    EXPECT_EQ(main.RunLuaScriptFromString("VelmorGame_SendMessageToConsole('not this text')"), "");
    const std::string added = VelmorConsole::Transcript().substr(before);
    EXPECT_EQ(added.rfind(c.added, 0), 0u) << added;
    EXPECT_EQ(added.find("not this text"), std::string::npos) << added;
    if (c.fails) {
      EXPECT_NE(added.find("attempt to call global 'nosuchcommand'"), std::string::npos) << added;
      EXPECT_EQ(added.back(), '|');
    } else {
      EXPECT_EQ(added, c.added);
    }
    EXPECT_EQ(VelmorConsole::InputLine(), "");
  }
}

TEST_F(ConsoleScreenTest, TheViewFollowsTheNewestLineAndALongSessionKeepsItsNewestOutput) {
  StartDemo();
  VelmorGUITextArea* area = TextArea();
  ASSERT_NE(area, nullptr);
  ASSERT_GT(area->VisibleLines, 0);
  for (int i = 0; i < 3 * area->VisibleLines; ++i) {
    VelmorConsole::AddLineToConsole("line " + std::to_string(i) + "|");
  }
  // The last line ended with "|", so an empty line follows it at the bottom.
  const std::string last = "line " + std::to_string(3 * area->VisibleLines - 1);
  EXPECT_EQ(BottomRow(*area), last);
  VelmorConsole::AddLineToConsole("no break");
  EXPECT_EQ(BottomRow(*area), "no break");

  // Far more than a caption holds: the oldest whole lines go, the newest output stays.
  const std::string line(100, 'x');
  std::string chunk;
  for (int i = 0; i < 40; ++i) chunk += line + "|";
  const std::size_t cap = velmor::gui::kMaxCaptionLength;
  for (std::size_t written = 0; written < 2 * cap; written += chunk.size()) {
    VelmorConsole::AddLineToConsole(chunk);
  }
  VelmorConsole::AddLineToConsole("the newest|");
  const std::string transcript = VelmorConsole::Transcript();
  EXPECT_LE(transcript.size(), cap);
  EXPECT_GT(transcript.size(), cap - line.size() - 2);
  EXPECT_EQ(transcript.substr(transcript.size() - 11), "the newest|");
  EXPECT_EQ(transcript.rfind(line + "|", 0), 0u) << "the transcript starts inside a line";
}

TEST_F(ConsoleScreenTest, DebugCutsceneCountsTheTimelinesActiveAndQueuedEvents) {
  StartDemo();
  VelmorCutscene::ClearEventQueue();
  const std::string active = " Active:" + std::to_string(VelmorCutscene::ActiveEvents().size());
  EXPECT_EQ(Type("debugcutscene()"), ">debugcutscene()|Cutscene:" + active + " Queued:0|");
  VelmorCutscene::SetNamedSwitch(5.0f, "ConsoleTestSwitch", 1);
  VelmorCutscene::SetNamedSwitch(6.0f, "ConsoleTestSwitch", 0);
  VelmorCutscene::SetNamedSwitch(7.0f, "ConsoleTestSwitch", 1);
  EXPECT_EQ(Type("debugcutscene()"), ">debugcutscene()|Cutscene:" + active + " Queued:3|");
  VelmorCutscene::ClearEventQueue();
}

TEST_F(ConsoleScreenTest, ReaffixWeaponSetsTheMountOfTheWeaponsClassAndHangsTheWeaponAgain) {
  StartDemo();
  const auto soldier = VelmorGame::CurrentLevel->GetActor("Soldier");
  ASSERT_TRUE(soldier);
  const std::shared_ptr<VelmorWeapon> weapon = soldier->Weapon;
  ASSERT_TRUE(weapon);
  ASSERT_TRUE(weapon->Pivot);

  struct Kind {
    int weaponType, firearmType, mount;  // mount -1: no class, nothing changes
  };
  const Kind kinds[] = {
      {VelmorWeapon::WEAPONTYPE_FIREARM, VelmorWeapon::FIREARMTYPE_RIFLE,
       VelmorActor::MOUNT_RANGED},
      {VelmorWeapon::WEAPONTYPE_FIREARM, VelmorWeapon::FIREARMTYPE_HANDGUN,
       VelmorActor::MOUNT_HANDGUN},
      {VelmorWeapon::WEAPONTYPE_MELEE, VelmorWeapon::FIREARMTYPE_NONE, VelmorActor::MOUNT_MELEE},
      {VelmorWeapon::WEAPONTYPE_PROJECTILE, VelmorWeapon::FIREARMTYPE_NONE,
       VelmorActor::MOUNT_PROJECTILE},
      {VelmorWeapon::WEAPONTYPE_FIREARM, VelmorWeapon::FIREARMTYPE_NONE, -1},
  };
  const int weaponType = weapon->WeaponType, firearmType = weapon->FirearmType;
  float value = 0.25f;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.mount);
    weapon->WeaponType = k.weaponType;
    weapon->FirearmType = k.firearmType;
    const Mounts mountsBefore = soldier->WeaponMounts;
    float px = 0, py = 0, pz = 0;
    weapon->Pivot->GetPosition(px, py, pz);
    const float v[6] = {value, value + 1, value + 2, value + 3, value + 4, value + 5};
    const std::string line = "reaffixweapon('Soldier', " + std::to_string(v[0]) + ", " +
                             std::to_string(v[1]) + ", " + std::to_string(v[2]) + ", " +
                             std::to_string(v[3]) + ", " + std::to_string(v[4]) + ", " +
                             std::to_string(v[5]) + ")";
    EXPECT_EQ(Type(line), ">" + line + "|");
    float qx = 0, qy = 0, qz = 0;
    weapon->Pivot->GetPosition(qx, qy, qz);
    if (k.mount < 0) {
      EXPECT_TRUE(SameMounts(soldier->WeaponMounts, mountsBefore));
      EXPECT_EQ(qx, px);
      continue;
    }
    Mounts expected = mountsBefore;
    auto& m = expected[0][static_cast<std::size_t>(k.mount)];
    m.OffsetX = v[0], m.OffsetY = v[1], m.OffsetZ = v[2];
    m.RotationX = v[3], m.RotationY = v[4], m.RotationZ = v[5];
    const auto& got = soldier->WeaponMounts[0][static_cast<std::size_t>(k.mount)];
    EXPECT_FLOAT_EQ(got.OffsetX, v[0]);
    EXPECT_FLOAT_EQ(got.OffsetY, v[1]);
    EXPECT_FLOAT_EQ(got.OffsetZ, v[2]);
    EXPECT_FLOAT_EQ(got.RotationX, v[3]);
    EXPECT_FLOAT_EQ(got.RotationY, v[4]);
    EXPECT_FLOAT_EQ(got.RotationZ, v[5]);
    // Only that class's mount changed, and the weapon hangs at the new offset plus its own.
    EXPECT_TRUE(SameMounts(soldier->WeaponMounts, expected));
    EXPECT_NEAR(qx, v[0] + weapon->MountOffsetX, 1e-4f);
    EXPECT_NEAR(qy, v[1] + weapon->MountOffsetY, 1e-4f);
    EXPECT_NEAR(qz, v[2] + weapon->MountOffsetZ, 1e-4f);
    value += 0.5f;
  }
  weapon->WeaponType = weaponType;
  weapon->FirearmType = firearmType;

  struct Refusal {
    const char* line;
    const char* answer;
  };
  const Refusal refusals[] = {
      {"reaffixweapon('Nobody', 1, 2, 3, 4, 5, 6)", "No such Actor|"},
      {"reaffixweapon('Soldier', 1, 2, 3, 4, 5)",
       "reaffixweapon: argument 7 must be a number, got nothing"},
      {"reaffixweapon('Soldier', 1, 2, 'x', 4, 5, 6)",
       "reaffixweapon: argument 4 must be a number, got string"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.line);
    const std::string added = Type(r.line);
    EXPECT_NE(added.find(r.answer), std::string::npos) << added;
  }
  soldier->Weapon.reset();
  EXPECT_EQ(Type("reaffixweapon('Soldier', 1, 2, 3, 4, 5, 6)"),
            ">reaffixweapon('Soldier', 1, 2, 3, 4, 5, 6)|Actor has no weapon|");
  soldier->Weapon = weapon;
}

// The reaction-fire candidates that an order's planning found are listed by name, one to a line,
// under the header; with none, the header alone.
TEST_F(ConsoleScreenTest, GetAllQueuedPassiveAttacksListsTheReactionFireCandidates) {
  StartDemo();
  VelmorPassiveAttackers::Clear();
  EXPECT_EQ(Type("getallqueuedpassiveattacks()"),
            ">getallqueuedpassiveattacks()|PassiveAttackers:|");
  std::vector<std::shared_ptr<VelmorActor>> actors;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    if (auto actor = std::dynamic_pointer_cast<VelmorActor>(object)) actors.push_back(actor);
  }
  ASSERT_GE(actors.size(), 2u);
  // As the reaction test adds them while an order is planned, in the order they were found.
  VelmorPassiveAttackers::AddNewAttacker(actors[1]);
  VelmorPassiveAttackers::AddNewAttacker(actors[0]);
  EXPECT_EQ(Type("getallqueuedpassiveattacks()"),
            ">getallqueuedpassiveattacks()|PassiveAttackers:|Actor:" + actors[1]->Name +
                "|Actor:" + actors[0]->Name + "|");
  VelmorPassiveAttackers::Clear();
}

}  // namespace
}  // namespace velmor::test
