// The lightmap baker's geometry and image steps: triangles in lightmap space, inside tests, texel
// normals, blur and gap fill.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/lightmap/VelmorGeosphere.h"
#include "engine/render/lightmap/VelmorLightmapTriangle.h"
#include "engine/render/lightmap/VelmorLowLevelLightmapper.h"
#include "foundation/tv3d65/core/CTVBaseClass.h"
#include "foundation/tv3d65/geometry/CTVMesh.h"
#include "platform/gfx/math/ColorPacking.h"

using LLL = VelmorLowLevelLightmapper;

int LLL::PrecalculateTriangles(CTVMesh& mesh, int width, int height, int set) {
  VelmorLightmapTriangle::DestroyAll();
  const int count = mesh.GetTriangleCount();
  for (int i = 0; i < count; ++i) {
    VelmorLightmapTriangle& t = *VelmorLightmapTriangle::Create();
    t.Face = i;
    mesh.GetTriangleInfo(i, t.V1, t.V2, t.V3, t.Group);
    auto vertex = [&mesh](int index, cTV_3DVECTOR& p, cTV_3DVECTOR& n, cTV_2DVECTOR& ta,
                          cTV_2DVECTOR& tb, int& colour) {
      mesh.GetVertex(index, p.x, p.y, p.z, n.x, n.y, n.z, ta.X, ta.Y, tb.X, tb.Y, colour);
    };
    vertex(t.V1, t.P1, t.N1, t.TA1, t.TB1, t.Col1);
    vertex(t.V2, t.P2, t.N2, t.TA2, t.TB2, t.Col2);
    vertex(t.V3, t.P3, t.N3, t.TA3, t.TB3, t.Col3);
    const cTV_2DVECTOR& a = set == 1 ? t.TB1 : t.TA1;
    const cTV_2DVECTOR& b = set == 1 ? t.TB2 : t.TA2;
    const cTV_2DVECTOR& c = set == 1 ? t.TB3 : t.TA3;
    CalculateUVBounds(a.X, b.X, c.X, a.Y, b.Y, c.Y, t);
    ComputeTangentBasis(t.P1, t.P2, t.P3, a, b, c, t.Tangent, t.BiTangent);
    t.DeltaU = t.Tangent.Multiply(1.0f / static_cast<float>(width));
    t.DeltaV = t.BiTangent.Multiply(1.0f / static_cast<float>(height));
    t.OriginWS = t.P1;
    t.XMult = static_cast<float>(width) * a.X - 0.5f;
    t.YMult = static_cast<float>(height) * a.Y - 0.5f;
    t.DeltaUSubtract = t.DeltaU.Multiply(t.XMult);
    t.DeltaVSubtract = t.DeltaV.Multiply(-t.YMult);
    t.OriginWS2 = t.OriginWS.Minus(t.DeltaUSubtract);
    t.OriginWS3 = t.OriginWS2.Minus(t.DeltaVSubtract);
    t.P1P2 = t.P2.Minus(t.P1);
    t.P1P3 = t.P3.Minus(t.P1);
    t.SurfaceNormal = t.P1P2.Cross(t.P1P3);
    t.SurfaceNormal.Normalize();
  }
  return 0;
}

int LLL::CalculateUVBounds(float ua, float ub, float uc, float va, float vb, float vc,
                           VelmorLightmapTriangle& t) {
  t.MinU = std::min({ua, ub, uc});
  t.MaxU = std::max({ua, ub, uc});
  t.MinV = std::min({va, vb, vc});
  t.MaxV = std::max({va, vb, vc});
  return 0;
}

int LLL::ComputeTangentBasis(const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2, const cTV_3DVECTOR& p3,
                             const cTV_2DVECTOR& t1, const cTV_2DVECTOR& t2, const cTV_2DVECTOR& t3,
                             cTV_3DVECTOR& tangent, cTV_3DVECTOR& bitangent) {
  const cTV_3DVECTOR e1 = p2.Minus(p1), e2 = p3.Minus(p1);
  const cTV_2DVECTOR d1 = t2.Subtract(t1), d2 = t3.Subtract(t1);
  const float det = d1.Y * d2.X - d1.X * d2.Y;
  if (det == 0) return 0;  // no texture-space area: the caller's vectors stay
  tangent = e1.Multiply(-d2.Y).Plus(e2.Multiply(d1.Y)).Divide(det);
  bitangent = e1.Multiply(-d2.X).Plus(e2.Multiply(d1.X)).Divide(det);
  return 0;
}

int LLL::PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3,
                         float y3) {
  auto side = [px, py](float ax, float ay, float bx, float by) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  const float a = side(x1, y1, x2, y2), b = side(x2, y2, x3, y3), c = side(x3, y3, x1, y1);
  const bool negative = a < 0 || b < 0 || c<0, positive = a> 0 || b > 0 || c > 0;
  return negative && positive ? 0 : 1;
}

int LLL::CalculatePixelNormal(cTV_3DVECTOR& out, const cTV_3DVECTOR& p, const cTV_3DVECTOR& p1,
                              const cTV_3DVECTOR& p2, const cTV_3DVECTOR& p3,
                              const cTV_3DVECTOR& n1, const cTV_3DVECTOR& n2,
                              const cTV_3DVECTOR& n3, const cTV_3DVECTOR& s) {
  const float area = p3.Minus(p2).Cross(p1.Minus(p3)).Dot(s) / 2;
  const float w1 = p3.Minus(p2).Cross(p.Minus(p3)).Dot(s) / 2 / area;
  const float w2 = p1.Minus(p3).Cross(p.Minus(p1)).Dot(s) / 2 / area;
  const float w3 = p2.Minus(p1).Cross(p.Minus(p2)).Dot(s) / 2 / area;
  return BaryCentricInterpolate(out, n1, n2, n3, w1, w2, w3);
}

int LLL::BaryCentricInterpolate(cTV_3DVECTOR& out, const cTV_3DVECTOR& v1, const cTV_3DVECTOR& v2,
                                const cTV_3DVECTOR& v3, float w1, float w2, float w3) {
  out = v1.Multiply(w1).Plus(v2.Multiply(w2)).Plus(v3.Multiply(w3)).Divide(w1 + w2 + w3);
  return 0;
}

namespace {

// The average of the window's lit texels, summed in the order of the window's columns and rows;
// `texels.Column(i, first, last, add)` hands each lit texel of column i between rows first and
// last to `add`, in row order.
template <class Texels>
int AverageWindow(const Texels& texels, int x, int y, int width, int height, int radius,
                  int& count) {
  float r = 0, g = 0, b = 0;
  count = 0;
  const int first = std::max(0, y - radius), last = std::min(height - 1, y + radius);
  for (int i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i) {
    texels.Column(i, first, last, [&](const platform::gfx::UnpackedColor& c) {
      r += c.r;
      g += c.g;
      b += c.b;
      ++count;
    });
  }
  if (count == 0) return 0;
  const auto n = static_cast<float>(count);
  return FromRGBA(r / n, g / n, b / n, 1.0f);
}

// An image's texels unpacked once, for the many windows that read each of them. A window passes
// over blank texels by runs: the fill's windows round a wide gap are mostly blank, and cost the
// lit texels they hold rather than their area.
class UnpackedTexels {
 public:
  UnpackedTexels(const VelmorLowLevelLightmapper::TexelArray& packed, int width, int height)
      : height_(height),
        colors_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
        nextLit_(colors_.size()) {
    for (int x = 0; x < width; ++x) {
      int next = height;
      for (int y = height - 1; y >= 0; --y) {
        const int value = packed[x][y];
        if (value != 0) {
          colors_[Index(x, y)] = platform::gfx::UnpackRGBA(value);
          next = y;
        }
        nextLit_[Index(x, y)] = next;
      }
    }
  }
  template <class Add>
  void Column(int x, int first, int last, Add&& add) const {
    for (int y = NextLit(x, first); y <= last; y = NextLit(x, y + 1)) add(colors_[Index(x, y)]);
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) +
           static_cast<std::size_t>(y);
  }
  // The first lit row at or after y in column x; the height when there is none.
  int NextLit(int x, int y) const { return y < height_ ? nextLit_[Index(x, y)] : height_; }
  int height_;
  std::vector<platform::gfx::UnpackedColor> colors_;
  std::vector<int> nextLit_;
};

// The packed texels as they stand, for a single window.
struct PackedTexels {
  const VelmorLowLevelLightmapper::TexelArray& pixels;
  template <class Add>
  void Column(int x, int first, int last, Add&& add) const {
    for (int y = first; y <= last; ++y) {
      if (const int packed = pixels[x][y]; packed != 0) add(platform::gfx::UnpackRGBA(packed));
    }
  }
};

}  // namespace

int LLL::BlurExistingPixels(const TexelArray& source, TexelArray& target, int width, int height,
                            int radius) {
  if (radius < 1) {
    target = source;
    return 0;
  }
  target.assign(static_cast<std::size_t>(width),
                std::vector<int>(static_cast<std::size_t>(height)));
  const UnpackedTexels unpacked(source, width, height);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (source[x][y] == 0) continue;
      int count = 0;
      target[x][y] = AverageWindow(unpacked, x, y, width, height, radius, count);
    }
  }
  return 0;
}

int LLL::FindAveragePixelColor(const TexelArray& pixels, int x, int y, int width, int height,
                               int radius, int& count) {
  return AverageWindow(PackedTexels{pixels}, x, y, width, height, radius, count);
}

int LLL::FillBlankPixels(int /*texture*/, const TexelArray& source, TexelArray& target, int width,
                         int height) {
  target = source;
  // A bake that lit nothing has nothing to spread: the image stays blank (and the search below,
  // which stops at the image's size, is not run for every texel of it).
  const bool anyLit = std::any_of(source.begin(), source.end(), [](const std::vector<int>& column) {
    return std::any_of(column.begin(), column.end(), [](int packed) { return packed != 0; });
  });
  if (!anyLit) return 0;
  // A blank texel takes the average of the smallest square window round it that holds a lit
  // texel. Growing the window one step at a time costs the cube of the distance per texel (most of
  // a bake where a mesh's charts leave wide gaps), so the distance to the nearest lit texel in
  // squares (the chessboard distance) is found for all texels at once by two sweeps, and each
  // blank texel averages its window of that size once: the same window as the growing search's.
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  const int far = width + height;
  std::vector<int> distance(w * h);
  auto at = [h, &distance](int x, int y) -> int& {
    return distance[static_cast<std::size_t>(x) * h + static_cast<std::size_t>(y)];
  };
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) at(x, y) = source[x][y] != 0 ? 0 : far;
  }
  auto relax = [&](int x, int y, int nx, int ny) {
    if (nx >= 0 && ny >= 0 && nx < width && ny < height)
      at(x, y) = std::min(at(x, y), at(nx, ny) + 1);
  };
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      relax(x, y, x - 1, y - 1);
      relax(x, y, x - 1, y);
      relax(x, y, x - 1, y + 1);
      relax(x, y, x, y - 1);
    }
  }
  for (int x = width - 1; x >= 0; --x) {
    for (int y = height - 1; y >= 0; --y) {
      relax(x, y, x + 1, y + 1);
      relax(x, y, x + 1, y);
      relax(x, y, x + 1, y - 1);
      relax(x, y, x, y + 1);
    }
  }
  const UnpackedTexels unpacked(source, width, height);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (source[x][y] != 0) continue;
      int count = 0;
      target[x][y] = AverageWindow(unpacked, x, y, width, height, at(x, y), count);
    }
  }
  return 0;
}

int LLL::DoNotFillBlankPixels(int /*texture*/, const TexelArray& source, TexelArray& target,
                              int /*width*/, int /*height*/) {
  target = source;
  return 0;
}

int LLL::GetNearestPixelColorAverage(const TexelArray& /*pixels*/, int /*x*/, int /*y*/,
                                     int /*width*/, int /*height*/) {
  return 0;
}

int LLL::RotateVectorByQuaternion(cTV_3DVECTOR& out, const cTV_3DVECTOR& v,
                                  const cTV_3DQUATERNION& q) {
  VelmorGeosphere::RotateVectorByQuaternion(out, v, q);
  return 0;
}
