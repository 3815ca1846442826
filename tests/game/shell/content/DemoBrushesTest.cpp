/*
 * Exercises the brush library against the game's own demo data instead of small fixtures. Before
 * each test the data folders are copied into the test's program folder and the library is loaded
 * from there, so the tests start with brushes ready to fetch by library path and name. They then
 * look brushes up, run the library's own checks while watching its file and the logs, and load and
 * unload the demo mod's libraries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/shell/content/VelmorLibraryIndex.h"
#include "tests/support/ProgramFolderTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

// The game's demo data, copied into the program folder as an installation would
// have it.
class DemoBrushesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The fixture folder lies two levels below the folder that holds data, hence the two steps up.
    const std::filesystem::path data = std::filesystem::path(VELMOR_FIXTURE_DIR) / "../../data";
    for (const char* folder : {"Brushes", "Textures", "Mods"})
      std::filesystem::copy(data / folder, dir.Path() / folder,
                            std::filesystem::copy_options::recursive);
    // Taken before the library loads, so a later comparison also reveals a rewrite made by the
    // load itself.
    library_ = ReadFile(dir.File("Brushes/BrushLibrary.xml"));
    VelmorBrushObjectLibrary::Main().LoadLibrary();
  }

  std::string library_;
};

TEST_F(DemoBrushesTest, TheEngineFindsEveryBrushItFetchesByName) {
  for (const char* name :
       {"UnseenActor", "UnseenActorFB", "AntiGlowBrush", "ShadowCasterBrush",
        "ActorShadowCasterBrush", "AlphaTestedShadowCasterBrush", "StandardBrush"})
    EXPECT_NE(nullptr, VelmorBrushLibraryIndex::GetBrush("EngineBrushes", name)) << name;
  for (const char* name : {"Floor", "Wall", "Wood", "MetalCrate"})
    EXPECT_NE(nullptr, VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", name)) << name;
  // The firearms' flash and trail (the demo's weapons name them).
  for (const char* name : {"MuzzleFlash", "MuzzleFlashCore", "BulletTrail"})
    EXPECT_NE(nullptr, VelmorBrushLibraryIndex::GetBrush("\\Effects\\", name)) << name;
  EXPECT_NE(nullptr, VelmorBrush::StandardBrush);
  EXPECT_NE(nullptr, VelmorBrush::StandardActorBrush);
  // The two texts are joined so that a message in either one fails the test and is printed.
  EXPECT_EQ("", EngineLog() + Errors());
}

TEST_F(DemoBrushesTest, EveryBrushHasItsFallbackAndEveryTextureExists) {
  VelmorBrushObjectLibrary::Main().CheckFallbacks();
  EXPECT_EQ(library_,
            ReadFile(dir.File("Brushes/BrushLibrary.xml")));  // nothing to add
  VelmorBrushObjectLibrary::Main().CheckBrokenLinks();
  EXPECT_EQ(std::string::npos, (Log() + Errors() + EngineLog()).find("Missing"));
}

TEST_F(DemoBrushesTest, TheDemoModAddsItsBrushWhileItsLibrariesAreLoaded) {
  VelmorAvailableMod::FindAll();
  ASSERT_EQ(1, VelmorAvailableMod::Count());
  // Mods are numbered from 1, so with a count of 1 this is the only valid index.
  auto mod = VelmorAvailableMod::GetByIndex(1);
  EXPECT_EQ("Rusted Crates", mod->GetTitle());
  // Finding a mod does not yet bring in its brushes; that takes LoadLibs.
  EXPECT_EQ(nullptr, VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", "RustedCrate"));

  mod->LoadLibs();
  auto crate = VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", "RustedCrate");
  // Stops the test on null, because the next line dereferences the brush.
  ASSERT_NE(nullptr, crate);
  EXPECT_EQ("Mods/Demo/Crates/Textures/RustedCrate.png", crate->BaseTextureFilename);
  EXPECT_NE(nullptr, VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", "RustedCrateFB"));
  // The game's own brushes come first.
  EXPECT_NE(nullptr, VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", "Wall"));

  mod->UnloadLibs();
  EXPECT_EQ(nullptr, VelmorBrushLibraryIndex::GetBrush("\\Surfaces\\", "RustedCrate"));
}

}  // namespace
}  // namespace velmor::test
