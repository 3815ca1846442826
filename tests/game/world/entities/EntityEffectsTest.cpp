// An entity's effects and sounds in the demo level as the game plays them: the hit, explosion and
// destruction effects fetched from the particle-system library, placed in the level and set off
// by hits, blasts and destruction; the use and open samples played where the entity stands; the
// turn held while the blast plays; the per-step script function handed the entity.

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/bass/TBass3DVector.h"
#include "foundation/bass/TBassChannel.h"
#include "foundation/xml/XmlDocument.h"
#include "game/actors/VelmorActor.h"
#include "game/script/VelmorVirtualMachine.h"
#include "game/shell/app/VelmorGame.h"
#include "game/world/entities/VelmorEntity.h"
#include "game/world/level/VelmorLevel.h"
#include "game/world/particles/VelmorParticleSystem.h"
#include "game/world/particles/VelmorParticleSystemObjectLibrary.h"
#include "platform/audio/Audio.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace velmor::test {
namespace {

constexpr float kStep = 1.0f / 30.0f;

class EntityEffectsTest : public DemoLevelGraphicsTest {
 protected:
  // A drum that smokes when hit and when destroyed and blows up with the library's explosion,
  // with a use and an open sound, placed in the demo level beside the barrel.
  std::shared_ptr<VelmorEntity> DrumInTheDemo(const std::string& useSound,
                                              const std::string& openSound) {
    VelmorParticleSystemObjectLibrary::Main().LoadLibrary();
    const std::string text =
        "<Object EntityName=\"Drum\" Enabled=\"True\" BaseMeshFilenameAndPath=\"Meshes/Props/"
        "Barrel.x\" HitPoints=\"10\" Attackable=\"True\" Useable=\"True\" ExplosionType=\"NORMAL\" "
        "ExplosionRadius=\"2.0\" ExplosionDuration=\"0.4\" "
        "OnHitParticleSystemCategory=\"\\Smoke\\\" OnHitParticleSystemName=\"Smoke\" "
        "OnExplodeParticleSystemCategory=\"\\Explosions\\\" "
        "OnExplodeParticleSystemName=\"Explosion5\" OnExplodeParticleSystemOffsetY=\"0.5\" "
        "OnDestroyParticleSystemCategory=\"\\Smoke\\\" OnDestroyParticleSystemName=\"Smoke\" "
        "OnUseSoundFilename=\"" +
        useSound + "\" OnOpenSoundFilename=\"" + openSound +
        "\" XPosition=\"8.5\" YPosition=\"0\" ZPosition=\"9.5\" WOrientation=\"1\"/>";
    XmlDocument doc(
        xmlReadMemory(text.c_str(), static_cast<int>(text.size()), "drum.xml", nullptr, 0));
    auto drum = VelmorEntity::CreateFromNode(doc.Root());
    EXPECT_TRUE(drum);
    drum->LoadBaseFromNode(doc.Root());
    ImportDemo();
    level_->AddObject(drum);
    level_->PreloadResources(0);
    level_->Instantiate(1);
    return drum;
  }

  static void Step(int steps) {
    for (int i = 0; i < steps; ++i) {
      VelmorEntity::UpdateAll(kStep);
      VelmorParticleSystem::UpdateAll(kStep);
    }
  }

  static void ExpectAt(VelmorParticleSystem& system, float x, float y, float z) {
    EXPECT_FLOAT_EQ(system.XPos, x);
    EXPECT_FLOAT_EQ(system.YPos, y);
    EXPECT_FLOAT_EQ(system.ZPos, z);
  }

  static void ExpectPlayedAt(const std::shared_ptr<VelmorSoundSample>& sample, float x, float z) {
    ASSERT_TRUE(sample);
    ASSERT_TRUE(sample->Channel);
    EXPECT_EQ(sample->Channel->IsActive(), platform::audio::kActivePlaying);
    // A sample of the 3D device sounds from the entity's place.
    if (!sample->Position) return;
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    sample->Position->Get(px, py, pz);
    EXPECT_FLOAT_EQ(px, x);
    EXPECT_FLOAT_EQ(pz, z);
  }

  TempDir sounds_;
};

TEST_F(EntityEffectsTest, TheThreeEffectsArePlacedInTheLevelAndSetOffByHitBlastAndDestruction) {
  auto drum = DrumInTheDemo("", "");
  ASSERT_TRUE(drum);
  struct Effect {
    std::shared_ptr<VelmorParticleSystem> system;
    const char* name;
  };
  const Effect effects[] = {{drum->OnHitParticleSystem, "DrumOnHitParticleSystem"},
                            {drum->OnExplodeParticleSystem, "DrumOnExplodeParticleSystem"},
                            {drum->OnDestroyParticleSystem, "DrumOnDestroyParticleSystem"}};
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.system);
    EXPECT_EQ(level_->GetParticleSystem(e.name), e.system);
    EXPECT_EQ(e.system->DoNotSaveWithLevel, 1);
    EXPECT_EQ(e.system->Instantiated, 1);
    EXPECT_EQ(e.system->IsPaused(), 1);
  }
  // The hit effect is played again on every hit.
  EXPECT_EQ(drum->OnHitParticleSystem->DestroyWhenSpent, 0);

  // A neighbour's blast reaches the drum: its hit effect plays where it stands.
  drum->FakeGettingHit();
  EXPECT_EQ(drum->OnHitParticleSystem->IsPaused(), 0);
  ExpectAt(*drum->OnHitParticleSystem, 8.5f, 0.0f, 9.5f);

  // Its own blast: the explosion plays over the pivot and holds the turn while it burns.
  drum->Explode();
  EXPECT_EQ(drum->OnExplodeParticleSystem->IsPaused(), 0);
  ExpectAt(*drum->OnExplodeParticleSystem, 8.5f, 0.5f, 9.5f);
  EXPECT_EQ(drum->OnDestroyParticleSystem->IsPaused(), 1);
  VelmorParticleSystem::UpdateAll(kStep);
  ASSERT_GT(drum->OnExplodeParticleSystem->GetParticleCount(), 0);
  drum->StopExploding();
  EXPECT_EQ(drum->IsHappyToEndTurn(0), 0);
  EXPECT_EQ(level_->IsHappyToEndTurn(0), 0);

  // Blown up at last: the destruction effect plays where the drum stood.
  drum->BeginExploding();
  Step(10);
  EXPECT_FALSE(level_->GetEntity("Drum"));
  EXPECT_EQ(drum->OnDestroyParticleSystem->IsPaused(), 0);
  ExpectAt(*drum->OnDestroyParticleSystem, 8.5f, 0.0f, 9.5f);
}

TEST_F(EntityEffectsTest, UseAndOpenPlayTheirSamplesWhereTheEntityStands) {
  VelmorSoundEngine sound;
  sound.Initialize();
  auto drum = DrumInTheDemo(WriteTone(sounds_.File("Use.wav"), ToneFormat::Wav, 200),
                            WriteTone(sounds_.File("Open.wav"), ToneFormat::Wav, 200));
  ASSERT_TRUE(drum);
  ASSERT_TRUE(drum->OnUseSound);
  ASSERT_TRUE(drum->OnOpenSound);
  EXPECT_FALSE(drum->OnCloseSound);  // no file named
  EXPECT_FALSE(drum->OnUseSound->Channel);
  drum->Use(nullptr);
  ExpectPlayedAt(drum->OnUseSound, 8.5f, 9.5f);
  drum->Open();
  EXPECT_EQ(drum->OpenStatus, 1);
  ExpectPlayedAt(drum->OnOpenSound, 8.5f, 9.5f);
  drum->Close();  // nothing to play
  EXPECT_EQ(drum->OpenStatus, 0);
}

TEST_F(EntityEffectsTest, TheStepFunctionIsHandedTheEntity) {
  auto drum = DrumInTheDemo("", "");
  ASSERT_TRUE(drum);
  ASSERT_EQ(level_->VM->RunLuaScriptFromString(
                "function DrumStep(e) DrumSawItself = (e == VelmorLevel_GetEntityByName(\"Drum\")) "
                "end"),
            "");
  drum->OnUpdateEventName = "DrumStep";
  Step(1);
  EXPECT_EQ(level_->VM->RunLuaScriptFromString("assert(DrumSawItself == true)"), "");
}

TEST_F(EntityEffectsTest, DistancesToActorsIgnoreHeight) {
  auto drum = DrumInTheDemo("", "");
  ASSERT_TRUE(drum);
  auto soldier = level_->GetActor("Raider");
  ASSERT_TRUE(soldier);
  struct Case {
    float x, y, z, distance;
  };
  const Case cases[] = {{8.5f, 0.0f, 9.5f, 0.0f},
                        {11.5f, 0.0f, 13.5f, 5.0f},
                        {11.5f, 7.0f, 13.5f, 5.0f},
                        {8.5f, -2.0f, 7.5f, 2.0f}};
  for (const Case& c : cases) {
    soldier->XPos = c.x;
    soldier->YPos = c.y;
    soldier->ZPos = c.z;
    EXPECT_FLOAT_EQ(drum->GetDistanceToActor(*soldier), c.distance) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace velmor::test
