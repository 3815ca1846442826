#pragma once
// Geometry of a mesh of the 3D stand-in: one vertex array shared by all groups, a triangle list in
// which every triangle names its group, and the groups' names. Duplicated meshes share one
// geometry (and so one BVH) until one of them is edited; the per-instance state (transform,
// painting, collision switches) lives with the mesh object, not here.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/math/GfxMath.h"

namespace platform::gfx {

class TriangleBvh;

// Skinning influences: up to four bones per vertex; weight 0 marks an unused slot.
inline constexpr int kMaxInfluences = 4;

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv0;
  Vec2 uv1;
  std::uint32_t color = 0xFFFFFFFFu;  // packed A8R8G8B8, opaque white by default
  std::array<std::uint16_t, kMaxInfluences> bones{};
  std::array<float, kMaxInfluences> weights{};
};

struct MeshTriangle {
  std::array<std::uint32_t, 3> v{};
  int group = 0;
};

struct Sphere {
  Vec3 center;
  float radius = 0;
};

// How AddVertex turns a vertex stream into triangles (the usual primitive-type numbering).
enum class PrimitiveType { kTriangleList = 4, kTriangleStrip = 5, kTriangleFan = 6 };

class MeshGeometry {
 public:
  MeshGeometry();
  MeshGeometry(const MeshGeometry& other);             // copies data, never the BVH
  MeshGeometry& operator=(const MeshGeometry& other);  // idem
  ~MeshGeometry();

  std::vector<MeshVertex> vertices;
  std::vector<MeshTriangle> triangles;
  std::vector<std::string> groupNames;
  // True when the vertices carry bone influences (actor geometry).
  bool skinned = false;

  int GroupCount() const { return static_cast<int>(groupNames.size()); }
  int TriangleCount() const { return static_cast<int>(triangles.size()); }
  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCountOfGroup(int group) const;
  // Vertices used by the group's triangles (each counted once).
  int VertexCountOfGroup(int group) const;

  // --- Building ---------------------------------------------------------------------------
  // Starts a new group; later AddVertex calls feed it. Returns the group index.
  int BeginGroup(const std::string& name);
  void SetPrimitiveType(PrimitiveType type);
  PrimitiveType GetPrimitiveType() const { return primitive_; }
  // Appends a vertex to the current group (creating group 0 when there is none) and closes a
  // triangle whenever the primitive type says the stream completes one. Returns its index.
  int AddVertex(const MeshVertex& v);
  // The same for `count` vertices, writeVertex(i, vertex) filling in the i-th (made with the
  // defaults of MeshVertex), with room made once and one change notice for them all: a mesh built
  // a vertex at a time would otherwise pay a growth step, a lock and a BVH reset per vertex.
  // Returns the index of the first (-1 when count is 0).
  template <class WriteVertex>
  int AddVertices(std::size_t count, WriteVertex&& writeVertex) {
    if (count == 0) return -1;
    if (currentGroup_ < 0) BeginGroup("");
    const std::size_t first = vertices.size();
    // Each vertex is filled in where it stays: one built aside and copied in is read back in
    // wider pieces than it was written, and every such read waits for those stores to land.
    vertices.resize(first + count);
    MeshVertex* out = vertices.data() + first;
    for (std::size_t i = 0; i < count; ++i) writeVertex(i, out[i]);
    if (primitive_ == PrimitiveType::kTriangleList) {
      AppendListTriangles(first, count);
    } else {
      stream_.reserve(stream_.size() + count);
      for (std::size_t i = 0; i < count; ++i) {
        stream_.push_back(static_cast<std::uint32_t>(first + i));
        CloseStripTriangle();
      }
    }
    Changed();
    return static_cast<int>(first);
  }
  // A triangle of three new vertices in the given group (flat normal when none is given).
  int AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, int group, const Vec2& ta = {},
                  const Vec2& tb = {}, const Vec2& tc = {});
  // A quad a-b-c-d (clockwise seen from the front) as two triangles.
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, int group,
               float tileU = 1, float tileV = 1);
  // Drops everything; the arrays keep their room for the next build.
  void Clear();

  // --- Editing ----------------------------------------------------------------------------
  // Merges vertices closer than `distance` whose normals differ by at most `normalTolerance`
  // (component-wise) and whose texture coordinates (both sets) match within `distance`. Returns
  // the number of vertices removed.
  int Weld(float distance, float normalTolerance);
  // Removes degenerate triangles, unused vertices and (when `dropEmptyGroups`) groups without
  // triangles. Returns the vertex count afterwards.
  int Compact(bool dropEmptyGroups);
  // Smooth vertex normals from the area-weighted face normals.
  void ComputeNormals();
  void InvertNormals();
  // Applies the transform to positions and (through its inverse transpose) to normals.
  void Transform(const Mat4& m);
  void Translate(const Vec3& offset);
  // Marks the geometry as changed: boundings and BVH are recomputed on next use.
  void Changed();

  // --- Queries ----------------------------------------------------------------------------
  // Local-space axis-aligned box and sphere (the sphere is centred on the box). Empty geometry
  // gives a zero box.
  Box LocalBox() const;
  Sphere LocalSphere() const;
  Vec3 FaceNormal(int triangle) const;
  // The BVH of the triangles in local space, built on first use and kept until Changed().
  const TriangleBvh& Bvh() const;
  std::uint64_t Version() const { return version_; }
  // Marks the geometry as one that a scene-wide cache holds a version of: from then on each of
  // its changes also advances WatchedChanges(), so that the cache, while that count stands, need
  // not read the version of every geometry it holds.
  void Watch() const { watched_.store(true, std::memory_order_relaxed); }
  static std::uint64_t WatchedChanges();

 private:
  void CloseStripTriangle();
  // Feeds vertices first .. first + count - 1 to a triangle-list group at once: the triangles
  // CloseStripTriangle would close one vertex at a time.
  void AppendListTriangles(std::size_t first, std::size_t count);

  PrimitiveType primitive_ = PrimitiveType::kTriangleList;
  int currentGroup_ = -1;
  std::vector<std::uint32_t> stream_;  // vertices fed to the current group since it began
  std::uint64_t version_ = 1;
  mutable std::atomic<bool> watched_{false};  // never copied: a copy is a new geometry
  mutable std::mutex bvhMutex_;
  mutable std::shared_ptr<TriangleBvh> bvh_;
  mutable bool boundsValid_ = false;
  mutable Box box_;
};

// The four primitives, centred on the origin, one group each ("" names).
MeshGeometry MakeBox(float width, float height, float depth, float tileU = 1, float tileV = 1);
MeshGeometry MakeSphere(float radius, int slices, int stacks);
MeshGeometry MakeCylinder(float radius, float height, int slices);
MeshGeometry MakeCone(float radius, float height, int slices);

}  // namespace platform::gfx
