// Particle systems in the scene: instantiation into the 3D engine (paused, without leaving the
// first engine system behind), the step update and the drawing of the current level's systems,
// running out, holding the turn end, the camera shake, copies, orientation and the libraries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DMesh.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "game/world/cameras/VelmorGameCamera.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "platform/gfx/surfaces/Draw2D.h"
#include "tests/game/world/particles/ParticleTestSupport.h"

namespace velmor::test {
namespace {

using Emitter = VelmorParticleEmitter;
// At 30 steps a second, step counts in the tests read as time: 3 steps are 0.1 s, 30 are 1 s and
// 90 are 3 s.
constexpr float kStep = 1.0f / 30.0f;

class ParticleSystemTest : public ParticleTest {
 protected:
  // Runs the game's particle step `n` times.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) VelmorParticleSystem::UpdateAll(kStep);
  }
};

TEST_F(ParticleSystemTest, InstantiatedSystemsArePausedAndLeaveNoEngineSystemBehind) {
  auto s = Burst("Puff");
  s->SetPosition(1, 2, 3);
  // The system already owns one engine system here, so this count includes it. That is why the
  // count is unchanged after instantiation and one lower after Destroy.
  const int before = platform::gfx::ParticleStore::Instance().Count();
  s->Instantiate(1);
  // A repeated call must replace what the first one built: the engine system count stays the same
  // and the single emitter is not doubled.
  s->Instantiate(1);
  EXPECT_EQ(platform::gfx::ParticleStore::Instance().Count(), before);
  EXPECT_EQ(s->Instantiated, 1);
  EXPECT_EQ(s->IsPaused(), 1);
  ASSERT_TRUE(s->Pivot);
  platform::gfx::ParticleSystem* inside = Inside(*s);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->emitters.Count(), 1);
  const platform::gfx::Emitter* e = Inside(*s->EmitterList[0]);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->looping, 0);
  EXPECT_EQ(e->power, 30.0f);
  s->Destroy();
  EXPECT_EQ(platform::gfx::ParticleStore::Instance().Count(), before - 1);
  EXPECT_TRUE(VelmorParticleSystem::LiveSystems().empty());
}

TEST_F(ParticleSystemTest, InstantiationSendsOnlyWhatTheShapeAndTypeUse) {
  struct Case {
    int type, shape;
    bool box, sphere;
  };
  // Shapes 2 and 4 take the box size, 1 and 3 the sphere radius, and 0 neither. Type 0 uses the
  // point sprite size and type 1 the billboard width.
  for (const Case c : {Case{0, 0, false, false}, Case{0, 1, false, true}, Case{1, 2, true, false},
                       Case{1, 3, false, true}, Case{2, 4, true, false}}) {
    SCOPED_TRACE(c.shape);
    VelmorParticleSystem s;
    auto e = s.CreateEmitter(c.type, 10);
    // Every value is set whatever the case, so a field that should not be sent shows up as a
    // changed engine default. For type 1 with shape 3, the radius is 6 and the width 3, while the
    // box stays 0 and the sprite size 1.
    e->fDefaultSize = 7;
    e->fDefaultWidth = 3;
    e->fDefaultHeight = 4;
    e->SetShape(c.shape);
    e->SetBoxSize(5, 5, 5);
    e->SetSphereRadius(6);
    s.Instantiate(0);
    const platform::gfx::Emitter* inside = Inside(*e);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->shape, c.shape);
    EXPECT_EQ(inside->boxSize.x, c.box ? 5.0f : 0.0f);
    EXPECT_EQ(inside->sphereRadius, c.sphere ? 6.0f : 0.0f);
    EXPECT_EQ(inside->pointSpriteSize, c.type == 0 ? 7.0f : 1.0f);
    EXPECT_EQ(inside->billboardWidth, c.type == 1 ? 3.0f : 1.0f);
    s.Destroy();
  }
}

TEST_F(ParticleSystemTest, AnEmitterWithoutATextureIsALineAndStillRuns) {
  auto s = Read("<p SystemName=\"Bare\"><emitter power=\"10\" lifetime=\"1\"/></p>");
  s->Instantiate(1);
  // The missing texture is reported with the system's name, but instantiation carries on: the
  // engine emitter exists afterwards, with no point sprite.
  EXPECT_NE(Errors().find("VelmorParticleEmitter->Instantiate:Texture Is Null: "
                          "particle system \"Bare\", texture \"\""),
            std::string::npos)
      << Errors();
  EXPECT_EQ(Inside(*s->EmitterList[0])->pointSprite, 0);
  s->Destroy();
}

TEST_F(ParticleSystemTest, OnlyRunningSystemsOfTheLevelAdvanceAndSpentOnesAreDestroyed) {
  auto running = Burst("Running");
  auto paused = Burst("Paused");
  auto kept = Burst("Kept");
  auto outside = Burst("Outside");
  // A spent system is destroyed by default; clearing this flag is what keeps this one in the level
  // after its last particle.
  kept->DestroyWhenSpent = 0;
  for (const auto& s : {running, paused, kept}) level->AddObject(s);
  // All four are instantiated, which leaves them paused, so any un-pausing has to come after this
  // line. "Outside" is un-paused too, but it is not in the level and the step passes it over.
  for (const auto& s : {running, paused, kept, outside}) s->Instantiate(1);
  running->UnPause();
  kept->Play();
  outside->UnPause();
  Steps(3);
  EXPECT_GT(running->GetParticleCount(), 0);
  EXPECT_EQ(paused->GetParticleCount(), 0);
  EXPECT_EQ(outside->GetParticleCount(), 0);
  // The burst emits for one lifetime (0.5 s), and its last particle dies 0.5 s later.
  Steps(30);
  // By now 33 steps have run, which is 1.1 s and just past the 1 s that the burst needs to emit
  // and die out.
  EXPECT_EQ(running->GetParticleCount(), 0);
  EXPECT_EQ(level->ObjectList.count("Running"), 0u);
  // Instantiated keeps its value after the step destroys the system, so it does not tell whether
  // the engine side still exists; the empty Pivot does.
  EXPECT_EQ(running->Instantiated, 1);
  EXPECT_FALSE(running->Pivot);
  EXPECT_EQ(level->ObjectList.count("Kept"), 1u);
  // Having no particles is not enough to count as spent: a paused system that has yet to emit
  // stays in the level.
  EXPECT_EQ(level->ObjectList.count("Paused"), 1u);
  EXPECT_EQ(kept->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, APausedSystemFollowsItsPivotButStandsStill) {
  auto s = Burst("Smoke");
  level->AddObject(s);
  s->Instantiate(1);
  // Only the pivot is moved, not the system, so the engine position can reach 4 only if the step
  // copies it across even while paused.
  s->Pivot->SetPosition(4, 0, 0);
  Steps(1);
  EXPECT_EQ(Inside(*s)->position.x, 4.0f);
  EXPECT_EQ(s->GetParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheTurnEndWaitsForAPreventingSystemUntilItIsForced) {
  auto s = Burst("Blast", 60, 2);
  level->AddObject(s);
  s->Instantiate(1);
  s->UnPause();
  Steps(5);
  ASSERT_GT(s->GetParticleCount(), 0);
  // Live particles alone do not hold the turn; the system objects only after PreventTurnEnding.
  EXPECT_EQ(s->IsHappyToEndTurn(0), 1);
  EXPECT_EQ(level->IsHappyToEndTurn(0), 1);
  s->PreventTurnEnding();
  EXPECT_EQ(s->IsHappyToEndTurn(0), 0);
  EXPECT_EQ(level->IsHappyToEndTurn(1), 0);
  // Forcing the end clears the particles, pauses the system and drops its hold, so the level
  // agrees again without any further step.
  level->ForceTurnEnd();
  EXPECT_EQ(s->GetParticleCount(), 0);
  EXPECT_EQ(s->IsPaused(), 1);
  EXPECT_EQ(s->TurnEndPrevention, 0);
  EXPECT_EQ(level->IsHappyToEndTurn(0), 1);
}

TEST_F(ParticleSystemTest, OnlyUnPauseShakesTheCameraAndOnlyWhenTheSystemSaysSo) {
  std::vector<std::pair<float, float>> shakes;
  VelmorParticleSystem::CameraShaker() = [&](float force, float seconds) {
    shakes.emplace_back(force, seconds);
  };
  // The shake needs a game camera as well as the flag, as the last UnPause shows once the camera
  // is gone.
  VelmorGame::GameCamera = std::make_shared<VelmorGameCamera>();
  VelmorParticleSystem s;
  s.UnPause();
  EXPECT_TRUE(shakes.empty());
  s.ShakeCameraWhenUnpaused = 1;
  // Play and both directions of TogglePaused run with the flag set, so a shake tied to the change
  // of state rather than to UnPause itself would be recorded here.
  s.Pause();
  s.Play();
  s.TogglePaused();
  s.TogglePaused();
  EXPECT_TRUE(shakes.empty());
  // The two toggles cancel out, so the system is in the state Play left it in, and UnPause still
  // shakes the camera.
  s.UnPause();
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0], std::make_pair(4.0f, 1.0f));
  VelmorGame::GameCamera.reset();
  s.UnPause();
  EXPECT_EQ(shakes.size(), 1u);
}

TEST_F(ParticleSystemTest, ClonesCopyEverythingAndAreInstantiatedOnlyWithFlagZero) {
  Enter();
  auto s = VelmorParticleSystem::ImportFromFile("Particles/Explosion.xml");
  ASSERT_TRUE(s);
  s->CatalogueCategory = "\\Explosions\\";
  s->DestroyWhenSpent = 0;
  s->Instantiate(1);
  s->UnPause();
  // With flag 1 the clone has no engine side yet but takes over the running state, so IsPaused is
  // 0. With flag 0 it is instantiated as well, and that pauses it.
  auto plain = s->Clone(1);
  EXPECT_EQ(plain->Instantiated, 0);
  EXPECT_EQ(Written(*plain), Written(*s));
  EXPECT_EQ(plain->CatalogueCategory, "\\Explosions\\");
  EXPECT_EQ(plain->DestroyWhenSpent, 0);
  EXPECT_EQ(plain->IsPaused(), 0);
  // The copied keyframe must point back to the clone's own emitter; a pointer carried over from
  // the source would make edits land in the wrong system.
  EXPECT_EQ(plain->EmitterList[0]->EmitterKeyframeList[1]->Emitter, plain->EmitterList[0].get());
  EXPECT_TRUE(plain->EmitterList[0]->tTex);  // a further handle on the same texture
  auto live = s->Clone(0);
  EXPECT_EQ(live->Instantiated, 1);
  EXPECT_EQ(live->IsPaused(), 1);
  // Separate handles let each copy be destroyed without taking the other's engine system with it.
  EXPECT_NE(live->ParticleSystem->WrapperHandle, s->ParticleSystem->WrapperHandle);
  EXPECT_EQ(Inside(*live)->emitters.Count(), 2);
  EXPECT_EQ(Inside(*live)->attractors.Count(), 1);
  for (const auto& c : {plain, live, s}) c->Destroy();
}

TEST_F(ParticleSystemTest, OrientReplacesTheRotationAndKeepsThePlace) {
  VelmorParticleSystem s;
  s.Instantiate(0);
  s.ParticleSystem->SetGlobalPosition(5, 1, -2);
  s.Orient(90);
  const cTV_3DMATRIX once = s.ParticleSystem->GetGlobalMatrix();
  // The same angle again must change nothing. If Orient added to the rotation, the second call
  // would give 180 degrees and m[0][0] would go from 0 to -1.
  s.Orient(90);
  const cTV_3DMATRIX twice = s.ParticleSystem->GetGlobalMatrix();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(once.m[r][c], twice.m[r][c], 1e-5f) << r << c;
  }
  // Row 3 of the matrix holds the position, so x is in m[3][0] and z in m[3][2].
  EXPECT_NEAR(once.m[3][0], 5.0f, 1e-5f);
  EXPECT_NEAR(once.m[3][2], -2.0f, 1e-5f);
  EXPECT_NEAR(once.m[0][0], 0.0f, 1e-5f);  // a quarter turn
  s.Destroy();
}

TEST_F(ParticleSystemTest, GameModeDrawsTheLevelsSystemsDeveloperModeEveryLiveOne) {
  auto inLevel = Burst("InLevel");
  auto loose = Burst("Loose");
  level->AddObject(inLevel);
  // Counts the render calls logged since the last count and then empties the log, so each check
  // sees only its own RenderAll.
  auto draws = [] {
    int n = 0;
    for (const auto& call : platform::gfx::DrawLog::Instance().Calls()) {
      if (call.call == "ParticleSystem_Render") ++n;
    }
    platform::gfx::DrawLog::Instance().Clear();
    return n;
  };
  platform::gfx::DrawLog::Instance().Clear();
  VelmorParticleSystem::RenderAll();
  EXPECT_EQ(draws(), 1);
  VelmorGame::MODE_DEV = 1;
  VelmorParticleSystem::RenderAll();
  // The mode is a static shared with other tests, so it goes back to 0 before anything is checked.
  VelmorGame::MODE_DEV = 0;
  EXPECT_EQ(draws(), 2);
  // Both systems are still alive, but in game mode nothing is drawn when there is no current
  // level.
  VelmorGame::CurrentLevel.reset();
  VelmorParticleSystem::RenderAll();
  EXPECT_EQ(draws(), 0);
}

TEST_F(ParticleSystemTest, ParticleKeyframesInsertByKeyAndReportWhatChanges) {
  VelmorParticleSystem s;
  auto e = s.CreateEmitter(Emitter::EMITTERTYPE_POINTSPRITE, 10);
  s.Instantiate(0);
  // The arguments are the key, the colour as r, g, b, a and the rotation as x, y, z, followed by
  // three more values. With a single keyframe nothing varies, so the usage flags are 0.
  auto k0 = e->InsertParticleKeyframe(0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1);
  EXPECT_EQ(e->GetParticleKeyframeUsage(), 0);
  auto k1 = e->InsertParticleKeyframe(1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1);
  EXPECT_EQ(e->GetParticleKeyframeUsage(), 2);  // only the alpha differs
  auto half = e->InsertParticleKeyframe(0.5f, 1, 1, 1, 1, 0, 0, 0, 2, 2, 2);
  auto late = e->InsertParticleKeyframe(2, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1);
  // This key equals that of k1. The newcomer goes behind the existing record, and "late" moves
  // from index 3 to 4.
  auto same = e->InsertParticleKeyframe(1, 1, 1, 1, 1, 9, 0, 0, 1, 1, 1);
  const std::vector<float> keys = {0, 0.5f, 1, 1, 2};
  ASSERT_EQ(e->ParticleKeyframes.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(e->ParticleKeyframes[i].fKey, keys[i]);
  EXPECT_EQ(k0->Index, 0);
  EXPECT_EQ(half->Index, 1);
  EXPECT_EQ(k1->Index, 2);
  EXPECT_EQ(same->Index, 3);  // after the record of key 1
  EXPECT_EQ(late->Index, 4);
  EXPECT_EQ(e->ParticleKeyframes[3].vRotation.x, 9.0f);
  // A new key moves the keyframe and its record; every index still names its own record.
  late->SetKeyframeKey(0.25f);
  for (const auto& k : e->ParticleKeyframeList) {
    EXPECT_EQ(e->ParticleKeyframes.at(static_cast<std::size_t>(k->Index)).fKey, k->Key);
  }
  EXPECT_EQ(e->ParticleKeyframeList[1], late);
  // The move to 0.25 pushed k1 from index 2 to 3. With a stale index, this colour would be written
  // to the record of key 0.5.
  k1->SetKeyframeColor(0, 1, 0, 1);
  EXPECT_EQ(e->ParticleKeyframes.at(static_cast<std::size_t>(k1->Index)).cColor.g, 1.0f);
  EXPECT_EQ(Inside(*e)->particleKeyCount, 5);
  EXPECT_EQ(Inside(*e)->particleKeyFlags, e->GetParticleKeyframeUsage());
  EXPECT_EQ(VelmorParticleKeyframeBase::CompareByKey(*k1, *same), 0);
  s.Destroy();
}

TEST_F(ParticleSystemTest, EmitterKeyframeRecordsCarryTheSystemsPlaceOnlyFromInstantiation) {
  auto s = Read(
      "<p><emitter location=\"0/0/0\"><emitter-keyframes><keyframe id=\"0\" key=\"0\" "
      "location=\"1/0/0\" power=\"5\"/></emitter-keyframes></emitter></p>");
  s->SetPosition(10, 0, 0);
  s->Instantiate(0);
  Emitter& e = *s->EmitterList[0];
  ASSERT_EQ(e.EmitterKeyframes.size(), 1u);
  // The record adds up the system's x of 10, the emitter's 0 and the keyframe's own 1.
  EXPECT_EQ(e.EmitterKeyframes[0].vLocalPosition.x, 11.0f);
  auto inserted = e.InsertEmitterKeyframe(1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  // A keyframe inserted after instantiation is stored as given, without the system's 10.
  EXPECT_EQ(e.EmitterKeyframes[1].vLocalPosition.x, 1.0f);
  EXPECT_EQ(inserted->Index, 1);
  // Position and power differ from the emitter's own values.
  EXPECT_EQ(e.GetEmitterKeyframeUsage() & (1 | 64), 1 | 64);
  // Unlike the insertion, this setter adds the system's place, so 2 is stored as 12.
  inserted->SetKeyframeLocalPosition(2, 0, 0);
  EXPECT_EQ(e.EmitterKeyframes[1].vLocalPosition.x, 12.0f);
  EXPECT_EQ(Inside(e)->emitterKeyCount, 2);
  s->Destroy();
}

TEST_F(ParticleSystemTest, ChangingWhatAnEmitterIsRebuildsItInTheEngine) {
  VelmorParticleSystem s;
  auto e = s.CreateEmitter(Emitter::EMITTERTYPE_POINTSPRITE, 10);
  s.Instantiate(0);
  // The engine id is kept for comparison: changing the type gives the emitter a new id, while the
  // count of 1 shows that the old engine emitter was removed.
  const int first = e->ParticleEmitter;
  e->SetBillboard("", 2, 3);
  EXPECT_EQ(e->Instantiated, 1);
  EXPECT_NE(e->ParticleEmitter, first);
  EXPECT_EQ(Inside(s)->emitters.Count(), 1);
  EXPECT_EQ(Inside(*e)->type, Emitter::EMITTERTYPE_BILLBOARD);
  EXPECT_EQ(Inside(*e)->billboardHeight, 3.0f);
  e->Reset();
  EXPECT_EQ(Inside(s)->emitters.Count(), 1);
  e->SetSpeed(25);
  EXPECT_EQ(e->GetSpeed(), 25.0f);
  s.Destroy();
}

TEST_F(ParticleSystemTest, AttractorsKeepTheirFieldKindAndFollowTheirSystem) {
  VelmorParticleSystem s;
  auto a = s.CreateAttractor(1);
  a->XPos = 3;
  // Before instantiation this brings only the local position up to date; the global one stays 0
  // until the system is in the engine and moved, when it becomes 1 + 3 = 4.
  a->ForcePositionUpdate();
  EXPECT_EQ(a->fLocalPosition.x, 3.0f);
  EXPECT_EQ(a->fGlobalPosition.x, 0.0f);
  a->SetRadius(4);
  s.Instantiate(0);
  a->bDirectionalField = 0;  // too late: the engine field was made directional
  const platform::gfx::Attractor* inside = Inside(s)->attractors.Get(a->ParticleAttractor);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->type, 1);
  EXPECT_EQ(inside->radius, 4.0f);
  s.SetPosition(1, 0, 0);
  EXPECT_EQ(a->fGlobalPosition.x, 4.0f);
  EXPECT_EQ(VelmorParticleAttractor::pGetResourceUse(), 1);
  s.Destroy();
  EXPECT_TRUE(s.AttractorList.empty());
  // The caller may hold the attractor longer than the system lives, so Destroy clears the back
  // pointer instead of leaving it dangling.
  EXPECT_EQ(a->System, nullptr);
  // The resource count follows the attractor objects, not the engine fields, so it reaches 0 only
  // when this last reference goes.
  a.reset();
  EXPECT_EQ(VelmorParticleAttractor::pGetResourceUse(), 0);
}

TEST_F(ParticleSystemTest, TheDemoLibraryHandsOutCopiesThatRunOut) {
  Enter();
  VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
  auto smoke = VelmorParticleSystem::LoadFromLibrary("\\Smoke\\", "Smoke");
  ASSERT_TRUE(smoke);
  EXPECT_EQ(smoke->EmitterList.at(0)->bLooping, 1);
  // The index hands out a more general pointer type, hence the cast; a failed cast gives null,
  // which the assertion below catches.
  auto blast = std::dynamic_pointer_cast<VelmorParticleSystem>(
      VelmorParticleSystemLibraryIndex::GetParticleSystem("\\Explosions\\", "Explosion5"));
  ASSERT_TRUE(blast);
  EXPECT_EQ(blast->CatalogueName, "Explosion5");
  EXPECT_EQ(blast->ShakeCameraWhenUnpaused, 1);
  // Each load returns a new object, so changing or destroying one copy does not affect the next
  // one loaded.
  EXPECT_NE(blast, VelmorParticleSystem::LoadFromLibrary("\\Explosions\\", "Explosion5"));
  EXPECT_FALSE(VelmorParticleSystem::LoadFromLibrary("\\Explosions\\", "Nuke"));
  std::map<std::string, std::string> resources;
  blast->ExportResourceList(resources);
  EXPECT_EQ(resources.size(), 2u);
  // A barrel's explosion as the game plays it: a clone in the level, un-paused, holding the turn.
  blast->DoNotSaveWithLevel = 1;
  level->AddObject(blast);
  blast->Instantiate(1);
  blast->PreventTurnEnding();
  // This must follow Instantiate, which leaves the system paused; in the other order the blast
  // would stand still and hold the turn.
  blast->UnPause();
  Steps(2);
  EXPECT_GT(blast->GetParticleCount(), 0);
  EXPECT_EQ(level->IsHappyToEndTurn(0), 0);
  Steps(90);
  // After 92 steps, about 3 s, the blast is spent and removed from the level. Its hold was never
  // withdrawn, so it is the removal that frees the turn.
  EXPECT_EQ(level->ObjectList.count("Explosion5"), 0u);
  EXPECT_EQ(level->IsHappyToEndTurn(0), 1);
}

}  // namespace
}  // namespace velmor::test
