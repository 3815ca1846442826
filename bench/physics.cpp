// Sight rays through a static level: the line-of-sight, cover and shot queries of the game.
// A 112 x 112 unit terrain with hills of +-2 units, in three densities (about 10,000, 100,000 and
// 1,000,000 triangles), and 200 crates standing on it, all static; rays of 5 to 30 units from eye
// height (1.0 to 1.8 above the ground) toward another eye point, so that most of them strike the
// ground, a crate or the target. Cast through the binding (CTVPhysics::AdvancedCollision) as the
// game casts them, and, on the same rays in the same program, through a bare Bullet collision
// world holding the same triangles and crates. "vs bare" is the binding's speed over the bare
// world's (above 1: faster). Goal: 1,000,000 rays a second on one core, 1.5 x the bare world.
//
// BM_SightRayCores puts the ray cores side by side on the same rays, single thread, each rate the
// best of five passes in this thread's processor time (the any-hit ones nine passes each, taken in
// turns): the physics world (closest hit, and the any-hit line-of-sight query), the stand-in's own
// triangle tree and a bare Embree scene (both holding the ground and every crate's 12 triangles),
// and the bare Bullet world. "disagree" counts the rays on which the world, the tree and the Embree
// scenes do not give the same answer (hit or miss, the ground or which crate, the distance within
// 1e-4 units); "world any vs Embree any" is the goal's ratio: at least 0.85 at every size, against
// the bare scene at the library's defaults. The world's scene is robust (no ray slips between two
// triangles that share an edge) and dynamic (a body that moves rebuilds only its own part); "world
// any vs Embree robust any" sets it beside the same soup made robust, what that exactness costs
// the bare scene (about 0.85 of its rate on the small level). Run it a few times and quote the
// medians: the machine's load moves a single run's ratios by a few hundredths.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <embree3/rtcore.h>

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "foundation/tv3d65/core/CTVScene.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/geometry/CTVPhysics.h"
#include "platform/gfx/geometry/TriangleBvh.h"
#include "platform/gfx/physics/PhysicsWorld.h"

namespace {

constexpr float kExtent = 112;
constexpr int kCrates = 200;
constexpr int kRays = 4096;

float Height(float x, float z) {
  return 2.0f * std::sin(x * 0.35f) * std::cos(z * 0.27f);
}

namespace gfx = platform::gfx;

// The same ground and crates as plain triangles, for the tree and Embree.
struct Soup {
  std::vector<gfx::Vec3> a, b, c;
  void Add(const gfx::Vec3& p, const gfx::Vec3& q, const gfx::Vec3& r) {
    a.push_back(p);
    b.push_back(q);
    c.push_back(r);
  }
  void AddBox(const gfx::Vec3& lo, const gfx::Vec3& hi) {
    auto v = [&](int i) {
      return gfx::Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    };
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
      Add(v(f[0]), v(f[1]), v(f[2]));
      Add(v(f[0]), v(f[2]), v(f[3]));
    }
  }
};

// A bare Embree scene of the soup: one triangle geometry, the library's defaults unless `flags`
// asks for more.
struct EmbreeScene {
  RTCDevice device = rtcNewDevice("threads=1");
  RTCScene scene = rtcNewScene(device);
  explicit EmbreeScene(const Soup& soup, RTCSceneFlags flags = RTC_SCENE_FLAG_NONE) {
    rtcSetSceneFlags(scene, flags);
    RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    const std::size_t n = soup.a.size();
    auto* v = static_cast<float*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, 3 * n));
    auto* idx = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, n));
    for (std::size_t i = 0; i < n; ++i) {
      const gfx::Vec3* corners[3] = {&soup.a[i], &soup.b[i], &soup.c[i]};
      for (int k = 0; k < 3; ++k) {
        v[9 * i + 3 * k] = corners[k]->x;
        v[9 * i + 3 * k + 1] = corners[k]->y;
        v[9 * i + 3 * k + 2] = corners[k]->z;
        idx[3 * i + k] = static_cast<unsigned>(3 * i + k);
      }
    }
    rtcCommitGeometry(g);
    rtcAttachGeometry(scene, g);
    rtcReleaseGeometry(g);
    rtcCommitScene(scene);
  }
  ~EmbreeScene() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
  EmbreeScene(const EmbreeScene&) = delete;
  EmbreeScene& operator=(const EmbreeScene&) = delete;

  static RTCRay Ray(const gfx::Vec3& from, const gfx::Vec3& to) {
    RTCRay r{};
    r.org_x = from.x, r.org_y = from.y, r.org_z = from.z;
    r.dir_x = to.x - from.x, r.dir_y = to.y - from.y, r.dir_z = to.z - from.z;
    r.tnear = 0;
    r.tfar = 1;
    r.mask = 0xFFFFFFFFu;
    return r;
  }
  // The closest hit's parameter and triangle, or -1.
  float Closest(const gfx::Vec3& from, const gfx::Vec3& to, unsigned& prim) const {
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    RTCRayHit rh{};
    rh.ray = Ray(from, to);
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &ctx, &rh);
    prim = rh.hit.primID;
    return rh.hit.geomID == RTC_INVALID_GEOMETRY_ID ? -1.0f : rh.ray.tfar;
  }
  bool Any(const gfx::Vec3& from, const gfx::Vec3& to) const {
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    RTCRay r = Ray(from, to);
    rtcOccluded1(scene, &ctx, &r);
    return r.tfar < 0;
  }
};

// The bare baseline: one collision world, one triangle-mesh object, one box object per crate.
struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btTriangleMesh mesh{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> ground;
  btBoxShape box{btVector3(0.5f, 0.6f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  void Add(btCollisionShape* shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }

  bool Ray(const cTV_3DVECTOR& a, const cTV_3DVECTOR& b) const {
    btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world.rayTest(from, to, cb);
    return cb.hasHit();
  }
};

struct Level {
  std::shared_ptr<CTVScene> scene = CTVScene::create();
  std::shared_ptr<CTVPhysics> physics = CTVPhysics::Create();
  BareWorld bare;
  Soup soup;
  std::vector<std::pair<cTV_3DVECTOR, cTV_3DVECTOR>> rays;
  std::vector<std::pair<gfx::Vec3, gfx::Vec3>> segments;
  std::vector<int> crateBodies;
  int triangles = 0;
  int groundBody = 0;

  explicit Level(int cells) {
    physics->Initialize();
    const float cell = kExtent / static_cast<float>(cells);
    auto ground = scene->CreateMeshBuilder("Ground");
    ground->AddFace(0);
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        float x0 = static_cast<float>(i) * cell, z0 = static_cast<float>(j) * cell;
        float x1 = x0 + cell, z1 = z0 + cell;
        auto v = [&](float x, float z) {
          ground->AddVertex(x, Height(x, z), z, 0, 1, 0, 0, 0, 0, 0);
        };
        v(x0, z0), v(x0, z1), v(x1, z1);
        v(x0, z0), v(x1, z1), v(x1, z0);
        auto p = [](float x, float z) { return btVector3(x, Height(x, z), z); };
        bare.mesh.addTriangle(p(x0, z0), p(x0, z1), p(x1, z1), false);
        bare.mesh.addTriangle(p(x0, z0), p(x1, z1), p(x1, z0), false);
        auto g = [](float x, float z) { return gfx::Vec3{x, Height(x, z), z}; };
        soup.Add(g(x0, z0), g(x0, z1), g(x1, z1));
        soup.Add(g(x0, z0), g(x1, z1), g(x1, z0));
      }
    triangles = ground->GetTriangleCount();
    groundBody = physics->CreateStaticMeshBody(ground);
    bare.ground = std::make_unique<btBvhTriangleMeshShape>(&bare.mesh, true, true);
    bare.Add(bare.ground.get(), btVector3(0, 0, 0));

    std::mt19937 rng(42);
    std::uniform_real_distribution<float> pos(2, kExtent - 2);
    for (int c = 0; c < kCrates; ++c) {
      float x = pos(rng), z = pos(rng);
      int b = physics->CreateBody(0);
      physics->AddBox(b, MakeVector3(-0.5f, 0, -0.5f), MakeVector3(0.5f, 1.2f, 0.5f));
      physics->SetBodyPosition(b, x, Height(x, z), z);
      bare.Add(&bare.box, btVector3(x, Height(x, z) + 0.6f, z));
      soup.AddBox({x - 0.5f, Height(x, z), z - 0.5f}, {x + 0.5f, Height(x, z) + 1.2f, z + 0.5f});
      crateBodies.push_back(b);
    }
    std::uniform_real_distribution<float> len(5, 30), ang(0, 2 * 3.14159265f), eye(1.0f, 1.8f);
    while (static_cast<int>(rays.size()) < kRays) {
      float x = pos(rng), z = pos(rng), a = ang(rng), l = len(rng);
      float x2 = x + l * std::cos(a), z2 = z + l * std::sin(a);
      if (x2 < 0 || z2 < 0 || x2 > kExtent || z2 > kExtent) continue;
      rays.push_back({MakeVector3(x, Height(x, z) + eye(rng), z),
                      MakeVector3(x2, Height(x2, z2) + eye(rng), z2)});
      segments.push_back({ToGfx(rays.back().first), ToGfx(rays.back().second)});
    }
  }

  gfx::PhysicsWorld& World() const {
    return *gfx::PhysicsTable().Find(physics->WrapperHandle)->world;
  }

  int BindingPass() {
    cTV_COLLISIONRESULT result;
    int hits = 0;
    for (const auto& r : rays) {
      physics->AdvancedCollision(r.first, r.second, result);
      hits += result.bHasCollided;
    }
    return hits;
  }
  int BarePass() {
    int hits = 0;
    for (const auto& r : rays) hits += bare.Ray(r.first, r.second);
    return hits;
  }
};

Level& TheLevel(int cells) {
  static std::map<int, std::unique_ptr<Level>> levels;
  auto& l = levels[cells];
  if (!l) l = std::make_unique<Level>(cells);
  return *l;
}

using velmor::bench::BestSeconds;
using velmor::bench::ThreadSeconds;

// The best of `rounds` passes of each, the passes taken in turns: a change in the machine's load
// (other programs, the memory bus they share) then falls on every side of a ratio alike.
template <std::size_t N, class F>
std::array<double, N> BestSecondsInTurns(const std::array<F, N>& passes, int rounds = 9) {
  std::array<double, N> best;
  best.fill(1e30);
  for (int round = 0; round < rounds; ++round)
    for (std::size_t k = 0; k < N; ++k) {
      const double t0 = ThreadSeconds();
      benchmark::DoNotOptimize(passes[k]());
      best[k] = std::min(best[k], ThreadSeconds() - t0);
    }
  return best;
}

// Cells per side: 71 -> 10,082 triangles, 224 -> 100,352, 708 -> 1,002,528.
void BM_SightRays(benchmark::State& state) {
  Level& level = TheLevel(static_cast<int>(state.range(0)));
  // The first pass builds the world's trees, once per level load: not a cost of the rays.
  int hits = level.BindingPass();
  for (auto _ : state) hits = level.BindingPass();
  state.SetItemsProcessed(state.iterations() * kRays);
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / kRays;
  state.counters["triangles"] = level.triangles;
  state.counters["vs bare"] = BestSeconds([&] { return level.BarePass(); }) /
                              BestSeconds([&] { return level.BindingPass(); });
}
BENCHMARK(BM_SightRays)->Arg(71)->Arg(224)->Arg(708)->Unit(benchmark::kMicrosecond);

void BM_SightRaysBareBullet(benchmark::State& state) {
  Level& level = TheLevel(static_cast<int>(state.range(0)));
  int hits = 0;
  for (auto _ : state) hits = level.BarePass();
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                benchmark::Counter::kIsRate);
  state.counters["hit share"] = static_cast<double>(hits) / kRays;
  state.counters["triangles"] = level.triangles;
}
BENCHMARK(BM_SightRaysBareBullet)->Arg(71)->Arg(224)->Arg(708)->Unit(benchmark::kMicrosecond);

// The ray cores on the same rays: see the note at the top.
void BM_SightRayCores(benchmark::State& state) {
  Level& level = TheLevel(static_cast<int>(state.range(0)));
  gfx::PhysicsWorld& world = level.World();
  gfx::TriangleBvh tree;
  tree.Build(level.soup.a, level.soup.b, level.soup.c, {});
  const EmbreeScene embree(level.soup);
  const EmbreeScene embreeRobust(level.soup, RTC_SCENE_FLAG_ROBUST);
  const auto& rays = level.segments;

  auto worldAny = [&] {
    int n = 0;
    for (const auto& [from, to] : rays) n += world.RayBlocked(from, to);
    return n;
  };
  auto worldClosest = [&] {
    int n = 0;
    for (const auto& [from, to] : rays) n += world.RayCast(from, to).hit;
    return n;
  };
  auto treeClosest = [&] {
    int n = 0;
    gfx::RayHit hit;
    for (const auto& [from, to] : rays) n += tree.Intersect(from, to - from, 1, hit);
    return n;
  };
  auto treeAny = [&] {
    int n = 0;
    for (const auto& [from, to] : rays) n += tree.Occluded(from, to - from, 1);
    return n;
  };
  auto embreeClosest = [&] {
    int n = 0;
    unsigned prim = 0;
    for (const auto& [from, to] : rays) n += embree.Closest(from, to, prim) >= 0;
    return n;
  };
  auto embreeAny = [&] {
    int n = 0;
    for (const auto& [from, to] : rays) n += embree.Any(from, to);
    return n;
  };
  auto embreeRobustAny = [&] {
    int n = 0;
    for (const auto& [from, to] : rays) n += embreeRobust.Any(from, to);
    return n;
  };

  for (auto _ : state) benchmark::DoNotOptimize(worldAny());

  // Which object a triangle of the soup belongs to: 0 the ground, k + 1 the k-th crate.
  auto objectOfTriangle = [&](int tri) {
    return tri < level.triangles ? 0 : 1 + (tri - level.triangles) / 12;
  };
  int disagree = 0;
  for (const auto& [from, to] : rays) {
    const float length = gfx::Length(to - from);
    const gfx::PhysicsRayHit w = world.RayCast(from, to);
    const int wObject = !w.hit                       ? -1
                        : w.body == level.groundBody ? 0
                                                     : 1 + (w.body - level.crateBodies[0]);
    const float wT = w.hit ? w.distance / length : -1;
    gfx::RayHit th;
    const bool tHit = tree.Intersect(from, to - from, 1, th);
    const int tObject = tHit ? objectOfTriangle(th.triangle) : -1;
    const float tT = tHit ? th.t : -1;
    unsigned prim = 0;
    const float eT = embree.Closest(from, to, prim);
    const int eObject = eT >= 0 ? objectOfTriangle(static_cast<int>(prim)) : -1;
    const bool any[4] = {world.RayBlocked(from, to), tree.Occluded(from, to - from, 1),
                         embree.Any(from, to), embreeRobust.Any(from, to)};
    bool same = wObject == tObject && tObject == eObject && std::abs(wT - tT) * length <= 1e-4f &&
                std::abs(tT - eT) * length <= 1e-4f;
    for (bool a : any) same = same && a == (wObject >= 0);
    disagree += !same;
  }

  const double n = kRays;
  const std::array<std::function<int()>, 3> anyPasses = {worldAny, embreeAny, embreeRobustAny};
  const std::array<double, 3> anySeconds = BestSecondsInTurns(anyPasses);
  const double worldAnyRate = n / anySeconds[0];
  const double embreeAnyRate = n / anySeconds[1];
  const double embreeRobustAnyRate = n / anySeconds[2];
  const double embreeClosestRate = n / BestSeconds(embreeClosest);
  const double worldClosestRate = n / BestSeconds(worldClosest);
  const double bareRate = n / BestSeconds([&] { return level.BarePass(); });
  state.counters["world any/s"] = worldAnyRate;
  state.counters["world closest/s"] = worldClosestRate;
  state.counters["binding/s"] = n / BestSeconds([&] { return level.BindingPass(); });
  state.counters["tree any/s"] = n / BestSeconds(treeAny);
  state.counters["tree closest/s"] = n / BestSeconds(treeClosest);
  state.counters["Embree any/s"] = embreeAnyRate;
  state.counters["Embree closest/s"] = embreeClosestRate;
  state.counters["bare Bullet/s"] = bareRate;
  state.counters["Embree robust any/s"] = embreeRobustAnyRate;
  state.counters["world any vs Embree any"] = worldAnyRate / embreeAnyRate;
  state.counters["world any vs Embree robust any"] = worldAnyRate / embreeRobustAnyRate;
  state.counters["world closest vs Embree closest"] = worldClosestRate / embreeClosestRate;
  state.counters["world any vs bare"] = worldAnyRate / bareRate;
  state.counters["disagree"] = disagree;
  state.counters["triangles"] = level.triangles;
}
BENCHMARK(BM_SightRayCores)->Arg(71)->Arg(224)->Arg(708)->Unit(benchmark::kMicrosecond);

}  // namespace

VELMOR_BENCHMARK_MAIN();
