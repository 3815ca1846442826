// The Outpost mission played from the main menu to its end as a player plays it, every step a
// mouse move, click or key press through the X server, the mission's data and rules as they ship:
// a new game from the menu's button, the intro skipped with Escape and the briefing put away, a
// private put into a passive stance from the HUD (no tile reachable after it, the clip lying in the
// yard beyond his points), the sergeant sent to pick that clip up (walked there, his inventory
// opened, the clip dragged into it), a soldier selected by clicking him, a tile clicked twice to
// walk there (and again where a raider coming into view stops the walk); then, each squad turn
// until he has fired, that corporal shoots at a raider in his sight (the scene scrolled to the
// raider with the pointer at the window's edge, the raider clicked in attack mode), the turn is
// ended from the HUD's button and its question answered, and the garrison's turns are played by
// the computer, until the mission ends. The player keeps the reachable-tile overlay switched off
// in the options, so tiles are clicked where it is not drawn. The game runs from a fixed seed,
// which fixes what the player gets: the walks ordered, the shot's turn, target and outcome, and
// the mission's end, each pinned below. Screenshots at the start, after the shot and at the end
// are checked against the scene.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/interface/inventory/VelmorGUIInventoryItem.h"
#include "game/interface/inventory/VelmorGUIInventorySlot.h"
#include "game/interface/inventory/VelmorInventoryScreen.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/items/VelmorInventoryEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "gui/system/VelmorInterface.h"
#include "gui/system/VelmorInterfaceManager.h"
#include "platform/gfx/surfaces/Image.h"
#include "platform/os/Clock.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/SquadMoveSupport.h"
#include "tests/support/Files.h"
#include "tests/support/OutpostEndTestSupport.h"

namespace velmor::test {
namespace {

using platform::gfx::Image;
using Screens = VelmorInterfaceManager;

std::shared_ptr<VelmorInventoryEntity> YardClip() {
  return std::dynamic_pointer_cast<VelmorInventoryEntity>(
      VelmorGame::CurrentLevel->GetEntity("YardClip"));
}

// Where the pointer rests on the clip lying in the yard: the middle of its small box.
std::pair<int, int> ClipPixel() {
  const auto clip = YardClip();
  return WorldPixel(clip->XPos, clip->YPos + 0.09f, clip->ZPos);
}

// The ground cell of the open inventory screen that shows the clip, or null.
std::shared_ptr<VelmorGUIInventorySlot> GroundSlotOfClip() {
  for (const auto& column : VelmorInventoryScreen::GetScreen().GroundSlots) {
    for (const auto& slot : column) {
      if (slot && slot->Item && slot->Item->GetItem() == YardClip()) return slot;
    }
  }
  return nullptr;
}

std::string ClipCaption() {
  const auto clip = YardClip();
  return clip && clip->UseTextOverlay && clip->UseTextOverlay->Hidden == 0
             ? clip->UseTextOverlay->GetCaption()
             : std::string();
}

// The tiles the last reachable-area search offered, the soldier's own left out.
int ReachableTiles(const VelmorActor& actor) {
  int n = 0;
  for (const auto& node : VelmorGame::CurrentLevel->PathSystem->ViableNodes)
    n += node && node != actor.PathNode ? 1 : 0;
  return n;
}

std::string Log() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

// The garrison's soldiers still in the fight: each gives the computer at least one order a turn.
std::vector<std::string> RaidersInTheFight() {
  std::vector<std::string> names;
  if (!VelmorGame::CurrentLevel) return names;
  for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
    const auto actor = std::dynamic_pointer_cast<VelmorActor>(object);
    if (actor && actor->Team == VelmorPlayer::TEAM_BADDIES && actor->Enabled == 1 &&
        actor->IsDead() == 0) {
      names.push_back(actor->getName());
    }
  }
  return names;
}

// What seed 7 gives the player as this test plays, one pin a line: a change of the rules or the
// data that changes the game the seed gives is updated here.
// The walks ordered to take the sergeant to the clip and the corporal to his tile (a walk a
// raider coming into view stops short is ordered again).
constexpr int kPickWalkOrders = 2;
constexpr int kMossWalkOrders = 2;
// The squad turn of the corporal's shot and its resolution, as the debug log gives it.
constexpr const char* kShot = "turn 1: Attack: Moss hit Orsk: 16 HP lost, 44 HP left";
// The result screen, why and the game's turn (OutpostEndTestSupport.h).
constexpr const char* kEnding = "Mission Failed: the garrison's relief arrived, turn 12";
// The most squad turns a mission can have: the garrison's relief ends it after its 12th turn.
constexpr int kMostTurns = 13;
// While the computer plays its turn the player only watches: the game draws a frame every few
// steps then (OutpostLongPlayTest.cpp says why).
constexpr int kStepsPerFrameWatching = 8;

// Where the pointer scrolls the scene toward a point outside it: the window's edge (or corner) on
// the point's side.
std::pair<int, int> EdgeToward(std::pair<int, int> p) {
  const int w = VelmorGame::GraphicsEngine->gWidth, h = VelmorGame::GraphicsEngine->gHeight;
  const int x = p.first < 16 ? 0 : p.first > w - 16 ? w - 1 : w / 2;
  const int y = p.second < 16 ? 0 : p.second >= SceneBottom() ? h - 1 : h / 3;
  return {x, y};
}

class OutpostPlaythroughTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    playswitches::Register();
  }
};

TEST_F(OutpostPlaythroughTest, FromTheMainMenuToTheMissionsEndByMouseAndKeys) {
  const std::string startShot = out_.File("start.png");
  const std::string shotShot = out_.File("shot.png");
  const std::string endShot = out_.File("end.png");
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  auto shoot = [](const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
  };

  PixelBox haleAtStart, mossAtStart, mossAfterShot, haleAfterShot, endPanel;
  std::string costText, ending;
  int pointsBefore = -1, pointsAfterWalk = -1, walkCost = -1;
  int squadTurns = 0, computerTurns = 0, walkOrders = 0;
  // The computer's turns the player tried to end from the hidden HUD, and the raiders that gave no
  // order in such a turn.
  int turnsClickedAt = 0, pickOrders = 0;
  std::vector<std::string> raiders, idleRaiders;
  bool questionDuringComputersTurn = false;
  const float tileX = 6.5f, tileZ = 5.5f;

  StartANewGame(player)
      .WaitUntil(
          "the intro skipped",
          [] {
            return VelmorCutscene::ActiveEvents().empty() && VelmorCutscene::QueuedEvents().empty();
          },
          30)
      .WaitUntil(
          "the squad's first turn",
          [] {
            return SquadsTurn() && SelectedName() == "Hale" &&
                   Gadget(Screens::MainGameHUD, "ShowHideMissionButton");
          },
          900)
      // The briefing opens with the mission; the player puts it away with the HUD's button.
      .Click([] { return GadgetMiddle(*Gadget(Screens::MainGameHUD, "ShowHideMissionButton")); })
      .WaitUntil(
          "the briefing put away",
          [] {
            const VelmorGUIGadget* w = Gadget(Screens::MainGameHUD, "CurrentMissionWindow");
            return w && w->Hidden == 1;
          },
          30)
      .Wait(5)
      .Do([&] {
        haleAtStart = SoldierBox(*Actor("Hale"));
        mossAtStart = SoldierBox(*Actor("Moss"));
        shoot(startShot);
      })
      .Wait(2);

  // A private takes a passive stance from the HUD's button: his points go into it, no tile is
  // reachable any more and a far tile clicked in move mode sends him nowhere; the clip lying in
  // the yard, hovered and clicked in use mode, is beyond his points, and he stays where he is.
  std::string poorCaption, poorMessage;
  int vanceReachBefore = -1, vanceReachAfter = -1, vancePassive = -1, vancePoints = -1;
  int vanceBefore = -1;
  bool vanceStayed = false, clipStayed = false;
  std::shared_ptr<VelmorPathNode> vanceNode;
  player.Click([] { return SoldierPixel(*Actor("Vance")); })
      .WaitUntil(
          "Vance selected", [] { return SelectedName() == "Vance" && SquadsTurn(); }, 300)
      .Wait(3)
      .Do([&] {
        vanceBefore = Actor("Vance")->ActionPoints;
        vanceNode = Actor("Vance")->PathNode;
        vanceReachBefore = ReachableTiles(*Actor("Vance"));
      })
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::PassiveAttack)); })
      .WaitUntil(
          "the passive stance taken",
          [] { return Actor("Vance")->ActionPoints == 0 && SquadsTurn(); }, 300)
      .Wait(3)
      .Do([&] {
        vancePassive = Actor("Vance")->PassiveAttackActionPoints;
        vanceReachAfter = ReachableTiles(*Actor("Vance"));
      })
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .WaitUntil(
          "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 60)
      .Wait(3)
      .Click([] { return WorldPixel(8.5f, 0.0f, 8.5f); })
      .Wait(3)
      .Click([] { return WorldPixel(8.5f, 0.0f, 8.5f); })
      .Wait(20)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Use)); })
      .WaitUntil(
          "use mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_USE; }, 60)
      .Move(ClipPixel)
      .WaitUntil(
          "the clip's caption", [] { return !ClipCaption().empty(); }, 60)
      .Do([&] { poorCaption = ClipCaption(); })
      .Click(ClipPixel)
      .WaitUntil(
          "the fading message",
          [] { return VelmorFadingMessage::SmallCaption.rfind("Insufficient AP", 0) == 0; }, 60)
      .Wait(20)
      .Do([&] {
        poorMessage = VelmorFadingMessage::SmallCaption;
        vancePoints = Actor("Vance")->ActionPoints;
        vanceStayed = Actor("Vance")->PathNode == vanceNode && SquadsTurn();
        clipStayed = YardClip()->Location == VelmorInventoryEntity::LOCATION_GROUNDSLOT;
      });

  // The sergeant picks the clip up: selected again, in use mode the clip hovered tells the cost
  // of walking there and picking it up, and clicked he walks there; his inventory opens with the
  // clip in the ground cells, and dragged into a cell of his own it goes with him.
  std::string pickCaption;
  int pickCost = -1, halePoints = -1, halePointsAtClip = -1, clipLocation = -1;
  bool haleAtClip = false;
  std::string clipHolder;
  std::pair<int, int> clipCell{-1, -1};
  player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .WaitUntil(
          "move mode", [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE; }, 60)
      .Wait(3)
      .Click([] { return SoldierPixel(*Actor("Hale")); })
      .WaitUntil(
          "Hale selected", [] { return SelectedName() == "Hale" && SquadsTurn(); }, 300)
      .Wait(3)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Use)); });
  // A walk that a raider coming into view cuts short is ordered again from where he stands.
  const auto inventoryAtClip = [] {
    if (!Shown(Screens::Inventory)) return false;
    const auto slot = GroundSlotOfClip();
    return slot != nullptr;
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    player.OnlyIf(
        [&] { return !inventoryAtClip(); },
        [&] {
          player
              .WaitUntil(
                  "use mode",
                  [] {
                    return SquadsTurn() && VelmorGame::ActionMode == VelmorGame::ACTIONMODE_USE;
                  },
                  120)
              .Move([] { return std::make_pair(5, 5); })
              .Wait(3)
              .Move(ClipPixel)
              .WaitUntil(
                  "the pick-up caption", [] { return ClipCaption().rfind("Pick Up\n", 0) == 0; },
                  60)
              .Do([&] {
                pickCaption = ClipCaption();
                ++pickOrders;
                const auto node = YardClip()->GetUseNode(0);
                pickCost = VelmorPathSystem::GetMoveCost(*node) + 5;
                halePoints = Actor("Hale")->ActionPoints;
              })
              .Click(ClipPixel)
              .Wait(2)
              .WaitUntil(
                  "the walk played", [&] { return inventoryAtClip() || SquadsTurn(); }, 900);
        });
  }
  player.WaitUntil("the inventory open at the clip", inventoryAtClip, 30)
      .Wait(5)
      .Do([&] {
        halePointsAtClip = Actor("Hale")->ActionPoints;
        haleAtClip = Actor("Hale")->PathNode == YardClip()->GetUseNode(0);
      })
      .Drag([] { return GadgetMiddle(*GroundSlotOfClip()); },
            [] { return GadgetMiddle(*VelmorInventoryScreen::GetScreen().InventorySlots[2][0]); })
      .Wait(5)
      .Click([] { return GadgetMiddle(*Gadget(Screens::Inventory, "CloseButton")); })
      .WaitUntil(
          "the inventory closed", [] { return !Shown(Screens::Inventory) && SquadsTurn(); }, 300)
      .Do([&] {
        const auto clip = YardClip();
        clipLocation = clip->Location;
        const auto holder = clip->LocationInventoryActor.lock();
        clipHolder = holder ? holder->getName() : std::string();
        clipCell = {clip->LocationXIndex, clip->LocationYIndex};
      })
      .Wait(5)
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .Wait(5)
      // The corporal, clicked, takes the selection.
      .Click([] { return SoldierPixel(*Actor("Moss")); })
      .WaitUntil(
          "Moss selected", [] { return SelectedName() == "Moss" && SquadsTurn(); }, 300)
      .Wait(5)
      // Move mode from the HUD's button: the reachable tiles shown and clickable.
      .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
      .WaitUntil(
          "move mode",
          [] {
            return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE &&
                   VelmorPathSystem::TileMesh() != nullptr;
          },
          60);

  // A tile clicked once shows the walk and its cost; clicked again, he walks there. A walk that
  // stops on the way, because a raider comes into view, is ordered again from where he stands.
  const auto onTile = [&] {
    const auto moss = Actor("Moss");
    return std::abs(moss->XPos - tileX) < 0.01f && std::abs(moss->ZPos - tileZ) < 0.01f;
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    player.OnlyIf(
        [&] { return !onTile(); },
        [&] {
          player
              .WaitUntil(
                  "move mode",
                  [] {
                    return SquadsTurn() && VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE &&
                           VelmorPathSystem::TileMesh() != nullptr;
                  },
                  120)
              .Wait(3)
              .Click([&] { return WorldPixel(tileX, 0.0f, tileZ); })
              .WaitUntil(
                  "the walk's preview",
                  [] { return VelmorGame::CurrentLevel->PathSystem->CurrentEndNode != nullptr; },
                  60)
              .Do([&] {
                const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
                costText = grid.APCostText;
                walkCost = VelmorPathSystem::GetMoveCost(*grid.CurrentEndNode);
                pointsBefore = Actor("Moss")->ActionPoints;
                ++walkOrders;
              })
              .Wait(3)
              .Click([&] { return WorldPixel(tileX, 0.0f, tileZ); })
              .Wait(2)
              .WaitUntil("the walk played", SquadsTurn, 900);
        });
  }
  player
      .WaitUntil(
          "Moss on his tile", [&] { return SquadsTurn() && onTile(); }, 30)
      .Do([&] { pointsAfterWalk = Actor("Moss")->ActionPoints; });

  // The corporal's shot: in attack mode from the HUD's aimed-shot button the player points
  // at each raider in his sight and fires at the first whose caption offers a hit chance; where
  // none does he goes back to move mode.
  std::string shotTarget, shotLine;
  std::size_t logBeforeShot = 0;
  int shotTurn = 0;
  const auto tryTheShot = [&] {
    // A raider he sees that the camera leaves out is brought into view as a player does it: the
    // pointer held at the window's edge on the raider's side scrolls the scene until he is in it.
    auto unseen = std::make_shared<std::string>();
    auto scrolled = std::make_shared<int>(0);
    player.OnlyIf(
        [&, unseen, scrolled] {
          unseen->clear();
          *scrolled = 0;
          const auto moss = Actor("Moss");
          if (!shotLine.empty() || !SquadsTurn() || !Fit(moss) || SelectedName() != "Moss" ||
              !RaidersInSight(*moss).empty()) {
            return false;
          }
          for (const auto& [name, seen] : moss->VisibleActors) {
            const auto a = seen.lock();
            if (a && a->Team == VelmorPlayer::TEAM_BADDIES && Fit(a) && a->Visible == 1) {
              *unseen = a->getName();
              return true;
            }
          }
          return false;
        },
        [&, unseen, scrolled] {
          player.Move([unseen] { return EdgeToward(RaiderPixel(*Actor(*unseen))); })
              .WaitUntil(
                  "the raider scrolled into view or the scene's end",
                  [unseen, scrolled] {
                    return InScene(RaiderPixel(*Actor(*unseen))) || ++*scrolled > 400;
                  },
                  500)
              .Move([] {
                return std::make_pair(VelmorGame::GraphicsEngine->gWidth / 2,
                                      VelmorGame::GraphicsEngine->gHeight / 3);
              })
              .Wait(5);
        });
    player.OnlyIf(
        [&] {
          shotTarget.clear();
          const auto moss = Actor("Moss");
          return shotLine.empty() && SquadsTurn() && Fit(moss) && SelectedName() == "Moss" &&
                 moss->CanAffordActionPoints(
                     moss->GetAttackActionPoints(VelmorActor::ATTACKMODE_AIMED)) != 0 &&
                 !RaidersInSight(*moss).empty();
        },
        [&] {
          player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
              .WaitUntil(
                  "attack mode",
                  [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60);
          for (std::size_t i = 0; i < 4; ++i) {
            auto raider = std::make_shared<std::string>();
            player.OnlyIf(
                [&, i, raider] {
                  const auto inSight = RaidersInSight(*Actor("Moss"));
                  if (!shotTarget.empty() || i >= inSight.size()) return false;
                  *raider = inSight[i]->getName();
                  return true;
                },
                [&, raider] {
                  player.Move([raider] { return RaiderPixel(*Actor(*raider)); })
                      .Wait(4)
                      .Do([&, raider] {
                        if (ShotOffered(*Actor(*raider))) shotTarget = *raider;
                      });
                });
          }
          player.OnlyIf(
              [&] { return !shotTarget.empty(); },
              [&] {
                player.Do([&] { logBeforeShot = Log().size(); })
                    .Click([&] { return RaiderPixel(*Actor(shotTarget)); })
                    .WaitUntil(
                        "the shot resolved",
                        [&] {
                          return MissionOver() ||
                                 (SquadsTurn() &&
                                  Log().find("Attack: Moss ", logBeforeShot) != std::string::npos);
                        },
                        1500)
                    .Wait(5)
                    .Do([&] {
                      const std::string log = Log();
                      const std::size_t at = log.find("Attack: Moss ", logBeforeShot);
                      shotTurn = squadTurns;
                      if (at != std::string::npos)
                        shotLine = log.substr(at, log.find('\r', at) - at);
                    })
                    // The camera back on him: the next soldier selected from the HUD, then
                    // the previous one, the corporal again.
                    .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::NextUnit)); })
                    .WaitUntil(
                        "another soldier selected",
                        [] { return SelectedName() != "Moss" && SquadsTurn(); }, 120)
                    .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::PreviousUnit)); })
                    .WaitUntil(
                        "Moss selected again",
                        [] {
                          return SelectedName() == "Moss" && SquadsTurn() &&
                                 InScene(SoldierPixel(*Actor("Moss")));
                        },
                        300)
                    .Wait(30)
                    .Do([&] {
                      mossAfterShot = SoldierBox(*Actor("Moss"));
                      haleAfterShot = SoldierBox(*Actor("Hale"));
                      shoot(shotShot);
                    });
              });
          player.OnlyIf(
              [&] { return shotTarget.empty() && SquadsTurn(); },
              [&] {
                player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
                    .WaitUntil(
                        "move mode again",
                        [] { return VelmorGame::ActionMode != VelmorGame::ACTIONMODE_ATTACK; }, 60);
              });
        });
  };

  // Until he has shot, each squad turn the corporal is selected (the HUD's next-unit button takes
  // the selection and the camera to the next soldier) and tries the shot.
  const auto selectMossAndShoot = [&] {
    player.OnlyIf(
        [&] { return shotLine.empty() && SquadsTurn() && Fit(Actor("Moss")); },
        [&] {
          for (int press = 0; press < 4; ++press) {
            player.OnlyIf(
                [] { return SelectedName() != "Moss" && SquadsTurn(); },
                [&] {
                  player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::NextUnit)); })
                      .Wait(20);
                });
          }
          player.WaitUntil(
              "Moss selected", [] { return SelectedName() == "Moss" && SquadsTurn(); }, 300);
          tryTheShot();
        });
  };

  // Turn after turn: the HUD's end-turn button, Yes to its question, the computer's turns, until
  // the mission ends.
  const auto computersTurn = [] { return !MissionOver() && !SquadsTurn(); };
  for (int turn = 0; turn < kMostTurns; ++turn) {
    player.OnlyIf(
        [] { return !MissionOver(); },
        [&] {
          player.WaitUntil(
              "the squad's turn or the end", [] { return SquadsTurn() || MissionOver(); }, 6000);
          player.Do([&] {
            if (!MissionOver()) ++squadTurns;
          });
          selectMossAndShoot();
          player.Click([] {
            if (MissionOver()) return std::make_pair(1, 1);
            return GadgetMiddle(*VelmorHUD::EndTurnButton());
          });
          player.WaitUntil(
              "the end-turn question", [] { return Shown(Screens::EndTurn) || MissionOver(); }, 60);
          player.Click([] {
            if (MissionOver()) return std::make_pair(1, 1);
            return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton"));
          });
          player.WaitUntil(
              "the computer's turn",
              [] {
                return MissionOver() ||
                       (VelmorGame::CurrentPlayer && VelmorGame::CurrentPlayer->Team != 1);
              },
              120);
          player.Do([&] {
            if (!MissionOver()) ++computerTurns;
            raiders = RaidersInTheFight();
          });
          // Mid-turn, the player clicks the hidden HUD's End Turn and, after a moment, where its
          // question's Yes would be: nothing the player clicks may cut the computer's turn short.
          player.Click([&] {
            if (!computersTurn()) return std::make_pair(1, 1);
            ++turnsClickedAt;
            return GadgetMiddle(*VelmorHUD::EndTurnButton());
          });
          player.Wait(3).Do([&] {
            if (computersTurn() && Shown(Screens::EndTurn)) questionDuringComputersTurn = true;
          });
          player.Click([&] {
            if (!computersTurn()) return std::make_pair(1, 1);
            return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton"));
          });
          player.WaitUntil(
              "the computer's turn played out", [] { return SquadsTurn() || MissionOver(); }, 6000);
          player.Do([&] {
            if (MissionOver()) return;
            const std::string log = Log();
            const std::size_t from = log.rfind(": team 2 (computer)");
            for (const std::string& name : raiders) {
              if (from == std::string::npos ||
                  log.find("AI order: " + name + " ", from) == std::string::npos) {
                idleRaiders.push_back(name);
              }
            }
          });
        });
  }
  player.WaitUntil("the mission's end", MissionOver, 6000).Wait(10).Do([&] {
    const bool won = Shown(Screens::MissionComplete);
    ending = OutpostEnding();
    endPanel = BoxOf(*Gadget(won ? Screens::MissionComplete : Screens::MissionFailed,
                             won ? "MissionCompletePanel" : "MissionFailedPanel"));
    shoot(endShot);
  });
  // With the mission over, the HUD under the result takes no click: its End Turn asks nothing.
  PixelBox scannerBox;
  bool questionAfterEnd = false, failed = false;
  std::string failReason;
  player
      .Do([&] {
        if (const VelmorGUIGadget* scanner = Gadget(Screens::MainGameHUD, "ScannerButton"))
          scannerBox = BoxOf(*scanner);
      })
      .Click([] { return GadgetMiddle(*VelmorHUD::EndTurnButton()); })
      .Wait(10)
      .Do([&] {
        questionAfterEnd = Shown(Screens::EndTurn);
        failed = Shown(Screens::MissionFailed);
        if (failed) {
          if (const VelmorGUIGadget* reason =
                  Gadget(Screens::MissionFailed, "MissionFailedReasonLabel"))
            failReason = reason->GetCaption();
        }
      });

  const int code = Play({"--seed", "7"}, [&](const std::string& part) {
    if (part != "Render") return;
    // The selected soldier's reachable tiles would tint the soldiers' boxes green: the player
    // switches the overlay off in the options, as a player may.
    if (VelmorGameSettings::IsTileMeshEnabled() == 1) VelmorGameSettings::DisableTileMesh();
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 60000) VelmorGame::Terminate();
    if (ComputersTurn()) {
      platform::os::Clock::Advance((kStepsPerFrameWatching - 1) * VelmorGame::FixedDelta);
    }
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // The passive stance took all his points and every tile with them; the far click and the clip
  // out of his reach moved nothing.
  EXPECT_GT(vanceBefore, 0);
  EXPECT_GT(vanceReachBefore, 0);
  EXPECT_EQ(vancePassive, vanceBefore);
  EXPECT_EQ(vanceReachAfter, 0);
  EXPECT_EQ(vancePoints, 0);
  EXPECT_TRUE(vanceStayed);
  EXPECT_EQ(poorCaption, "Insufficient\nAP");
  EXPECT_EQ(poorMessage, "Insufficient AP to UseRifleClip");
  EXPECT_TRUE(clipStayed);
  // The clip cost what its caption said: the walk to it and the pick-up; it went into the cell
  // it was dragged to.
  EXPECT_EQ(pickCaption, "Pick Up\n" + std::to_string(pickCost) + "AP");
  EXPECT_GT(pickCost, 5);
  EXPECT_TRUE(haleAtClip);
  EXPECT_EQ(halePointsAtClip, halePoints - pickCost);
  EXPECT_EQ(clipLocation, VelmorInventoryEntity::LOCATION_INVENTORYSLOT);
  EXPECT_EQ(clipHolder, "Hale");
  EXPECT_EQ(clipCell, std::make_pair(2, 0));

  // The walk cost what its preview said.
  EXPECT_EQ(costText, "Move: " + std::to_string(walkCost) + "AP");
  ASSERT_GT(walkCost, 0);
  EXPECT_EQ(pointsAfterWalk, pointsBefore - walkCost);
  // The walks went as the seed has it, and the corporal's shot was resolved as it has it, in
  // its turn; the mission ended as it has it.
  EXPECT_EQ(pickOrders, kPickWalkOrders);
  EXPECT_EQ(walkOrders, kMossWalkOrders);
  EXPECT_EQ("turn " + std::to_string(shotTurn) + ": " + shotLine, kShot);
  EXPECT_EQ(ending, kEnding);
  EXPECT_GE(squadTurns, 1);
  EXPECT_GE(computerTurns, 1);
  // The computer's turn was clicked at and still played out whole.
  EXPECT_GE(turnsClickedAt, 1);
  EXPECT_FALSE(questionDuringComputersTurn) << "the hidden End Turn button opened its question";
  EXPECT_TRUE(idleRaiders.empty()) << idleRaiders.front() << " gave no order in his turn";

  const Image start = ReadPng(startShot), shot = ReadPng(shotShot), end = ReadPng(endShot);
  ASSERT_FALSE(start.Empty());
  ASSERT_FALSE(shot.Empty());
  ASSERT_FALSE(end.Empty());
  // At the start the sergeant, selected, is drawn in the selection's green where he projects;
  // after the shot the corporal is, on his new tile (his back to the camera and his rifle still
  // raised toward the raider across the yard: more floor shows inside his box), and the sergeant
  // no more.
  ASSERT_GT(haleAtStart.Area(), 100);
  ASSERT_GT(mossAfterShot.Area(), 100);
  EXPECT_GT(GreenShare(start, haleAtStart), 0.1);
  EXPECT_LT(GreenShare(start, mossAtStart), 0.02);
  EXPECT_GT(GreenShare(shot, mossAfterShot), 0.08);
  EXPECT_LT(GreenShare(shot, haleAfterShot), 0.02);
  // The end screen covers the scene.
  // The end screen's panel is drawn over the scene where its layout puts it, its caption light on
  // its dark ground.
  ASSERT_GT(endPanel.Area(), 1000);
  EXPECT_GT(ChangedShare(shot, end, endPanel), 0.3);
  EXPECT_GT(LightShare(end, endPanel), 0.003);
  EXPECT_LT(LightShare(end, endPanel), 0.2);
  // The HUD is out of play under the result: dimmed, and its End Turn asks nothing. A failure
  // says why: the garrison's relief came.
  EXPECT_FALSE(questionAfterEnd) << "End Turn asked its question behind the result";
  // A HUD button's red face (the scanner's, as at the start) is greyed and dimmed.
  ASSERT_GT(scannerBox.Area(), 0);
  const auto redness = [](const Image& image, const PixelBox& b) {
    double sum = 0;
    for (int y = b.y0; y < b.y1; ++y) {
      for (int x = b.x0; x < b.x1; ++x) {
        const Rgb c = RgbOf(image.At(x, y));
        sum += c.r - c.g;
      }
    }
    return sum / b.Area();
  };
  EXPECT_GT(redness(start, scannerBox), 30.0);
  EXPECT_LT(redness(end, scannerBox), 0.5 * redness(start, scannerBox)) << "the HUD looks in play";
  if (failed) {
    EXPECT_EQ(failReason, "The garrison's relief has arrived: the squad pulls out.");
  }

  // scripts/playthrough-shots keeps the three pictures for the documentation.
  if (const char* keep = std::getenv("VELMOR_PLAYTHROUGH_SHOTS")) {
    // The engine saves the frame in the corner of a power-of-two picture: the window's part.
    for (const std::string& file : {startShot, shotShot, endShot}) {
      const Image whole = ReadPng(file);
      Image window(kWidth, kHeight);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) window.At(x, y) = whole.At(x, y);
      }
      std::string png, error;
      ASSERT_TRUE(platform::gfx::EncodePng(window, png, error)) << error;
      WriteFile((std::filesystem::path(keep) / std::filesystem::path(file).filename()).string(),
                png);
    }
  }
}

}  // namespace
}  // namespace velmor::test
