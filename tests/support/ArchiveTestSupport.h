#pragma once
// A temporary program folder with a graphics engine and an empty archive set: the tests run with
// the folder as current directory and base folder, and log into it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/zipengine/ZipEngine.h"
#include "tests/support/TestSupport.h"

namespace velmor::test {

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    VelmorGraphicsEngine::SetBaseFolder(dir.Dir());
    TDebugger::Shutdown();
    TDebugger::Initialize(dir.File("log.txt"), dir.File("errors.txt"));
    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->Archive = std::make_shared<VelmorArchive>();
  }
  void TearDown() override {
    engine.reset();
    TDebugger::Shutdown();
    VelmorGraphicsEngine::SetBaseFolder("");
    std::filesystem::current_path(previous_);
  }

  std::string Errors() const { return ReadFile(dir.File("errors.txt")); }
  std::string Log() const {
    TDebugger::Flush();
    return ReadFile(dir.File("log.txt"));
  }

  // Writes a file below the program folder, making its folders.
  void Put(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = dir.Path() / relative;
    std::filesystem::create_directories(p.parent_path());
    WriteFile(p.string(), bytes);
  }

  // An archive of (entry name, content) pairs at `relative` (e.g. "Data/Meshes.pak").
  void MakePak(const std::string& relative,
               const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::path p = dir.Path() / relative;
    std::filesystem::create_directories(p.parent_path());
    ZipWriter writer;
    ASSERT_EQ(writer.OpenZip(p.string(), 0), 1);
    for (const auto& [name, content] : files) {
      ZipRamStream stream(std::vector<std::uint8_t>(content.begin(), content.end()));
      ASSERT_EQ(writer.AddStream(&stream, name, ""), 1) << name;
    }
    ASSERT_EQ(writer.CloseZip(), 1);
  }

  static std::string Text(std::unique_ptr<velmor::DataStream> s) {
    return s ? s->ReadAll() : "<null>";
  }

  TempDir dir;
  std::unique_ptr<VelmorGraphicsEngine> engine;

 private:
  std::filesystem::path previous_;
};

}  // namespace velmor::test
