// The demo level baked by the level compiler's own command, on a copy of the demo data, and then
// loaded as the game loads it: the level names the baked meshes and the lightmapped fallback
// brushes, and its areas come up painted with the baked light.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "tests/game/world/lightmap/LightmapTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/LevelCompiler.h"

namespace velmor::test {
namespace {

class LightmapCommandTest : public DemoCopyTest {};

TEST_F(LightmapCommandTest, TheCompilerBakesTheDemoLevelAndTheGameLoadsItBaked) {
  const std::string log = dir.File("compile.txt");
  ASSERT_EQ(RunLevelCompiler(copy_.Dir(),
                             {"--lightmaps", "--threads", "2", "Levels/Demo/Level.xml"}, log),
            0)
      << ReadFile(log);
  const std::string output = ReadFile(log);
  EXPECT_NE(output.find("Lightmapping: 100% (128 of 128 rows)"), std::string::npos) << output;
  EXPECT_NE(output.find("2 areas lightmapped"), std::string::npos) << output;
  const std::string levelFile = ReadFile(copy_.File("Levels/Demo/Level.xml"));
  EXPECT_NE(levelFile.find("LightmapsCompiled=\"True\""), std::string::npos);
  EXPECT_NE(levelFile.find("Levels/Demo/AreaLMMesh1.tvm"), std::string::npos);
  EXPECT_NE(levelFile.find("Area1G0Fallback"), std::string::npos);

  StartOnCopy(320, 240);
  ASSERT_NE(LoadDemoAreas(), nullptr);
  EXPECT_EQ(level_->LightmapsCompiled, 1);
  for (const char* name : {"Floor", "Wall"}) {
    SCOPED_TRACE(name);
    auto area = Area(name);
    ASSERT_TRUE(area->BaseMesh);
    // Where dynamic lighting is off, the areas wear their fallback brushes: the baked ones.
    area->DisableDynamicLighting();
    ASSERT_FALSE(area->BaseMesh->FallbackBrush.empty());
    const auto& brush = area->BaseMesh->FallbackBrush[0];
    ASSERT_TRUE(brush);
    EXPECT_NE(brush->LightMapTextureFilename.find("Levels/Demo/AreaLightmap"), std::string::npos);
    EXPECT_TRUE(brush->GetLightMapTexture());
  }
  // The baked mesh carries its own lightmap coordinates beside the surface's.
  CTVMesh& floor = *Area("Floor")->BaseMesh->TVMeshHandle;
  int differing = 0;
  for (int i = 0; i < floor.GetVertexCount(); ++i) {
    float x, y, z, nx, ny, nz, u1, v1, u2, v2;
    int colour;
    floor.GetVertex(i, x, y, z, nx, ny, nz, u1, v1, u2, v2, colour);
    differing += u1 != u2 || v1 != v2;
    ASSERT_GE(u2, 0.0f);
    ASSERT_LE(u2, 1.0f);
  }
  EXPECT_GT(differing, 0);
}

TEST_F(LightmapCommandTest, TheCompilerRefusesABadCommandLine) {
  const std::string log = dir.File("compile.txt");
  EXPECT_EQ(RunLevelCompiler(copy_.Dir(),
                             {"--lightmaps", "--threads", "0", "Levels/Demo/Level.xml"}, log),
            2);
  EXPECT_NE(ReadFile(log).find("usage:"), std::string::npos);
  EXPECT_EQ(RunLevelCompiler(copy_.Dir(), {"--lightmaps", "Levels/Demo/Missing.xml"}, log), 1);
}

// A level file another player made: a floor scaled far past any level, one scaled past a Float's
// range, or an area mesh that is missing or broken. The compiler answers as its usage says (exit
// 1, with the reason), at once.
TEST_F(LightmapCommandTest, TheCompilerRefusesAHugeFloorAndABrokenAreaMesh) {
  const std::string levelFile = copy_.File("Levels/Demo/Level.xml");
  const std::string original = ReadFile(levelFile);
  const std::string scale = "FloorScale=\"1.00000000\"";
  const std::size_t at = original.find(scale);
  ASSERT_NE(at, std::string::npos);
  const std::string log = dir.File("compile.txt");
  for (const char* huge : {"400", "1e20"}) {
    SCOPED_TRACE(huge);
    std::string level = original;
    level.replace(at, scale.size(), std::string("FloorScale=\"") + huge + "\"");
    WriteFile(levelFile, level);
    EXPECT_EQ(RunLevelCompiler(copy_.Dir(), {"Levels/Demo/Level.xml"}, log), 1);
    // Refused for its size, and the message names the largest a level may span.
    EXPECT_NE(ReadFile(log).find("Levels/Demo/Level.xml: no tile grid: its floors span x "),
              std::string::npos)
        << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("beyond the 256 tiles a side a level may compile"),
              std::string::npos)
        << ReadFile(log);
    EXPECT_EQ(ReadFile(log).find("no walkable tile"), std::string::npos) << ReadFile(log);
  }
  // Past a Float's range the scale reads as 0 (as an infinity it was written as text that read 0
  // once saved): the floor is nothing, and has no tile.
  {
    std::string level = original;
    level.replace(at, scale.size(), "FloorScale=\"-1e39\"");
    WriteFile(levelFile, level);
    EXPECT_EQ(RunLevelCompiler(copy_.Dir(), {"Levels/Demo/Level.xml"}, log), 1);
    EXPECT_NE(ReadFile(log).find("Levels/Demo/Level.xml: no walkable tile"), std::string::npos)
        << ReadFile(log);
    // And whoever compiles it is told why.
    EXPECT_NE(ReadFile(log).find("attribute FloorScale \"-1e39\" is beyond the range of a Float"),
              std::string::npos)
        << ReadFile(log);
  }
  WriteFile(levelFile, original);
  // The floor mesh empty, broken, then missing.
  const std::string floor = copy_.File("Levels/Demo/FloorGrid.x");
  for (const char* broken :
       std::initializer_list<const char*>{"", "xof 0303txt 0032\nMesh {\n 1e400;;\n", nullptr}) {
    if (broken) {
      WriteFile(floor, broken);
    } else {
      std::filesystem::remove(floor);
    }
    EXPECT_EQ(RunLevelCompiler(copy_.Dir(), {"Levels/Demo/Level.xml"}, log), 1) << ReadFile(log);
    const std::string output = ReadFile(log);
    EXPECT_NE(output.find("Levels/Demo/Level.xml: the level could not be compiled: Mesh Failed "
                          "To Load:Levels/Demo/FloorGrid.x"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  }
}

// The compiler's log goes with its scratch folder: the mistakes its reading of the level said are
// repeated on its output, each once, naming the file, its line and the attribute, and a level
// without one (the demo, whose weather is in the particle library) compiles without a warning.
TEST_F(LightmapCommandTest, TheCompilerRepeatsTheMistakesItsReadingSaid) {
  const std::string levelFile = copy_.File("Levels/Demo/Level.xml");
  const std::string log = dir.File("compile.txt");
  ASSERT_EQ(RunLevelCompiler(copy_.Dir(), {"Levels/Demo/Level.xml"}, log), 0) << ReadFile(log);
  EXPECT_EQ(ReadFile(log).find("Warning"), std::string::npos) << ReadFile(log);

  std::string level = ReadFile(levelFile);
  const std::string scale = "FloorScale=\"1.00000000\"";
  const std::size_t at = level.find(scale);
  ASSERT_NE(at, std::string::npos);
  level.replace(at, scale.size(), "FloorScale=\"1.0x\"");
  WriteFile(levelFile, level);
  // The leading number is read, so the level still compiles.
  ASSERT_EQ(RunLevelCompiler(copy_.Dir(), {"Levels/Demo/Level.xml"}, log), 0) << ReadFile(log);
  const std::string output = ReadFile(log);
  const std::string said = "attribute FloorScale \"1.0x\" is not a number";
  const std::size_t first = output.find(said);
  ASSERT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find(said, first + 1), std::string::npos) << output;
  const std::size_t newline = output.rfind('\n', first);
  const std::size_t begin = newline == std::string::npos ? 0 : newline + 1;
  const std::string start = output.substr(begin, first - begin);
  EXPECT_NE(start.find("Levels/Demo/Level.xml line "), std::string::npos) << output;
}

}  // namespace
}  // namespace velmor::test
