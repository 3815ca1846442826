// The first ray on a big level: a level of 1,002,528 ground triangles (708 x 708 cells over a
// 112 x 112 unit terrain with hills of +-2 units) and 200 crates, loaded as the engine loads a
// level's static geometry (a static mesh body from the mesh, put in place, a static box body per
// crate), then the ray scene prepared as the game does behind the loading screen
// (CTVPhysics::PrepareRays). Timed per load, in this thread's processor time: the load itself,
// the preparing, the first sight ray (RayBlocked) and the 100th. Beside it, in the same program on
// the same rays: the same load with nothing prepared (the first ray then pays the build, as every
// level did before), and the bare baseline, an Embree scene of the same triangles built from a
// plain array of corners at the world's settings (dynamic, robust, high quality), with its first
// and 100th ray. Counters are medians over the rounds (5 loads each). Goals: "first vs 100th" near
// 1 (the first ray costs what the 100th does), "prepare vs bare build" near 1 (loading grows by no
// more than the build). BM_RayAfterMove (below) times the next ray after a body moves or is
// switched on the same level.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/BenchEmbree.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"

namespace {

constexpr float kExtent = 112;
constexpr int kCells = 708;
constexpr int kCrates = 200;
constexpr int kRounds = 5;
constexpr int kRays = 100;

float Height(float x, float z) {
  return 2.0f * std::sin(x * 0.35f) * std::cos(z * 0.27f);
}

using velmor::bench::ThreadSeconds;

struct Crate {
  float x, z;
};

// The corners of the box [lo, hi], as a geometry of 12 triangles takes them.
void BoxCorners(const float lo[3], const float hi[3], float* v) {
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces)
    for (int k : {0, 1, 2, 0, 2, 3}) {
      *v++ = f[k] & 1 ? hi[0] : lo[0];
      *v++ = f[k] & 2 ? hi[1] : lo[1];
      *v++ = f[k] & 4 ? hi[2] : lo[2];
    }
}

// The level's mesh and its plain corners, made once: a load reads them.
struct LevelData {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVMesh> ground;
  std::vector<float> corners;  // x y z per corner, three corners a triangle, crates after ground
  std::vector<Crate> crates;
  std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>> rays;
  int triangles = 0;

  LevelData() {
    ground = scene->CreateMeshBuilder("Ground");
    ground->AddFace(0);
    const float cell = kExtent / static_cast<float>(kCells);
    auto corner = [&](float x, float z) {
      ground->AddVertex(x, Height(x, z), z, 0, 1, 0, 0, 0, 0, 0);
      corners.insert(corners.end(), {x, Height(x, z), z});
    };
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const float x0 = static_cast<float>(i) * cell, z0 = static_cast<float>(j) * cell;
        const float x1 = x0 + cell, z1 = z0 + cell;
        corner(x0, z0), corner(x0, z1), corner(x1, z1);
        corner(x0, z0), corner(x1, z1), corner(x1, z0);
      }
    triangles = ground->GetTriangleCount();
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(2, kExtent - 2);
    for (int c = 0; c < kCrates; ++c) {
      const float x = pos(rng), z = pos(rng), y = Height(x, z);
      crates.push_back({x, z});
      const float lo[3] = {x - 0.5f, y, z - 0.5f}, hi[3] = {x + 0.5f, y + 1.2f, z + 0.5f};
      corners.resize(corners.size() + 108);
      BoxCorners(lo, hi, corners.data() + corners.size() - 108);
    }
    std::uniform_real_distribution<float> len(5, 30), ang(0, 2 * 3.14159265f), eye(1.0f, 1.8f);
    while (static_cast<int>(rays.size()) < kRays) {
      const float x = pos(rng), z = pos(rng), a = ang(rng), l = len(rng);
      const float x2 = x + l * std::cos(a), z2 = z + l * std::sin(a);
      if (x2 < 0 || z2 < 0 || x2 > kExtent || z2 > kExtent) continue;
      rays.push_back({MakeVector3(x, Height(x, z) + eye(rng), z),
                      MakeVector3(x2, Height(x2, z2) + eye(rng), z2)});
    }
  }
};

LevelData& Data() {
  static LevelData data;
  return data;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Times {
  std::vector<double> load, prepare, first, hundredth;
  int hits = 0;
};

// The first ray alone, the next 98 untimed, the 100th alone; the answers counted.
template <class Ray>
void TimeRays(const LevelData& data, Ray&& ray, Times& t) {
  t.hits = 0;
  double t0 = ThreadSeconds();
  t.hits += ray(data.rays[0]);
  t.first.push_back(ThreadSeconds() - t0);
  for (int i = 1; i < kRays - 1; ++i) t.hits += ray(data.rays[static_cast<std::size_t>(i)]);
  t0 = ThreadSeconds();
  t.hits += ray(data.rays[kRays - 1]);
  t.hundredth.push_back(ThreadSeconds() - t0);
}

// One load through the engine; `prepare` as the game does once the level has loaded.
void EngineLoad(const LevelData& data, bool prepare, Times& t) {
  auto physics = CTVPhysics::Create();
  physics->Initialize();
  double t0 = ThreadSeconds();
  const int ground = physics->CreateStaticMeshBody(data.ground);
  // Entities and areas put their static body where the object stands, after making it.
  physics->SetBodyPosition(ground, 0, 0, 0);
  for (const Crate& c : data.crates) {
    const int b = physics->CreateBody(0);
    physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
    physics->SetBodyPosition(b, c.x, Height(c.x, c.z), c.z);
  }
  t.load.push_back(ThreadSeconds() - t0);
  t0 = ThreadSeconds();
  if (prepare) physics->PrepareRays();
  t.prepare.push_back(ThreadSeconds() - t0);
  TimeRays(
      data, [&](const auto& r) { return physics->RayBlocked(r.first, r.second); }, t);
}

// The bare baseline: the same triangles from a plain array into one Embree scene (its device
// made with it, a few milliseconds at most).
void BareLoad(const LevelData& data, Times& t) {
  const double t0 = ThreadSeconds();
  const velmor::bench::BareEmbreeScene scene(
      data.corners, static_cast<RTCSceneFlags>(RTC_SCENE_FLAG_DYNAMIC | RTC_SCENE_FLAG_ROBUST),
      true);
  t.load.push_back(0);
  t.prepare.push_back(ThreadSeconds() - t0);
  TimeRays(
      data, [&](const auto& r) { return scene.Any(r.first, r.second); }, t);
}

void BM_FirstRay(benchmark::State& state) {
  const LevelData& data = Data();
  Times prepared, lazy, bare;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      // In turns, so that a change in the machine's load falls on every side alike.
      EngineLoad(data, true, prepared);
      EngineLoad(data, false, lazy);
      BareLoad(data, bare);
    }
    state.SetIterationTime(Median(prepared.first));
  }
  if (prepared.hits != bare.hits || lazy.hits != bare.hits)
    state.SkipWithError("the engine and the bare scene disagree on the rays");
  auto ms = [](const std::vector<double>& v) { return Median(v) * 1e3; };
  auto us = [](const std::vector<double>& v) { return Median(v) * 1e6; };
  state.counters["triangles"] = data.triangles + 12 * kCrates;
  state.counters["load ms"] = ms(prepared.load);
  state.counters["prepare ms"] = ms(prepared.prepare);
  state.counters["first us"] = us(prepared.first);
  state.counters["100th us"] = us(prepared.hundredth);
  state.counters["first vs 100th"] = Median(prepared.first) / Median(prepared.hundredth);
  state.counters["lazy first ms"] = ms(lazy.first);
  state.counters["bare build ms"] = ms(bare.prepare);
  state.counters["bare first us"] = us(bare.first);
  state.counters["bare 100th us"] = us(bare.hundredth);
  state.counters["prepare vs bare build"] = Median(prepared.prepare) / Median(bare.prepare);
  state.counters["first vs bare first"] = Median(prepared.first) / Median(bare.first);
}
BENCHMARK(BM_FirstRay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The next ray after something moves, on the same level once prepared: a crate moved
// (SetBodyPosition), a crate switched off or on (SetBodyCollidable), and a box of mass falling
// onto the ground taking a physics step. Timed: the change and the ray after it, in this thread's
// processor time (the step itself is left out: Bullet's, not the rays'). Beside it, the bare
// baseline: a two-level Embree scene of the same triangles (the ground and the crates that never
// move in a scene of their own, robust and built once, instanced; each crate that moves and the
// falling box a scene of its own, robust, instanced in the top scene, dynamic and robust), the
// same change written into it (a new transform, or the instance switched) and the top scene
// committed, then the same ray. Goal: each "vs bare" at most 2.
constexpr int kMoves = 10;

class BareTwoLevel {
 public:
  BareTwoLevel(const std::vector<float>& ground, int boxes)
      : device_(rtcNewDevice("threads=1")),
        top_(rtcNewScene(device_)),
        still_(rtcNewScene(device_)) {
    rtcSetSceneFlags(still_, RTC_SCENE_FLAG_ROBUST);
    rtcSetSceneBuildQuality(still_, RTC_BUILD_QUALITY_HIGH);
    const std::size_t n = ground.size() / 9;
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 3 * n));
    auto* index = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n));
    std::copy(ground.begin(), ground.begin() + static_cast<std::ptrdiff_t>(9 * n), v);
    for (std::size_t i = 0; i < 3 * n; ++i) index[i] = static_cast<unsigned>(i);
    rtcCommitGeometry(g);
    rtcAttachGeometry(still_, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(still_);
    rtcSetSceneFlags(top_,
                     static_cast<RTCSceneFlags>(RTC_SCENE_FLAG_DYNAMIC | RTC_SCENE_FLAG_ROBUST));
    RTCGeometry instance = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_INSTANCE);
    rtcSetGeometryInstancedScene(instance, still_);
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, identity);
    rtcCommitGeometry(instance);
    rtcAttachGeometry(top_, instance);
    rtcReleaseGeometry(instance);
    boxes_.resize(static_cast<std::size_t>(boxes));
  }
  ~BareTwoLevel() {
    for (const Instance& piece : pieces_) {
      if (!piece.geometry) continue;
      rtcReleaseGeometry(piece.geometry);
      rtcReleaseScene(piece.scene);
    }
    rtcReleaseScene(top_);
    rtcReleaseScene(still_);
    rtcReleaseDevice(device_);
  }
  BareTwoLevel(const BareTwoLevel&) = delete;
  BareTwoLevel& operator=(const BareTwoLevel&) = delete;

  // The box [lo, hi]: its scene of its own (built at its first placing, or when its size changes)
  // placed at lo. A move writes a transform, and the top scene's commit goes over instances, the
  // cheapest kind of geometry for it to go over; triangle geometries of their own in the top scene
  // cost it about three times as much each.
  void Place(int box, const float lo[3], const float hi[3]) {
    Box& b = boxes_[static_cast<std::size_t>(box)];
    const float size[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    if (b.piece < 0 || !std::equal(size, size + 3, b.size)) {
      std::copy(size, size + 3, b.size);
      const float origin[3] = {0, 0, 0};
      std::vector<float> corners(108);
      BoxCorners(origin, size, corners.data());
      if (b.piece >= 0) RemovePiece(b.piece);
      b.piece = AddPiece(corners, lo[0], lo[1], lo[2]);
      return;
    }
    PlacePiece(b.piece, lo[0], lo[1], lo[2]);
  }
  void Switch(int box, bool on) { SwitchPiece(boxes_[static_cast<std::size_t>(box)].piece, on); }
  // A body of its own triangles (`corners`, in its own frame), built once into a scene of its own
  // and instanced in the top scene at (x, y, z): the bare form of a large body that may change.
  int AddPiece(const std::vector<float>& corners, float x, float y, float z) {
    RTCScene scene = rtcNewScene(device_);
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_ROBUST);
    rtcSetSceneBuildQuality(scene, RTC_BUILD_QUALITY_HIGH);
    const std::size_t n = corners.size() / 9;
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* v = static_cast<float*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 3 * n));
    auto* index = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n));
    std::copy(corners.begin(), corners.end(), v);
    for (std::size_t i = 0; i < 3 * n; ++i) index[i] = static_cast<unsigned>(i);
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
    RTCGeometry instance = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_INSTANCE);
    rtcSetGeometryInstancedScene(instance, scene);
    const unsigned id = rtcAttachGeometry(top_, instance);
    pieces_.push_back({scene, instance, id});
    PlacePiece(static_cast<int>(pieces_.size()) - 1, x, y, z);
    return static_cast<int>(pieces_.size()) - 1;
  }
  void PlacePiece(int piece, float x, float y, float z) {
    RTCGeometry g = pieces_[static_cast<std::size_t>(piece)].geometry;
    const float transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
    rtcSetGeometryTransform(g, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, transform);
    rtcCommitGeometry(g);
    changed_ = true;
  }
  void SwitchPiece(int piece, bool on) {
    RTCGeometry g = pieces_[static_cast<std::size_t>(piece)].geometry;
    if (on)
      rtcEnableGeometry(g);
    else
      rtcDisableGeometry(g);
    rtcCommitGeometry(g);
    changed_ = true;
  }
  // A piece destroyed: out of the top scene, its own scene given back.
  void RemovePiece(int piece) {
    Instance& p = pieces_[static_cast<std::size_t>(piece)];
    rtcDetachGeometry(top_, p.id);
    if (p.geometry) {
      rtcReleaseGeometry(p.geometry);
      rtcReleaseScene(p.scene);
    }
    p.geometry = nullptr;
    changed_ = true;
  }

  bool Any(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) {
    if (changed_) rtcCommitScene(top_);
    changed_ = false;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay r = velmor::bench::BareEmbreeScene::Ray(a.x, a.y, a.z, b.x, b.y, b.z);
    rtcOccluded1(top_, &context, &r);
    return r.tfar < 0;
  }

 private:
  RTCDevice device_;
  RTCScene top_, still_;
  struct Instance {
    RTCScene scene;
    RTCGeometry geometry;  // none once removed
    unsigned id;
  };
  struct Box {
    int piece = -1;  // its instance and scene
    float size[3] = {0, 0, 0};
  };
  std::vector<Box> boxes_;
  std::vector<Instance> pieces_;
  bool changed_ = true;
};

struct MoveTimes {
  std::vector<double> moved, switched, stepped;
  int hits[3] = {0, 0, 0};
};

// Where the crate moved by the k-th change goes: a crate's own place, shifted.
Crate MovedCrate(const LevelData& data, int k) {
  const Crate& c = data.crates[static_cast<std::size_t>(k) % data.crates.size()];
  return {std::min(c.x + 1.5f, kExtent - 1), std::min(c.z + 1.5f, kExtent - 1)};
}

const cTV_3DVECTOR& RayEnd(const LevelData& data, int k, bool second) {
  const auto& r = data.rays[static_cast<std::size_t>(k) % data.rays.size()];
  return second ? r.second : r.first;
}

constexpr float kFallerHalf = 0.4f;
constexpr float kFallerX = kExtent / 2, kFallerZ = kExtent / 2;

void EngineMoves(const LevelData& data, MoveTimes& t) {
  auto physics = CTVPhysics::Create();
  physics->Initialize();
  const int ground = physics->CreateStaticMeshBody(data.ground);
  physics->SetBodyPosition(ground, 0, 0, 0);
  std::vector<int> crates;
  for (const Crate& c : data.crates) {
    const int b = physics->CreateBody(0);
    physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
    physics->SetBodyPosition(b, c.x, Height(c.x, c.z), c.z);
    crates.push_back(b);
  }
  const int faller = physics->CreateBody(1);
  physics->AddBox(faller, MakeVector3(-kFallerHalf, -kFallerHalf, -kFallerHalf),
                  MakeVector3(kFallerHalf, kFallerHalf, kFallerHalf));
  physics->SetBodyPosition(faller, kFallerX, Height(kFallerX, kFallerZ) + 6, kFallerZ);
  physics->PrepareRays();
  physics->RayBlocked(data.rays[0].first, data.rays[0].second);
  for (int k = 0; k < kMoves; ++k) {
    const Crate c = MovedCrate(data, k);
    const int crate = crates[static_cast<std::size_t>(k) % crates.size()];
    double t0 = ThreadSeconds();
    physics->SetBodyPosition(crate, c.x, Height(c.x, c.z), c.z);
    t.hits[0] += physics->RayBlocked(RayEnd(data, k, false), RayEnd(data, k, true));
    t.moved.push_back(ThreadSeconds() - t0);
    t0 = ThreadSeconds();
    physics->SetBodyCollidable(crate, 0);
    t.hits[1] += physics->RayBlocked(RayEnd(data, k + 1, false), RayEnd(data, k + 1, true));
    t.switched.push_back(ThreadSeconds() - t0);
    physics->SetBodyCollidable(crate, 1);
    physics->Simulate(1.0f / 60);
    t0 = ThreadSeconds();
    t.hits[2] += physics->RayBlocked(RayEnd(data, k + 2, false), RayEnd(data, k + 2, true));
    t.stepped.push_back(ThreadSeconds() - t0);
  }
}

// The falling box's place at each step, as the engine's world has it (its fall is straight down
// onto the hills, unturned until it lands).
std::vector<float> FallerHeights() {
  auto physics = CTVPhysics::Create();
  physics->Initialize();
  const int faller = physics->CreateBody(1);
  physics->AddBox(faller, MakeVector3(-kFallerHalf, -kFallerHalf, -kFallerHalf),
                  MakeVector3(kFallerHalf, kFallerHalf, kFallerHalf));
  physics->SetBodyPosition(faller, kFallerX, Height(kFallerX, kFallerZ) + 6, kFallerZ);
  std::vector<float> y;
  for (int k = 0; k < kMoves; ++k) {
    physics->Simulate(1.0f / 60);
    y.push_back(physics->GetBodyPosition(faller).y);
  }
  return y;
}

void BareMoves(const LevelData& data, const std::vector<float>& fallerY, MoveTimes& t) {
  // The still scene: the ground and the crates that never move; the crates that will move and the
  // falling box are geometries of their own.
  const auto groundCorners =
      static_cast<std::ptrdiff_t>(data.corners.size() - 108 * data.crates.size());
  std::vector<float> still(data.corners.begin(), data.corners.begin() + groundCorners);
  still.insert(still.end(), data.corners.begin() + groundCorners + 108 * kMoves,
               data.corners.end());
  BareTwoLevel scene(still, kMoves + 1);
  auto placeCrate = [&](int box, const Crate& c) {
    const float y = Height(c.x, c.z);
    const float lo[3] = {c.x - 0.5f, y, c.z - 0.5f}, hi[3] = {c.x + 0.5f, y + 1.2f, c.z + 0.5f};
    scene.Place(box, lo, hi);
  };
  auto placeFaller = [&](float y) {
    const float lo[3] = {kFallerX - kFallerHalf, y - kFallerHalf, kFallerZ - kFallerHalf};
    const float hi[3] = {kFallerX + kFallerHalf, y + kFallerHalf, kFallerZ + kFallerHalf};
    scene.Place(kMoves, lo, hi);
  };
  for (int k = 0; k < kMoves; ++k) placeCrate(k, data.crates[static_cast<std::size_t>(k)]);
  placeFaller(Height(kFallerX, kFallerZ) + 6);
  scene.Any(data.rays[0].first, data.rays[0].second);
  for (int k = 0; k < kMoves; ++k) {
    double t0 = ThreadSeconds();
    placeCrate(k, MovedCrate(data, k));
    t.hits[0] += scene.Any(RayEnd(data, k, false), RayEnd(data, k, true));
    t.moved.push_back(ThreadSeconds() - t0);
    t0 = ThreadSeconds();
    scene.Switch(k, false);
    t.hits[1] += scene.Any(RayEnd(data, k + 1, false), RayEnd(data, k + 1, true));
    t.switched.push_back(ThreadSeconds() - t0);
    scene.Switch(k, true);
    t0 = ThreadSeconds();
    placeFaller(fallerY[static_cast<std::size_t>(k)]);
    t.hits[2] += scene.Any(RayEnd(data, k + 2, false), RayEnd(data, k + 2, true));
    t.stepped.push_back(ThreadSeconds() - t0);
  }
}

void BM_RayAfterMove(benchmark::State& state) {
  const LevelData& data = Data();
  const std::vector<float> fallerY = FallerHeights();
  MoveTimes engine, bare;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      EngineMoves(data, engine);
      BareMoves(data, fallerY, bare);
    }
    state.SetIterationTime(Median(engine.moved));
  }
  if (engine.hits[0] != bare.hits[0] || engine.hits[1] != bare.hits[1] ||
      engine.hits[2] != bare.hits[2])
    state.SkipWithError("the engine and the bare scene disagree on the rays");
  auto us = [](const std::vector<double>& v) { return Median(v) * 1e6; };
  state.counters["triangles"] = data.triangles + 12 * kCrates;
  state.counters["moved us"] = us(engine.moved);
  state.counters["bare moved us"] = us(bare.moved);
  state.counters["moved vs bare"] = Median(engine.moved) / Median(bare.moved);
  state.counters["switched us"] = us(engine.switched);
  state.counters["bare switched us"] = us(bare.switched);
  state.counters["switched vs bare"] = Median(engine.switched) / Median(bare.switched);
  state.counters["stepped us"] = us(engine.stepped);
  state.counters["bare stepped us"] = us(bare.stepped);
  state.counters["stepped vs bare"] = Median(engine.stepped) / Median(bare.stepped);
}
BENCHMARK(BM_RayAfterMove)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A large still body's first change: two detailed level pieces (walls of 2,400 triangles each,
// static mesh bodies as a level's areas make them) stand on the same level, prepared; then the
// first piece is moved, switched off or destroyed for the first time, a ray; the second piece the
// same, a ray (a second body's first change); then the first piece moved back, switched on again
// and moved back, a ray (a later change; a destroyed piece has none). Each timed as the change and
// the ray after it, in this thread's processor time, on a fresh load per round. Beside it, the bare
// baseline: the two-level Embree scene above, each piece a scene of its own built once and
// instanced in the top scene; the same change made to its instance (a new transform, disabled, or
// detached with its scene given back) and the top scene committed, then the same ray. Goal: each
// "vs bare" at most 2. "prepare ms" is the engine's PrepareRays on that level (with the pieces'
// own scenes built beside the still scene), "bare build ms" the bare scene's whole build. The
// past_budget rows change the ground first (a body of more than a quarter of the level's
// triangles, past the load's budget of scenes of their own), then the first piece the same way,
// then the ground back; their bare scene has the ground as a piece of its own too, the crates
// alone in its still scene.
constexpr int kPieceColumns = 40, kPieceRows = 30;
constexpr float kPieceWidth = 6, kPieceHeight = 3;

enum class Change { kMoved, kSwitched, kDestroyed };

// A wall in its own frame: a grid of cells in the x-y plane, each cell's middle bulging a little
// toward -z, so that no two triangles are alike (a level piece modelled in detail).
struct Piece {
  std::shared_ptr<CTVMesh> mesh;
  std::vector<float> corners;
  int triangles = 0;

  explicit Piece(CTVScene& scene) {
    mesh = scene.CreateMeshBuilder("Piece");
    mesh->AddFace(0);
    const float w = kPieceWidth / kPieceColumns, h = kPieceHeight / kPieceRows;
    auto corner = [&](float x, float y) {
      const float z = -0.05f * std::sin(x * 3.1f) * std::sin(y * 2.3f);
      mesh->AddVertex(x, y, z, 0, 0, -1, 0, 0, 0, 0);
      corners.insert(corners.end(), {x, y, z});
    };
    for (int i = 0; i < kPieceColumns; ++i)
      for (int j = 0; j < kPieceRows; ++j) {
        const float x0 = static_cast<float>(i) * w, y0 = static_cast<float>(j) * h;
        corner(x0, y0), corner(x0, y0 + h), corner(x0 + w, y0 + h);
        corner(x0, y0), corner(x0 + w, y0 + h), corner(x0 + w, y0);
      }
    triangles = mesh->GetTriangleCount();
  }
};

Piece& ThePiece() {
  static Piece piece(*Data().scene);
  return piece;
}

// Where the pieces stand: across the middle, where the rays pass, and where the first moves to.
struct Place {
  float x, z;
};
constexpr Place kPiecePlaces[2] = {{50, 56}, {62, 50}};
constexpr Place kPieceMoved = {52, 58};

// A ray across where piece `p` first stood, a metre in from its left end, at half its height: met
// by the piece there, missed once it has moved, been switched off or destroyed.
std::pair<cTV_3DVECTOR, cTV_3DVECTOR> AcrossPiece(int p) {
  const Place& at = kPiecePlaces[p];
  const float y = Height(at.x, at.z) + kPieceHeight / 2;
  return {MakeVector3(at.x + 1, y, at.z - 4), MakeVector3(at.x + 1, y, at.z + 4)};
}

struct PieceTimes {
  std::vector<double> first, second, later, prepare;
  int hits[3] = {0, 0, 0};
};

// The body changed first and the one changed second: the two pieces, or (`past`, a body past the
// load's budget of scenes of their own) the ground, then the first piece.
struct Targets {
  bool past;
  // A ray straight down onto the ground beside the first piece: met by the ground where it stands.
  static std::pair<cTV_3DVECTOR, cTV_3DVECTOR> Down() {
    return {MakeVector3(kPiecePlaces[0].x - 3, 10, kPiecePlaces[0].z - 3),
            MakeVector3(kPiecePlaces[0].x - 3, -10, kPiecePlaces[0].z - 3)};
  }
  bool Ground(int step) const { return past && step == 0; }
  int Piece(int step) const { return past ? 0 : step; }
  std::pair<cTV_3DVECTOR, cTV_3DVECTOR> Ray(int step) const {
    return Ground(step) ? Down() : AcrossPiece(Piece(step));
  }
  // Where a move takes the body changed at `step` (the ground keeps its hills under the crates
  // within a quarter of a unit).
  cTV_3DVECTOR MovedTo(int step) const {
    if (Ground(step)) return MakeVector3(0.5f, -0.25f, 0.25f);
    const Place at =
        Piece(step) == 0 ? kPieceMoved : Place{kPiecePlaces[1].x + 2, kPiecePlaces[1].z};
    return MakeVector3(at.x, Height(at.x, at.z), at.z);
  }
  // Where the body changed first stood.
  cTV_3DVECTOR Back() const {
    if (past) return MakeVector3(0, 0, 0);
    const Place& at = kPiecePlaces[0];
    return MakeVector3(at.x, Height(at.x, at.z), at.z);
  }
};

template <class Apply, class Ray>
void TimeFirstChanges(const Targets& targets, Apply&& apply, Ray&& ray, PieceTimes& t) {
  for (int step = 0; step < 2; ++step) {
    const double t0 = ThreadSeconds();
    apply(step);
    t.hits[step] += ray(targets.Ray(step));
    (step == 0 ? t.first : t.second).push_back(ThreadSeconds() - t0);
  }
}

void EnginePieceChanges(const LevelData& data, const Piece& piece, Change change,
                        const Targets& targets, PieceTimes& t) {
  auto physics = CTVPhysics::Create();
  physics->Initialize();
  const int ground = physics->CreateStaticMeshBody(data.ground);
  physics->SetBodyPosition(ground, 0, 0, 0);
  for (const Crate& c : data.crates) {
    const int b = physics->CreateBody(0);
    physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
    physics->SetBodyPosition(b, c.x, Height(c.x, c.z), c.z);
  }
  int pieces[2];
  for (int p = 0; p < 2; ++p) {
    const Place& at = kPiecePlaces[p];
    pieces[p] = physics->CreateStaticMeshBody(piece.mesh);
    physics->SetBodyPosition(pieces[p], at.x, Height(at.x, at.z), at.z);
  }
  const double t0 = ThreadSeconds();
  physics->PrepareRays();
  t.prepare.push_back(ThreadSeconds() - t0);
  physics->RayBlocked(data.rays[0].first, data.rays[0].second);
  const auto ray = [&](const auto& r) { return physics->RayBlocked(r.first, r.second); };
  TimeFirstChanges(
      targets,
      [&](int step) {
        const int body = targets.Ground(step) ? ground : pieces[targets.Piece(step)];
        if (change == Change::kMoved) {
          const cTV_3DVECTOR to = targets.MovedTo(step);
          physics->SetBodyPosition(body, to.x, to.y, to.z);
        } else if (change == Change::kSwitched) {
          physics->SetBodyCollidable(body, 0);
        } else {
          physics->DestroyBody(body);
        }
      },
      ray, t);
  // A later change of the first body: moved back (switched on again); a destroyed one has none.
  if (change == Change::kDestroyed) return;
  const int first = targets.past ? ground : pieces[0];
  const double t1 = ThreadSeconds();
  if (change == Change::kSwitched) physics->SetBodyCollidable(first, 1);
  const cTV_3DVECTOR back = targets.Back();
  physics->SetBodyPosition(first, back.x, back.y, back.z);
  t.hits[2] += ray(targets.Ray(0));
  t.later.push_back(ThreadSeconds() - t1);
}

void BarePieceChanges(const LevelData& data, const Piece& piece, Change change,
                      const Targets& targets, PieceTimes& t) {
  const double t0 = ThreadSeconds();
  // Past the budget, the ground is a piece of its own too (the last), the crates the still scene.
  const auto groundFloats = 9 * static_cast<std::ptrdiff_t>(data.triangles);
  const std::vector<float> crates(data.corners.begin() + groundFloats, data.corners.end());
  BareTwoLevel scene(targets.past ? crates : data.corners, 0);
  for (const Place& at : kPiecePlaces)
    scene.AddPiece(piece.corners, at.x, Height(at.x, at.z), at.z);
  if (targets.past)
    scene.AddPiece({data.corners.begin(), data.corners.begin() + groundFloats}, 0, 0, 0);
  scene.Any(data.rays[0].first, data.rays[0].second);
  t.prepare.push_back(ThreadSeconds() - t0);
  const auto ray = [&](const auto& r) { return scene.Any(r.first, r.second); };
  const auto pieceOf = [&](int step) { return targets.Ground(step) ? 2 : targets.Piece(step); };
  TimeFirstChanges(
      targets,
      [&](int step) {
        const int p = pieceOf(step);
        if (change == Change::kMoved) {
          const cTV_3DVECTOR to = targets.MovedTo(step);
          scene.PlacePiece(p, to.x, to.y, to.z);
        } else if (change == Change::kSwitched) {
          scene.SwitchPiece(p, false);
        } else {
          scene.RemovePiece(p);
        }
      },
      ray, t);
  if (change == Change::kDestroyed) return;
  const double t1 = ThreadSeconds();
  if (change == Change::kSwitched) scene.SwitchPiece(pieceOf(0), true);
  const cTV_3DVECTOR back = targets.Back();
  scene.PlacePiece(pieceOf(0), back.x, back.y, back.z);
  t.hits[2] += ray(targets.Ray(0));
  t.later.push_back(ThreadSeconds() - t1);
}

void BM_LargeBodyFirstChange(benchmark::State& state) {
  const LevelData& data = Data();
  const Piece& piece = ThePiece();
  const auto change = static_cast<Change>(state.range(0));
  const Targets targets{state.range(1) != 0};
  PieceTimes engine, bare;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      EnginePieceChanges(data, piece, change, targets, engine);
      BarePieceChanges(data, piece, change, targets, bare);
    }
    state.SetIterationTime(Median(engine.first));
  }
  for (int k = 0; k < 3; ++k)
    if (engine.hits[k] != bare.hits[k])
      state.SkipWithError("the engine and the bare scene disagree on the rays");
  auto us = [](const std::vector<double>& v) { return Median(v) * 1e6; };
  state.counters["triangles"] = data.triangles + 12 * kCrates + 2 * piece.triangles;
  state.counters["first body triangles"] = targets.past ? data.triangles : piece.triangles;
  state.counters["prepare ms"] = Median(engine.prepare) * 1e3;
  state.counters["bare build ms"] = Median(bare.prepare) * 1e3;
  state.counters["first us"] = us(engine.first);
  state.counters["bare first us"] = us(bare.first);
  state.counters["first vs bare"] = Median(engine.first) / Median(bare.first);
  state.counters["second body us"] = us(engine.second);
  state.counters["bare second us"] = us(bare.second);
  state.counters["second vs bare"] = Median(engine.second) / Median(bare.second);
  if (engine.later.empty()) return;
  state.counters["later us"] = us(engine.later);
  state.counters["bare later us"] = us(bare.later);
  state.counters["later vs bare"] = Median(engine.later) / Median(bare.later);
}
// past_budget1: the body changed first is the ground, a body past the load's budget of scenes of
// their own (a quarter of the still scene's triangles); the second is the first piece.
BENCHMARK(BM_LargeBodyFirstChange)
    ->ArgNames({"moved0_switched1_destroyed2", "past_budget"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A change after many moves: 500 (and 2,000) more crates (props) on the same level, each moved
// once with a ray after it (untimed), then further moves of those crates, each timed with the ray
// after it. Beside it, the bare baseline: the two-level scene with the same crates each a scene of
// its own instanced in the top scene (the same changing bodies; a move writes a transform), the
// same moves. Goal: "vs bare" at most 2 at every count. Both grow with the moved crates: each
// commit of a top scene builds it again over all its instances (about 0.5-0.7 us each here).

// The k-th of `props` crates in rows over the level, or where it is moved to.
Crate PropPlace(int k, int props, bool moved) {
  const int columns = std::max(25, static_cast<int>(std::ceil(std::sqrt(props))));
  const int rows = (props + columns - 1) / columns;
  const float dx = std::min(4.0f, 100.0f / static_cast<float>(columns));
  const float dz = std::min(4.5f, 100.0f / static_cast<float>(rows));
  const float x = 8 + dx * static_cast<float>(k % columns) + (moved ? 1.5f : 0);
  const float z = 8 + dz * static_cast<float>(k / columns) + (moved ? 1.5f : 0);
  return {x, z};
}

void EngineManyMoves(const LevelData& data, int count, MoveTimes& t) {
  auto physics = CTVPhysics::Create();
  physics->Initialize();
  const int ground = physics->CreateStaticMeshBody(data.ground);
  physics->SetBodyPosition(ground, 0, 0, 0);
  for (const Crate& c : data.crates) {
    const int b = physics->CreateBody(0);
    physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
    physics->SetBodyPosition(b, c.x, Height(c.x, c.z), c.z);
  }
  std::vector<int> props;
  for (int k = 0; k < count; ++k) {
    const Crate c = PropPlace(k, count, false);
    const int b = physics->CreateBody(0);
    physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
    physics->SetBodyPosition(b, c.x, Height(c.x, c.z), c.z);
    props.push_back(b);
  }
  physics->PrepareRays();
  for (int k = 0; k < count; ++k) {
    const Crate c = PropPlace(k, count, true);
    physics->SetBodyPosition(props[static_cast<std::size_t>(k)], c.x, Height(c.x, c.z), c.z);
    physics->RayBlocked(RayEnd(data, k, false), RayEnd(data, k, true));
  }
  for (int k = 0; k < kMoves; ++k) {
    const Crate c = PropPlace(k * 37 % count, count, false);
    const double t0 = ThreadSeconds();
    physics->SetBodyPosition(props[static_cast<std::size_t>(k * 37 % count)], c.x, Height(c.x, c.z),
                             c.z);
    t.hits[0] += physics->RayBlocked(RayEnd(data, k, false), RayEnd(data, k, true));
    t.moved.push_back(ThreadSeconds() - t0);
  }
}

void BareManyMoves(const LevelData& data, int count, MoveTimes& t) {
  BareTwoLevel scene(data.corners, count);
  auto place = [&](int k, bool moved) {
    const Crate c = PropPlace(k, count, moved);
    const float y = Height(c.x, c.z);
    const float lo[3] = {c.x - 0.5f, y, c.z - 0.5f}, hi[3] = {c.x + 0.5f, y + 1.2f, c.z + 0.5f};
    scene.Place(k, lo, hi);
  };
  for (int k = 0; k < count; ++k) place(k, false);
  scene.Any(data.rays[0].first, data.rays[0].second);
  for (int k = 0; k < count; ++k) {
    place(k, true);
    scene.Any(RayEnd(data, k, false), RayEnd(data, k, true));
  }
  for (int k = 0; k < kMoves; ++k) {
    const double t0 = ThreadSeconds();
    place(k * 37 % count, false);
    t.hits[0] += scene.Any(RayEnd(data, k, false), RayEnd(data, k, true));
    t.moved.push_back(ThreadSeconds() - t0);
  }
}

void BM_RayAfterManyMoves(benchmark::State& state) {
  const LevelData& data = Data();
  const auto count = static_cast<int>(state.range(0));
  MoveTimes engine, bare;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      EngineManyMoves(data, count, engine);
      BareManyMoves(data, count, bare);
    }
    state.SetIterationTime(Median(engine.moved));
  }
  if (engine.hits[0] != bare.hits[0])
    state.SkipWithError("the engine and the bare scene disagree on the rays");
  auto us = [](const std::vector<double>& v) { return Median(v) * 1e6; };
  state.counters["triangles"] = data.triangles + 12 * (kCrates + count);
  state.counters["moved props"] = count;
  state.counters["moved us"] = us(engine.moved);
  state.counters["bare moved us"] = us(bare.moved);
  state.counters["moved vs bare"] = Median(engine.moved) / Median(bare.moved);
}
BENCHMARK(BM_RayAfterManyMoves)
    ->ArgName("props")
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
