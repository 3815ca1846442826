// The saved grid: everything the files hold comes back equal, and damaged, mismatched or
// misdirecting files leave the level without a grid rather than with half of one.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "game/tactics/grid/VelmorTacticalPathNodeData.h"
#include "game/world/level/VelmorArea.h"
#include "tests/game/tactics/grid/GridTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/Permissions.h"

namespace velmor::test {
namespace {

// Fixture for tests that write a grid to a folder, sometimes alter the files, and read them back.
// MakeSavedGrid gives almost every stored field a value other than its default, so a field dropped
// on the way shows up as a difference. Each test calls it first, then Save with folder_, then the
// static Load, which returns a separate grid to compare with grid_. TearDown destroys only grid_,
// so a test that gets a loaded grid destroys that one itself.
class GridFilesTest : public GridTest {
 protected:
  // A 4 x 3 grid with a wall, heights, crawl orientations, an area, tactical data and search state.
  void MakeSavedGrid() {
    // Four by three on purpose: with unequal sides, swapping x and z cannot go unnoticed. The wall
    // at (1, 1) gets weight -1 and no node, so its height entry is never read.
    Use({"....", ".#..", "...."}, {{0, 0.25f, 0.5f, 0.75f}, {1, 0, 1.5f, 2}, {0, 0, 0, 3}});
    grid_->DiagonalMultiplier = 1.5f;
    // Set after the nodes were made, so offset and node positions disagree: tile (1, 0) keeps X
    // 1.5 while the offset would place it at -2.5. A loader that recomputed positions from the
    // offset would fail the X comparison.
    grid_->GlobalOffSetX = -3.5f;
    auto area = std::make_shared<VelmorArea>();
    area->Name = "Yard";
    // The area is registered in the level under its name because the round trip expects the loaded
    // node to refer to this very object, not to an equal copy.
    level_->ObjectList["Yard"] = area;
    grid_->NodeAt(2, 1)->Area = area;
    grid_->NodeAt(2, 1)->OccupiedByUnseenActor = 1;
    grid_->NodeAt(3, 2)->Cost = 12.5f;
    grid_->PrecalculateCrawlQuaternions();
    auto data = std::make_shared<VelmorTacticalPathNodeData>();
    // Six different multiples of an eighth: each is exact in binary, and two fields exchanged
    // while writing or reading would be noticed.
    data->Cover = 0.25f;
    data->StandingCover = 0.125f;
    data->CrouchedCover = 0.375f;
    data->LyingCover = 0.5f;
    data->Visibility = 0.875f;
    data->Exits = 0.625f;
    grid_->NodeAt(0, 2)->StaticTacticalData = data;
    // Search state in a corner away from the diagonal, so the display and closed maps do not come
    // back equal merely by being uniform.
    grid_->DisplayMap(3, 0) = VelmorPathSystem::DISPLAYMAP_AIMED;
    grid_->ClosedMap(3, 0) = 1;
    folder_ = dir.File("Level/PathSystem/");
    // Only the parent folder is made here; the PathSystem folder inside it is left for Save to
    // create.
    std::filesystem::create_directories(dir.File("Level"));
  }
  // Ends with a slash, so the tests append file names to it directly.
  std::string folder_;
};

TEST_F(GridFilesTest, SaveThenLoadGivesTheSameGrid) {
  MakeSavedGrid();
  // A node saved before the orientations were computed keeps none.
  grid_->SetNode(VelmorPathNode::create(0.5f - 4.0f, 9, 9, 9, 9, 9, 0.5f, 0, 0));
  ASSERT_EQ(grid_->Save(folder_, ""), 0);
  for (const char* f :
       {"PathSystem.xml", "NodeMap.xml", "WeightMap.dat", "DisplayMap.dat", "FloorMapY1.dat",
        "FloorMapY2.dat", "FloorMapY3.dat", "FloorMapY4.dat", "ClosedMap.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(folder_ + f)) << f;
  }
  // The movement costs have no map file of their own; a tile's cost must survive through its node,
  // which the Cost comparison below checks.
  EXPECT_FALSE(std::filesystem::exists(folder_ + "CostMap.dat"));
  EXPECT_NE(ReadFile(folder_ + "PathSystem.xml").find("WeightMapFilename=\"WeightMap.dat\""),
            std::string::npos);

  // Loaded from another folder: the names are relative.
  std::filesystem::rename(dir.File("Level"), dir.File("Moved"));
  // The old path no longer exists after the rename, so a description holding the full path it was
  // saved under could not find its maps.
  auto loaded = VelmorPathSystem::Load(dir.File("Moved/PathSystem/"));
  ASSERT_NE(loaded, nullptr) << Log() << ReadErrors(dir.Dir());
  EXPECT_EQ(loaded->MapWidth, 4);
  EXPECT_EQ(loaded->MapHeight, 3);
  EXPECT_FLOAT_EQ(loaded->DiagonalMultiplier, 1.5f);
  EXPECT_FLOAT_EQ(loaded->GlobalOffSetX, -3.5f);
  EXPECT_FLOAT_EQ(loaded->GlobalOffsetZ, 0.5f);
  for (int x = 0; x < 4; ++x) {
    for (int z = 0; z < 3; ++z) {
      EXPECT_EQ(loaded->WeightMap(x, z), grid_->WeightMap(x, z));
      EXPECT_EQ(loaded->DisplayMap(x, z), grid_->DisplayMap(x, z));
      EXPECT_EQ(loaded->ClosedMap(x, z), grid_->ClosedMap(x, z));
      EXPECT_FLOAT_EQ(loaded->FloorMapY1(x, z), grid_->FloorMapY1(x, z));
      EXPECT_FLOAT_EQ(loaded->FloorMapY4(x, z), grid_->FloorMapY4(x, z));
      const VelmorPathNode* a = grid_->NodeAt(x, z);
      const VelmorPathNode* b = loaded->NodeAt(x, z);
      // Both grids must lack a node on the same tiles. This is fatal on a mismatch because the
      // lines below dereference both pointers; the wall at (1, 1) leaves the loop by the continue.
      ASSERT_EQ(a == nullptr, b == nullptr) << x << "," << z;
      if (!a) continue;
      EXPECT_EQ(b->MapX, x);
      EXPECT_EQ(b->MapZ, z);
      EXPECT_FLOAT_EQ(b->X, a->X);
      EXPECT_FLOAT_EQ(b->Z, a->Z);
      for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(b->Y[i], a->Y[i]);
        EXPECT_FLOAT_EQ(b->CrawlYOffset[i], a->CrawlYOffset[i]);
      }
      EXPECT_EQ(b->CrawlQuatsPresent, a->CrawlQuatsPresent);
      // Facings are numbered 1 to 8, so slot 0 is not compared. The flag in the loop condition
      // skips tile (0, 0), whose node was replaced after the orientations were computed.
      for (std::size_t i = 1; a->CrawlQuatsPresent && i <= 8; ++i) {
        EXPECT_FLOAT_EQ(b->CrawlQuat[i].x, a->CrawlQuat[i].x);
        EXPECT_FLOAT_EQ(b->CrawlQuat[i].w, a->CrawlQuat[i].w);
      }
      EXPECT_FLOAT_EQ(b->Plane.Dist, a->Plane.Dist);
      EXPECT_FLOAT_EQ(b->Plane.Normal.y, a->Plane.Normal.y);
      EXPECT_EQ(b->OccupiedByUnseenActor, a->OccupiedByUnseenActor);
      EXPECT_FLOAT_EQ(b->Cost, a->Cost);
      EXPECT_EQ(b->Area, a->Area);
      EXPECT_EQ(b->StaticTacticalData != nullptr, a->StaticTacticalData != nullptr);
    }
  }
  EXPECT_EQ(loaded->NodeAt(0, 0)->CrawlQuatsPresent, 0);
  const auto& data = *loaded->NodeAt(0, 2)->StaticTacticalData;
  EXPECT_FLOAT_EQ(data.Cover, 0.25f);
  EXPECT_FLOAT_EQ(data.StandingCover, 0.125f);
  EXPECT_FLOAT_EQ(data.CrouchedCover, 0.375f);
  EXPECT_FLOAT_EQ(data.LyingCover, 0.5f);
  EXPECT_FLOAT_EQ(data.Visibility, 0.875f);
  EXPECT_FLOAT_EQ(data.Exits, 0.625f);
  // The saved grid was given static data only; the dynamic part is expected to exist after loading
  // all the same.
  EXPECT_NE(loaded->NodeAt(0, 2)->DynamicTacticalData, nullptr);
  loaded->Destroy();
}

TEST_F(GridFilesTest, BackslashedNamesAreReadWithSlashes) {
  MakeSavedGrid();
  // The second argument goes only into the names written in the description: the files still land
  // in folder_ itself, which is why the test moves them into Maps by hand before loading.
  ASSERT_EQ(grid_->Save(folder_, "Maps\\"), 0);
  std::filesystem::create_directories(folder_ + "Maps");
  for (const char* f : {"WeightMap.dat", "DisplayMap.dat", "FloorMapY1.dat", "FloorMapY2.dat",
                        "FloorMapY3.dat", "FloorMapY4.dat", "ClosedMap.dat"}) {
    std::filesystem::rename(folder_ + f, folder_ + "Maps/" + f);
  }
  auto loaded = VelmorPathSystem::Load(folder_);
  ASSERT_NE(loaded, nullptr) << ReadErrors(dir.Dir());
  // The wall's weight shows that the map's contents were read, not just that a grid came back.
  EXPECT_EQ(loaded->WeightMap(1, 1), -1);
  loaded->Destroy();
}

// Changes the first occurrence only. If the text is absent the assertion records a failure and
// returns from this helper, not from the calling test. Binary mode leaves the other bytes as they
// were.
void Replace(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << text;
}

// One kind of damage. The name also becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct BadFile {
  const char* name;
  std::function<void(const std::string& folder)> damage;
  const char* logged;  // part of the serious-error line
};

// Cases print as their names.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class BadGridFiles : public GridFilesTest, public ::testing::WithParamInterface<BadFile> {};

// Each case runs on a fixture of its own, so damage never carries over. The save must succeed
// first; otherwise a null result could come from the failed save instead of the damage.
TEST_P(BadGridFiles, AreRefusedWholeWithALineNamingTheFile) {
  MakeSavedGrid();
  ASSERT_EQ(grid_->Save(folder_, ""), 0);
  GetParam().damage(folder_);
  EXPECT_EQ(VelmorPathSystem::Load(folder_), nullptr);
  EXPECT_NE(ReadErrors(dir.Dir()).find(GetParam().logged), std::string::npos)
      << ReadErrors(dir.Dir());
}

// The expected sizes follow from four bytes a tile: 4 x 3 x 4 = 48 for the saved grid. Truncated
// falls short of that, and Oversized is one tile over at 52.
INSTANTIATE_TEST_SUITE_P(
    Damage, BadGridFiles,
    ::testing::Values(
        BadFile{
            "Truncated",
            [](const std::string& f) { std::filesystem::resize_file(f + "FloorMapY3.dat", 20); },
            "FloorMapY3.dat: 20 bytes, expected 48"},
        BadFile{"Oversized",
                [](const std::string& f) { std::filesystem::resize_file(f + "WeightMap.dat", 52); },
                "WeightMap.dat: 52 bytes"},
        BadFile{"Missing",
                [](const std::string& f) { std::filesystem::remove(f + "ClosedMap.dat"); },
                "ClosedMap.dat: not found"},
        BadFile{"MismatchedSize",
                [](const std::string& f) {
                  // The description now claims 5 x 3 tiles, which is 60 bytes, while the files
                  // still hold 48.
                  Replace(f + "PathSystem.xml", "MapWidth=\"4\"", "MapWidth=\"5\"");
                },
                "WeightMap.dat: 48 bytes, expected 60"},
        // Refused before the maps are allocated: the claim alone (the largest grid a level
        // compiles) would take megabytes.
        BadFile{"ClaimBeyondTheWeightMap",
                [](const std::string& f) {
                  // Both sides sit exactly at the limit of 258, so the size cap lets them through
                  // and the weight map's length decides: 258 x 258 x 4 = 266256 bytes.
                  Replace(f + "PathSystem.xml", "MapWidth=\"4\"", "MapWidth=\"258\"");
                  Replace(f + "PathSystem.xml", "MapHeight=\"3\"", "MapHeight=\"258\"");
                },
                "WeightMap.dat: 48 bytes, expected 266256"},
        // A grid past the largest a level compiles, its maps the size it claims (sparse files of
        // a few bytes on disk): reading it took 4.4 GB and minutes.
        BadFile{"BeyondTheCompileCap",
                [](const std::string& f) {
                  Replace(f + "PathSystem.xml", "MapWidth=\"4\"", "MapWidth=\"8192\"");
                  Replace(f + "PathSystem.xml", "MapHeight=\"3\"", "MapHeight=\"8192\"");
                  for (const char* map : {"WeightMap", "DisplayMap", "ClosedMap", "FloorMapY1",
                                          "FloorMapY2", "FloorMapY3", "FloorMapY4"}) {
                    std::filesystem::resize_file(f + map + ".dat", std::uintmax_t{8192} * 8192 * 4);
                  }
                },
                "a grid of 8192 x 8192 tiles is refused: a level compiles at most 258 tiles a "
                "side (floors of 256"},
        BadFile{"OneTileTooWide",
                [](const std::string& f) {
                  // One tile past the limit on one side only. The weight map is stretched to the
                  // matching 3108 bytes, so its length cannot be the reason for the refusal.
                  Replace(f + "PathSystem.xml", "MapWidth=\"4\"", "MapWidth=\"259\"");
                  std::filesystem::resize_file(f + "WeightMap.dat", std::uintmax_t{259} * 3 * 4);
                },
                "a grid of 259 x 3 tiles is refused"},
        BadFile{"NegativeSize",
                [](const std::string& f) {
                  Replace(f + "PathSystem.xml", "MapHeight=\"3\"", "MapHeight=\"-3\"");
                },
                "a grid of 4 x -3 tiles is refused"},
        BadFile{"AbsoluteName",
                [](const std::string& f) {
                  Replace(f + "PathSystem.xml", "\"FloorMapY1.dat\"", "\"/etc/passwd\"");
                },
                "FloorMapY1Filename \"/etc/passwd\" is not a file of the folder"},
        BadFile{"ParentName",
                [](const std::string& f) {
                  // Written with backslashes, which the loader reads as slashes, so the check has
                  // to recognise a climb out of the folder in that form too.
                  Replace(f + "PathSystem.xml", "\"DisplayMap.dat\"", "\"..\\..\\DisplayMap.dat\"");
                },
                "is not a file of the folder"},
        BadFile{"NoNodes", [](const std::string& f) { std::filesystem::remove(f + "NodeMap.xml"); },
                "No tile nodes in"},
        // Read a node at a time: a file that breaks after its first nodes is refused all the same.
        BadFile{"NodeMapBrokenHalfway",
                [](const std::string& f) {
                  std::filesystem::resize_file(f + "NodeMap.xml",
                                               std::filesystem::file_size(f + "NodeMap.xml") / 2);
                },
                "NodeMap.xml line"},
        BadFile{"NoDescription",
                [](const std::string& f) { std::filesystem::remove(f + "PathSystem.xml"); },
                "No path system in"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridFilesTest, NodesOffTheGridAreSkippedWithALine) {
  MakeSavedGrid();
  ASSERT_EQ(grid_->Save(folder_, ""), 0);
  // One index too high and one below zero, covering both ends of the range. The entry was the only
  // one for tile (0, 0), which is therefore left without a node while its neighbour (1, 0) loads.
  Replace(folder_ + "NodeMap.xml", "<Node MapX=\"0\" MapZ=\"0\"", "<Node MapX=\"99\" MapZ=\"-4\"");
  auto loaded = VelmorPathSystem::Load(folder_);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->NodeAt(0, 0), nullptr);
  EXPECT_NE(loaded->NodeAt(1, 0), nullptr);
  EXPECT_NE(ReadErrors(dir.Dir()).find("node 99,-4 lies outside the grid; skipped"),
            std::string::npos);
  loaded->Destroy();
}

// The node map is read as every other game file is: a namespace's fault (a URI that is not
// absolute, an undeclared prefix) is logged and the grid read, while entity declarations refuse the
// file. Its streaming reader did the opposite of both.
TEST_F(GridFilesTest, TheNodeMapTakesNamespacesAndRefusesEntitiesAsEveryReaderDoes) {
  MakeSavedGrid();
  ASSERT_EQ(grid_->Save(folder_, ""), 0);
  // Kept so that the second half starts from the undamaged file, and the entity declaration is the
  // only thing wrong with it.
  const std::string saved = ReadFile(folder_ + "NodeMap.xml");
  Replace(folder_ + "NodeMap.xml", "<VelmorPathNodeMap>",
          "<VelmorPathNodeMap xmlns=\"not/absolute\">");
  Replace(folder_ + "NodeMap.xml", "<Node MapX=\"0\" MapZ=\"0\"",
          "<Node u:Note=\"x\" MapX=\"0\" MapZ=\"0\"");
  auto loaded = VelmorPathSystem::Load(folder_);
  ASSERT_NE(loaded, nullptr) << ReadErrors(dir.Dir());
  // This node carries the undeclared prefix itself, and (3, 2) is the far corner, so neither the
  // faulty element nor those after it were dropped.
  EXPECT_NE(loaded->NodeAt(0, 0), nullptr);
  EXPECT_NE(loaded->NodeAt(3, 2), nullptr);
  EXPECT_NE(ReadLog(dir.Dir()).find("XML warning in " + folder_ + "NodeMap.xml line"),
            std::string::npos)
      << ReadLog(dir.Dir());
  loaded->Destroy();

  WriteFile(folder_ + "NodeMap.xml", saved);
  // The entity is declared but never used: the declaration alone must refuse the file.
  Replace(folder_ + "NodeMap.xml", "<VelmorPathNodeMap>",
          "<!DOCTYPE VelmorPathNodeMap [<!ENTITY a \"0\">]>\n<VelmorPathNodeMap>");
  EXPECT_EQ(VelmorPathSystem::Load(folder_), nullptr);
  EXPECT_NE(ReadErrors(dir.Dir()).find("the document declares entities, which are not accepted"),
            std::string::npos)
      << ReadErrors(dir.Dir());
}

TEST_F(GridFilesTest, ASaveThatCannotWriteSaysSoAndKeepsTheOldFiles) {
  MakeSavedGrid();
  ASSERT_EQ(grid_->Save(folder_, ""), 0);
  const std::string before = ReadFile(folder_ + "NodeMap.xml");
  // A named object, so it lasts to the end of the test and covers the second Save. It comes after
  // the first Save, which needs to write.
  UnwritableFolder readOnly(folder_);
  // Changes what a new save would contain; without it, an overwritten node map could equal the old
  // one and the comparison would prove nothing.
  grid_->NodeAt(3, 2)->Cost = 99.0f;
  EXPECT_EQ(grid_->Save(folder_, ""), -1);
  EXPECT_EQ(ReadFile(folder_ + "NodeMap.xml"), before);
}

}  // namespace
}  // namespace velmor::test
