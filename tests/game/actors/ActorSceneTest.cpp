// The demo soldiers in a running (headless) 3D engine: their models and animations loaded from
// their definition files, the animation each state plays on both models, the triggers fired on the
// step clock, pausing and resuming, and the physics sight lines between soldiers across open
// ground and through a wall.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "engine/render/entities/Velmor3DActor.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/physics/VelmorStaticBody.h"
#include "engine/render/resources/VelmorTexture.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "game/actors/VelmorActor.h"
#include "game/actors/VelmorActorObjectLibrary.h"
#include "game/combat/VelmorAttackResult.h"
#include "game/interface/GameScreenNotices.h"
#include "game/interface/VelmorActorIDCard.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/services/VelmorGameServices.h"
#include "game/shell/settings/VelmorGameSettings.h"
#include "game/tactics/VelmorMousePickController.h"
#include "game/tactics/VelmorPlayer.h"
#include "game/tactics/actions/VelmorActorActionQueue.h"
#include "game/tactics/actions/VelmorProspectiveActorState.h"
#include "game/tactics/control/VelmorHumanPlayerController.h"
#include "game/tactics/grid/VelmorPathNode.h"
#include "game/tactics/grid/VelmorPathSystem.h"
#include "game/world/ScreenNotices.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorArea.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/level/VelmorOcclusionController.h"
#include "gui/gadgets/VelmorGUIImageOverlay.h"
#include "platform/os/Clock.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/Files.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace velmor::test {
namespace {

class ActorSceneTest : public DemoDataGraphicsTest {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    // The soldiers' cards are the screens': the game installs them when its game object is made.
    InstallGameScreenNotices();
    // Animations at the speeds their files give.
    VelmorGameSettings::DisableFastMovement();
    // The soldiers' library, which the placed soldiers name, as the game loads it.
    VelmorActorObjectLibrary::Main().LoadLibrary("Actors/ActorLibrary.xml");
  }
  void TearDown() override {
    VelmorGame::MODE_DEV = 0;
    VelmorGame::CurrentPlayer.reset();
    VelmorGame::CurrentLevel.reset();
    for (auto& s : soldiers_) s->Destroy();
    soldiers_.clear();
    bodies_.clear();
    meshes_.clear();
    ScreenNotices::Install(nullptr);
    DemoDataGraphicsTest::TearDown();
  }

  // A demo soldier from its team's file, standing at (x, 0, z).
  std::shared_ptr<VelmorActor> Soldier(const char* file, float x, float z) {
    auto s = VelmorActor::ImportFromFile(std::string("Actors/") + file);
    EXPECT_TRUE(s);
    if (!s) return nullptr;
    s->XPos = x;
    s->ZPos = z;
    s->Instantiate(1);
    soldiers_.push_back(s);
    return s;
  }

  // A static box (a wall) with its base centred at (x, 0, z), tagged with a name.
  void Box(float x, float z, float width, float height, float depth, const std::string& tag = "") {
    auto mesh = engine_->CreateBox(width, height, depth, 0);
    mesh->TVMeshHandle->SetPosition(x, height / 2.0f, z);
    auto body = engine_->CreateStaticBodyFromMesh(*mesh, 0, 0);
    if (!tag.empty()) body->SetTag(tag);
    bodies_.push_back(body);
    meshes_.push_back(mesh);
  }

  // A crate of 1 x 1 x 1 standing at (8, 0, 1.5), with no body of its own.
  static void PlaceCrate(VelmorEntity& crate) {
    crate.Name = "Crate";
    crate.XPos = 8.0f;
    crate.ZPos = 1.5f;
    crate.StaticBoxMin = {-0.5f, 0.0f, -0.5f};
    crate.StaticBoxMax = {0.5f, 1.0f, 0.5f};
  }

  static std::string Playing(const std::shared_ptr<Velmor3DActor>& model) {
    return model ? model->GetAnimationName(model->GetCurrentAnimation()) : "(none)";
  }

  std::vector<std::shared_ptr<VelmorActor>> soldiers_;
  std::vector<std::shared_ptr<VelmorStaticBody>> bodies_;
  std::vector<std::shared_ptr<Velmor3DMesh>> meshes_;
};

TEST_F(ActorSceneTest, TheDemoSoldierLoadsWithItsModelsAnimationsAndBody) {
  auto s = Soldier("BlueSoldier.xml", 3.0f, 4.0f);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->BaseActor);
  ASSERT_TRUE(s->ShadowActor);
  ASSERT_TRUE(s->Pivot);
  EXPECT_EQ(s->Team, 1);
  EXPECT_GE(s->CountAnimations(), 40);
  EXPECT_EQ(s->ShadowActor->GetAnimationCount(), s->BaseActor->GetAnimationCount());
  // Every category the file names found its animation.
  for (std::size_t c = 0; c < s->AnimCategoryName.size(); ++c) {
    if (s->AnimCategoryName[c].empty()) continue;
    const int id = s->AnimCategoryID[c];
    ASSERT_GE(id, 0) << VelmorActor::kCategoryNames[c];
    EXPECT_EQ(s->GetAnimationName(id), s->AnimCategoryName[c]);
  }
  EXPECT_EQ(s->GetAnimationName(s->AnimCategoryID[0]), "Stand_Idle");
  // The body's box from the model: about a man's height, around where he stands.
  EXPECT_NEAR(s->StaticBoxMax.y, 1.89f, 0.05f);
  EXPECT_NEAR(s->StaticBoxMin.y, 0.0f, 0.05f);
  // The box is the body's own, about his feet: what uses it adds it to where he stands (his
  // place is not counted in it a second time).
  for (float lo : {s->StaticBoxMin.x, s->StaticBoxMin.z}) {
    EXPECT_LT(lo, 0.0f);
    EXPECT_GT(lo, -0.6f);
  }
  for (float hi : {s->StaticBoxMax.x, s->StaticBoxMax.z}) {
    EXPECT_GT(hi, 0.0f);
    EXPECT_LT(hi, 0.6f);
  }
  float x = 0, y = 0, z = 0;
  s->GetCenterPoint(x, y, z);
  EXPECT_NEAR(y, 0.95f, 0.05f);
  EXPECT_EQ(x, 3.0f);
  s->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(x, 3.0f, 1e-4f);
  EXPECT_NEAR(z, 4.0f, 1e-4f);
  // The eye-line bone is found; the file's measured eyes are used.
  EXPECT_GT(s->EyelineBoneID, 0);
  EXPECT_EQ(s->GetCurrentEyePosition().y, 1.65f);
  // Instantiating for play started the idle.
  EXPECT_EQ(Playing(s->BaseActor), "Stand_Idle");
  EXPECT_EQ(s->VisiblyIdling, 1);
  EXPECT_EQ(s->Instantiate(1), 0);  // once only
}

// A soldier whose library entry borrows another entry's animation settings: the game's start-up
// gives the entry the source's tables (and writes them to the library), so a soldier placed from a
// definition file of its own, with no animations in it, plays the source's.
TEST_F(ActorSceneTest, ADefinitionThatBorrowsAnotherSoldiersAnimationsPlaysThem) {
  TempDir data;
  std::filesystem::copy(DemoData(), data.Path(), std::filesystem::copy_options::recursive);
  WorkingFolder running(data.Path());
  VelmorGraphicsEngine::SetBaseFolder(data.Dir());
  // The soldier's element with its animations taken out, renamed and set to borrow them.
  const auto borrower = [](std::string element, const std::string& renamed) {
    const std::size_t from = element.find("<Animations>");
    const std::size_t to = element.find("</Animations>");
    EXPECT_NE(from, std::string::npos);
    if (from == std::string::npos || to == std::string::npos) return element;
    element.erase(from, to + std::string("</Animations>").size() - from);
    const std::string name = "CatalogueName=\"Soldier\"";
    element.replace(element.find(name), name.size(),
                    renamed + " CopyAnimActorCategory=\"Soldiers\" CopyAnimActorName=\"Soldier\"");
    return element;
  };
  const std::string library = ReadFile(data.File("Actors/ActorLibrary.xml"));
  const std::size_t first = library.find("<VelmorActor ");
  const std::size_t end =
      library.find("</VelmorActor>", first) + std::string("</VelmorActor>").size();
  std::string entry = borrower(library.substr(first, end - first), "CatalogueName=\"Borrower\"");
  entry.replace(entry.find("LibraryName=\"Soldier\""),
                std::string("LibraryName=\"Soldier\"").size(), "LibraryName=\"Borrower\"");
  WriteFile(data.File("Actors/ActorLibrary.xml"),
            library.substr(0, end) + "\n  " + entry + library.substr(end));
  const std::string file = ReadFile(data.File("Actors/BlueSoldier.xml"));
  WriteFile(data.File("Actors/Borrower.xml"), borrower(file, "CatalogueName=\"Borrower\""));

  velmor::gameservices::LoadObjectLibraries(0);

  auto s = Soldier("Borrower.xml", 3.0f, 4.0f);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->CatalogueName, "Borrower");
  EXPECT_EQ(s->GetAnimationName(s->AnimCategoryID[0]), "Stand_Idle");
  EXPECT_EQ(Playing(s->BaseActor), "Stand_Idle");
  EXPECT_EQ(Playing(s->ShadowActor), "Stand_Idle");
  // The triggers are the entry's own copies, with the source's times and classes.
  const auto source = VelmorActor::LoadFromLibrary("Soldiers", "Soldier");
  ASSERT_TRUE(source);
  EXPECT_EQ(s->AnimCategoryName, source->AnimCategoryName);
  EXPECT_EQ(s->AnimCategorySpeed, source->AnimCategorySpeed);
  std::size_t triggers = 0;
  for (std::size_t c = 0; c < s->AnimCategoryTriggers.size(); ++c) {
    ASSERT_EQ(s->AnimCategoryTriggers[c].size(), source->AnimCategoryTriggers[c].size());
    for (std::size_t i = 0; i < s->AnimCategoryTriggers[c].size(); ++i, ++triggers) {
      EXPECT_EQ(s->AnimCategoryTriggers[c][i].Class, source->AnimCategoryTriggers[c][i].Class);
      EXPECT_EQ(s->AnimCategoryTriggers[c][i].Time, source->AnimCategoryTriggers[c][i].Time);
    }
  }
  EXPECT_GT(triggers, 0u);
  // The library file keeps what the entry took: the next start reads it back.
  const std::string saved = ReadFile(data.File("Actors/ActorLibrary.xml"));
  const std::size_t at = saved.find("LibraryName=\"Borrower\"");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(saved.find("Stand_Idle", at), std::string::npos);
  VelmorGraphicsEngine::SetBaseFolder(DemoData());
}

TEST_F(ActorSceneTest, EachStanceAndWeaponPlaysItsAnimationOnBothModels) {
  auto s = Soldier("RedSoldier.xml", 0.0f, 0.0f);
  ASSERT_TRUE(s && s->BaseActor && s->ShadowActor);
  struct Case {
    int weaponStance, stance;
    const char *idle, *walk, *attack;
  };
  const Case cases[] = {
      {1, VelmorActor::STANCE_STANDING, "Stand_Idle", "Stand_Walk", "Stand_Punch"},
      {1, VelmorActor::STANCE_RUNNING, "Stand_Idle", "Stand_Run", "Stand_Punch"},
      {1, VelmorActor::STANCE_DUCKED, "Duck_Idle", "Duck_Walk", "Duck_Punch"},
      {1, VelmorActor::STANCE_PRONE, "Prone_Idle", "Prone_Crawl", "Prone_Punch"},
      {3, VelmorActor::STANCE_STANDING, "Rifle_Stand_Idle", "Rifle_Stand_Walk",
       "Rifle_Stand_FireAuto"},
      {3, VelmorActor::STANCE_DUCKED, "Rifle_Duck_Idle", "Rifle_Duck_Walk", "Rifle_Duck_FireAuto"},
      {3, VelmorActor::STANCE_UNABLETOLIEPRONE, "Rifle_Duck_Idle", "Rifle_Duck_Walk",
       "Rifle_Duck_FireAuto"},
      {3, VelmorActor::STANCE_PRONE, "Rifle_Prone_Idle", "Rifle_Prone_Crawl",
       "Rifle_Prone_FireAuto"},
      {2, VelmorActor::STANCE_PRONE, "Rifle_Prone_Idle", "Rifle_Prone_Crawl",
       "Rifle_Prone_FireAuto"},
  };
  s->AttackMode = VelmorActor::ATTACKMODE_AUTO;
  for (const Case& c : cases) {
    s->WeaponStance = c.weaponStance;
    s->Stance = c.stance;
    s->BeginIdleAnimation(0);
    EXPECT_EQ(Playing(s->BaseActor), c.idle);
    EXPECT_EQ(Playing(s->ShadowActor), c.idle);
    EXPECT_EQ(s->VisiblyIdling, 1);
    s->BeginWalkAnimation(1.0f);
    EXPECT_EQ(Playing(s->BaseActor), c.walk);
    EXPECT_EQ(Playing(s->ShadowActor), c.walk);
    EXPECT_EQ(s->VisiblyIdling, 0);
    s->BeginAttackAnimation(0);
    EXPECT_EQ(Playing(s->BaseActor), c.attack) << c.weaponStance << "/" << c.stance;
    EXPECT_EQ(Playing(s->ShadowActor), c.attack);
  }
  s->WeaponStance = VelmorActor::WEAPONSTANCE_WEAPON2;
  s->Stance = VelmorActor::STANCE_STANDING;
  s->BeginReloadAnimation();
  EXPECT_EQ(Playing(s->BaseActor), "Rifle_Stand_Reload");
  s->BeginGetHitAnimation(VelmorActor::HITDIRECTION_BACK);
  EXPECT_EQ(Playing(s->BaseActor), "Stand_Hit_Back");
  // A second hit keeps the first reaction.
  s->BeginGetHitAnimation(VelmorActor::HITDIRECTION_FRONT);
  EXPECT_EQ(Playing(s->BaseActor), "Stand_Hit_Back");
  s->BeginGetHitAndFallAnimation(VelmorActor::HITDIRECTION_FRONT, 0);
  EXPECT_EQ(Playing(s->BaseActor), "Stand_Fall_Backward");
  EXPECT_EQ(s->DeathDirection, VelmorActor::HITDIRECTION_FRONT);
  // Lying down there is no fall: the category stays.
  s->Stance = VelmorActor::STANCE_PRONE;
  const int before = s->CurrentAnimationCategory;
  s->BeginGetHitAndFallAnimation(VelmorActor::HITDIRECTION_BACK, 1);
  EXPECT_EQ(s->CurrentAnimationCategory, before);
  s->BeginStanceChangeAnimation(VelmorActor::STANCE_PRONE, VelmorActor::STANCE_STANDING);
  EXPECT_EQ(Playing(s->BaseActor), "Prone_To_Stand");
  // 25 frames at 30 a second; twice as fast with fast movement.
  EXPECT_NEAR(s->GetStanceChangeAnimationDuration(2, 0), 26.0f / 30.0f, 0.05f);
  VelmorGameSettings::EnableFastMovement();
  EXPECT_NEAR(s->GetStanceChangeAnimationDuration(2, 0), 13.0f / 30.0f, 0.05f);
  VelmorGameSettings::DisableFastMovement();
  s->BeginUseAnimation();
  EXPECT_EQ(Playing(s->BaseActor), "Use");
}

// What a level's resource list takes from a soldier: his models, his sounds and the texture his
// uniform's brush paints him with, and no empty name for a sound he has not.
TEST_F(ActorSceneTest, TheResourceListNamesTheModelAndItsBrushFilesAndNoEmptyName) {
  // The brushes the soldier's file names, as the game loads them at start.
  VelmorBrushObjectLibrary::Main().LoadLibrary("Brushes/BrushLibrary.xml");
  auto s = Soldier("BlueSoldier.xml", 3.0f, 4.0f);
  ASSERT_TRUE(s && s->BaseActor);
  std::map<std::string, std::string> list;
  s->ExportResourceList(list);
  EXPECT_EQ(list.count(s->BaseActorFilenameAndPath), 1u);
  EXPECT_EQ(list.count("Textures/Soldiers/BlueUniform.png"), 1u);
  EXPECT_EQ(list.count(""), 0u);
}

TEST_F(ActorSceneTest, TriggersFireAtTheirFramesOnTheStepClock) {
  ManualClock clock(100.0);
  auto s = Soldier("BlueSoldier.xml", 0.0f, 0.0f);
  ASSERT_TRUE(s && s->BaseActor);
  s->WeaponStance = VelmorActor::WEAPONSTANCE_WEAPON2;
  s->AttackMode = VelmorActor::ATTACKMODE_AUTO;
  s->BeginAttackAnimation(0);
  s->BaseActor->Update();
  // The burst's five shots come at frames 3, 9, 15, 21 and 27: one step of 1/30 s per frame.
  std::vector<int> shotsByFrame;
  for (int frame = 1; frame <= 30; ++frame) {
    platform::os::Clock::Advance(1.0 / 30.0);
    s->BaseActor->Update();
    s->UpdateAnimationTriggers();
    shotsByFrame.push_back(s->AttacksTriggered);
  }
  EXPECT_EQ(s->AttacksTriggered, 5);
  EXPECT_EQ(shotsByFrame[1], 0);
  EXPECT_EQ(shotsByFrame[3], 1);
  EXPECT_EQ(shotsByFrame[27], 5);

  // A walk loops: two footsteps a cycle, and on round.
  s->BeginWalkAnimation(1.0f);
  const int steps = s->NumFootsteps;
  for (int frame = 0; frame < 60; ++frame) {
    platform::os::Clock::Advance(1.0 / 30.0);
    s->BaseActor->Update();
    s->UpdateAnimationTriggers();
  }
  EXPECT_EQ(s->NumFootsteps - steps, 4);
}

// A resumed game plays each soldier's current animation on at the standard speed, whatever
// speed it was started at.
TEST_F(ActorSceneTest, ResumingPlaysTheCurrentAnimationOnAtSpeedOne) {
  auto level = std::make_shared<VelmorLevel>();
  VelmorGame::CurrentLevel = level;
  auto s = Soldier("BlueSoldier.xml", 0.0f, 0.0f);
  ASSERT_TRUE(s && s->BaseActor);
  level->AddObject(s);
  s->AnimCategorySpeed[VelmorActor::ANIMCATEGORY_MELEE_STANDING_WALKFORWARD] = 0.8f;
  s->BeginWalkAnimation(1.5f);
  EXPECT_FLOAT_EQ(s->BaseActor->GetAnimationSpeed(), 1.2f);
  VelmorActor::PauseAll();
  EXPECT_EQ(s->IsPlaying(), 0);
  VelmorActor::ResumeAll();
  EXPECT_EQ(s->IsPlaying(), 1);
  EXPECT_FLOAT_EQ(s->BaseActor->GetAnimationSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(s->ShadowActor->GetAnimationSpeed(), 1.0f);
  EXPECT_EQ(Playing(s->BaseActor), "Stand_Walk");
}

TEST_F(ActorSceneTest, SoldiersSeeEachOtherAcrossOpenGroundNotThroughAWall) {
  auto blue = Soldier("BlueSoldier.xml", 1.5f, 1.5f);
  auto red = Soldier("RedSoldier.xml", 10.5f, 1.5f);
  ASSERT_TRUE(blue && red);
  Box(20.0f, 20.0f, 1.0f, 3.0f, 1.0f);  // somewhere else
  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 1);
  EXPECT_EQ(red->HasPhysicsLineOfSightToActor(*blue), 1);
  EXPECT_EQ(blue->WouldHavePhysicsLineOfSightToActor(*red, nullptr, nullptr), 1);

  // A wall between them, taller than both.
  Box(6.0f, 1.5f, 0.5f, 2.5f, 4.0f);
  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 0);
  EXPECT_EQ(blue->WouldHavePhysicsLineOfSightToActor(*red, nullptr, nullptr), 0);
  // Stepping out from behind it: the prospective place clears the line.
  const auto aside = VelmorProspectiveActorState::Create(0, 4, {1.5f, 0.0f, 6.5f}, nullptr);
  const auto aside2 = VelmorProspectiveActorState::Create(0, 3, {10.5f, 0.0f, 6.5f}, nullptr);
  EXPECT_EQ(blue->WouldHavePhysicsLineOfSightToActor(*red, &aside, &aside2), 1);

  // A low wall hides the centre but not the three-quarter point.
  Box(6.0f, 10.0f, 0.5f, 1.2f, 4.0f);
  const auto behindLow = VelmorProspectiveActorState::Create(0, 4, {1.5f, 0.0f, 10.0f}, nullptr);
  const auto otherLow = VelmorProspectiveActorState::Create(0, 3, {10.5f, 0.0f, 10.0f}, nullptr);
  EXPECT_EQ(blue->WouldHavePhysicsLineOfSightToActor(*red, &behindLow, &otherLow), 0);
  blue->SetPosition(1.5f, 0.0f, 10.0f);
  red->SetPosition(10.5f, 0.0f, 10.0f);
  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 1);
}

TEST_F(ActorSceneTest, ASoldierInTheOpenIsFullyExposedWhereverHeWasPlaced) {
  // The target stands well away from the origin, a wall some way behind him: every corner of his
  // body is in plain view of the shooter, so the cover factor is the full 100.
  auto blue = Soldier("BlueSoldier.xml", 1.5f, 11.5f);
  auto red = Soldier("RedSoldier.xml", 7.5f, 11.5f);
  ASSERT_TRUE(blue && red);
  Box(12.0f, 11.5f, 0.5f, 3.0f, 12.0f);
  float sx = 0, sy = 0, sz = 0, px = 0, py = 0, pz = 0;
  blue->GetThreeQuarterPoint(sx, sy, sz);
  red->GetGlobalPosition(px, py, pz);
  EXPECT_EQ(VelmorAttackResult::CalculatePhysicalHitChance(sx, sy, sz, px, py, pz,
                                                           red->StaticBoxMin, red->StaticBoxMax),
            100.0f);
}

TEST_F(ActorSceneTest, ARayThatMeetsTheEntityItselfIsAFreeLine) {
  auto blue = Soldier("BlueSoldier.xml", 1.5f, 1.5f);
  ASSERT_TRUE(blue);
  VelmorEntity crate;
  PlaceCrate(crate);
  // Its pivot gives the entity its place in the world.
  crate.Instantiate(0);
  Box(8.0f, 1.5f, 1.0f, 1.0f, 1.0f, "Crate");
  if (!crate.PhysicsControlMechanism)
    crate.PhysicsControlMechanism = std::make_shared<VelmorEntityControlMechanism>();
  crate.PhysicsControlMechanism->StaticBody = bodies_.back();
  EXPECT_EQ(blue->HasPhysicsLineOfSightToEntity(crate), 1);
  // Another body in front of it blocks the line, whatever its tag says.
  Box(6.5f, 1.5f, 0.3f, 2.5f, 3.0f, "Crate");
  EXPECT_EQ(blue->HasPhysicsLineOfSightToEntity(crate), 0);
  crate.PhysicsControlMechanism->StaticBody.reset();
}

// Without a body of its own the entity cannot be met by the ray: something else always is.
TEST_F(ActorSceneTest, AnEntityWithoutABodyHasNoFreeLineWhereTheRayMeetsABody) {
  auto blue = Soldier("BlueSoldier.xml", 1.5f, 1.5f);
  ASSERT_TRUE(blue);
  VelmorEntity crate;
  PlaceCrate(crate);
  crate.Instantiate(0);
  EXPECT_EQ(blue->HasPhysicsLineOfSightToEntity(crate), 1) << "nothing in the way";
  Box(8.0f, 1.5f, 1.0f, 1.0f, 1.0f, "Crate");
  EXPECT_EQ(blue->HasPhysicsLineOfSightToEntity(crate), 0);
}

TEST_F(ActorSceneTest, TheDemoLevelsSoldiersLoadAndSeeEachOtherUntilAWallStandsBetween) {
  auto level = VelmorLevel::ImportFromFile("Levels/Demo/Level.xml", "Levels/Demo/Demo.lua");
  ASSERT_TRUE(level);
  VelmorGame::CurrentLevel = level;
  level->PreloadResources(0);
  level->Instantiate(1);
  auto blue = level->GetActor("Soldier");
  auto red = level->GetActor("Raider");
  ASSERT_TRUE(blue && red);
  EXPECT_EQ(blue->Team, 1);
  EXPECT_EQ(red->Team, 2);
  EXPECT_EQ(blue->DisplayName, "Sergeant Hale");
  ASSERT_TRUE(blue->BaseActor && blue->ShadowActor && red->BaseActor && red->ShadowActor);
  // Refreshed from the library entries they name, clickable, with portrait and card.
  EXPECT_EQ(blue->StatsConfirmed, 1);
  EXPECT_EQ(red->StatsConfirmed, 1);
  EXPECT_TRUE(blue->SelectionMPController && red->SelectionMPController);
  EXPECT_TRUE(blue->PortraitTexture && blue->IDCard);
  // The demo soldier goes armed with his rifle, and idles holding it.
  EXPECT_EQ(Playing(blue->BaseActor), "Rifle_Stand_Idle");
  red->WeaponStance = VelmorActor::WEAPONSTANCE_WEAPON2;
  red->Stance = VelmorActor::STANCE_DUCKED;
  red->BeginIdleAnimation(1);
  EXPECT_EQ(Playing(red->BaseActor), "Rifle_Duck_Idle");
  EXPECT_EQ(Playing(red->ShadowActor), "Rifle_Duck_Idle");
  float x = 0, y = 0, z = 0;
  red->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(x, 10.5f, 1e-4f);
  EXPECT_NEAR(z, 10.5f, 1e-4f);

  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 1);
  Box(6.0f, 6.0f, 1.0f, 3.0f, 1.0f);
  EXPECT_EQ(blue->HasPhysicsLineOfSightToActor(*red), 0);
  EXPECT_EQ(red->HasPhysicsLineOfSightToActor(*blue), 0);
  // Nothing in the demo soldiers is worth a warning.
  EXPECT_EQ(Log().find("VelmorActor"), std::string::npos) << Log();
  VelmorGame::CurrentLevel.reset();
  level->Destroy();
}

TEST_F(ActorSceneTest, OutlinesFollowTheGlowSetting) {
  auto s = Soldier("BlueSoldier.xml", 0.0f, 0.0f);
  ASSERT_TRUE(s && s->BaseActor);
  VelmorGameSettings::DisableSelectedActorGlow();
  s->EnableTargetOutline();
  EXPECT_EQ(s->BaseActor->OutlineEnabled, 0);
  VelmorGameSettings::EnableSelectedActorGlow();
  s->EnableSelectionOutline();
  EXPECT_EQ(s->BaseActor->OutlineEnabled, 1);
  VelmorGameSettings::DisableSelectedActorGlow();
  s->DisableSelectionOutline(0);
  EXPECT_EQ(s->BaseActor->OutlineEnabled, 1);
  s->DisableSelectionOutline(1);
  EXPECT_EQ(s->BaseActor->OutlineEnabled, 0);
}

TEST_F(ActorSceneTest, HidingShowingAndOcclusion) {
  auto s = Soldier("BlueSoldier.xml", 0.0f, 0.0f);
  ASSERT_TRUE(s && s->BaseActor);
  s->Hide();
  EXPECT_EQ(s->BaseActor->Enabled, 0);
  EXPECT_EQ(s->ShadowActor->Enabled, 0);
  s->DisableWithoutTellingLOSManager();
  s->Show();
  EXPECT_EQ(s->Hidden, 0);
  EXPECT_EQ(s->BaseActor->Enabled, 0);  // disabled: shown by the next Enable
  s->SuspendOcclusion();
  s->Occlude();
  EXPECT_EQ(s->Occluded, 0);
  s->UnsuspendOcclusion();
  s->Occlude();
  EXPECT_EQ(s->Occluded, 1);
  EXPECT_EQ(s->BaseActor->Occluded, 1);
  s->UnOcclude();
  EXPECT_EQ(s->BaseActor->Occluded, 0);
  // Moving a disabled soldier still moves its pivot.
  s->SetPosition(2.0f, 0.0f, 3.0f);
  float x = 0, y = 0, z = 0;
  s->GetGlobalPosition(x, y, z);
  EXPECT_NEAR(z, 3.0f, 1e-4f);
  EXPECT_EQ(s->GetScale(x, y, z), 0);
  EXPECT_EQ(x, 1.0f);
}

TEST_F(ActorSceneTest, PlacedForPlayItIsClickableAndCarriesItsCardAndPortrait) {
  const auto before = VelmorMousePickController::AllControllers.size();
  auto s = Soldier("BlueSoldier.xml", 2.0f, 3.0f);
  ASSERT_TRUE(s && s->BaseActor);
  ASSERT_TRUE(s->SelectionMPController && s->WeaponTargetMPController && s->UseMPController);
  EXPECT_EQ(s->SelectionMPController->Name, "Soldier_SELECTION_MPC");
  EXPECT_EQ(s->WeaponTargetMPController->Name, "Soldier_WEAPONTARGET_MPC");
  EXPECT_EQ(s->UseMPController->Name, "Soldier_USE_MPC");
  EXPECT_EQ(s->SelectionMPController->Actor, s->BaseActor);
  EXPECT_EQ(s->SelectionMPController->TestType, VelmorMousePickController::TESTTYPE_ACCURATE);
  EXPECT_EQ(s->SelectionMPController->Enabled, 1);
  EXPECT_EQ(s->WeaponTargetMPController->Enabled, 0);
  EXPECT_EQ(s->UseMPController->Enabled, 0);
  // Three on the body and two on the ghost made with it, which wait there disabled.
  ASSERT_TRUE(s->UnseenWeaponTargetMPController && s->UnseenUseMPController);
  EXPECT_EQ(s->UnseenWeaponTargetMPController->Enabled, 0);
  EXPECT_EQ(s->UnseenUseMPController->Enabled, 0);
  EXPECT_EQ(VelmorMousePickController::AllControllers.size(), before + 5);
  // The portrait the file names, and the card: hidden, 2.5 above the soldier, waiting to be drawn.
  ASSERT_TRUE(s->PortraitTexture);
  EXPECT_NE(s->PortraitTexture->TVTextureHandle, 0);
  ASSERT_TRUE(s->IDCard && s->IDCard->Overlay);
  EXPECT_EQ(s->IDCard->Overlay->IsHidden(), 1);
  EXPECT_EQ(s->IDCard->NeedsUpdating, 1);
  EXPECT_FLOAT_EQ(s->IDCard->Overlay->TargetY, 2.5f);
  s->SetPosition(5.0f, 1.0f, 6.0f);
  EXPECT_FLOAT_EQ(s->IDCard->Overlay->TargetX, 5.0f);
  EXPECT_FLOAT_EQ(s->IDCard->Overlay->TargetY, 3.5f);
  EXPECT_FLOAT_EQ(s->IDCard->Overlay->TargetZ, 6.0f);
  // Shown on mouse-over only when the player has the cards switched on.
  VelmorGameSettings::DisableIDCards();
  s->IDCard->Show();
  EXPECT_EQ(s->IDCard->Overlay->IsHidden(), 1);
  VelmorGameSettings::EnableIDCards();
  s->IDCard->Show();
  EXPECT_EQ(s->IDCard->Overlay->IsHidden(), 0);
  VelmorGameSettings::DisableIDCards();
  // Everything goes with the soldier.
  const auto cards = VelmorActorIDCard::All().size();
  s->Destroy();
  soldiers_.clear();
  EXPECT_EQ(VelmorMousePickController::AllControllers.size(), before);
  EXPECT_EQ(VelmorActorIDCard::All().size(), cards - 1);
  EXPECT_FALSE(s->IDCard || s->SelectionMPController || s->PortraitTexture);
}

TEST_F(ActorSceneTest, ClickingSelectsATeamMateAndHoveringHighlightsIt) {
  auto blue = Soldier("BlueSoldier.xml", 0.0f, 0.0f);
  auto red = Soldier("RedSoldier.xml", 5.0f, 0.0f);
  ASSERT_TRUE(blue && red && blue->SelectionMPController && red->SelectionMPController);
  auto player = std::make_shared<VelmorPlayer>();
  player->Team = 1;
  // Selecting by clicks is the local player's.
  player->Controller = std::make_shared<VelmorHumanPlayerController>();
  VelmorGame::CurrentPlayer = player;
  VelmorGameSettings::EnableSelectedActorGlow();
  const auto call = [](const VelmorMousePickController& mpc,
                       const VelmorMousePickController::Callback& f) {
    ASSERT_TRUE(f);
    f(0, 0, nullptr, mpc.CustomObject);
  };
  // An enemy is not selected; a team-mate is.
  call(*red->SelectionMPController, red->SelectionMPController->OnMouseClickCallback);
  EXPECT_EQ(player->Controller->BoundActor, nullptr);
  call(*blue->SelectionMPController, blue->SelectionMPController->OnMouseEnterCallback);
  EXPECT_EQ(blue->BaseActor->OutlineEnabled, 1);
  call(*blue->SelectionMPController, blue->SelectionMPController->OnMouseExitCallback);
  EXPECT_EQ(blue->BaseActor->OutlineEnabled, 0);
  call(*blue->SelectionMPController, blue->SelectionMPController->OnMouseClickCallback);
  // The selection plays as queued actions.
  for (int i = 0; i < 10 && VelmorActorActionQueue::IsProcessing() == 1; ++i) {
    VelmorActorActionQueue::UpdateForActors({blue, red}, 1.0f / 30.0f);
  }
  EXPECT_EQ(player->Controller->BoundActor, blue);
  EXPECT_EQ(blue->IsBound(), 1);
  EXPECT_EQ(red->IsBound(), 0);
  // The selected soldier is not highlighted under the mouse; a stunned one neither.
  call(*blue->SelectionMPController, blue->SelectionMPController->OnMouseEnterCallback);
  EXPECT_EQ(blue->BaseActor->OutlineEnabled, 0);
  red->Stunned = 1;
  call(*red->SelectionMPController, red->SelectionMPController->OnMouseEnterCallback);
  EXPECT_EQ(red->BaseActor->OutlineEnabled, 0);
  VelmorGameSettings::DisableSelectedActorGlow();
}

TEST_F(ActorSceneTest, InDeveloperModeThereAreNoControllersNoMarkerAndNoDisabling) {
  VelmorGame::MODE_DEV = 1;
  auto s = Soldier("RedSoldier.xml", 0.0f, 0.0f);
  ASSERT_TRUE(s && s->BaseActor);
  EXPECT_FALSE(s->SelectionMPController || s->WeaponTargetMPController || s->UseMPController);
  EXPECT_FALSE(s->UnseenMesh);
  s->Enabled = 0;
  s->PostInstantiate(1);
  EXPECT_EQ(s->BaseActor->Enabled, 1);
  VelmorGame::MODE_DEV = 0;
  auto t = Soldier("RedSoldier.xml", 3.0f, 0.0f);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->UnseenMesh);
  t->Enabled = 0;
  t->PostInstantiate(1);
  EXPECT_EQ(t->BaseActor->Enabled, 0);
}

TEST_F(ActorSceneTest, SoundsLoadFromTheirFilesAndFootstepsAlternate) {
  VelmorSoundEngine sound;
  auto s = VelmorActor::ImportFromFile("Actors/BlueSoldier.xml");
  ASSERT_TRUE(s);
  // Its own sounds: a soldier that names a library entry takes the entry's hit sound instead.
  s->CatalogueCategory.clear();
  s->CatalogueName.clear();
  s->Footstep1SoundFilename = WriteTone(dir.File("Step1.wav"), ToneFormat::Wav, 200);
  s->HitSoundFilename = WriteTone(dir.File("Hit.wav"), ToneFormat::Wav, 200);
  s->PreloadResources(0);
  EXPECT_TRUE(s->Footstep1Sound);
  EXPECT_TRUE(s->HitSound);
  EXPECT_FALSE(s->Footstep2Sound);  // no file named
  EXPECT_FALSE(s->DieSound);
  // Loaded ahead: instantiating loads nothing again.
  const auto first = s->Footstep1Sound;
  s->Instantiate(1);
  soldiers_.push_back(s);
  EXPECT_EQ(s->Footstep1Sound, first);
  s->CurrentFootstep = 1;
  s->MakeFootStepSound();
  EXPECT_EQ(s->CurrentFootstep, 2);
  s->MakeFootStepSound();  // the missing second sample is skipped; the turn still passes
  EXPECT_EQ(s->CurrentFootstep, 1);
  EXPECT_EQ(s->NumFootsteps, 2);
  s->MakeHitSound();
  s->Destroy();
  soldiers_.clear();
  EXPECT_FALSE(s->Footstep1Sound || s->HitSound);
}

TEST_F(ActorSceneTest, StandingOnATileRegistersItsAreasForOcclusion) {
  auto level = std::make_shared<VelmorLevel>();
  VelmorGame::CurrentLevel = level;
  level->PathSystem = VelmorPathSystem::Create(3, 3, VelmorActor::DiagonalMultiplier);
  ASSERT_TRUE(level->PathSystem);
  VelmorPathSystem& grid = *level->PathSystem;
  // Column 0 lies in the yard, columns 1 and 2 in the hall.
  auto yard = std::make_shared<VelmorArea>();
  auto hall = std::make_shared<VelmorArea>();
  for (int x = 0; x < 3; ++x) {
    for (int z = 0; z < 3; ++z) {
      auto node = VelmorPathNode::create(x + 0.5f, 0, 0, 0, 0, 0, z + 0.5f, x, z);
      node->Area = x == 0 ? yard : hall;
      grid.SetNode(node);
    }
  }
  auto s = Soldier("BlueSoldier.xml", 0.5f, 0.5f);
  ASSERT_TRUE(s);
  s->SuspendOcclusion();
  s->SetPathNode(grid.GetNode(0, 0));
  EXPECT_EQ(s->OcclusionSuspended, 0);
  EXPECT_EQ(grid.GetNode(0, 0)->Actor, s);
  ASSERT_TRUE(s->OcclusionController);
  EXPECT_EQ(s->OcclusionController->Map.size(), 1u);
  EXPECT_EQ(s->OcclusionController->Map.count(yard.get()), 1u);
  // A large soldier in the corner reaches into the hall too, and only over cells of the map.
  s->AdditionalPathRadius = 1;
  s->SetPathNode(grid.GetNode(0, 0));
  EXPECT_EQ(s->OcclusionController->Map.size(), 2u);
  EXPECT_EQ(s->OcclusionController->Map.count(hall.get()), 1u);
  // Moving on leaves the old tile and the old areas.
  s->AdditionalPathRadius = 0;
  s->SetPathNode(grid.GetNode(2, 2));
  EXPECT_EQ(grid.GetNode(0, 0)->Actor, nullptr);
  EXPECT_EQ(s->OcclusionController->Map.size(), 1u);
  EXPECT_EQ(s->OcclusionController->Map.count(hall.get()), 1u);
  s->OcclusionController->Destroy();
  grid.Destroy();
  VelmorGame::CurrentLevel.reset();
}

}  // namespace
}  // namespace velmor::test
