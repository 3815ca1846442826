// Reading every entry of a ~50 MB archive of XML-like files through the archive layer, against
// minizip reading the same archive directly (one handle, entries in directory order, one reused
// buffer: the least work a reader can do). The layer adds the request-path lookup, the entry
// lookup and a fresh buffer per entry; the goal is within 1.2x of the raw read. "vs raw" on the
// layer's rows is that ratio, the best of a few passes of each, timed in this thread's processor
// time one right after the other in the same run.
//
// What is realistic about the inputs: the entries are level files as the game stores them (XML of
// entity records with numbers to nine digits, which compress as the real ones do), requested by
// the paths the game asks for, through the archive the engine attaches at start.

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "engine/files/VelmorArchive.h"
#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "foundation/zipengine/ZipEngine.h"

namespace {

constexpr int kFiles = 2000;
// 2000 files of 80 KB: ~165 MB of text in a ~50 MB archive (numbers written to nine digits compress
// about 3.3 to 1, as in the game's level files).
constexpr std::size_t kFileBytes = 80 * 1024;

struct BenchArchive {
  velmor::bench::ProgramFolder folder{"archive"};
  std::string pak;
  std::vector<std::string> requests;  // "Data/Levels/fNNNN.xml"
  std::size_t totalBytes = 0;
  std::unique_ptr<VelmorGraphicsEngine> engine;

  BenchArchive() {
    std::filesystem::create_directories(folder / "Data");
    pak = (folder / "Data/Levels.pak").string();

    ZipWriter writer;
    writer.OpenZip(pak, 0);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < kFiles; ++i) {
      std::string xml = "<?xml version=\"1.0\"?>\n<Level Name=\"Level";
      xml.append(std::to_string(i)).append("\">\n");
      while (xml.size() < kFileBytes) {
        char line[160];
        auto coord = [&next](double range) { return (next() % 2000001u) * range / 1e6 - range; };
        std::snprintf(line, sizeof line,
                      "  <Entity Type=\"Crate%u\" Id=\"%08x\" X=\"%.9g\" Y=\"%.9g\" Z=\"%.9g\" "
                      "Brush=\"Wood%u\"/>\n",
                      next() % 97, next(), coord(1e4), coord(500), coord(1e4), next() % 13);
        xml += line;
      }
      xml += "</Level>\n";
      char name[32];
      std::snprintf(name, sizeof name, "Levels/f%04d.xml", i);
      ZipRamStream stream(std::vector<std::uint8_t>(xml.begin(), xml.end()));
      writer.AddStream(&stream, name, "");
      requests.push_back(std::string("Data/").append(name));
      totalBytes += xml.size();
    }
    writer.CloseZip();

    engine = std::make_unique<VelmorGraphicsEngine>();
    engine->Archive = std::make_shared<VelmorArchive>();
    engine->Archive->AttachArchive("Data/Levels.pak");
  }
  ~BenchArchive() { engine.reset(); }
};

BenchArchive& Archive() {
  static BenchArchive archive;
  return archive;
}

// minizip read directly: one handle, entries in directory order, one reused buffer.
struct RawReader {
  unzFile uf;
  std::vector<char> buffer;
  explicit RawReader(const BenchArchive& a) : uf(unzOpen64(a.pak.c_str())) {}
  RawReader(const RawReader&) = delete;
  RawReader& operator=(const RawReader&) = delete;
  ~RawReader() { unzClose(uf); }
  // Bytes read (short of the content's size when a read failed).
  std::size_t Pass() {
    std::size_t bytes = 0;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
      unz_file_info64 info;
      unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0);
      buffer.resize(info.uncompressed_size);
      unzOpenCurrentFile(uf);
      std::size_t got = 0;
      for (int n; got < buffer.size() &&
                  (n = unzReadCurrentFile(uf, buffer.data() + got,
                                          static_cast<unsigned>(buffer.size() - got))) > 0;) {
        got += static_cast<std::size_t>(n);
      }
      if (unzCloseCurrentFile(uf) != UNZ_OK || got != buffer.size()) return bytes;
      bytes += got;
      benchmark::DoNotOptimize(buffer.data());
    }
    return bytes;
  }
};

// The layer's time over the raw read's, for one pass of every entry each.
template <class Pass>
double VersusRaw(BenchArchive& a, Pass&& layerPass) {
  RawReader raw(a);
  const double layer = velmor::bench::BestSeconds(layerPass, 3);
  const double plain = velmor::bench::BestSeconds([&] { return raw.Pass(); }, 3);
  return layer / plain;
}

void BM_ArchiveLayer_OpenStream(benchmark::State& state) {
  BenchArchive& a = Archive();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& request : a.requests) {
      auto stream = a.engine->Archive->OpenStream(request);
      if (!stream) {
        state.SkipWithError(("not served: " + request).c_str());
        return;
      }
      bytes += static_cast<std::size_t>(stream->Size());
      benchmark::DoNotOptimize(stream->Buffer());
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(a.totalBytes));
  state.counters["files"] = kFiles;
  state.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(a.pak)) / 1e6;
  state.counters["content_MB"] = static_cast<double>(a.totalBytes) / 1e6;
  state.counters["vs raw"] = VersusRaw(a, [&a] {
    std::size_t bytes = 0;
    for (const std::string& request : a.requests) {
      if (auto stream = a.engine->Archive->OpenStream(request))
        bytes += static_cast<std::size_t>(stream->Size());
    }
    return bytes;
  });
}

void BM_FileAccess_ReadStream(benchmark::State& state) {
  BenchArchive& a = Archive();
  for (auto _ : state) {
    for (const std::string& request : a.requests) {
      auto stream = VelmorGraphicsEngine::ReadStream(request);
      benchmark::DoNotOptimize(stream.get());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(a.totalBytes));
  state.counters["vs raw"] = VersusRaw(a, [&a] {
    std::size_t served = 0;
    for (const std::string& request : a.requests) {
      served += VelmorGraphicsEngine::ReadStream(request) ? 1 : 0;
    }
    return served;
  });
}

void BM_RawMinizip(benchmark::State& state) {
  BenchArchive& a = Archive();
  RawReader raw(a);
  for (auto _ : state) {
    if (raw.Pass() != a.totalBytes) {
      state.SkipWithError("raw read failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(a.totalBytes));
}

BENCHMARK(BM_RawMinizip)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArchiveLayer_OpenStream)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FileAccess_ReadStream)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

VELMOR_BENCHMARK_MAIN();
