// The line-of-sight benchmark's rays through Embree alone: a program with nothing of the project in
// it (Embree and the standard library only), so that the bare baseline bench_line_of_sight prints
// beside its own run can be checked by a program that cannot share its faults.
//
// It reads a file bench_line_of_sight writes (--dump-rays=DIR there: one file a team size): the
// triangles the world's rays meet and the segments of one full recompute of sight, in the order the
// game cast them. It builds the scene the benchmark's bare baseline builds (one triangle geometry
// from the plain corners, a robust scene of default build quality, a device of one thread) and
// casts every segment as an any-hit ray of parameter 0 to 1, pass after pass. It prints the median
// of the passes in this thread's processor time (what bench_line_of_sight measures, blind to the
// other processes of a busy machine) and on the wall clock, and fails when its count of blocked
// rays is not the one the game's own scene gave.
//
// Usage: bench_sight_bare [--passes=N] FILE...   (no FILE: prints the usage and succeeds, so that
// scripts/bench, which runs every bench_* program, can run it too; bench_line_of_sight runs it on
// its own rays and prints its median as "bare program ms").
//
// The file, in this machine's byte order: the 8 bytes "VSIGHT1\n"; four 32-bit unsigned numbers:
// soldiers a side, triangles, segments and the segments the game's scene found blocked; 9 floats a
// triangle (x y z of each corner); 6 floats a segment (x y z of its start, then of its end).

#include <embree3/rtcore.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kMagic[8] = {'V', 'S', 'I', 'G', 'H', 'T', '1', '\n'};
// Far beyond any level and recompute (96 a side casts some 5,500 segments among 100,000 triangles):
// a larger count is a damaged file, not a reason to reserve gigabytes.
constexpr std::uint32_t kMostTriangles = 1u << 24;
constexpr std::uint32_t kMostSegments = 1u << 25;
// Embree stops the process on a coordinate beyond about 1.8e18 or not a number.
constexpr float kLargestCoordinate = 1e18f;

struct Dump {
  std::uint32_t perTeam = 0, blocked = 0;
  std::vector<float> corners, segments;
};

bool Fail(const std::string& file, const char* what) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), what);
  return false;
}

bool Read(const std::string& file, Dump& dump) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return Fail(file, std::strerror(errno));
  const auto size = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  char magic[8];
  std::uint32_t head[4];
  if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
    return Fail(file, "not a dump of sight rays (it should start with VSIGHT1)");
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return Fail(file, "cut short");
  const std::uint32_t triangles = head[1], segments = head[2];
  if (triangles > kMostTriangles || segments > kMostSegments)
    return Fail(file, "more triangles or segments than any recompute has");
  // Checked before anything is reserved for them: counts a short file cannot hold.
  if (size != sizeof magic + sizeof head + (9ull * triangles + 6ull * segments) * sizeof(float))
    return Fail(file, "not as long as its counts say");
  dump.perTeam = head[0];
  dump.blocked = head[3];
  dump.corners.resize(std::size_t{9} * triangles);
  dump.segments.resize(std::size_t{6} * segments);
  if (!in.read(reinterpret_cast<char*>(dump.corners.data()),
               static_cast<std::streamsize>(dump.corners.size() * sizeof(float))) ||
      !in.read(reinterpret_cast<char*>(dump.segments.data()),
               static_cast<std::streamsize>(dump.segments.size() * sizeof(float))))
    return Fail(file, "cut short");
  const auto sane = [](float v) { return std::fabs(v) <= kLargestCoordinate; };
  if (!std::all_of(dump.corners.begin(), dump.corners.end(), sane) ||
      !std::all_of(dump.segments.begin(), dump.segments.end(), sane))
    return Fail(file, "a coordinate that is not a number or is out of range");
  return true;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Times the dump's segments through a bare scene of its triangles; false when the answers differ
// from the game's.
bool Run(const std::string& file, const Dump& dump, int passes) {
  // The scene of bench/BenchEmbree.h, written out again rather than included: this program shares
  // no code with the one it checks.
  RTCDevice device = rtcNewDevice("threads=1");
  RTCScene scene = rtcNewScene(device);
  rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
  const std::size_t n = dump.corners.size() / 9;
  if (n > 0) {
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 3 * n));
    auto* index = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n));
    std::memcpy(v, dump.corners.data(), dump.corners.size() * sizeof(float));
    for (std::size_t i = 0; i < 3 * n; ++i) index[i] = static_cast<unsigned>(i);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
  }
  rtcCommitScene(scene);

  const float* s = dump.segments.data();
  const std::size_t count = dump.segments.size() / 6;
  const auto pass = [&] {
    std::uint32_t blocked = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const float* a = s + 6 * i;
      RTCIntersectContext context;
      rtcInitIntersectContext(&context);
      RTCRay r{};
      r.org_x = a[0], r.org_y = a[1], r.org_z = a[2];
      r.dir_x = a[3] - a[0], r.dir_y = a[4] - a[1], r.dir_z = a[5] - a[2];
      r.tnear = 0;
      r.tfar = 1;
      r.mask = 0xFFFFFFFFu;
      rtcOccluded1(scene, &context, &r);
      blocked += r.tfar < 0;
    }
    return blocked;
  };
  std::vector<double> thread, wall;
  std::uint32_t blocked = 0;
  for (int p = 0; p < passes; ++p) {
    const double w0 = WallSeconds(), t0 = ThreadSeconds();
    blocked = pass();
    thread.push_back(ThreadSeconds() - t0);
    wall.push_back(WallSeconds() - w0);
  }
  rtcReleaseScene(scene);
  rtcReleaseDevice(device);

  std::printf(
      "%s: per_team %u, %zu triangles, %zu rays, %u blocked: median of %d passes %.4f ms "
      "(thread), %.4f ms (wall)\n",
      file.c_str(), dump.perTeam, n, count, blocked, passes, Median(thread) * 1e3,
      Median(wall) * 1e3);
  if (blocked != dump.blocked) {
    std::fprintf(stderr, "%s: %u rays blocked here, %u in the game's scene\n", file.c_str(),
                 blocked, dump.blocked);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int passes = 9;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--passes=", 0) == 0) {
      passes = std::atoi(arg.c_str() + 9);
      if (passes < 1 || passes > 1000) {
        std::fprintf(stderr, "--passes takes 1 to 1000\n");
        return 2;
      }
    } else if (arg.rfind("--benchmark_", 0) == 0) {
      // scripts/bench gives every program Google Benchmark's output flags; this one has no table.
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::printf(
        "usage: bench_sight_bare [--passes=N] FILE... (rays of bench_line_of_sight "
        "--dump-rays=DIR; bench_line_of_sight runs it on its own)\n");
    return 0;
  }
  bool ok = true;
  for (const std::string& file : files) {
    Dump dump;
    ok = Read(file, dump) && Run(file, dump, passes) && ok;
  }
  return ok ? 0 : 1;
}
