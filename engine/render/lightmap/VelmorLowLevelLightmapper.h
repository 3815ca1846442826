#pragma once
// The per-mesh work of lightmapping: every texel of the lightmap is found on its triangle in the
// lightmap's texture coordinates, placed in the world, lit by the hemisphere's occlusion term and
// the baking lights' term, and the image is blurred and its gaps filled before it is written.
//
// Type functions with class-wide state: one bake at a time. Within a bake, texels are assigned to
// triangles first (cheap, in scan order, as the one-triangle cache requires) and then lit on
// several threads, each texel's rays through a frozen copy of the scene; a texel's light depends
// only on its own position and normal, so the image is the same for any number of threads.

#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/tv3d65/core/TVValueRecords.h"

class CTVMesh;
class VelmorGeosphere;
class VelmorLightmapTriangle;
namespace platform::gfx {
class SceneSegmentSnapshot;
enum class SegmentStructure;
}  // namespace platform::gfx

class VelmorLowLevelLightmapper {
 public:
  // Packed colours indexed [x][y]; 0 is a blank texel (a lit one always has alpha 1).
  using TexelArray = std::vector<std::vector<int>>;

  // ---- Working state of the current (or last) bake ----
  static int Width, Height, HemisphereLevel;
  static std::shared_ptr<VelmorGeosphere> Geosphere;
  static cTV_3DVECTOR MeshOffset;
  static int Texture;
  static TexelArray RawPixels, BlurredPixels, FilledPixels;

  // ---- Settings ----
  // Threads that light texels; 0 or less: one per core of the machine.
  static int ThreadCount;
  // Where progress lines go besides the log (the tools' console); none by default.
  static std::ostream* ProgressConsole;
  // Whether the frozen scene finds the triangles a ray may meet through one structure for all
  // meshes or mesh by mesh; the image is the same either way (by default: whichever is faster).
  static platform::gfx::SegmentStructure RayStructure;
  // Scene rays the bakes have cast since the process started (occlusion and light rays).
  static std::atomic<std::uint64_t> RaysCast;

  // Bakes the mesh. set: 0 the first texture-coordinate set, 1 the second; keep 0 has the engine
  // generate fresh lightmap coordinates first. The written files' names (relative to the current
  // folder) come back in textureFile and meshFile; the result is the empty string.
  static std::string LightMapMesh(CTVMesh& mesh, int width, int height, int set, int keep,
                                  int level, int blurRadius, std::string& textureFile,
                                  std::string& meshFile, float offsetX, float offsetY,
                                  float offsetZ);

  // ---- Steps ----
  static int PrecalculateTriangles(CTVMesh& mesh, int width, int height, int set);
  static int CalculateUVBounds(float ua, float ub, float uc, float va, float vb, float vc,
                               VelmorLightmapTriangle& triangle);
  static int ComputeTangentBasis(const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2,
                                 const cTV_3DVECTOR& p3, const cTV_2DVECTOR& t1,
                                 const cTV_2DVECTOR& t2, const cTV_2DVECTOR& t3,
                                 cTV_3DVECTOR& tangent, cTV_3DVECTOR& bitangent);
  // Inclusive on all four sides. (These two are defined below, taken into the texel search's loop
  // over every candidate triangle of every texel.)
  static int PointInBox(float x, float y, float minX, float minY, float maxX, float maxY);
  // Barycentric test, edges included; a degenerate triangle contains nothing.
  static int PointInTri(float px, float py, float x1, float y1, float x2, float y2, float x3,
                        float y3);
  // A test by the sides of the three edges; not used by the bake.
  static int PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3,
                             float y3);
  static int CalculatePixelNormal(cTV_3DVECTOR& out, const cTV_3DVECTOR& position,
                                  const cTV_3DVECTOR& p1, const cTV_3DVECTOR& p2,
                                  const cTV_3DVECTOR& p3, const cTV_3DVECTOR& n1,
                                  const cTV_3DVECTOR& n2, const cTV_3DVECTOR& n3,
                                  const cTV_3DVECTOR& faceNormal);
  static int BaryCentricInterpolate(cTV_3DVECTOR& out, const cTV_3DVECTOR& v1,
                                    const cTV_3DVECTOR& v2, const cTV_3DVECTOR& v3, float w1,
                                    float w2, float w3);
  static int CalculatePixelColor(float& red, float& green, float& blue, const cTV_3DVECTOR& normal,
                                 const cTV_3DVECTOR& position);
  static int BlurExistingPixels(const TexelArray& source, TexelArray& target, int width, int height,
                                int radius);
  // The packed average of the window's non-blank texels; count receives how many there were (a
  // window without any gives 0, blank).
  static int FindAveragePixelColor(const TexelArray& pixels, int x, int y, int width, int height,
                                   int radius, int& count);
  static int FillBlankPixels(int texture, const TexelArray& source, TexelArray& target, int width,
                             int height);
  // Nothing in the game calls these; they complete the class's operations.
  static int DoNotFillBlankPixels(int texture, const TexelArray& source, TexelArray& target,
                                  int width, int height);
  static int GetNearestPixelColorAverage(const TexelArray& pixels, int x, int y, int width,
                                         int height);
  static int RotateVectorByQuaternion(cTV_3DVECTOR& out, const cTV_3DVECTOR& v,
                                      const cTV_3DQUATERNION& q);

  // ---- Lighting terms ----
  // The share of the hemisphere's 0.2-unit rays around the normal that leave unblocked (0..1).
  static float CalculateAmbientLight(const cTV_3DVECTOR& offset, const cTV_3DVECTOR& position,
                                     const cTV_3DVECTOR& normal);
  // The baking lights' term (alpha 1).
  static cTV_COLOR CalculateDiffuseLight(const cTV_3DVECTOR& offset, const cTV_3DVECTOR& position,
                                         const cTV_3DVECTOR& normal);

  // The same terms with a hemisphere of the caller's (each lighting thread turns its own copy).
  static float AmbientTerm(VelmorGeosphere& sphere, const cTV_3DVECTOR& offset,
                           const cTV_3DVECTOR& position, const cTV_3DVECTOR& normal);
  static void PixelColor(VelmorGeosphere& sphere, float& red, float& green, float& blue,
                         const cTV_3DVECTOR& normal, const cTV_3DVECTOR& position);
  // True when the segment meets the scene's collidable meshes (the accurate test): through the
  // bake's frozen scene while a bake runs, else through the scene query itself.
  static bool SegmentHits(const cTV_3DVECTOR& from, const cTV_3DVECTOR& to);

 private:
  static const platform::gfx::SceneSegmentSnapshot* frozen_;
  friend class LightmapSceneFreeze;
};

inline int VelmorLowLevelLightmapper::PointInBox(float x, float y, float minX, float minY,
                                                 float maxX, float maxY) {
  return x >= minX && x <= maxX && y >= minY && y <= maxY ? 1 : 0;
}

inline int VelmorLowLevelLightmapper::PointInTri(float px, float py, float x1, float y1, float x2,
                                                 float y2, float x3, float y3) {
  const float den = (y2 - y1) * (x3 - x1) - (x2 - x1) * (y3 - y1);
  if (den == 0) return 0;
  const float s = ((py - y1) * (x3 - x1) - (px - x1) * (y3 - y1)) / den;
  const float t = ((px - x1) * (y2 - y1) - (x2 - x1) * (py - y1)) / den;
  return s >= 0 && s <= 1 && t >= 0 && t <= 1 && s + t <= 1 ? 1 : 0;
}
