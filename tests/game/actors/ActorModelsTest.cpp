// The model editor's operations on the demo soldiers: animations exported from one soldier and
// imported into another, the models saved as actor files, the stored offsets and scales read back,
// the bounding boxes shown, and the notices that refuse a model pair that cannot work together.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/entities/Velmor3DActor.h"
#include "engine/sound/VelmorSoundEngine.h"
#include "engine/sound/VelmorSoundSample.h"
#include "foundation/tv3d65/geometry/CTVActor.h"
#include "game/actors/VelmorActor.h"
#include "game/shell/app/VelmorGame.h"
#include "platform/gfx/geometry/SceneMeshes.h"
#include "platform/os/MessageBox.h"
#include "tests/support/DemoDataGraphicsTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace velmor::test {
namespace {

// The fixture swaps the message box for a hook that stores each notice's text, so a refusal can be
// checked as data instead of waiting on a dialog. Tests take instantiated soldiers from the
// Soldier helper, write exported and saved files into a temporary folder, then compare counts,
// names and stored values on the base model, the shadow model and the soldier itself. The fixture
// keeps the helper's soldiers so that TearDown can destroy them even when a failed ASSERT ends a
// test early.
class ActorModelsTest : public DemoDataGraphicsTest {
 protected:
  void SetUp() override {
    DemoDataGraphicsTest::SetUp();
    platform::os::SetMessageBoxHook(
        [this](const std::string&, const std::string& text) { notices_.push_back(text); });
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be removed before the fixture goes; a later
    // notice would otherwise write into a dead notices_.
    platform::os::SetMessageBoxHook(nullptr);
    // The soldiers are destroyed before the base TearDown, the reverse of the order in which
    // things were set up.
    for (auto& s : soldiers_) s->Destroy();
    soldiers_.clear();
    DemoDataGraphicsTest::TearDown();
  }

  // A failed import is recorded with EXPECT, because ASSERT cannot be used in a function that
  // returns a value. The caller then gets null and must ASSERT on it before use.
  std::shared_ptr<VelmorActor> Soldier(const char* file) {
    auto s = VelmorActor::ImportFromFile(std::string("Actors/") + file);
    EXPECT_TRUE(s);
    if (!s) return nullptr;
    s->Instantiate(0);
    soldiers_.push_back(s);
    return s;
  }

  // Reads the flag from the platform's own object, found through the wrapper handle, rather than
  // from the soldier. A handle that finds nothing gives -1, which fails both the check for 1 and
  // the check for 0. The model must not be null.
  static int BoxShown(const std::shared_ptr<Velmor3DActor>& model) {
    auto* object = platform::gfx::ActorTable().Find(model->TVActorHandle.get()->WrapperHandle);
    return object ? object->boundingBoxShown : -1;
  }

  TempDir out_;
  std::vector<std::string> notices_;
  std::vector<std::shared_ptr<VelmorActor>> soldiers_;
};

TEST_F(ActorModelsTest, ExportedAnimationsImportIntoAnotherSoldiersModels) {
  auto blue = Soldier("BlueSoldier.xml");
  auto red = Soldier("RedSoldier.xml");
  ASSERT_TRUE(blue && red && red->BaseActor && red->ShadowActor);
  const int exported = blue->BaseActor->GetAnimationCount();
  const int before = red->BaseActor->GetAnimationCount();
  ASSERT_GT(exported, 1);

  const std::string all = out_.File("Animations.tva");
  blue->ExportAnimations(all);
  ASSERT_TRUE(std::filesystem::exists(all));
  red->ImportAnimations(all);
  // Both models must grow by the same number, since the soldier plays one animation index on each
  // of them.
  EXPECT_EQ(red->BaseActor->GetAnimationCount(), before + exported);
  EXPECT_EQ(red->ShadowActor->GetAnimationCount(), before + exported);
  // The soldier's own list of animations now holds the imported ones after its own.
  EXPECT_EQ(red->CountAnimations(), before + exported);
  // Imported animations are appended in their file order. With 40 in each soldier, red's index 40
  // is blue's 0 and red's index 79 is blue's 39.
  EXPECT_EQ(red->GetAnimationName(before), blue->GetAnimationName(0));
  EXPECT_EQ(red->GetAnimationName(before + exported - 1), blue->GetAnimationName(exported - 1));

  // A file of one animation gives it the file's name.
  const std::string one = out_.File("Moves/Salute.tva");
  std::filesystem::create_directories(out_.File("Moves"));
  // Exports only the animation at index 2. Its name after import must be "Salute", without folder
  // or extension, whatever blue called it.
  blue->BaseActor->ExportAnimations(one, 2);
  red->ImportAnimations(one);
  EXPECT_EQ(red->CountAnimations(), before + exported + 1);
  EXPECT_EQ(red->GetAnimationName(before + exported), "Salute");
  EXPECT_TRUE(notices_.empty());
}

TEST_F(ActorModelsTest, ImportingWithoutBothModelsIsRefusedWithANotice) {
  auto red = Soldier("RedSoldier.xml");
  ASSERT_TRUE(red && red->ShadowActor);
  red->ShadowActor->Destroy(1, 1);
  // Destroying the model leaves the pointer set, so it is reset as well: the import has to find no
  // shadow model.
  red->ShadowActor.reset();
  const int before = red->BaseActor->GetAnimationCount();
  // Capturing starts before the call because the notice also goes to stderr; reading the captured
  // text ends the capture.
  testing::internal::CaptureStderr();
  red->ImportAnimations("Actors/Soldier.tva");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Please load both"), std::string::npos);
  // The refusal must leave the base model as it was, with no animations added to one model alone.
  EXPECT_EQ(red->BaseActor->GetAnimationCount(), before);
  // An ASSERT, since the next check indexes notices_[0].
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0],
            "Please load both a Base Actor and a Shadow Actor before importing animations!");
}

TEST_F(ActorModelsTest, AShadowModelWithOtherAnimationsIsRefusedWithTheNotice) {
  auto blue = Soldier("BlueSoldier.xml");
  ASSERT_TRUE(blue && blue->ShadowActor);
  // A model holding a single animation cannot shadow the soldier's forty.
  const std::string one = out_.File("One.tva");
  blue->ShadowActor->ExportAnimations(one, 0);
  testing::internal::CaptureStderr();
  blue->LoadShadowActor(one, one, 0, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Invalid Base Actor"), std::string::npos);
  // The soldier ends with no shadow model at all: the one it had before the refused load is not
  // kept.
  EXPECT_FALSE(blue->ShadowActor);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0],
            "Invalid Base Actor - This Base Actor has animation data which does not match the "
            "currently loaded shadow mesh!");
}

TEST_F(ActorModelsTest, SavedModelsLoadBackWithTheirAnimations) {
  auto blue = Soldier("BlueSoldier.xml");
  ASSERT_TRUE(blue);
  struct Case {
    const char* file;
    // Returns 0 on success.
    std::function<int(VelmorActor&, const std::string&)> save;
    std::function<std::shared_ptr<Velmor3DActor>(VelmorActor&)> model;
  };
  const Case cases[] = {
      {"Base.tva", [](VelmorActor& a, const std::string& f) { return a.SaveBaseActor(f, 0); },
       [](VelmorActor& a) { return a.BaseActor; }},
      {"Shadow.tva", [](VelmorActor& a, const std::string& f) { return a.SaveShadowActor(f, 1); },
       [](VelmorActor& a) { return a.ShadowActor; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = out_.File(c.file);
    ASSERT_EQ(c.save(*blue, path), 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The file is loaded straight through the engine, apart from the soldier, so the count
    // compared is what the file really holds.
    auto loaded = engine_->LoadActor(path, path, 0, 0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetAnimationCount(), c.model(*blue)->GetAnimationCount());
    // This model is not in soldiers_, so TearDown would not destroy it.
    loaded->Destroy(1, 0);
  }
}

TEST_F(ActorModelsTest, OffsetsScalesAndBoxesOfBothModels) {
  auto blue = Soldier("BlueSoldier.xml");
  ASSERT_TRUE(blue);
  struct Case {
    const char* name;
    std::function<int(VelmorActor&, float, float, float)> setOffset;
    std::function<int(VelmorActor&, float&, float&, float&)> getOffset;
    std::function<int(VelmorActor&, float)> setScale;
    std::function<float(VelmorActor&)> getScale;
    std::function<std::shared_ptr<Velmor3DActor>(VelmorActor&)> model;
  };
  const Case cases[] = {
      {"base",
       [](VelmorActor& a, float x, float y, float z) { return a.SetBaseActorOffset(x, y, z); },
       [](VelmorActor& a, float& x, float& y, float& z) { return a.GetBaseActorOffset(x, y, z); },
       [](VelmorActor& a, float s) { return a.SetBaseActorScale(s); },
       [](VelmorActor& a) { return a.GetBaseActorScale(); },
       [](VelmorActor& a) { return a.BaseActor; }},
      {"shadow",
       [](VelmorActor& a, float x, float y, float z) { return a.SetShadowActorOffset(x, y, z); },
       [](VelmorActor& a, float& x, float& y, float& z) { return a.GetShadowActorOffset(x, y, z); },
       [](VelmorActor& a, float s) { return a.SetShadowActorScale(s); },
       [](VelmorActor& a) { return a.GetShadowActorScale(); },
       [](VelmorActor& a) { return a.ShadowActor; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Three different values, one negative, show up swapped axes or a lost sign. None is zero, so
    // a getter that wrote nothing would fail too.
    c.setOffset(*blue, 0.1f, 0.2f, -0.3f);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    c.getOffset(*blue, x, y, z);
    // Exact comparison is right here: the stored float must come back unchanged.
    EXPECT_EQ(x, 0.1f);
    EXPECT_EQ(y, 0.2f);
    EXPECT_EQ(z, -0.3f);
    c.setScale(*blue, 1.5f);
    EXPECT_EQ(c.getScale(*blue), 1.5f);
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    // Asks the model itself, to show that the scale reached it and was not merely stored on the
    // soldier.
    c.model(*blue)->GetScale(sx, sy, sz);
    EXPECT_FLOAT_EQ(sy, 1.5f);
  }
  blue->EnableBoundingBoxes();
  EXPECT_EQ(BoxShown(blue->BaseActor), 1);
  EXPECT_EQ(BoxShown(blue->ShadowActor), 1);
  blue->DisableBoundingBoxes();
  EXPECT_EQ(BoxShown(blue->BaseActor), 0);
  EXPECT_EQ(BoxShown(blue->ShadowActor), 0);
}

TEST_F(ActorModelsTest, ACopySharesThePortraitAndHasSoundsOfItsOwn) {
  // Declared before the soldiers, so it outlives them when the locals are released in reverse
  // order.
  VelmorSoundEngine sound;
  // Imported without the helper, so it is neither instantiated nor in soldiers_; the test destroys
  // it and its copy itself.
  auto s = VelmorActor::ImportFromFile("Actors/BlueSoldier.xml");
  ASSERT_TRUE(s);
  // Its own sounds, not a library entry's.
  s->CatalogueCategory.clear();
  s->CatalogueName.clear();
  s->Footstep1SoundFilename = WriteTone(out_.File("Step.wav"), ToneFormat::Wav, 200);
  // The catalogue names and the sound file must be settled before this call, which loads the
  // sounds and the portrait.
  s->PreloadResources(0);
  ASSERT_TRUE(s->PortraitTexture);
  ASSERT_TRUE(s->Footstep1Sound);
  auto copy = s->Clone(1);
  ASSERT_TRUE(copy);
  // Pointers are compared, not contents: the same texture object here, but two separate sample
  // objects for the footstep.
  EXPECT_EQ(copy->PortraitTexture, s->PortraitTexture);
  ASSERT_TRUE(copy->Footstep1Sound);
  EXPECT_NE(copy->Footstep1Sound, s->Footstep1Sound);
  // No hit sound file was set, so the copy's slot must stay empty.
  EXPECT_FALSE(copy->HitSound);
  copy->Destroy();
  s->Destroy();
}

}  // namespace
}  // namespace velmor::test
