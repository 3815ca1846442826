// The mods are found before the debug log opens: what the scan refuses in a mod's descriptor still
// reaches the log once it is open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/DataFiles.h"
#include "game/shell/app/VelmorGame.h"
#include "game/shell/content/VelmorAvailableMod.h"
#include "game/world/mission/VelmorMission.h"
#include "tests/support/Files.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/TestPaths.h"

namespace velmor::test {
namespace {

using ModScanLogTest = GameTest;

TEST_F(ModScanLogTest, ARefusedNameInAModFoundAtStartUpIsInTheLogOnce) {
  WriteFile(base_.File("Mods/Hostile/Climb/Module.xml"),
            "<Module Title=\"Climb\" FirstMission=\"../../../Game.XML\" "
            "BrushLibrary=\"/etc/passwd\"/>");
  Start();
  ASSERT_EQ(VelmorAvailableMod::Count(), 1);
  EXPECT_EQ(VelmorAvailableMod::GetByIndex(1)->FirstMission, "");
  const std::string errors = Errors();
  for (const std::string line :
       {"Mod Hostile/Climb: FirstMission \"../../../Game.XML\" is outside the mod's folder",
        "Mod Hostile/Climb: BrushLibrary \"/etc/passwd\" is outside the game's folder"}) {
    const std::size_t at = errors.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\n" << errors;
    EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << line;
  }
}

// The mods shipped in data/ name only files they hold: a first mission whose level is there, and a
// preview picture.
TEST_F(ModScanLogTest, TheShippedModsNameOnlyFilesTheyHold) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
  for (const char* tree : {"Mods", "Missions", "Levels"}) {
    fs::copy(data / tree, base_.Path() / tree, fs::copy_options::recursive);
  }
  Start();
  ASSERT_GT(VelmorAvailableMod::Count(), 0);
  for (int i = 1; i <= VelmorAvailableMod::Count(); ++i) {
    const auto mod = VelmorAvailableMod::GetByIndex(i);
    SCOPED_TRACE(mod->Folder());
    EXPECT_EQ(datafiles::GetFileType(mod->GetPreviewScreenFilename()), datafiles::kFile);
    const auto mission = VelmorMission::ImportFromFile(mod->GetMissionFilename());
    ASSERT_TRUE(mission);
    EXPECT_EQ(datafiles::GetFileType(mission->LevelFile), datafiles::kFile);
  }
  EXPECT_EQ(Errors().find("Mod "), std::string::npos) << Errors();
}

}  // namespace
}  // namespace velmor::test
