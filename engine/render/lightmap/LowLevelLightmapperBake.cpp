// One bake: texels found on their triangles, lit on several threads, blurred, gaps filled, and
// the image and the mesh written.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/render/graphics/VelmorGraphicsEngine.h"
#include "engine/render/lightmap/VelmorGeosphere.h"
#include "engine/render/lightmap/VelmorLightmapPointLight.h"
#include "engine/render/lightmap/VelmorLightmapTriangle.h"
#include "engine/render/lightmap/VelmorLightmapper.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/core/ClassStateRegistry.h"
#include "foundation/debug/TDebugger.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "foundation/tv3d65/surfaces/CTVTextureFactory.h"
#include "platform/gfx/geometry/SceneSegmentSnapshot.h"

using LLL = VelmorLowLevelLightmapper;

int LLL::Width = 0, LLL::Height = 0, LLL::HemisphereLevel = 1;
std::shared_ptr<VelmorGeosphere> LLL::Geosphere;
cTV_3DVECTOR LLL::MeshOffset;
int LLL::Texture = 0;
// Indexed [x][y], column first, unlike the owner table of AssignTexels, which is one flat array in
// row order.
LLL::TexelArray LLL::RawPixels, LLL::BlurredPixels, LLL::FilledPixels;
int LLL::ThreadCount = 0;
std::ostream* LLL::ProgressConsole = nullptr;
platform::gfx::SegmentStructure LLL::RayStructure = platform::gfx::SegmentStructure::kWhenItPays;
std::atomic<std::uint64_t> LLL::RaysCast{0};
// Set only while a LightmapSceneFreeze lives; null at other times.
const platform::gfx::SceneSegmentSnapshot* LLL::frozen_ = nullptr;

namespace {

const velmor::ClassStateReset kBakeState("VelmorLowLevelLightmapper", velmor::StateLayer::Engine,
                                         [] {
                                           LLL::Width = LLL::Height = 0;
                                           LLL::HemisphereLevel = 1;
                                           LLL::Geosphere.reset();
                                           LLL::MeshOffset = {};
                                           LLL::Texture = 0;
                                           LLL::RawPixels.clear();
                                           LLL::BlurredPixels.clear();
                                           LLL::FilledPixels.clear();
                                           LLL::ThreadCount = 0;
                                           LLL::ProgressConsole = nullptr;
                                           LLL::RayStructure =
                                               platform::gfx::SegmentStructure::kWhenItPays;
                                         });

// The texel centre of (x, y) lies in the triangle, in the chosen coordinate set.
bool Contains(const VelmorLightmapTriangle& t, int set, float u, float v) {
  // Set 1 reads the TB coordinates; any other value reads TA.
  const cTV_2DVECTOR& a = set == 1 ? t.TB1 : t.TA1;
  const cTV_2DVECTOR& b = set == 1 ? t.TB2 : t.TA2;
  const cTV_2DVECTOR& c = set == 1 ? t.TB3 : t.TA3;
  return LLL::PointInTri(u, v, a.X, a.Y, b.X, b.Y, c.X, c.Y) == 1;
}

// The texels whose centres may lie in [lo, hi] of a lightmap coordinate, one texel wider on
// either side than the centres' own arithmetic gives, so that no rounding can leave one out.
std::pair<int, int> TexelSpan(float lo, float hi, int size) {
  // An infinite or NaN bound can't be turned into a texel number, so the whole axis is taken and
  // the exact tests decide.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, size - 1};
  // Texel i has its centre at (i + 0.5) / size. With lo 0.25, hi 0.5 and size 8, the span is 0 to
  // 5, while the centres inside are those of texels 2 and 3.
  const double first = std::floor(static_cast<double>(lo) * size - 0.5) - 1;
  const double last = std::ceil(static_cast<double>(hi) * size - 0.5) + 1;
  // Clamped as doubles before the cast, since converting an out-of-range double to int is
  // undefined. The limits let a triangle wholly off the map give an empty span: with size 8, lo 2
  // gives first 8 and last 7.
  return {static_cast<int>(std::clamp(first, 0.0, static_cast<double>(size))),
          static_cast<int>(std::clamp(last, -1.0, static_cast<double>(size - 1)))};
}

// Each texel's triangle, in scan order with the one-triangle cache: a texel inside the triangle
// of an earlier texel keeps it; otherwise the last containing triangle in list order decides.
// Only the triangles whose boxes may hold the texel are tested, each row's in list order, so the
// choice is the whole list's.
std::vector<const VelmorLightmapTriangle*> AssignTexels(int width, int height, int set) {
  // Holds borrowed pointers to the triangles in All(), so that list must stay unchanged until the
  // texels are lit. Null marks a texel that no triangle covers.
  std::vector<const VelmorLightmapTriangle*> owner(static_cast<std::size_t>(width) * height);
  struct Candidate {
    int firstX, lastX;
    const VelmorLightmapTriangle* triangle;
  };
  std::vector<std::vector<Candidate>> rows(static_cast<std::size_t>(height));
  for (const auto& t : VelmorLightmapTriangle::All()) {
    const auto [firstX, lastX] = TexelSpan(t->MinU, t->MaxU, width);
    const auto [firstY, lastY] = TexelSpan(t->MinV, t->MaxV, height);
    // Only the columns need this check; an empty row span simply runs the loop below zero times.
    if (firstX > lastX) continue;
    for (int y = firstY; y <= lastY; ++y)
      rows[static_cast<std::size_t>(y)].push_back({firstX, lastX, t.get()});
  }
  // Carried from row to row and kept across uncovered texels, so the result depends on the scan
  // order. Splitting this loop among threads could change which of two overlapping triangles owns
  // a texel.
  const VelmorLightmapTriangle* remembered = nullptr;
  for (int y = 0; y < height; ++y) {
    const std::vector<Candidate>& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      const VelmorLightmapTriangle* found = nullptr;
      if (remembered && Contains(*remembered, set, u, v)) {
        found = remembered;
      } else {
        // No break on a hit: a later triangle in the row's list must replace an earlier one.
        for (const Candidate& c : row) {
          if (x < c.firstX || x > c.lastX) continue;
          const VelmorLightmapTriangle& t = *c.triangle;
          if (LLL::PointInBox(u, v, t.MinU, t.MinV, t.MaxU, t.MaxV) == 1 &&
              Contains(t, set, u, v)) {
            found = &t;
            remembered = found;
          }
        }
      }
      owner[static_cast<std::size_t>(y) * width + x] = found;
    }
  }
  return owner;
}

int Threads() {
  if (LLL::ThreadCount > 0) return LLL::ThreadCount;
  // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Progress(int done, int height) {
  std::ostringstream line;
  line << "Lightmapping: " << (done * 100 / std::max(1, height)) << "% (" << done << " of "
       << height << " rows)";
  TDebugger::DebugLog(line.str(), 0);
  if (LLL::ProgressConsole) *LLL::ProgressConsole << line.str() << '\n' << std::flush;
}

}  // namespace

// Freezes the scene's collidable meshes for the rays of one bake.
class LightmapSceneFreeze {
 public:
  // The snapshot member is built before the body runs, so frozen_ never points at a half-built
  // one. On the way out the destructor's body clears the pointer before the member is destroyed.
  LightmapSceneFreeze() : snapshot_(LLL::RayStructure) { LLL::frozen_ = &snapshot_; }
  ~LightmapSceneFreeze() { LLL::frozen_ = nullptr; }
  // A copy's destructor would clear frozen_ while the first object still lived.
  LightmapSceneFreeze(const LightmapSceneFreeze&) = delete;
  LightmapSceneFreeze& operator=(const LightmapSceneFreeze&) = delete;

 private:
  platform::gfx::SceneSegmentSnapshot snapshot_;
};

namespace {

// Lights every assigned texel into RawPixels, rows shared out among the calling thread and the
// helpers; the calling thread writes the progress at every tenth of the rows.
void LightTexels(const std::vector<const VelmorLightmapTriangle*>& owner, int width, int height) {
  // Shared by all the threads: nextRow hands out rows, rowsDone counts the finished ones.
  std::atomic<int> nextRow{0}, rowsDone{0};
  int reported = 0;
  auto work = [&](bool reporting) {
    VelmorGeosphere sphere = *LLL::Geosphere;  // each thread turns its own copy
    const std::uint64_t raysPerTexel =
        sphere.Vectors.size() +
        (VelmorLightmapper::DiffusePass == 1 ? VelmorLightmapPointLight::List.Size() : 0);
    std::uint64_t rays = 0;
    // The atomic increment gives each row to exactly one thread, and a thread stops at its first
    // number past the end. Slow rows therefore don't hold up the other threads.
    for (int y = nextRow++; y < height; y = nextRow++) {
      for (int x = 0; x < width; ++x) {
        const VelmorLightmapTriangle* t = owner[static_cast<std::size_t>(y) * width + x];
        // An uncovered texel keeps the 0 that LightMapMesh put there.
        if (!t) continue;
        // The position moves by DeltaU for each column and against DeltaV for each row, starting
        // from the triangle's OriginWS3.
        const cTV_3DVECTOR position = t->OriginWS3.Plus(t->DeltaU.Multiply(static_cast<float>(x)))
                                          .Minus(t->DeltaV.Multiply(static_cast<float>(y)));
        cTV_3DVECTOR normal;
        LLL::CalculatePixelNormal(normal, position, t->P1, t->P2, t->P3, t->N1, t->N2, t->N3,
                                  t->SurfaceNormal);
        float r = 0, g = 0, b = 0;
        LLL::PixelColor(sphere, r, g, b, normal, position);
        // Needs no lock: the arrays have their full size before the threads start, and no two
        // threads write the same element.
        LLL::RawPixels[x][y] = FromRGBA(r, g, b, 1.0f);
        // The count is worked out, not measured: one ray per sphere vector, plus one per point
        // light when DiffusePass is 1.
        rays += raysPerTexel;
      }
      const int done = ++rowsDone;
      // Integer division finds the tenth reached: with 50 rows, done 4 gives 0 and done 5 gives 1.
      // Helpers' rows count too, so a step may be skipped. The last row is left to the final
      // Progress call.
      if (reporting && done * 10 / height > reported * 10 / height && done < height) {
        reported = done;
        Progress(done, height);
      }
    }
    // Relaxed order is enough for a plain total, and one addition per thread keeps the row loop
    // free of contention.
    LLL::RaysCast.fetch_add(rays, std::memory_order_relaxed);
  };
  // The calling thread works too, so 8 threads and 3 rows give 2 helpers, and a single row gives
  // none.
  const int helpers = std::min(Threads(), std::max(1, height)) - 1;
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(helpers));
  for (int i = 0; i < helpers; ++i) pool.emplace_back(work, false);
  // Only this call reports, so the plain int reported is touched by one thread.
  work(true);
  // The helpers hold references to this function's locals and must finish before it returns.
  for (std::thread& t : pool) t.join();
  Progress(height, height);
}

}  // namespace

// Runs one bake through the class's static state, so two bakes must not overlap.
std::string LLL::LightMapMesh(CTVMesh& mesh, int width, int height, int set, int keep, int level,
                              int blurRadius, std::string& textureFile, std::string& meshFile,
                              float offsetX, float offsetY, float offsetZ) {
  // At least one texel each way, as the sizes are divisors later on.
  Width = std::max(1, width);
  Height = std::max(1, height);
  HemisphereLevel = level;
  Geosphere = VelmorGeosphere::Create(level);
  VelmorGraphicsEngine* engine = VelmorGraphicsEngine::Get();
  std::shared_ptr<CTVTextureFactory> factory =
      engine && engine->TVTextureFactory ? engine->TVTextureFactory : CTVTextureFactory::Create();
  Texture = factory->CreateTexture(Width, Height, 0, "Lightmap");
  const TexelArray blank(static_cast<std::size_t>(Width), std::vector<int>(Height, 0));
  // All three images are sized and zeroed here, before the lighting threads write into them.
  RawPixels = BlurredPixels = FilledPixels = blank;
  MeshOffset = {offsetX, offsetY, offsetZ};

  // Must come before PrecalculateTriangles, so that the triangles are built from the new
  // coordinates. A nonzero keep leaves the mesh's own ones in place.
  if (keep == 0) mesh.GenerateUV(Width, Height, 0, set);
  PrecalculateTriangles(mesh, Width, Height, set);
  const std::vector<const VelmorLightmapTriangle*> owner = AssignTexels(Width, Height, set);
  {
    // The inner block ends the freeze as soon as the rays are done; blurring and filling work on
    // the images alone.
    LightmapSceneFreeze freeze;
    LightTexels(owner, Width, Height);
  }

  BlurExistingPixels(RawPixels, BlurredPixels, Width, Height, blurRadius);
  FillBlankPixels(Texture, BlurredPixels, FilledPixels, Width, Height);

  factory->LockTexture(Texture);
  for (int x = 0; x < Width; ++x) {
    for (int y = 0; y < Height; ++y) factory->SetPixel(Texture, x, y, FilledPixels[x][y]);
  }
  factory->UnlockTexture(Texture);
  // The names are the same for every bake, so a later bake in the same directory writes to the
  // same files.
  textureFile = "TempLightmap.png";
  meshFile = "LightmappedModel.TVM";
  factory->SaveTexture(Texture, textureFile, 3);
  factory->DeleteTexture(Texture);
  // Cleared so that the static doesn't keep the handle of a deleted texture.
  Texture = 0;
  mesh.SaveTVM(meshFile);
  return "";
}
