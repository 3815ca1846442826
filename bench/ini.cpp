// INI lookups and writes on a settings file of 1,000 keys in 20 sections: read hits (a linear walk
// of the entries), read misses (the default is inserted and the whole file rewritten) and the
// settings-screen pattern of one write followed by SaveFile.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ini/INIFileManager.h"

namespace {

constexpr int kSections = 20;
constexpr int kKeysPerSection = 50;

struct Keys {
  std::vector<std::string> sections;
  std::vector<std::string> keys;  // per section the same names
};

const Keys& AllKeys() {
  static const Keys keys = [] {
    Keys k;
    for (int s = 0; s < kSections; ++s) k.sections.push_back("Section" + std::to_string(s));
    for (int i = 0; i < kKeysPerSection; ++i) k.keys.push_back("Key" + std::to_string(i));
    return k;
  }();
  return keys;
}

// A fresh folder with Bench.ini holding every key, and the manager pointed at it.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ini-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    INIFileManager::ClearAll();
    INIFileManager::Initialize(path_ + "/");
    auto file = INIFileManager::LoadFile("Bench");
    const Keys& k = AllKeys();
    for (const auto& section : k.sections) {
      for (const auto& key : k.keys) file->InsertInt(section, key, 1);
    }
    file->Save();
    INIFileManager::ClearAll();
  }
  ~BenchFolder() {
    INIFileManager::ClearAll();
    std::filesystem::remove_all(path_);
  }

 private:
  std::string path_;
};

void BM_ReadHit(benchmark::State& state) {
  BenchFolder folder;
  const Keys& k = AllKeys();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& section = k.sections[i % kSections];
    const auto& key = k.keys[(i / kSections) % kKeysPerSection];
    benchmark::DoNotOptimize(INIFileManager::ReadInt("Bench", section, key, 0));
    ++i;
  }
}
BENCHMARK(BM_ReadHit);

// Each miss adds its key, so the file grows from 1,000 keys by one per iteration; the iterations
// are fixed so that it stays near 1,000 (pausing the timer to reload the file costs more than the
// miss itself on some machines).
void BM_ReadMissInsertsAndSaves(benchmark::State& state) {
  BenchFolder folder;
  INIFileManager::LoadFile("Bench");
  int n = 0;
  for (auto _ : state) {
    const std::string key = "Missing" + std::to_string(n++);
    benchmark::DoNotOptimize(INIFileManager::ReadInt("Bench", "Section7", key, 5));
  }
}
BENCHMARK(BM_ReadMissInsertsAndSaves)->Iterations(200);

void BM_WriteIntThenSaveFile(benchmark::State& state) {
  BenchFolder folder;
  INIFileManager::LoadFile("Bench");
  int n = 0;
  for (auto _ : state) {
    INIFileManager::WriteInt("Bench", "Section19", "Key49", n++);
    INIFileManager::SaveFile("Bench");
  }
}
BENCHMARK(BM_WriteIntThenSaveFile);

void BM_WriteIntOnly(benchmark::State& state) {
  BenchFolder folder;
  INIFileManager::LoadFile("Bench");
  int n = 0;
  for (auto _ : state) INIFileManager::WriteInt("Bench", "Section19", "Key49", n++);
}
BENCHMARK(BM_WriteIntOnly);

}  // namespace

BENCHMARK_MAIN();
