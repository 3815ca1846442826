/*
 * Checks how a brush library is loaded from XML, completed with fallback brushes, searched for
 * missing textures and saved again. The tests write a small library into the program folder, load
 * it, and then look at the prototypes found by category and name, at the log, or at the files on
 * disk. Most of them work on the one main library that Main() returns, so LoadLibrary has to run
 * before anything is asked of it. Loading also fills the static standard brushes of VelmorBrush,
 * and destroying the library empties them again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/brushes/VelmorBrushObjectLibrary.h"
#include "tests/support/EngineTestSupport.h"
#include "tests/support/ProgramFolderTestSupport.h"

namespace velmor::test {
namespace {

std::string Brush(const std::string& category, const std::string& name,
                  const std::string& attributes = "", const std::string& children = "") {
  return "<VelmorBrush LibraryCategory=\"" + category + "\" LibraryName=\"" + name + "\" " +
         attributes + (children.empty() ? "/>\n" : ">" + children + "</VelmorBrush>\n");
}
std::string Library(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<BrushLibrary>\n" + body + "</BrushLibrary>\n";
}

// Fills the maps that a fallback must lose and sets glow and lighting mode to values it must
// change, so that each stripped field has something to strip.
const std::string kFullBrush =
    "LightingMode=\"1\" GlowEnabled=\"True\" SpecularR=\"0.5\" "
    "SpecularG=\"0.5\" "
    "SpecularB=\"0.5\" SpecularA=\"1\" BaseTextureFilename=\"T/Base.png\" "
    "NormalTextureFilename=\"T/Normal.png\" "
    "SpecularTextureFilename=\"T/Spec.png\" "
    "BumpTextureFilename=\"T/Bump.png\" EmissiveTextureFilename=\"T/Emit.png\" "
    "LightMapTextureFilename=\"T/Light.png\" "
    "DetailTextureFilename=\"T/Detail.png\" "
    "HeightTextureFilename=\"T/Height.png\" Stage0TextureFilename=\"T/S0.png\" "
    "Stage2TextureFilename=\"T/S2.png\" Stage3TextureFilename=\"T/S3.png\"";

class BrushLibraryTest : public ProgramFolderTest {
 protected:
  std::string LibraryFile() const { return ReadFile(dir.File("Brushes/BrushLibrary.xml")); }
  VelmorBrushObjectLibrary& Main() { return VelmorBrushObjectLibrary::Main(); }
};

TEST_F(BrushLibraryTest, ABrushWithoutFallbackGainsAStrippedOneAndTheLibraryIsSaved) {
  // Four brushes that cover the cases: Wall has no fallback, Rock has RockFB, RockFB is a fallback
  // itself, and FB consists of nothing but the ending. Only Wall gains an entry, which makes five.
  Put("Brushes/BrushLibrary.xml",
      Library(Brush("\\Walls\\", "Wall", kFullBrush, "<BrushEffect EffectType=\"36\"/>") +
              Brush("\\Walls\\", "Rock") + Brush("\\Walls\\", "RockFB") +
              Brush("\\Walls\\", "FB")));
  Main().LoadLibrary();
  Main().CheckFallbacks();

  auto fallback = Main().PrototypeAt("\\Walls\\", "WallFB");
  ASSERT_NE(nullptr, fallback);
  EXPECT_EQ("T/S0.png", fallback->Stage0TextureFilename);
  // Stage 0 is the one texture expected to stay. The effect goes as well, and the lighting mode
  // moves from 1 to 2.
  for (const std::string* gone :
       {&fallback->NormalTextureFilename, &fallback->SpecularTextureFilename,
        &fallback->BumpTextureFilename, &fallback->EmissiveTextureFilename,
        &fallback->LightMapTextureFilename, &fallback->DetailTextureFilename,
        &fallback->HeightTextureFilename, &fallback->Stage2TextureFilename,
        &fallback->Stage3TextureFilename})
    EXPECT_EQ("", *gone);
  EXPECT_EQ(0, fallback->GlowEnabled);
  EXPECT_EQ(2, fallback->LightingMode);
  EXPECT_EQ(nullptr, fallback->Effect);
  // The brush itself keeps everything.
  EXPECT_EQ(1, Main().PrototypeAt("\\Walls\\", "Wall")->GlowEnabled);
  // Names ending in FB never get a fallback of their own; Rock has one already.
  EXPECT_EQ(nullptr, Main().FindTreeEntry("\\Walls\\", "RockFBFB"));
  EXPECT_EQ(nullptr, Main().FindTreeEntry("\\Walls\\", "FBFB"));
  EXPECT_EQ(5, Main().Library->CountEntries());
  EXPECT_NE(std::string::npos, LibraryFile().find("LibraryName=\"WallFB\""));

  // A second pass adds nothing and does not save.
  std::filesystem::remove(dir.File("Brushes/BrushLibrary.xml"));
  // The file was removed first because a save would create it again; its absence afterwards proves
  // that nothing was written.
  Main().CheckFallbacks();
  EXPECT_EQ(5, Main().Library->CountEntries());
  EXPECT_FALSE(std::filesystem::exists(dir.File("Brushes/BrushLibrary.xml")));
}

TEST_F(BrushLibraryTest, InitTakesTheStandardBrushesAndShutdownDropsThem) {
  Put("Brushes/BrushLibrary.xml",
      Library(Brush("\\DevBrushes\\", "StandardBrush", "LightingMode=\"1\"") +
              Brush("\\DevBrushes\\", "StandardActorBrush", "LightingMode=\"3\"")));
  Main().LoadLibrary();
  ASSERT_NE(nullptr, VelmorBrush::StandardBrush);
  ASSERT_NE(nullptr, VelmorBrush::StandardActorBrush);
  EXPECT_EQ(3, VelmorBrush::StandardActorBrush->LightingMode);
  // The standard brushes are static pointers outside the library, so they have to be emptied along
  // with it.
  Main().DestroyLibrary();
  EXPECT_EQ(nullptr, VelmorBrush::StandardBrush);
  EXPECT_EQ(nullptr, VelmorBrush::StandardActorBrush);
}

TEST_F(BrushLibraryTest, CheckBrokenLinksNamesEachMissingFileAndItsBrush) {
  Put("T/Base.png", "x");
  Put("Brushes/BrushLibrary.xml",
      Library(Brush("\\Walls\\", "Wall",
                    "BaseTextureFilename=\"T/Base.png\" "
                    "NormalTextureFilename=\"T/Gone.png\"") +
              Brush("\\Floors\\", "Tile", "BaseTextureFilename=\"T/Lost.png\"")));
  Main().LoadLibrary();
  Main().CheckBrokenLinks();
  // The three logs are joined so that the test does not depend on which of them receives the
  // message.
  const std::string log = Log() + Errors() + EngineLog();
  EXPECT_NE(std::string::npos, log.find("T/Gone.png"));
  // The category keeps its closing backslash and a slash is put before the name, so the log reads
  // Walls\/Wall.
  EXPECT_NE(std::string::npos, log.find("Walls\\/Wall"));
  EXPECT_NE(std::string::npos, log.find("T/Lost.png"));
  EXPECT_NE(std::string::npos, log.find("Floors\\/Tile"));
  EXPECT_EQ(std::string::npos, log.find("T/Base.png"));
}

TEST_F(BrushLibraryTest, ASavedLibraryReadsBackTheSameBrushes) {
  Put("Brushes/BrushLibrary.xml", Library(Brush("\\Walls\\", "Wall", kFullBrush) +
                                          Brush("\\Walls\\Old\\", "Brick", "AlphaRef=\"7\"")));
  Main().LoadLibrary();
  ASSERT_EQ(0, Main().SaveLibrary("Brushes/Copy.xml"));
  VelmorModBrushObjectLibrary copy("Brushes/Copy.xml");
  copy.LoadLibrary();
  auto wall = copy.PrototypeAt("\\Walls\\", "Wall");
  ASSERT_NE(nullptr, wall);
  EXPECT_EQ("T/Height.png", wall->HeightTextureFilename);
  EXPECT_EQ(1, wall->GlowEnabled);
  EXPECT_EQ(7, copy.PrototypeAt("Walls\\Old", "Brick")->AlphaRef);
}

// The graphics engine's start-up loads the main library from the program folder and completes its
// fallbacks.
class BrushLibraryStartUpTest : public EngineGraphicsTest {
 protected:
  // Built from the folder that the base class has already made, and kept as a member so that it
  // lasts through start-up and the whole test.
  WorkingFolder workingFolder_{dir.Path()};
};

TEST_F(BrushLibraryStartUpTest, GraphicsStartUpLoadsTheLibraryAndItsStandardBrushes) {
  WriteFile(dir.File("Brushes/BrushLibrary.xml"),
            Library(Brush("\\DevBrushes\\", "StandardBrush", "LightingMode=\"1\"")));
  Start(800, 600, 1);
  VelmorBrushObjectLibrary& library = VelmorBrushObjectLibrary::Main();
  ASSERT_NE(nullptr, VelmorBrush::StandardBrush);
  EXPECT_EQ(1, VelmorBrush::StandardBrush->LightingMode);
  // The file holds no such brush: start-up itself must have added the fallback, and a first backup
  // file is expected beside the library.
  EXPECT_NE(nullptr, library.FindTreeEntry("\\DevBrushes\\", "StandardBrushFB"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("Brushes/BrushLibrary.Bak1")));
}

TEST(BrushLibraryFiles, EachVariantNamesItsFilesAndBackups) {
  VelmorBrushObjectLibrary main;
  VelmorUserBrushObjectLibrary user;
  VelmorModBrushObjectLibrary mod("Mods/A/B/Brushes.xml");
  EXPECT_EQ("Brushes/BrushLibrary.xml", main.GetPathToLibrary());
  EXPECT_EQ("Brushes/BrushLibrary.Bak3", main.GetPathToBackup3());
  EXPECT_EQ("User/BrushLibrary.xml", user.GetPathToLibrary());
  EXPECT_EQ("User/BrushLibrary.Bak2", user.GetPathToBackup2());
  EXPECT_EQ("Mods/A/B/Brushes.xml", mod.GetPathToLibrary());
  EXPECT_EQ("Mods/A/B/Brushes.Bak1", mod.GetPathToBackup1());
  EXPECT_EQ("Mods/A/B/Brushes.Bak2", mod.GetPathToBackup2());
  EXPECT_EQ("Mods/A/B/Brushes.Bak3", mod.GetPathToBackup3());
  EXPECT_EQ("BrushLibrary", mod.GetLibraryName());
  EXPECT_EQ("VelmorBrush", user.GetClassName());
}

}  // namespace
}  // namespace velmor::test
