// INI lookups and writes on a settings file of 1,000 keys in 20 sections: read hits, read misses
// (the default is inserted and the file saved at once) and the settings-screen pattern of one write
// followed by SaveFile; and a first start, where every setting the game asks for is missing from
// a settings file that is not there yet, so each of its 83 reads inserts a key and saves.
// Beside them, bare baselines in the same run: a hash map lookup of the same keys, and plain
// std::ofstream writes of the same texts the saves write. Counter x_bare is the ratio to them.
// Lookups are timed in this thread's processor time; everything that saves is timed by the wall
// clock (Google Benchmark's real time and the ratio's rounds alike), since a save waits on the file
// system, which processor time does not see.
//
// What is realistic about the inputs: the settings file's size is that of a game's settings with
// every screen's keys, and the first start asks exactly the reads the game's own settings make
// (FirstStartReads), in its order, on a folder where the file does not exist yet.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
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

// This thread's CPU time: the ratios stay honest on a machine busy with other work.
using velmor::bench::ThreadNanoseconds;

// CPU nanoseconds per round of body(), the best of `rounds` rounds.
template <class Body>
double BestNs(int rounds, Body body) {
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    const double start = ThreadNanoseconds();
    body();
    const double took = ThreadNanoseconds() - start;
    best = std::min(best, took);
  }
  return best;
}

// The same by the wall clock, for rounds that write files.
template <class Body>
double BestWallNs(int rounds, Body body) {
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// Every key of the file, once each, through the manager.
int ReadEveryKey() {
  const Keys& k = AllKeys();
  int sum = 0;
  for (const auto& key : k.keys) {
    for (const auto& section : k.sections) sum += INIFileManager::ReadInt("Bench", section, key, 0);
  }
  return sum;
}

// The same lookups in a bare hash map of "section/key".
struct BareTable {
  std::unordered_map<std::string, int> values;
  std::vector<std::string> lookups;
  BareTable() {
    const Keys& k = AllKeys();
    for (const auto& key : k.keys) {
      for (const auto& section : k.sections) {
        lookups.push_back(section + "/" + key);
        values.emplace(lookups.back(), 1);
      }
    }
  }
  int ReadEveryKey() const {
    int sum = 0;
    for (const auto& lookup : lookups) sum += values.find(lookup)->second;
    return sum;
  }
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
  BareTable bare;
  const double ours = BestNs(20, [] { benchmark::DoNotOptimize(ReadEveryKey()); });
  const double plain = BestNs(20, [&] { benchmark::DoNotOptimize(bare.ReadEveryKey()); });
  state.counters["x_bare"] = ours / plain;
}
BENCHMARK(BM_ReadHit);

void BM_BareHashLookup(benchmark::State& state) {
  BareTable bare;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& lookup = bare.lookups[i++ % bare.lookups.size()];
    benchmark::DoNotOptimize(bare.values.find(lookup)->second);
  }
}
BENCHMARK(BM_BareHashLookup);

// ---- First start ----

// The reads of a first start: 83 settings in four sections, of the three kinds.
struct FirstStartRead {
  std::string section;
  std::string key;
  int kind;  // 0 Int, 1 Float, 2 text
};

const std::vector<FirstStartRead>& FirstStartReads() {
  static const std::vector<FirstStartRead> reads = [] {
    std::vector<FirstStartRead> r;
    const struct {
      const char* section;
      int count;
    } sections[] = {{"Graphics", 30}, {"Game", 20}, {"Keys", 25}, {"Audio", 8}};
    for (const auto& s : sections) {
      for (int i = 0; i < s.count; ++i) {
        r.push_back({s.section, std::string(s.section) + "Setting" + std::to_string(i), i % 3});
      }
    }
    return r;
  }();
  return reads;
}

void FirstStart() {
  for (const auto& read : FirstStartReads()) {
    switch (read.kind) {
      case 0:
        benchmark::DoNotOptimize(INIFileManager::ReadInt("Game", read.section, read.key, 1));
        break;
      case 1:
        benchmark::DoNotOptimize(INIFileManager::ReadFloat("Game", read.section, read.key, 0.5f));
        break;
      default:
        benchmark::DoNotOptimize(
            INIFileManager::ReadString("Game", read.section, read.key, "Default text"));
        break;
    }
  }
}

// A folder without Game.ini, and the texts each save of a first start writes (for the bare writes).
class FirstStartFolder {
 public:
  FirstStartFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ini-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    path_ = folder_ + "/Game.ini";
    INIFileManager::ClearAll();
    INIFileManager::Initialize(folder_ + "/");
    for (const auto& read : FirstStartReads()) {
      INIFileManager::ReadInt("Game", read.section, read.key, 1);
      std::ifstream in(path_, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      texts_.push_back(bytes.str());
    }
    Reset();
  }
  ~FirstStartFolder() {
    INIFileManager::ClearAll();
    std::filesystem::remove_all(folder_);
  }
  // Back to a first start: nothing loaded, no file.
  void Reset() {
    INIFileManager::ClearAll();
    std::filesystem::remove(path_);
  }
  void BareWrites() const {
    for (const auto& text : texts_) {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  }

 private:
  std::string folder_;
  std::string path_;
  std::vector<std::string> texts_;
};

void BM_FirstStart(benchmark::State& state) {
  FirstStartFolder folder;
  for (auto _ : state) {
    FirstStart();
    state.PauseTiming();
    folder.Reset();
    state.ResumeTiming();
  }
  state.counters["saves"] = static_cast<double>(FirstStartReads().size());
  const double ours = BestWallNs(10, [&] {
    folder.Reset();
    FirstStart();
  });
  const double bare = BestWallNs(10, [&] {
    folder.Reset();
    folder.BareWrites();
  });
  state.counters["x_bare"] = ours / bare;
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FirstStartBareWrites(benchmark::State& state) {
  FirstStartFolder folder;
  for (auto _ : state) folder.BareWrites();
}
BENCHMARK(BM_FirstStartBareWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
BENCHMARK(BM_ReadMissInsertsAndSaves)->Iterations(200)->UseRealTime();

void BM_WriteIntThenSaveFile(benchmark::State& state) {
  BenchFolder folder;
  INIFileManager::LoadFile("Bench");
  int n = 0;
  for (auto _ : state) {
    INIFileManager::WriteInt("Bench", "Section19", "Key49", n++);
    INIFileManager::SaveFile("Bench");
  }
}
BENCHMARK(BM_WriteIntThenSaveFile)->UseRealTime();

void BM_WriteIntOnly(benchmark::State& state) {
  BenchFolder folder;
  INIFileManager::LoadFile("Bench");
  int n = 0;
  for (auto _ : state) INIFileManager::WriteInt("Bench", "Section19", "Key49", n++);
}
BENCHMARK(BM_WriteIntOnly);

}  // namespace

VELMOR_BENCHMARK_MAIN();
