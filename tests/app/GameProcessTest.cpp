// The game program itself in a child process, on the fixture game: Ctrl-C, SIGTERM and SIGHUP end
// it in every state a shared script or settings file can put it in, and a display that goes away
// ends it with exit code 1 rather than a crash.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"
#include "tests/support/VirtualDisplay.h"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// The most a start (a sanitizer build, a busy machine) may take before the script's first line.
constexpr auto kStartTime = seconds(90);
// The most the test waits for the game to end once it should. Well past the game's own deadline for
// an orderly end (platform::os::kOrderlyQuitSeconds), after which it ends at once with 128 + the
// signal: on a busy machine a slow orderly end shows as that exit code, not as a test that stopped
// waiting first.
constexpr auto kEndTime = seconds(60);
// The starting script's line that tells the test it runs: it opens the named pipe "ready" (and
// waits there for the test's writing end).
constexpr const char* kReady = "io.open('ready'):close()\n";

class GameProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(std::string(VELMOR_FIXTURE_DIR) + "/game", dir_.File("base"),
             fs::copy_options::recursive);
    fs::create_directories(UserFolder());
    ASSERT_EQ(::pipe(input_), 0);
    ASSERT_EQ(::mkfifo(dir_.File("base/ready").c_str(), 0600), 0);
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(input_[0]);
    ::close(input_[1]);
  }

  std::string UserFolder() const { return dir_.File("user/TestPublisher/TestGame") + "/"; }
  void WriteStartScript(const std::string& text) {
    WriteFile(dir_.File("base/Scripts/Start.lua"), text);
  }

  // Starts the game with `args`, its standard input the read end of a pipe this test keeps open
  // (a terminal no one types in), its output into a file.
  void StartGame(const std::vector<std::string>& args) { pid_ = Launch(args, "output.txt"); }

  // Starts a copy of the game in `folder` (the fixture game's base folder by default) with its
  // standard output and error into the test's file `out`; without a display when `noDisplay`.
  pid_t Launch(const std::vector<std::string>& args, const std::string& out,
               const std::string& folder = "", bool noDisplay = false) {
    const std::string output = dir_.File(out);
    const std::string base = folder.empty() ? dir_.File("base") : folder;
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0 || ::chdir(base.c_str()) != 0) ::_exit(126);
      ::setenv("XDG_DATA_HOME", dir_.File("user").c_str(), 1);
      if (noDisplay) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
      }
      for (const auto& [name, value] : env_) ::setenv(name.c_str(), value.c_str(), 1);
      ::dup2(input_[0], 0);
      ::dup2(file, 1);
      ::dup2(file, 2);
      std::vector<char*> argv{const_cast<char*>(VELMOR_GAME_PROGRAM)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(VELMOR_GAME_PROGRAM, argv.data());
      ::_exit(127);
    }
    EXPECT_GT(pid, 0);
    return pid;
  }

  // Runs a copy of the game that should end by itself, up to kEndTime; its exit code, or -1 when
  // it did not end (it is killed then).
  int RunToEnd(const std::vector<std::string>& args, const std::string& out,
               const std::string& folder = "") {
    const pid_t pid = Launch(args, out, folder);
    const auto end = Clock::now() + kEndTime;
    int status = 0;
    while (Clock::now() < end) {
      if (::waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }

  // Ends the running game with one signal, as a player's Ctrl-C does, and expects exit code 0.
  void EndInOrder(int signal = SIGINT) {
    ::kill(pid_, signal);
    ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running after the signal";
    EXPECT_EQ(ExitCode(), 0) << Output();
  }

  // Waits until the starting script has opened the data folder's "ready", a named pipe (kReady
  // says so in the script: the debug log is written through only now and then); false when the
  // game ended or the time ran out first.
  bool WaitForReady() { return WaitForPipe("ready"); }
  // Waits until the game has opened the named pipe `name` in the data folder for reading.
  bool WaitForPipe(const std::string& name) {
    const auto end = Clock::now() + kStartTime;
    const std::string pipe = dir_.File("base/" + name);
    while (Clock::now() < end) {
      // Opening the writing end succeeds once a reader has it open.
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        ::close(fd);
        return true;
      }
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Waits up to `limit` for the game to end; true when it did (its status in status_).
  bool WaitForEnd(Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static std::string ReadFileIfAny(const std::string& path) {
    return fs::exists(path) ? ReadFile(path) : std::string();
  }
  std::string Output() const { return ReadFileIfAny(dir_.File("output.txt")); }
  int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -WTERMSIG(status_); }

  TempDir dir_;
  // More of the game's environment.
  std::vector<std::pair<std::string, std::string>> env_;
  int input_[2] = {-1, -1};
  pid_t pid_ = -1;
  int status_ = 0;
};

// A starting script that reads the standard input, an open pipe: it cannot, and the game goes on
// to its loop, where SIGTERM ends it in order.
TEST_F(GameProcessTest, ASigtermEndsTheGameWhoseStartingScriptReadsAnOpenPipe) {
  WriteStartScript(std::string(kReady) + "local line = io.read('*l')\n");
  StartGame({"--headless"});
  ASSERT_TRUE(WaitForReady()) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running after SIGTERM";
  EXPECT_EQ(ExitCode(), 0) << Output();
  EXPECT_NE(ReadFileIfAny(UserFolder() + "SeriousErrors.txt").find("standard input file is closed"),
            std::string::npos);
}

// A script finaliser that never returns (the instruction budget does not run inside finalisers):
// a second SIGTERM ends the game at once, and a single one after the orderly path's deadline.
TEST_F(GameProcessTest, ASigtermEndsTheGameWhileAFinaliserNeverReturns) {
  WriteStartScript(std::string(kReady) +
                   "local p = newproxy(true)\n"
                   "getmetatable(p).__gc = function() while true do end end\n"
                   "p = nil\n"
                   "collectgarbage()\n");
  for (const bool twice : {true, false}) {
    SCOPED_TRACE(twice ? "two signals" : "one signal");
    StartGame({"--headless"});
    ASSERT_TRUE(WaitForReady()) << Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto sent = Clock::now();
    ::kill(pid_, SIGTERM);
    if (twice) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::kill(pid_, SIGTERM);
      ASSERT_TRUE(WaitForEnd(seconds(5))) << "still running after the second SIGTERM";
    } else {
      ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running long after SIGTERM";
      EXPECT_GE(Clock::now() - sent, seconds(5));  // the orderly path had its time first
    }
    EXPECT_EQ(ExitCode(), 128 + SIGTERM);
    EXPECT_NE(Output().find("did not end in order after the quit signal"), std::string::npos)
        << Output();
  }
}

// The hard end after a quit signal keeps the debug log's lines: what the script logged just before
// its finaliser stuck (still in the log's buffer, which writes out once a second) is in the file.
TEST_F(GameProcessTest, TheHardEndAfterAQuitSignalKeepsTheLogsLastLines) {
  WriteStartScript("DebugLog('the line before the finaliser')\n" + std::string(kReady) +
                   "local p = newproxy(true)\n"
                   "getmetatable(p).__gc = function() while true do end end\n"
                   "p = nil\n"
                   "collectgarbage()\n");
  StartGame({"--headless"});
  ASSERT_TRUE(WaitForReady()) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid_, SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(pid_, SIGTERM);
  ASSERT_TRUE(WaitForEnd(seconds(5))) << "still running after the second SIGTERM";
  EXPECT_EQ(ExitCode(), 128 + SIGTERM);
  EXPECT_NE(ReadFileIfAny(UserFolder() + "VDebug.txt").find("the line before the finaliser\r\n"),
            std::string::npos)
      << ReadFileIfAny(UserFolder() + "VDebug.txt");
}

// The terminal the game was started from closes (SIGHUP): the game ends in order, as for Ctrl-C,
// and the line the script logged just before (still in the log's buffer) is in the file.
TEST_F(GameProcessTest, AHangupEndsTheGameInOrderAndKeepsTheLogsLastLines) {
  WriteStartScript("DebugLog('the line before the hangup')\n" + std::string(kReady));
  StartGame({"--headless"});
  ASSERT_TRUE(WaitForReady()) << Output();
  ::kill(pid_, SIGHUP);
  ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running after SIGHUP";
  EXPECT_EQ(ExitCode(), 0) << Output();
  EXPECT_EQ(Output().find("did not end in order"), std::string::npos) << Output();
  EXPECT_NE(ReadFileIfAny(UserFolder() + "VDebug.txt").find("the line before the hangup\r\n"),
            std::string::npos)
      << ReadFileIfAny(UserFolder() + "VDebug.txt");
}

// A resolution no display offers in the player's settings: the game starts all the same (at the
// default one) and SIGTERM ends it in order.
TEST_F(GameProcessTest, AHugeResolutionInTheSettingsStillStartsTheGame) {
  WriteStartScript(kReady);
  for (const char* settings : {"Width=100000\r\n", "Width=20000\r\nHeight=20000\r\n"}) {
    SCOPED_TRACE(settings);
    WriteFile(UserFolder() + "Game.ini", std::string("[Graphics]\r\n") + settings);
    StartGame({"--headless"});
    ASSERT_TRUE(WaitForReady()) << Output();
    ::kill(pid_, SIGTERM);
    ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running after SIGTERM";
    EXPECT_EQ(ExitCode(), 0) << Output();
    EXPECT_NE(ReadFileIfAny(UserFolder() + "VDebug.txt").find("is outside 320 .. 7680"),
              std::string::npos);
  }
}

// A developer's Ctrl-C of the sanitizer build in a window: the display's drivers stay loaded to the
// end, so the leak checker finds their lifetime blocks reachable (or names their library) and the
// game ends with 0 and no report.
TEST_F(GameProcessTest, CtrlCEndsTheGameInAWindowWithExitCodeZeroAndNoLeakReport) {
  VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << display.Error();
  WriteStartScript(kReady);
  // Ended once a frame is on screen, so that the display's drivers are loaded, however slowly.
  StartGame({"--screenshot", dir_.File("shot.png"), "--screenshot-frame", "1"});
  ASSERT_TRUE(WaitForReady()) << Output();
  const auto end = Clock::now() + kStartTime;
  while (!fs::exists(dir_.File("shot.png")) && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(dir_.File("shot.png"))) << Output();
  EndInOrder();
  const std::string output = Output();
  EXPECT_EQ(output.find("No window ("), std::string::npos) << output;
  EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
  EXPECT_EQ(output.find("<unknown module>"), std::string::npos) << output;
}

// Where the logs are, on standard error at every start; the first serious line said there at
// once with the file it went to, and the count of them at the end.
TEST_F(GameProcessTest, TheLogsFolderAndTheSeriousLinesAreSaidOnStandardError) {
  WriteStartScript(std::string(kReady) + "NoSuchFunction()\n");
  StartGame({"--headless"});
  ASSERT_TRUE(WaitForReady()) << Output();
  // The failing call runs after the script said it was ready: the end waits for its line, however
  // slowly a busy machine gets there.
  const auto end = Clock::now() + kStartTime;
  while (Output().find("Serious error, logged in") == std::string::npos && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EndInOrder(SIGTERM);
  const std::string output = Output();
  const std::string serious = UserFolder() + "SeriousErrors.txt";
  EXPECT_NE(output.find("Logs: " + UserFolder() +
                        " (VDebug.txt and GEDebug.txt; serious errors "
                        "in SeriousErrors.txt)\n"),
            std::string::npos)
      << output;
  const std::size_t first = output.find("Serious error, logged in " + serious + ": ");
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find("Serious error, logged in", first + 1), std::string::npos) << output;
  EXPECT_TRUE(std::regex_search(
      output,
      std::regex("\n[0-9]+ serious errors? (was|were) logged in " + serious + " this run\n")))
      << output;
}

// Starts that end or go on in a way the player did not ask for each say so in one line on standard
// error: a second copy on the same per-user folder, no display at all, a headless screenshot and a
// start outside the game's folder.
TEST_F(GameProcessTest, AStartThatCannotDoWhatWasAskedSaysWhatHappened) {
  WriteStartScript(kReady);
  pid_ = Launch({"--headless"}, "output.txt", "", true);
  ASSERT_TRUE(WaitForReady()) << Output();

  // The second copy ends at once with 0, as before, but not without a word.
  EXPECT_EQ(RunToEnd({"--headless"}, "second.txt"), 0);
  const std::string second = ReadFile(dir_.File("second.txt"));
  EXPECT_NE(second.find("Another copy of the game is running with the per-user folder " +
                        UserFolder() + "; this one ends"),
            std::string::npos)
      << second;
  EndInOrder(SIGTERM);
  EXPECT_EQ(Output().find("No display"), std::string::npos) << Output();

  // No display and no --headless: headless all the same, and how to get a window.
  pid_ = Launch({}, "output.txt", "", true);
  ASSERT_TRUE(WaitForReady()) << Output();
  EndInOrder(SIGTERM);
  EXPECT_NE(Output().find("No display (DISPLAY and WAYLAND_DISPLAY are not set): the game runs "
                          "headless, with no window; start it from a desktop session"),
            std::string::npos)
      << Output();

  // A headless screenshot is still written (scripts time a start-up to it), and said to be black.
  pid_ = Launch({"--headless", "--screenshot", dir_.File("shot.png"), "--screenshot-frame", "1"},
                "output.txt", "", true);
  ASSERT_TRUE(WaitForReady()) << Output();
  const auto end = Clock::now() + kStartTime;
  while (!fs::exists(dir_.File("shot.png")) && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EndInOrder(SIGTERM);
  EXPECT_NE(Output().find("--screenshot " + dir_.File("shot.png") +
                          ": a headless game draws no picture, so the screenshot is all black"),
            std::string::npos)
      << Output();

  // Outside the game's folder: exit code 1, and where to start it from.
  const std::string elsewhere = dir_.File("elsewhere");
  fs::create_directories(elsewhere);
  EXPECT_EQ(RunToEnd({"--headless"}, "outside.txt", elsewhere), 1);
  const std::string outside = ReadFile(dir_.File("outside.txt"));
  EXPECT_NE(outside.find("The game definition \"Game.XML\" was not found in " + elsewhere +
                         "/: start the game from its data folder (cd data), or with scripts/play"),
            std::string::npos)
      << outside;
}

// The X server goes away under the running game: exit code 1 and a line that says why, not a
// crash in the static destructors.
TEST_F(GameProcessTest, ALostDisplayEndsTheGameWithExitCodeOne) {
  VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << display.Error();
  WriteStartScript(kReady);
  StartGame({});
  ASSERT_TRUE(WaitForReady()) << Output();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::kill(display.Pid(), SIGKILL);
  ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running without its display";
  EXPECT_EQ(ExitCode(), 1) << Output();
  EXPECT_NE(Output().find("The connection to the display was lost; the game ends."),
            std::string::npos)
      << Output();
  EXPECT_NE(ReadFileIfAny(UserFolder() + "SeriousErrors.txt")
                .find("The connection to the display was lost; the game ends"),
            std::string::npos);
}

// The demo's mission, level and meshes in the game's folder, and a mission "Missions/<name>.xml" on
// a copy of the demo level changed by `change`, whose level script opens the named pipe "loading"
// (the test then knows the level is read and its making begins).
class LongLoadTest : public GameProcessTest {
 protected:
  void SetUp() override {
    GameProcessTest::SetUp();
    const fs::path data = fs::path(VELMOR_FIXTURE_DIR).parent_path().parent_path() / "data";
    for (const char* tree : {"Missions", "Levels", "Meshes"}) {
      fs::copy(data / tree, dir_.File("base/" + std::string(tree)), fs::copy_options::recursive);
    }
    ASSERT_EQ(::mkfifo(dir_.File("base/loading").c_str(), 0600), 0);
  }

  template <typename Change>
  void WriteMission(const std::string& name, Change&& change) {
    const std::string level = "Levels/" + name + "/";
    fs::copy(dir_.File("base/Levels/Demo"), dir_.File("base/" + level),
             fs::copy_options::recursive);
    WriteFile(dir_.File("base/" + level + "Level.xml"),
              change(ReadFile(dir_.File("base/Levels/Demo/Level.xml"))));
    WriteFile(dir_.File("base/" + level + "Script.lua"), "io.open('loading'):close()\n");
    std::string mission = ReadFile(dir_.File("base/Missions/Demo/Mission.xml"));
    mission = std::regex_replace(mission, std::regex("Levels/Demo/Level.xml"), level + "Level.xml");
    mission = std::regex_replace(mission, std::regex("Levels/Demo/Demo.lua"), level + "Script.lua");
    WriteFile(dir_.File("base/Missions/" + name + ".xml"), mission);
    WriteStartScript(std::string(kReady) + "VelmorGame_LoadVelmorMission('Missions/" + name +
                     ".xml')\n");
  }

  // Ctrl-C in the middle of the load, from inside its loop `loop` at its `at`th step: the game
  // ends in order (exit code 0, where the hard end would give 130), and its log says where the
  // load stopped.
  void ExpectCtrlCEndsTheLoad(const std::string& loop, int at, const std::string& stopped) {
    env_ = {{"VELMOR_TEST_QUIT_AT", loop + ":" + std::to_string(at)}};
    StartGame({"--headless"});
    ASSERT_TRUE(WaitForReady()) << Output();
    ASSERT_TRUE(WaitForPipe("loading")) << Output();
    ASSERT_TRUE(WaitForEnd(kEndTime)) << "still running after Ctrl-C";
    EXPECT_EQ(ExitCode(), 0) << Output();
    EXPECT_NE(ReadFileIfAny(UserFolder() + "VDebug.txt").find(stopped), std::string::npos);
  }
};

// Three thousand items on one spot: a load that ran for minutes (every two items made a pair of
// physics bodies) and that Ctrl-C ended only by the hard end.
TEST_F(LongLoadTest, CtrlCEndsTheLoadOfALevelWithThousandsOfItemsInOrder) {
  WriteMission("Heap", [](const std::string& level) {
    const std::size_t at = level.find("EntityName=\"RifleClip\"");
    const std::size_t begin = level.rfind("<LevelItem>", at);
    const std::size_t end = level.find("</LevelItem>", at) + std::string("</LevelItem>").size();
    const std::string item =
        std::regex_replace(level.substr(begin, end - begin), std::regex("<Location [^>]*/>"),
                           "<Location Location=\"0\"/>");
    std::string heap;
    for (int i = 0; i < 3000; ++i) {
      heap += std::regex_replace(item, std::regex("EntityName=\"RifleClip\""),
                                 "EntityName=\"Clip" + std::to_string(i) + "\"");
    }
    std::string changed = level;
    changed.insert(changed.rfind("</VelmorLevel>"), heap);
    return changed;
  });
  ExpectCtrlCEndsTheLoad("level objects", 1000, "instantiating stopped");
}

// A level saved uncompiled with a floor of over two hundred tiles a side compiles as it loads.
TEST_F(LongLoadTest, CtrlCEndsTheCompileOfALargeLevelInOrder) {
  WriteMission("Wide", [](std::string level) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"FloorScale=\"1.00000000\"", "FloorScale=\"18\""},
          {" Compiled=\"True\"", " Compiled=\"False\""},
          {"PathSystemCompiled=\"True\"", "PathSystemCompiled=\"False\""}}) {
      level = std::regex_replace(level, std::regex(from), to);
    }
    return level;
  });
  ExpectCtrlCEndsTheLoad("level rows", 50, "compiling stopped");
}

}  // namespace
}  // namespace velmor::test
