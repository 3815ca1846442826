// Pictures that mods and shared saved games bring: one too large for the gadget that shows it
// is refused by name and the game starts; the Load page's previews stay within a memory bound
// however large the saved games' screenshots claim to be.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/resources/VelmorTexture.h"
#include "gui/gadgets/VelmorGUICanvas.h"
#include "gui/gadgets/VelmorGUIImageMap.h"
#include "tests/game/interface/screens/ScreensTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/HugePicture.h"
#include "tests/support/XmlElements.h"

namespace fs = std::filesystem;

namespace velmor::test {
namespace {

constexpr int kHuge = 16384;

// The process's peak resident memory so far, in KiB (VmHWM); 0 where the system does not say.
long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

using HugePicturesTest = ScreensTest;

TEST_F(HugePicturesTest, AHugePictureInTheHudsBarIsRefusedByNameAndTheGameStarts) {
  WriteFile(base_.File("Interfaces/Huge.png"), UniformPng(kHuge, kHuge));
  SetAttributeInFile(base_.File("Interfaces/HUD.xml"), "Child", "GadgetName", "HUDBar", "ImageName",
                     "Interfaces/Huge.png");
  StartAtMenu();
  ASSERT_TRUE(Screen(Screens::MainGameHUD));
  auto* bar = dynamic_cast<VelmorGUIImageMap*>(Gadget(Screens::MainGameHUD, "HUDBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Image, nullptr);
  EXPECT_NE(Errors().find("Interfaces/HUD.xml: picture \"Interfaces/Huge.png\" is 16384 x 16384, "
                          "larger than the 4096 x 4096 an interface picture may be: not loaded"),
            std::string::npos)
      << Errors();
  // The rest of the HUD is built.
  EXPECT_NE(Gadget(Screens::MainGameHUD, "MoveButton"), nullptr);
}

// Five shared saved games whose screenshots claim 16384 x 16384 each (a gigabyte of pixels once
// decoded): opening the Load page costs less than 64 MiB more at its peak, and each entry shows
// black with its screenshot named once in the log.
TEST_F(HugePicturesTest, FiveHugeSaveScreenshotsOpenTheLoadPageWithinItsBound) {
  VelmorGame& game = StartAtMenu();
  const std::string huge = UniformPng(kHuge, kHuge);
  for (int slot = 1; slot <= 5; ++slot) {
    const std::string folder = DataFolder() + "Saves/Save" + std::to_string(slot) + "/";
    WriteFile(folder + "Screenshot.png", huge);
    WriteFile(folder + "Description.xml",
              "<?xml version=\"1.0\"?>\n<VelmorSaveGame Date=\"03/05/2010\" Time=\"14:02\" "
              "MissionName=\"Outpost\"/>\n");
  }
  const long before = PeakMemoryKiB();
  ClickGadget(game, *MenuGadget("LoadButton"));
  ASSERT_TRUE(Shown(Screens::LoadSavedGame));
  const long after = PeakMemoryKiB();
  EXPECT_LT(after - before, 64L * 1024) << "peak memory grew by " << (after - before) << " KiB";
  const std::string errors = Errors();
  for (int slot = 1; slot <= 5; ++slot) {
    const std::string entry = "Game" + std::to_string(slot) + "PreviewCanvas";
    auto* canvas = dynamic_cast<VelmorGUICanvas*>(Gadget(Screens::LoadSavedGame, entry));
    ASSERT_NE(canvas, nullptr) << entry;
    ASSERT_NE(canvas->Image, nullptr) << entry;
    EXPECT_EQ(canvas->Image->FilenameAndPath, "Textures/Essential/Black.png") << entry;
    const std::string line = "Preview picture \"" + DataFolder() + "Saves/Save" +
                             std::to_string(slot) +
                             "/Screenshot.png\" is 16384 x 16384, larger than the 2048 x 2048 "
                             "a preview may be: not shown";
    const std::size_t at = errors.find(line);
    EXPECT_NE(at, std::string::npos) << errors;
    EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << "said once: " << line;
  }
}

// A mod's preview is held to the same bound: the mod page shows black in its place.
TEST_F(HugePicturesTest, AHugeModPreviewIsRefusedAndShownBlack) {
  WriteFile(base_.File("Mods/Demo/Crates/Preview.png"), UniformPng(kHuge, kHuge));
  VelmorGame& game = StartAtMenu();
  ClickGadget(game, *MenuGadget("ModsButton"));
  ASSERT_TRUE(Shown(Screens::LoadMod));
  auto* canvas = dynamic_cast<VelmorGUICanvas*>(Gadget(Screens::LoadMod, "Mod1PreviewCanvas"));
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->Image, nullptr);
  EXPECT_EQ(canvas->Image->FilenameAndPath, "Textures/Essential/Black.png");
  EXPECT_NE(Errors().find("Preview picture \"Mods/Demo/Crates/Preview.png\" is 16384 x 16384, "
                          "larger than the 2048 x 2048 a preview may be: not shown"),
            std::string::npos)
      << Errors();
}

}  // namespace
}  // namespace velmor::test
