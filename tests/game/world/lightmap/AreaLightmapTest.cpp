// Lightmapping the demo level's areas through the level, on a copy of the demo data: the files
// beside the level, the lightmapped fallback brushes in the brush library, and the areas painted
// with them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/render/brushes/VelmorBrush.h"
#include "engine/render/entities/Velmor3DMesh.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "platform/gfx/math/ColorPacking.h"
#include "platform/gfx/surfaces/Image.h"
#include "tests/game/world/lightmap/LightmapTestSupport.h"
#include "tests/support/Files.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

// FNV-1a over the bytes: a file's fingerprint for a pinned comparison.
std::uint64_t Fingerprint(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

class AreaLightmapTest : public DemoCopyTest {
 protected:
  void SetUp() override {
    DemoCopyTest::SetUp();
    StartOnCopy(320, 240);
    ASSERT_NE(LoadDemoAreas(), nullptr);
  }
  static VelmorBrushObjectLibrary& Library() { return VelmorBrushObjectLibrary::Main(); }
  static int EntriesUnderDemo() {
    auto* node = Library().GetCategoryFromLibrary("Areas\\Demo\\");
    return node ? node->CountEntries() : -1;
  }
};

TEST_F(AreaLightmapTest, TheLevelBakesEveryAreaBesideItAndPaintsLightmappedFallbacks) {
  ASSERT_EQ(level_->LightmapsCompiled, 0);
  level_->Lightmap(0);
  EXPECT_EQ(level_->LightmapsCompiled, 1);

  // Areas are numbered in the level's order: the floor, then the wall.
  const char* names[] = {"Floor", "Wall"};
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(names[n]);
    const std::string number = std::to_string(n);
    const std::string mesh = "Levels/Demo/AreaLMMesh" + number + ".tvm";
    const std::string map = "Levels/Demo/AreaLightmap" + number + ".png";
    EXPECT_TRUE(fs::is_regular_file(copy_.File(mesh)));
    auto area = Area(names[n]);
    EXPECT_EQ(area->BaseMeshFilenameAndPath, mesh);
    ASSERT_TRUE(area->BaseMesh);

    platform::gfx::Image image;
    std::string error;
    ASSERT_TRUE(platform::gfx::DecodePng(ReadFile(copy_.File(map)), image, error)) << error;
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 128);
    // Open surfaces are white; where the floor meets the wall (and the wall's faces meet the
    // floor) some texels are darker.
    int white = 0, dark = 0;
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        const uint32_t p = image.At(x, y);
        white += platform::gfx::RedOf(p) == 255;
        dark += platform::gfx::RedOf(p) < 235;
      }
    }
    EXPECT_GT(white, 128 * 128 / 2);
    EXPECT_GT(dark, 0);

    // Its fallback brush is the library's lightmapped copy of the one it had.
    const std::string entry = "Area" + number + "G0Fallback";
    ASSERT_EQ(area->BaseFallbackBrushNameInfo.size(), 1u);
    EXPECT_EQ(area->BaseFallbackBrushNameInfo[0], entry);
    auto brush = Library().PrototypeAt("Areas\\Demo\\", entry);
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->LightMapTextureFilename, map);
    ASSERT_FALSE(area->BaseMesh->FallbackBrush.empty());
    ASSERT_TRUE(area->BaseMesh->FallbackBrush[0]);
    EXPECT_TRUE(area->BaseMesh->FallbackBrush[0]->GetLightMapTexture());
  }
  EXPECT_NE(ReadFile(copy_.File("Brushes/BrushLibrary.xml")).find("Area1G0Fallback"),
            std::string::npos);
  EXPECT_EQ(EntriesUnderDemo(), 2);

  // Already done: nothing is baked again unless forced; forced, the entries are found again.
  const auto written = fs::last_write_time(copy_.File("Levels/Demo/AreaLightmap0.png"));
  level_->Lightmap(0);
  EXPECT_EQ(fs::last_write_time(copy_.File("Levels/Demo/AreaLightmap0.png")), written);
  level_->Lightmap(1);
  EXPECT_EQ(EntriesUnderDemo(), 2);
  EXPECT_EQ(Area("Floor")->BaseMeshFilenameAndPath, "Levels/Demo/AreaLMMesh0.tvm");
}

// The demo's baked files, byte for byte as the bake made them before its speed work, on one
// thread and on several: a change in any texel's rays, in the blur or the fill, or in how the
// image and the mesh are written shows here. When the demo's areas or the bake are meant to
// change, bake the demo anew and pin the new fingerprints, saying why in the commit.
TEST_F(AreaLightmapTest, TheDemoBakesTheSameFilesByteForByte) {
  struct Pinned {
    const char* file;
    std::uint64_t fingerprint;
  };
  const Pinned pinned[] = {
      {"Levels/Demo/AreaLightmap0.png", 11686896056847631171ull},
      {"Levels/Demo/AreaLightmap1.png", 4351731353919820215ull},
      {"Levels/Demo/AreaLMMesh0.tvm", 8163332410597219971ull},
      {"Levels/Demo/AreaLMMesh1.tvm", 6691034122766548582ull},
  };
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    VelmorLowLevelLightmapper::ThreadCount = threads;
    level_->Lightmap(1);
    for (const Pinned& p : pinned) {
      EXPECT_EQ(Fingerprint(ReadFile(copy_.File(p.file))), p.fingerprint) << p.file;
    }
  }
}

TEST_F(AreaLightmapTest, AnAreaBakedAsNumberThreeWritesItsOwnFiles) {
  auto wall = Area("Wall");
  wall->BaseMesh->EnableCollision(-1, 3);
  wall->GenerateLightmap("Levels/Demo", 3, "Demo");
  EXPECT_TRUE(fs::is_regular_file(copy_.File("Levels/Demo/AreaLMMesh3.tvm")));
  EXPECT_TRUE(fs::is_regular_file(copy_.File("Levels/Demo/AreaLightmap3.png")));
  EXPECT_EQ(wall->BaseMeshFilenameAndPath, "Levels/Demo/AreaLMMesh3.tvm");
  EXPECT_TRUE(Library().PrototypeAt("Areas\\Demo\\", "Area3G0Fallback"));
}

TEST_F(AreaLightmapTest, GroupsWithoutAFallbackOrWithAMissingOneKeepTheirBrush) {
  auto floor = Area("Floor");
  floor->BaseFallbackBrushNameInfo[0] = "";
  floor->PutLightmapIntoBrushes("Levels/Demo/Nothing.png", 5, "Demo");
  EXPECT_FALSE(Library().FindTreeEntry("Areas\\Demo\\", "Area5G0Fallback"));
  EXPECT_EQ(floor->BaseFallbackBrushNameInfo[0], "");

  // A fallback the library does not hold: the entry is made, the group keeps its brush.
  floor->BaseFallbackBrushNameInfo[0] = "NoSuchBrush";
  floor->PutLightmapIntoBrushes("Levels/Demo/Nothing.png", 5, "Demo");
  EXPECT_TRUE(Library().FindTreeEntry("Areas\\Demo\\", "Area5G0Fallback"));
  EXPECT_EQ(floor->BaseFallbackBrushNameInfo[0], "NoSuchBrush");
}

}  // namespace
}  // namespace velmor::test
