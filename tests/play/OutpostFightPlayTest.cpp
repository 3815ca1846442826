// Outpost played from the main menu as a person plays it, every step a mouse move or click through
// the X server and the mission's data and rules as they ship, to see both sides fight. Each squad
// turn every soldier in turn is selected from the HUD; one with a raider in the open 3 to 6 tiles
// away, his line of fire clear, takes an aimed shot at him; the others walk toward the raiders
// (never nearer than the shooting distance) and shoot if a walk brings one into that range. After
// that first shot the player only ends his turns, so that the raiders, the knife raider too, come
// to fight. The test checks that such a shot offers a real chance (well above the 5% minimum),
// that the shot is resolved with the chance its caption showed and writes its "Attack:" line, and
// that in the garrison's turns the computer's raiders shoot at the squad and the knife raider
// strikes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/interface/VelmorHUD.h"
#include "game/script/cutscenes/VelmorCutscene.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/mission/VelmorMission.h"
#include "gui/gadgets/VelmorGUIGadget.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "platform/os/Clock.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ShotSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

using Screens = VelmorInterfaceManager;
using ActorPtr = std::shared_ptr<VelmorActor>;
using NodePtr = std::shared_ptr<VelmorPathNode>;

const std::vector<std::string> kSquad = {"Hale", "Moss", "Reyes", "Vance"};
const std::vector<std::string> kGarrison = {"Brask", "Kell", "Orsk", "Vrell"};
// The raider whose only weapon is a knife.
const std::string kKnife = "Vrell";
// The squad turns played at most; the test stops sooner once it has seen what it looks for.
constexpr int kMostTurns = 9;
// The shooting distance a player picks for a telling shot, in tiles (metres).
constexpr float kNearest = 3.0f, kFarthest = 6.0f;
// The bound on a garrison's turn, in the game's steps of 1/100 s.
constexpr int kTurnBackSteps = 6000;
constexpr int kStepsPerFrameWatching = 8;

std::string Log() {
  TDebugger::Flush();
  return ReadFile(VelmorGame::DataFolder + "VDebug.txt");
}

bool Fit(const ActorPtr& a) {
  return a && a->Enabled == 1 && a->IsDead() == 0 && a->IsStunned() == 0 && a->HitPoints > 0;
}

std::pair<int, int> RaiderPixel(const VelmorActor& raider) {
  return WorldPixel(raider.XPos, raider.YPos + 1.0f, raider.ZPos);
}

// A pixel a click reaches in the scene: inside the window and above the HUD's bar.
bool InScene(std::pair<int, int> p) {
  int bottom = VelmorGame::GraphicsEngine->gHeight;
  for (const char* name : {"UnitNameLabel", "MoveCaption"}) {
    if (const VelmorGUIGadget* g = Gadget(Screens::MainGameHUD, name)) {
      bottom = std::min(bottom, BoxOf(*g).y0);
    }
  }
  if (const auto end = VelmorHUD::EndTurnButton()) bottom = std::min(bottom, BoxOf(*end).y0);
  if (!(p.first > 40 && p.first < VelmorGame::GraphicsEngine->gWidth - 40 && p.second > 40 &&
        p.second < bottom - 24)) {
    return false;
  }
  for (const char* name : {"ActionPreviewCanvas", "ShowHideMissionButton", "MenuButton",
                           "ScannerButton", "BigFadingMessageWindow", "CurrentMissionWindow"}) {
    const VelmorGUIGadget* g = Gadget(Screens::MainGameHUD, name);
    if (!g || (g->Hidden != 0 && std::string(name) != "ActionPreviewCanvas")) continue;
    const PixelBox box = BoxOf(*g);
    if (p.first > box.x0 - 12 && p.first < box.x1 + 12 && p.second > box.y0 - 12 &&
        p.second < box.y1 + 12) {
      return false;
    }
  }
  return true;
}

float Apart(const VelmorActor& a, const VelmorActor& b) {
  return std::hypot(a.XPos - b.XPos, a.ZPos - b.ZPos);
}

// The raider a player shoots at: one the soldier sees, fit, 3 to 6 tiles off, in the open and
// where the pointer reaches him; empty when there is none or the soldier cannot pay the shot.
std::string ShotInTheOpen(const std::string& name) {
  const auto soldier = Actor(name);
  if (!Fit(soldier) || soldier->CanAffordActionPoints(
                           soldier->GetAttackActionPoints(VelmorActor::ATTACKMODE_AIMED)) == 0) {
    return {};
  }
  for (const auto& [seenName, seen] : soldier->VisibleActors) {
    const auto raider = seen.lock();
    if (!raider || raider->Team != VelmorPlayer::TEAM_BADDIES || !Fit(raider) ||
        raider->Visible != 1) {
      continue;
    }
    const float d = Apart(*soldier, *raider);
    if (d < kNearest || d > kFarthest || !InScene(RaiderPixel(*raider))) continue;
    if (InTheOpen(*soldier, *raider)) return raider->getName();
  }
  return {};
}

// The tile a player walks the soldier to: reachable with an aimed shot's points left, free, where
// a click finds it, nearest the raiders but no nearer to any than the shooting distance.
NodePtr WalkTarget(const VelmorActor& soldier, const std::vector<NodePtr>& tried) {
  const auto& grid = *VelmorGame::CurrentLevel->PathSystem;
  const int keep = soldier.GetAttackActionPoints(VelmorActor::ATTACKMODE_AIMED);
  NodePtr best;
  float bestScore = 1e9f;
  for (const auto& node : grid.ViableNodes) {
    if (!node || node == soldier.PathNode) continue;
    if (node->OccupiedByVisibleActor != 0 || node->OccupiedByInvisibleActor != 0 ||
        node->OccupiedByUnseenActor != 0 || node->OccupiedByEntity != 0) {
      continue;
    }
    if (std::find(tried.begin(), tried.end(), node) != tried.end()) continue;
    if (soldier.ActionPoints - VelmorPathSystem::GetMoveCost(*node) < keep) continue;
    if (!InScene(WorldPixel(node->X, node->Y[0] + 0.02f, node->Z))) continue;
    float nearest = 1e9f;
    for (const std::string& r : kGarrison) {
      const auto raider = Actor(r);
      if (Fit(raider))
        nearest = std::min(nearest, std::hypot(raider->XPos - node->X, raider->ZPos - node->Z));
    }
    if (nearest < kNearest + 0.5f) continue;
    if (nearest < bestScore) bestScore = nearest, best = node;
  }
  return best;
}

// One shot a player took and what came of it.
struct Shot {
  std::string soldier, raider, caption;
  float distance = 0;
  // The chances the game held for that shot from the click until it was resolved.
  std::set<int> chancesInFlight;
  std::string attackLine;
};

class OutpostFightPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    playswitches::Register();
  }

  // The soldier selected from the HUD's next-unit button (which also brings him into view), then
  // move mode with his reachable tiles.
  void Select(PlayerScript& player, const std::string& name) {
    for (int press = 0; press < 4; ++press) {
      player.OnlyIf(
          [name] { return SquadsTurn() && SelectedName() != name; },
          [&player] {
            player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::NextUnit)); })
                .Wait(10)
                .WaitUntil("the next soldier", SquadsTurn, 300);
          });
    }
    player.OnlyIf([name] { return SquadsTurn() && SelectedName() == name; },
                  [&player] {
                    player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::Move)); })
                        .WaitUntil(
                            "move mode",
                            [] {
                              return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_MOVE &&
                                     SquadsTurn();
                            },
                            120)
                        .Wait(20);
                  });
  }

  // A tile clicked once for the walk's preview, again to walk there.
  void Walk(PlayerScript& player, const std::string& name) {
    auto tried = std::make_shared<std::vector<NodePtr>>();
    auto target = std::make_shared<NodePtr>();
    auto waited = std::make_shared<int>(0);
    auto busy = std::make_shared<bool>(false);
    const auto tile = [target] {
      const VelmorPathNode& n = **target;
      return WorldPixel(n.X, n.Y[0] + 0.02f, n.Z);
    };
    player
        .Do([name, tried, target, waited, busy] {
          *target = nullptr;
          *waited = 0;
          *busy = false;
          const auto soldier = Actor(name);
          if (!Fit(soldier) || SelectedName() != name || !SquadsTurn() ||
              VelmorGame::ActionMode != VelmorGame::ACTIONMODE_MOVE) {
            return;
          }
          *target = WalkTarget(*soldier, *tried);
          if (*target) tried->push_back(*target);
        })
        .OnlyIf(
            [target] { return *target != nullptr; },
            [&player, tile, waited, busy] {
              player.Move([] { return std::make_pair(8, 8); })
                  .Wait(3)
                  .Click(tile)
                  .WaitUntil(
                      "the walk's preview or none",
                      [waited] {
                        return VelmorGame::CurrentLevel->PathSystem->CurrentEndNode != nullptr ||
                               ++*waited > 40;
                      },
                      60)
                  .Wait(3)
                  .Click(tile)
                  .WaitUntil(
                      "the walk played",
                      [busy] {
                        if (VelmorGame::IsBusy() == 1) *busy = true;
                        return MissionOver() || (*busy && SquadsTurn()) ||
                               (!*busy && SquadsTurn() && VelmorGame::IsBusy() == 0 &&
                                VelmorGame::CurrentLevel->PathSystem->CurrentEndNode == nullptr);
                      },
                      1500)
                  .Wait(5);
            });
  }

  // An aimed shot from the HUD at the raider in the open: the pointer on him shows the caption,
  // a click fires; the chance the game holds is sampled every frame until the shot is resolved.
  void TakeShot(PlayerScript& player, const std::string& name) {
    auto target = std::make_shared<std::string>();
    auto logBefore = std::make_shared<std::size_t>(0);
    player.Do([name, target] { *target = ShotInTheOpen(name); })
        .OnlyIf(
            [target] { return !target->empty(); },
            [&, this, name, target, logBefore] {
              player.Click([] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); })
                  .WaitUntil(
                      "attack mode",
                      [] { return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK; }, 60)
                  .Move([target] { return RaiderPixel(*Actor(*target)); })
                  .Wait(4)
                  .Do([this, name, target, logBefore] {
                    Shot shot;
                    shot.soldier = name;
                    shot.raider = *target;
                    shot.distance = Apart(*Actor(name), *Actor(*target));
                    const auto& caption = Actor(*target)->TargetTextOverlay;
                    if (caption && caption->Hidden == 0) shot.caption = caption->GetCaption();
                    shots_.push_back(shot);
                    *logBefore = Log().size();
                    inFlight_ = true;
                  })
                  .Click([target] { return RaiderPixel(*Actor(*target)); })
                  .WaitUntil(
                      "the shot resolved",
                      [this, name, logBefore] {
                        const std::string log = Log();
                        const std::size_t at =
                            log.find("Attack: " + name + " ", std::min(*logBefore, log.size()));
                        if (at == std::string::npos) return MissionOver();
                        shots_.back().attackLine =
                            log.substr(at, log.find_first_of("\r\n", at) - at);
                        inFlight_ = false;
                        return true;
                      },
                      900)
                  .Do([this] { inFlight_ = false; })
                  .WaitUntil(
                      "the squad's turn again", [] { return SquadsTurn() || MissionOver(); }, 900);
            });
  }

  // The turn ended from the HUD's button and its question.
  void EndTheTurn(PlayerScript& player) {
    player
        .WaitUntil(
            "the squad's turn", [] { return SquadsTurn() || MissionOver(); }, 900)
        .Click([] {
          if (MissionOver()) return std::make_pair(1, 1);
          return GadgetMiddle(*VelmorHUD::EndTurnButton());
        })
        .WaitUntil(
            "the end-turn question", [] { return Shown(Screens::EndTurn) || MissionOver(); }, 60)
        .Click([] {
          if (MissionOver()) return std::make_pair(1, 1);
          return GadgetMiddle(*Gadget(Screens::EndTurn, "YesButton"));
        })
        .WaitUntil(
            "the garrison's turn", [] { return MissionOver() || ComputersTurn(); }, 300)
        .WaitUntil(
            "the squad's turn back", [] { return MissionOver() || SquadsTurn(); }, kTurnBackSteps);
  }

  // Sampled while a shot is in flight.
  void SampleShot() {
    if (!inFlight_ || shots_.empty()) return;
    const auto soldier = Actor(shots_.back().soldier), raider = Actor(shots_.back().raider);
    if (!soldier || !raider) return;
    shots_.back().chancesInFlight.insert(
        static_cast<int>(VelmorAttackResult::CalculateActorHitChance(*soldier, *raider)));
  }

  std::vector<Shot> shots_;
  bool inFlight_ = false;
};

// True when the log holds an order of the raider's to attack a soldier of the squad in the mode,
// followed by a resolved attack of his.
bool Fought(const std::string& log, const std::string& raider, int mode) {
  for (const std::string& soldier : kSquad) {
    const std::size_t order =
        log.find("AI order: " + raider + " AttackActor " + std::to_string(mode) + " " + soldier);
    if (order != std::string::npos &&
        log.find("Attack: " + raider + " ", order) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The log's orders of the computer and resolved attacks, one a line, to tell what the game did.
std::string OrdersAndAttacks(const std::string& log) {
  std::string out;
  for (const std::string& line : LinesOf(log)) {
    if (line.rfind("AI order: ", 0) == 0 || line.rfind("Attack: ", 0) == 0 ||
        line.rfind("Soldier AI", 0) == 0) {
      out += line + "\n";
    }
  }
  return out;
}

bool GarrisonShot(const std::string& log) {
  for (const std::string& raider : kGarrison) {
    for (int mode : {VelmorActor::ATTACKMODE_AIMED, VelmorActor::ATTACKMODE_SNAPSHOT}) {
      if (Fought(log, raider, mode)) return true;
    }
  }
  return false;
}

TEST_F(OutpostFightPlayTest, ShotsInTheOpenOfferRealChancesAndTheGarrisonShootsAndStrikes) {
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  // Enough seen: a shot of the player's in the open, the garrison's shots and the knife's blow.
  const auto seenEnough = [this] {
    const std::string log = Log();
    return !shots_.empty() && GarrisonShot(log) &&
           Fought(log, kKnife, VelmorActor::ATTACKMODE_MELEE);
  };

  OpenANewGame(player);

  for (int t = 0; t < kMostTurns; ++t) {
    player.OnlyIf(
        [seenEnough] { return !MissionOver() && !seenEnough(); },
        [&, this] {
          for (const std::string& name : kSquad) {
            player.OnlyIf(
                [this, name] { return shots_.empty() && SquadsTurn() && Fit(Actor(name)); },
                [&, this, name] {
                  Select(player, name);
                  for (int walk = 0; walk < 2; ++walk) {
                    player.OnlyIf(
                        [name] {
                          return SquadsTurn() && SelectedName() == name &&
                                 ShotInTheOpen(name).empty();
                        },
                        [&, this, name] { Walk(player, name); });
                  }
                  player.OnlyIf([name] { return SquadsTurn() && SelectedName() == name; },
                                [&, this, name] { TakeShot(player, name); });
                });
          }
          EndTheTurn(player);
        });
  }

  // The game's log as it stands at the script's end (the game's folder goes with the game).
  std::string log;
  player.Do([&log] { log = Log(); });

  const int code = Play({"--seed", "11"}, [&](const std::string& part) {
    if (part == "Update") SampleShot();
    if (part != "Render") return;
    hands.UseWindow(GameXWindow());
    if (player.Advance() || player.Frames() > 40000) VelmorGame::Terminate();
    if (ComputersTurn()) {
      platform::os::Clock::Advance((kStepsPerFrameWatching - 1) * VelmorGame::FixedDelta);
    }
  });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");

  // The player found a raider in the open at the shooting distance and shot at him.
  ASSERT_FALSE(shots_.empty()) << "no raider in the open within reach\n" << OrdersAndAttacks(log);
  for (const Shot& shot : shots_) {
    SCOPED_TRACE(shot.soldier + " at " + shot.raider + ", " + std::to_string(shot.distance) +
                 " tiles");
    // The caption offers a real chance, well above the minimum.
    const int shown = OfferedChance(shot.caption);
    ASSERT_GE(shown, 0) << shot.caption;
    EXPECT_GE(shown, 5 * VelmorAttackResult::MinHitChance) << shot.caption;
    // The shot was resolved with the chance shown, and the log tells what came of it.
    EXPECT_EQ(shot.chancesInFlight, std::set<int>{shown});
    EXPECT_TRUE(
        shot.attackLine == "Attack: " + shot.soldier + " missed " + shot.raider ||
        shot.attackLine.rfind("Attack: " + shot.soldier + " hit " + shot.raider + ": ", 0) == 0)
        << shot.attackLine;
  }
  // The garrison fought: a raider ordered a shot at a soldier and it was resolved, and the knife
  // raider struck one.
  EXPECT_TRUE(GarrisonShot(log)) << OrdersAndAttacks(log);
  EXPECT_TRUE(Fought(log, kKnife, VelmorActor::ATTACKMODE_MELEE)) << OrdersAndAttacks(log);
}

}  // namespace
}  // namespace velmor::test
