/*
 * Runs the capability probe against configured device models and checks the three places its
 * answers end up: the engine's display mode list, the static fields of VelmorEngineCaps and the
 * [Caps] section on disk. A test first configures a device or writes Game.ini, then calls GetCaps,
 * then compares. The file outlives ForgetMemory, so a second GetCaps in the same test behaves like
 * a later start and shows whether the cache or the device answered. Statics and the INI store are
 * shared state, which is why the order of forgetting, reconfiguring and reading matters.
 */
#include <filesystem>

#include "engine/render/graphics/VelmorSupportedDisplayMode.h"
#include "foundation/core/Error.h"
#include "foundation/tv3d65/core/CTVDeviceInfo.h"
#include "tests/support/EngineTestSupport.h"

namespace gfx = platform::gfx;

namespace velmor::test {
namespace {

class EngineCapsTest : public EngineGraphicsTest {
 protected:
  // Get as start-up calls it, with the device information in place.
  void GetCaps(int rescan = 0) {
    // The device information has to exist before Get runs, because these tests skip the full
    // engine start that would otherwise come first.
    engine_->TVDeviceInfo = CTVDeviceInfo::Create();
    VelmorEngineCaps::Get(rescan);
  }
  // Gives the texts in the engine's own index order, so comparing the result checks sorting as
  // well as content.
  std::vector<std::string> Modes() {
    std::vector<std::string> out;
    for (int i = 0; i < engine_->CountAvailableDisplayModes(); ++i) {
      int w = 0, h = 0, f = 0;
      std::string text;
      engine_->GetDisplayModeInfo(i, w, h, f, text);
      out.push_back(text);
    }
    return out;
  }
  // A fresh process: nothing in memory, the INI file on disk.
  void ForgetMemory() {
    // Both must go: if the INI content stayed in memory, the next Get would not prove that
    // anything was read from disk.
    VelmorEngineCaps::Reset();
    INIFileManager::ClearAll();
  }
};

TEST_F(EngineCapsTest, TheProbeKeepsUsableModesOnceSortedAndWritesTheCache) {
  gfx::DeviceModel d;
  // Seven modes go in and three survive. 320x240, 800x400 and 639x480 are dropped as too small,
  // and the repeated 1024x768 in format 22 is kept once. Format sorts before size, so 1024x768@23
  // comes last.
  d.displayModes = {{1024, 768, 23}, {640, 480, 22}, {1024, 768, 22}, {1024, 768, 22},
                    {320, 240, 22},  {800, 400, 22}, {639, 480, 22}};
  d.maxPixelShaderVersion = 1.4f;
  d.maxAnisotropy = 8;
  d.antialiasingFullscreen = {2, 4};
  gfx::ConfigureDevice(d);
  GetCaps();

  EXPECT_EQ(Modes(), (std::vector<std::string>{"640x480@22", "1024x768@22", "1024x768@23"}));
  EXPECT_EQ(VelmorEngineCaps::Scanned, 0);  // as read before the probe
  const std::string ini = CapsFile();
  for (const char* line : {"[Caps]", "Scanned=1", "NumberOfAvailableDisplayModes=3",
                           "DisplayMode0Width=640", "DisplayMode2Format=23", "MaxAnisotropy=8",
                           "AntiAliasing8xFullscreenSupported=0", "NumberOfAvailableSoundDrivers=1",
                           "SoundDevice0Description=Speakers", "SuggestedSampleFrequency=44100"}) {
    // The line end is part of the search, so "DisplayMode0Width=640" cannot match a longer number
    // such as 6400.
    EXPECT_NE(ini.find(std::string(line) + "\r\n"), std::string::npos) << line;
  }
  EXPECT_FLOAT_EQ(VelmorEngineCaps::PSVersion, 1.4f);
  EXPECT_EQ(VelmorEngineCaps::ShadersReady(), 0);
  EXPECT_EQ(velmor::soundlinks::SuggestedSampleFrequency(), 44100);
}

TEST_F(EngineCapsTest, ALaterStartReadsTheCacheInsteadOfTheDevice) {
  gfx::DeviceModel first;
  first.displayModes = {{800, 600, 22}, {1920, 1080, 22}};
  first.maxVertexShaderVersion = 1.1f;
  first.antialiasingWindowed = {2};
  gfx::ConfigureDevice(first);
  GetCaps();
  // Kept from the first device, to be compared after the second one is in place.
  const auto modes = Modes();
  const float vs = VelmorEngineCaps::VSVersion;

  ForgetMemory();
  gfx::DeviceModel second;  // a different device: the cache still answers
  second.displayModes = {{1024, 768, 22}};
  gfx::ConfigureDevice(second);
  GetCaps();
  EXPECT_EQ(VelmorEngineCaps::Scanned, 1);
  EXPECT_EQ(Modes(), modes);
  EXPECT_FLOAT_EQ(VelmorEngineCaps::VSVersion, vs);
  EXPECT_EQ(VelmorEngineCaps::AntiAliasing2xWindowedSupported, 1);
  EXPECT_EQ(VelmorEngineCaps::AntiAliasing4xWindowedSupported, 0);
  ASSERT_EQ(VelmorSupportedSoundDevice::List().size(), 1u);
  EXPECT_EQ(VelmorSupportedSoundDevice::List()[0]->Description, "Speakers");

  // A rescan asks the device again.
  ForgetMemory();
  // The file still says Scanned=1, yet the rescan argument overrides it and the second device's
  // single mode comes back.
  GetCaps(1);
  EXPECT_EQ(Modes(), (std::vector<std::string>{"1024x768@22"}));
}

TEST_F(EngineCapsTest, AProbeWithoutModesIsNotCachedSoALaterStartProbesAgain) {
  gfx::DeviceModel none;
  // The only mode is below the usable size, so the probe finishes with an empty list.
  none.displayModes = {{320, 240, 22}};
  gfx::ConfigureDevice(none);
  GetCaps();
  EXPECT_EQ(engine_->CountAvailableDisplayModes(), 0);
  EXPECT_NE(Errors().find("No Graphics Modes Available"), std::string::npos);
  EXPECT_NE(CapsFile().find("Scanned=0\r\n"), std::string::npos);

  ForgetMemory();
  gfx::ResetDevice();
  // An empty probe is only logged, and its Scanned=0 sends this start back to the device, which
  // now has usable modes.
  EXPECT_NO_THROW(GetCaps());
  EXPECT_GT(engine_->CountAvailableDisplayModes(), 0);
  EXPECT_NE(CapsFile().find("Scanned=1\r\n"), std::string::npos);
}

TEST_F(EngineCapsTest, ACacheWithoutModesIsFatal) {
  // Scanned=1 makes Get believe the count of zero instead of probing, and that path throws.
  WriteFile(dir.File("Game.ini"), "[Caps]\r\nScanned=1\r\nNumberOfAvailableDisplayModes=0\r\n");
  try {
    GetCaps();
    FAIL() << "no error";
  } catch (const velmor::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "NO 3D GRAPHICS MODES AVAILABLE!");
  }
  EXPECT_NE(Errors().find("No Graphics Modes Available\r\n"), std::string::npos);
}

TEST_F(EngineCapsTest, MissingKeysReadTheirDefaults) {
  // Only the keys for one mode are present, enough to get past the fatal check; the values tested
  // below come from defaults.
  WriteFile(dir.File("Game.ini"),
            "[Caps]\r\nScanned=1\r\nNumberOfAvailableDisplayModes=1\r\nDisplayMode0Width=800\r\n"
            "DisplayMode0Height=600\r\nDisplayMode0Format=22\r\n");
  GetCaps();
  EXPECT_FLOAT_EQ(VelmorEngineCaps::PSVersion, 2.0f);
  EXPECT_FLOAT_EQ(VelmorEngineCaps::VSVersion, 2.0f);
  EXPECT_EQ(VelmorEngineCaps::ShadersReady(), 1);
  EXPECT_EQ(VelmorEngineCaps::SuggestedSampleFrequency, 44100);
  EXPECT_EQ(VelmorEngineCaps::PreferredSoundDevice, -1);
  EXPECT_EQ(VelmorSupportedSoundDevice::List().size(), 0u);
  EXPECT_NE(Errors().find("No Sound Drivers Available!"), std::string::npos);
  // The store writes the defaults back.
  EXPECT_NE(CapsFile().find("PSVersion=2.00000000\r\n"), std::string::npos);
}

TEST_F(EngineCapsTest, ModeOrderAndAvailability) {
  // Mode a is larger but has the lower format, 22 against 23, so it still sorts first.
  VelmorSupportedDisplayMode a, b;
  a.Width = 1024, a.Height = 768, a.Format = 22;
  b.Width = 640, b.Height = 480, b.Format = 23;
  EXPECT_EQ(a.Compare(b), -1);  // format first
  EXPECT_EQ(b.Compare(a), 1);
  EXPECT_EQ(a.Compare(a), -1);  // never 0
  EXPECT_EQ(VelmorSupportedDisplayMode::ModeIsAvailable(1024, 768, 22), 0);
  // Create also registers the mode, with no separate add, and the lookup then needs width, height
  // and format to match exactly.
  VelmorSupportedDisplayMode::Create(1024, 768, 22);
  EXPECT_EQ(VelmorSupportedDisplayMode::ModeIsAvailable(1024, 768, 22), 1);
  EXPECT_EQ(VelmorSupportedDisplayMode::ModeIsAvailable(1024, 768, 23), 0);
}

}  // namespace
}  // namespace velmor::test
