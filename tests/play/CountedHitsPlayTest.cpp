// Hit chances counted as a player meets them, through the X server: in the demo mission the
// sergeant presses Aimed Shot and clicks the raider, shot after shot from the same tile at the same
// raider, and the share of the game's "Attack: Soldier hit Raider" lines among the shots' lines
// must match the caption the pointer raised on the raider, within three standard deviations, at a
// low chance and a high one. The seed is fixed, so a run plays the same shots every time.
// The level's copy only sets the scene: the sergeant holds the raider's pistol (the yard is too
// small for his rifle to offer less than 90%), he has the points and rounds and the raider the
// health for every shot of the count in one turn (no turn passes, so nothing moves between shots,
// and the console has no command that would restore them), and the two stand where the caption
// offers the chance counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/debug/TDebugger.h"
#include "game/actors/VelmorActor.h"
#include "game/interface/VelmorHUD.h"
#include "game/shell/app/PlaySwitches.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/items/VelmorWeapon.h"
#include "gui/gadgets/VelmorGUIImageMapItems.h"
#include "gui/gadgets/VelmorGUITextOverlay.h"
#include "tests/play/NewGameSupport.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/PlayerScriptSupport.h"
#include "tests/play/ShotSupport.h"
#include "tests/play/SquadMoveSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Logs.h"

namespace velmor::test {
namespace {

// Shots counted at each chance, a shot costing the game about 45 steps: 100 keep a scene near a
// minute on a loaded machine, and three standard deviations of 100 shots (14 hits at 36%, 14 at
// 71%) tell a true caption from a false one such as the issue's nine hits in nine. The
// resolver's own count, a thousand shots without the window, is OrdersTest's.
constexpr int kShots = 100;

// The game's steps to each drawn frame.
constexpr int kStepsPerFrame = 4;

// The X button of the mouse wheel turned toward the player.
constexpr int kWheelBack = 5;

// The raider's health: more than every hit of the count takes.
constexpr int kRaiderHealth = 99999;

// One change to the level's copy (or the soldiers' library's): `from` replaced by `to` in `file`,
// the first after `after`.
struct Edit {
  std::string file, from, to, after;
};

// A scene of the count: the chance the caption should offer there, and the edits that set it.
struct Scene {
  const char* name;
  int offered;
  std::vector<Edit> edits;
};

constexpr const char* kLevel = "Levels/Demo/Level.xml";
constexpr const char* kLibrary = "Actors/ActorLibrary.xml";
constexpr const char* kRaider = "ActorName=\"Raider\"";
constexpr const char* kSergeant = "ActorName=\"Soldier\"";

std::ostream& operator<<(std::ostream& out, const Scene& scene) {
  return out << scene.name;
}

// The same change to the soldier's element in the level and to his record in the soldiers'
// library, from which the level's soldiers take their statistics.
std::vector<Edit> InBoth(const std::string& from, const std::string& to, const char* soldier) {
  return {{kLevel, from, to, soldier}, {kLibrary, from, to, soldier}};
}

// The scene every count needs, with the scene's own edits after it: the pistol in the sergeant's
// hand and his rifle on the floor in the yard's south-east corner, rounds and points for every
// shot, and a raider no shot of the count fells.
std::vector<Edit> CountedScene(const std::vector<std::vector<Edit>>& own) {
  const std::string health = std::to_string(kRaiderHealth);
  std::vector<std::vector<Edit>> all = {
      {{kLevel,
        R"(<Location Location="3" LocationXIndex="0" LocationYIndex="0" LocationWeaponActorName="Raider"/>)",
        R"(<Location Location="3" LocationXIndex="0" LocationYIndex="0" LocationWeaponActorName="Soldier"/>)",
        "EntityName=\"Pistol\""},
       {kLevel,
        R"(<Location Location="3" LocationXIndex="0" LocationYIndex="0" LocationWeaponActorName="Soldier"/>)",
        R"(<Location Location="1" LocationXIndex="0" LocationYIndex="0" LocationGroundPathNodeMapX="11" LocationGroundPathNodeMapZ="0"/>)",
        "EntityName=\"Rifle\""},
       {kLevel, R"(CurrentAmmo="12" MaximumAmmo="12")", R"(CurrentAmmo="999" MaximumAmmo="999")",
        "EntityName=\"Pistol\""}},
      InBoth(R"(MaximumActionPoints="60" ActionPoints="60")",
             R"(MaximumActionPoints="9999" ActionPoints="9999")", kSergeant),
      InBoth(R"(MaximumHitPoints="60" HitPoints="60")",
             "MaximumHitPoints=\"" + health + "\" HitPoints=\"" + health + "\"", kRaider),
  };
  all.insert(all.end(), own.begin(), own.end());
  std::vector<Edit> edits;
  for (const auto& part : all) edits.insert(edits.end(), part.begin(), part.end());
  return edits;
}

// The raider on the level's tile centred on (x, z) rather than on his shipped one.
std::vector<Edit> RaiderAt(const char* x, const char* z) {
  return {{kLevel, R"(XPosition="10.5000000" YPosition="0.00000000" ZPosition="10.5000000")",
           std::string("XPosition=\"") + x + "\" YPosition=\"0.00000000\" ZPosition=\"" + z + "\"",
           kRaider}};
}

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      // Eleven and a half metres off in the open, between the pistol's middle and far ranges: 71%.
      {"SeventyOnePercent", 71, CountedScene({RaiderAt("8.50000000", "10.5000000")})},
      // Across the yard's diagonal (46% for the range) from a sergeant untrained with a pistol at a
      // nimble raider (the skills take 10): 36%.
      {"ThirtySixPercent", 36,
       CountedScene(
           {RaiderAt("11.5000000", "11.5000000"),
            {{kLevel, R"(XPosition="1.50000000" YPosition="0.00000000" ZPosition="1.50000000")",
              R"(XPosition="0.500000000" YPosition="0.00000000" ZPosition="0.500000000")",
              kSergeant}},
            InBoth(R"(Handgun="55")", R"(Handgun="0")", kSergeant),
            InBoth(R"(Melee="60")", R"(Melee="100")", kRaider),
            InBoth(R"(Speed="55")", R"(Speed="100")", kRaider),
            InBoth(R"(Agility="50")", R"(Agility="100")", kRaider)})},
  };
  return scenes;
}

std::string LogFile() {
  return VelmorGame::DataFolder + "VDebug.txt";
}

std::size_t LogSize() {
  TDebugger::Flush();
  std::error_code error;
  const auto size = std::filesystem::file_size(LogFile(), error);
  return error ? 0 : static_cast<std::size_t>(size);
}

// The "Attack: Soldier ..." lines of the log after `from`.
std::vector<std::string> SergeantsAttacks(std::size_t from) {
  TDebugger::Flush();
  const std::string log = ReadFile(LogFile());
  std::vector<std::string> out;
  for (const std::string& line : LinesOf(log.substr(std::min(from, log.size())))) {
    if (line.rfind("Attack: Soldier ", 0) == 0) out.push_back(line);
  }
  return out;
}

std::pair<int, int> RaiderBody() {
  const auto raider = Actor("Raider");
  return WorldPixel(raider->XPos, raider->YPos + 1.0f, raider->ZPos);
}

bool Aiming() {
  return VelmorGame::ActionMode == VelmorGame::ACTIONMODE_ATTACK &&
         VelmorGame::AttackMode == VelmorGame::ATTACKMODE_AIMED;
}

// The raider's caption as the pointer on him shows it; empty while none is up.
std::string Caption() {
  const auto& text = Actor("Raider")->TargetTextOverlay;
  return text && text->Hidden == 0 ? text->GetCaption() : std::string();
}

// The shot has played out: the turn is the player's again, the sergeant is free and the raider
// is done flinching.
bool ShotOver() {
  return PlayerHasTurn() && Actor("Soldier")->ActionMode != VelmorActor::ACTIONMODE_BUSY &&
         Actor("Raider")->BusyMode == VelmorActor::BUSYMODE_NONE;
}

// The smallest window the options offer, with the lighting, shadows and glow switched off there,
// as a player on a slow machine sets them: less for the software rasteriser to draw, and nothing
// that changes a shot.
constexpr int kWindowWidth = 640, kWindowHeight = 480;

class CountedHitsPlayTest : public PlayTest, public ::testing::WithParamInterface<Scene> {
 protected:
  CountedHitsPlayTest() : PlayTest(kWindowWidth, kWindowHeight) {}

  void SetUp() override {
    PlayTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        WriteUserSettings("[Graphics]\r\nWindowed=1\r\nWidth=" + std::to_string(kWindowWidth) +
                          "\r\nHeight=" + std::to_string(kWindowHeight) +
                          "\r\nDynamicLighting=0\r\nDynamicShadows=0\r\nGlowEffects=0\r\n"));
    playswitches::Register();
    ASSERT_TRUE(DropOpeningCutscene());
    for (const Edit& e : GetParam().edits)
      ASSERT_TRUE(ReplaceInData(e.file, e.from, e.to, e.after));
  }
};

TEST_P(CountedHitsPlayTest, AimedShotsHitAsOftenAsTheCaptionSays) {
  const Scene& scene = GetParam();
  XTestInput hands;
  ASSERT_TRUE(hands.Ok()) << hands.Error();
  PlayerScript player(hands);
  std::vector<std::string> captions, weapons, outcomes;
  std::size_t logBefore = 0;
  int pointsBefore = 0, healthAtEnd = -1;
  player
      .WaitUntil(
          "the sergeant's turn",
          [] { return PlayerHasTurn() && VelmorGame::SelectedActor() == Actor("Soldier"); }, 900)
      .Wait(5);
  PutBriefingAway(player);
  // The camera drawn back as far as it goes with the mouse wheel and moved on over the yard with
  // the arrow key, so that both soldiers are in the picture.
  player.Move(kWindowWidth / 2, kWindowHeight / 3);
  for (int notch = 0; notch < 12; ++notch) {
    player.Click(kWindowWidth / 2, kWindowHeight / 3, kWheelBack);
  }
  const auto panOn = [&] {
    player.Do([&] { hands.Key("Up", true); }).Wait(3).Do([&] { hands.Key("Up", false); }).Wait(10);
  };
  panOn();
  const auto aimedShot = [] { return GadgetMiddle(*VelmorHUD::Button(VelmorHUD::AimedShot)); };
  for (int shot = 0; shot < kShots; ++shot) {
    // Aimed Shot pressed only while its mode is off (a press puts it off again); the pointer comes
    // onto the raider afresh (a pixel aside every other shot, so that it moves), and the caption
    // it raises is the chance the click fires at.
    player.OnlyIf([] { return !InScene(RaiderBody()); }, panOn)
        .OnlyIf([] { return !Aiming(); }, [&] { player.Click(aimedShot); })
        .WaitUntil("aimed-shot mode", Aiming, 60)
        .Move([shot] {
          auto at = RaiderBody();
          at.first += shot % 2;
          return at;
        })
        .WaitUntil(
            "the raider's caption", [] { return !Caption().empty(); }, 60)
        .Do([&] {
          const auto sergeant = Actor("Soldier");
          captions.push_back(Caption());
          weapons.push_back(sergeant->Weapon ? sergeant->Weapon->getName() : "");
          pointsBefore = sergeant->ActionPoints;
          logBefore = LogSize();
        })
        .Click(RaiderBody)
        .WaitUntil(
            "the shot paid for", [&] { return Actor("Soldier")->ActionPoints < pointsBefore; }, 120)
        .WaitUntil("the shot played out", ShotOver, 300)
        .WaitUntil(
            "the shot's Attack: line", [&] { return !SergeantsAttacks(logBefore).empty(); }, 300)
        .Do([&] {
          const std::vector<std::string> lines = SergeantsAttacks(logBefore);
          outcomes.push_back(lines.size() == 1 ? lines.front()
                                               : std::to_string(lines.size()) + " lines");
        });
  }
  player.Do([&] { healthAtEnd = Actor("Raider")->HitPoints; });

  const int code =
      Play({"--seed", "5", "--mission", "Missions/Demo/Mission.xml"}, [&](const std::string& part) {
        if (part != "Render") return;
        // Each drawn frame spans several of the game's steps, as on a machine that draws fewer
        // frames a second than the game steps: its loop runs the steps due before it draws.
        platform::os::Clock::Advance((kStepsPerFrame - 1) * VelmorGame::FixedDelta);
        hands.UseWindow(GameXWindow());
        if (player.Advance() || player.Frames() > kShots * 100) VelmorGame::Terminate();
      });
  ASSERT_EQ(code, 0);
  ASSERT_EQ(player.Failure(), "");
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kShots));
  int hits = 0, lost = 0;
  for (int i = 0; i < kShots; ++i) {
    SCOPED_TRACE("shot " + std::to_string(i + 1));
    EXPECT_EQ(weapons[i], "Pistol");
    // Every shot was offered at the scene's chance.
    EXPECT_EQ(OfferedChance(captions[i]), scene.offered) << captions[i];
    // Each shot is one line: a miss, or a hit that cost the raider health.
    const std::string& line = outcomes[i];
    const std::string hit = "Attack: Soldier hit Raider: ";
    if (line.rfind(hit, 0) == 0) {
      const int loss = std::atoi(line.c_str() + hit.size());
      EXPECT_GT(loss, 0) << line;
      lost += loss;
      ++hits;
    } else {
      EXPECT_EQ(line, "Attack: Soldier missed Raider");
    }
  }
  // The lines tell what the shots did: the raider lost the health they name.
  EXPECT_EQ(healthAtEnd, kRaiderHealth - lost);
  const double p = scene.offered / 100.0;
  const double sigma = std::sqrt(kShots * p * (1.0 - p));
  EXPECT_NEAR(hits, kShots * p, 3.0 * sigma)
      << hits << " hits in " << kShots << " shots offered at " << scene.offered << "%";
}

INSTANTIATE_TEST_SUITE_P(Scenes, CountedHitsPlayTest, ::testing::ValuesIn(Scenes()),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmor::test
