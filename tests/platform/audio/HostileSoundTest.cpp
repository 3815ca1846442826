// Sound files as a damaged download or a hostile mod makes them, and start-up without a device.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioTesting.h"
#include "tests/support/Files.h"
#include "tests/support/FreshState.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToneFiles.h"

namespace pa = platform::audio;
using velmor::test::ReadFile;
using velmor::test::ToneFormat;
using velmor::test::WriteFile;
using velmor::test::WriteTone;

namespace {

class HostileSoundTest : public velmor::test::FreshPlatformTest {
 protected:
  void SetUp() override {
    FreshPlatformTest::SetUp();
    pa::testing::UseTestDevices({"Speakers"});
    ASSERT_EQ(1, pa::Init(-1, 44100, 0, 0, nullptr));
  }
  // Refused both as a sample and as a stream, from the file and from memory, with `error`.
  void ExpectRefused(const std::string& path, int error) {
    const std::string bytes =
        std::filesystem::is_regular_file(path) ? ReadFile(path) : std::string();
    EXPECT_EQ(0u, pa::SampleLoad(0, path.c_str(), 0, 0, 1, 0)) << path;
    EXPECT_EQ(error, pa::ErrorGetCode()) << path;
    EXPECT_EQ(0u, pa::StreamCreateFile(0, path.c_str(), 0, 0, 0)) << path;
    EXPECT_EQ(error, pa::ErrorGetCode()) << path;
    if (!bytes.empty()) {
      EXPECT_EQ(0u, pa::StreamCreateFile(1, bytes.data(), 0, bytes.size(), 0)) << path;
      EXPECT_EQ(error, pa::ErrorGetCode()) << path;
    }
  }
  velmor::test::TempDir dir;
};

void SetLittle32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST_F(HostileSoundTest, RatesAboveWhatInitAllowsAreRefused) {
  // A WAV claiming 2,147,483,647 Hz would make the mixer step through millions of frames for each
  // frame it outputs, under the audio lock.
  const std::string good = WriteTone(dir.File("good.wav"), ToneFormat::Wav, 1000);
  std::string bytes = ReadFile(good);
  ASSERT_EQ(bytes.substr(12, 4), "fmt ");
  for (const std::uint32_t rate : {2147483647u, pa::kMaxOutputRate + 1}) {
    SetLittle32(bytes, 24, rate);       // sample rate
    SetLittle32(bytes, 28, rate * 2u);  // bytes per second, kept consistent
    const std::string path = dir.File("fast" + std::to_string(rate) + ".wav");
    WriteFile(path, bytes);
    ExpectRefused(path, pa::kErrorFileForm);
  }
  // The highest rate Init allows still loads.
  const std::string highest = WriteTone(dir.File("highest.wav"), ToneFormat::Wav, 1000,
                                        static_cast<int>(pa::kMaxOutputRate));
  EXPECT_NE(0u, pa::StreamCreateFile(0, highest.c_str(), 0, 0, 0)) << pa::ErrorGetCode();
}

TEST_F(HostileSoundTest, AnAbsurdStreamLengthIsUnknown) {
  const std::string good = WriteTone(dir.File("good.ogg"), ToneFormat::Ogg, 22050);
  const std::string bytes = ReadFile(good);
  const std::size_t lastPage = bytes.rfind("OggS");
  ASSERT_NE(lastPage, std::string::npos);
  // Cut by one byte, the decoder answers the largest count it has; with the last page's granule
  // position forged to 2^40 it answers that: neither is a length.
  std::string forged = bytes;
  for (int i = 0; i < 8; ++i) forged[lastPage + 6 + i] = i == 5 ? 1 : 0;
  for (const auto& [name, content] :
       {std::pair{std::string("cut.ogg"), bytes.substr(0, bytes.size() - 1)},
        std::pair{std::string("forged.ogg"), forged}}) {
    const std::string path = dir.File(name);
    WriteFile(path, content);
    const pa::Handle stream = pa::StreamCreateFile(0, path.c_str(), 0, 0, 0);
    ASSERT_NE(0u, stream) << name;
    EXPECT_EQ(~std::uint64_t{0}, pa::ChannelGetLength(stream, pa::kPosByte)) << name;
    EXPECT_EQ(pa::kErrorNotAvail, pa::ErrorGetCode()) << name;
    EXPECT_EQ(1, pa::ChannelPlay(stream, 1)) << name;
    pa::testing::Render(100);
  }
  const pa::Handle intact = pa::StreamCreateFile(0, good.c_str(), 0, 0, 0);
  EXPECT_EQ(22050u * 2, pa::ChannelGetLength(intact, pa::kPosByte));
}

TEST_F(HostileSoundTest, PathsThatAreNoFilesAreRefused) {
  std::filesystem::create_directories(dir.File("x.wav"));
  for (const std::string& path :
       {dir.File("x.wav"), dir.Dir(), std::string("/dev/zero"), dir.File("missing.wav")}) {
    ExpectRefused(path, pa::kErrorFileOpen);
  }
}

// Start-up where OpenAL finds no sound device, in a child process (OpenAL reads its settings once
// per process, and no other test of this program may see it started): nothing reaches stderr.
TEST(QuietStartUp, NoLibraryNoiseOnStderrWithoutASoundDevice) {
  velmor::test::TempDir dir;
  const std::string errors = dir.File("stderr.txt");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(2);
    ::unsetenv("ALSOFT_LOGLEVEL");
    ::setenv("ALSOFT_DRIVERS", "alsa", 1);  // the probe that is loud without a card
    ::setenv("ALSA_CONFIG_PATH", "/nonexistent/velmor-no-card.conf", 1);
    pa::testing::UseSystemDevices();
    pa::DeviceInfo info{};
    pa::GetDeviceInfo(1, &info);
    if (pa::Init(-1, 44100, 0, 0, nullptr) == 1) pa::Free();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(ReadFile(errors), "");
}

}  // namespace
