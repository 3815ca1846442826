// The Outpost mission played from the main menu to its own end, turn after turn, as a player plays
// it: every step a mouse move, click or key press through the X server, the mission's data and
// rules as they ship. For four rounds the player, each turn, clicks two soldiers, walks each
// (a tile clicked once for the walk's preview and cost, clicked again to walk there), fires at a
// raider when one is in sight and ends the turn from the HUD; after each of the garrison's turns
// the test checks, in the window and in the game, that the player's turn is back within a bound,
// that the turn message shows, that a soldier clicked shows his refilled points and that the
// overlay shows his reachable tiles. Then the player ends turn after turn until the mission ends
// as its seed plays it out (the garrison's relief after its 12th turn, the squad all down, or the
// squad's win; the ending, its reason and its turn are pinned): the result screen shows, its
// "Main Menu" button leads back to the main menu, and a new game from there starts afresh, on its
// first turn. A run takes about four minutes under
// the sanitizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorFadingMessage.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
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
#include "tests/play/ShotSupport.h"
#include "tests/play/SquadMoveSupport.h"
#include "tests/support/Files.h"
#include "tests/support/OutpostEndTestSupport.h"

namespace velmor::test {
namespace {

using platform::gfx::Image;
using Screens = VelmorInterfaceManager;

// The rounds played in full (two soldiers walked, a raider shot at when in sight).
constexpr int kFullRounds = 4;
// The most squad turns a mission can have: the garrison's relief ends it after its 12th turn.
constexpr int kMostTurns = 13;
// The bound on a garrison's turn: from the player's "Yes" to his turn being back, in the game's
// fixed steps of 1/30 s (200 s of game time).
constexpr int kTurnBackSteps = 6000;
// While the computer plays its turn the player only watches: the game draws a frame every few
// steps then, as on a machine whose frame rate is a few times lower (the software rasteriser's
// frames are what a run under the sanitizers spends its time on). Its own turns, where he points
// and clicks, are drawn every step.
constexpr int kStepsPerFrameWatching = 8;
// What seed 11 plays out with the player's turns as this test plays them: the result screen, why
// and the game's turn (OutpostEndTestSupport.h). A change of the rules or the data that changes the
// game the seed gives is this one line.
constexpr const char* kSeedElevenEnding = "Mission Failed: the garrison's relief arrived, turn 12";
const std::vector<std::string> kSquad = {"Hale", "Moss", "Reyes", "Vance"};

// How much greener than red the scene is around the pixels (the overlay tints the floor of a
// reachable tile green where an aimed shot is left after the walk).
double GreenLead(const Image& image, const std::vector<std::pair<int, int>>& pixels) {
  double sum = 0;
  int n = 0;
  if (image.Empty()) return 0.0;
  for (const auto& [x, y] : pixels) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (x + dx < 0 || y + dy < 0 || x + dx >= image.width || y + dy >= image.height) continue;
        const uint32_t c = image.At(x + dx, y + dy);
        sum += static_cast<double>(platform::gfx::GreenOf(c)) -
               static_cast<double>(platform::gfx::RedOf(c));
        ++n;
      }
    }
  }
  return n == 0 ? 0.0 : sum / n;
}

// Tiles around the soldier, on the floor and in the scene: those he can reach with an aimed shot
// left, and those beyond his reach.
void OverlaySamples(const VelmorActor& soldier, std::vector<std::pair<int, int>>& reachable,
                    std::vector<std::pair<int, int>>& beyond) {
  const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
  std::vector<bool> viable(
      static_cast<std::size_t>(grid.MapWidth) * static_cast<std::size_t>(grid.MapHeight), false);
  for (const auto& node : grid.ViableNodes) {
    if (node)
      viable[(static_cast<std::size_t>(node->MapX) * static_cast<std::size_t>(grid.MapHeight)) +
             static_cast<std::size_t>(node->MapZ)] = true;
  }
  for (const auto& node : grid.ViableNodes) {
    if (!node || Occupied(*node) || reachable.size() >= 12) continue;
    if (soldier.ActionPoints - VelmorPathSystem::GetMoveCost(*node) < 24) continue;
    const auto p = TilePixel(*node);
    if (InScene(p) && ClearOfSoldiers(p, 30)) reachable.push_back(p);
  }
  for (int x = 0; x < grid.MapWidth && beyond.size() < 12; ++x) {
    for (int z = 0; z < grid.MapHeight && beyond.size() < 12; ++z) {
      const auto node = grid.GetNode(x, z);
      if (!node ||
          viable[(static_cast<std::size_t>(x) * static_cast<std::size_t>(grid.MapHeight)) +
                 static_cast<std::size_t>(z)] ||
          Occupied(*node)) {
        continue;
      }
      // Two tiles at least beyond the edge of his reach, so that no overlay tile's frame shows.
      if (std::hypot(node->X - soldier.XPos, node->Z - soldier.ZPos) < 20.0f) continue;
      const auto p = TilePixel(*node);
      if (InScene(p) && ClearOfSoldiers(p, 30)) beyond.push_back(p);
    }
  }
}

// The share of the box's pixels that differ clearly between the two pictures; 0 when either is
// missing.
double ChangeIn(const Image& a, const Image& b, const PixelBox& box) {
  if (a.Empty() || b.Empty() || !Inside(a, box) || !Inside(b, box)) return 0.0;
  return ChangedShare(a, b, box);
}

// What one squad turn showed and did.
struct Turn {
  int number = 0;
  // Game steps from the player's "Yes" ending his last turn to this one being his; -1 for the
  // first.
  int stepsToComeBack = -1;
  // The turn message as the game held it when the turn came back, and its window in the shot.
  int messageVisible = 0;
  // The soldier selected as the turn came back (the mission's opening selects one), whose
  // overlay the turn's first shot shows already.
  std::string selectedAtBack;
  std::string messageTitle, messageText;
  double messageInk = 0, messageChange = 0;
  // Per soldier clicked: his name, points and the HUD's points caption once selected, the
  // overlay's green lead over his reachable tiles and beyond them, and his walk.
  struct Soldier {
    std::string name, selected, pointsCaption;
    int points = -1, maximum = -1, reachableSamples = 0, beyondSamples = 0;
    double greenReachable = 0, greenReachableBefore = 0, greenBeyond = 0;
    int previewCost = -1, before = -1, after = -1;
    std::string costText;
    bool reachedTile = false, walked = false;
    // Walks ordered that a sighting stopped before their first step.
    int stoppedAtOnce = 0;
  };
  std::vector<Soldier> soldiers;
  int shotsFired = 0;
  // Per shot fired: the chance its caption offered, and whether the raider stood in the open
  // within the weapon's range (where the chance must be a real one).
  struct Offer {
    std::string raider, caption;
    bool clear = false;
  };
  std::vector<Offer> offers;
};

class OutpostLongPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    playswitches::Register();
  }

  void Shoot(const std::string& file) {
    VelmorGame::GraphicsEngine->TakeScreenshot(file, 3, nullptr);
  }

  // One soldier's part of a full turn: clicked, his points and reachable tiles checked, walked
  // (preview, then walk; another tile tried when a click finds no walk), then an aimed shot at a
  // raider in his sight.
  void PlaySoldier(PlayerScript& player, Turn* turn, int s, const std::string& backShot) {
    auto soldier = std::make_shared<std::string>();
    auto reachable = std::make_shared<std::vector<std::pair<int, int>>>();
    auto beyond = std::make_shared<std::vector<std::pair<int, int>>>();
    const std::string overlayShot =
        out_.File("overlay" + std::to_string(turn - turns_) + "_" + std::to_string(s) + ".png");
    // The first fit soldier in the squad's order with his points, not yet walked, and in view
    // when `inView`.
    const auto candidate = [turn, s](bool inView) {
      if (!SquadsTurn()) return std::string();
      for (const std::string& name : kSquad) {
        const auto a = Actor(name);
        if (!Fit(a) || a->ActionPoints < 30 || (inView && !InScene(SoldierPixel(*a)))) continue;
        if (s == 1 && !turn->soldiers.empty() && turn->soldiers[0].name == name) continue;
        return name;
      }
      return std::string();
    };
    // With none in view, the player brings one into view as the HUD lets him: its next-unit
    // button selects the next soldier and the camera goes to him.
    for (int press = 0; press < 3; ++press) {
      player.OnlyIf(
          [candidate] { return candidate(true).empty() && !candidate(false).empty(); },
          [&player, candidate] {
            auto waited = std::make_shared<int>(0);
            player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::NextUnit)); })
                .WaitUntil(
                    "another soldier in view or none",
                    [candidate, waited] {
                      return (SquadsTurn() && !candidate(true).empty()) || ++*waited > 150;
                    },
                    200)
                .Wait(20);
          });
    }
    player.Do([soldier, candidate] { *soldier = candidate(true); });
    player.OnlyIf(
        [soldier] { return !soldier->empty(); },
        [&, this, turn, soldier, overlayShot, backShot, reachable, beyond] {
          player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
              .Wait(3)
              .Click([soldier] { return SoldierPixel(*Actor(*soldier)); })
              .WaitUntil(
                  "the soldier selected",
                  [soldier] { return SelectedName() == *soldier && SquadsTurn(); }, 300)
              .Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
              .WaitUntil(
                  "move mode and its overlay",
                  [] {
                    return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE &&
                           VelmorPathSystem::TileMesh() != nullptr && SquadsTurn();
                  },
                  120)
              .Move([] { return std::make_pair(8, 8); })
              .Wait(3)
              .Do([this, turn, soldier, overlayShot, reachable, beyond] {
                Turn::Soldier record;
                const auto a = Actor(*soldier);
                record.name = *soldier;
                record.selected = SelectedName();
                record.points = a->ActionPoints;
                record.maximum = a->MaximumActionPoints;
                if (const VelmorGUIGadget* label =
                        Gadget(Screens::MainGameHUD, "ActionPointLabel")) {
                  record.pointsCaption = label->GetCaption();
                }
                Shoot(overlayShot);
                OverlaySamples(*a, *reachable, *beyond);
                record.reachableSamples = static_cast<int>(reachable->size());
                record.beyondSamples = static_cast<int>(beyond->size());
                turn->soldiers.push_back(record);
              })
              .Wait(2)
              .Do([turn, overlayShot, backShot, reachable, beyond] {
                const Image image = ReadPng(overlayShot), before = ReadPng(backShot);
                Turn::Soldier& record = turn->soldiers.back();
                record.greenReachable = GreenLead(image, *reachable);
                record.greenReachableBefore = GreenLead(before, *reachable);
                record.greenBeyond = GreenLead(image, *beyond);
              });
          // The walk: a tile clicked once shows its preview and cost, clicked again he walks there.
          auto tried = std::make_shared<std::vector<NodePtr>>();
          auto pixel = std::make_shared<std::pair<int, int>>();
          auto preview = std::make_shared<NodePtr>();
          for (int attempt = 0; attempt < 3; ++attempt) {
            auto waited = std::make_shared<int>(0);
            player.OnlyIf(
                [turn] { return !turn->soldiers.back().walked && SquadsTurn(); },
                [&, turn, soldier, tried, pixel, preview, waited] {
                  player
                      .Do([soldier, tried, pixel, preview, waited] {
                        *preview = nullptr;
                        *waited = 0;
                        const NodePtr target = WalkTarget(*Actor(*soldier), *tried);
                        *pixel = {-1, -1};
                        if (!target) return;
                        tried->push_back(target);
                        *pixel = TilePixel(*target);
                      })
                      .OnlyIf(
                          [pixel] { return pixel->first >= 0; },
                          [&, turn, soldier, pixel, preview, waited] {
                            player.Click([pixel] { return *pixel; })
                                .WaitUntil(
                                    "the walk's preview or none",
                                    [soldier, waited] {
                                      return Previewed(*Actor(*soldier)) || ++*waited > 40;
                                    },
                                    60)
                                .Wait(3)
                                .Do([turn, soldier, preview] {
                                  const auto a = Actor(*soldier);
                                  if (!Previewed(*a)) return;
                                  const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
                                  Turn::Soldier& record = turn->soldiers.back();
                                  *preview = grid.CurrentEndNode;
                                  record.costText = grid.APCostText;
                                  record.previewCost = VelmorPathSystem::GetMoveCost(**preview);
                                  record.before = a->ActionPoints;
                                })
                                .OnlyIf(
                                    [preview] { return *preview != nullptr; },
                                    [&, turn, soldier, preview] {
                                      // Clicked where the previewed tile is now:
                                      // the camera may still glide to the soldier
                                      // just selected.
                                      auto busy = std::make_shared<bool>(false);
                                      player.Click([preview] { return TilePixel(**preview); })
                                          .WaitUntil(
                                              "the walk played",
                                              [busy] {
                                                if (VelmorGame::IsBusy() == 1) *busy = true;
                                                return MissionOver() || (*busy && SquadsTurn());
                                              },
                                              1500)
                                          .Do([turn, soldier, preview] {
                                            Turn::Soldier& record = turn->soldiers.back();
                                            const auto a = Actor(*soldier);
                                            // A raider coming into view as he turns to
                                            // walk stops him before his first step, at
                                            // no cost: the player walks him again.
                                            if (a && Fit(a) && a->ActionPoints == record.before) {
                                              ++record.stoppedAtOnce;
                                              return;
                                            }
                                            record.walked = true;
                                            record.after = a ? a->ActionPoints : -1;
                                            record.reachedTile = a && a->PathNode == *preview;
                                          });
                                    });
                          });
                });
          }
          // A raider in sight is shot at with an aimed shot from the HUD. The player points at
          // each raider he sees and fires at the first whose caption offers a hit chance; where
          // none does (a wall across the line of fire), he goes back to move mode unfired.
          auto raiders = std::make_shared<std::vector<std::string>>();
          auto target = std::make_shared<std::string>();
          auto pointsBefore = std::make_shared<int>(-1);
          player.Do([soldier, raiders, target] {
            raiders->clear();
            target->clear();
            const auto a = Actor(*soldier);
            if (!SquadsTurn() || !Fit(a) ||
                a->CanAffordActionPoints(a->GetAttackActionPoints(VelmorActor::ATTACKMODE_AIMED)) ==
                    0) {
              return;
            }
            for (const auto& r : RaidersInSight(*a)) raiders->push_back(r->getName());
          });
          player.OnlyIf(
              [raiders] { return !raiders->empty(); },
              [&, turn, soldier, raiders, target, pointsBefore] {
                player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
                    .WaitUntil(
                        "attack mode",
                        [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60);
                for (std::size_t i = 0; i < kSquad.size(); ++i) {
                  player.OnlyIf(
                      [raiders, target, i] {
                        return target->empty() && i < raiders->size() && Fit(Actor((*raiders)[i]));
                      },
                      [&, raiders, target, i] {
                        player.Move([raiders, i] { return RaiderPixel(*Actor((*raiders)[i])); })
                            .Wait(4)
                            .Do([raiders, target, i] {
                              if (ShotOffered(*Actor((*raiders)[i]))) *target = (*raiders)[i];
                            });
                      });
                }
                player.OnlyIf([target] { return !target->empty(); },
                              [&, turn, soldier, target, pointsBefore] {
                                player
                                    .Do([turn, soldier, target, pointsBefore] {
                                      *pointsBefore = Actor(*soldier)->ActionPoints;
                                      const auto raider = Actor(*target);
                                      turn->offers.push_back(
                                          {*target, raider->TargetTextOverlay->GetCaption(),
                                           ClearShot(*Actor(*soldier), *raider)});
                                    })
                                    .Click([target] { return RaiderPixel(*Actor(*target)); })
                                    .WaitUntil(
                                        "the shot resolved",
                                        [soldier, pointsBefore] {
                                          const auto a = Actor(*soldier);
                                          return MissionOver() ||
                                                 (SquadsTurn() &&
                                                  (!Fit(a) || a->ActionPoints < *pointsBefore));
                                        },
                                        1500)
                                    .Do([turn] { ++turn->shotsFired; });
                              });
                player.OnlyIf(
                    [target] { return target->empty() && SquadsTurn(); },
                    [&] {
                      player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
                          .WaitUntil(
                              "move mode again",
                              [] {
                                return VelmorGame::ActionMode != VelmorGame::ACTIONMODE_ATTACK;
                              },
                              60);
                    });
              });
        });
  }

  // The turn message gone after its time: its window's box changed in the window.
  void MessageGone(PlayerScript& player, Turn* turn, const std::string& backShot) {
    const std::string laterShot = out_.File("later" + std::to_string(turn - turns_) + ".png");
    player
        .WaitUntil(
            "the turn message gone",
            [] { return VelmorFadingMessage::BigWindowVisible == 0 || MissionOver(); }, 600)
        .Wait(3)
        .Do([this, backShot, laterShot] {
          if (MissionOver()) return;
          Shoot(laterShot);
        })
        .Wait(2)
        .Do([turn, backShot, laterShot] {
          if (MissionOver()) return;
          if (const VelmorGUIGadget* window =
                  Gadget(Screens::MainGameHUD, "BigFadingMessageWindow")) {
            turn->messageChange = ChangeIn(ReadPng(backShot), ReadPng(laterShot), BoxOf(*window));
          }
        });
  }

  // The turn ended from the HUD's button and its question; the garrison's turn begins.
  void EndTheTurn(PlayerScript& player, int& yesStep, int& garrisonTurns) {
    player
        .Click([] {
          if (MissionOver()) return std::make_pair(1, 1);
          return GadgetMiddle(*VelmorHUD::EndTurnButton());
        })
        .WaitUntil(
            "the end-turn question", [] { return Shown(Screens::EndTurn) || MissionOver(); }, 60)
        .Click([this, &yesStep] {
          if (MissionOver()) return std::make_pair(1, 1);
          yesStep = steps_;
          return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton"));
        })
        .WaitUntil(
            "the garrison's turn",
            [] {
              return MissionOver() ||
                     (VelmorGame::CurrentPlayer &&
                      VelmorGame::CurrentPlayer->Team != VelmorPlayer::TEAM_GOODIES);
            },
            300)
        .Do([&garrisonTurns] {
          if (!MissionOver()) ++garrisonTurns;
        });
  }

  Turn* turns_ = nullptr;
  // The game's steps so far.
  int steps_ = 0;

  // The window's part of the engine's screenshot (it saves the frame in the corner of a
  // power-of-two picture) written as a PNG to `to`.
  void KeepWindowPart(const std::string& from, const std::string& to) {
    const Image whole = ReadPng(from);
    ASSERT_FALSE(whole.Empty());
    Image window(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) window.At(x, y) = whole.At(x, y);
    }
    std::string png, error;
    ASSERT_TRUE(platform::gfx::EncodePng(window, png, error)) << error;
    WriteFile(to, png);
  }
};

TEST_F(OutpostLongPlayTest, FourFullRoundsThenOnToTheMissionsEndAndANewGame) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);

  std::vector<Turn> turns(kMostTurns);
  turns_ = turns.data();
  int yesStep = -1, squadTurns = 0, garrisonTurns = 0;
  bool won = false, failed = false, endInk = false, backAtMenu = false, freshGame = false;
  double endPanelChange = 0;
  std::string freshState, ending;
  PixelBox endPanel;

  OpenANewGame(player);

  for (int t = 0; t < kMostTurns; ++t) {
    Turn* turn = &turns[static_cast<std::size_t>(t)];
    const bool full = t < kFullRounds;
    const std::string backShot = out_.File("back" + std::to_string(t) + ".png");
    player.OnlyIf([] { return !MissionOver(); },
                  [&, turn, t, full, backShot] {
                    // The turn is back: how long the garrison took, the turn message in the game
                    // and in the window.
                    player
                        .WaitUntil(
                            "the squad's turn", [] { return SquadsTurn() || MissionOver(); },
                            kTurnBackSteps)
                        .Do([&, turn, t, backShot] {
                          if (MissionOver()) return;
                          ++squadTurns;
                          turn->number = VelmorGame::TurnNumber;
                          if (t > 0) turn->stepsToComeBack = steps_ - yesStep;
                          turn->messageVisible = VelmorFadingMessage::BigWindowVisible;
                          turn->messageTitle = VelmorFadingMessage::BigWindowCaption;
                          turn->messageText = VelmorFadingMessage::BigCaption;
                          turn->selectedAtBack = SelectedName();
                          Shoot(backShot);
                        })
                        // The engine writes the screenshot with the next frame.
                        .Wait(2)
                        .Do([turn, backShot] {
                          if (MissionOver()) return;
                          if (const VelmorGUIGadget* window =
                                  Gadget(Screens::MainGameHUD, "BigFadingMessageWindow")) {
                            turn->messageInk = LightShare(ReadPng(backShot), BoxOf(*window));
                          }
                        });
                    if (full) {
                      for (int s = 0; s < 2; ++s) PlaySoldier(player, turn, s, backShot);
                      MessageGone(player, turn, backShot);
                    }
                    EndTheTurn(player, yesStep, garrisonTurns);
                  });
  }

  // The mission's end: its result screen, then back to the main menu and a new game from there.
  player.WaitUntil("the mission's end", MissionOver, kTurnBackSteps)
      .Wait(10)
      .Do([&] {
        won = Shown(Screens::MissionComplete);
        failed = Shown(Screens::MissionFailed);
        ending = OutpostEnding();
        endPanel = BoxOf(*Gadget(won ? Screens::MissionComplete : Screens::MissionFailed,
                                 won ? "MissionCompletePanel" : "MissionFailedPanel"));
        Shoot(out_.File("end.png"));
      })
      .Wait(2)
      .Do([&] {
        const Image end = ReadPng(out_.File("end.png"));
        const Image before = ReadPng(out_.File("back0.png"));
        endInk = LightShare(end, endPanel) > 0.003;
        endPanelChange = ChangeIn(before, end, endPanel);
      })
      .Click([&] {
        return GadgetMiddle(
            *Gadget(won ? Screens::MissionComplete : Screens::MissionFailed, "MainMenuButton"));
      })
      .WaitUntil(
          "the main menu again",
          [] {
            return Shown(Screens::MainMenu) && !MissionOver() &&
                   Gadget(Screens::MainMenu, "NewGameButton") != nullptr;
          },
          600)
      .Do([&] { backAtMenu = true; })
      .Wait(5);
  ClickNewGameAndSkipIntro(player).WaitUntil("the new game's first turn", SquadsTurn, 900).Do([&] {
    // The new game is the mission from its start: turn 1, the whole squad fit on its first
    // tiles with full points, no result screen, every raider back.
    std::string state = "turn " + std::to_string(VelmorGame::TurnNumber);
    int raiders = 0;
    for (const auto& [name, object] : VelmorGame::CurrentLevel->ObjectList) {
      const auto a = std::dynamic_pointer_cast<VelmorActor>(object);
      if (!a) continue;
      if (a->Team == VelmorPlayer::TEAM_BADDIES && Fit(a)) ++raiders;
      if (a->Team != VelmorPlayer::TEAM_GOODIES) continue;
      if (!Fit(a) || a->ActionPoints != a->MaximumActionPoints) state += " " + name + " unfit";
    }
    state += " raiders " + std::to_string(raiders);
    freshState = state;
    freshGame = state == "turn 1 raiders 4" && !MissionOver();
  });

  const int code = Play({"--seed", "11"}, [&](const std::string& part) {
    if (part == "Update") ++steps_;
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 60000) VelmorGame::Terminate();
    if (ComputersTurn()) {
      platform::os::Clock::Advance((kStepsPerFrameWatching - 1) * VelmorGame::FixedDelta);
    }
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_TRUE(player.Done()) << "the game ended before the script";

  // Some of the player's shots found their raider in the open within range.
  int clearShots = 0;
  for (const Turn& turn : turns) {
    for (const Turn::Offer& offer : turn.offers) clearShots += offer.clear ? 1 : 0;
  }
  EXPECT_GE(clearShots, 1);

  // Four rounds at least were played in full before the mission ended.
  ASSERT_GE(squadTurns, kFullRounds + 1);
  ASSERT_GE(garrisonTurns, kFullRounds);
  for (int t = 0; t < squadTurns; ++t) {
    const Turn& turn = turns[static_cast<std::size_t>(t)];
    SCOPED_TRACE("squad turn " + std::to_string(t + 1) + " (game turn " +
                 std::to_string(turn.number) + ")");
    if (t > 0) {
      // Back within the bound, announced in the game and in the window.
      EXPECT_GT(turn.stepsToComeBack, 0);
      EXPECT_LE(turn.stepsToComeBack, kTurnBackSteps);
      EXPECT_EQ(turn.messageVisible, 1);
      EXPECT_EQ(turn.messageTitle, "Turn " + std::to_string(turn.number));
      EXPECT_EQ(turn.messageText, "Player Control");
      EXPECT_GT(turn.messageInk, 0.003);
      if (t < kFullRounds) {
        EXPECT_GT(turn.messageChange, 0.2);
      }
    }
    if (t >= kFullRounds) continue;
    // A raider in the open within the weapon's range is offered a real chance, above the rules'
    // least.
    for (const Turn::Offer& offer : turn.offers) {
      if (offer.clear) {
        EXPECT_GT(OfferedChance(offer.caption), VelmorAttackResult::MinHitChance)
            << offer.raider << " " << offer.caption;
      }
    }
    ASSERT_EQ(turn.soldiers.size(), 2u);
    for (const Turn::Soldier& s : turn.soldiers) {
      SCOPED_TRACE(s.name);
      EXPECT_EQ(s.selected, s.name);
      // The points are refilled at the turn's start and the HUD shows them.
      EXPECT_EQ(s.points, s.maximum);
      EXPECT_EQ(s.pointsCaption, std::to_string(s.maximum));
      // The overlay tints his reachable tiles green: greener than the same pixels before he was
      // selected, and than the floor beyond his reach where that is in view.
      EXPECT_GE(s.reachableSamples, 4);
      if (s.name != turn.selectedAtBack) {
        EXPECT_GT(s.greenReachable, s.greenReachableBefore + 10.0)
            << "reachable " << s.greenReachable << ", before " << s.greenReachableBefore;
      }
      if (s.beyondSamples >= 4) {
        EXPECT_GT(s.greenReachable, s.greenBeyond + 10.0)
            << "reachable " << s.greenReachable << ", beyond " << s.greenBeyond;
      }
      // The walk cost what its preview said (less when a raider coming into view cut it short).
      ASSERT_TRUE(s.walked);
      EXPECT_EQ(s.costText, "Move: " + std::to_string(s.previewCost) + "AP");
      EXPECT_GT(s.previewCost, 0);
      if (s.reachedTile) {
        EXPECT_EQ(s.after, s.before - s.previewCost);
      } else {
        EXPECT_LT(s.after, s.before);
        EXPECT_GT(s.after, s.before - s.previewCost);
      }
    }
  }

  // The result screen covered the scene with its panel and caption; "Main Menu" led back to the
  // menu, and the new game started afresh.
  EXPECT_TRUE(won || failed);
  EXPECT_EQ(ending, kSeedElevenEnding);
  ASSERT_GT(endPanel.Area(), 1000);
  EXPECT_TRUE(endInk);
  EXPECT_GT(endPanelChange, 0.3);
  EXPECT_TRUE(backAtMenu);
  EXPECT_TRUE(freshGame) << freshState;

  // scripts/long-play-shots keeps the player's turn coming back after rounds 1 and 3.
  if (const char* keep = std::getenv("VELMOR_LONG_PLAY_SHOTS")) {
    for (int round : {1, 3}) {
      KeepWindowPart(
          out_.File("back" + std::to_string(round) + ".png"),
          (std::filesystem::path(keep) / ("round" + std::to_string(round) + ".png")).string());
    }
  }
}

}  // namespace
}  // namespace velmor::test
