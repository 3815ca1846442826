#pragma once
// Rewriting parts of a mesh's vertices in place, for meshes rebuilt over and over from the same
// layout (the tile overlay): what changed is written into the vertex storage the mesh already has,
// with one change notice, and the stamp tells whether anything else edited the geometry since.

#include <cstdint>
#include <memory>
#include <span>

class CTVMesh;

namespace tvgeo {

// Which geometry a mesh holds and how often it was edited: a mesh still holds a stamp only while
// it keeps the very same geometry and nothing edited it in between.
struct GeometryStamp {
  // The address to compare, and the hold that keeps it from naming a later geometry.
  const void* address = nullptr;
  std::weak_ptr<const void> geometry;
  std::uint64_t version = 0;
};

// The stamp of the mesh's geometry now (version 0: the mesh has none).
GeometryStamp StampOf(CTVMesh& mesh);
// The mesh holds the geometry of `stamp`, unedited since (never a stamp of version 0). Cheap:
// nothing is counted up or down, as making a stamp does.
bool StillHolds(CTVMesh& mesh, const GeometryStamp& stamp);

// `count` raw records (x, y, z, nx, ny, nz, tu, tv, as CTVMesh::AddVertexEx takes them) that
// replace the vertices from `first` on.
struct VertexRun {
  int first = 0;
  int count = 0;
  const float* raw = nullptr;
};

// Writes every run as AddVertexEx would have made those vertices, with one change notice for
// them all. Nothing is written, and false is answered, when a run falls outside the mesh's
// vertices.
bool RewriteVertexRuns(CTVMesh& mesh, std::span<const VertexRun> runs);

}  // namespace tvgeo
