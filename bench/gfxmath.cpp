// The hot maths of the 3D stand-in: what the entity layer runs for every object every frame
// (transforming points, interpolating rotations, composing matrices) and the binding's per-call
// wrappers around them.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchMain.h"
#include "foundation/tv3d65/core/CTVMathLibrary.h"
#include "platform/gfx/math/GfxMath.h"

namespace gfx = platform::gfx;

namespace {

// Builds n distinct points on a line, so a loop over them does not repeat one input: i = 2 gives
// (1, -0.5, 1.25). n must not be negative, because the cast to size_t would turn it into a huge
// length.
std::vector<gfx::Vec3> Points(int n) {
  std::vector<gfx::Vec3> p(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    p[static_cast<std::size_t>(i)] = {i * 0.5f, i * -0.25f, i * 0.125f + 1};
  return p;
}

gfx::Mat4 SomeTransform() {
  return gfx::Compose({1.5f, 2, 0.5f}, gfx::QuatFromYawPitchRoll(0.3f, 0.2f, 0.1f), {10, -4, 3});
}

// One iteration is a pass over all 1024 points, so the reported time is per pass while the item
// rate is per point.
void BM_TransformCoord(benchmark::State& state) {
  auto pts = Points(1024);
  gfx::Mat4 m = SomeTransform();
  for (auto _ : state) {
    // DoNotOptimize makes each result count as used; without it the compiler could drop the calls
    // and time an empty loop.
    for (const gfx::Vec3& p : pts) benchmark::DoNotOptimize(gfx::TransformCoord(p, m));
  }
  // Ten iterations count as 10 * 1024 = 10240 points; the cast keeps the product in signed 64
  // bits.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_TransformCoord);

// Uses the same points and matrix as BM_TransformCoord, so the two item rates can be compared
// directly.
void BM_TransformNormal(benchmark::State& state) {
  auto pts = Points(1024);
  gfx::Mat4 m = SomeTransform();
  for (auto _ : state) {
    for (const gfx::Vec3& p : pts) benchmark::DoNotOptimize(gfx::TransformNormal(p, m));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_TransformNormal);

void BM_QuatSlerp(benchmark::State& state) {
  gfx::Quat a = gfx::QuatFromYawPitchRoll(0.1f, 0.7f, -0.2f),
            b = gfx::QuatFromYawPitchRoll(2.0f, -0.4f, 0.9f);
  float t = 0;
  for (auto _ : state) {
    // Moving t each iteration keeps the call from being worked out once for a fixed input. It
    // climbs in steps of 0.001 and returns to 0 after about a thousand iterations, so Slerp sees
    // only fractions from 0 to 1.
    t += 0.001f;
    if (t > 1) t = 0;
    benchmark::DoNotOptimize(gfx::Slerp(a, b, t));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuatSlerp);

void BM_MatrixMultiply(benchmark::State& state) {
  gfx::Mat4 a = SomeTransform(), b = gfx::LookAtLH({1, 2, 3}, {0, 0, 0}, {0, 1, 0});
  for (auto _ : state) {
    // Makes the compiler assume that a may have changed, so the product cannot be computed once
    // and moved out of the loop.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(gfx::Multiply(a, b));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixInverse(benchmark::State& state) {
  gfx::Mat4 a = SomeTransform(), out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(gfx::Inverse(a, out));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixInverse);

void BM_Compose(benchmark::State& state) {
  gfx::Quat q = gfx::QuatFromYawPitchRoll(0.3f, 0.2f, 0.1f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(gfx::Compose({1, 1, 1}, q, {1, 2, 3}));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compose);

// Through the binding: the same work with the records' conversions.
void BM_BindingVec3TransformCoord(benchmark::State& state) {
  // Created before the loop, as are the converted inputs, so that setup stays out of the measured
  // time.
  auto maths = CTVMathLibrary::create();
  cTV_3DMATRIX m = FromGfx(SomeTransform());
  cTV_3DVECTOR in = MakeVector3(1, 2, 3), out;
  for (auto _ : state) {
    maths->TVVec3TransformCoord(out, in, m);
    benchmark::DoNotOptimize(out);
  }
  // One point per iteration, unlike the 1024 of BM_TransformCoord: compare item rates, not
  // iteration times.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BindingVec3TransformCoord);

void BM_BindingQuaternionSlerp(benchmark::State& state) {
  auto maths = CTVMathLibrary::create();
  // The same two rotations as BM_QuatSlerp, but blended at a fixed 0.37 instead of a moving
  // fraction.
  cTV_3DQUATERNION a = FromGfx(gfx::QuatFromYawPitchRoll(0.1f, 0.7f, -0.2f));
  cTV_3DQUATERNION b = FromGfx(gfx::QuatFromYawPitchRoll(2.0f, -0.4f, 0.9f)), out;
  for (auto _ : state) {
    maths->TVQuaternionSlerp(out, a, b, 0.37f);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BindingQuaternionSlerp);

void BM_BindingMatrixMultiply(benchmark::State& state) {
  auto maths = CTVMathLibrary::create();
  cTV_3DMATRIX a = FromGfx(SomeTransform()), b = FromGfx(gfx::RotationY(0.5f)), out;
  for (auto _ : state) {
    maths->TVMatrixMultiply(out, a, b);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BindingMatrixMultiply);

}  // namespace

VELMOR_BENCHMARK_MAIN();
